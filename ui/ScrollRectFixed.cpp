/*
 * Writes the fixed size after the base LateUpdate, so any handle size set by that pass is
 * overwritten each frame.
 */
#include "ui/ScrollRectFixed.h"

#include "engine/ui/JsonFields.h"

void ScrollRectFixed::LateUpdate() {
    engine::ScrollRect::LateUpdate();
    if (engine::Scrollbar* bar = verticalScrollbar()) bar->set_size(ScrollbarSize);
}

void ScrollRectFixed::Deserialize(const nlohmann::json& f, engine::SerializationContext& ctx) {
    engine::ScrollRect::Deserialize(f, ctx);
    engine::fields::Get(f, "ScrollbarSize", ScrollbarSize);
}
