#pragma once
// The device performance tiers stored under the preference "quality".
struct Quality {
    static constexpr int HIGH_QUALITY = 400;
    static constexpr int MIDDLE_QUALITY = 300;
    static constexpr int LOW_QUALITY = 200;
};
