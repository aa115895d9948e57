/*
 * Fetches the renderer's material once in Awake, which runs before OnEnable, and swaps its mask
 * texture on each enable; the same texture may come up twice running.
 */
#include "ui/GroundRandom.h"

#include "engine/Material.h"
#include "engine/Random.h"
#include "engine/Rendering.h"
#include "engine/Serialization.h"
#include "engine/Texture.h"

using namespace engine;

void GroundRandom::Awake() {
    auto* r = GetComponent<MeshRenderer>();
    // Without a mesh renderer this stays null and OnEnable does nothing.
    material_ = r ? r->material() : nullptr;
}

void GroundRandom::OnEnable() {
    if (!material_ || textures.empty()) return;
    // The whole list is eligible: [0, count).
    const int i = Random::Range(0, static_cast<int>(textures.size()));
    material_->SetTexture("_Mask", textures[static_cast<size_t>(i)]);
}

void GroundRandom::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    auto it = f.find("textures");
    // A missing or non-array value keeps the present list; an array replaces it whole.
    if (it == f.end() || !it->is_array()) return;
    textures.clear();
    for (auto& t : *it) textures.push_back(ctx.ResolveAssetAs<Texture>(t));
}
