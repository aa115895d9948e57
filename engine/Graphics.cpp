/*
 * Draws textures into render textures on the CPU, through named shader passes where a material
 * asks for them, and chains a camera's image effects. Blit takes a snapshot of the source, looks
 * up the material's passes in a process-wide registry and runs them on the destination, falling
 * back to a scaled copy. The registry also logs blits, and one mutex guards both log and pass
 * table. RenderImageEffects feeds each effect the output of the one before, with temporary
 * textures in between.
 */
#include "engine/Graphics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/GameObject.h"
#include "engine/Material.h"

namespace engine {

namespace {

// Hold mu for any access to shaders or blits. A shader's passes are addressed by their index in
// its vector, so their order matters to callers of Blit.
struct Registry {
    std::mutex mu;
    std::map<std::string, std::vector<ShaderPass>, std::less<>> shaders;
    std::vector<Graphics::BlitRecord> blits;
};

void CopyPass(const PixelImage& src, RenderTexture& dst, const Material&) { pixels::ScaleBilinear(src, dst); }

// Scaling comes first, so step counts destination pixels whatever the source size. A _BlurRadius
// of 0.25 gives 2.5, rounded to a step of 3; a radius of 0 still blurs with step 1.
void BlurPass(const PixelImage& src, RenderTexture& dst, const Material& m) {
    pixels::ScaleBilinear(src, dst);
    const int step = std::max(1, static_cast<int>(std::lround(m.GetFloat("_BlurRadius") * 10.0f)));
    pixels::GaussianBlur3(dst, step);
}

void EdgePass(const PixelImage& src, RenderTexture& dst, const Material&) { pixels::SobelEdges(src, dst); }

// The static's initializer runs once even when threads race to the first call, so filling the
// table needs no lock. The registry is never deleted and so stays usable while other statics are
// destroyed at exit.
Registry& R() {
    static Registry* r = [] {
        auto* reg = new Registry();
        reg->shaders[shaders::kBlur] = {&BlurPass, &CopyPass};
        reg->shaders[shaders::kEdge] = {&EdgePass};
        return reg;
    }();
    return *r;
}

// Sample positions along one axis of a bilinear scale: the two source indices (clamped to the
// edge) and the weight of the second in 1/256 steps.
struct Taps {
    std::vector<int> first, second, weight;
};

// Maps pixel centres, hence the two halves. Shrinking 4 to 2, pixel 0 lands at 0.5 and mixes
// sources 0 and 1 with weight 128. Enlarging 2 to 4, it lands at -0.25, and both indices clamp to
// 0.
Taps BilinearTaps(int srcSize, int dstSize) {
    Taps t;
    t.first.resize(static_cast<size_t>(dstSize));
    t.second.resize(static_cast<size_t>(dstSize));
    t.weight.resize(static_cast<size_t>(dstSize));
    const float scale = static_cast<float>(srcSize) / static_cast<float>(dstSize);
    for (int i = 0; i < dstSize; ++i) {
        const float f = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
        const int i0 = static_cast<int>(std::floor(f));
        const auto k = static_cast<size_t>(i);
        t.first[k] = std::clamp(i0, 0, srcSize - 1);
        t.second[k] = std::clamp(i0 + 1, 0, srcSize - 1);
        // Uses the unclamped i0, which keeps the weight within 0 to 256. Rounding can reach 256
        // itself, which Mix takes as the second sample alone.
        t.weight[k] = static_cast<int>(std::lround((f - static_cast<float>(i0)) * 256.0f));
    }
    return t;
}

// The four corners weighted in 1/65536 steps, rounded.
uint8_t Mix(int a, int b, int c, int d, int wx, int wy) {
    // Each axis's weights sum to 256, so the largest total is 255 * 65536 + 32768, which fits an
    // int and shifts down to 255.
    const int top = a * (256 - wx) + b * wx, bottom = c * (256 - wx) + d * wx;
    return static_cast<uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
}

}  // namespace

// Coordinates outside the image read the nearest edge pixel; an empty image gives a default
// colour.
Color32 PixelImage::At(int x, int y) const {
    if (width <= 0 || height <= 0) return {};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return pixels[static_cast<size_t>(y) * width + x];
}

PixelImage PixelImage::Of(const Texture& t) {
    PixelImage img;
    if (auto* rt = dynamic_cast<const RenderTexture*>(&t)) {
        img.width = rt->width();
        img.height = rt->height();
        img.pixels = rt->pixels();
    } else if (auto* t2 = dynamic_cast<const Texture2D*>(&t)) {
        img.width = t2->width();
        img.height = t2->height();
        img.pixels = t2->GetPixels32();
    }
    // Later code indexes by width and height without checking, so a pixel count that disagrees
    // with them turns the whole image into an empty one.
    if (img.pixels.size() != static_cast<size_t>(img.width) * img.height) img = PixelImage{};
    return img;
}

namespace pixels {

// Fills the whole destination in every case: an empty source clears it to the default colour, and
// an equal size is copied exactly, without interpolation.
void ScaleBilinear(const PixelImage& src, RenderTexture& dst) {
    const int dw = dst.width(), dh = dst.height();
    auto& out = dst.mutablePixels();
    if (src.width <= 0 || src.height <= 0) {
        std::fill(out.begin(), out.end(), Color32{});
        return;
    }
    if (src.width == dw && src.height == dh) {
        out = src.pixels;
        return;
    }
    // The taps depend on one axis only, so they are worked out once per column and once per row
    // instead of per pixel.
    const Taps xs = BilinearTaps(src.width, dw), ys = BilinearTaps(src.height, dh);
    for (int y = 0; y < dh; ++y) {
        const auto yk = static_cast<size_t>(y);
        const Color32* row0 = &src.pixels[static_cast<size_t>(ys.first[yk]) * src.width];
        const Color32* row1 = &src.pixels[static_cast<size_t>(ys.second[yk]) * src.width];
        const int wy = ys.weight[yk];
        Color32* o = &out[yk * dw];
        for (size_t x = 0; x < static_cast<size_t>(dw); ++x) {
            const int x0 = xs.first[x], x1 = xs.second[x], wx = xs.weight[x];
            const Color32 &a = row0[x0], &b = row0[x1], &c = row1[x0], &d = row1[x1];
            o[x] = {Mix(a.r, b.r, c.r, d.r, wx, wy), Mix(a.g, b.g, c.g, d.g, wx, wy), Mix(a.b, b.b, c.b, d.b, wx, wy),
                    Mix(a.a, b.a, c.a, d.a, wx, wy)};
        }
    }
}

// Separable 1-2-1 blur, across and then down. A larger step moves the three samples apart without
// adding more, and samples beyond an edge repeat the edge pixel.
void GaussianBlur3(RenderTexture& image, int step) {
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0) return;
    step = std::max(1, step);
    auto& px = image.mutablePixels();
    // The horizontal pass writes here because writing in place would feed already blurred pixels
    // to later neighbours; the vertical pass then reads only tmp and writes back.
    std::vector<Color32> tmp(px.size());
    // The added 2 rounds to nearest: 0, 100 and 255 give 457 / 4 = 114.
    auto blend = [](const Color32& a, const Color32& m, const Color32& b) {
        return Color32(static_cast<uint8_t>((a.r + 2 * m.r + b.r + 2) / 4), static_cast<uint8_t>((a.g + 2 * m.g + b.g + 2) / 4),
                       static_cast<uint8_t>((a.b + 2 * m.b + b.b + 2) / 4), static_cast<uint8_t>((a.a + 2 * m.a + b.a + 2) / 4));
    };
    for (int y = 0; y < h; ++y) {
        const Color32* row = &px[static_cast<size_t>(y) * w];
        Color32* o = &tmp[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) o[x] = blend(row[std::max(0, x - step)], row[x], row[std::min(w - 1, x + step)]);
    }
    for (int y = 0; y < h; ++y) {
        const Color32* up = &tmp[static_cast<size_t>(std::min(h - 1, y + step)) * w];
        const Color32* mid = &tmp[static_cast<size_t>(y) * w];
        const Color32* down = &tmp[static_cast<size_t>(std::max(0, y - step)) * w];
        Color32* o = &px[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) o[x] = blend(down[x], mid[x], up[x]);
    }
}

void SobelEdges(const PixelImage& source, RenderTexture& dest) {
    const int w = dest.width(), h = dest.height();
    PixelImage src = source;
    // Edges are found at the destination's resolution, so a source of another size is scaled
    // first; the loops below index both images with the same w and h.
    if (src.width != w || src.height != h) {
        RenderTexture scaled(w, h);
        ScaleBilinear(source, scaled);
        src.width = w;
        src.height = h;
        src.pixels = scaled.pixels();
    }
    std::vector<float> lum(src.pixels.size());
    for (size_t i = 0; i < lum.size(); ++i) {
        const Color32& c = src.pixels[i];
        lum[i] = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    }
    auto L = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return lum[static_cast<size_t>(y) * w + x];
    };
    auto& out = dest.mutablePixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Right column minus left, then the next row minus the previous one. Flat areas give
            // 0; a vertical step of 20 grey levels gives gx = 80.
            float gx = L(x + 1, y - 1) + 2 * L(x + 1, y) + L(x + 1, y + 1) - L(x - 1, y - 1) - 2 * L(x - 1, y) - L(x - 1, y + 1);
            float gy = L(x - 1, y + 1) + 2 * L(x, y + 1) + L(x + 1, y + 1) - L(x - 1, y - 1) - 2 * L(x, y - 1) - L(x + 1, y - 1);
            // A black-to-white step reaches 1020, so the limit must come before the cast:
            // converting a float beyond the uint8_t range is undefined.
            auto m = static_cast<uint8_t>(std::min(255.0f, std::sqrt(gx * gx + gy * gy)));
            out[static_cast<size_t>(y) * w + x] = {m, m, m, 255};
        }
}

}  // namespace pixels

