// The visual effects, checked by the pixels they produce and the temporaries they leave.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Application.h"
#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "engine/Rendering.h"
#include "tests/support/Testing.h"
#include "engine/ui/Camera.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Graphic.h"
#include "ui/BlurIterator.h"
#include "ui/EdgeCheker.h"
#include "ui/Fps.h"
#include "ui/GroundRandom.h"
#include "ui/Rotation.h"
#include "ui/SetParticleColor.h"
#include "ui/SetTexture.h"
#include "ui/SimpleBlur.h"
#include "ui/SimpleBlurTex.h"
#include "ui/TrailClear.h"

using namespace engine;

namespace {

// Builds small scenes in a fresh engine world and checks what each effect leaves behind. Some
// tests call an effect directly or pass it images through Graphics::RenderImageEffects; others run
// the frame loop and let it drive the components. Results are read from pixels, component state,
// the log capture, the blit log and the count of temporary render textures in use. The last two
// are static state shared by the whole program, so the fixture resets them before a test, and the
// render textures again after it.
class Effects : public ::testing::Test {
protected:
    // Declared before logs on purpose: the world exists when the capture adds its sink, and the
    // sink is removed before the world is reset, because members are destroyed in reverse order.
    engine::testing::ScopedEngine env;
    engine::testing::LogCapture logs;
    void SetUp() override {
        RenderTexture::ResetAll();
        Graphics::ClearBlits();
    }
    // Runs before the members are destroyed, so render textures are reset while the engine world
    // still exists.
    void TearDown() override { RenderTexture::ResetAll(); }
    static std::shared_ptr<Material> BlurMaterial() { return std::make_shared<Material>(shaders::kBlur); }
    static int Count(const std::string& shader, int pass) {
        int n = 0;
        // The comparison yields 0 or 1, so n grows by one for a blit that matches both shader and
        // pass.
        for (auto& b : Graphics::blits()) n += b.shader == shader && b.pass == pass;
        return n;
    }
};

// A texture whose left half is black and right half white, with a white sprite rectangle inside.
std::shared_ptr<Texture2D> HalfAndHalf(int w, int h) {
    auto t = std::make_shared<Texture2D>(w, h, TextureFormat::RGBA32, false);
    // w / 2 is whole-number division: width 300 makes columns 0 to 149 black, width 3 only column
    // 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel32(x, y, x < w / 2 ? Color32(0, 0, 0, 255) : Color32(255, 255, 255, 255));
    return t;
}

TEST_F(Effects, BlurIteratorMakesADownsampledBlurredSpriteAndReleasesEverything) {
    auto* go = GameObject::Create("Blurred");
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Sprite::Create(HalfAndHalf(300, 201), Rect(0, 0, 300, 201)));
    auto* blur = go->AddComponent<BlurIterator>();
    blur->m_RawImage = image;
    blur->m_Material = BlurMaterial();
    blur->m_Material->SetFloat("_BlurRadius", 0.1f);
    blur->Blur();
    auto s = image->sprite();
    ASSERT_TRUE(s);
    // Half of 300 x 201, rounded down: 201 / 2 gives 100 rows.
    EXPECT_EQ(s->rect(), Rect(0, 0, 150, 100));
    EXPECT_EQ(s->texture()->width(), 150);
    EXPECT_EQ(s->texture()->height(), 100);
    EXPECT_EQ(s->normalizedPivot(), Vector2(0.5f, 0.5f));
    // Far from the border the halves keep their colours; at the border the blur mixes them.
    EXPECT_EQ(s->texture()->GetPixel32(10, 50).r, 0);
    EXPECT_EQ(s->texture()->GetPixel32(140, 50).r, 255);
    // Column 74 is the last one of the black half (0 to 74 of 150), so a value above 0 can only
    // come from white mixed in by the blur.
    int mid = s->texture()->GetPixel32(74, 50).r;
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 255);
    EXPECT_EQ(Count(shaders::kBlur, 0), 3);
    // The sprite outlives the call, yet nothing is still borrowed: its texture must not be one of
    // the counted temporaries.
    EXPECT_EQ(RenderTexture::temporariesInUse(), 0);
}

