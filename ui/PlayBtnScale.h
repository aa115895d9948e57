#pragma once
// Press feedback: the object shrinks to Scale times its size while pressed.
#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"

class PlayBtnScale : public engine::MonoBehaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    GLYPH_OBJECT(PlayBtnScale, engine::MonoBehaviour)
public:
    float Scale = 0.8f;

    void OnPointerDown(engine::PointerEventData* eventData) override;
    void OnPointerUp(engine::PointerEventData* eventData) override;

    // Fields: Scale.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Awake() override;

private:
    engine::Vector3 scale_{1, 1, 1};  // the local scale at wake
};
