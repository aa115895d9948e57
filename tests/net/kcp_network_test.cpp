#include "net/KcpNetwork.h"

#include <gtest/gtest.h>

#include "tests/support/Testing.h"
#include "tests/net/KcpTestServer.h"
#include "tests/net/NetTestUtil.h"

using namespace kcp_test;
using net_test::PumpFor;
using net_test::PumpUntil;
using Networks::KcpNetwork;
using Networks::SOCKSTAT;
using CustomDataStruct::ByteArray;
using CustomDataStruct::MakeByteArray;

namespace {

struct Msg {
    int lengh, systemId, msgId;
    uint64_t clock;
    std::vector<uint8_t> bytes;
};

struct Client {
    Client() {
        kcp.KcpReceivePkgHandle = [this](int len, int sys, int id, uint64_t clock, const ByteArray& b) {
            msgs.push_back({len, sys, id, clock, *b});
        };
        kcp.KcpReceiveHeartHandle = [this](int sys, int id, uint64_t v) { hearts.push_back({sys, id, v}); };
        kcp.OnConnect = [this](void* sender, int r, const std::string& m) {
            EXPECT_EQ(sender, nullptr);
            connects.push_back(std::to_string(r) + "|" + m);
        };
        kcp.OnException = [this](int code) { exceptions.push_back(code); };
    }
    void Pump() { kcp.UpdateNetwork(); }
    void ConnectTo(int port) {
        kcp.SetHostPort("127.0.0.1", port);
        kcp.Connect();
    }
    KcpNetwork kcp;
    std::vector<Msg> msgs;
    std::vector<std::tuple<int, int, uint64_t>> hearts;
    std::vector<std::string> connects;
    std::vector<int> exceptions;
};

}  // namespace

TEST(KcpNetwork, UpwardMessagesHaveTheirByteLayout) {
    KcpTestServer srv;
    Client c;
    c.ConnectTo(srv.port());
    c.kcp.SendMessage(1, 2, net_test::S("abc"));
    c.kcp.SendMessage(7, 0xFFFF, std::vector<uint8_t>{});
    c.kcp.SendMessage(MakeByteArray({9}));
    ASSERT_TRUE(PumpUntil([&] { c.Pump(); }, [&] { return srv.received().size() >= 3; }));
    auto got = srv.received();
    EXPECT_EQ(got[0].raw, net_test::B({0x0D, 0, 0, 0, 0x09, 0, 0x02, 0, 0x01, 0, 'a', 'b', 'c'}));
    EXPECT_EQ(got[1].raw, net_test::B({10, 0, 0, 0, 6, 0, 0xFF, 0xFF, 7, 0}));
    EXPECT_EQ(got[2].raw, net_test::B({11, 0, 0, 0, 7, 0, 0, 0, 0, 0, 9}));

    // The largest payload that fits the 2048-byte message buffer, and one byte more.
    c.kcp.SendMessage(3, 4, std::vector<uint8_t>(2038, 5));
    EXPECT_THROW(c.kcp.SendMessage(3, 5, std::vector<uint8_t>(2039, 5)), std::exception);
    ASSERT_TRUE(PumpUntil([&] { c.Pump(); }, [&] { return srv.received().size() >= 4; }));
    PumpFor([&] { c.Pump(); }, 50);
    got = srv.received();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[3].total, 2048u);
    EXPECT_EQ(got[3].payload.size(), 2038u);
}

TEST(KcpNetwork, HeartbeatReplyConnectsAndCarriesTheValue) {
    for (size_t body : {16u, 8u}) {
        SCOPED_TRACE(body);
        KcpTestServer srv(body, 0x1122334455667788ull);
        Client c;
        c.ConnectTo(srv.port());
        EXPECT_EQ(c.kcp.status(), SOCKSTAT::CONNECTING);
        uint64_t before = KcpNetwork::LocalTime();
        c.kcp.SentHeart();
        ASSERT_TRUE(PumpUntil([&] { c.Pump(); }, [&] { return !c.connects.empty(); }));
        EXPECT_EQ(c.kcp.status(), SOCKSTAT::CONNECTED);
        EXPECT_EQ(c.connects[0], "0|");
        auto up = srv.received();
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(up[0].systemId, 0);
        EXPECT_EQ(up[0].msgId, 3);
        ASSERT_EQ(up[0].payload.size(), 8u);
        uint64_t sent = 0;
        for (int i = 7; i >= 0; --i) sent = (sent << 8) | up[0].payload[static_cast<size_t>(i)];
        EXPECT_GE(sent, before);
        EXPECT_LE(sent, before + 5000);
        if (body == 16) {
            ASSERT_EQ(c.hearts.size(), 1u);
            EXPECT_EQ(c.hearts[0], std::make_tuple(0, 4, 0x1122334455667788ull));
        } else {
            EXPECT_TRUE(c.hearts.empty());
        }
        EXPECT_TRUE(c.msgs.empty()) << "heartbeat replies never reach the message handler";
        // Every reply calls OnConnect again.
        c.kcp.SentHeart();
        ASSERT_TRUE(PumpUntil([&] { c.Pump(); }, [&] { return c.connects.size() >= 2; }));
    }
}

