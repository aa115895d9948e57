#include "net/TcpNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "tests/support/Testing.h"
#include "tests/net/AllocationFailures.h"
#include "tests/net/NetTestUtil.h"

using namespace net_test;
using CustomDataStruct::ByteArray;
using CustomDataStruct::StreamBuffer;
using CustomDataStruct::StreamBufferPool;
using Networks::SOCKSTAT;
using Networks::TcpNetwork;

namespace {

struct Event {
    std::string handler;  // "connect" or "closed"
    int result;
    std::string msg;
};

// A client wired to record every body and event it delivers.
struct Recorder {
    explicit Recorder(int maxReceiveBuffer = 524288) : client(102400, maxReceiveBuffer) {
        client.OnConnect = [this](void*, int r, const std::string& m) { events.push_back({"connect", r, m}); };
        client.OnClosed = [this](void*, int r, const std::string& m) { events.push_back({"closed", r, m}); };
        client.ReceivePkgHandle = [this](const CustomDataStruct::ByteArray& b) { bodies.push_back(Str(*b)); };
    }
    void Pump() { client.UpdateNetwork(); }
    bool WaitEvents(size_t n, int ms = 15000) {
        return PumpUntil([this] { Pump(); }, [&] { return events.size() >= n; }, ms);
    }
    bool WaitBodies(size_t n, int ms = 15000) {
        return PumpUntil([this] { Pump(); }, [&] { return bodies.size() >= n; }, ms);
    }
    // Connects to the server and returns the accepted peer.
    int ConnectTo(LoopbackTcpServer& srv) {
        client.SetHostPort("127.0.0.1", srv.port());
        client.Connect();
        int peer = srv.Accept();
        EXPECT_GE(peer, 0);
        EXPECT_TRUE(WaitEvents(events.size() + 1));
        EXPECT_TRUE(client.IsConnect());
        return peer;
    }
    TcpNetwork client;
    std::vector<std::string> bodies;
    std::vector<Event> events;
};

std::string Frame(const std::string& body) {
    std::string f;
    f += static_cast<char>(body.size() >> 8);
    f += static_cast<char>(body.size() & 0xFF);
    return f + body;
}

}  // namespace

// The frame reader on its own: what it queues and what it leaves at the front of the buffer.
TEST(TcpFrameReader, CutsCompleteFramesAndKeepsTheTail) {
    struct Case {
        const char* name;
        Bytes input;
        std::vector<std::string> bodies;
        Bytes tail;
    };
    Bytes hundred = B({0, 98});
    hundred.resize(100, 'x');
    Bytes partial = hundred;
    for (int x : {0, 10, 1, 2, 3, 4}) partial.push_back(static_cast<uint8_t>(x));
    std::vector<Case> cases = {
        {"two frames", B({0, 3, 'a', 'b', 'c', 0, 1, 'z'}), {"abc", "z"}, {}},
        {"half a header", B({0}), {}, B({0})},
        {"header only", B({0, 5}), {}, B({0, 5})},
        {"split body", B({0, 5, 'a', 'b'}), {}, B({0, 5, 'a', 'b'})},
        {"empty frames", B({0, 0, 0, 1, 'A', 0, 0}), {"", "A", ""}, {}},
        {"full frame then partial", partial, {std::string(98, 'x')}, B({0, 10, 1, 2, 3, 4})},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TcpNetwork client;
        std::vector<std::string> got;
        client.ReceivePkgHandle = [&](const CustomDataStruct::ByteArray& b) { got.push_back(Str(*b)); };
        StreamBuffer buf(256, false, true);
        buf.CopyFrom(c.input, 0, 0, static_cast<int>(c.input.size()));
        int held = static_cast<int>(c.input.size());
        client.DoReceive(buf, held);
        client.UpdateNetwork();
        EXPECT_EQ(got, c.bodies);
        ASSERT_EQ(held, static_cast<int>(c.tail.size()));
        EXPECT_EQ(Bytes(buf.GetBuffer().begin(), buf.GetBuffer().begin() + held), c.tail);
    }
}