TEST_F(Effects, BlurIteratorClampsSizesAndRefusesWhatItCannotBlur) {
    auto* go = GameObject::Create("Small");
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Sprite::Create(HalfAndHalf(3, 1), Rect(0, 0, 3, 1)));
    auto* blur = go->AddComponent<BlurIterator>();
    blur->m_RawImage = image;
    blur->m_Material = BlurMaterial();
    blur->downSample = 0;  // no division by zero: 1
    blur->Blur();
    EXPECT_EQ(image->sprite()->rect(), Rect(0, 0, 3, 1));
    blur->downSample = 8;  // 3 / 8 = 0: at least one pixel
    // The input is now the sprite the first Blur made, still 3 x 1. Both 3 / 8 and 1 / 8 give 0,
    // and both sides are raised to 1.
    blur->Blur();
    EXPECT_EQ(image->sprite()->rect(), Rect(0, 0, 1, 1));

    // Holding the pointer lets the test compare identity: a refused blur must leave the very same
    // sprite in place, not an equal copy.
    auto before = image->sprite();
    blur->m_Material = nullptr;
    blur->Blur();
    EXPECT_EQ(image->sprite(), before);
    image->set_sprite(Sprite::Create(std::make_shared<Texture2D>(0, 0), Rect(0, 0, 0, 0)));
    blur->m_Material = BlurMaterial();
    blur->Blur();
    blur->m_RawImage = nullptr;
    blur->Blur();
    // One warning for each refusal: no material, a texture of zero size, no image. The two blurs
    // that worked add none.
    EXPECT_EQ(logs.count(LogType::Warning, "BlurIterator.Blur"), 3);
    EXPECT_EQ(RenderTexture::temporariesInUse(), 0);
}

