#include "net/Kcp.h"

#include <algorithm>
#include <cstring>

namespace Networks::kcp {

namespace {

inline int32_t Diff(uint32_t later, uint32_t earlier) { return static_cast<int32_t>(later - earlier); }

inline uint8_t* Put8(uint8_t* p, uint8_t v) {
    *p = v;
    return p + 1;
}
inline uint8_t* Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    return p + 2;
}
inline uint8_t* Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
    return p + 4;
}
inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

Kcp::Kcp(uint32_t conv, void* user) : conv_(conv), mtu_(IKCP_MTU_DEF), mss_(IKCP_MTU_DEF - IKCP_OVERHEAD), user_(user) {
    buffer_.resize((mtu_ + IKCP_OVERHEAD) * 3);
}

uint8_t* Kcp::Encode(uint8_t* ptr, const Segment& seg) const {
    ptr = Put32(ptr, seg.conv);
    ptr = Put8(ptr, static_cast<uint8_t>(seg.cmd));
    ptr = Put8(ptr, static_cast<uint8_t>(seg.frg));
    ptr = Put16(ptr, static_cast<uint16_t>(seg.wnd));
    ptr = Put32(ptr, seg.ts);
    ptr = Put32(ptr, seg.sn);
    ptr = Put32(ptr, seg.una);
    ptr = Put32(ptr, static_cast<uint32_t>(seg.data.size()));
    return ptr;
}

void Kcp::Emit(int size) {
    if (size > 0 && output_) output_(buffer_.data(), size);
}

uint32_t Kcp::WndUnused() const {
    return rcv_queue_.size() < rcv_wnd_ ? rcv_wnd_ - static_cast<uint32_t>(rcv_queue_.size()) : 0;
}

int Kcp::Send(const uint8_t* data, int length) {
    if (length < 0) return -1;
    int count = length <= static_cast<int>(mss_) ? 1 : static_cast<int>((length + mss_ - 1) / mss_);
    if (count >= static_cast<int>(IKCP_WND_RCV)) return -2;
    for (int i = 0; i < count; ++i) {
        int size = std::min(length, static_cast<int>(mss_));
        Segment seg;
        if (size > 0) seg.data.assign(data, data + size);
        seg.frg = static_cast<uint32_t>(count - i - 1);
        snd_queue_.push_back(std::move(seg));
        data += size;
        length -= size;
    }
    return 0;
}

int Kcp::PeekSize() const {
    if (rcv_queue_.empty()) return -1;
    const Segment& first = rcv_queue_.front();
    if (first.frg == 0) return static_cast<int>(first.data.size());
    if (rcv_queue_.size() < first.frg + 1) return -1;
    int length = 0;
    for (const auto& seg : rcv_queue_) {
        length += static_cast<int>(seg.data.size());
        if (seg.frg == 0) break;
    }
    return length;
}

void Kcp::MoveReadyToQueue() {
    while (!rcv_buf_.empty()) {
        Segment& seg = rcv_buf_.front();
        if (seg.sn != rcv_nxt_ || rcv_queue_.size() >= rcv_wnd_) break;
        rcv_queue_.push_back(std::move(seg));
        rcv_buf_.pop_front();
        ++rcv_nxt_;
    }
}

int Kcp::Recv(uint8_t* buffer, int length) {
    if (rcv_queue_.empty()) return -1;
    int peek = PeekSize();
    if (peek < 0) return -2;
    if (peek > length) return -3;
    bool recover = rcv_queue_.size() >= rcv_wnd_;
    int n = 0;
    while (!rcv_queue_.empty()) {
        Segment& seg = rcv_queue_.front();
        if (!seg.data.empty()) std::memcpy(buffer + n, seg.data.data(), seg.data.size());
        n += static_cast<int>(seg.data.size());
        uint32_t frg = seg.frg;
        rcv_queue_.pop_front();
        if (frg == 0) break;
    }
    MoveReadyToQueue();
    // The window was full and has room again: tell the peer at once.
    if (rcv_queue_.size() < rcv_wnd_ && recover) probe_ |= IKCP_ASK_TELL;
    return n;
}