TEST(TcpFrameReader, EmptyFramesAreConsumedAndNeverDeliveredTwice) {
    TcpNetwork client;
    std::vector<std::string> got;
    client.ReceivePkgHandle = [&](const CustomDataStruct::ByteArray& b) { got.push_back(Str(*b)); };
    StreamBuffer buf(64, false, true);
    Bytes first = B({0, 1, 'a', 0, 0, 0, 2});  // a, empty, and the header of a 2-byte frame
    buf.CopyFrom(first, 0, 0, 7);
    int held = 7;
    client.DoReceive(buf, held);
    ASSERT_EQ(held, 2);
    Bytes rest = B({'b', 'c'});
    buf.CopyFrom(rest, 0, held, 2);
    held += 2;
    client.DoReceive(buf, held);
    client.UpdateNetwork();
    EXPECT_EQ(got, (std::vector<std::string>{"a", "", "bc"}));
    EXPECT_EQ(held, 0);
}

// Bodies of every short length (each copied its own way) and a few longer ones keep exactly their
// bytes, however their arrays were used before.
TEST(TcpFrameReader, BodiesOfEveryLengthKeepTheirBytes) {
    TcpNetwork client;
    std::vector<std::string> got;
    client.ReceivePkgHandle = [&](const ByteArray& b) { got.push_back(Str(*b)); };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::string> sent;
        std::string stream;
        for (int length : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 16, 17, 31, 32, 33, 100, 1000}) {
            for (int copy = 0; copy < 3; ++copy) {
                std::string body;
                for (int i = 0; i < length; ++i) body += static_cast<char>((i * 31 + copy * 7 + round * 3 + length) & 0xFF);
                sent.push_back(body);
                stream += Frame(body);
            }
        }
        StreamBuffer buf(static_cast<int>(stream.size()), false, true);
        buf.CopyFrom(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(), 0, 0, static_cast<int>(stream.size()));
        int held = static_cast<int>(stream.size());
        got.clear();
        client.DoReceive(buf, held);
        client.UpdateNetwork();
        EXPECT_EQ(got, sent);
        EXPECT_EQ(held, 0);
    }
}

// A pass holding more frames than the reader cuts at once: every body in order, with its bytes,
// the empty ones too, and the pool bounded as ever once they are delivered.
TEST(TcpFrameReader, ManyFramesInOnePassArriveInOrder) {
    StreamBufferPool::Clear();
    TcpNetwork client;
    std::vector<std::string> got;
    client.ReceivePkgHandle = [&](const CustomDataStruct::ByteArray& b) { got.push_back(Str(*b)); };
    std::vector<std::string> sent;
    std::string stream;
    for (int i = 0; i < 1200; ++i) {
        std::string body(static_cast<size_t>(i % 7), static_cast<char>('a' + i % 26));
        if (!body.empty()) body[0] = static_cast<char>(i & 0xFF);
        sent.push_back(body);
        stream += Frame(body);
    }
    stream += Frame("tail").substr(0, 4);
    StreamBuffer buf(static_cast<int>(stream.size()) + 16, false, true);
    buf.CopyFrom(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(), 0, 0, static_cast<int>(stream.size()));
    int held = static_cast<int>(stream.size());
    client.DoReceive(buf, held);
    client.UpdateNetwork();
    EXPECT_EQ(got, sent);
    ASSERT_EQ(held, 4);
    EXPECT_EQ(Bytes(buf.GetBuffer().begin(), buf.GetBuffer().begin() + 4), B({0, 4, 't', 'a'}));
    EXPECT_EQ(StreamBufferPool::bufferCount(), 501) << "the delivered arrays went back, at most 501 kept";
    StreamBufferPool::Clear();
}

