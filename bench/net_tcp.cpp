// Frames per second received through the TCP client (receive thread, frame reader, pooled bodies,
// delivery by UpdateNetwork) against one-thread loops over the same kind of loopback stream: the
// plain loop only cuts the frames; the honest one also copies each body into an array of its own
// and calls a handler with it, the work the client does for each frame. Arguments: body length in
// bytes, frames per burst (20,000 outrun the pool's 501 arrays; 400 fit in it).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "net/TcpNetwork.h"
#include "tests/net/NetTestUtil.h"

namespace {

// The frames of one iteration, back to back.
std::vector<uint8_t> Stream(int body, int frameCount) {
    std::vector<uint8_t> s;
    s.reserve(static_cast<size_t>(frameCount) * static_cast<size_t>(body + 2));
    for (int i = 0; i < frameCount; ++i) {
        s.push_back(static_cast<uint8_t>(body >> 8));
        s.push_back(static_cast<uint8_t>(body & 0xFF));
        for (int j = 0; j < body; ++j) s.push_back(static_cast<uint8_t>(i + j));
    }
    return s;
}

void BM_TcpClientFrames(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    const int body = static_cast<int>(state.range(0));
    const int frameCount = static_cast<int>(state.range(1));
    auto stream = Stream(body, frameCount);
    net_test::LoopbackTcpServer srv;
    Networks::TcpNetwork client;
    std::atomic<bool> connected{false};
    long received = 0;
    client.OnConnect = [&](Networks::NetworkBase*, int r, const std::string&) { connected = r == 0; };
    client.ReceivePkgHandle = [&](const CustomDataStruct::ByteArray&) { ++received; };
    client.SetHostPort("127.0.0.1", srv.port());
    client.Connect();
    int peer = srv.Accept();
    while (!connected) client.UpdateNetwork();
    for (auto _ : state) {
        received = 0;
        std::thread sender([&] { net_test::LoopbackTcpServer::Send(peer, stream); });
        while (received < frameCount) {
            const long before = received;
            client.UpdateNetwork();
            // Nothing arrived: a polite spin (a yield can hand the core away for a whole time slice).
            if (received == before) __builtin_ia32_pause();
        }
        sender.join();
    }
    state.SetItemsProcessed(state.iterations() * frameCount);
    client.Close();
}

// The one-thread baseline: connects to a loopback server, then per iteration receives a burst,
// cuts it into frames and hands each frame's body (start, length) to onFrame.
template <class OnFrame>
void RecvLoop(benchmark::State& state, OnFrame onFrame) {
    const int body = static_cast<int>(state.range(0));
    const int frameCount = static_cast<int>(state.range(1));
    auto stream = Stream(body, frameCount);
    net_test::LoopbackTcpServer srv;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(srv.port()));
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int peer = srv.Accept();
    std::vector<uint8_t> buf(524288);
    for (auto _ : state) {
        std::thread sender([&] { net_test::LoopbackTcpServer::Send(peer, stream); });
        long frames = 0;
        size_t held = 0;
        while (frames < frameCount) {
            ssize_t n = ::recv(fd, buf.data() + held, buf.size() - held, 0);
            if (n <= 0) break;
            held += static_cast<size_t>(n);
            size_t off = 0;
            while (held - off >= 2) {
                size_t len = (static_cast<size_t>(buf[off]) << 8) | buf[off + 1];
                if (held - off < len + 2) break;
                onFrame(buf.data() + off + 2, len);
                ++frames;
                off += len + 2;
            }
            std::memmove(buf.data(), buf.data() + off, held - off);
            held -= off;
        }
        sender.join();
    }
    state.SetItemsProcessed(state.iterations() * frameCount);
    ::close(fd);
}

// Only cuts the frames.
void BM_PlainRecvLoop(benchmark::State& state) {
    RecvLoop(state, [](const uint8_t* body, size_t) { benchmark::DoNotOptimize(*body); });
}

// Also copies each body into a new array and calls a handler with it.
void BM_HonestRecvLoop(benchmark::State& state) {
    long received = 0;
    std::function<void(const std::vector<uint8_t>&)> handler = [&](const std::vector<uint8_t>& b) {
        benchmark::DoNotOptimize(b.data());
        ++received;
    };
    RecvLoop(state, [&](const uint8_t* body, size_t len) { handler(std::vector<uint8_t>(body, body + len)); });
    benchmark::DoNotOptimize(received);
}

// The cases every loop runs, so that each figure has its baselines beside it.
void Bursts(benchmark::internal::Benchmark* b) {
    b->ArgNames({"bytes", "frames"})->Args({16, 20000})->Args({256, 20000})->Args({4096, 20000})->Args({16, 400});
    b->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_TcpClientFrames)->Apply(&Bursts);
BENCHMARK(BM_PlainRecvLoop)->Apply(&Bursts);
BENCHMARK(BM_HonestRecvLoop)->Apply(&Bursts);

}  // namespace
