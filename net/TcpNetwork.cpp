#include "net/TcpNetwork.h"

#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>

#include "core/Logger.h"
#include "engine/Log.h"
#include "net/IPv6SupportMidleware.h"
#include "net/NetErrors.h"
#include "net/SocketUtil.h"

namespace Networks {

using CustomDataStruct::MakeByteArray;
using CustomDataStruct::StreamBuffer;
using CustomDataStruct::StreamBufferPool;

TcpNetwork::TcpNetwork(int maxBytesOnceSent, int maxReceiveBuffer) : NetworkBase(maxBytesOnceSent, maxReceiveBuffer) {}

TcpNetwork::~TcpNetwork() {
    Close();
    JoinConnect();
    StopAllThread();
}

void TcpNetwork::Dispose() {
    mSendMsgQueue.Dispose();
    Close();
}

bool TcpNetwork::DoConnect(int& code, std::string& error) {
    std::string newIp;
    AddressFamily family = AddressFamily::InterNetwork;
    IPv6SupportMidleware::getIPType(mIp, std::to_string(mPort), newIp, family);
    if (!newIp.empty()) mIp = newIp;
    int fd = sockets::Create(family, SOCK_STREAM, error);
    if (fd < 0) {
        code = -4;
        return false;
    }
    JoinConnect();  // a finished earlier attempt
    uint64_t attempt;
    {
        std::lock_guard<std::mutex> lock(mConnLock);
        mClientSocket = fd;
        mStatus = SOCKSTAT::CONNECTING;
        attempt = ++mAttempt;
    }
    try {
        connectThread_ = std::thread([this, attempt, fd, family, host = mIp, port = mPort] {
            ConnectWorker(attempt, fd, family, host, port);
        });
    } catch (const std::exception& e) {
        code = -4;
        error = e.what();
        return false;
    }
    return true;
}

void TcpNetwork::JoinConnect() {
    if (connectThread_.joinable() && connectThread_.get_id() != std::this_thread::get_id()) connectThread_.join();
}

void TcpNetwork::ConnectWorker(uint64_t attempt, int fd, AddressFamily family, std::string host, int port) noexcept {
    try {
        Connecting(attempt, fd, family, std::move(host), port);
    } catch (...) {
        // Out of memory on the way: the attempt failed.
        try {
            std::lock_guard<std::mutex> lock(mConnLock);
            if (!AttemptCurrent(attempt)) return;
            mStatus = SOCKSTAT::CLOSED;
            QueueEvent(OnConnect, -4, ExceptionText(std::current_exception()));
        } catch (...) {
        }
    }
}

void TcpNetwork::Connecting(uint64_t attempt, int fd, AddressFamily family, std::string host, int port) {
    std::string error;
    auto result = sockets::Connect(fd, family, SOCK_STREAM, host, port, [&] { return !AttemptCurrent(attempt); }, error);
    std::lock_guard<std::mutex> lock(mConnLock);
    // Each completion belongs to its attempt: after Close or a newer Connect it changes nothing
    // but reports the attempt as ended by the close.
    if (!AttemptCurrent(attempt) || result == sockets::ConnectResult::Cancelled) {
        QueueEvent(OnConnect, -3, kLocalClosed);
        return;
    }
    if (result == sockets::ConnectResult::Connected) {
        OnConnected();
        return;
    }
    mStatus = SOCKSTAT::CLOSED;
    QueueEvent(OnConnect, -4, error);
}

void TcpNetwork::StartAllThread() {
    std::lock_guard<std::recursive_mutex> lock(mThreadLock);
    NetworkBase::StartAllThread();
    if (mSendThread.joinable()) return;
    mSendWork = true;
    mSendThread = std::thread([this] { SendLoop(); });
}

void TcpNetwork::StopAllThread() {
    std::lock_guard<std::recursive_mutex> lock(mThreadLock);
    NetworkBase::StopAllThread();
    StreamBufferPool::RecycleBuffers(cutBodies_);  // cut, never queued: the link is gone
    cutBytes_ = 0;
    mSendMsgQueue.Dispose();
    if (mSendThread.joinable()) {
        mSendWork = false;
        mSendSemaphore.ProduceResrouce();
        mSendThread.join();
    }
}

void TcpNetwork::SendMessage(const ByteArray& msgObj) {
    mSendMsgQueue.Add(msgObj);
    mSendSemaphore.ProduceResrouce();
}

void TcpNetwork::SendLoop() {
    std::vector<ByteArray> list;
    list.reserve(10);
    while (mSendWork) {
        int fd = mClientSocket.load();
        if (fd < 0 || mStatus.load() != SOCKSTAT::CONNECTED) {
            // Not connected (yet, or any more): queued arrays wait; poll the state without spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        mSendSemaphore.WaitResource();
        if (mSendMsgQueue.Empty()) continue;
        mSendMsgQueue.MoveTo(list);
        int failCode = 0;
        std::string failMsg;
        for (auto& msg : list) {
            if (!mSendWork) break;
            if (!msg || msg->empty()) continue;
            if (!sockets::SendAll(fd, msg->data(), msg->size())) {
                int err = errno;
                failCode = (mClosing || err == EBADF) ? -1 : -2;
                failMsg = sockets::ErrnoText(err);
                break;
            }
        }
        for (auto& msg : list) StreamBufferPool::RecycleBuffer(msg);
        list.clear();
        if (failCode != 0) {
            SOCKSTAT expected = SOCKSTAT::CONNECTED;
            mStatus.compare_exchange_strong(expected, SOCKSTAT::CLOSED);
            QueueEvent(OnClosed, failCode, failMsg);
            break;
        }
    }
    SOCKSTAT expected = SOCKSTAT::CONNECTED;
    mStatus.compare_exchange_strong(expected, SOCKSTAT::CLOSED);
}

namespace {
// Copies a body; short ones (the common case of small game messages) without a call, in two
// overlapping loads and stores of one width.
inline void CopyBody(uint8_t* dst, const uint8_t* src, size_t n) {
    auto two = [&](auto word) {
        decltype(word) head, tail;
        std::memcpy(&head, src, sizeof head);
        std::memcpy(&tail, src + n - sizeof tail, sizeof tail);
        std::memcpy(dst, &head, sizeof head);
        std::memcpy(dst + n - sizeof tail, &tail, sizeof tail);
    };
    if (n >= 8 && n <= 16) {
        two(uint64_t{});
    } else if (n >= 4 && n < 8) {
        two(uint32_t{});
    } else if (n > 16) {
        std::memcpy(dst, src, n);
    } else {
        for (size_t i = 0; i < n; ++i) dst[i] = src[i];
    }
}
}  // namespace

bool TcpNetwork::QueueCutBodies() noexcept {
    try {
        mReceiveMsgQueue.AddAll(cutBodies_, cutBytes_);
        cutBytes_ = 0;
        return true;
    } catch (...) {
        mReceiveStall = ReceiveStall::NoMemory;  // they stay cut, to be queued first next time
        return false;
    }
}

void TcpNetwork::DoReceive(StreamBuffer& buffer, int& held) {
    auto& data = buffer.GetBuffer();
    int offset = 0;
    const bool stalledForMemory = mReceiveStall == ReceiveStall::NoMemory;
    mReceiveStall = ReceiveStall::None;
    try {
        // Bodies of an earlier pass that could not be queued go before any cut now.
        if (!QueueCutBodies()) return;
        buffer.ResetStream();
        if (held < 2) return;
        // Frames are cut only while the queue has room for them: the rest wait in the buffer. The
        // room only grows meanwhile (the main thread takes frames away), so the queue never holds
        // more than its bounds.
        const MessageQueue::Room room = mReceiveMsgQueue.room();
        size_t taken = 0;
        size_t takenBytes = 0;
        // Bodies are taken from the pool and queued a batch of frames at a time: one lock each per
        // batch, and the main thread can deliver (and give arrays back) while later frames are cut.
        for (bool more = true; more;) {
            cutLengths_.clear();
            bodyLengths_.clear();
            int at = offset;
            more = false;
            while (held - at >= 2) {
                if (cutLengths_.size() == kCutBatch) {
                    more = true;
                    break;
                }
                int length = (data[static_cast<size_t>(at)] << 8) | data[static_cast<size_t>(at) + 1];
                if (held - at < length + 2) break;
                if (!room.Admits(static_cast<size_t>(length), taken, takenBytes)) {
                    mReceiveStall = ReceiveStall::NoRoom;
                    mStallLength = static_cast<size_t>(length);
                    break;
                }
                ++taken;
                takenBytes += static_cast<size_t>(length);
                cutLengths_.push_back(length);
                if (length > 0) bodyLengths_.push_back(length);
                at += length + 2;
            }
            if (cutLengths_.empty()) break;
            // Queuing trades storage with the queue: this list may come back without room.
            if (cutBodies_.capacity() < cutBodies_.size() + kCutBatch) cutBodies_.reserve(cutBodies_.size() + kCutBatch);
            std::exception_ptr failure;
            if (bodyLengths_.size() == cutLengths_.size()) {
                // No empty frame (the usual case): the arrays go straight into their places.
                const size_t first = cutBodies_.size();
                try {
                    cutBodies_.resize(first + bodyLengths_.size());
                    // This client's spares first: they are arrays the pool had no room for, and
                    // taking them leaves the pool's arrays (which the main thread zero-fills,
                    // touching every byte the receive thread then writes again) for when there are
                    // none. Then the pool's, then new ones.
                    if (mSpareBodies.Fill(bodyLengths_, cutBodies_, first) > 0)
                        StreamBufferPool::GetBuffers(bodyLengths_, cutBodies_, first);
                } catch (...) {
                    failure = std::current_exception();  // the bodies made before it are still delivered
                    size_t made = first;
                    while (made < cutBodies_.size() && cutBodies_[made]) ++made;
                    cutBodies_.resize(made);
                }
                // The arrays come back from the main thread's side: ask for each one's header, then
                // for its bytes, a few frames ahead of the copy.
                const size_t end = cutBodies_.size();
                constexpr size_t kAhead = 8;
                for (size_t i = first; i < end && i < first + 2 * kAhead; ++i) __builtin_prefetch(cutBodies_[i].get());
                for (size_t i = first; i < end && i < first + kAhead; ++i) __builtin_prefetch(cutBodies_[i]->data(), 1);
                for (size_t i = first; i < end; ++i) {
                    if (i + 2 * kAhead < end) __builtin_prefetch(cutBodies_[i + 2 * kAhead].get());
                    if (i + kAhead < end) __builtin_prefetch(cutBodies_[i + kAhead]->data(), 1);
                    const int length = bodyLengths_[i - first];
                    CopyBody(cutBodies_[i]->data(), data.data() + offset + 2, static_cast<size_t>(length));
                    cutBytes_ += static_cast<size_t>(length);
                    offset += length + 2;
                }
            } else {
                pooledBodies_.clear();
                try {
                    pooledBodies_.resize(bodyLengths_.size());
                    if (mSpareBodies.Fill(bodyLengths_, pooledBodies_, 0) > 0)
                        StreamBufferPool::GetBuffers(bodyLengths_, pooledBodies_, 0);
                } catch (...) {
                    failure = std::current_exception();
                }
                size_t next = 0;
                for (int length : cutLengths_) {
                    // An empty frame gives an empty body (the pool has no arrays of length 0).
                    ByteArray body;
                    if (length > 0) {
                        if (next == pooledBodies_.size() || !pooledBodies_[next]) break;
                        body = std::move(pooledBodies_[next++]);
                        CopyBody(body->data(), data.data() + offset + 2, static_cast<size_t>(length));
                    } else {
                        body = MakeByteArray();
                    }
                    cutBodies_.push_back(std::move(body));
                    cutBytes_ += static_cast<size_t>(length);
                    offset += length + 2;
                }
                pooledBodies_.clear();
            }
            if (!QueueCutBodies()) break;
            if (failure) std::rethrow_exception(failure);
        }
    } catch (const std::bad_alloc& e) {
        // Out of memory: the frames not cut wait in the buffer, to be cut once memory is freed.
        mReceiveStall = ReceiveStall::NoMemory;
        if (!stalledForMemory) LogReceiveError(e);  // once for a run of such passes
    } catch (const std::exception& e) {
        LogReceiveError(e);
    }
    // The frames cut so far are queued (or wait to be) and consumed whatever happened after them.
    QueueCutBodies();
    if (offset > 0) {
        std::memmove(data.data(), data.data() + offset, static_cast<size_t>(held - offset));
        held -= offset;
    }
}

void TcpNetwork::LogReceiveError(const std::exception& e) noexcept {
    try {
        Logger::LogError("Tcp receive package err : {0}\n {1}", {e.what(), engine::Debug::StackTrace()});
    } catch (...) {
        // No memory to log with.
    }
}

}  // namespace Networks