// Bodies beyond the pool's cap are not freed but reused for the client's next bodies: every body
// still arrives with its own bytes, the pool stays at its cap, and an array that a handler still
// holds is never reused (its bytes stay as they were delivered).
TEST(TcpFrameReader, BodiesBeyondThePoolAreReusedButNeverOneStillHeld) {
    StreamBufferPool::Clear();
    TcpNetwork client;
    std::vector<std::string> got;
    std::set<const void*> seen;
    int fresh = 0;  // bodies in arrays not seen in an earlier round
    ByteArray kept;
    client.ReceivePkgHandle = [&](const ByteArray& b) {
        got.push_back(Str(*b));
        if (seen.insert(b.get()).second) ++fresh;
        if (kept && b.get() == kept.get()) ADD_FAILURE() << "an array still held was handed out again";
        if (!kept && got.size() == 700) kept = b;
    };
    auto round = [&](int r) {
        std::vector<std::string> sent;
        std::string stream;
        for (int i = 0; i < 800; ++i) {
            std::string body(3 + static_cast<size_t>(i % 2), static_cast<char>('a' + (i + r) % 26));
            body[0] = static_cast<char>(r);
            sent.push_back(body);
            stream += Frame(body);
        }
        StreamBuffer buf(static_cast<int>(stream.size()) + 16, false, true);
        buf.CopyFrom(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(), 0, 0, static_cast<int>(stream.size()));
        int count = static_cast<int>(stream.size());
        got.clear();
        fresh = 0;
        client.DoReceive(buf, count);
        client.UpdateNetwork();
        EXPECT_EQ(got, sent);
        EXPECT_EQ(StreamBufferPool::bufferCount(), 501);
        return fresh;
    };
    EXPECT_EQ(round(1), 800);
    ASSERT_NE(kept, nullptr);
    const std::string keptBytes = Str(*kept);
    for (int r : {2, 3}) {
        SCOPED_TRACE(r);
        EXPECT_LE(round(r), 2) << "the 299 bodies beyond the pool's 501 came back, but the one still held";
    }
    EXPECT_EQ(Str(*kept), keptBytes);
    StreamBufferPool::Clear();
}

TEST(TcpNetworkLoopback, DeliversFramesHoweverTheStreamIsCut) {
    struct Case {
        const char* name;
        std::vector<Bytes> writes;  // sent with a pause between them
        std::vector<std::string> bodies;
    };
    std::string big(65535, 'q');
    big[0] = 'A';
    big[65534] = 'Z';
    std::string many;
    std::vector<std::string> manyBodies;
    for (int i = 0; i < 2000; ++i) {
        manyBodies.push_back(std::to_string(i));
        many += Frame(manyBodies.back());
    }
    std::vector<Case> cases = {
        {"two frames in one write", {B({0, 3, 'a', 'b', 'c', 0, 1, 'z'})}, {"abc", "z"}},
        {"body split over writes", {B({0, 5, 'a', 'b'}), B({'c', 'd', 'e'})}, {"abcde"}},
        {"header split over writes", {B({0}), B({3, 'x', 'y', 'z'})}, {"xyz"}},
        {"lengths 0, 1 and 65535", {S(Frame("") + Frame("1") + Frame(big))}, {"", "1", big}},
        {"largest frame byte by byte tail", {S(Frame(big).substr(0, 40000)), S(Frame(big).substr(40000))}, {big}},
        {"many frames in one write", {S(many)}, manyBodies},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackTcpServer srv;
        Recorder rec;
        int peer = rec.ConnectTo(srv);
        for (size_t i = 0; i < c.writes.size(); ++i) {
            LoopbackTcpServer::Send(peer, c.writes[i]);
            if (i + 1 < c.writes.size()) {
                PumpFor([&] { rec.Pump(); }, 30);
                EXPECT_TRUE(rec.bodies.empty()) << "nothing is delivered before the frame is whole";
            }
        }
        ASSERT_TRUE(rec.WaitBodies(c.bodies.size()));
        PumpFor([&] { rec.Pump(); }, 20);
        EXPECT_EQ(rec.bodies, c.bodies);
    }
}

// Bursts longer than the pool holds, across the receive thread and the main thread: every body
// arrives whole and in order, and the later bursts come in arrays the earlier ones left behind.
// Each burst is queued whole before any of it is delivered, so each needs as many arrays at once,
// of the same lengths, whatever the threads' timing: the pool's 501 and the 1,499 kept beyond it
// serve every later burst, and none is made anew.
TEST(TcpNetworkLoopback, LongBurstsReuseTheArraysOfEarlierOnes) {
    StreamBufferPool::Clear();
    LoopbackTcpServer srv;
    Recorder rec;
    int peer = rec.ConnectTo(srv);
    std::set<const void*> seen;
    int fresh = 0;
    rec.client.ReceivePkgHandle = [&](const ByteArray& b) {
        rec.bodies.push_back(Str(*b));
        if (seen.insert(b.get()).second) ++fresh;
    };
    for (int burst = 0; burst < 3; ++burst) {
        SCOPED_TRACE(burst);
        std::vector<std::string> sent;
        std::string stream;
        for (int i = 0; i < 2000; ++i) {
            sent.push_back(std::to_string(burst) + ":" + std::to_string(i));
            stream += Frame(sent.back());
        }
        rec.bodies.clear();
        fresh = 0;
        LoopbackTcpServer::Send(peer, S(stream));
        ASSERT_TRUE(PumpUntil([] {}, [&] { return rec.client.receiveQueue().count() == sent.size(); }));
        ASSERT_TRUE(rec.WaitBodies(sent.size()));
        EXPECT_EQ(rec.bodies, sent);
        EXPECT_EQ(fresh, burst == 0 ? 2000 : 0);
    }
    EXPECT_EQ(StreamBufferPool::bufferCount(), 501);
    StreamBufferPool::Clear();
}

