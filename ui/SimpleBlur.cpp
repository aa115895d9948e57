/*
 * Blurs an image by bouncing it between pooled temporaries. OnRenderImage works out the sizes for
 * a camera image and hands over to RunChain, which is static so that SimpleBlurTex can use it too.
 */
#include "ui/SimpleBlur.h"

#include <algorithm>

#include "engine/Material.h"
#include "engine/Serialization.h"
#include "engine/Texture.h"
#include "engine/ui/JsonFields.h"

using namespace engine;

void SimpleBlur::RunChain(Material& m, float radius, int iteration, const Texture* source, RenderTexture* dest, int aw,
                          int ah, int cw, int ch, RenderTextureFormat format) {
    // Two textures of equal size are needed because each blit reads one and writes the other.
    // Sizes are raised to at least 1, since a shift can bring them to 0.
    auto a = RenderTexture::GetTemporary(std::max(1, aw), std::max(1, ah), 0, format);
    auto b = RenderTexture::GetTemporary(std::max(1, aw), std::max(1, ah), 0, format);
    auto c = RenderTexture::GetTemporary(std::max(1, cw), std::max(1, ch), 0, format);
    m.SetFloat("_BlurRadius", radius);
    Graphics::Blit(source, a.get(), &m, 0);
    // Each round ends back in a, so the blit into c reads the newest result even when iteration is
    // 0 or negative and the loop is skipped. With iteration 1, pass 0 runs four times in all.
    for (int i = 0; i < iteration; ++i) {
        Graphics::Blit(a.get(), b.get(), &m, 0);
        Graphics::Blit(b.get(), a.get(), &m, 0);
    }
    Graphics::Blit(a.get(), c.get(), &m, 0);
    Graphics::Blit(c.get(), dest, &m, 1);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
    RenderTexture::ReleaseTemporary(c);
}

void SimpleBlur::OnRenderImage(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination) {
    if (!_Material || !source) return;
    // A shift outside 0..30 is undefined; the reduced size is at least one pixel.
    const int shift = std::clamp(downSample, 0, 30);
    // A 1920 by 1080 source with downSample 1 is blurred at 960 by 540, while c keeps the full
    // size.
    RunChain(*_Material, _BlurRadius, iteration, source.get(), destination.get(), source->width() >> shift,
             source->height() >> shift, source->width(), source->height(), source->format());
}

void SimpleBlur::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    if (auto it = f.find("_Material"); it != f.end()) _Material = ctx.ResolveAssetAs<Material>(*it);
    fields::Get(f, "_BlurRadius", _BlurRadius);
    fields::Get(f, "downSample", downSample);
    fields::Get(f, "iteration", iteration);
}