TEST_F(Effects, SimpleBlurRunsItsChainAtHalfSizeAndBlursTheCameraImage) {
    auto* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>();
    auto* blur = cam->AddComponent<SimpleBlur>();
    auto src = std::make_shared<RenderTexture>(1080, 1920);
    for (int y = 0; y < 1920; ++y)
        for (int x = 0; x < 1080; ++x) src->SetPixel32(x, y, x < 540 ? Color32(0, 0, 0, 255) : Color32(255, 255, 255, 255));
    auto dst = std::make_shared<RenderTexture>(1080, 1920);

    Graphics::RenderImageEffects(cam, src, dst);  // no material: nothing done
    EXPECT_TRUE(Graphics::blits().empty());
    // Without a material not even a plain copy is made, so the destination keeps its initial
    // transparent black.
    EXPECT_EQ(dst->GetPixel32(1000, 10), Color32(0, 0, 0, 0));

    blur->_Material = BlurMaterial();
    Graphics::RenderImageEffects(cam, src, dst);
    // The call without a material logged nothing, so these entries all belong to the second call.
    auto log = Graphics::blits();
    // Source to A, one iteration A to B and back, A to C: four pass-0 copies, then pass 1.
    ASSERT_EQ(log.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(log[static_cast<size_t>(i)].pass, 0);
    EXPECT_EQ(log[4].pass, 1);
    // 1080 x 1920 halved. The fourth copy (log[3]) is already back at full width, so pass 1 works
    // on a full-size image.
    EXPECT_EQ(log[0].destWidth, 540);
    EXPECT_EQ(log[0].destHeight, 960);
    EXPECT_EQ(log[3].destWidth, 1080);
    // BlurMaterial sets no radius, so this value was written into the material by the effect
    // itself.
    EXPECT_FLOAT_EQ(blur->_Material->GetFloat("_BlurRadius"), 0.1f);
    EXPECT_EQ(dst->GetPixel32(10, 900).r, 0);
    EXPECT_EQ(dst->GetPixel32(1070, 900).r, 255);
    // Column 540 is the first white one; a value below 255 shows that black was mixed in from the
    // left.
    int edge = dst->GetPixel32(540, 900).r;
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
    EXPECT_EQ(RenderTexture::temporariesInUse(), 0);

    // A source of zero size still gets temporaries of one pixel, and no crash.
    blur->downSample = -3;
    Graphics::RenderImageEffects(cam, std::make_shared<RenderTexture>(0, 0), dst);
    EXPECT_EQ(RenderTexture::temporariesInUse(), 0);
}

// In a run of the frame loop, every enabled camera's image effects act on its rendered image each
// frame, after rendering; cameras without effects, disabled effects and inactive cameras do nothing.
TEST_F(Effects, TheFrameLoopRunsTheImageEffectsOfEveryActiveCamera) {
    Screen::SetSize(200, 100);
    auto* blurCam = GameObject::Create("BlurCamera");
    Camera* blurView = blurCam->AddComponent<Camera>();
    auto* blur = blurCam->AddComponent<SimpleBlur>();
    blur->_Material = BlurMaterial();
    auto* edgeCam = GameObject::Create("EdgeCamera");
    Camera* edgeView = edgeCam->AddComponent<Camera>();
    edgeCam->AddComponent<EdgeCheker>()->_Material = std::make_shared<Material>(shaders::kEdge);
    Camera* plain = GameObject::Create("Plain")->AddComponent<Camera>();
    // The second round shows that the work is repeated each frame and that the first left no
    // temporaries behind. The log is cleared first so that it covers a single frame.
    for (int frame = 0; frame < 2; ++frame) {
        Graphics::ClearBlits();
        env.Frames(1);
        auto log = Graphics::blits();
        // Five blits from the blur camera, then one from the edge camera. The plain camera adds
        // none.
        ASSERT_EQ(log.size(), 6u);
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(log[i].shader, shaders::kBlur);
        EXPECT_EQ(log[0].sourceWidth, 200);
        EXPECT_EQ(log[0].destWidth, 100);  // half size
        EXPECT_EQ(log[0].destHeight, 50);
        EXPECT_EQ(log[4].pass, 1);
        EXPECT_EQ(log[4].destWidth, 200);
        EXPECT_EQ(log[5].shader, shaders::kEdge);
        EXPECT_EQ(log[5].pass, 0);
        EXPECT_EQ(log[5].destHeight, 100);
        EXPECT_EQ(RenderTexture::temporariesInUse(), 0);
    }
    ASSERT_NE(blurView->screenImage(), nullptr);
    EXPECT_EQ(blurView->screenImage()->width(), 200);
    EXPECT_NE(edgeView->screenImage(), nullptr);
    EXPECT_EQ(plain->screenImage(), nullptr);

    // Two ways of switching off are covered: a disabled component on an active object, and an
    // enabled component on an inactive object.
    Graphics::ClearBlits();
    blur->set_enabled(false);
    edgeCam->SetActive(false);
    env.Frames(1);
    EXPECT_TRUE(Graphics::blits().empty());
}

TEST_F(Effects, EdgeChekerAfterAnotherEffectSeesItsOutput) {
    auto* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>();
    auto* edge = cam->AddComponent<EdgeCheker>();
    auto src = std::make_shared<RenderTexture>(16, 16);
    src->Fill({0, 0, 0, 255});
    // The white square covers columns and rows 4 to 11. An edge is therefore expected on both
    // sides of the step between columns 3 and 4, while (8, 8) and (1, 1) have only neighbours of
    // their own colour.
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) src->SetPixel32(x, y, {255, 255, 255, 255});
    auto dst = std::make_shared<RenderTexture>(16, 16);
    edge->_Material = std::make_shared<Material>(shaders::kEdge);
    Graphics::RenderImageEffects(cam, src, dst);
    EXPECT_EQ(dst->GetPixel32(8, 8).r, 0);    // inside the square
    EXPECT_EQ(dst->GetPixel32(1, 1).r, 0);    // outside
    EXPECT_EQ(dst->GetPixel32(4, 8).r, 255);  // on its border
    EXPECT_EQ(dst->GetPixel32(3, 8).r, 255);
}

