#include "net/NetworkBase.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <exception>

#include "core/Logger.h"
#include "net/NetErrors.h"
#include "net/SocketUtil.h"

namespace Networks {

using CustomDataStruct::StreamBufferPool;

NetworkBase::NetworkBase(int maxBytesOnceSent, int maxReceiveBuffer)
    : mMaxBytesOnceSent(maxBytesOnceSent),
      mMaxReceiveBuffer(maxReceiveBuffer),
      mSpareBodies(static_cast<size_t>(std::max(0, maxReceiveBuffer))) {
    mReceiveMsgQueue.SetLimits(GLYPH_TCP_RECEIVE_QUEUE_FRAMES, static_cast<size_t>(GLYPH_TCP_RECEIVE_QUEUE_MIB) << 20);
}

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
                             std::string msg) noexcept {
    try {
        auto fn = handler.get();
        if (!fn) return;
        std::lock_guard<std::mutex> lock(mNetworkEvtLock);
        mNetworkEvtList.push_back(NetworkEvt{this, result, std::move(msg), std::move(fn)});
        mEventsQueued.store(true, std::memory_order_release);
    } catch (...) {
        // Out of memory: the event is lost; the status still tells.
    }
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
    // Connected before the threads start, and reported before anything they report: a receive
    // thread that fails at once then ends a link that is connected, after the scripts saw it open.
    mStatus = SOCKSTAT::CONNECTED;
    QueueEvent(OnConnect, 0, kConnected);
    try {
        StartAllThread();
    } catch (const std::exception& e) {
        mStatus = SOCKSTAT::CLOSED;
        QueueEvent(OnClosed, -4, e.what());
    }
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
    if (mReceiveThread.joinable()) {
        mReceiveWork = false;
        mReceiveMsgQueue.Wake();  // it may wait for room
        mReceiveThread.join();
    }
    // After the thread has ended, so that nothing it cut afterwards is left for the next link.
    mReceiveMsgQueue.Dispose();
    mSpareBodies.Clear();
}

void NetworkBase::ReceiveLoop() noexcept {
    int failCode = 0;
    std::string failMsg;
    std::shared_ptr<CustomDataStruct::StreamBuffer> buffer;
    try {
        buffer = StreamBufferPool::GetStream(mMaxReceiveBuffer, false, true);
        ReceivePasses(*buffer, failCode, failMsg);
    } catch (const std::exception& e) {
        // No receive buffer (out of memory, or no size): the link cannot go on.
        failCode = -4;
        try {
            failMsg = e.what();
        } catch (...) {
        }
    } catch (...) {
        failCode = -4;
    }
    // Stopped by a local Close: the receive counts as interrupted.
    if (failCode == 0 && mClosing) {
        failCode = -3;
        try {
            failMsg = kLocalClosed;
        } catch (...) {
        }
    }
    // The status is CLOSED before the failure event can be seen.
    SOCKSTAT expected = SOCKSTAT::CONNECTED;
    mStatus.compare_exchange_strong(expected, SOCKSTAT::CLOSED);
    if (failCode != 0) QueueEvent(OnClosed, failCode, std::move(failMsg));
    try {
        StreamBufferPool::RecycleStream(buffer);
    } catch (...) {
        // Out of memory: the buffer is freed instead.
    }
}

void NetworkBase::ReceivePasses(CustomDataStruct::StreamBuffer& buffer, int& failCode, std::string& failMsg) {
    auto& data = buffer.GetBuffer();
    const int size = buffer.size();
    int held = 0;
    mReceiveStall = ReceiveStall::None;
    while (mReceiveWork) {
        if (mReceiveStall != ReceiveStall::None) {
            // Whole frames wait in the buffer: nothing more is read until they are queued.
            if (mReceiveStall == ReceiveStall::NoRoom) {
                mReceiveMsgQueue.WaitForRoom(mStallLength, std::chrono::milliseconds(50));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));  // for memory to be freed
            }
            if (!mReceiveWork) break;
        } else {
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
                return;
            }
            held += static_cast<int>(n);
        }
        DoReceive(buffer, held);
        // A full buffer that holds no whole frame: the frame is longer than the buffer.
        if (mReceiveStall == ReceiveStall::None && held >= size) {
            failCode = -4;
            failMsg = std::string(kNoBuffer) + std::to_string(held);
            return;
        }
    }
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
