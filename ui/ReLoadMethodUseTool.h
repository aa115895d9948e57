#pragma once
// Gives scripts the camera's screen-to-world conversion through one overload.
#include "engine/GameObject.h"

namespace engine { class Camera; }

class ReLoadMethodUseTool : public engine::MonoBehaviour {
    GLYPH_OBJECT(ReLoadMethodUseTool, engine::MonoBehaviour)
public:
    // Throws std::invalid_argument without a camera.
    static engine::Vector3 ScreenToWorldPoint(engine::Camera* camera, const engine::Vector3& position);
};
