/*
 * Plays an authored sound on each click; an empty id means silence and skips the audio call.
 */
#include "ui/PlayBtnSFX.h"

#include "engine/Audio.h"
#include "engine/Serialization.h"
#include "engine/ui/JsonFields.h"

void PlayBtnSFX::OnPointerClick(engine::PointerEventData*) {
    if (!m_AudioClipID.empty()) engine::Audio::Play(m_AudioClipID);
}

void PlayBtnSFX::Deserialize(const nlohmann::json& f, engine::SerializationContext&) {
    engine::fields::Get(f, "m_AudioClipID", m_AudioClipID);
}
