// Messages per second between two KCP engines over the in-memory link, and the mean, 99th
// percentile and worst delivery delay on the link's virtual clock.
//
// Recovery under loss (BM_KcpRecovery): the engine set as nodelay, 10 ms interval, fast resend after
// 2 skipped acknowledgements, no congestion window, with 0%, 10% or 20% of the datagrams dropped
// each way and a 5 ms one-way delay; 32 messages of 64 bytes kept in flight (sent and not yet
// acknowledged), or one message a millisecond (paced). Measured against the same engine's lossless
// run and against an ideal relay (BM_IdealRelay) that hands every message over after the one-way
// delay and frees its place in flight one round trip after it was sent. Every run uses the same
// seeds (fixed iteration count), so the virtual figures repeat exactly from run to run.
// BM_KcpMessages: loss in percent, settings (0 normal, 1 fast), message size in bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "tests/net/KcpLink.h"

namespace {

constexpr int kLatencyMs = 5;
constexpr uint32_t kStreamMessages = 5000;
constexpr int kRecoveryIterations = 20;

// Delay figures of a run: mean, 99th percentile and worst, in virtual milliseconds.
void ReportDelays(benchmark::State& state, std::vector<uint32_t>& delays, uint64_t virtualMs) {
    double sum = 0;
    for (uint32_t d : delays) sum += d;
    const size_t n = delays.size();
    state.SetItemsProcessed(static_cast<int64_t>(n));
    state.counters["mean_delay_ms"] = n ? sum / static_cast<double>(n) : 0;
    if (n) {
        auto p99 = delays.begin() + static_cast<std::ptrdiff_t>((n - 1) * 99 / 100);
        std::nth_element(delays.begin(), p99, delays.end());
        state.counters["p99_delay_ms"] = *p99;
        state.counters["worst_delay_ms"] = *std::max_element(delays.begin(), delays.end());
    }
    state.counters["virtual_msgs_per_s"] = virtualMs ? 1000.0 * static_cast<double>(n) / static_cast<double>(virtualMs) : 0;
}

// Sends count messages of size bytes from one engine of the pair to the other per iteration (window
// 0: paced, one a millisecond; else at most window messages waiting to be acknowledged) and reports
// messages/s and the delivery delays on the link's virtual clock. configure(engine) adjusts both
// engines of each pair.
template <class Configure>
void RunStream(benchmark::State& state, kcp_test::LinkConditions cond, kcp_test::Settings settings, Configure configure,
               uint32_t seed, uint32_t count, size_t size, int window) {
    std::vector<uint32_t> delays;
    uint64_t virtualMs = 0, timeouts = 0, fast = 0, early = 0;
    std::vector<uint8_t> buf(1 << 16);
    for (auto _ : state) {
        kcp_test::KcpPair pair(cond, settings, seed++);
        configure(pair.a());
        configure(pair.b());
        std::vector<uint32_t> sentAt(count);
        uint32_t sent = 0, got = 0;
        // Each millisecond: what is due arrives, the receiver reads, the sender fills its window
        // (or sends its paced message), then both engines are updated.
        while (got < count && pair.now() < 3600000) {
            pair.Deliver();
            for (int n; (n = pair.b().Recv(buf.data(), static_cast<int>(buf.size()))) >= 0;)
                delays.push_back(pair.now() - sentAt[got++]);
            while (sent < count && (window == 0 ? sent < pair.now() : pair.a().WaitSnd() < window)) {
                auto m = kcp_test::MakeMessage(sent, size);
                pair.a().Send(m.data(), static_cast<int>(m.size()));
                sentAt[sent++] = pair.now();
            }
            pair.Update();
        }
        virtualMs += pair.now();
        timeouts += pair.a().retransmissions();
        fast += pair.a().fastRetransmissions();
        early += pair.a().earlyRetransmissions();
    }
    // Retransmissions of the sending engine per 1,000 messages, by kind.
    auto perThousand = [&](uint64_t n) { return delays.empty() ? 0 : 1000.0 * static_cast<double>(n) / static_cast<double>(delays.size()); };
    state.counters["timeouts_per_1k"] = perThousand(timeouts);
    state.counters["fast_per_1k"] = perThousand(fast);
    state.counters["early_per_1k"] = perThousand(early);
    ReportDelays(state, delays, virtualMs);
}

void BM_KcpMessages(benchmark::State& state) {
    const double loss = static_cast<double>(state.range(0)) / 100.0;
    const auto settings = state.range(1) ? kcp_test::Settings::Fast : kcp_test::Settings::Normal;
    const size_t size = static_cast<size_t>(state.range(2));
    RunStream(state, {loss, 0, 5, 0}, settings, [](Networks::kcp::Kcp&) {}, 7, 2000, size, 64);
}

// Arguments: loss in percent each way, messages in flight (0: paced), quick recovery (0 off: the
// standard engine; 1 on).
void BM_KcpRecovery(benchmark::State& state) {
    const double loss = static_cast<double>(state.range(0)) / 100.0;
    const bool quick = state.range(2) != 0;
    auto settings = [quick](Networks::kcp::Kcp& k) {
        k.NoDelay(1, 10, 2, 1);
        k.WndSize(64, 128);
        k.SetQuickRecovery(quick);
    };
    RunStream(state, {loss, 0, kLatencyMs, 0}, kcp_test::Settings::Normal, settings, 11, kStreamMessages, 64,
              static_cast<int>(state.range(1)));
}

// The ideal relay: every message arrives after the one-way delay, none is lost, and its place in
// flight is free again one round trip after it was sent. Argument: messages in flight (0: paced).
void BM_IdealRelay(benchmark::State& state) {
    const uint32_t window = static_cast<uint32_t>(state.range(0));
    std::vector<uint32_t> delays;
    uint64_t virtualMs = 0;
    for (auto _ : state) {
        uint32_t now = 0, sent = 0, got = 0, freed = 0;
        std::vector<uint32_t> at(kStreamMessages);
        while (got < kStreamMessages) {
            while (freed < sent && at[freed] + 2 * kLatencyMs <= now) ++freed;
            while (sent < kStreamMessages && (window == 0 ? sent <= now : sent - freed < window)) at[sent++] = now;
            ++now;
            while (got < sent && at[got] + kLatencyMs <= now) {
                delays.push_back(now - at[got]);
                ++got;
            }
        }
        virtualMs += now;
        benchmark::DoNotOptimize(delays.data());
    }
    ReportDelays(state, delays, virtualMs);
}

}  // namespace

BENCHMARK(BM_KcpRecovery)
    ->ArgNames({"loss%", "inflight", "quick"})
    ->ArgsProduct({{0, 10, 20}, {32, 0}, {0, 1}})
    ->Iterations(kRecoveryIterations)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdealRelay)->ArgNames({"inflight"})->Arg(32)->Arg(0)->Iterations(kRecoveryIterations)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_KcpMessages)
    ->ArgNames({"loss%", "fast", "bytes"})
    ->Args({0, 0, 64})
    ->Args({0, 1, 64})
    ->Args({10, 0, 64})
    ->Args({10, 1, 64})
    ->Args({0, 1, 4000})
    ->Args({10, 1, 4000})
    ->Unit(benchmark::kMillisecond);
