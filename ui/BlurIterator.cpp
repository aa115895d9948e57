#include "ui/BlurIterator.h"

#include <algorithm>
#include <vector>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Serialization.h"
#include "engine/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/JsonFields.h"

using namespace engine;

namespace {

// Temporaries taken during one blur; whatever is still held is released at the end, also when a
// step fails.
class Temporaries {
public:
    ~Temporaries() {
        for (auto& t : held_) RenderTexture::ReleaseTemporary(t);
    }
    std::shared_ptr<RenderTexture> Get(int w, int h) {
        held_.push_back(RenderTexture::GetTemporary(w, h, 0, RenderTextureFormat::Default));
        return held_.back();
    }
    void Release(const std::shared_ptr<RenderTexture>& t) {
        RenderTexture::ReleaseTemporary(t);
        held_.erase(std::remove(held_.begin(), held_.end(), t), held_.end());
    }

private:
    std::vector<std::shared_ptr<RenderTexture>> held_;
};

// Reads the active render texture's rectangle into a new texture of its size.
std::shared_ptr<Texture2D> ReadBack(const std::shared_ptr<RenderTexture>& from, const Rect& r) {
    auto tex = std::make_shared<Texture2D>(static_cast<int>(r.width), static_cast<int>(r.height), TextureFormat::ARGB32, false);
    auto previous = RenderTexture::active();
    RenderTexture::set_active(from);
    tex->ReadPixels(r, 0, 0);
    tex->Apply();
    RenderTexture::set_active(previous);
    return tex;
}

}  // namespace

void BlurIterator::Blur() {
    Image* image = m_RawImage.get();
    std::shared_ptr<Sprite> sprite = image ? image->sprite() : nullptr;
    if (!sprite || !sprite->texture()) {
        Debug::LogWarning("BlurIterator.Blur: no image with a sprite to blur");
        return;
    }
    const std::shared_ptr<Texture2D>& source = sprite->texture();
    const Rect rect = sprite->textureRect();
    const int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
    if (w <= 0 || h <= 0 || source->width() <= 0 || source->height() <= 0) {
        Debug::LogWarning("BlurIterator.Blur: the sprite has no pixels");
        return;
    }
    if (!m_Material) {
        Debug::LogWarning("BlurIterator.Blur: no blur material");
        return;
    }
    Temporaries temps;
    auto full = temps.Get(source->width(), source->height());
    Graphics::Blit(source.get(), full.get());
    std::shared_ptr<Texture2D> cut = ReadBack(full, rect);
    temps.Release(full);

    const int ds = std::max(1, downSample);
    const int w2 = std::max(1, w / ds), h2 = std::max(1, h / ds);
    auto current = temps.Get(w2, h2);
    Graphics::Blit(cut.get(), current.get());
    for (int i = 0; i < iterations; ++i) {
        auto next = temps.Get(w2, h2);
        Graphics::Blit(current.get(), next.get(), m_Material.get(), 0);
        temps.Release(current);
        current = next;
    }
    std::shared_ptr<Texture2D> result = ReadBack(current, Rect(0, 0, static_cast<float>(w2), static_cast<float>(h2)));
    temps.Release(current);
    image->set_sprite(Sprite::Create(result, Rect(0, 0, static_cast<float>(w2), static_cast<float>(h2)), Vector2(0.5f, 0.5f)));
}

void BlurIterator::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    if (auto it = f.find("m_RawImage"); it != f.end()) m_RawImage = ctx.ResolveComponentAs<Image>(*it);
    if (auto it = f.find("m_Material"); it != f.end()) m_Material = ctx.ResolveAssetAs<Material>(*it);
    fields::Get(f, "iterations", iterations);
    fields::Get(f, "downSample", downSample);
}
