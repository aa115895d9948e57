// Engine-side helpers: canvas match, transform setters, clock, angle, texture read-back, and the
// Android class interop stand-in.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "core/GameUtility.h"
#include "tests/support/Testing.h"
#include "engine/Texture.h"
#include "engine/ui/Canvas.h"
#include "platform/AndroidInterop.h"
#include "platform/DeviceRecord.h"

using namespace engine;
using GU = GameUtility;

// Calls the GameUtility helpers that work on engine objects and reads the results back from those
// objects. Tests that need a scene, a screen or a writable folder hold a ScopedEngine; the texture
// and Java tests also clear state reached through static calls, before and after. Null arguments
// belong to the checks: the canvas helper ignores a null scaler, while the other helpers tried
// with null throw std::invalid_argument.
TEST(EngineHelpersTest, CanvasMatchFollowsTheWiderSide) {
    engine::testing::ScopedEngine world;
    auto* scaler = GameObject::Create("LuanchLayer")->AddComponent<CanvasScaler>();
    struct Case { int w, h; float match; };
    // The match follows width over height against 1080/1920 = 0.5625: 720x1600 gives 0.45 and 0,
    // 1536x2048 gives 0.75 and 1. An equal ratio, as with 2160x3840, also gives 1.
    const Case cases[] = {{1080, 2400, 0}, {1536, 2048, 1}, {1080, 1920, 1}, {2160, 3840, 1}, {720, 1600, 0}};
    for (const auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        // Starts from a value that is neither answer, so each pass shows that the helper really
        // wrote one.
        scaler->set_matchWidthOrHeight(0.5f);
        GU::InitScreenMacthMode(scaler, {1080, 1920});
        EXPECT_EQ(scaler->matchWidthOrHeight(), c.match) << c.w << "x" << c.h;
    }
    EXPECT_NO_THROW(GU::InitScreenMacthMode(nullptr, {1080, 1920}));
}

TEST(EngineHelpersTest, TransformSettersWorldAndLocal) {
    engine::testing::ScopedEngine world;
    GameObject* parent = GameObject::Create("P");
    // The offset makes world and local positions differ, so a setter that used the wrong space
    // would be noticed.
    parent->transform()->set_localPosition({10, 20, 30});
    GameObject* go = GameObject::Create("C", parent->transform());

    GU::SetPosition(go, 1, 2, 3);
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
    // World minus parent: 1 - 10, 2 - 20, 3 - 30.
    EXPECT_EQ(go->transform()->localPosition(), Vector3(-9, -18, -27));
    GU::SetPositionY(go, 5);
    EXPECT_EQ(go->transform()->position(), Vector3(1, 5, 3));
    GU::SetPositionX(go, 7);
    GU::SetPositionZ(go, 8);
    EXPECT_EQ(go->transform()->position(), Vector3(7, 5, 8));

    GU::SetLocalPosition(go, 1, 1, 1);
    GU::SetLocalPositionX(go, 4);
    GU::SetLocalPositionY(go, 5);
    GU::SetLocalPositionZ(go, 6);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(4, 5, 6));
    // Parent plus local: 10 + 4, 20 + 5, 30 + 6.
    EXPECT_EQ(go->transform()->position(), Vector3(14, 25, 36));

    GU::SetLocalRotation(go, 0, 0, 2, 2);  // not of unit length: kept as given
    EXPECT_EQ(go->transform()->localRotation(), Quaternion(0, 0, 2, 2));
    // The parent is turned only after the position checks, because its rotation would move the
    // child in the world.
    GU::SetRotation(parent, 1, 2, 3, 4);
    EXPECT_EQ(parent->transform()->rotation(), Quaternion(1, 2, 3, 4));
    GU::SetLocalScale(go, 2, 3, 4);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 3, 4));
    EXPECT_THROW(GU::SetPositionY(nullptr, 1), std::invalid_argument);
}

TEST(EngineHelpersTest, AngleClockAndOrientation) {
    struct Case { float x, y, deg; };
    // The angles fit -atan2(x, y) in degrees: zero points along +y and turning towards +x is
    // negative, so (1, 1) gives -45. Straight down comes out as -180, not 180.
    const Case cases[] = {{1, 0, -90}, {-1, 0, 90}, {0, -1, -180}, {0, 1, 0}, {1, 1, -45}, {-1, -1, 135}, {0, 0, 0}};
    for (const auto& c : cases) EXPECT_NEAR(GU::GetAngle(c.x, c.y), c.deg, 1e-4) << c.x << "," << c.y;
    // EXPECT_NEAR cannot tell -0 from 0, so the sign bit is read directly.
    EXPECT_TRUE(std::signbit(GU::GetAngle(0, 0))) << "the zero vector gives -0";
    EXPECT_TRUE(std::signbit(GU::GetAngle(0, 1)));

    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const int64_t ms = GU::GetTimeStamp();
    // The seconds are cut off and read first, so the difference is never negative; up to 999 ms of
    // it is the cut, which leaves about a second for slow running.
    EXPECT_GE(ms - secs * 1000, 0);
    EXPECT_LT(ms - secs * 1000, 2000);

    engine::testing::ScopedEngine world;
    EXPECT_EQ(GU::ScreenOrientation(), 1);
    Screen::set_orientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(GU::ScreenOrientation(), 3);
    // Screen is set through static calls, so the portrait value is put back for whatever runs
    // next.
    Screen::set_orientation(ScreenOrientation::Portrait);
}

