#include "net/SocketUtil.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace Networks::sockets {

namespace {

Resolver& CurrentResolver() {
    static Resolver resolver = [](const char* host, const char* service, const addrinfo* hints, addrinfo** res) {
        return ::getaddrinfo(host, service, hints, res);
    };
    return resolver;
}

// One name look-up on a thread of its own. The connect worker waits for it in short slices; when the
// attempt is given up the look-up is abandoned and its result freed when it comes.
struct Lookup {
    std::mutex lock;
    std::condition_variable doneCv;
    bool done = false;
    bool abandoned = false;
    int rc = 0;
    int err = 0;
    addrinfo* res = nullptr;
};

}  // namespace

void SetResolver(Resolver resolver) {
    if (resolver) CurrentResolver() = std::move(resolver);
    else CurrentResolver() = [](const char* h, const char* s, const addrinfo* hints, addrinfo** r) { return ::getaddrinfo(h, s, hints, r); };
}

std::string ErrnoText(int err) {
    char buf[256];
    return std::string(strerror_r(err, buf, sizeof buf));
}

int Create(AddressFamily family, int type, std::string& error) {
    int af = family == AddressFamily::InterNetworkV6 ? AF_INET6 : AF_INET;
    int proto = type == SOCK_STREAM ? IPPROTO_TCP : IPPROTO_UDP;
    int fd = ::socket(af, type | SOCK_CLOEXEC, proto);
    if (fd < 0) error = ErrnoText(errno);
    return fd;
}

ConnectResult Connect(int fd, AddressFamily family, int type, const std::string& host, int port,
                      const std::function<bool()>& cancelled, std::string& error) {
    addrinfo hints{};
    hints.ai_family = family == AddressFamily::InterNetworkV6 ? AF_INET6 : AF_INET;
    hints.ai_socktype = type;
    hints.ai_flags = AI_NUMERICSERV;
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, resolver = CurrentResolver(), host, service = std::to_string(port), hints] {
        addrinfo* res = nullptr;
        int rc = resolver(host.c_str(), service.c_str(), &hints, &res);
        int err = errno;
        std::lock_guard<std::mutex> g(lookup->lock);
        if (lookup->abandoned) {
            if (rc == 0 && res) ::freeaddrinfo(res);
            return;
        }
        lookup->rc = rc;
        lookup->err = err;
        lookup->res = res;
        lookup->done = true;
        lookup->doneCv.notify_all();
    }).detach();
    addrinfo* res = nullptr;
    {
        std::unique_lock<std::mutex> g(lookup->lock);
        while (!lookup->done) {
            if (cancelled()) {
                lookup->abandoned = true;
                return ConnectResult::Cancelled;
            }
            lookup->doneCv.wait_for(g, std::chrono::milliseconds(10));
        }
        if (lookup->rc != 0) {
            error = lookup->rc == EAI_SYSTEM ? ErrnoText(lookup->err) : gai_strerror(lookup->rc);
            return ConnectResult::Failed;
        }
        res = lookup->res;
    }
    if (cancelled() || !res) {
        if (res) ::freeaddrinfo(res);
        if (!res) error = "no address for " + host;
        return res ? ConnectResult::Cancelled : ConnectResult::Failed;
    }
    int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int r = ::connect(fd, res->ai_addr, res->ai_addrlen);
    int err = r == 0 ? 0 : errno;
    ::freeaddrinfo(res);
    if (r != 0 && err == EINPROGRESS) {
        // Wait in short slices so that a Close during the attempt ends it promptly.
        for (;;) {
            if (cancelled()) {
                ::fcntl(fd, F_SETFL, flags);
                return ConnectResult::Cancelled;
            }
            pollfd p{fd, POLLOUT, 0};
            int pr = ::poll(&p, 1, 10);
            if (pr < 0 && errno == EINTR) continue;
            if (pr < 0) {
                err = errno;
                break;
            }
            if (pr == 0) continue;
            socklen_t len = sizeof err;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
            break;
        }
    }
    ::fcntl(fd, F_SETFL, flags);
    if (cancelled()) return ConnectResult::Cancelled;
    if (err != 0) {
        error = ErrnoText(err);
        return ConnectResult::Failed;
    }
    return ConnectResult::Connected;
}

bool WaitReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

bool SendAll(int fd, const uint8_t* data, size_t size) {
    size_t sent = 0;
    while (sent < size) {
        ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace Networks::sockets