void Graphics::Blit(const Texture* source, RenderTexture* dest) { Blit(source, dest, nullptr, -1); }

// A negative pass runs all the shader's passes in order, and otherwise just the one at that index.
// A missing material, an unknown shader or an index past the end gives a plain scaled copy. A null
// texture or empty destination returns before anything is logged.
void Graphics::Blit(const Texture* source, RenderTexture* dest, const Material* material, int pass) {
    if (!source || !dest || dest->width() <= 0 || dest->height() <= 0) return;
    // Taken before dest is written, so source and dest may be the same texture.
    PixelImage img = PixelImage::Of(*source);
    std::vector<ShaderPass> passes;
    std::string shader = material ? material->shaderName() : std::string();
    {
        Registry& r = R();
        // The passes are copied out under the lock and run after its release, so the mutex, which
        // is not recursive, isn't held during pixel work.
        std::lock_guard<std::mutex> lock(r.mu);
        // Logged before the fallback is decided, so a request that ends as a plain copy still
        // shows the shader and pass asked for.
        r.blits.push_back({shader, material ? pass : -1, img.width, img.height, dest->width(), dest->height()});
        if (material)
            if (auto it = r.shaders.find(shader); it != r.shaders.end()) passes = it->second;
    }
    if (!material || passes.empty() || pass >= static_cast<int>(passes.size())) {
        CopyPass(img, *dest, Material());
        return;
    }
    if (pass >= 0) {
        passes[static_cast<size_t>(pass)](img, *dest, *material);
        return;
    }
    for (size_t i = 0; i < passes.size(); ++i) {
        passes[i](img, *dest, *material);
        // The next pass reads what this one wrote; after the last pass no snapshot is needed.
        if (i + 1 < passes.size()) img = PixelImage::Of(*dest);
    }
}

