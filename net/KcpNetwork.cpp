/*
 * Carries messages over a UDP socket through the KCP engine. Connect opens the socket and leaves
 * the connecting to a worker thread, which starts the receive thread on success; that thread feeds
 * datagrams to the engine. UpdateNetwork reports a failure or else drives the engine, parses at
 * most one message into msgList and hands its packets to the handlers. Outgoing messages are
 * queued in the engine, which emits datagrams through SendFromKCP while locker is held. Close
 * cancels the attempt, joins both threads and only then releases the engine.
 */
#include "net/KcpNetwork.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "core/Logger.h"
#include "engine/Log.h"
#include "net/SocketUtil.h"

namespace Networks {

using CustomDataStruct::MakeByteArray;
using CustomDataStruct::StreamBuffer;
using CustomDataStruct::StreamBufferPool;

namespace {
int kUserValue = 1;  // the engine's user value (not used)

// Each byte is widened to unsigned before its shift, so a high top byte cannot reach a sign bit.
// Bytes 03 00 01 00 give 0x00010003: systemId 1, msgId 3.
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

KcpNetwork::KcpNetwork() {
    m_kcp = std::make_unique<kcp::Kcp>(0, &kUserValue);
    m_kcp->NoDelay(1, 10, 3, 1);
    m_kcp->SetMinRto(30);
    m_kcp->WndSize(64, 128);
    // Loss is repaired by acknowledgements rather than time-outs; the acknowledgements of a datagram
    // then leave from the receive thread as it feeds the engine (under locker, like every engine call).
    m_kcp->SetQuickRecovery(true);
    // The engine calls this from inside Update or Input, so locker is already held and SendFromKCP
    // must not take it again.
    m_kcp->SetOutput([this](const uint8_t* data, int length) { SendFromKCP(data, length); });
}

// Close returns early when there is no socket, so the joins are repeated here: destroying a
// joinable std::thread would end the process.
KcpNetwork::~KcpNetwork() {
    Close();
    if (connectThread_.joinable()) connectThread_.join();
    StopAllThread();
    for (auto& m : msgList) StreamBufferPool::RecycleBuffer(m.bytes);
    StreamBufferPool::RecycleStream(receiveStreamBuffer);
}

bool KcpNetwork::engineReleased() const {
    std::lock_guard<std::mutex> lock(locker);
    return m_kcp == nullptr;
}

void KcpNetwork::SetHostPort(const std::string& ip, int port) {
    mIp = ip;
    mPort = port;
}

// Wraps about every 49.7 days. The steady clock keeps wall-clock changes from disturbing the
// engine's timers.
uint32_t KcpNetwork::iclock() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count());
}

uint64_t KcpNetwork::LocalTimeAt(int64_t unixMicros, int64_t utcOffsetSeconds) {
    // 2000-01-01 00:00 on the local clock, as microseconds on the local clock.
    const int64_t epoch2000 = 946684800LL * 1000000LL;
    int64_t us = unixMicros + utcOffsetSeconds * 1000000LL - epoch2000;
    int64_t ms = us / 1000;
    int64_t rem = us % 1000;
    // Division truncates toward zero, so times before 2000 are moved to floor form first: -1500 us
    // gives ms -1, rem -500, which becomes ms -2, rem 500.
    if (rem < 0) {
        rem += 1000;
        --ms;
    }
    // A tie goes to the even millisecond: 1500 us rounds up to 2, and 2500 us stays at 2.
    if (rem > 500 || (rem == 500 && (ms & 1))) ++ms;
    return static_cast<uint64_t>(static_cast<uint32_t>(ms));
}

uint64_t KcpNetwork::LocalTime() {
    auto now = std::chrono::system_clock::now();
    int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(micros / 1000000);
    std::tm local{};
    // tm_gmtoff is the offset in force at this moment, daylight saving included.
    localtime_r(&secs, &local);
    return LocalTimeAt(micros, local.tm_gmtoff);
}

