#pragma once
// Reflection helpers kept for the scripts' interface; they compute nothing.
#include <string>

class CollisionUtil {
public:
    static std::string RectAndCircleReflect(float rectx1, float recty1, float rectx2, float recty2, float centerx,
                                            float centery, float vecx, float vecy) {
        return {};
    }
    static std::string CircleAndCircleReflect(float centerx1, float centery1, float centerx2, float centery2, float speedA,
                                              float speedB, float vecx, float vecy) {
        return {};
    }
};
