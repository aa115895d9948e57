/*
 * Copies the blur component's current output into the material each frame, because that output is
 * a pooled texture which is replaced from frame to frame.
 */
#include "ui/SetTexture.h"

#include "engine/Material.h"
#include "engine/Rendering.h"
#include "engine/Serialization.h"
#include "engine/Texture.h"
#include "ui/SimpleBlurTex.h"

using namespace engine;

void SetTexture::Update() {
    Renderer* renderer = GetComponent<Renderer>();
    std::shared_ptr<Material> m = renderer ? renderer->material() : nullptr;
    if (!m) return;
    SimpleBlurTex* source = simpleBlurTex.get();
    if (!source) {
        // The source is gone: drop its output if it is still bound, since the pool may hand it out.
        auto bound = std::dynamic_pointer_cast<RenderTexture>(m->GetTexture("_MainTex"));
        // Only a released temporary is unbound; a live texture or one of another kind stays on the
        // material.
        if (bound && RenderTexture::IsReleasedTemporary(bound)) m->SetTexture("_MainTex", nullptr);
        return;
    }
    std::shared_ptr<RenderTexture> dest = source->renderTextureDest;
    // An output already returned to the pool may be reused elsewhere, so it is treated as no
    // output.
    if (dest && RenderTexture::IsReleasedTemporary(dest)) dest = nullptr;
    m->SetTexture("_MainTex", dest);
}

void SetTexture::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    if (auto it = f.find("simpleBlurTex"); it != f.end()) simpleBlurTex = ctx.ResolveComponentAs<SimpleBlurTex>(*it);
}