void KcpNetwork::Connect() {
    {
        std::lock_guard<std::mutex> lock(locker);
        if (!m_kcp) return;  // a closed client stays closed
    }
    if (mClientSocket.load() >= 0) return;  // one connection per client
    std::string newIp;
    AddressFamily family = AddressFamily::InterNetwork;
    IPv6SupportMidleware::getIPType(mIp, std::to_string(mPort), newIp, family);
    if (!newIp.empty()) mIp = newIp;
    std::string error;
    int fd = sockets::Create(family, SOCK_DGRAM, error);
    if (fd < 0) {
        // Reported by every UpdateNetwork from now on.
        engine::Debug::Log(error);
        errorCode_ = -4;
    } else {
        uint64_t attempt;
        {
            // Socket and attempt number change together under connLock_, so the worker can tell
            // whether it still belongs to the current attempt: it starts as 1, and Close makes the
            // counter 2.
            std::lock_guard<std::mutex> lock(connLock_);
            mClientSocket = fd;
            attempt = ++attempt_;
        }
        try {
            // Host and port are captured by value, so the worker does not read members the main
            // thread may change.
            connectThread_ = std::thread([this, attempt, fd, family, host = mIp, port = mPort] {
                ConnectWorker(attempt, fd, family, host, port);
            });
        } catch (const std::exception&) {
            errorCode_ = -4;
        }
    }
    // Set after a failure too: UpdateNetwork reports errorCode_ by itself only while the status is
    // not CLOSED.
    mStatus = SOCKSTAT::CONNECTING;
    if (!receiveStreamBuffer) receiveStreamBuffer = StreamBufferPool::GetStream(mMaxReceiveBuffer, false, true);
}

void KcpNetwork::ConnectWorker(uint64_t attempt, int fd, AddressFamily family, std::string host, int port) {
    std::string error;
    // The predicate turns true once Close has raised attempt_, which is how a connect in progress
    // is told to give up.
    auto result = sockets::Connect(fd, family, SOCK_DGRAM, host, port, [&] { return attempt_.load() != attempt; }, error);
    // Checking the attempt and starting the receive thread form one step against Close: either
    // Close comes first and the worker returns, or the thread is already running and Close stops
    // it.
    std::lock_guard<std::mutex> lock(connLock_);
    if (attempt_.load() != attempt || result == sockets::ConnectResult::Cancelled) return;  // closed meanwhile
    if (result == sockets::ConnectResult::Failed) {
        engine::Debug::Log(error);
        errorCode_ = -4;
        return;
    }
    // Set before the receive thread starts, because feeding the engine can emit acknowledgements
    // at once and SendFromKCP drops them until this is true.
    socketReady_ = true;
    StartAllThread();
}

void KcpNetwork::StartAllThread() {
    std::lock_guard<std::recursive_mutex> lock(threadLock_);
    if (mReceiveThread.joinable()) return;
    // Must be true before the thread exists, or its loop could end at once.
    mReceiveWork = true;
    mReceiveThread = std::thread([this] { ReceiveLoop(); });
}

void KcpNetwork::StopAllThread() {
    std::lock_guard<std::recursive_mutex> lock(threadLock_);
    if (mReceiveThread.joinable()) {
        mReceiveWork = false;
        // Joining with threadLock_ held cannot deadlock, since ReceiveLoop does not take that
        // lock.
        mReceiveThread.join();
    }
}

void KcpNetwork::Close() {
    {
        std::lock_guard<std::mutex> lock(connLock_);
        // Makes a second Close do nothing. On a client without a socket the engine is also kept.
        if (mClientSocket.load() < 0) return;
        mStatus = SOCKSTAT::CLOSED;
        ++attempt_;
    }
    int fd = mClientSocket.exchange(-1);
    socketReady_ = false;
    // connLock_ is already released here: the worker needs it to finish, so joining under it would
    // deadlock. The descriptor is closed only after both joins, so its number cannot be reused
    // while a thread still holds it.
    if (connectThread_.joinable()) connectThread_.join();
    StopAllThread();  // the receive thread ends before the engine goes
    ::close(fd);
    {
        std::lock_guard<std::mutex> lock(locker);
        m_kcp.reset();
    }
    StreamBufferPool::RecycleStream(receiveStreamBuffer);
    receiveStreamBuffer.reset();
    // Cleared after the join, so a failure the receive thread recorded on its way out is not
    // reported after a deliberate Close.
    errorPending_ = false;
}

// Runs for each (0, 4) packet, so OnConnect can be called more than once on a link.
void KcpNetwork::OnConnected() {
    mStatus = SOCKSTAT::CONNECTED;
    if (OnConnect) OnConnect(nullptr, 0, "");
}

