#include "net/NetworkBase.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <exception>

#include "core/Logger.h"
#include "net/NetErrors.h"
#include "net/SocketUtil.h"

namespace Networks {

using CustomDataStruct::StreamBufferPool;

NetworkBase::NetworkBase(int maxBytesOnceSent, int maxReceiveBuffer)
    : mMaxBytesOnceSent(maxBytesOnceSent),
      mMaxReceiveBuffer(maxReceiveBuffer),
      mSpareBodies(static_cast<size_t>(std::max(0, maxReceiveBuffer))) {}

NetworkBase::~NetworkBase() {
    // A derived client has closed already; this only frees what is left.
    if (int fd = mClientSocket.exchange(-1); fd >= 0) ::close(fd);
    mReceiveWork = false;
    if (mReceiveThread.joinable()) mReceiveThread.join();
}

void NetworkBase::Dispose() { Close(); }

void NetworkBase::SetHostPort(const std::string& ip, int port) {
    mIp = ip;
    mPort = port;
}

void NetworkBase::QueueEvent(const SharedHandler<void(NetworkBase*, int, const std::string&)>& handler, int result,
                             std::string msg) {
    auto fn = handler.get();
    if (!fn) return;
    std::lock_guard<std::mutex> lock(mNetworkEvtLock);
    mNetworkEvtList.push_back(NetworkEvt{this, result, std::move(msg), std::move(fn)});
    mEventsQueued.store(true, std::memory_order_release);
}

void NetworkBase::Connect() {
    Close();
    int code = -4;
    std::string error;
    if (!DoConnect(code, error)) {
        mStatus = SOCKSTAT::CLOSED;
        QueueEvent(OnConnect, code, error);
    }
}

void NetworkBase::OnConnected() {
    StartAllThread();
    mStatus = SOCKSTAT::CONNECTED;
    QueueEvent(OnConnect, 0, kConnected);
}

void NetworkBase::Close() {
    {
        std::lock_guard<std::mutex> lock(mConnLock);
        if (mClientSocket.load() < 0) return;
        mStatus = SOCKSTAT::CLOSED;
        ++mAttempt;  // a connect still under way no longer takes effect
        mClosing = true;
    }
    std::string error;
    bool ok = DoClose(error);
    mClosing = false;
    if (ok) QueueEvent(OnClosed, -5, kDisconnected);
    else QueueEvent(OnClosed, -4, error);
}

bool NetworkBase::DoClose(std::string& error) {
    int fd = mClientSocket.exchange(-1);
    // Shut down first so that a blocked receive or send returns, then wait for every thread that
    // may still use the descriptor, and only then close it.
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    JoinConnect();
    StopAllThread();
    if (fd >= 0 && ::close(fd) != 0) {
        error = sockets::ErrnoText(errno);
        return false;
    }
    return true;
}

void NetworkBase::StartAllThread() {
    std::lock_guard<std::recursive_mutex> lock(mThreadLock);
    if (mReceiveThread.joinable()) return;
    mReceiveWork = true;
    mReceiveThread = std::thread([this] { ReceiveLoop(); });
}

void NetworkBase::StopAllThread() {
    std::lock_guard<std::recursive_mutex> lock(mThreadLock);
    mReceiveMsgQueue.Dispose();
    if (mReceiveThread.joinable()) {
        mReceiveWork = false;
        mReceiveThread.join();
    }
    mSpareBodies.Clear();
}

void NetworkBase::ReceiveLoop() {
    auto buffer = StreamBufferPool::GetStream(mMaxReceiveBuffer, false, true);
    auto& data = buffer->GetBuffer();
    const int size = buffer->size();
    int held = 0;
    int failCode = 0;
    std::string failMsg;
    while (mReceiveWork) {
        int fd = mClientSocket.load();
        if (fd < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        // Wait in slices so that StopAllThread alone (socket still open) also ends the thread.
        if (!sockets::WaitReadable(fd, 50)) continue;
        ssize_t n = ::recv(fd, data.data() + held, static_cast<size_t>(size - held), 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            if (mClosing) {
                failCode = -3;
                failMsg = kLocalClosed;
            } else if (n == 0) {
                failCode = -3;
                failMsg = kServerClosed;
            } else {
                failCode = errno == EBADF ? -3 : -4;
                failMsg = sockets::ErrnoText(errno);
            }
            break;
        }
        held += static_cast<int>(n);
        DoReceive(*buffer, held);
        if (held >= size) {
            failCode = -4;
            failMsg = std::string(kNoBuffer) + std::to_string(held);
            break;
        }
    }
    // Stopped by a local Close: the receive counts as interrupted.
    if (failCode == 0 && mClosing) {
        failCode = -3;
        failMsg = kLocalClosed;
    }
    // The status is CLOSED before the failure event can be seen.
    SOCKSTAT expected = SOCKSTAT::CONNECTED;
    mStatus.compare_exchange_strong(expected, SOCKSTAT::CLOSED);
    if (failCode != 0) QueueEvent(OnClosed, failCode, failMsg);
    StreamBufferPool::RecycleStream(buffer);
}

void NetworkBase::UpdatePacket() {
    if (mReceiveMsgQueue.Empty()) return;
    // Each pass works on a list of its own: a handler that calls UpdateNetwork again gets only what
    // arrived since. The member keeps the storage between passes.
    std::vector<ByteArray> list;
    list.swap(mTempMsgList);
    mReceiveMsgQueue.MoveTo(list);
    try {
        for (auto& body : list)
            if (ReceivePkgHandle) ReceivePkgHandle(body);
    } catch (...) {
        Logger::LogError("Got the fucking exception :" + ExceptionText(std::current_exception()));
    }
    // Those beyond the pool's cap would be freed here and made anew on the receive thread.
    StreamBufferPool::RecycleBuffers(list, &mNotPooled);
    mSpareBodies.Keep(mNotPooled);
    if (mTempMsgList.capacity() < list.capacity()) mTempMsgList.swap(list);
}

void NetworkBase::UpdateNetwork() {
    UpdatePacket();
    // Most calls find no event: the flag spares them the lock.
    if (!mEventsQueued.load(std::memory_order_acquire)) return;
    std::vector<NetworkEvt> events;
    {
        std::lock_guard<std::mutex> lock(mNetworkEvtLock);
        events.swap(mNetworkEvtList);
        mEventsQueued.store(false, std::memory_order_relaxed);
    }
    try {
        for (auto& e : events) (*e.evtHandle)(e.sender, e.result, e.msg);
    } catch (...) {
        Logger::LogError("Got the fucking exception :" + ExceptionText(std::current_exception()));
    }
}

}  // namespace Networks