// Returns a copy made under the lock, so the caller can walk it while other blits are logged. The
// log grows until ClearBlits.
std::vector<Graphics::BlitRecord> Graphics::blits() {
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.mu);
    return r.blits;
}

void Graphics::ClearBlits() {
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.mu);
    r.blits.clear();
}

void Graphics::RenderImageEffects(GameObject* cameraObject, const std::shared_ptr<RenderTexture>& source,
                                  const std::shared_ptr<RenderTexture>& destination) {
    if (!source || !destination) return;
    // Handles, not raw pointers, because an effect's callback may destroy a component that is
    // still waiting in this list.
    std::vector<Handle<Component>> effects;
    if (cameraObject)
        for (Component* c : cameraObject->components()) {
            if (!dynamic_cast<IImageEffect*>(c)) continue;
            // Skips disabled or inactive behaviours; an effect that is no Behaviour has no enabled
            // flag and always takes part.
            if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
            effects.emplace_back(c);
        }
    if (effects.empty()) {
        Blit(source.get(), destination.get());
        return;
    }
    std::shared_ptr<RenderTexture> in = source;
    std::vector<std::shared_ptr<RenderTexture>> made;
    for (size_t i = 0; i < effects.size(); ++i) {
        std::shared_ptr<RenderTexture> out = destination;
        // Only the last effect writes to destination, so n effects need n - 1 temporaries. With
        // three the path is source, first temporary, second temporary, destination. Temporaries
        // keep the source's size and format.
        if (i + 1 < effects.size()) {
            out = RenderTexture::GetTemporary(source->width(), source->height(), 0, source->format());
            made.push_back(out);
        }
        if (auto* e = dynamic_cast<IImageEffect*>(effects[i].get())) e->OnRenderImage(in, out);
        else Blit(in.get(), out.get());  // destroyed meanwhile: pass the image on
        in = out;
    }
    // Released only after the loop, because each temporary is the input of the following effect.
    for (auto& t : made) RenderTexture::ReleaseTemporary(t);
}

}  // namespace engine
