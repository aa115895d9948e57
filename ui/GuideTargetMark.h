#pragma once
// Marks a UI element with a tutorial id; the element registers itself with the target registry
// when it wakes (or when a script gives it an id).
#include "engine/GameObject.h"

namespace engine { class RectTransform; }

namespace Guidence {

class GuideTargetMark : public engine::MonoBehaviour {
    GLYPH_OBJECT(GuideTargetMark, engine::MonoBehaviour)
public:
    int id = -1;  // -1: no id, nothing is registered
    engine::Handle<engine::RectTransform> rectTransform;

    void DynamicInject(int newId);
    // Removes whatever is registered under this mark's id.
    void RemoveInject();

    // Fields: id.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Awake() override { Register(); }

private:
    void Register();
};

}  // namespace Guidence