void Kcp::UpdateAck(int32_t rtt) {
    if (rx_srtt_ == 0) {
        rx_srtt_ = rtt;
        rx_rttval_ = rtt / 2;
    } else {
        int64_t delta = static_cast<int64_t>(rtt) - rx_srtt_;
        if (delta < 0) delta = -delta;
        rx_rttval_ = static_cast<int32_t>((3 * static_cast<int64_t>(rx_rttval_) + delta) / 4);
        rx_srtt_ = static_cast<int32_t>((7 * static_cast<int64_t>(rx_srtt_) + rtt) / 8);
        if (rx_srtt_ < 1) rx_srtt_ = 1;
    }
    int64_t rto = static_cast<int64_t>(rx_srtt_) + std::max<int64_t>(interval_, 4 * static_cast<int64_t>(rx_rttval_));
    rx_rto_ = static_cast<uint32_t>(std::clamp<int64_t>(rto, rx_minrto_, IKCP_RTO_MAX));
}

void Kcp::ShrinkBuf() { snd_una_ = snd_buf_.empty() ? snd_nxt_ : snd_buf_.front().sn; }

void Kcp::ParseAck(uint32_t sn) {
    if (Diff(sn, snd_una_) < 0 || Diff(sn, snd_nxt_) >= 0) return;
    for (auto it = snd_buf_.begin(); it != snd_buf_.end(); ++it) {
        if (sn == it->sn) {
            snd_buf_.erase(it);
            break;
        }
        if (Diff(sn, it->sn) < 0) break;
    }
}

void Kcp::ParseUna(uint32_t una) {
    while (!snd_buf_.empty() && Diff(una, snd_buf_.front().sn) > 0) snd_buf_.pop_front();
}

void Kcp::ParseFastack(uint32_t sn, uint32_t ts) {
    if (Diff(sn, snd_una_) < 0 || Diff(sn, snd_nxt_) >= 0) return;
    for (auto& seg : snd_buf_) {
        if (Diff(sn, seg.sn) <= 0) break;
        // With quick recovery only an acknowledgement of a segment sent no earlier than this one's
        // last transmission counts: acknowledgements already on their way when it was resent do not
        // make it resend again.
        if (!quick_ || Diff(ts, seg.ts) >= 0) ++seg.fastack;
    }
}

void Kcp::ParseData(Segment&& seg) {
    uint32_t sn = seg.sn;
    if (Diff(sn, rcv_nxt_ + rcv_wnd_) >= 0 || Diff(sn, rcv_nxt_) < 0) return;
    // Insert in order of sn, searching from the newest end; a repeat is dropped.
    auto it = rcv_buf_.end();
    bool repeat = false;
    while (it != rcv_buf_.begin()) {
        auto prev = std::prev(it);
        if (prev->sn == sn) {
            repeat = true;
            break;
        }
        if (Diff(sn, prev->sn) > 0) break;
        it = prev;
    }
    if (!repeat) rcv_buf_.insert(it, std::move(seg));
    MoveReadyToQueue();
}

