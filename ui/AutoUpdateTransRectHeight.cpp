#include "ui/AutoUpdateTransRectHeight.h"

#include <charconv>
#include <cmath>

#include "engine/Log.h"
#include "engine/Serialization.h"
#include "engine/ui/JsonFields.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {
// Shortest text that reads back as the same float ("100", "103.5").
std::string FloatText(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

void AutoUpdateTransRectHeight::OnRectTransformDimensionsChange() {
    auto* own = dynamic_cast<RectTransform*>(transform());
    if (!own) return;
    const Rect r = own->rect();
    const float height = r.height + baseFixedHeight;
    Debug::Log("AutoUpdateTransRectHeight    " + name() + " old = " + FloatText(oldHeight) + " cur:" + FloatText(height));
    if (std::fabs(height - oldHeight) < 2) return;
    oldHeight = height;
    Transform* parentT = transform()->parent();
    auto* parent = dynamic_cast<RectTransform*>(parentT);
    if (!parent) return;
    const float width = isModifyWidth ? r.width : parent->rect().width;
    parent->set_sizeDelta({width, height});
    LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
    if (auto* grand = dynamic_cast<RectTransform*>(parent->parent())) LayoutRebuilder::ForceRebuildLayoutImmediate(grand);
}

void AutoUpdateTransRectHeight::Deserialize(const nlohmann::json& f, SerializationContext&) {
    fields::Get(f, "baseFixedHeight", baseFixedHeight);
    fields::Get(f, "isModifyWidth", isModifyWidth);
}
