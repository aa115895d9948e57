/*
 * Forks a child that execs the host with its standard output and error joined into one pipe, and
 * drains that pipe in the parent until end of file or a deadline. The result gathers the text and
 * the way the process ended. A predicate sees the text collected so far and can have the host
 * interrupted once.
 */
#pragma once
// Runs the real host executable and collects what it writes (standard output and error).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Keeps its defaults when the pipe cannot be made. A host killed by a signal, as on timeout, has
// signalled set and exitCode still -1.
struct HostRun {
    int exitCode = -1;
    bool signalled = false;
    std::string output;
    // Number of lines that contain needle.
    int Count(const std::string& needle) const {
        int n = 0;
        // Matches do not overlap: "aa" is found twice in "aaaa". needle must not be empty, since
        // the search advances by its length.
        for (size_t p = output.find(needle); p != std::string::npos; p = output.find(needle, p + needle.size())) ++n;
        return n;
    }
    size_t Pos(const std::string& needle) const { return output.find(needle); }
};

// Runs the host with args; when onOutput returns true the process gets SIGINT (once).
inline HostRun RunHost(const std::vector<std::string>& args,
                       std::function<bool(const std::string&)> interruptWhen = nullptr, int timeoutSeconds = 60) {
    HostRun r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        std::string exe = GLYPH_BINARY_DIR "/app/glyphhost";
        argv.push_back(exe.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    // The parent's copy of the write end has to go, or read would never report end of file.
    close(fds[1]);
    bool interrupted = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    char buf[4096];
    while (true) {
        pollfd p{fds[0], POLLIN, 0};
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        if (poll(&p, 1, std::min(left, 200)) > 0) {
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            r.output.append(buf, static_cast<size_t>(n));
            if (!interrupted && interruptWhen && interruptWhen(r.output)) {
                interrupted = true;
                kill(pid, SIGINT);
            }
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signalled = true;
    return r;
}
