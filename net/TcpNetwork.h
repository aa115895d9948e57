#pragma once
// The framed TCP client: frames from the server are a big-endian u16 body length and the body;
// outgoing arrays are sent unchanged, in order, by a send thread.
#include <exception>
#include <thread>

#include "net/IPv6SupportMidleware.h"
#include "net/NetworkBase.h"

namespace Networks {

class TcpNetwork : public NetworkBase {
public:
    explicit TcpNetwork(int maxBytesOnceSent = 102400, int maxReceiveBuffer = 524288);
    ~TcpNetwork() override;

    void Dispose() override;
    void StartAllThread() override;
    void StopAllThread() override;
    // Queues the array for the send thread; once sent (or dropped) it belongs to the pool.
    void SendMessage(const ByteArray& msgObj) override;
    void DoReceive(CustomDataStruct::StreamBuffer& buffer, int& held) override;

protected:
    bool DoConnect(int& code, std::string& error) override;
    void JoinConnect() override;

private:
    void ConnectWorker(uint64_t attempt, int fd, AddressFamily family, std::string host, int port) noexcept;
    void Connecting(uint64_t attempt, int fd, AddressFamily family, std::string host, int port);
    // Queues the bodies cut and not yet queued; false (they stay) when there is no memory for it.
    bool QueueCutBodies() noexcept;
    void LogReceiveError(const std::exception& e) noexcept;
    void SendLoop();

    std::thread connectThread_;
    std::thread mSendThread;
    std::atomic<bool> mSendWork{false};
    Semaphore mSendSemaphore;
    MessageQueue mSendMsgQueue{10};
    static constexpr size_t kCutBatch = 512;  // frames cut and queued together
    std::vector<ByteArray> cutBodies_;  // bodies of one batch of the reader, queued together
    size_t cutBytes_ = 0;               // their lengths in all
    std::vector<int> cutLengths_;       // body lengths of the whole frames of one pass
    std::vector<int> bodyLengths_;      // the same without the empty bodies
    std::vector<ByteArray> pooledBodies_;
};

}  // namespace Networks
