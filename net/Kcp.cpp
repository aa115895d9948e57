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
    return rcvQueue_.size() < rcvWnd_ ? rcvWnd_ - static_cast<uint32_t>(rcvQueue_.size()) : 0;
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
        sndQueue_.push_back(std::move(seg));
        data += size;
        length -= size;
    }
    return 0;
}

int Kcp::PeekSize() const {
    if (rcvQueue_.empty()) return -1;
    const Segment& first = rcvQueue_.front();
    if (first.frg == 0) return static_cast<int>(first.data.size());
    if (rcvQueue_.size() < first.frg + 1) return -1;
    int length = 0;
    for (const auto& seg : rcvQueue_) {
        length += static_cast<int>(seg.data.size());
        if (seg.frg == 0) break;
    }
    return length;
}

void Kcp::MoveReadyToQueue() {
    while (!rcvBuf_.empty()) {
        Segment& seg = rcvBuf_.front();
        if (seg.sn != rcvNxt_ || rcvQueue_.size() >= rcvWnd_) break;
        rcvQueue_.push_back(std::move(seg));
        rcvBuf_.pop_front();
        ++rcvNxt_;
    }
}

int Kcp::Recv(uint8_t* buffer, int length) {
    if (rcvQueue_.empty()) return -1;
    int peek = PeekSize();
    if (peek < 0) return -2;
    if (peek > length) return -3;
    bool recover = rcvQueue_.size() >= rcvWnd_;
    int n = 0;
    while (!rcvQueue_.empty()) {
        Segment& seg = rcvQueue_.front();
        if (!seg.data.empty()) std::memcpy(buffer + n, seg.data.data(), seg.data.size());
        n += static_cast<int>(seg.data.size());
        uint32_t frg = seg.frg;
        rcvQueue_.pop_front();
        if (frg == 0) break;
    }
    MoveReadyToQueue();
    // The window was full and has room again: tell the peer at once.
    if (rcvQueue_.size() < rcvWnd_ && recover) probe_ |= IKCP_ASK_TELL;
    return n;
}

void Kcp::UpdateAck(int32_t rtt) {
    if (rxSrtt_ == 0) {
        rxSrtt_ = rtt;
        rxRttVal_ = rtt / 2;
    } else {
        int64_t delta = static_cast<int64_t>(rtt) - rxSrtt_;
        if (delta < 0) delta = -delta;
        rxRttVal_ = static_cast<int32_t>((3 * static_cast<int64_t>(rxRttVal_) + delta) / 4);
        rxSrtt_ = static_cast<int32_t>((7 * static_cast<int64_t>(rxSrtt_) + rtt) / 8);
        if (rxSrtt_ < 1) rxSrtt_ = 1;
    }
    int64_t rto = static_cast<int64_t>(rxSrtt_) + std::max<int64_t>(interval_, 4 * static_cast<int64_t>(rxRttVal_));
    rxRto_ = static_cast<uint32_t>(std::clamp<int64_t>(rto, rxMinRto_, IKCP_RTO_MAX));
}

void Kcp::ShrinkBuf() { sndUna_ = sndBuf_.empty() ? sndNxt_ : sndBuf_.front().sn; }

void Kcp::ParseAck(uint32_t sn) {
    if (Diff(sn, sndUna_) < 0 || Diff(sn, sndNxt_) >= 0) return;
    for (auto it = sndBuf_.begin(); it != sndBuf_.end(); ++it) {
        if (sn == it->sn) {
            sndBuf_.erase(it);
            break;
        }
        if (Diff(sn, it->sn) < 0) break;
    }
}

void Kcp::ParseUna(uint32_t una) {
    while (!sndBuf_.empty() && Diff(una, sndBuf_.front().sn) > 0) sndBuf_.pop_front();
}

void Kcp::ParseFastack(uint32_t sn, uint32_t ts) {
    if (Diff(sn, sndUna_) < 0 || Diff(sn, sndNxt_) >= 0) return;
    for (auto& seg : sndBuf_) {
        if (Diff(sn, seg.sn) <= 0) break;
        // With quick recovery only an acknowledgement of a segment sent no earlier than this one's
        // last transmission counts: acknowledgements already on their way when it was resent do not
        // make it resend again.
        if (!quick_ || Diff(ts, seg.ts) >= 0) ++seg.fastack;
    }
}

void Kcp::ParseData(Segment&& seg) {
    uint32_t sn = seg.sn;
    if (Diff(sn, rcvNxt_ + rcvWnd_) >= 0 || Diff(sn, rcvNxt_) < 0) return;
    // Insert in order of sn, searching from the newest end; a repeat is dropped.
    auto it = rcvBuf_.end();
    bool repeat = false;
    while (it != rcvBuf_.begin()) {
        auto prev = std::prev(it);
        if (prev->sn == sn) {
            repeat = true;
            break;
        }
        if (Diff(sn, prev->sn) > 0) break;
        it = prev;
    }
    if (!repeat) rcvBuf_.insert(it, std::move(seg));
    MoveReadyToQueue();
}

