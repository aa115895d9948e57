#pragma once
// The KCP reliable-datagram engine (ARQ over unreliable packets), speaking the standard wire
// format: 24-byte little-endian segment headers
//   conv u32 | cmd u8 | frg u8 | wnd u16 | ts u32 | sn u32 | una u32 | len u32 | data[len]
// with the commands push (81), ack (82), window ask (83) and window tell (84). Messages are cut
// into fragments of at most mss bytes (frg counts the fragments still to come), delivered once and
// in order; acknowledgements carry una (everything below is received), retransmission timers
// follow the smoothed round-trip time, nodelay shortens them, fast resend retransmits a segment
// skipped by enough later acknowledgements, and a zero remote window is probed.
//
// Not thread-safe: one thread at a time (the client holds its lock around every call).
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace Networks::kcp {

constexpr uint32_t IKCP_RTO_NDL = 30;
constexpr uint32_t IKCP_RTO_MIN = 100;
constexpr uint32_t IKCP_RTO_DEF = 200;
constexpr uint32_t IKCP_RTO_MAX = 60000;
constexpr uint8_t IKCP_CMD_PUSH = 81;
constexpr uint8_t IKCP_CMD_ACK = 82;
constexpr uint8_t IKCP_CMD_WASK = 83;
constexpr uint8_t IKCP_CMD_WINS = 84;
constexpr uint32_t IKCP_ASK_SEND = 1;
constexpr uint32_t IKCP_ASK_TELL = 2;
constexpr uint32_t IKCP_WND_SND = 32;
constexpr uint32_t IKCP_WND_RCV = 128;
constexpr uint32_t IKCP_MTU_DEF = 1400;
constexpr uint32_t IKCP_INTERVAL = 100;
constexpr uint32_t IKCP_OVERHEAD = 24;
constexpr uint32_t IKCP_DEADLINK = 20;
constexpr uint32_t IKCP_THRESH_INIT = 2;
constexpr uint32_t IKCP_THRESH_MIN = 2;
constexpr uint32_t IKCP_PROBE_INIT = 7000;
constexpr uint32_t IKCP_PROBE_LIMIT = 120000;
constexpr uint32_t IKCP_FASTACK_LIMIT = 5;

class Kcp {
public:
    // Sends one datagram of the engine (data, length); the return value is ignored.
    using Output = std::function<void(const uint8_t* data, int length)>;

    Kcp(uint32_t conv, void* user);

    void SetOutput(Output out) { output_ = std::move(out); }
    void* user() const { return user_; }

    // Queues a message; 0, or a negative value when it is empty of room (too many fragments).
    int Send(const uint8_t* data, int length);
    // Takes one whole message; its length, or -1 (none ready), -2 (bad fragment run), -3 (too small).
    int Recv(uint8_t* buffer, int length);
    // Length of the next whole message, or -1.
    int PeekSize() const;
    // Fragments of the next message (its first fragment tells how many follow), or 0 when none has
    // arrived. More than the receive window holds can never be taken: the window fills first.
    uint32_t NextFragments() const { return rcvQueue_.empty() ? 0 : rcvQueue_.front().frg + 1; }
    uint32_t rcvWnd() const { return rcvWnd_; }
    // Feeds one received datagram; 0, or -1 (short or other conversation), -2 (bad length), -3 (bad command).
    int Input(const uint8_t* data, long size);
    // Advances the clock (milliseconds, wrapping) and flushes when an interval has passed.
    void Update(uint32_t current);
    // When Update should next be called.
    uint32_t Check(uint32_t current) const;
    // Sends acknowledgements, probes and due segments now.
    void Flush();

    int SetMtu(int mtu);
    int WndSize(int sndwnd, int rcvwnd);
    // nodelay 0/1/2, internal interval (10..5000 ms), fast resend count (0 off), no congestion window.
    int NoDelay(int nodelay, int interval, int resend, int nc);
    void SetMinRto(uint32_t ms) { rxMinRto_ = ms; }
    // Quick recovery (off by default; the wire format is the same, so any peer works with it):
    // acknowledgements go out as soon as a datagram has been taken in, every acknowledgement counts
    // a skip for the segments before it (only for those sent no later than the acknowledged one),
    // and with fast resend on, a segment that has been skipped is resent at once when too few
    // segments are left in flight behind it to reach the fast resend count.
    void SetQuickRecovery(bool on) { quick_ = on; }
    // Segments sent but not acknowledged, plus those still queued.
    int WaitSnd() const { return static_cast<int>(sndBuf_.size() + sndQueue_.size()); }

    uint32_t conv() const { return conv_; }
    uint32_t mss() const { return mss_; }
    uint32_t state() const { return state_; }
    uint32_t rto() const { return rxRto_; }
    // Retransmissions on time-out, fast (skipped often enough) and early (see SetQuickRecovery).
    uint32_t retransmissions() const { return xmit_; }
    uint32_t fastRetransmissions() const { return fast_; }
    uint32_t earlyRetransmissions() const { return early_; }

private:
    struct Segment {
        uint32_t conv = 0, cmd = 0, frg = 0, wnd = 0, ts = 0, sn = 0, una = 0;
        uint32_t resendts = 0, rto = 0, fastack = 0, xmit = 0;
        std::vector<uint8_t> data;
    };
    struct Ack {
        uint32_t sn, ts;
    };

    uint8_t* Encode(uint8_t* ptr, const Segment& seg) const;
    // Writes the pending acknowledgements at ptr (emitting full datagrams on the way); the end.
    uint8_t* EncodeAcks(uint8_t* ptr);
    void FlushAcks();
    void Emit(int size);
    uint32_t WndUnused() const;
    void UpdateAck(int32_t rtt);
    void ShrinkBuf();
    void ParseAck(uint32_t sn);
    void ParseUna(uint32_t una);
    void ParseFastack(uint32_t sn, uint32_t ts);
    void ParseData(Segment&& seg);
    void MoveReadyToQueue();

    uint32_t conv_, mtu_, mss_, state_ = 0;
    uint32_t sndUna_ = 0, sndNxt_ = 0, rcvNxt_ = 0;
    uint32_t tsRecent_ = 0, tsLastAck_ = 0, ssthresh_ = IKCP_THRESH_INIT;
    int32_t rxRttVal_ = 0, rxSrtt_ = 0;
    uint32_t rxRto_ = IKCP_RTO_DEF, rxMinRto_ = IKCP_RTO_MIN;
    uint32_t sndWnd_ = IKCP_WND_SND, rcvWnd_ = IKCP_WND_RCV, rmtWnd_ = IKCP_WND_RCV, cwnd_ = 0, probe_ = 0;
    uint32_t current_ = 0, interval_ = IKCP_INTERVAL, tsFlush_ = IKCP_INTERVAL, xmit_ = 0;
    uint32_t nodelay_ = 0, updated_ = 0;
    uint32_t tsProbe_ = 0, probeWait_ = 0;
    uint32_t deadLink_ = IKCP_DEADLINK, incr_ = 0;
    int fastresend_ = 0;
    int fastlimit_ = IKCP_FASTACK_LIMIT;
    int nocwnd_ = 0;
    bool quick_ = false;
    uint32_t fast_ = 0, early_ = 0;
    std::deque<Segment> sndQueue_, rcvQueue_, sndBuf_, rcvBuf_;
    std::vector<Ack> acklist_;
    std::vector<uint8_t> buffer_;
    void* user_;
    Output output_;
};

}  // namespace Networks::kcp