void KcpNetwork::SendMessage(int systemId, int msgId, const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(locker);
    if (!m_kcp) return;
    auto buffer = StreamBufferPool::GetStream(kMessageBuffer, true, false);
    // Returns the buffer to the pool on every way out, including when a write raises.
    struct Return {
        std::shared_ptr<StreamBuffer>& b;
        ~Return() { StreamBufferPool::RecycleStream(b); }
    } giveBack{buffer};
    auto& w = buffer->binaryWriter();
    uint32_t length = static_cast<uint32_t>(bytes.size());
    // The two lengths count different spans: an 8-byte payload writes 18 (the whole message) and
    // then 14 (the id and payload plus this field's own 2 bytes... 4 + 8 + 2).
    w.Write(static_cast<uint32_t>(length + 10));
    w.Write(static_cast<uint16_t>(length + 6));
    // msgId must fit in 16 bits, or it would spill into systemId. System 2, message 5 gives
    // 0x00020005.
    w.Write((static_cast<uint32_t>(systemId) << 16) | static_cast<uint32_t>(msgId));
    w.Write(bytes);
    m_kcp->Send(buffer->GetBuffer().data(), static_cast<int>(length + 10));
}

void KcpNetwork::SendMessage(int systemId, int msgId, const ByteArray& bytes) {
    static const std::vector<uint8_t> kEmpty;
    // A null array is sent as an empty payload.
    SendMessage(systemId, msgId, bytes ? *bytes : kEmpty);
}

void KcpNetwork::SendMessage(const ByteArray& msgObj) { SendMessage(0, 0, msgObj); }

void KcpNetwork::SentHeart() {
    uint64_t t = LocalTime();
    std::vector<uint8_t> payload(8);
    // Lowest byte first; LocalTime keeps 32 bits, so the last four bytes are zero.
    for (int i = 0; i < 8; ++i) payload[static_cast<size_t>(i)] = static_cast<uint8_t>(t >> (8 * i));
    SendMessage(0, 3, payload);
}