TEST(KcpNetwork, DownwardPacketsAreDeliveredInOrder) {
    KcpTestServer srv;
    Client c;
    c.ConnectTo(srv.port());
    c.kcp.SentHeart();  // the server learns the client's address
    ASSERT_TRUE(PumpUntil([&] { c.Pump(); }, [&] { return !c.connects.empty(); }));
    srv.SendDown(Downward({Packet(1, 2, 1000, {1, 2}), Packet(3, 0xFFFF, 0xFFFFFFFF, {1, 2, 3, 4, 5, 6})}));
    srv.SendDown(Downward({Packet(5, 6, 7, {})}));
    std::vector<uint8_t> large(50000);  // one packet over many engine fragments
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i);
    srv.SendDown(Downward({Packet(9, 9, 9, large)}));
    ASSERT_TRUE(PumpUntil([&] { c.Pump(); }, [&] { return c.msgs.size() >= 4; }));
    EXPECT_EQ(c.msgs[0].lengh, 2);
    EXPECT_EQ(c.msgs[0].systemId, 1);
    EXPECT_EQ(c.msgs[0].msgId, 2);
    EXPECT_EQ(c.msgs[0].clock, 1000u);
    EXPECT_EQ(c.msgs[0].bytes, net_test::B({1, 2}));
    EXPECT_EQ(c.msgs[1].lengh, 6);
    EXPECT_EQ(c.msgs[1].systemId, 3);
    EXPECT_EQ(c.msgs[1].msgId, 0xFFFF);
    EXPECT_EQ(c.msgs[1].clock, 0xFFFFFFFFu);
    EXPECT_EQ(c.msgs[2].lengh, 0);
    EXPECT_TRUE(c.msgs[2].bytes.empty());
    EXPECT_EQ(c.msgs[3].bytes, large);
}

TEST(KcpNetwork, MessagesWaitForAHandlerAndTheLinkStaysConnecting) {
    KcpTestServer srv;
    Client c;
    auto handler = c.kcp.KcpReceivePkgHandle;
    c.kcp.KcpReceivePkgHandle = nullptr;
    c.ConnectTo(srv.port());
    c.kcp.SentHeart();
    ASSERT_TRUE(PumpUntil([&] { c.Pump(); }, [&] { return !c.kcp.messages().empty(); }));
    PumpFor([&] { c.Pump(); }, 50);
    EXPECT_EQ(c.kcp.status(), SOCKSTAT::CONNECTING);
    EXPECT_TRUE(c.connects.empty());
    c.kcp.KcpReceivePkgHandle = handler;
    c.Pump();
    EXPECT_EQ(c.kcp.status(), SOCKSTAT::CONNECTED);
    EXPECT_EQ(c.connects.size(), 1u);
}