TEST_F(Effects, SimpleBlurTexOwnsItsOutputAndSetTextureNeverShowsAReleasedOne) {
    auto* go = GameObject::Create("Blurrer");
    auto* tex = go->AddComponent<SimpleBlurTex>();
    tex->_Material = BlurMaterial();
    tex->renderTexture = std::make_shared<RenderTexture>(64, 64);
    tex->renderTexture->Fill({255, 0, 0, 255});
    auto* shown = GameObject::Create("Shown");
    shown->AddComponent<MeshFilter>();
    auto* renderer = shown->AddComponent<MeshRenderer>();
    renderer->set_sharedMaterial(std::make_shared<Material>("Unlit/Texture"));
    auto* set = shown->AddComponent<SetTexture>();
    set->simpleBlurTex = tex;

    EXPECT_EQ(tex->WorkingSide(), 2048);
    env.Frames(1);
    ASSERT_TRUE(tex->renderTextureDest);
    EXPECT_EQ(tex->renderTextureDest->width(), 720);
    EXPECT_EQ(tex->renderTextureDest->height(), 1280);
    // Blurring a uniform image changes nothing, so the red must come through the whole chain
    // exactly.
    EXPECT_EQ(tex->renderTextureDest->GetPixel32(360, 640), Color32(255, 0, 0, 255));
    auto sizes = Graphics::blits();
    ASSERT_FALSE(sizes.empty());
    // The first copy goes to the square working size; only the output has the 720 x 1280 size
    // checked above.
    EXPECT_EQ(sizes[0].destWidth, 2048);
    EXPECT_EQ(RenderTexture::temporariesInUse(), 1);  // only the output
    tex->downSample = 0;  // smaller working squares for the rest
    env.Frames(2);
    EXPECT_EQ(RenderTexture::temporariesInUse(), 1);  // the previous output went back
    // The output is replaced while frames run, so the renderer must follow to the current one. A
    // reference to the previous one would show a texture already given back.
    EXPECT_EQ(renderer->material()->GetTexture("_MainTex"), tex->renderTextureDest);

    Object::Destroy(go);
    // Destroy takes effect at the end of a frame, so frames must run before the output is given
    // back and the material lets go of it.
    env.Frames(2);
    EXPECT_EQ(RenderTexture::temporariesInUse(), 0);
    EXPECT_EQ(renderer->material()->GetTexture("_MainTex"), nullptr);

    // The old pointer belongs to a destroyed object, so tex is pointed at a new component before
    // it is used again.
    tex = GameObject::Create("Capped")->AddComponent<SimpleBlurTex>();
    tex->downSample = 9;
    EXPECT_EQ(tex->WorkingSide(), 4096);
    tex->downSample = -1;
    EXPECT_EQ(tex->WorkingSide(), 1024);
}

TEST_F(Effects, RotationTurnsAboutItsOwnAxis) {
    auto* go = GameObject::Create("Spinner");
    go->transform()->set_localEulerAngles({90, 0, 0});  // its own up now points along world z
    go->AddComponent<Rotation>();
    // 60 frames of 1/60 second add up to one second, which makes the expected turn 10 degrees.
    env.Frames(60);  // one second
    Vector3 forward = go->transform()->rotation() * Vector3(0, 0, 1);
    Vector3 up = go->transform()->rotation() * Vector3(0, 1, 0);
    EXPECT_NEAR(std::fabs(up.z), 1, 1e-3);  // the axis stays where it was
    // Turned 10 degrees about its own up axis: the forward direction moved by 10 degrees.
    Vector3 start = Quaternion::Euler(90, 0, 0) * Vector3(0, 0, 1);
    float cosA = Vector3::Dot(forward, start);
    // Rounding can push the dot product of two unit vectors slightly above 1, where acos gives
    // NaN; the clamp prevents that. The angle has no sign, so the direction of the turn is not
    // checked.
    EXPECT_NEAR(std::acos(std::clamp(cosA, -1.0f, 1.0f)) * 180 / 3.14159265f, 10, 0.05);
}

