#pragma once
// Loopback peers and pumping helpers for the socket client tests.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/SocketUtil.h"

namespace net_test {

using Bytes = std::vector<uint8_t>;

inline Bytes B(std::initializer_list<int> v) {
    Bytes out;
    for (int x : v) out.push_back(static_cast<uint8_t>(x));
    return out;
}
inline Bytes S(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Calls step (one frame) until done() or the deadline; false on time-out.
inline bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done, int ms = 15000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Calls step for a while (to see that nothing more arrives).
inline void PumpFor(const std::function<void()>& step, int ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A TCP listener on a free loopback port, driven from the test thread.
class LoopbackTcpServer {
public:
    LoopbackTcpServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 64);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~LoopbackTcpServer() {
        for (int c : clients_) ::close(c);
        ::close(fd_);
    }
    int port() const { return port_; }
    // The next connected client, or -1 after ms milliseconds.
    int Accept(int ms = 15000) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return -1;
        int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) clients_.push_back(c);
        return c;
    }
    static void Send(int c, const Bytes& b) {
        size_t off = 0;
        while (off < b.size()) {
            ssize_t n = ::send(c, b.data() + off, b.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return;
            off += static_cast<size_t>(n);
        }
    }
    // Reads exactly n bytes (fewer when the peer closes or the time runs out).
    static Bytes Read(int c, size_t n, int ms = 15000) {
        Bytes out(n);
        size_t got = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (got < n && std::chrono::steady_clock::now() < deadline) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t r = ::recv(c, out.data() + got, n - got, 0);
            if (r <= 0) break;
            got += static_cast<size_t>(r);
        }
        out.resize(got);
        return out;
    }
    // Closes a client: with reset true the peer sees a reset instead of an orderly end.
    void CloseClient(int c, bool reset = false) {
        if (reset) {
            linger l{1, 0};
            ::setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        }
        ::close(c);
        for (auto& x : clients_)
            if (x == c) x = -1;
    }

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> clients_;
};

// Runs f on a thread of its own until the object goes (also when a test stops at a failed
// assertion): then stop runs, which must make f return, and the thread is joined.
class Background {
public:
    Background(std::function<void()> f, std::function<void()> stop) : stop_(std::move(stop)), thread_(std::move(f)) {}
    ~Background() {
        if (!thread_.joinable()) return;
        stop_();
        thread_.join();
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;
    // Waits for f to return by itself.
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::function<void()> stop_;
    std::thread thread_;
};

// A port on which nothing listens (bound once, then released).
inline int ClosedPort(int type = SOCK_STREAM) {
    int fd = ::socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A name look-up that hangs until released (a resolver that does not answer), installed for the
// scope of the object. The released look-up then answers as getaddrinfo would.
class HangingResolver {
public:
    HangingResolver() {
        Networks::sockets::SetResolver([state = state_](const char* h, const char* s, const addrinfo* hints, addrinfo** res) {
            std::unique_lock<std::mutex> g(state->lock);
            state->entered = true;
            state->cv.notify_all();
            state->cv.wait(g, [&] { return state->released; });
            g.unlock();
            return ::getaddrinfo(h, s, hints, res);
        });
    }
    ~HangingResolver() {
        Release();
        Networks::sockets::SetResolver(nullptr);
    }
    bool WaitEntered(int ms = 5000) {
        std::unique_lock<std::mutex> g(state_->lock);
        return state_->cv.wait_for(g, std::chrono::milliseconds(ms), [&] { return state_->entered; });
    }
    void Release() {
        std::lock_guard<std::mutex> g(state_->lock);
        state_->released = true;
        state_->cv.notify_all();
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable cv;
        bool entered = false;
        bool released = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Runs f on another thread; true when it returned within ms. Otherwise unblock() runs, f is waited
// for, and the answer is false.
inline bool ReturnsWithin(const std::function<void()>& f, const std::function<void()>& unblock, int ms = 5000) {
    std::future<void> ready = std::async(std::launch::async, f);
    if (ready.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready) return true;
    unblock();
    ready.wait();
    return false;
}

}  // namespace net_test