TEST(KcpNetwork, DownwardParserStopsAtBadLengths) {
    struct Case {
        const char* name;
        std::vector<uint8_t> message;
        size_t kept;       // messages parsed before the stop
        bool errorLine;
    };
    auto good = Packet(1, 1, 1, {7, 7});
    std::vector<Case> cases = {
        {"well formed", Downward({good, good}), 2, false},
        {"header only packet", Downward({Packet(1, 1, 1, {})}), 1, false},
        {"length zero", Downward({good, Packet(1, 1, 1, {}, 0)}), 1, true},
        {"length below header", Downward({Packet(1, 1, 1, {1, 2, 3}, 13), good}), 0, true},
        {"runs past the message", Downward({good, Packet(1, 1, 1, {1, 2, 3}, 40)}), 1, true},
        {"short tail ignored", [&] { auto m = Downward({good}); m.insert(m.end(), 13, 0); return m; }(), 1, false},
        {"shorter than the prefix", {1, 2}, 0, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::LogCapture log;
        KcpNetwork k;
        CustomDataStruct::StreamBuffer buf(256, false, true);
        // Stale bytes after the message must not be read as part of it.
        std::fill(buf.GetBuffer().begin(), buf.GetBuffer().end(), 0x55);
        buf.CopyFrom(c.message, 0, 0, static_cast<int>(c.message.size()));
        k.DoReceiveFromKcp(buf, static_cast<int>(c.message.size()));
        EXPECT_EQ(k.messages().size(), c.kept);
        EXPECT_EQ(log.contains("Tcp receive package err : "), c.errorLine);
        for (auto& m : k.messages()) EXPECT_EQ(static_cast<int>(m.bytes->size()), m.lengh);
    }
}

TEST(KcpNetwork, CloseDoesNotWaitForAHangingNameLookup) {
    Client c;
    {
        net_test::HangingResolver resolver;
        c.kcp.SetHostPort("localhost", net_test::ClosedPort(SOCK_DGRAM));
        c.kcp.Connect();
        ASSERT_TRUE(resolver.WaitEntered());
        bool returned = net_test::ReturnsWithin([&] { c.kcp.Close(); }, [&] { resolver.Release(); });
        resolver.Release();
        ASSERT_TRUE(returned) << "Close waited for the name look-up";
    }
    EXPECT_EQ(c.kcp.status(), SOCKSTAT::CLOSED);
    PumpFor([&] { c.Pump(); }, 100);
    EXPECT_TRUE(c.connects.empty());
}

TEST(KcpNetwork, CloseReleasesTheEngineAndLaterSendsDoNothing) {
    KcpNetwork never;
    never.Close();  // never connected: nothing
    EXPECT_FALSE(never.engineReleased());

    KcpTestServer srv;
    Client c;
    c.ConnectTo(srv.port());
    c.kcp.SentHeart();
    ASSERT_TRUE(PumpUntil([&] { c.Pump(); }, [&] { return !c.connects.empty(); }));
    c.kcp.Close();
    EXPECT_EQ(c.kcp.status(), SOCKSTAT::CLOSED);
    EXPECT_TRUE(c.kcp.engineReleased());
    c.kcp.SendMessage(1, 1, net_test::S("late"));
    c.kcp.SentHeart();
    c.kcp.Connect();  // a closed client is not connected again
    EXPECT_EQ(c.kcp.status(), SOCKSTAT::CLOSED);
    PumpFor([&] { c.Pump(); }, 30);
    EXPECT_EQ(srv.received().size(), 1u);
    EXPECT_TRUE(c.exceptions.empty());
}

// Closes the server's port and lets one datagram of the client meet the refusal, then waits without
// updating the client (so that no send of the main thread can take the refusal first) until the
// receive thread has seen it. Sends again after a second of silence, in case a refusal was lost.
static bool RefusalReachesTheReceiveThread(Client& c, std::unique_ptr<KcpTestServer>& srv) {
    srv.reset();
    c.kcp.SendMessage(1, 1, net_test::S("refused"));
    for (int attempt = 0; attempt < 15; ++attempt) {
        // The engine flushes at least every 10 ms: after 15 ms the next update sends.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        c.Pump();
        if (PumpUntil([] {}, [&] { return c.kcp.errorCode() != 0; }, 1000)) return true;
    }
    return false;
}

TEST(KcpNetwork, ReceiveFailuresAreReported) {
    for (bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "connecting");
        auto srv = std::make_unique<KcpTestServer>();
        Client c;
        c.ConnectTo(srv->port());
        if (connected) {
            c.kcp.SentHeart();
            ASSERT_TRUE(PumpUntil([&] { c.Pump(); }, [&] { return !c.connects.empty(); }));
        } else {
            c.kcp.SendMessage(1, 1, net_test::S("hello"));  // no heartbeat: the link stays connecting
            ASSERT_TRUE(PumpUntil([&] { c.Pump(); }, [&] { return !srv->received().empty(); }));
        }
        ASSERT_TRUE(RefusalReachesTheReceiveThread(c, srv));
        EXPECT_EQ(c.kcp.errorCode(), -4);
        if (connected) {
            // The receive thread closes the link, and the failure is still reported, once.
            ASSERT_TRUE(PumpUntil([] {}, [&] { return c.kcp.status() == SOCKSTAT::CLOSED; }));
            PumpFor([&] { c.Pump(); }, 50);
            EXPECT_EQ(c.exceptions, std::vector<int>{-4});
        } else {
            // Reported on every update while the link is connecting.
            for (int i = 0; i < 3; ++i) c.Pump();
            EXPECT_EQ(c.exceptions, (std::vector<int>{-4, -4, -4}));
            EXPECT_EQ(c.kcp.status(), SOCKSTAT::CONNECTING);
        }
    }
}

