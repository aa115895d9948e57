#pragma once
// Spins its object about an axis of its own space at a fixed rate.
#include "engine/GameObject.h"

class Rotation : public engine::MonoBehaviour {
    GLYPH_OBJECT(Rotation, engine::MonoBehaviour)
public:
    engine::Vector3 axis{0, 1, 0};
    float angle = 10;  // degrees per second

    // Fields: axis [x, y, z], angle.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Update() override;
};
