#pragma once
// A rectangular tutorial spotlight on the "TipsLayer" canvas: the hole opens over the whole canvas
// at SetTarget and fits the target at StartShrinkAnimation; Set4Target places four holes of one size.
#include <memory>

#include "engine/GameObject.h"

namespace engine {
class Canvas;
class Material;
class RectTransform;
}
namespace Guidence { class EventPermeate; }

class RectGuidanceController : public engine::MonoBehaviour {
    GLYPH_OBJECT(RectGuidanceController, engine::MonoBehaviour)
public:
    engine::Handle<engine::RectTransform> target;
    engine::Vector2 center;
    float maskMargin = 10;
    float top = 0, bottom = 0, left = 0, right = 0;

    void SetTarget(engine::RectTransform* newTarget);
    void Set4Target(engine::RectTransform* target1, engine::RectTransform* target2, engine::RectTransform* target3,
                    engine::RectTransform* target4);
    void StartShrinkAnimation();
    void SetMaskMargin(float margin) { maskMargin = margin; }
    void SetTipsPadding(float t, float b, float l, float r) { top = t; bottom = b; left = l; right = r; }

    // Fields: target (reference), maskMargin.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

private:
    engine::Handle<engine::Canvas> canvas;
    float _targetOffsetX = 0, _targetOffsetY = 0;
    std::shared_ptr<engine::Material> _material;
    float _currentOffsetX = 0, _currentOffsetY = 0;
    engine::Handle<Guidence::EventPermeate> _eventPenetrate;

    // Canvas, material and blocker, each only when unset; false (after a warning) when the canvas
    // or the material cannot be had.
    bool SetUp();
    // Measures t into the target offsets and center.
    void MeasureInto(const engine::RectTransform& t);
};
