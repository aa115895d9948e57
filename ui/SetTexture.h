#pragma once
// Shows a SimpleBlurTex's output: every frame "_MainTex" of its renderer's material becomes that
// component's renderTextureDest (none while there is no live output).
#include "engine/GameObject.h"

class SimpleBlurTex;

class SetTexture : public engine::MonoBehaviour {
    GLYPH_OBJECT(SetTexture, engine::MonoBehaviour)
public:
    engine::Handle<SimpleBlurTex> simpleBlurTex;

    // Fields: simpleBlurTex {"ref", "component": "SimpleBlurTex"}.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Update() override;
};
