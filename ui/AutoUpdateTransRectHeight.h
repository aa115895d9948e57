#pragma once
// Makes the parent follow this object's height (plus a fixed extra), and optionally its width,
// whenever this object's rectangle changes size by 2 or more.
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

class AutoUpdateTransRectHeight : public engine::MonoBehaviour, public engine::IRectTransformDimensionsChange {
    GLYPH_OBJECT(AutoUpdateTransRectHeight, engine::MonoBehaviour)
public:
    float baseFixedHeight = 0;
    bool isModifyWidth = true;
    float oldHeight = 0;

    void OnRectTransformDimensionsChange() override;

    // Fields: baseFixedHeight, isModifyWidth.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;
};