void KcpNetwork::SendFromKCP(const uint8_t* data, int length) {
    int fd = mClientSocket.load();
    if (fd < 0 || !socketReady_.load()) return;
    ssize_t n;
    do {
        n = ::send(fd, data, static_cast<size_t>(length), MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0) errorCode_ = -2;
}

void KcpNetwork::ReceiveLoop() {
    auto buffer = StreamBufferPool::GetStream(mMaxReceiveBuffer, false, true);
    auto& data = buffer->GetBuffer();
    int failCode = 0;
    while (mReceiveWork) {
        int fd = mClientSocket.load();
        if (fd < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // Nothing waiting: at most 5 ms before the next look (Close never has to interrupt a receive).
        if (!sockets::WaitReadable(fd, 5)) continue;
        ssize_t n = ::recv(fd, data.data(), data.size(), 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            // Saved first, because later calls may overwrite errno.
            int err = errno;
            std::string msg = n == 0 ? NetworkBase::kServerClosed : sockets::ErrnoText(err);
            engine::Debug::Log(msg);
            failCode = n == 0 || err == EBADF ? -3 : -4;
            break;
        }
        // Held only while feeding the engine, not while waiting for data, so the main thread can
        // send in the meantime.
        std::lock_guard<std::mutex> lock(locker);
        if (m_kcp) m_kcp->Input(data.data(), static_cast<long>(n));
    }
    StreamBufferPool::RecycleStream(buffer);
    std::lock_guard<std::mutex> lock(failLock_);
    SOCKSTAT expected = SOCKSTAT::CONNECTED;
    // Only a connected link becomes CLOSED here. While still CONNECTING the status stays, and
    // UpdateNetwork reports the code through its other branch.
    mStatus.compare_exchange_strong(expected, SOCKSTAT::CLOSED);
    if (failCode != 0) {
        errorCode_ = failCode;
        errorPending_ = true;
    }
}

void KcpNetwork::UpdateNetwork() {
    bool report;
    int code;
    {
        std::lock_guard<std::mutex> lock(failLock_);
        code = errorCode_.load();
        if (mStatus.load() == SOCKSTAT::CLOSED) {
            // A receive failure that closed a connected link is still reported, once.
            report = errorPending_.exchange(false);
        } else {
            report = code < 0;
            if (report) errorPending_ = false;
        }
    }
    if (report) {
        // Called with failLock_ released, so the handler may call Close, which joins a receive
        // thread that needs that lock to finish.
        if (OnException) OnException(code);
        return;
    }
    if (mStatus.load() == SOCKSTAT::CLOSED || code < 0) return;
    // KcpUpdate gives up locker before UpdatePacket runs the handlers; locker is not recursive, so
    // a handler calling SendMessage would otherwise deadlock.
    std::string failure = KcpUpdate();
    UpdatePacket();
    // A message that can never be taken would hold the link for ever: it is a receive failure, reported
    // once, and the link closes. Nothing to report when a handler closed the client meanwhile.
    if (failure.empty() || mClientSocket.load() < 0) return;
    engine::Debug::Log(failure);
    Close();
    // Set after Close has made the status CLOSED and cleared errorPending_, so the next
    // UpdateNetwork does not report it again.
    errorCode_ = -4;
    if (OnException) OnException(-4);
}

std::string KcpNetwork::KcpUpdate() {
    std::lock_guard<std::mutex> lock(locker);
    if (!m_kcp || !receiveStreamBuffer) return {};
    m_kcp->Update(iclock());
    auto& buf = receiveStreamBuffer->GetBuffer();
    int size = receiveStreamBuffer->size();
    int n = m_kcp->Recv(buf.data(), size);
    if (n >= 1) {
        DoReceiveFromKcp(*receiveStreamBuffer, n);  // its packets are still delivered
        // A message that exactly fills the buffer counts as a failure too, though its packets were
        // parsed.
        if (n >= size) return std::string(NetworkBase::kNoBuffer) + std::to_string(n);
    } else if (n == -3) {
        // The buffer was too small and the message is still queued; PeekSize supplies its length
        // for the text.
        return std::string(NetworkBase::kNoBuffer) + std::to_string(m_kcp->PeekSize());
    } else if (m_kcp->NextFragments() > m_kcp->rcvWnd()) {
        return "Receive from sever a message of " + std::to_string(m_kcp->NextFragments()) +
               " fragments, more than the receive window of " + std::to_string(m_kcp->rcvWnd());
    }
    return {};
}

void KcpNetwork::DoReceiveFromKcp(const StreamBuffer& buffer, int held) {
    const auto& data = buffer.GetBuffer();
    held = std::min(held, buffer.size());
    // Skips the leading u32. A 34-byte message with packets of 16 and 14 bytes moves offset 4, 20,
    // 34 and yields bodies of 2 and 0 bytes. Fewer than 14 trailing bytes are ignored.
    int offset = 4;
    try {
        while (held - offset >= kHeaderSize) {
            const uint8_t* p = data.data() + offset;
            int length = p[0] | (p[1] << 8);
            uint32_t id = Le32(p + 2);
            uint32_t clock = Le32(p + 6);
            // A length below the header would never advance; one past the message would read
            // bytes that are not part of it.
            if (length < kHeaderSize)
                throw std::runtime_error("packet length " + std::to_string(length) + " is below the header size");
            if (length > held - offset)
                throw std::runtime_error("packet length " + std::to_string(length) + " runs past the message (" +
                                         std::to_string(held - offset) + " bytes left)");
            ByteArray body = length >= kHeaderSize + 1 ? StreamBufferPool::GetBuffer(buffer, offset + kHeaderSize, length - kHeaderSize)
                                                       : MakeByteArray();
            msgList.emplace_back(length - kHeaderSize, static_cast<int>(id >> 16), static_cast<int>(id & 0xFFFF),
                                 static_cast<uint64_t>(clock), std::move(body));
            offset += length;
        }
    } catch (const std::exception& e) {
        // Packets parsed before the bad one stay in msgList; the rest of this message is dropped
        // and the link stays open.
        Logger::LogError("Tcp receive package err : {0}\n {1}", {e.what(), engine::Debug::StackTrace()});
    }
}

void KcpNetwork::UpdatePacket() {
    // This holds back heartbeat replies as well, so without this handler the link is not marked
    // connected.
    if (!KcpReceivePkgHandle) return;  // messages wait until there is a handler
    while (!msgList.empty()) {
        // Taken off the list before any handler runs, so a handler that raises does not get the
        // same message again.
        KcpMessage m = std::move(msgList.front());
        msgList.pop_front();
        // The body goes back to the pool once the handler returns or raises, so a handler must
        // copy what it wants to keep.
        struct Return {
            ByteArray& b;
            ~Return() { StreamBufferPool::RecycleBuffer(b); }
        } giveBack{m.bytes};
        if (m.systemId == 0 && m.msgId == 4) {
            OnConnected();
            // The value fills body bytes 8 to 15, hence 16. A shorter reply still marks the link
            // connected, but gives no value.
            if (KcpReceiveHeartHandle && m.bytes && m.bytes->size() >= 16) {
                uint64_t v = 0;
                for (int i = 7; i >= 0; --i) v = (v << 8) | (*m.bytes)[static_cast<size_t>(8 + i)];
                KcpReceiveHeartHandle(0, 4, v);
            }
        } else {
            KcpReceivePkgHandle(m.lengh, m.systemId, m.msgId, m.clock, m.bytes);
        }
        if (!KcpReceivePkgHandle) break;  // a handler cleared it
    }
}

}  // namespace Networks
