#pragma once
// A small KCP game server on a loopback UDP port, on its own thread: it records every upward
// message, answers heartbeats, and sends downward engine messages that a test builds.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "net/Kcp.h"
#include "net/KcpNetwork.h"

namespace kcp_test {

struct Upward {
    uint32_t total;     // first field
    uint16_t inner;     // second field
    int systemId;
    int msgId;
    std::vector<uint8_t> payload;
    std::vector<uint8_t> raw;  // the whole engine message
};

// One downward packet: [u16 length][u32 id][u32 clock][4 bytes][body].
inline std::vector<uint8_t> Packet(int systemId, int msgId, uint32_t clock, const std::vector<uint8_t>& body,
                                   int lengthField = -1) {
    std::vector<uint8_t> p;
    auto put = [&](uint64_t v, int n) {
        for (int i = 0; i < n; ++i) p.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put(lengthField >= 0 ? static_cast<uint32_t>(lengthField) : 14 + body.size(), 2);
    put((static_cast<uint32_t>(systemId) << 16) | static_cast<uint32_t>(msgId), 4);
    put(clock, 4);
    put(0xDEADBEEF, 4);
    p.insert(p.end(), body.begin(), body.end());
    return p;
}

// One engine message down: 4 bytes not interpreted, then the packets.
inline std::vector<uint8_t> Downward(const std::vector<std::vector<uint8_t>>& packets) {
    std::vector<uint8_t> m{0xAA, 0xBB, 0xCC, 0xDD};
    for (auto& p : packets) m.insert(m.end(), p.begin(), p.end());
    return m;
}

// One engine push segment of conversation 0, made by hand: [conv][81][frg][wnd 128][ts 0][sn][una 0][len][data].
inline std::vector<uint8_t> PushSegment(uint32_t sn, uint8_t frg, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> d;
    auto put = [&](uint64_t v, int n) {
        for (int i = 0; i < n; ++i) d.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put(0, 4);
    put(81, 1);
    put(frg, 1);
    put(128, 2);
    put(0, 4);
    put(sn, 4);
    put(0, 4);
    put(data.size(), 4);
    d.insert(d.end(), data.begin(), data.end());
    return d;
}

class KcpTestServer {
public:
    // heartBody: the body length of heartbeat replies (16 carries the value, 8 does not).
    explicit KcpTestServer(size_t heartBody = 16, uint64_t heartValue = 0x0102030405060708ull)
        : heartBody_(heartBody), heartValue_(heartValue), kcp_(0, nullptr) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        kcp_.NoDelay(1, 10, 2, 1);
        kcp_.WndSize(128, 128);
        kcp_.SetOutput([this](const uint8_t* d, int n) {
            if (havePeer_) ::sendto(fd_, d, static_cast<size_t>(n), 0, reinterpret_cast<sockaddr*>(&peer_), sizeof peer_);
        });
        thread_ = std::thread([this] { Run(); });
    }
    ~KcpTestServer() { Stop(); }
    void Stop() {
        run_ = false;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int port() const { return port_; }

    std::vector<Upward> received() {
        std::lock_guard<std::mutex> lock(mu_);
        return received_;
    }
    size_t heartbeats() {
        std::lock_guard<std::mutex> lock(mu_);
        return heartbeats_;
    }
    // Sends one downward engine message to the client (once it has been heard from).
    void SendDown(const std::vector<uint8_t>& message) {
        std::lock_guard<std::mutex> lock(mu_);
        kcp_.Send(message.data(), static_cast<int>(message.size()));
    }
    // The server engine's datagram size (larger ones carry larger fragments) and send window.
    void SetDatagrams(int mtu, int sendWindow) {
        std::lock_guard<std::mutex> lock(mu_);
        kcp_.SetMtu(mtu);
        kcp_.WndSize(sendWindow, 128);
    }
    // Sends one datagram as it is, beside the engine (false before the client has been heard from).
    bool SendRaw(const std::vector<uint8_t>& datagram) {
        std::lock_guard<std::mutex> lock(mu_);
        if (!havePeer_) return false;
        return ::sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&peer_), sizeof peer_) ==
               static_cast<ssize_t>(datagram.size());
    }
    bool heard() {
        std::lock_guard<std::mutex> lock(mu_);
        return havePeer_;
    }

private:
    void Run() {
        std::vector<uint8_t> buf(65536), msg(1 << 20);
        while (run_) {
            pollfd p{fd_, POLLIN, 0};
            int pr = ::poll(&p, 1, 1);
            std::lock_guard<std::mutex> lock(mu_);
            if (pr > 0) {
                sockaddr_in from{};
                socklen_t fl = sizeof from;
                ssize_t n = ::recvfrom(fd_, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &fl);
                if (n > 0) {
                    peer_ = from;
                    havePeer_ = true;
                    kcp_.Input(buf.data(), n);
                }
            }
            kcp_.Update(Networks::KcpNetwork::iclock());
            for (int n; (n = kcp_.Recv(msg.data(), static_cast<int>(msg.size()))) >= 0;) Handle(msg.data(), n);
        }
    }
    void Handle(const uint8_t* d, int n) {
        Upward u{};
        u.raw.assign(d, d + n);
        if (n >= 10) {
            u.total = d[0] | (d[1] << 8) | (d[2] << 16) | (static_cast<uint32_t>(d[3]) << 24);
            u.inner = static_cast<uint16_t>(d[4] | (d[5] << 8));
            uint32_t id = d[6] | (d[7] << 8) | (d[8] << 16) | (static_cast<uint32_t>(d[9]) << 24);
            u.systemId = static_cast<int>(id >> 16);
            u.msgId = static_cast<int>(id & 0xFFFF);
            u.payload.assign(d + 10, d + n);
        }
        if (u.systemId == 0 && u.msgId == 3) {
            ++heartbeats_;
            std::vector<uint8_t> body(heartBody_, 0);
            for (size_t i = 0; i < 8 && i < u.payload.size() && i < body.size(); ++i) body[i] = u.payload[i];
            for (int i = 0; i < 8 && 8 + static_cast<size_t>(i) < body.size(); ++i)
                body[8 + static_cast<size_t>(i)] = static_cast<uint8_t>(heartValue_ >> (8 * i));
            auto m = Downward({Packet(0, 4, 77, body)});
            kcp_.Send(m.data(), static_cast<int>(m.size()));
        }
        received_.push_back(std::move(u));
    }

    size_t heartBody_;
    uint64_t heartValue_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> run_{true};
    std::mutex mu_;
    Networks::kcp::Kcp kcp_;
    sockaddr_in peer_{};
    bool havePeer_ = false;
    std::vector<Upward> received_;
    size_t heartbeats_ = 0;
    std::thread thread_;
};

}  // namespace kcp_test
