/*
 * Produces a freshly blurred output texture each frame from a source render texture. Update gives
 * back the last output, takes a new one and runs SimpleBlur's chain into it; OnDestroy gives back
 * the final one. Readers must fetch renderTextureDest anew each frame.
 */
#include "ui/SimpleBlurTex.h"

#include <algorithm>

#include "engine/Material.h"
#include "engine/Serialization.h"
#include "engine/Texture.h"
#include "engine/ui/JsonFields.h"
#include "ui/SimpleBlur.h"

using namespace engine;

// The default downSample of 1 gives 2048, and 5 is cut to 2 and gives 4096.
int SimpleBlurTex::WorkingSide() const {
    // Beyond a shift of 2 the three working squares would take gigabytes.
    return 1024 << std::clamp(downSample, 0, 2);
}

void SimpleBlurTex::Update() {
    if (!_Material) return;
    // Released before the new request, so this component holds one output at a time.
    if (renderTextureDest) RenderTexture::ReleaseTemporary(renderTextureDest);
    const RenderTextureFormat format = renderTexture ? renderTexture->format() : RenderTextureFormat::Default;
    renderTextureDest = RenderTexture::GetTemporary(720, 1280, 0, format);
    renderTextureDest->DiscardContents();
    if (!renderTexture) return;  // nothing to blur: the output stays clear
    const int side = WorkingSide();
    SimpleBlur::RunChain(*_Material, _BlurRadius, iteration, renderTexture.get(), renderTextureDest.get(), side, side, side,
                         side, renderTextureDest->format());
}

void SimpleBlurTex::OnDestroy() {
    if (renderTextureDest) RenderTexture::ReleaseTemporary(renderTextureDest);
    // Dropping the pointer keeps the released texture from being reached through this component.
    renderTextureDest.reset();
}

void SimpleBlurTex::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    if (auto it = f.find("_Material"); it != f.end()) _Material = ctx.ResolveAssetAs<Material>(*it);
    if (auto it = f.find("renderTexture"); it != f.end()) renderTexture = ctx.ResolveAssetAs<RenderTexture>(*it);
    fields::Get(f, "_BlurRadius", _BlurRadius);
    fields::Get(f, "downSample", downSample);
    fields::Get(f, "iteration", iteration);
}