int Kcp::Input(const uint8_t* data, long size) {
    uint32_t prevUna = snd_una_;
    uint32_t maxack = 0, latestTs = 0;
    bool flag = false;
    if (data == nullptr || size < static_cast<long>(IKCP_OVERHEAD)) return -1;

    while (size >= static_cast<long>(IKCP_OVERHEAD)) {
        uint32_t conv = Get32(data);
        uint8_t cmd = data[4];
        uint8_t frg = data[5];
        uint16_t wnd = Get16(data + 6);
        uint32_t ts = Get32(data + 8);
        uint32_t sn = Get32(data + 12);
        uint32_t una = Get32(data + 16);
        uint32_t len = Get32(data + 20);
        data += IKCP_OVERHEAD;
        size -= IKCP_OVERHEAD;
        if (conv != conv_) return -1;
        if (static_cast<uint64_t>(size) < len) return -2;
        if (cmd != IKCP_CMD_PUSH && cmd != IKCP_CMD_ACK && cmd != IKCP_CMD_WASK && cmd != IKCP_CMD_WINS) return -3;

        rmt_wnd_ = wnd;
        ParseUna(una);
        ShrinkBuf();
        if (cmd == IKCP_CMD_ACK) {
            if (Diff(current_, ts) >= 0) UpdateAck(Diff(current_, ts));
            ParseAck(sn);
            ShrinkBuf();
            // Quick recovery counts a skip for every acknowledgement, not once per datagram.
            if (quick_) ParseFastack(sn, ts);
            if (!flag) {
                flag = true;
                maxack = sn;
                latestTs = ts;
            } else if (Diff(sn, maxack) > 0) {
                maxack = sn;
                latestTs = ts;
            }
        } else if (cmd == IKCP_CMD_PUSH) {
            if (Diff(sn, rcv_nxt_ + rcv_wnd_) < 0) {
                acklist_.push_back({sn, ts});
                if (Diff(sn, rcv_nxt_) >= 0) {
                    Segment seg;
                    seg.conv = conv;
                    seg.cmd = cmd;
                    seg.frg = frg;
                    seg.wnd = wnd;
                    seg.ts = ts;
                    seg.sn = sn;
                    seg.una = una;
                    if (len > 0) seg.data.assign(data, data + len);
                    ParseData(std::move(seg));
                }
            }
        } else if (cmd == IKCP_CMD_WASK) {
            probe_ |= IKCP_ASK_TELL;  // the peer asks for our window
        }
        data += len;
        size -= static_cast<long>(len);
    }

    if (flag && !quick_) ParseFastack(maxack, latestTs);

    // Congestion window growth on new acknowledgements (slow start, then additive increase).
    if (Diff(snd_una_, prevUna) > 0 && cwnd_ < rmt_wnd_) {
        uint32_t mss = mss_;
        if (cwnd_ < ssthresh_) {
            ++cwnd_;
            incr_ += mss;
        } else {
            if (incr_ < mss) incr_ = mss;
            incr_ += (mss * mss) / incr_ + (mss / 16);
            if ((cwnd_ + 1) * mss <= incr_) cwnd_ = (incr_ + mss - 1) / (mss > 0 ? mss : 1);
        }
        if (cwnd_ > rmt_wnd_) {
            cwnd_ = rmt_wnd_;
            incr_ = rmt_wnd_ * mss;
        }
    }
    // Quick recovery acknowledges at once instead of at the next flush.
    if (quick_ && !acklist_.empty()) FlushAcks();
    return 0;
}

uint8_t* Kcp::EncodeAcks(uint8_t* ptr) {
    uint8_t* base = buffer_.data();
    Segment seg;
    seg.conv = conv_;
    seg.cmd = IKCP_CMD_ACK;
    seg.wnd = WndUnused();
    seg.una = rcv_nxt_;
    for (const Ack& a : acklist_) {
        if (static_cast<size_t>(ptr - base) + IKCP_OVERHEAD > mtu_) {
            Emit(static_cast<int>(ptr - base));
            ptr = base;
        }
        seg.sn = a.sn;
        seg.ts = a.ts;
        ptr = Encode(ptr, seg);
    }
    acklist_.clear();
    return ptr;
}

void Kcp::FlushAcks() {
    uint8_t* base = buffer_.data();
    uint8_t* ptr = EncodeAcks(base);
    if (ptr > base) Emit(static_cast<int>(ptr - base));
}

