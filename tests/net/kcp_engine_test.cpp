#include "net/Kcp.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/net/KcpLink.h"

using Networks::kcp::Kcp;
using namespace kcp_test;

namespace {

std::vector<uint8_t> Header(uint32_t conv, uint8_t cmd, uint8_t frg, uint16_t wnd, uint32_t ts, uint32_t sn,
                            uint32_t una, uint32_t len) {
    std::vector<uint8_t> h;
    auto put = [&](uint64_t v, int n) {
        for (int i = 0; i < n; ++i) h.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put(conv, 4);
    put(cmd, 1);
    put(frg, 1);
    put(wnd, 2);
    put(ts, 4);
    put(sn, 4);
    put(una, 4);
    put(len, 4);
    return h;
}

// Sends full segments from a to b over a 1 ms link (at the ticks sendAt picks) with the first
// transmission of sn 0 lost; the tick at which b first takes a message, or -1.
int FirstDeliveryWithSn0Lost(KcpPair& pair, const std::function<bool(int t)>& sendAt) {
    bool dropped = false;
    pair.filter = [&](int side, const std::vector<uint8_t>& d) {
        // The first transmission of sn 0 from a.
        if (side == 0 && !dropped && d.size() > 24 && d[4] == 81 && d[12] == 0) return !(dropped = true);
        return true;
    };
    std::vector<uint8_t> m(pair.a().mss(), 1), buf(4096);
    int firstAt = -1;
    for (int t = 0; t < 3000 && firstAt < 0; ++t) {
        if (sendAt(t)) pair.a().Send(m.data(), static_cast<int>(m.size()));
        pair.Tick();
        if (pair.b().Recv(buf.data(), static_cast<int>(buf.size())) > 0) firstAt = t;
    }
    pair.filter = nullptr;
    return dropped ? firstAt : -1;
}

}  // namespace

TEST(KcpEngine, SpeaksTheStandardSegmentLayout) {
    Kcp k(0x11223344, nullptr);
    std::vector<std::vector<uint8_t>> out;
    k.SetOutput([&](const uint8_t* d, int n) { out.emplace_back(d, d + n); });
    k.NoDelay(-1, -1, -1, 1);  // no congestion window: the first flush sends
    const uint8_t msg[] = {'a', 'b', 'c'};
    ASSERT_EQ(k.Send(msg, 3), 0);
    k.Update(1000);
    ASSERT_EQ(out.size(), 1u);
    auto expected = Header(0x11223344, 81, 0, 128, 1000, 0, 0, 3);
    expected.insert(expected.end(), msg, msg + 3);
    EXPECT_EQ(out[0], expected);

    // A hand-made acknowledgement of sn 0 empties the send buffer.
    auto ack = Header(0x11223344, 82, 0, 128, 1000, 0, 1, 0);
    EXPECT_EQ(k.Input(ack.data(), static_cast<long>(ack.size())), 0);
    EXPECT_EQ(k.WaitSnd(), 0);

    // A hand-made push is acknowledged with the standard ack segment and delivered.
    auto push = Header(0x11223344, 81, 0, 128, 500, 0, 1, 2);
    push.push_back('h');
    push.push_back('i');
    ASSERT_EQ(k.Input(push.data(), static_cast<long>(push.size())), 0);
    uint8_t buf[16];
    ASSERT_EQ(k.Recv(buf, sizeof buf), 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 2), "hi");
    out.clear();
    k.Flush();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], Header(0x11223344, 82, 0, 128, 500, 0, 1, 0));
}

