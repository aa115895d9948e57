#pragma once
// A toggle that shows a linked object while it is on.
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

class Tab : public engine::Toggle {
    GLYPH_OBJECT(Tab, engine::Toggle)
public:
    engine::Handle<engine::GameObject> m_connectGameobj;

    // Shows or hides the linked object to match value (when it is set and differs).
    void ValueChange(bool value);

    // Fields: those of a toggle, and m_connectGameobj {"ref"}.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Start() override;
};
