#pragma once
// Waits of the ad units, measured in scaled game time at the per-frame update point: a wait stands
// still while the time scale is 0. Main thread only.
#include <functional>

namespace ads_tasks {
// Runs fn once `seconds` of scaled game time have passed after the current frame.
void Delay(float seconds, std::function<void()> fn);
}  // namespace ads_tasks
