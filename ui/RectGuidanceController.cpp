/*
 * Drives a spotlight by writing four centres and two half sizes into a material. SetTarget
 * measures one target and starts from a wide size, and StartShrinkAnimation then applies the
 * measured one. Set4Target gives each of four targets its own centre and writes a single size for
 * them all. Both target methods run SetUp first, as measuring needs the canvas.
 */
#include "ui/RectGuidanceController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Serialization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/JsonFields.h"
#include "engine/ui/RectTransform.h"
#include "ui/EventPermeate.h"
#include "ui/SpotlightGeometry.h"

using namespace engine;

static const char* const kCenters[4] = {"_Center1", "_Center2", "_Center3", "_Center4"};

// Only empty members are looked up, so repeated calls are cheap and a failed lookup is tried
// again. The event blocker is optional and does not affect the result.
bool RectGuidanceController::SetUp() {
    if (!canvas) canvas = Handle<Canvas>(spotlight::NamedCanvas("TipsLayer", "RectGuidanceController"));
    if (!_material) _material = spotlight::ImageMaterial(*this, "RectGuidanceController");
    if (!_eventPenetrate) _eventPenetrate = Handle<Guidence::EventPermeate>(GetComponent<Guidence::EventPermeate>());
    return canvas && _material;
}

// Dereferences the canvas unchecked, so SetUp must have succeeded. Each call overwrites the
// offsets and centre of the one before.
void RectGuidanceController::MeasureInto(const RectTransform& t) {
    spotlight::Measure m = spotlight::MeasureTarget(t, *canvas.get(), nullptr);
    _targetOffsetX = m.halfWidth();
    _targetOffsetY = m.halfHeight();
    center = m.center;
}

void RectGuidanceController::SetTarget(RectTransform* newTarget) {
    if (!SetUp()) return;
    if (!newTarget) {
        Debug::LogWarning("RectGuidanceController.SetTarget: no target");
        return;
    }
    target = Handle<RectTransform>(newTarget);
    if (auto* blocker = _eventPenetrate.get()) blocker->SetTarget(newTarget->gameObject());

    MeasureInto(*newTarget);
    // A material assigned to the image takes precedence over the one SetUp found.
    if (auto* img = GetComponent<Image>(); img && img->assignedMaterial()) _material = img->assignedMaterial();
    // A single target fills all four slots, which also replaces centres left by Set4Target.
    for (const char* name : kCenters) _material->SetVector(name, spotlight::Center4(center));
    auto corners = spotlight::CanvasCorners(*canvas.get(), nullptr);
    // The present size takes part in the maximum, so it can only grow here: with corner distances
    // of 500 and 700, a size of 300 becomes 700 and one of 900 stays.
    _currentOffsetX = std::max({_currentOffsetX, spotlight::Distance(center, corners[0]), spotlight::Distance(center, corners[2])});
    _currentOffsetY = std::max({_currentOffsetY, spotlight::Distance(center, corners[1]), spotlight::Distance(center, corners[3])});
    _material->SetFloat("_SliderX", _currentOffsetX);
    _material->SetFloat("_SliderY", _currentOffsetY);
}

// Takes over the measured size in one step, so SetTarget has to come first to provide it.
void RectGuidanceController::StartShrinkAnimation() {
    _currentOffsetX = _targetOffsetX;
    _currentOffsetY = _targetOffsetY;
    if (!_material) return;
    _material->SetFloat("_SliderX", _currentOffsetX);
    _material->SetFloat("_SliderY", _currentOffsetY);
}

void RectGuidanceController::Set4Target(RectTransform* t1, RectTransform* t2, RectTransform* t3, RectTransform* t4) {
    if (!SetUp()) return;
    RectTransform* targets[4] = {t1, t2, t3, t4};
    // All four are checked before the first write, so an incomplete call leaves the material's
    // values alone.
    if (!t1 || !t2 || !t3 || !t4) {
        Debug::LogWarning("RectGuidanceController.Set4Target: a target is missing");
        return;
    }
    float firstX = 0, firstY = 0;
    for (int i = 0; i < 4; ++i) {
        MeasureInto(*targets[i]);
        // MeasureInto overwrites the offsets on every pass, so the first target's size is put
        // aside for use after the loop.
        if (i == 0) { firstX = _targetOffsetX; firstY = _targetOffsetY; }
        _material->SetVector(kCenters[i], spotlight::Center4(center));
    }
    _material->SetFloat("_SliderX", firstX);
    _material->SetFloat("_SliderY", firstY);
}

void RectGuidanceController::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    // A reference to another kind of component becomes null through the dynamic_cast.
    if (auto it = f.find("target"); it != f.end()) target = Handle<RectTransform>(dynamic_cast<RectTransform*>(ctx.ResolveComponent(*it)));
    fields::Get(f, "maskMargin", maskMargin);
}
