#include "ui/CircleGuidanceController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Serialization.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/JsonFields.h"
#include "engine/ui/RectTransform.h"
#include "ui/EventPermeate.h"
#include "ui/SpotlightGeometry.h"

using namespace engine;

void CircleGuidanceController::Awake() {
    _eventPenetrate = Handle<Guidence::EventPermeate>(GetComponent<Guidence::EventPermeate>());
}

void CircleGuidanceController::SetTarget(RectTransform* newTarget) {
    target = Handle<RectTransform>(newTarget);
    if (!newTarget) {
        Debug::LogWarning("CircleGuidanceController.SetTarget: no target");
        return;
    }
    if (!_eventPenetrate) _eventPenetrate = Handle<Guidence::EventPermeate>(GetComponent<Guidence::EventPermeate>());
    if (auto* blocker = _eventPenetrate.get()) blocker->SetTarget(newTarget->gameObject());
    RefreshMask();
}

void CircleGuidanceController::RefreshMask() {
    RectTransform* t = target.get();
    if (!t) {
        Debug::LogWarning("CircleGuidanceController.RefreshMask: no target");
        return;
    }
    Canvas* c = spotlight::NamedCanvas("NormalLayer", "CircleGuidanceController");
    canvas = Handle<Canvas>(c);
    if (!c) return;
    auto material = spotlight::ImageMaterial(*this, "CircleGuidanceController");
    if (!material) return;
    _material = material;
    const Camera* cam = c->GetComponent<Camera>();

    spotlight::Measure m = spotlight::MeasureTarget(*t, *c, cam);
    _radius = m.radius();
    material->SetVector("_Center", spotlight::Center4(m.center));
    for (const Vector2& corner : spotlight::CanvasCorners(*c, cam))
        _currentRadius = std::max(_currentRadius, spotlight::Distance(m.center, corner));
    material->SetFloat("_Slider", _currentRadius);

    // The shrink: a running one is dropped where it is and a new one starts from the present radius.
    if (sequence) sequence->Kill();
    sequence = Tweens::NewSequence();
    auto tween = Tweens::MakeFloat([this] { return _currentRadius; },
                                   [this](float v) {
                                       _currentRadius = v;
                                       if (_material) _material->SetFloat("_Slider", v);
                                   },
                                   _radius + maskMargin, _shrinkTime);
    sequence->Append(tween);
    sequence->SetLink(this).OnComplete([this] { sequence.reset(); });
}

void CircleGuidanceController::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    if (auto it = f.find("target"); it != f.end()) target = Handle<RectTransform>(dynamic_cast<RectTransform*>(ctx.ResolveComponent(*it)));
    fields::Get(f, "maskMargin", maskMargin);
    fields::Get(f, "shrinkTime", _shrinkTime);
}