TEST(EngineHelpersTest, ReadBackCopiesTheRectangleAndZeroesTheRest) {
    RenderTexture::ResetAll();
    // Red encodes the column and green the row, so a copied pixel tells where it came from: (2, 1)
    // holds 21 and 11. The alpha of 77 is there to show that it gets lost.
    auto rt = std::make_shared<RenderTexture>(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) rt->SetPixel32(x, y, {uint8_t(10 * x + 1), uint8_t(10 * y + 1), 200, 77});
    auto screen = std::make_shared<RenderTexture>(1, 1);
    RenderTexture::set_active(screen);

    // Reads two pixels, (1, 1) and (2, 1), and places them at (0, 0) and (1, 0) of a texture as
    // large as the whole render texture.
    auto tex = GU::rt2Tex2D(rt, {1, 1, 2, 1});
    EXPECT_EQ(RenderTexture::active(), screen) << "the previous target is active again";
    ASSERT_EQ(tex->width(), 4);
    ASSERT_EQ(tex->height(), 3);
    EXPECT_EQ(tex->format(), TextureFormat::RGB24);
    EXPECT_EQ(tex->mipmapCount(), 1);
    EXPECT_EQ(tex->applyCount(), 1);
    // RGB24 stores no alpha, so 255 is read back instead of 77.
    EXPECT_EQ(tex->GetPixel32(0, 0), Color32(11, 11, 200, 255));
    EXPECT_EQ(tex->GetPixel32(1, 0), Color32(21, 11, 200, 255));
    EXPECT_EQ(tex->GetPixel32(2, 0), Color32(0, 0, 0, 255));
    EXPECT_EQ(tex->GetPixel32(0, 1), Color32(0, 0, 0, 255));

    // A rectangle past the edge is clamped to the render texture.
    auto clamped = GU::rt2Tex2D(rt, {2, 1, 10, 10});
    // From (2, 1) only two columns and two rows remain inside the 4x3 source, so (1, 1) of the
    // result comes from (3, 2), with 31 and 21, and the pixels beyond stay black.
    EXPECT_EQ(clamped->GetPixel32(0, 0), Color32(21, 11, 200, 255));
    EXPECT_EQ(clamped->GetPixel32(1, 1), Color32(31, 21, 200, 255));
    EXPECT_EQ(clamped->GetPixel32(2, 0), Color32(0, 0, 0, 255));
    EXPECT_EQ(clamped->GetPixel32(0, 2), Color32(0, 0, 0, 255));

    std::vector<uint8_t> png = GU::EncodeTextureToPng(tex);
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    // PNG loses nothing, so the pixels must match exactly; LoadImage also replaces the 1x1
    // starting size.
    EXPECT_EQ(back.GetPixels32(), tex->GetPixels32());
    EXPECT_THROW(GU::rt2Tex2D(nullptr, {0, 0, 1, 1}), std::invalid_argument);
    EXPECT_THROW(GU::EncodeTextureToPng(nullptr), std::invalid_argument);
    RenderTexture::ResetAll();
}

TEST(AndroidInteropTest, StaticFieldsMethodsAndErrors) {
    using namespace platform;
    engine::testing::ScopedEngine world;  // the calls are recorded in its writable folder
    AndroidInterop::Reset();
    auto activity = std::make_shared<AndroidJavaObject>("android.app.Activity");
    int calls = 0;
    AndroidInterop::SetStaticField("io.glyphhost.engine.Player", "currentActivity", activity);
    AndroidInterop::SetStaticField("io.glyphhost.engine.Player", "count", 3);
    AndroidInterop::DefineStaticMethod("com.game.plinth.GameSDK", "init", [&](const JavaArgs&) { ++calls; return JavaValue{}; });

    auto player = std::make_shared<AndroidJavaClass>("io.glyphhost.engine.Player");
    EXPECT_EQ(GU::getJavaObjecOfJavaClass(player, "currentActivity"), activity);
    EXPECT_THROW(GU::getJavaObjecOfJavaClass(player, "missing"), AndroidJavaException);
    EXPECT_THROW(GU::getJavaObjecOfJavaClass(player, "count"), AndroidJavaException) << "not an object";
    // A field that exists but holds nothing gives a null object, unlike a field that was never
    // set, which throws.
    player->SetStatic("none", JavaValue{});
    EXPECT_EQ(GU::getJavaObjecOfJavaClass(player, "none"), nullptr);

    auto sdk = std::make_shared<AndroidJavaClass>("com.game.plinth.GameSDK");
    GU::callJaveStaticMethod(sdk, "init");
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(GU::callJaveStaticMethod(sdk, "nothing"), AndroidJavaException);
    EXPECT_THROW(AndroidJavaClass("com.missing.Class"), AndroidJavaException);
    EXPECT_THROW(GU::callJaveStaticMethod(nullptr, "init"), std::invalid_argument);

    AndroidJavaClass again("com.game.plinth.GameSDK");
    // One argument of each kind, to fix how it is written in the record: text quoted and escaped,
    // the 64-bit number with an L, and an object as its class name.
    again.CallStatic("init", {std::string("a\"b"), 1, int64_t(2), true, activity});
    EXPECT_EQ(calls, 2) << "handles of one class share its statics";
    std::vector<std::string> recorded;
    for (const auto& r : ReadRecords(kDeviceRecordFile))
        if (r.value("kind", "") == "java_call") recorded.push_back(r.value("call", ""));
    // The failed call to "nothing" is listed too, so a call is recorded whether or not its method
    // exists. The null handle and the field reads leave no entry of this kind.
    EXPECT_EQ(recorded, (std::vector<std::string>{
                                           "com.game.plinth.GameSDK.init()",
                                           "com.game.plinth.GameSDK.nothing()",
                                           "com.game.plinth.GameSDK.init(\"a\\\"b\", 1, 2L, true, <android.app.Activity>)",
                                       }));
    AndroidInterop::Reset();
}
