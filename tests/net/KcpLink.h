#pragma once
// Two KCP engines joined by an in-memory datagram link that can drop, duplicate, delay and
// reorder packets, on a virtual millisecond clock. Used by the tests and the benchmarks.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "net/Kcp.h"

namespace kcp_test {

struct LinkConditions {
    double loss = 0;        // chance a datagram is dropped
    double duplicate = 0;   // chance it is delivered twice
    int latencyMs = 5;      // base one-way delay
    int jitterMs = 0;       // extra random delay 0..jitter (reorders datagrams)
};

enum class Settings { Normal, Fast };

// The engine settings: Fast as the client uses them, Normal the engine's defaults.
inline void Apply(Networks::kcp::Kcp& k, Settings s) {
    if (s == Settings::Fast) {
        k.NoDelay(1, 10, 3, 1);
        k.SetMinRto(30);
        k.WndSize(64, 128);
    }
}

class KcpPair {
public:
    KcpPair(LinkConditions cond, Settings settings, uint32_t seed = 1)
        : cond_(cond), rng_(seed), a_(0, nullptr), b_(0, nullptr) {
        Apply(a_, settings);
        Apply(b_, settings);
        a_.SetOutput([this](const uint8_t* d, int n) { Carry(0, d, n); });
        b_.SetOutput([this](const uint8_t* d, int n) { Carry(1, d, n); });
    }

    Networks::kcp::Kcp& a() { return a_; }
    Networks::kcp::Kcp& b() { return b_; }
    uint32_t now() const { return now_; }
    // Called with (from side, datagram) for every datagram sent; answer false to drop it.
    std::function<bool(int side, const std::vector<uint8_t>&)> filter;
    uint64_t datagrams() const { return datagrams_; }

    // One millisecond: deliver what is due, then update both engines.
    void Tick() {
        Deliver();
        Update();
    }
    // The two halves of a tick: the clock moves on and what is due arrives; then both engines are
    // updated (a caller may act between the two, as an application reading its input first would).
    void Deliver() {
        ++now_;
        auto end = inflight_.upper_bound(now_);
        std::vector<std::pair<int, std::vector<uint8_t>>> due;
        for (auto it = inflight_.begin(); it != end; ++it) due.push_back(std::move(it->second));
        inflight_.erase(inflight_.begin(), end);
        for (auto& [to, d] : due) (to == 0 ? a_ : b_).Input(d.data(), static_cast<long>(d.size()));
    }
    void Update() {
        a_.Update(now_);
        b_.Update(now_);
    }

private:
    void Carry(int from, const uint8_t* d, int n) {
        ++datagrams_;
        std::vector<uint8_t> bytes(d, d + n);
        if (filter && !filter(from, bytes)) return;
        std::uniform_real_distribution<double> u(0, 1);
        if (u(rng_) < cond_.loss) return;
        int copies = u(rng_) < cond_.duplicate ? 2 : 1;
        for (int i = 0; i < copies; ++i) {
            int delay = cond_.latencyMs + (cond_.jitterMs > 0 ? std::uniform_int_distribution<int>(0, cond_.jitterMs)(rng_) : 0);
            inflight_.emplace(now_ + static_cast<uint32_t>(delay), std::make_pair(1 - from, bytes));
        }
    }

    LinkConditions cond_;
    std::mt19937 rng_;
    Networks::kcp::Kcp a_, b_;
    uint32_t now_ = 0;
    uint64_t datagrams_ = 0;
    std::multimap<uint32_t, std::pair<int, std::vector<uint8_t>>> inflight_;
};

// A message whose bytes tell its number and size, so order and content can be checked.
inline std::vector<uint8_t> MakeMessage(uint32_t index, size_t size) {
    std::vector<uint8_t> m(size);
    for (size_t i = 0; i < size; ++i) m[i] = static_cast<uint8_t>(index * 31 + i);
    if (size >= 4)
        for (int i = 0; i < 4; ++i) m[static_cast<size_t>(i)] = static_cast<uint8_t>(index >> (8 * i));
    return m;
}

}  // namespace kcp_test
