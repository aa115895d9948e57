#include "ui/Rotation.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/Serialization.h"
#include "engine/ui/JsonFields.h"

using namespace engine;

void Rotation::Update() {
    const Vector3 n = axis.normalized();
    if (n.magnitude() == 0) return;  // no axis: no turn
    const float half = angle * Time::deltaTime() * 3.14159265358979f / 360.0f;
    const float s = std::sin(half);
    // Turning in the object's own space: the new rotation follows the current one.
    transform()->set_localRotation(transform()->localRotation() * Quaternion(n.x * s, n.y * s, n.z * s, std::cos(half)));
}

void Rotation::Deserialize(const nlohmann::json& f, SerializationContext&) {
    fields::Vec3(f, "axis", axis);
    fields::Get(f, "angle", angle);
}
