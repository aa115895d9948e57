#pragma once
// Click sound: a click starts the sound with the authored audio id.
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"

class PlayBtnSFX : public engine::MonoBehaviour, public engine::IPointerClickHandler {
    GLYPH_OBJECT(PlayBtnSFX, engine::MonoBehaviour)
public:
    std::string m_AudioClipID;

    void OnPointerClick(engine::PointerEventData* eventData) override;

    // Fields: m_AudioClipID.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;
};
