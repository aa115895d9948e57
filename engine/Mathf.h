#pragma once
// Scalar helpers shared by the engine's UI and the components built on it.
#include <cmath>

namespace engine {

struct Mathf {
    // The smoothed approach of a value toward a target (critically damped spring, no speed limit):
    // the next value after dt seconds; velocity carries over between calls.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
        smoothTime = smoothTime < 0.0001f ? 0.0001f : smoothTime;
        float omega = 2 / smoothTime;
        float x = omega * dt;
        float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
        float change = current - target;
        float temp = (velocity + omega * change) * dt;
        velocity = (velocity - omega * temp) * e;
        float out = target + (change + temp) * e;
        if ((target - current > 0) == (out > target)) {
            out = target;
            velocity = dt > 0 ? (out - target) / dt : 0;
        }
        return out;
    }
    // Equal within 0.000001 of the larger magnitude (or eight times the smallest positive float).
    static bool Approximately(float a, float b) {
        float m = std::fmax(std::fabs(a), std::fabs(b));
        return std::fabs(b - a) < std::fmax(0.000001f * m, 1.121039e-44f);
    }
};

}  // namespace engine
