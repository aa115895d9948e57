#pragma once
// A scroll rectangle whose vertical scrollbar keeps a fixed handle size.
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

class ScrollRectFixed : public engine::ScrollRect {
    GLYPH_OBJECT(ScrollRectFixed, engine::ScrollRect)
public:
    float ScrollbarSize = 0.3f;
    // Fields: those of a scroll rectangle, and ScrollbarSize.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void LateUpdate() override;
};
