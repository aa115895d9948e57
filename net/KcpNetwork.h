#pragma once
// The game-server client over UDP with the KCP engine. Messages up are
//   [u32 payload length + 10][u16 payload length + 6][u32 systemId << 16 | msgId][payload]
// and one engine message down is a u32 (not interpreted) followed by packets
//   [u16 packet length incl. the 14-byte header][u32 systemId << 16 | msgId][u32 clock][4 bytes][body]
// all little-endian. Heartbeat: systemId 0 msgId 3 with the 8-byte local clock; its reply
// (0, 4) marks the link connected and carries a u64 at body offset 8.
//
// One receive thread feeds datagrams into the engine; everything else runs on the main thread,
// delivered by UpdateNetwork. The engine is used under `locker` only. A client serves one
// connection: Close releases the engine, and a new connection takes a new client.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "net/IPv6SupportMidleware.h"
#include "net/Kcp.h"
#include "net/NetworkBase.h"
#include "net/StreamBuffer.h"

namespace Networks {

struct KcpMessage {
    KcpMessage(int _len, int _systemId, int _msgId, uint64_t _clock, ByteArray _bytes)
        : lengh(_len), systemId(_systemId), msgId(_msgId), clock(_clock), bytes(std::move(_bytes)) {}
    int lengh;
    int systemId;
    int msgId;
    uint64_t clock;
    ByteArray bytes;
};

class KcpNetwork {
public:
    static constexpr int kHeaderSize = 14;   // downward packet header
    static constexpr int kMessageBuffer = 2048;

    // Handlers, main thread only.
    std::function<void(int lengh, int systemId, int msgId, uint64_t clock, const ByteArray& bytes)> KcpReceivePkgHandle;
    std::function<void(int systemId, int msgId, uint64_t value)> KcpReceiveHeartHandle;
    // (sender, result, msg): sender is always null.
    std::function<void(KcpNetwork* sender, int result, const std::string& msg)> OnConnect;
    std::function<void(int code)> OnException;

    KcpNetwork();
    virtual ~KcpNetwork();
    KcpNetwork(const KcpNetwork&) = delete;
    KcpNetwork& operator=(const KcpNetwork&) = delete;

    void SetHostPort(const std::string& ip, int port);
    void Connect();
    // Writes one upward message and hands it to the engine. A payload over 2038 bytes raises
    // and sends nothing. After Close it does nothing.
    void SendMessage(int systemId, int msgId, const std::vector<uint8_t>& bytes);
    void SendMessage(int systemId, int msgId, const ByteArray& bytes);
    void SendMessage(const ByteArray& msgObj);
    // Sends the heartbeat (0, 3) with the local clock.
    void SentHeart();
    // Main thread: reports a failure through OnException, else updates the engine, takes at most
    // one message and delivers the parsed packets. A message that cannot be taken (at least the
    // 1 MiB receive buffer, or more fragments than the receive window) is a receive failure: the
    // link closes and OnException(-4) is called once.
    void UpdateNetwork();
    void Close();
    virtual void StartAllThread();
    virtual void StopAllThread();
    void OnConnected();

    SOCKSTAT status() const { return mStatus.load(); }
    int errorCode() const { return errorCode_.load(); }
    int ClientSocket() const { return mClientSocket.load(); }
    bool engineReleased() const;

    // Engine clock: monotonic milliseconds, low 32 bits.
    static uint32_t iclock();
    // Heartbeat clock: milliseconds from 2000-01-01 00:00 local time to now (local), rounded half
    // to even, low 32 bits.
    static uint64_t LocalTime();
    static uint64_t LocalTimeAt(int64_t unixMicros, int64_t utcOffsetSeconds);

    // Parses one engine message of held bytes at the front of buffer into the message list.
    void DoReceiveFromKcp(const CustomDataStruct::StreamBuffer& buffer, int held);
    std::deque<KcpMessage>& messages() { return msgList; }

private:
    void SendFromKCP(const uint8_t* data, int length);
    // Updates the engine and parses at most one message; the failure's text when the next message
    // can never be taken (longer than the receive buffer, or more fragments than the window).
    std::string KcpUpdate();
    void UpdatePacket();
    void ReceiveLoop();
    void ConnectWorker(uint64_t attempt, int fd, AddressFamily family, std::string host, int port);

    std::string mIp;
    int mPort = 0;
    std::atomic<SOCKSTAT> mStatus{SOCKSTAT::CLOSED};
    std::atomic<int> mClientSocket{-1};
    // The socket's connect has completed: until then the engine's datagrams are dropped (the
    // engine sends them again) instead of failing on an unconnected socket.
    std::atomic<bool> socketReady_{false};
    std::unique_ptr<kcp::Kcp> m_kcp;
    int mMaxReceiveBuffer = 1048576;
    std::deque<KcpMessage> msgList;
    std::thread mReceiveThread;
    std::atomic<bool> mReceiveWork{false};
    std::shared_ptr<CustomDataStruct::StreamBuffer> receiveStreamBuffer;
    std::atomic<int> errorCode_{0};
    // A receive failure not yet reported (the status may already be CLOSED). The receive thread
    // changes status, code and this flag together under failLock_, and UpdateNetwork reads them
    // together, so a failure that closes a connected link is reported exactly once.
    std::atomic<bool> errorPending_{false};
    std::mutex failLock_;
    mutable std::mutex locker;

    std::thread connectThread_;
    std::mutex connLock_;
    std::atomic<uint64_t> attempt_{0};
    std::recursive_mutex threadLock_;
};

}  // namespace Networks
