// Messages per second between two KCP engines over the in-memory link, and the mean and worst
// delivery delay on the link's virtual clock, with 0% and 10% loss, normal and fast settings.
// Arguments: loss in percent, settings (0 normal, 1 fast), message size in bytes.
//
// Recovery under loss: the engine set as nodelay, 10 ms interval, fast resend after 2 skipped
// acknowledgements, no congestion window (send window 64, receive window 128), with 10% of the
// datagrams dropped each way, against the same engine on a lossless link and against an ideal relay
// that hands every message over after the link's one-way delay. One paced stream (one 64-byte
// message a millisecond) for messages/s and mean delay, one saturating stream (as many as the send
// window takes) for the rate the engine sustains.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "tests/net/KcpLink.h"

namespace {

constexpr int kLatencyMs = 5;
constexpr uint32_t kStreamMessages = 5000;

// Sends count messages of size bytes from one engine of the pair to the other per iteration (paced:
// one a millisecond; else as many as a send window of 64 takes) and reports messages/s and the
// delivery delays on the link's virtual clock. configure(engine) adjusts both engines of each pair.
template <class Configure>
void RunStream(benchmark::State& state, kcp_test::LinkConditions cond, kcp_test::Settings settings, Configure configure,
               uint32_t seed, uint32_t count, size_t size, bool paced) {
    double delaySum = 0;
    uint32_t delayWorst = 0;
    uint64_t delivered = 0, virtualMs = 0;
    std::vector<uint8_t> buf(1 << 16);
    for (auto _ : state) {
        kcp_test::KcpPair pair(cond, settings, seed++);
        configure(pair.a());
        configure(pair.b());
        std::vector<uint32_t> sentAt(count);
        uint32_t sent = 0, got = 0;
        while (got < count && pair.now() < 3600000) {
            while (sent < count && (paced ? sent <= pair.now() : pair.a().WaitSnd() < 64)) {
                auto m = kcp_test::MakeMessage(sent, size);
                pair.a().Send(m.data(), static_cast<int>(m.size()));
                sentAt[sent++] = pair.now();
            }
            pair.Tick();
            for (int n; (n = pair.b().Recv(buf.data(), static_cast<int>(buf.size()))) >= 0;) {
                uint32_t delay = pair.now() - sentAt[got++];
                delaySum += delay;
                delayWorst = std::max(delayWorst, delay);
            }
        }
        delivered += got;
        virtualMs += pair.now();
    }
    state.SetItemsProcessed(static_cast<int64_t>(delivered));
    state.counters["mean_delay_ms"] = delivered ? delaySum / static_cast<double>(delivered) : 0;
    state.counters["worst_delay_ms"] = delayWorst;
    state.counters["virtual_msgs_per_s"] = virtualMs ? 1000.0 * static_cast<double>(delivered) / static_cast<double>(virtualMs) : 0;
}

void BM_KcpMessages(benchmark::State& state) {
    const double loss = static_cast<double>(state.range(0)) / 100.0;
    const auto settings = state.range(1) ? kcp_test::Settings::Fast : kcp_test::Settings::Normal;
    const size_t size = static_cast<size_t>(state.range(2));
    RunStream(state, {loss, 0, 5, 0}, settings, [](Networks::kcp::Kcp&) {}, 7, 2000, size, false);
}

void RecoverySettings(Networks::kcp::Kcp& k) {
    k.NoDelay(1, 10, 2, 1);
    k.WndSize(64, 128);
}

// Arguments: loss in percent each way, paced (1) or saturating (0).
void BM_KcpRecovery(benchmark::State& state) {
    const double loss = static_cast<double>(state.range(0)) / 100.0;
    const bool paced = state.range(1) != 0;
    RunStream(state, {loss, 0, kLatencyMs, 0}, kcp_test::Settings::Normal, &RecoverySettings, 11, kStreamMessages, 64, paced);
}

// The ideal relay for the paced stream: every message arrives after the one-way delay, none lost.
void BM_IdealRelay(benchmark::State& state) {
    double delaySum = 0;
    uint64_t delivered = 0, virtualMs = 0;
    for (auto _ : state) {
        std::deque<std::pair<uint32_t, uint32_t>> inflight;  // due time, sent time
        uint32_t now = 0, sent = 0, got = 0;
        while (got < kStreamMessages) {
            while (sent < kStreamMessages && sent <= now) inflight.emplace_back(now + kLatencyMs, now), ++sent;
            ++now;
            while (!inflight.empty() && inflight.front().first <= now) {
                delaySum += now - inflight.front().second;
                inflight.pop_front();
                ++got;
            }
        }
        delivered += got;
        virtualMs += now;
        benchmark::DoNotOptimize(delaySum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(delivered));
    state.counters["mean_delay_ms"] = delivered ? delaySum / static_cast<double>(delivered) : 0;
    state.counters["virtual_msgs_per_s"] = virtualMs ? 1000.0 * static_cast<double>(delivered) / static_cast<double>(virtualMs) : 0;
}

}  // namespace

BENCHMARK(BM_KcpRecovery)->ArgNames({"loss%", "paced"})->Args({0, 1})->Args({10, 1})->Args({0, 0})->Args({10, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdealRelay)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_KcpMessages)
    ->ArgNames({"loss%", "fast", "bytes"})
    ->Args({0, 0, 64})
    ->Args({0, 1, 64})
    ->Args({10, 0, 64})
    ->Args({10, 1, 64})
    ->Args({0, 1, 4000})
    ->Args({10, 1, 4000})
    ->Unit(benchmark::kMillisecond);
