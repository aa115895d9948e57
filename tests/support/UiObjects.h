#pragma once
// Small builders of UI objects shared by the UI and script-component tests.
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace glyph_test {

// An image of the given size centred at the screen point (canvas scale 1, overlay).
inline engine::GameObject* MakeImage(const char* name, engine::Transform* parent, float cx, float cy, float w, float h) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::Image>();
    rt->set_sizeDelta({w, h});
    rt->set_position({cx, cy, 0});
    return go;
}

}  // namespace glyph_test