// A peer that sends far more than the scripts take: the received-frame queue never holds more than
// its bounds (in frames, in bytes), the receive thread waits while it is full instead of reading,
// and every frame still arrives, in order, with its bytes.
TEST(TcpNetworkLoopback, AFloodingPeerIsHeldBackAndNothingIsLost) {
    struct Case {
        const char* name;
        size_t frames, bytes;  // the queue's bounds
        int count;             // frames sent
        int (*length)(int i);  // of frame i's body
        bool byBytes;          // the bytes bound is the one reached
    };
    const Case cases[] = {
        {"tiny frames fill the frame bound", 3000, 1 << 20, 200000, [](int i) { return i % 4; }, false},
        {"large frames fill the byte bound", 1 << 20, 256 << 10, 6000, [](int i) { return 900 + i % 200; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackTcpServer srv;
        Recorder rec;
        rec.client.SetReceiveQueueLimits(c.frames, c.bytes);
        int peer = rec.ConnectTo(srv);
        std::string stream;
        std::vector<std::string> sent;
        for (int i = 0; i < c.count; ++i) {
            std::string body(static_cast<size_t>(c.length(i)), static_cast<char>('a' + i % 26));
            if (!body.empty()) body[0] = static_cast<char>(i & 0xFF);
            stream += Frame(body);
            sent.push_back(std::move(body));
        }
        Background sender([&] { LoopbackTcpServer::Send(peer, S(stream)); }, [&] { ::shutdown(peer, SHUT_RDWR); });
        const auto& queue = rec.client.receiveQueue();
        // Nothing is delivered for a while: the queue fills to its bound and stays there.
        ASSERT_TRUE(PumpUntil([] {}, [&] {
            return c.byBytes ? queue.bytes() + 1100 > c.bytes : queue.count() == c.frames;
        }));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_LE(queue.count(), c.frames);
        EXPECT_LE(queue.bytes(), c.bytes);
        ASSERT_TRUE(rec.WaitBodies(sent.size(), 60000));
        sender.Join();
        EXPECT_TRUE(rec.bodies == sent) << "every frame, in order";
        EXPECT_LE(queue.peakCount(), c.frames);
        EXPECT_LE(queue.peakBytes(), c.bytes);
        EXPECT_EQ(rec.events.size(), 1u) << "the link stays up";
        EXPECT_TRUE(rec.client.IsConnect());
    }
}

// With the build's bounds: 100 MiB of 1000-byte frames go through whole and in order.
TEST(TcpNetworkLoopback, HundredMebibytesOfFramesArriveInOrder) {
    LoopbackTcpServer srv;
    Recorder rec;
    int peer = rec.ConnectTo(srv);
    constexpr int kFrames = (100 << 20) / 1002;
    std::string frame = Frame(std::string(1000, 'x'));
    std::string stream;
    stream.reserve(static_cast<size_t>(kFrames) * frame.size());
    for (int i = 0; i < kFrames; ++i) {
        frame[2] = static_cast<char>(i & 0xFF);
        frame[3] = static_cast<char>((i >> 8) & 0xFF);
        frame[4] = static_cast<char>((i >> 16) & 0xFF);
        stream += frame;
    }
    int received = 0;
    bool inOrder = true;
    rec.client.ReceivePkgHandle = [&](const ByteArray& b) {
        const auto& d = *b;
        inOrder = inOrder && d.size() == 1000 && d[0] == (received & 0xFF) && d[1] == ((received >> 8) & 0xFF) &&
                  d[2] == ((received >> 16) & 0xFF) && d[999] == 'x';
        ++received;
    };
    Background sender([&] { LoopbackTcpServer::Send(peer, S(stream)); }, [&] { ::shutdown(peer, SHUT_RDWR); });
    ASSERT_TRUE(PumpUntil([&] { rec.Pump(); }, [&] { return received >= kFrames; }, 120000));
    sender.Join();
    EXPECT_EQ(received, kFrames);
    EXPECT_TRUE(inOrder);
    EXPECT_LE(rec.client.receiveQueue().peakCount(), rec.client.receiveQueue().maxCount());
    EXPECT_LE(rec.client.receiveQueue().peakBytes(), rec.client.receiveQueue().maxBytes());
    EXPECT_EQ(rec.events.size(), 1u);
}

// Out of memory on the receive thread (cutting, queuing, logging): nothing leaves the thread, no
// frame is lost, and the link stays up; the thread waits and cuts again once memory is there.
TEST(TcpNetworkLoopback, OutOfMemoryOnTheReceiveThreadLosesNothing) {
    struct Case {
        const char* name;
        uint64_t everyNth;
        size_t minBytes;
    };
    const Case cases[] = {
        {"every 40th allocation", 40, SIZE_MAX},
        {"every large allocation (the queue's growth)", 0, 16 << 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamBufferPool::Clear();
        LoopbackTcpServer srv;
        Recorder rec;
        int peer = rec.ConnectTo(srv);
        // A first frame: the receive thread has its buffer once it is delivered.
        LoopbackTcpServer::Send(peer, S(Frame("first")));
        ASSERT_TRUE(rec.WaitBodies(1));
        rec.bodies.clear();
        std::string stream;
        std::vector<std::string> sent;
        for (int i = 0; i < 60000; ++i) {
            std::string body(static_cast<size_t>(i % 6), static_cast<char>('a' + i % 26));
            if (!body.empty()) body[0] = static_cast<char>(i & 0xFF);
            stream += Frame(body);
            sent.push_back(std::move(body));
        }
        const Bytes bytes = S(stream);
        engine::testing::LogCapture log;
        {
            AllocationFailures failures(c.everyNth, c.minBytes);
            LoopbackTcpServer::Send(peer, bytes);
            // Delivered a little at a time, so that the queue grows on the receive thread.
            ASSERT_TRUE(PumpUntil([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                rec.Pump();
            }, [&] { return rec.bodies.size() >= sent.size(); }, 60000));
            EXPECT_GT(AllocationFailures::failed(), 0u);
        }
        EXPECT_TRUE(rec.bodies == sent) << "every frame, in order";
        EXPECT_EQ(rec.events.size(), 1u) << "the link stays up";
        EXPECT_TRUE(rec.client.IsConnect());
        rec.client.Close();
        StreamBufferPool::Clear();
    }
}

// A server that answers a connect at once with a frame longer than the receive buffer: the
// scripts see the connect first, then the failure, and the link is closed, every time.
TEST(TcpNetworkLoopback, AFailureRightAfterTheConnectComesAfterItAndEndsTheLink) {
    LoopbackTcpServer srv;
    std::atomic<bool> serving{true};
    const Bytes tooLong = S(Frame(std::string(100, 'x')));
    Background server([&] {
        while (serving) {
            int peer = srv.Accept(50);
            if (peer >= 0) LoopbackTcpServer::Send(peer, tooLong);
        }
    }, [&] { serving = false; });
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        Recorder rec(64);
        rec.client.SetHostPort("127.0.0.1", srv.port());
        rec.client.Connect();
        ASSERT_TRUE(rec.WaitEvents(2));
        ASSERT_TRUE(PumpUntil([] {}, [&] { return rec.client.status() == SOCKSTAT::CLOSED; }, 5000))
            << "a receive failure ends the link";
        EXPECT_FALSE(rec.client.IsConnect());
        EXPECT_EQ(rec.events[0].handler, "connect");
        EXPECT_EQ(rec.events[0].result, 0);
        EXPECT_EQ(rec.events[1].handler, "closed");
        EXPECT_EQ(rec.events[1].result, -4);
        EXPECT_EQ(rec.events[1].msg, "Receive from sever no enough buff size:64");
        if (HasFailure()) break;
    }
}

TEST(TcpNetworkLoopback, FrameLongerThanTheReceiveBufferEndsTheConnection) {
    LoopbackTcpServer srv;
    Recorder rec(64);
    int peer = rec.ConnectTo(srv);
    LoopbackTcpServer::Send(peer, S(Frame(std::string(100, 'x'))));
    ASSERT_TRUE(rec.WaitEvents(2));
    EXPECT_EQ(rec.events[1].handler, "closed");
    EXPECT_EQ(rec.events[1].result, -4);
    EXPECT_EQ(rec.events[1].msg, "Receive from sever no enough buff size:64");
    EXPECT_EQ(rec.client.status(), SOCKSTAT::CLOSED);
    EXPECT_TRUE(rec.bodies.empty());
}

TEST(TcpNetworkLoopback, ServerClosingMidFrameEndsTheConnection) {
    LoopbackTcpServer srv;
    Recorder rec;
    int peer = rec.ConnectTo(srv);
    LoopbackTcpServer::Send(peer, S(Frame("whole") + std::string("\x00\x05" "ab", 4)));
    srv.CloseClient(peer);
    ASSERT_TRUE(rec.WaitEvents(2));
    EXPECT_EQ(rec.events[1].result, -3);
    EXPECT_EQ(rec.events[1].msg, "receive from server 0 bytes,closed it");
    EXPECT_EQ(rec.bodies, std::vector<std::string>{"whole"});
    EXPECT_EQ(rec.client.status(), SOCKSTAT::CLOSED);

    // The socket still exists until Close, which reports the close itself.
    rec.client.Close();
    ASSERT_TRUE(rec.WaitEvents(3));
    EXPECT_EQ(rec.events[2].result, -5);
    EXPECT_EQ(rec.events[2].msg, "Disconnected!");
}

TEST(TcpNetworkLoopback, ConnectToAClosedPortFails) {
    Recorder rec;
    rec.client.SetHostPort("127.0.0.1", ClosedPort());
    rec.client.Connect();
    ASSERT_TRUE(rec.WaitEvents(1));
    EXPECT_EQ(rec.events[0].handler, "connect");
    EXPECT_EQ(rec.events[0].result, -4);
    EXPECT_EQ(rec.events[0].msg, "Connection refused");
    EXPECT_EQ(rec.client.status(), SOCKSTAT::CLOSED);
}

TEST(TcpNetworkLoopback, UnresolvableHostFailsToConnect) {
    Recorder rec;
    rec.client.SetHostPort("bad..name", 80);  // rejected by the resolver itself, no query leaves
    rec.client.Connect();
    ASSERT_TRUE(rec.WaitEvents(1));
    EXPECT_EQ(rec.events[0].result, -4);
    EXPECT_FALSE(rec.events[0].msg.empty());
}

TEST(TcpNetworkLoopback, CloseAndConnectDoNotWaitForAHangingNameLookup) {
    Recorder rec;
    {
        HangingResolver resolver;
        rec.client.SetHostPort("localhost", ClosedPort());
        rec.client.Connect();
        ASSERT_TRUE(resolver.WaitEntered());
        // Connect again while the look-up hangs, then Close: neither waits for it.
        bool returned = ReturnsWithin([&] {
            rec.client.Connect();
            rec.client.Close();
        }, [&] { resolver.Release(); });
        resolver.Release();
        ASSERT_TRUE(returned) << "Connect or Close waited for the name look-up";
    }
    EXPECT_EQ(rec.client.status(), SOCKSTAT::CLOSED);
    PumpFor([&] { rec.Pump(); }, 100);
    for (const Event& e : rec.events) EXPECT_NE(e.result, 0) << "an abandoned look-up never connects";
}

TEST(TcpNetworkLoopback, LocalCloseReportsTheInterruptedReceiveThenTheClose) {
    LoopbackTcpServer srv;
    Recorder rec;
    rec.client.Close();  // no socket yet: nothing
    rec.Pump();
    EXPECT_TRUE(rec.events.empty());

    int peer = rec.ConnectTo(srv);
    rec.client.Close();
    EXPECT_EQ(rec.client.status(), SOCKSTAT::CLOSED);
    EXPECT_EQ(rec.client.ClientSocket(), -1);
    ASSERT_TRUE(rec.WaitEvents(3));
    EXPECT_EQ(rec.events[1].handler, "closed");
    EXPECT_EQ(rec.events[1].result, -3);
    EXPECT_EQ(rec.events[2].handler, "closed");
    EXPECT_EQ(rec.events[2].result, -5);
    EXPECT_EQ(LoopbackTcpServer::Read(peer, 1, 500).size(), 0u) << "the server sees the end of the stream";
}

TEST(TcpNetworkLoopback, ConnectOnAConnectedClientClosesTheOldConnectionFirst) {
    LoopbackTcpServer srv;
    Recorder rec;
    int first = rec.ConnectTo(srv);
    rec.client.Connect();
    int second = srv.Accept();
    ASSERT_GE(second, 0);
    ASSERT_TRUE(rec.WaitEvents(4));
    std::vector<int> codes;
    for (auto& e : rec.events) codes.push_back(e.result);
    EXPECT_EQ(codes, (std::vector<int>{0, -3, -5, 0}));
    EXPECT_TRUE(rec.client.IsConnect());
    EXPECT_EQ(LoopbackTcpServer::Read(first, 1, 500).size(), 0u);
    LoopbackTcpServer::Send(second, S(Frame("new")));
    ASSERT_TRUE(rec.WaitBodies(1));
    EXPECT_EQ(rec.bodies[0], "new");
}

TEST(TcpNetworkLoopback, CloseRacingAConnectNeverLeavesItConnected) {
    LoopbackTcpServer srv;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        Recorder rec;
        rec.client.SetHostPort("127.0.0.1", srv.port());
        rec.client.Connect();
        if (round % 3 == 1) std::this_thread::yield();
        if (round % 3 == 2) std::this_thread::sleep_for(std::chrono::microseconds(50 * round));
        if (round % 2) rec.client.Connect();  // a newer attempt replaces the first
        rec.client.Close();
        PumpFor([&] { rec.Pump(); }, 15);
        EXPECT_EQ(rec.client.status(), SOCKSTAT::CLOSED);
        EXPECT_FALSE(rec.client.IsConnect());
        ASSERT_FALSE(rec.events.empty());
        EXPECT_EQ(rec.events.back().result, -5) << "nothing follows the close";
        while (srv.Accept(0) >= 0) {
        }
    }
}

TEST(TcpNetworkLoopback, SendsArraysInOrderAndReturnsThemToThePool) {
    StreamBufferPool::Clear();
    LoopbackTcpServer srv;
    Recorder rec;
    rec.client.SetHostPort("127.0.0.1", srv.port());
    // Arrays handed over before the connection is up wait in the queue.
    auto early = CustomDataStruct::MakeByteArray(S("early|"));
    rec.client.SendMessage(early);
    rec.client.Connect();
    int peer = srv.Accept();
    ASSERT_TRUE(rec.WaitEvents(1));

    std::vector<CustomDataStruct::ByteArray> sent;
    std::string expected = "early|";
    for (int i = 0; i < 50; ++i) {
        auto a = StreamBufferPool::GetBuffer(4);
        std::string s = "m" + std::to_string(100 + i);
        std::copy(s.begin(), s.end(), a->begin());
        expected += s;
        sent.push_back(a);
        rec.client.SendMessage(a);
    }
    // A large array goes out whole even though the kernel takes it in parts.
    auto large = StreamBufferPool::GetBuffer(3 << 20);
    for (size_t i = 0; i < large->size(); ++i) (*large)[i] = static_cast<uint8_t>(i * 7);
    Bytes largeCopy = *large;
    rec.client.SendMessage(large);

    Bytes got = LoopbackTcpServer::Read(peer, expected.size() + largeCopy.size(), 10000);
    ASSERT_EQ(got.size(), expected.size() + largeCopy.size());
    EXPECT_EQ(Str(Bytes(got.begin(), got.begin() + static_cast<long>(expected.size()))), expected);
    EXPECT_TRUE(std::equal(largeCopy.begin(), largeCopy.end(), got.begin() + static_cast<long>(expected.size())));
    // Every sent array is back in the pool (the count is read under the pool's lock, after the
    // zero-fill on the send thread). On a slow machine the send thread may return an array before
    // the loop above asks for the next one, which then reuses it: count distinct arrays.
    std::set<const void*> distinct;
    for (auto& a : sent) distinct.insert(a.get());
    int expectedPooled = static_cast<int>(distinct.size()) + 2;
    ASSERT_TRUE(PumpUntil([] {}, [&] { return StreamBufferPool::bufferCount() == expectedPooled; }));
    EXPECT_EQ(large->at(0), 0);
    EXPECT_EQ(large->at(7), 0);
    for (auto& a : sent) EXPECT_EQ(*a, Bytes(4, 0)) << "sent arrays are back in the pool, zero-filled";
    EXPECT_EQ(*early, Bytes(6, 0));
}

TEST(TcpNetworkLoopback, SendToAResetPeerReportsAFailureWithoutKillingTheProcess) {
    LoopbackTcpServer srv;
    Recorder rec;
    int peer = rec.ConnectTo(srv);
    // More than the socket buffers hold, so the send is still under way when the peer resets.
    rec.client.SendMessage(StreamBufferPool::GetBuffer(64 << 20));
    ASSERT_EQ(LoopbackTcpServer::Read(peer, 1).size(), 1u);
    srv.CloseClient(peer, /*reset=*/true);
    ASSERT_TRUE(rec.WaitEvents(3, 10000));
    // Both threads fail; which of them sees the reset itself (the other sees its aftermath) is the
    // kernel's choice.
    std::vector<int> codes{rec.events[1].result, rec.events[2].result};
    std::sort(codes.begin(), codes.end());
    EXPECT_TRUE(codes == (std::vector<int>{-4, -2}) || codes == (std::vector<int>{-3, -2})) << codes[0] << " " << codes[1];
    for (size_t i = 1; i < 3; ++i) EXPECT_EQ(rec.events[i].handler, "closed");
    EXPECT_EQ(rec.client.status(), SOCKSTAT::CLOSED);
}

TEST(TcpNetworkDelivery, RaisingHandlerStopsThePassAndEveryArrayGoesBack) {
    StreamBufferPool::Clear();
    TcpNetwork client;
    StreamBuffer buf(64, false, true);
    Bytes input = B({0, 1, 'a', 0, 1, 'b', 0, 1, 'c'});
    buf.CopyFrom(input, 0, 0, 9);
    int held = 9;
    client.DoReceive(buf, held);
    std::vector<std::string> got;
    client.ReceivePkgHandle = [&](const CustomDataStruct::ByteArray& b) {
        got.push_back(Str(*b));
        if (got.size() == 2) throw std::runtime_error("boom");
    };
    engine::testing::LogCapture log;
    client.UpdateNetwork();
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(log.contains("Got the fucking exception :boom"));
    EXPECT_EQ(StreamBufferPool::bufferCount(), 3);
    client.UpdateNetwork();
    EXPECT_EQ(got.size(), 2u) << "the third body was dropped with the pass";
}

TEST(TcpNetworkDelivery, UpdateFromInsideAHandlerDeliversOnlyWhatArrivedSince) {
    StreamBufferPool::Clear();
    TcpNetwork client;
    StreamBuffer buf(64, false, true);
    auto receive = [&](Bytes input) {
        buf.CopyFrom(input, 0, 0, static_cast<int>(input.size()));
        int held = static_cast<int>(input.size());
        client.DoReceive(buf, held);
    };
    receive(B({0, 1, 'a', 0, 1, 'b'}));
    std::vector<std::string> got;
    client.ReceivePkgHandle = [&](const CustomDataStruct::ByteArray& b) {
        got.push_back(Str(*b));
        if (got.back() == "a") {
            receive(B({0, 1, 'c'}));
            client.UpdateNetwork();  // delivers "c" only
            client.UpdateNetwork();  // nothing new
        }
    };
    client.UpdateNetwork();
    EXPECT_EQ(got, (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(StreamBufferPool::bufferCount(), 3) << "every array went back once";
    client.UpdateNetwork();
    EXPECT_EQ(got.size(), 3u);
}

TEST(TcpNetworkDelivery, BodiesWithoutAHandlerAreDropped) {
    TcpNetwork client;
    StreamBuffer buf(64, false, true);
    Bytes input = B({0, 1, 'a'});
    buf.CopyFrom(input, 0, 0, 3);
    int held = 3;
    client.DoReceive(buf, held);
    client.UpdateNetwork();
    int calls = 0;
    client.ReceivePkgHandle = [&](const CustomDataStruct::ByteArray&) { ++calls; };
    client.UpdateNetwork();
    EXPECT_EQ(calls, 0);
}

TEST(TcpNetworkDelivery, EventsKeepTheHandlerTheyWereQueuedWith) {
    Recorder rec;
    rec.client.SetHostPort("127.0.0.1", ClosedPort());
    rec.client.Connect();
    // Replace the handler before delivery: the queued event still goes to the first one. Close
    // waits for the connect attempt, so its event is queued by then.
    ASSERT_TRUE(PumpUntil([] {}, [&] { return rec.client.status() == SOCKSTAT::CLOSED; }));
    rec.client.Close();
    int replaced = 0;
    rec.client.OnConnect = [&](void*, int, const std::string&) { ++replaced; };
    ASSERT_TRUE(rec.WaitEvents(2));
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(rec.events[0].result, -4);
    EXPECT_EQ(rec.events[1].result, -5);
}