// A socket whose peer was dissolved (connected to a zeroed address, family 0) refuses every send
// at once, so the failure does not depend on when a refusal from the network arrives.
TEST(KcpNetwork, FailedDatagramSendIsReportedOnEveryUpdateUntilClose) {
    KcpTestServer srv;
    Client c;
    c.ConnectTo(srv.port());
    c.kcp.SentHeart();
    ASSERT_TRUE(PumpUntil([&] { c.Pump(); }, [&] { return !c.connects.empty(); }));
    sockaddr noPeer{};  // family 0: connect dissolves the socket's peer
    ASSERT_EQ(::connect(c.kcp.ClientSocket(), &noPeer, sizeof noPeer), 0);
    c.kcp.SentHeart();
    ASSERT_TRUE(PumpUntil([&] { c.Pump(); }, [&] { return !c.exceptions.empty(); }));
    for (int i = 0; i < 4; ++i) c.Pump();
    EXPECT_EQ(c.exceptions, (std::vector<int>{-2, -2, -2, -2, -2}));
    EXPECT_EQ(c.kcp.errorCode(), -2);
    c.kcp.Close();
    PumpFor([&] { c.Pump(); }, 20);
    EXPECT_EQ(c.exceptions.size(), 5u);
}

// A message the client can never take (more fragments than its receive window of 128, or longer
// than its 1 MiB receive buffer) is a receive failure: reported once through OnException with -4,
// and the link closes, instead of holding the link for ever with no word.
TEST(KcpNetwork, MessagesThatCanNeverBeTakenCloseTheLinkWithAnException) {
    // One engine message of total bytes, of packets of at most 65,000 bytes.
    auto downward = [](size_t total, size_t& packets) {
        std::vector<std::vector<uint8_t>> list;
        for (size_t left = total - 4; left > 0;) {
            size_t len = left > 65000 + 14 ? 65000 : left;
            list.push_back(Packet(2, 3, 4, std::vector<uint8_t>(len - 14, 9)));
            left -= len;
        }
        packets = list.size();
        return Downward(list);
    };
    struct Case {
        const char* name;
        int fragments;      // > 0: that many hand-made fragments of 8 bytes
        size_t bytes;       // else one message of this length from a server sending 30 kB datagrams
        std::string log;
        bool delivered;     // the message's packets are delivered before the link closes
    } cases[] = {
        {"more fragments than the window", 200, 0, "a message of 200 fragments, more than the receive window of 128", false},
        {"longer than the buffer", 0, 1100000, "Receive from sever no enough buff size:1100000", false},
        {"as long as the buffer", 0, 1048576, "Receive from sever no enough buff size:1048576", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::testing::LogCapture log;
        KcpTestServer srv;
        Client c;
        c.ConnectTo(srv.port());
        c.kcp.SendMessage(1, 1, net_test::S("hi"));  // the server learns the client's address
        ASSERT_TRUE(PumpUntil([&] { c.Pump(); }, [&] { return !srv.received().empty(); }));
        size_t packets = 0;
        if (k.fragments > 0) {
            for (int i = 0; i < k.fragments; ++i)
                ASSERT_TRUE(srv.SendRaw(PushSegment(static_cast<uint32_t>(i), static_cast<uint8_t>(k.fragments - 1 - i),
                                                    std::vector<uint8_t>(8, static_cast<uint8_t>(i)))));
        } else {
            srv.SetDatagrams(30000, 4);  // at most 120 kB in flight: the client's socket keeps up
            srv.SendDown(downward(k.bytes, packets));
        }
        ASSERT_TRUE(PumpUntil([&] { c.Pump(); }, [&] { return !c.exceptions.empty(); })) << "the link stalled";
        EXPECT_EQ(c.exceptions, std::vector<int>{-4});
        EXPECT_EQ(c.kcp.status(), SOCKSTAT::CLOSED);
        EXPECT_TRUE(c.kcp.engineReleased());
        EXPECT_EQ(c.kcp.errorCode(), -4);
        EXPECT_TRUE(log.contains(k.log));
        EXPECT_EQ(c.msgs.size(), k.delivered ? packets : 0u);
        PumpFor([&] { c.Pump(); }, 30);
        EXPECT_EQ(c.exceptions.size(), 1u) << "reported once";
    }
}

TEST(KcpNetwork, HeartbeatClockIsLocalMillisecondsSince2000) {
    const int64_t y2000 = 946684800LL * 1000000LL;
    struct Case { int64_t micros; int64_t offset; uint64_t ms; } cases[] = {
        {y2000, 0, 0},
        {y2000 + 500, 0, 0},                       // half rounds to even
        {y2000 + 1500, 0, 2},
        {y2000 + 2500, 0, 2},
        {y2000 + 2501, 0, 3},
        {y2000 - 3600LL * 1000000LL, 3600, 0},     // midnight on a clock an hour ahead
        {y2000 + (1LL << 32) * 1000 + 7000, 0, 7},  // low 32 bits
    };
    for (auto& c : cases) EXPECT_EQ(KcpNetwork::LocalTimeAt(c.micros, c.offset), c.ms) << c.micros;
    EXPECT_LT(KcpNetwork::LocalTime(), 1ull << 32);
}