void Kcp::Flush() {
    if (!updated_) return;
    const uint32_t current = current_;
    uint8_t* base = buffer_.data();
    uint8_t* ptr = base;
    auto room = [&](size_t need) {
        if (static_cast<size_t>(ptr - base) + need > mtu_) {
            Emit(static_cast<int>(ptr - base));
            ptr = base;
        }
    };

    Segment seg;
    seg.conv = conv_;
    seg.cmd = IKCP_CMD_ACK;
    seg.wnd = WndUnused();
    seg.una = rcv_nxt_;

    ptr = EncodeAcks(ptr);

    // The remote window is closed: ask for it, backing off from 7 s to 120 s.
    if (rmt_wnd_ == 0) {
        if (probe_wait_ == 0) {
            probe_wait_ = IKCP_PROBE_INIT;
            ts_probe_ = current + probe_wait_;
        } else if (Diff(current, ts_probe_) >= 0) {
            if (probe_wait_ < IKCP_PROBE_INIT) probe_wait_ = IKCP_PROBE_INIT;
            probe_wait_ += probe_wait_ / 2;
            if (probe_wait_ > IKCP_PROBE_LIMIT) probe_wait_ = IKCP_PROBE_LIMIT;
            ts_probe_ = current + probe_wait_;
            probe_ |= IKCP_ASK_SEND;
        }
    } else {
        ts_probe_ = 0;
        probe_wait_ = 0;
    }
    seg.sn = 0;
    seg.ts = 0;
    if (probe_ & IKCP_ASK_SEND) {
        seg.cmd = IKCP_CMD_WASK;
        room(IKCP_OVERHEAD);
        ptr = Encode(ptr, seg);
    }
    if (probe_ & IKCP_ASK_TELL) {
        seg.cmd = IKCP_CMD_WINS;
        room(IKCP_OVERHEAD);
        ptr = Encode(ptr, seg);
    }
    probe_ = 0;

    uint32_t cwnd = std::min(snd_wnd_, rmt_wnd_);
    if (!nocwnd_) cwnd = std::min(cwnd_, cwnd);

    while (Diff(snd_nxt_, snd_una_ + cwnd) < 0 && !snd_queue_.empty()) {
        Segment s = std::move(snd_queue_.front());
        snd_queue_.pop_front();
        s.conv = conv_;
        s.cmd = IKCP_CMD_PUSH;
        s.wnd = seg.wnd;
        s.ts = current;
        s.sn = snd_nxt_++;
        s.una = rcv_nxt_;
        s.resendts = current;
        s.rto = rx_rto_;
        s.fastack = 0;
        s.xmit = 0;
        snd_buf_.push_back(std::move(s));
    }

    const uint32_t resent = fastresend_ > 0 ? static_cast<uint32_t>(fastresend_) : 0xffffffffu;
    const uint32_t rtomin = nodelay_ == 0 ? (rx_rto_ >> 3) : 0;
    bool change = false, lost = false;
    // Segments sent before this flush and not yet acknowledged, and how many of them lie after the
    // one at hand: only those can still be acknowledged and count a skip for it.
    uint32_t sentUnacked = 0, sentSoFar = 0;
    if (quick_ && fastresend_ > 0)
        for (const auto& s : snd_buf_) sentUnacked += s.xmit > 0 ? 1 : 0;

    for (auto& s : snd_buf_) {
        bool needsend = false;
        if (s.xmit > 0) ++sentSoFar;
        // Early retransmission: a skip has been seen, and too few segments are left in flight after
        // this one for the fast resend count ever to be reached.
        const bool early = quick_ && fastresend_ > 0 && s.xmit > 0 && s.fastack > 0 && s.fastack < resent &&
                           s.fastack + (sentUnacked - sentSoFar) < resent;
        if (s.xmit == 0) {
            needsend = true;
            ++s.xmit;
            s.rto = rx_rto_;
            s.resendts = current + s.rto + rtomin;
        } else if (Diff(current, s.resendts) >= 0) {
            // Time-out: back off (doubling, or by half with nodelay).
            needsend = true;
            ++s.xmit;
            ++xmit_;
            if (nodelay_ == 0) {
                s.rto += std::max(s.rto, rx_rto_);
            } else {
                uint32_t step = nodelay_ < 2 ? s.rto : rx_rto_;
                s.rto += step / 2;
            }
            s.rto = std::min(s.rto, IKCP_RTO_MAX);
            s.resendts = current + s.rto;
            lost = true;
        } else if (s.fastack >= resent || early) {
            // Skipped by enough later acknowledgements: resend without waiting.
            if (static_cast<int>(s.xmit) <= fastlimit_ || fastlimit_ <= 0) {
                needsend = true;
                ++s.xmit;
                ++(early ? early_ : fast_);
                s.fastack = 0;
                s.resendts = current + s.rto;
                change = true;
            }
        }
        if (needsend) {
            s.ts = current;
            s.wnd = seg.wnd;
            s.una = rcv_nxt_;
            room(IKCP_OVERHEAD + s.data.size());
            ptr = Encode(ptr, s);
            if (!s.data.empty()) {
                std::memcpy(ptr, s.data.data(), s.data.size());
                ptr += s.data.size();
            }
            if (s.xmit >= dead_link_) state_ = 0xffffffffu;
        }
    }
    if (ptr > base) Emit(static_cast<int>(ptr - base));

    if (change) {
        uint32_t inflight = snd_nxt_ - snd_una_;
        ssthresh_ = std::max(inflight / 2, IKCP_THRESH_MIN);
        cwnd_ = ssthresh_ + resent;
        incr_ = cwnd_ * mss_;
    }
    if (lost) {
        ssthresh_ = std::max(cwnd / 2, IKCP_THRESH_MIN);
        cwnd_ = 1;
        incr_ = mss_;
    }
    if (cwnd_ < 1) {
        cwnd_ = 1;
        incr_ = mss_;
    }
}

