/*
 * Scales the object while it is pressed, working from the size saved in Awake, so repeated presses
 * do not add up: 0.8 stays 0.8, not 0.64.
 */
#include "ui/PlayBtnScale.h"

#include "engine/Serialization.h"
#include "engine/ui/JsonFields.h"

void PlayBtnScale::Awake() { scale_ = transform()->localScale(); }
void PlayBtnScale::OnPointerDown(engine::PointerEventData*) { transform()->set_localScale(scale_ * Scale); }
void PlayBtnScale::OnPointerUp(engine::PointerEventData*) { transform()->set_localScale(scale_); }

void PlayBtnScale::Deserialize(const nlohmann::json& f, engine::SerializationContext&) { engine::fields::Get(f, "Scale", Scale); }
