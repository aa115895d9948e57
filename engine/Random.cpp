#include "engine/Random.h"

#include <random>

namespace engine {

namespace {
// xorshift64*: small and the same on every platform.
uint64_t& State() {
    static uint64_t s = [] {
        std::random_device rd;
        uint64_t v = (static_cast<uint64_t>(rd()) << 32) ^ rd();
        return v ? v : 0x9E3779B97F4A7C15ull;
    }();
    return s;
}
uint64_t Next() {
    uint64_t& s = State();
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    return s * 0x2545F4914F6CDD1Dull;
}
}  // namespace

void Random::InitState(uint32_t seed) {
    // Spread the seed so that nearby seeds start far apart; never the all-zero state.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    State() = z ? z : 1;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(((Next() >> 32) * span) >> 32));
}

float Random::value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace engine
