#pragma once
// The socket client base: host and port, status, the receive thread, the received-frame queue and
// the event queue. Worker threads queue frames and events; UpdateNetwork (main thread, once per
// frame) delivers them to the handlers.
//
// Result codes: 0 connected; -1/-2 send failed (socket closed / other); -3/-4 connect, receive or
// close failed (socket closed or stream ended / other); -5 closed by Close.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/MessageQueue.h"
#include "net/SpareArrays.h"
#include "net/StreamBuffer.h"

namespace Networks {

enum class SOCKSTAT : int { CLOSED = 0, CONNECTING = 1, CONNECTED = 2 };

class NetworkBase;
// (sender, result, msg); sender is the client object.
using SocketEvtHandler = std::function<void(NetworkBase* sender, int result, const std::string& msg)>;
using ReceivePkgHandler = std::function<void(const ByteArray& body)>;

struct NetworkEvt {
    NetworkBase* sender = nullptr;
    int result = 0;
    std::string msg;
    std::shared_ptr<SocketEvtHandler> evtHandle;
};

class NetworkBase : public std::enable_shared_from_this<NetworkBase> {
public:
    // Messages of the failures the client reports itself.
    static constexpr const char* kConnected = "Connect successfully";
    static constexpr const char* kDisconnected = "Disconnected!";
    static constexpr const char* kServerClosed = "receive from server 0 bytes,closed it";
    static constexpr const char* kNoBuffer = "Receive from sever no enough buff size:";
    static constexpr const char* kLocalClosed = "The socket was closed locally";

    NetworkBase(int maxBytesOnceSent, int maxReceiveBuffer);
    virtual ~NetworkBase();
    NetworkBase(const NetworkBase&) = delete;
    NetworkBase& operator=(const NetworkBase&) = delete;

    // Handlers; set on the main thread, called on the main thread from UpdateNetwork.
    SharedHandler<void(NetworkBase*, int, const std::string&)> OnConnect;
    SharedHandler<void(NetworkBase*, int, const std::string&)> OnClosed;
    ReceivePkgHandler ReceivePkgHandle;

    virtual void Dispose();
    void SetHostPort(const std::string& ip, int port);
    // Closes any current socket, then starts a new connection attempt.
    void Connect();
    virtual void Close();
    virtual void StartAllThread();
    virtual void StopAllThread();
    // Delivers the received frames, then the queued events. Main thread only.
    virtual void UpdateNetwork();
    virtual void SendMessage(const ByteArray& msgObj) {}
    bool IsConnect() const { return mStatus.load() == SOCKSTAT::CONNECTED; }
    SOCKSTAT status() const { return mStatus.load(); }
    // The socket descriptor, or -1 while closed.
    int ClientSocket() const { return mClientSocket.load(); }
    const std::string& host() const { return mIp; }
    int port() const { return mPort; }

    // Cuts frames out of the receive buffer (held bytes in it); receive thread only.
    virtual void DoReceive(CustomDataStruct::StreamBuffer& buffer, int& held) = 0;

    // The received-frame queue, bounded in frames and bytes (build settings). While it is full the
    // receive thread reads nothing, so the socket's buffers fill and TCP holds the server back.
    // Tests may set other bounds while no receive thread runs.
    void SetReceiveQueueLimits(size_t frames, size_t bytes) { mReceiveMsgQueue.SetLimits(frames, bytes); }
    const MessageQueue& receiveQueue() const { return mReceiveMsgQueue; }

protected:
    // Starts the attempt; false with the code (-3 or -4) and message when it fails at once.
    virtual bool DoConnect(int& code, std::string& error) = 0;
    // The attempt succeeded: threads, status, event 0. Called with mConnLock held.
    virtual void OnConnected();
    // Shuts the socket down, stops the threads, closes it; false with a message when closing failed.
    virtual bool DoClose(std::string& error);
    // Waits for a connect attempt still running (its completion sees that it is stale).
    virtual void JoinConnect() {}
    virtual void UpdatePacket();

    // Queues the event when the handler is set; out of memory, the event is lost (never raised).
    void QueueEvent(const SharedHandler<void(NetworkBase*, int, const std::string&)>& handler, int result,
                    std::string msg) noexcept;
    void ReceiveLoop() noexcept;
    void ReceivePasses(CustomDataStruct::StreamBuffer& buffer, int& failCode, std::string& failMsg);

    // Set by DoReceive when it left whole frames in the buffer: the queue has no room for the next
    // one (of mStallLength bytes), or there was no memory for its array. The receive thread then
    // waits and cuts again instead of reading more.
    enum class ReceiveStall { None, NoRoom, NoMemory };
    ReceiveStall mReceiveStall = ReceiveStall::None;
    size_t mStallLength = 0;
    // The attempt number that a connect completion must still match to take effect.
    bool AttemptCurrent(uint64_t attempt) const { return mAttempt.load() == attempt; }

    std::mutex mNetworkEvtLock;
    std::vector<NetworkEvt> mNetworkEvtList;
    std::atomic<bool> mEventsQueued{false};  // mNetworkEvtList is not empty (set under the lock)
    int mMaxBytesOnceSent;
    int mMaxReceiveBuffer;
    std::atomic<int> mClientSocket{-1};
    std::string mIp;
    int mPort = 0;
    std::atomic<SOCKSTAT> mStatus{SOCKSTAT::CLOSED};
    std::thread mReceiveThread;
    std::atomic<bool> mReceiveWork{false};
    std::vector<ByteArray> mTempMsgList;
    MessageQueue mReceiveMsgQueue{10};
    // Delivered bodies beyond the pool's cap, kept for the next bodies (at most a receive
    // buffer's worth), and the main thread's list of them.
    SpareArrays mSpareBodies;
    std::vector<ByteArray> mNotPooled;

    // Guards the socket hand-over between Connect, a connect completion and Close.
    std::mutex mConnLock;
    std::atomic<uint64_t> mAttempt{0};
    std::atomic<bool> mClosing{false};
    // Guards the worker thread objects (the scripts may start and stop them too).
    std::recursive_mutex mThreadLock;
};

}  // namespace Networks
