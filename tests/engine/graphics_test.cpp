// CPU blits and shader passes checked by their pixels; the temporary pool; the random source;
// the GUI pass and the audio recorder.
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Random.h"
#include "tests/support/Testing.h"
#include "engine/ui/GUI.h"

using namespace engine;

namespace {

// Checks the CPU graphics code on tiny images, where each expected pixel can be worked out by
// hand, and then the small services around it. The blit tests fill a source, run one shader pass
// into a target and read single pixels back. The blit log, temporary pool, random source and audio
// record are reached through static calls and outlast a test, so tests that count or compare them
// reset them first.
std::shared_ptr<RenderTexture> Filled(int w, int h, Color32 c) {
    auto rt = std::make_shared<RenderTexture>(w, h);
    rt->Fill(c);
    return rt;
}

TEST(Blit, CopiesAndScalesBilinearly) {
    Texture2D src(2, 1);
    src.SetPixel32(0, 0, {0, 0, 0, 255});
    src.SetPixel32(1, 0, {200, 100, 0, 255});
    RenderTexture same(2, 1), wide(4, 1);
    Graphics::Blit(&src, &same);
    EXPECT_EQ(same.GetPixel32(1, 0), Color32(200, 100, 0, 255));
    Graphics::Blit(&src, &wide);
    // Texel centres: 0.25 and 0.75 of the way give clamped ends and blends between.
    EXPECT_EQ(wide.GetPixel32(0, 0), Color32(0, 0, 0, 255));
    // Target texel 1 has its centre at (1 + 0.5) x 2 / 4 - 0.5 = 0.25 between the source texels,
    // so red is 200 x 0.25 = 50; texel 2 lies at 0.75 and gets 150.
    EXPECT_EQ(wide.GetPixel32(1, 0), Color32(50, 25, 0, 255));
    EXPECT_EQ(wide.GetPixel32(2, 0), Color32(150, 75, 0, 255));
    EXPECT_EQ(wide.GetPixel32(3, 0), Color32(200, 100, 0, 255));

    RenderTexture empty(0, 0);
    Graphics::Blit(&src, &empty);  // nothing to write: no crash
    Texture2D none(0, 0);
    Graphics::Blit(&none, &same);
    // An empty source clears the target to transparent. Alpha tells this apart from the earlier
    // copy, which left opaque black here.
    EXPECT_EQ(same.GetPixel32(0, 0), Color32(0, 0, 0, 0));
}

TEST(Blit, BlurPassSpreadsAPointAndKeepsItsEnergy) {
    auto src = Filled(9, 9, {0, 0, 0, 255});
    src->SetPixel32(4, 4, {255, 255, 255, 255});
    Material blur(shaders::kBlur);
    blur.SetFloat("_BlurRadius", 0.1f);  // taps one texel apart
    RenderTexture out(9, 9);
    Graphics::Blit(src.get(), &out, &blur, 0);
    // Each axis weighs its three taps 1, 2, 1 out of 4. The centre gets 63.75, rounded to 64, and
    // all nine texels add up to 64 + 4 x 32 + 4 x 16 = 256, the original 255 but for rounding.
    EXPECT_EQ(out.GetPixel32(4, 4).r, 64);   // 255 x 2/4 x 2/4
    EXPECT_EQ(out.GetPixel32(3, 4).r, 32);   // 255 x 1/4 x 2/4
    EXPECT_EQ(out.GetPixel32(3, 3).r, 16);   // 255 x 1/4 x 1/4
    EXPECT_EQ(out.GetPixel32(2, 4).r, 0);
    EXPECT_EQ(out.GetPixel32(3, 3).a, 255);
    // A wider radius moves the taps out.
    blur.SetFloat("_BlurRadius", 0.2f);
    Graphics::Blit(src.get(), &out, &blur, 0);
    // The taps are now two texels apart: column 3 samples 1, 3 and 5 and misses the point in
    // column 4, while column 2 samples 0, 2 and 4 and catches it.
    EXPECT_EQ(out.GetPixel32(3, 4).r, 0);
    EXPECT_EQ(out.GetPixel32(2, 4).r, 32);
    // Pass 1 copies.
    Graphics::Blit(src.get(), &out, &blur, 1);
    EXPECT_EQ(out.GetPixel32(4, 4).r, 255);
    EXPECT_EQ(out.GetPixel32(3, 4).r, 0);
}

TEST(Blit, EdgePassMarksBordersOnly) {
    auto src = Filled(8, 8, {0, 0, 0, 255});
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x) src->SetPixel32(x, y, {255, 255, 255, 255});
    Material edge(shaders::kEdge);
    RenderTexture out(8, 8);
    Graphics::Blit(src.get(), &out, &edge, 0);
    // Columns 1 and 6 have neighbours of their own colour. The step lies between columns 3 and 4,
    // and both sides of it are marked.
    EXPECT_EQ(out.GetPixel32(1, 4).r, 0);
    EXPECT_EQ(out.GetPixel32(6, 4).r, 0);
    EXPECT_EQ(out.GetPixel32(3, 4).r, 255);
    EXPECT_EQ(out.GetPixel32(4, 4).r, 255);
}