int Kcp::Input(const uint8_t* data, long size) {
    uint32_t prevUna = sndUna_;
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

        rmtWnd_ = wnd;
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
            if (Diff(sn, rcvNxt_ + rcvWnd_) < 0) {
                acklist_.push_back({sn, ts});
                if (Diff(sn, rcvNxt_) >= 0) {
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
    if (Diff(sndUna_, prevUna) > 0 && cwnd_ < rmtWnd_) {
        uint32_t mss = mss_;
        if (cwnd_ < ssthresh_) {
            ++cwnd_;
            incr_ += mss;
        } else {
            if (incr_ < mss) incr_ = mss;
            incr_ += (mss * mss) / incr_ + (mss / 16);
            if ((cwnd_ + 1) * mss <= incr_) cwnd_ = (incr_ + mss - 1) / (mss > 0 ? mss : 1);
        }
        if (cwnd_ > rmtWnd_) {
            cwnd_ = rmtWnd_;
            incr_ = rmtWnd_ * mss;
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
    seg.una = rcvNxt_;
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
    seg.una = rcvNxt_;

    ptr = EncodeAcks(ptr);

    // The remote window is closed: ask for it, backing off from 7 s to 120 s.
    if (rmtWnd_ == 0) {
        if (probeWait_ == 0) {
            probeWait_ = IKCP_PROBE_INIT;
            tsProbe_ = current + probeWait_;
        } else if (Diff(current, tsProbe_) >= 0) {
            if (probeWait_ < IKCP_PROBE_INIT) probeWait_ = IKCP_PROBE_INIT;
            probeWait_ += probeWait_ / 2;
            if (probeWait_ > IKCP_PROBE_LIMIT) probeWait_ = IKCP_PROBE_LIMIT;
            tsProbe_ = current + probeWait_;
            probe_ |= IKCP_ASK_SEND;
        }
    } else {
        tsProbe_ = 0;
        probeWait_ = 0;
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

    uint32_t cwnd = std::min(sndWnd_, rmtWnd_);
    if (!nocwnd_) cwnd = std::min(cwnd_, cwnd);

    while (Diff(sndNxt_, sndUna_ + cwnd) < 0 && !sndQueue_.empty()) {
        Segment s = std::move(sndQueue_.front());
        sndQueue_.pop_front();
        s.conv = conv_;
        s.cmd = IKCP_CMD_PUSH;
        s.wnd = seg.wnd;
        s.ts = current;
        s.sn = sndNxt_++;
        s.una = rcvNxt_;
        s.resendts = current;
        s.rto = rxRto_;
        s.fastack = 0;
        s.xmit = 0;
        sndBuf_.push_back(std::move(s));
    }

    const uint32_t resent = fastresend_ > 0 ? static_cast<uint32_t>(fastresend_) : 0xffffffffu;
    const uint32_t rtomin = nodelay_ == 0 ? (rxRto_ >> 3) : 0;
    bool change = false, lost = false;
    // Segments sent before this flush and not yet acknowledged, and how many of them lie after the
    // one at hand: only those can still be acknowledged and count a skip for it.
    uint32_t sentUnacked = 0, sentSoFar = 0;
    if (quick_ && fastresend_ > 0)
        for (const auto& s : sndBuf_) sentUnacked += s.xmit > 0 ? 1 : 0;

    for (auto& s : sndBuf_) {
        bool needsend = false;
        if (s.xmit > 0) ++sentSoFar;
        // Early retransmission: a skip has been seen, and too few segments are left in flight after
        // this one for the fast resend count ever to be reached.
        const bool early = quick_ && fastresend_ > 0 && s.xmit > 0 && s.fastack > 0 && s.fastack < resent &&
                           s.fastack + (sentUnacked - sentSoFar) < resent;
        if (s.xmit == 0) {
            needsend = true;
            ++s.xmit;
            s.rto = rxRto_;
            s.resendts = current + s.rto + rtomin;
        } else if (Diff(current, s.resendts) >= 0) {
            // Time-out: back off (doubling, or by half with nodelay).
            needsend = true;
            ++s.xmit;
            ++xmit_;
            if (nodelay_ == 0) {
                s.rto += std::max(s.rto, rxRto_);
            } else {
                uint32_t step = nodelay_ < 2 ? s.rto : rxRto_;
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
            s.una = rcvNxt_;
            room(IKCP_OVERHEAD + s.data.size());
            ptr = Encode(ptr, s);
            if (!s.data.empty()) {
                std::memcpy(ptr, s.data.data(), s.data.size());
                ptr += s.data.size();
            }
            if (s.xmit >= deadLink_) state_ = 0xffffffffu;
        }
    }
    if (ptr > base) Emit(static_cast<int>(ptr - base));

    if (change) {
        uint32_t inflight = sndNxt_ - sndUna_;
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
        tsFlush_ = current_;
    }
    int32_t slap = Diff(current_, tsFlush_);
    if (slap >= 10000 || slap < -10000) {
        tsFlush_ = current_;
        slap = 0;
    }
    if (slap >= 0) {
        tsFlush_ += interval_;
        if (Diff(current_, tsFlush_) >= 0) tsFlush_ = current_ + interval_;
        Flush();
    }
}

uint32_t Kcp::Check(uint32_t current) const {
    if (!updated_) return current;
    uint32_t tsFlush = tsFlush_;
    if (Diff(current, tsFlush) >= 10000 || Diff(current, tsFlush) < -10000) tsFlush = current;
    if (Diff(current, tsFlush) >= 0) return current;
    int32_t tmFlush = Diff(tsFlush, current);
    int32_t tmPacket = 0x7fffffff;
    for (const auto& seg : sndBuf_) {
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
    if (sndwnd > 0) sndWnd_ = static_cast<uint32_t>(sndwnd);
    if (rcvwnd > 0) rcvWnd_ = std::max(static_cast<uint32_t>(rcvwnd), IKCP_WND_RCV);
    return 0;
}

int Kcp::NoDelay(int nodelay, int interval, int resend, int nc) {
    if (nodelay >= 0) {
        nodelay_ = static_cast<uint32_t>(nodelay);
        rxMinRto_ = nodelay ? IKCP_RTO_NDL : IKCP_RTO_MIN;
    }
    if (interval >= 0) interval_ = static_cast<uint32_t>(std::clamp(interval, 10, 5000));
    if (resend >= 0) fastresend_ = resend;
    if (nc >= 0) nocwnd_ = nc;
    return 0;
}

}  // namespace Networks::kcp