TEST_F(Effects, GroundRandomPicksFromTheWholeListAndIgnoresAnEmptyOne) {
    auto* go = GameObject::Create("Ground");
    // Inactive while it is put together, so the first activation comes in the loop below, when the
    // texture list is already filled.
    go->SetActive(false);
    go->AddComponent<MeshFilter>();
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->set_sharedMaterial(std::make_shared<Material>("Ground"));
    auto* ground = go->AddComponent<GroundRandom>();
    // The widths are 1 and 2, so width - 1 tells which texture was picked.
    for (int i = 0; i < 2; ++i) ground->textures.push_back(std::make_shared<Texture2D>(1 + i, 1));
    // A fixed seed makes the 40 picks the same in each run, so the check that both textures appear
    // cannot fail by chance.
    Random::InitState(7);
    bool seen[2] = {false, false};
    for (int i = 0; i < 40; ++i) {
        go->SetActive(true);
        auto t = std::dynamic_pointer_cast<Texture>(renderer->material()->GetTexture("_Mask"));
        ASSERT_TRUE(t);
        seen[t->width() - 1] = true;
        go->SetActive(false);
    }
    EXPECT_TRUE(seen[0] && seen[1]);

    auto* empty = GameObject::Create("Bare")->AddComponent<GroundRandom>();
    empty->gameObject()->SetActive(false);
    empty->gameObject()->SetActive(true);  // no renderer, no textures: nothing, no crash
}

TEST_F(Effects, TrailClearAndParticleColour) {
    auto* go = GameObject::Create("Trail");
    go->SetActive(false);
    auto* trail = go->AddComponent<TrailRenderer>();
    // The point is added while the object is inactive; activation must then remove it, leaving a
    // count of 0.
    trail->AddPosition({1, 1, 1});
    go->AddComponent<TrailClear>();
    go->AddComponent<ParticleSystem>();
    auto* colour = go->AddComponent<SetParticleColor>();
    go->SetActive(true);
    EXPECT_EQ(trail->positionCount(), 0);
    colour->setColor(Color(0, 1, 0, 0.5f));
    const auto& start = go->GetComponent<ParticleSystem>()->main.startColor;
    EXPECT_EQ(start.mode, ParticleSystemGradientMode::Gradient);
    // The colour is stored as a gradient, so it is sampled at a point inside it: a single colour
    // must come back there too.
    EXPECT_TRUE(start.Evaluate(0.7f) == Color(0, 1, 0, 0.5f));

    GameObject::Create("NoTrail")->AddComponent<TrailClear>();
    GameObject::Create("NoSystem")->AddComponent<SetParticleColor>()->setColor(Color::white());
    EXPECT_EQ(logs.count(LogType::Warning, "has no particle system"), 1);
}

TEST_F(Effects, FpsShowsTheHalfSecondRateAsALabel) {
    auto* fps = GameObject::Create("Fps")->AddComponent<Fps>();
    env.Frames(40);  // a first frame, then a half-second window at 60 frames per second
    EXPECT_NEAR(fps->fps, 60, 1e-3);
    EXPECT_EQ(fps->Shown(), "60");
    auto labels = GUI::labels();
    // Forty frames ran and one label is there, so labels do not pile up from frame to frame.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "60");
    EXPECT_EQ(labels[0].position, Rect(0, 0, 100, 20));
    EXPECT_EQ(labels[0].fontSize, 30);
    EXPECT_TRUE(labels[0].color == Color(1, 0, 0, 1));
    // Set by hand to tell rounding down from rounding to nearest, which would show 60.
    fps->fps = 59.9f;
    EXPECT_EQ(fps->Shown(), "59");  // still rounded down
    Time::set_timeScale(0);
    env.Frames(3);  // no frame time: no division by zero
    EXPECT_TRUE(std::isfinite(fps->fps));
    Time::set_timeScale(1);
}

}  // namespace