TEST(KcpEngine, CutsLargeMessagesIntoFragmentsCountingDown) {
    Kcp k(0, nullptr);
    std::vector<std::vector<uint8_t>> out;
    k.SetOutput([&](const uint8_t* d, int n) { out.emplace_back(d, d + n); });
    k.NoDelay(1, 10, 0, 1);
    std::vector<uint8_t> big(k.mss() * 2 + 5, 7);
    ASSERT_EQ(k.Send(big.data(), static_cast<int>(big.size())), 0);
    k.Update(0);
    std::vector<int> frgs;
    std::vector<uint32_t> lens;
    for (auto& d : out) {
        for (size_t off = 0; off + 24 <= d.size();) {
            frgs.push_back(d[off + 5]);
            uint32_t len = d[off + 20] | (d[off + 21] << 8);
            lens.push_back(len);
            off += 24 + len;
        }
    }
    EXPECT_EQ(frgs, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(lens, (std::vector<uint32_t>{k.mss(), k.mss(), 5}));
    std::vector<uint8_t> tooMany(k.mss() * 128, 1);
    EXPECT_LT(k.Send(tooMany.data(), static_cast<int>(tooMany.size())), 0);
}

TEST(KcpEngine, RejectsMalformedDatagrams) {
    Kcp k(5, nullptr);
    auto good = Header(5, 81, 0, 128, 0, 0, 0, 0);
    struct Case { const char* name; std::vector<uint8_t> data; int rc; } cases[] = {
        {"shorter than a header", std::vector<uint8_t>(good.begin(), good.begin() + 23), -1},
        {"other conversation", Header(6, 81, 0, 128, 0, 0, 0, 0), -1},
        {"length past the datagram", Header(5, 81, 0, 128, 0, 0, 0, 10), -2},
        {"huge length", Header(5, 81, 0, 128, 0, 0, 0, 0xFFFFFFFFu), -2},
        {"unknown command", Header(5, 99, 0, 128, 0, 0, 0, 0), -3},
    };
    for (auto& c : cases) EXPECT_EQ(k.Input(c.data.data(), static_cast<long>(c.data.size())), c.rc) << c.name;
    uint8_t buf[4];
    EXPECT_EQ(k.Recv(buf, 4), -1);
}

// Both directions, many sizes (empty, one fragment, many fragments), over links that lose,
// duplicate and reorder: every message arrives once, whole and in order.
TEST(KcpEngine, DeliversEveryMessageOnceInOrderOverABadLink) {
    struct Case {
        const char* name;
        LinkConditions link;
        Settings settings;
    } cases[] = {
        {"clean, fast", {0, 0, 5, 0}, Settings::Fast},
        {"clean, normal", {0, 0, 5, 0}, Settings::Normal},
        {"loss dup reorder, fast", {0.1, 0.1, 5, 20}, Settings::Fast},
        {"loss dup reorder, normal", {0.1, 0.1, 5, 20}, Settings::Normal},
        {"heavy loss, fast", {0.3, 0.05, 2, 10}, Settings::Fast},
    };
    const size_t sizes[] = {0, 1, 100, 1376, 1377, 5000, 20000};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        KcpPair pair(c.link, c.settings, 42);
        const uint32_t count = 120;
        uint32_t sentA = 0, sentB = 0;
        std::vector<std::vector<uint8_t>> gotAtB, gotAtA;
        std::vector<uint8_t> buf(1 << 20);
        for (int t = 0; t < 600000 && (gotAtB.size() < count || gotAtA.size() < count); ++t) {
            // Keep a few messages in flight each way.
            if (sentA < count && pair.a().WaitSnd() < 40) {
                auto m = MakeMessage(sentA, sizes[sentA % 7]);
                ASSERT_EQ(pair.a().Send(m.data(), static_cast<int>(m.size())), 0);
                ++sentA;
            }
            if (sentB < count && pair.b().WaitSnd() < 40) {
                auto m = MakeMessage(sentB, sizes[(sentB + 3) % 7]);
                ASSERT_EQ(pair.b().Send(m.data(), static_cast<int>(m.size())), 0);
                ++sentB;
            }
            pair.Tick();
            for (int n; (n = pair.b().Recv(buf.data(), static_cast<int>(buf.size()))) >= 0;)
                gotAtB.emplace_back(buf.begin(), buf.begin() + n);
            for (int n; (n = pair.a().Recv(buf.data(), static_cast<int>(buf.size()))) >= 0;)
                gotAtA.emplace_back(buf.begin(), buf.begin() + n);
        }
        ASSERT_EQ(gotAtB.size(), count);
        ASSERT_EQ(gotAtA.size(), count);
        for (uint32_t i = 0; i < count; ++i) {
            EXPECT_EQ(gotAtB[i], MakeMessage(i, sizes[i % 7])) << "message " << i << " at b";
            EXPECT_EQ(gotAtA[i], MakeMessage(i, sizes[(i + 3) % 7])) << "message " << i << " at a";
        }
        // Nothing more arrives afterwards (no duplicates delivered late).
        for (int t = 0; t < 2000; ++t) pair.Tick();
        EXPECT_LT(pair.b().Recv(buf.data(), static_cast<int>(buf.size())), 0);
        EXPECT_LT(pair.a().Recv(buf.data(), static_cast<int>(buf.size())), 0);
    }
}