TEST(Blit, UnknownShadersCopyAndEveryBlitIsRecorded) {
    Graphics::ClearBlits();
    auto src = Filled(4, 4, {9, 8, 7, 6});
    Material odd("Custom/Unknown");
    RenderTexture out(2, 2);
    Graphics::Blit(src.get(), &out, &odd, 3);
    // The source is one flat colour, so scaling from 4 to 2 cannot change it and any difference
    // would come from the shader.
    EXPECT_EQ(out.GetPixel32(1, 1), Color32(9, 8, 7, 6));
    auto log = Graphics::blits();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].shader, "Custom/Unknown");
    EXPECT_EQ(log[0].pass, 3);
    EXPECT_EQ(log[0].sourceWidth, 4);
    EXPECT_EQ(log[0].destWidth, 2);
}

TEST(TemporaryPool, ReusesReleasedTargetsAndTellsThemApart) {
    RenderTexture::ResetAll();
    auto a = RenderTexture::GetTemporary(16, 16);
    EXPECT_EQ(RenderTexture::temporariesInUse(), 1);
    EXPECT_FALSE(RenderTexture::IsReleasedTemporary(a));
    RenderTexture::ReleaseTemporary(a);
    EXPECT_TRUE(RenderTexture::IsReleasedTemporary(a));
    RenderTexture::ReleaseTemporary(a);  // twice is harmless
    // The second release must not add the target again, or two later requests could be given the
    // same one.
    EXPECT_EQ(RenderTexture::temporariesPooled(), 1);
    auto b = RenderTexture::GetTemporary(16, 16);
    // The pool hands back the very same object, so the old handle a now refers to a target in use
    // again.
    EXPECT_EQ(a, b);
    EXPECT_FALSE(RenderTexture::IsReleasedTemporary(b));
    RenderTexture::ReleaseTemporary(b);
    RenderTexture::ResetAll();
}

TEST(RandomSource, SameSeedSameSequenceAndRangesHold) {
    Random::InitState(42);
    std::vector<int> first;
    // The upper bound is left out for integers, so only 0, 1 and 2 can come up.
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 3));
    Random::InitState(42);
    bool seen[3] = {false, false, false};
    for (int i = 0; i < 20; ++i) {
        int v = Random::Range(0, 3);
        EXPECT_EQ(v, first[i]);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen[v] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);  // the last value of the range comes up too
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed integer range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        float f = Random::Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        // The float range, unlike the integer one, may include its upper bound.
        EXPECT_LE(f, 2.0f);
    }
}

class LabelMaker : public MonoBehaviour, public IOnGUI {
    GLYPH_OBJECT(LabelMaker, MonoBehaviour)
public:
    // Counts the passes, so the label's text tells how often OnGUI has run.
    int n = 0;
    void OnGUI() override { GUI::Label(Rect(1, 2, 3, 4), "pass " + std::to_string(++n)); }
};

TEST(GuiPass, RunsOncePerFrameForActiveComponentsAndKeepsTheLastPass) {
    engine::testing::ScopedEngine env;
    auto* go = GameObject::Create("Gui");
    auto* maker = go->AddComponent<LabelMaker>();
    env.Frames(2);
    auto labels = GUI::labels();
    ASSERT_EQ(labels.size(), 1u);
    // Two frames give exactly two passes, and only the label of the second is kept rather than
    // both piling up.
    EXPECT_EQ(labels[0].text, "pass 2");
    EXPECT_EQ(labels[0].position, Rect(1, 2, 3, 4));
    maker->set_enabled(false);
    // A frame with no enabled component still replaces the last pass, which leaves the list empty.
    env.Frames(1);
    EXPECT_TRUE(GUI::labels().empty());
}

TEST(AudioRecorder, KeepsPlayedIdsInOrderAndRefusesEmptyOnes) {
    Audio::ClearPlayed();
    EXPECT_TRUE(Audio::Play("click"));
    EXPECT_FALSE(Audio::Play(""));
    EXPECT_TRUE(Audio::Play("coin"));
    // The refused empty id leaves no gap or entry between the two played ones.
    EXPECT_EQ(Audio::played(), (std::vector<std::string>{"click", "coin"}));
    Audio::ClearPlayed();
}

}  // namespace
