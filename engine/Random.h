#pragma once
// The engine's uniform random source: seedable, the same sequence for the same seed everywhere
// (its own generator and ranges, not the standard library's distributions). Main thread.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // A whole number in [min, max) (max excluded); min when the range is empty.
    static int Range(int min, int max);
    // A number in [min, max] (both included).
    static float Range(float min, float max);
    // A number in [0, 1].
    static float value();
};

}  // namespace engine
