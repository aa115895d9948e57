#pragma once
// Runs a program (the real host executable, an interpreter) and collects what it writes
// (standard output and error together).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct HostRun {
    int exitCode = -1;
    bool signalled = false;
    std::string output;
    double secondsToMatch = -1;  // from start to the output that made stopWhen true
    // Number of lines that contain needle.
    int Count(const std::string& needle) const {
        int n = 0;
        for (size_t p = output.find(needle); p != std::string::npos; p = output.find(needle, p + needle.size())) ++n;
        return n;
    }
    size_t Pos(const std::string& needle) const { return output.find(needle); }
};

// Runs argv[0] (searched on PATH) with the rest of argv. When stopWhen returns true for the output
// so far, the process gets stopSignal (once) and the time is kept in secondsToMatch.
inline HostRun RunProcess(const std::vector<std::string>& argv, std::function<bool(const std::string&)> stopWhen = nullptr,
                          int stopSignal = SIGINT, int timeoutSeconds = 60) {
    HostRun r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        std::vector<std::string> copy = argv;
        std::vector<char*> args;
        for (auto& a : copy) args.push_back(a.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    bool stopped = false;
    auto deadline = start + std::chrono::seconds(timeoutSeconds);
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
            if (!stopped && stopWhen && stopWhen(r.output)) {
                stopped = true;
                r.secondsToMatch = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                kill(pid, stopSignal);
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

// Runs the host executable of this build with args; interruptWhen as RunProcess's stopWhen (SIGINT).
// Without interruptWhen the frames run back to back with a fixed frame time (--fixed-step), so the
// run takes as long as its work; an interrupted run keeps real time, for the signal to land mid-run.
inline HostRun RunHost(const std::vector<std::string>& args,
                       std::function<bool(const std::string&)> interruptWhen = nullptr, int timeoutSeconds = 60) {
    std::vector<std::string> argv = {GLYPH_BINARY_DIR "/app/glyphhost"};
    if (!interruptWhen) argv.push_back("--fixed-step");
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv, std::move(interruptWhen), SIGINT, timeoutSeconds);
}