// One lost segment among many: with fast resend it is repaired after a few later
// acknowledgements, long before its retransmission timer; without it, only by the timer.
TEST(KcpEngine, FastResendRepairsALossBeforeTheTimer) {
    for (int resend : {3, 0}) {
        SCOPED_TRACE(resend);
        KcpPair pair({0, 0, 1, 0}, Settings::Normal);
        for (auto* k : {&pair.a(), &pair.b()}) {
            k->NoDelay(1, 10, resend, 1);
            k->SetMinRto(500);
        }
        // One full segment per millisecond, so that later acknowledgements keep arriving.
        const int firstAt = FirstDeliveryWithSn0Lost(pair, [](int t) { return t < 30; });
        ASSERT_GE(firstAt, 0);
        // The first retransmission timer is the initial 200 ms timeout.
        if (resend) EXPECT_LT(firstAt, 150);
        else EXPECT_GE(firstAt, 190);
    }
}

// Without any acknowledgement a segment is resent on its timer, which backs off as the nodelay mode
// says: doubling (0), by half of its own timeout (1) or by half of the estimate (2); every timer
// starts from the initial 200 ms estimate, plus an eighth of it in the normal mode. The engine
// flushes every 10 ms, so each resend comes at the first flush at or after its time.
TEST(KcpEngine, TimeoutsBackOffAsTheNodelayModeSays) {
    struct Case {
        int nodelay;
        std::vector<uint32_t> gaps;  // between the sends of the segment
    };
    const Case cases[] = {
        {0, {225, 400, 800}},
        {1, {200, 300, 450}},
        {2, {200, 300, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nodelay);
        Kcp k(0, nullptr);
        k.NoDelay(c.nodelay, 10, 0, 1);
        std::vector<uint32_t> sends;
        uint32_t now = 0;
        k.SetOutput([&](const uint8_t* d, int n) {
            if (n >= 24 && d[4] == 81) sends.push_back(now);
        });
        std::vector<uint8_t> m(10, 1);
        ASSERT_EQ(k.Send(m.data(), 10), 0);
        for (; now < 2000 && sends.size() <= c.gaps.size(); ++now) k.Update(now);
        ASSERT_EQ(sends.size(), c.gaps.size() + 1);
        for (size_t i = 0; i < c.gaps.size(); ++i) {
            const uint32_t gap = sends[i + 1] - sends[i];
            EXPECT_GE(gap, c.gaps[i]) << i;
            EXPECT_LT(gap, c.gaps[i] + 10) << i;
        }
    }
}

// The receiver stops reading until its window is full; the sender stalls, then resumes when the
// window reopens, even when the window update is lost (it asks by probing).
TEST(KcpEngine, ClosedWindowIsProbedAndReopened) {
    KcpPair pair({0, 0, 2, 0}, Settings::Fast);
    int probes = 0;
    bool blockTell = false;
    pair.filter = [&](int side, const std::vector<uint8_t>& d) {
        for (size_t off = 0; off + 24 <= d.size();) {
            if (side == 0 && d[off + 4] == 83) ++probes;
            uint32_t len = d[off + 20] | (d[off + 21] << 8) | (d[off + 22] << 16) | (static_cast<uint32_t>(d[off + 23]) << 24);
            off += 24 + len;
        }
        return !(side == 1 && blockTell);
    };
    const int total = 300;
    std::vector<uint8_t> m(10, 3), buf(64);
    for (int i = 0; i < total; ++i) pair.a().Send(m.data(), 10);
    for (int t = 0; t < 3000; ++t) pair.Tick();
    int stalled = pair.a().WaitSnd();
    EXPECT_GT(stalled, 0) << "the sender waits for the window";
    // Read everything that arrived, but lose every datagram b sends for a while (its window tell
    // and the acknowledgements carrying the new window).
    blockTell = true;
    int got = 0;
    while (pair.b().Recv(buf.data(), 64) > 0) ++got;
    EXPECT_GE(got, 128) << "the receive window held 128 segments, more were buffered";
    EXPECT_LT(got, total);
    for (int t = 0; t < 100; ++t) pair.Tick();
    blockTell = false;
    for (int t = 0; t < 60000 && got < total; ++t) {
        pair.Tick();
        while (pair.b().Recv(buf.data(), 64) > 0) ++got;
    }
    EXPECT_EQ(got, total);
    EXPECT_GT(probes, 0) << "the closed window was asked for";
}

TEST(KcpEngine, CheckTellsWhenTheNextUpdateIsDue) {
    Kcp k(0, nullptr);
    k.NoDelay(1, 10, 2, 1);
    k.SetOutput([](const uint8_t*, int) {});
    EXPECT_EQ(k.Check(5), 5u) << "before the first update: now";
    k.Update(100);
    uint32_t next = k.Check(100);
    EXPECT_GT(next, 100u);
    EXPECT_LE(next, 110u);
}

// Quick recovery changes only when segments leave, never their layout: an engine with it and a
// standard one deliver every message once and in order to each other over a link that loses,
// duplicates and reorders, whichever side has it.
TEST(KcpEngine, QuickRecoveryWorksWithStandardPeers) {
    const std::pair<bool, bool> sides[] = {{true, false}, {false, true}, {true, true}};
    for (auto [quickA, quickB] : sides) {
        SCOPED_TRACE(std::to_string(quickA) + std::to_string(quickB));
        KcpPair pair({0.15, 0.05, 3, 8}, Settings::Fast, 5);
        pair.a().SetQuickRecovery(quickA);
        pair.b().SetQuickRecovery(quickB);
        const uint32_t count = 300;
        uint32_t sent[2] = {0, 0};
        std::vector<std::vector<uint8_t>> got[2];
        std::vector<uint8_t> buf(1 << 16);
        Kcp* k[2] = {&pair.a(), &pair.b()};
        for (int t = 0; t < 600000 && (got[0].size() < count || got[1].size() < count); ++t) {
            for (int s = 0; s < 2; ++s) {
                if (sent[s] < count && k[s]->WaitSnd() < 32) {
                    auto m = MakeMessage(sent[s], 1 + (sent[s] * 37) % 3000);
                    ASSERT_EQ(k[s]->Send(m.data(), static_cast<int>(m.size())), 0);
                    ++sent[s];
                }
            }
            pair.Tick();
            for (int s = 0; s < 2; ++s)
                for (int n; (n = k[1 - s]->Recv(buf.data(), static_cast<int>(buf.size()))) >= 0;)
                    got[s].emplace_back(buf.begin(), buf.begin() + n);
        }
        for (int s = 0; s < 2; ++s) {
            ASSERT_EQ(got[s].size(), count) << "from side " << s;
            for (uint32_t i = 0; i < count; ++i) EXPECT_EQ(got[s][i], MakeMessage(i, 1 + (i * 37) % 3000)) << i;
        }
    }
}

// With quick recovery a datagram taken in is acknowledged at once, and a segment skipped by the one
// segment sent after it is resent at once, where the standard engine waits for its timer (fast
// resend needs 2 skips).
TEST(KcpEngine, QuickRecoveryAcknowledgesAtOnceAndResendsEarly) {
    for (bool quick : {true, false}) {
        SCOPED_TRACE(quick);
        Kcp k(0, nullptr);
        k.SetQuickRecovery(quick);
        int acks = 0;
        k.SetOutput([&](const uint8_t* d, int n) {
            for (int off = 0; off + 24 <= n; off += 24) acks += d[off + 4] == 82;
        });
        k.Update(0);
        auto push = Header(0, 81, 0, 128, 0, 0, 0, 0);
        ASSERT_EQ(k.Input(push.data(), static_cast<long>(push.size())), 0);
        EXPECT_EQ(acks, quick ? 1 : 0) << "acknowledged before the next flush";

        KcpPair pair({0, 0, 1, 0}, Settings::Normal);
        for (auto* e : {&pair.a(), &pair.b()}) {
            e->NoDelay(1, 10, 2, 1);
            e->SetMinRto(500);
            e->SetQuickRecovery(quick);
        }
        // Two segments in two flushes.
        const int firstAt = FirstDeliveryWithSn0Lost(pair, [](int t) { return t == 0 || t == 10; });
        ASSERT_GE(firstAt, 0);
        if (quick) {
            EXPECT_LT(firstAt, 60);
            EXPECT_EQ(pair.a().earlyRetransmissions(), 1u);
            EXPECT_EQ(pair.a().retransmissions(), 0u);
        } else {
            EXPECT_GE(firstAt, 190) << "the initial 200 ms timer";
        }
    }
}
