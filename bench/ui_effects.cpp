// The blur effect's passes against a plain separable box blur, and the rich-text parse against the
// same amount of text without tags, side by side in one run.
//
// Blur: a 1024 by 1024 render texture through the camera blur's chain at its defaults (half size,
// one iteration: four blur passes and a final copy) against one separable 3-tap box blur of the
// full image written here. Rich text: a 2,000-character text with 50 tags (links, inline images,
// colour tags) read for its shown text, link vertex ranges and image positions, against a text of
// the same length without tags read by the same calls.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Graphics.h"
#include "engine/Material.h"
#include "tests/support/Testing.h"
#include "engine/Texture.h"
#include "ui/SimpleBlur.h"
#include "ui/UIRichText.h"

namespace {
using namespace engine;

std::shared_ptr<RenderTexture> Noise(int side) {
    auto rt = std::make_shared<RenderTexture>(side, side);
    uint32_t s = 12345;
    for (auto& p : rt->mutablePixels()) {
        s = s * 1664525u + 1013904223u;
        p = Color32(static_cast<uint8_t>(s >> 24), static_cast<uint8_t>(s >> 16), static_cast<uint8_t>(s >> 8), 255);
    }
    return rt;
}

void BM_EffectBlur1024(benchmark::State& state) {
    auto src = Noise(1024);
    auto dst = std::make_shared<RenderTexture>(1024, 1024);
    Material m(shaders::kBlur);
    for (auto _ : state) {
        SimpleBlur::RunChain(m, 0.1f, 1, src.get(), dst.get(), 512, 512, 1024, 1024, RenderTextureFormat::Default);
        benchmark::DoNotOptimize(dst->pixels().data());
    }
    Graphics::ClearBlits();
}
BENCHMARK(BM_EffectBlur1024)->Unit(benchmark::kMillisecond);

// A plain separable box blur (radius 1) of the whole image, channel by channel.
void BoxBlur(const std::vector<Color32>& in, std::vector<Color32>& out, int w, int h) {
    std::vector<Color32> tmp(in.size());
    auto avg = [](const Color32& a, const Color32& b, const Color32& c) {
        return Color32(static_cast<uint8_t>((a.r + b.r + c.r) / 3), static_cast<uint8_t>((a.g + b.g + c.g) / 3),
                       static_cast<uint8_t>((a.b + b.b + c.b) / 3), static_cast<uint8_t>((a.a + b.a + c.a) / 3));
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color32* r = &in[static_cast<size_t>(y) * w];
            tmp[static_cast<size_t>(y) * w + x] = avg(r[x > 0 ? x - 1 : 0], r[x], r[x + 1 < w ? x + 1 : w - 1]);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int up = y + 1 < h ? y + 1 : h - 1, down = y > 0 ? y - 1 : 0;
            out[static_cast<size_t>(y) * w + x] =
                avg(tmp[static_cast<size_t>(down) * w + x], tmp[static_cast<size_t>(y) * w + x], tmp[static_cast<size_t>(up) * w + x]);
        }
}

void BM_PlainBoxBlur1024(benchmark::State& state) {
    auto src = Noise(1024);
    std::vector<Color32> out(src->pixels().size());
    for (auto _ : state) {
        BoxBlur(src->pixels(), out, 1024, 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainBoxBlur1024)->Unit(benchmark::kMillisecond);

// 2,000 characters: 50 tags (20 links, 15 images, 15 colour pairs) among words, or words alone.
std::string RichText(bool tags) {
    std::string s;
    int n = 0;
    while (s.size() < 2000) {
        if (tags && n < 50) {
            switch (n % 10) {
                case 0: case 3: case 6: case 8: s += "<a href=shop" + std::to_string(n) + ">buy now</a> "; break;
                case 1: case 4: case 7: s += "<quad name=gem size=24 width=1 /> "; break;
                default: s += "<color=#FF0000>red</color> "; break;
            }
            ++n;
        }
        s += "the quick brown fox ";
    }
    s.resize(2000);
    return s;
}

void Parse(benchmark::State& state, bool tags) {
    engine::testing::ScopedEngine env;
    engine::testing::LogCapture quiet;
    const std::string text = RichText(tags);
    auto* rich = GameObject::Create("Rich")->AddComponent<UIRichText>();
    for (auto _ : state) {
        std::string shown = rich->GetOutputText(text);
        auto images = UIRichText::FindImageTags(shown);
        const std::vector<int> before = GlyphsBefore(shown);
        int glyphs = 0;
        for (auto& m : images) glyphs += before[m.position];
        benchmark::DoNotOptimize(glyphs);
        benchmark::DoNotOptimize(shown.data());
    }
}
void BM_RichTextParse50Tags(benchmark::State& state) { Parse(state, true); }
void BM_RichTextParseNoTags(benchmark::State& state) { Parse(state, false); }
BENCHMARK(BM_RichTextParse50Tags)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RichTextParseNoTags)->Unit(benchmark::kMicrosecond);

}  // namespace