void Kcp::Update(uint32_t current) {
    current_ = current;
    if (!updated_) {
        updated_ = 1;
        ts_flush_ = current_;
    }
    int32_t slap = Diff(current_, ts_flush_);
    if (slap >= 10000 || slap < -10000) {
        ts_flush_ = current_;
        slap = 0;
    }
    if (slap >= 0) {
        ts_flush_ += interval_;
        if (Diff(current_, ts_flush_) >= 0) ts_flush_ = current_ + interval_;
        Flush();
    }
}

uint32_t Kcp::Check(uint32_t current) const {
    if (!updated_) return current;
    uint32_t tsFlush = ts_flush_;
    if (Diff(current, tsFlush) >= 10000 || Diff(current, tsFlush) < -10000) tsFlush = current;
    if (Diff(current, tsFlush) >= 0) return current;
    int32_t tmFlush = Diff(tsFlush, current);
    int32_t tmPacket = 0x7fffffff;
    for (const auto& seg : snd_buf_) {
        int32_t diff = Diff(seg.resendts, current);
        if (diff <= 0) return current;
        tmPacket = std::min(tmPacket, diff);
    }
    uint32_t minimal = static_cast<uint32_t>(std::min(tmPacket, tmFlush));
    if (minimal >= interval_) minimal = interval_;
    return current + minimal;
}

int Kcp::SetMtu(int mtu) {
    if (mtu < 50 || mtu < static_cast<int>(IKCP_OVERHEAD)) return -1;
    mtu_ = static_cast<uint32_t>(mtu);
    mss_ = mtu_ - IKCP_OVERHEAD;
    buffer_.assign((mtu_ + IKCP_OVERHEAD) * 3, 0);
    return 0;
}

int Kcp::WndSize(int sndwnd, int rcvwnd) {
    if (sndwnd > 0) snd_wnd_ = static_cast<uint32_t>(sndwnd);
    if (rcvwnd > 0) rcv_wnd_ = std::max(static_cast<uint32_t>(rcvwnd), IKCP_WND_RCV);
    return 0;
}

int Kcp::NoDelay(int nodelay, int interval, int resend, int nc) {
    if (nodelay >= 0) {
        nodelay_ = static_cast<uint32_t>(nodelay);
        rx_minrto_ = nodelay ? IKCP_RTO_NDL : IKCP_RTO_MIN;
    }
    if (interval >= 0) interval_ = static_cast<uint32_t>(std::clamp(interval, 10, 5000));
    if (resend >= 0) fastresend_ = resend;
    if (nc >= 0) nocwnd_ = nc;
    return 0;
}

}  // namespace Networks::kcp
