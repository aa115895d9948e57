#pragma once
// A circular tutorial spotlight: the hole opens from the whole "NormalLayer" canvas and shrinks
// onto the target element; the click-through blocker on the same object is pointed at the target.
#include <array>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Tween.h"

namespace engine {
class Canvas;
class Material;
class RectTransform;
}
namespace Guidence { class EventPermeate; }

class CircleGuidanceController : public engine::MonoBehaviour {
    GLYPH_OBJECT(CircleGuidanceController, engine::MonoBehaviour)
public:
    engine::Handle<engine::RectTransform> target;
    float maskMargin = 0;
    float top = 0, bottom = 0, left = 0, right = 0;

    void SetTarget(engine::RectTransform* newTarget);
    // Measures the target again, writes the centre and the open radius, and starts the shrink.
    void RefreshMask();
    void SetMaskMargin(float margin) { maskMargin = margin; }
    void SetTipsPadding(float t, float b, float l, float r) { top = t; bottom = b; left = l; right = r; }

    float radius() const { return _radius; }
    float shrinkTime() const { return _shrinkTime; }

    // Fields: target (reference), maskMargin, shrinkTime.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Awake() override;

private:
    engine::Handle<engine::Canvas> canvas;
    float _radius = 0;
    std::shared_ptr<engine::Material> _material;
    float _currentRadius = 0;
    float _shrinkTime = 0.5f;
    engine::Handle<Guidence::EventPermeate> _eventPenetrate;
    engine::Sequence::Ptr sequence;
};
