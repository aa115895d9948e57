// The start-up sequence in-process, on the example game's bundles: order of effects, the frame of
// the entry call, the missing configuration asset, the canvas match, life-cycle gating.
#include <gtest/gtest.h>

#include <regex>

#include "assets/AssetBundleManager.h"
#include "tests/support/Testing.h"
#include "engine/ui/Canvas.h"
#include "core/AppConst.h"
#include "launch/GameLaunch.h"
#include "scripting/XLuaManager.h"
#include "tests/support/LuaStackCheck.h"

namespace {

const std::string kExample = GLYPH_BINARY_DIR "/examples/game/";

// A test calls Boot first, then loads the scene and steps frames. TearDown resets the engine while
// writable and log still exist, since members are destroyed only after it has run.
class LaunchTest : public ::testing::Test {
protected:
    // The copies in AppConst are static and would otherwise keep the values of an earlier test, so
    // they are reset before the engine is. The screen size is set after the engine reset and
    // before the caller loads the scene, whose canvas match depends on it. It may be called again
    // within one test to start over.
    void Boot(const std::string& mode, int screenW = 1080, int screenH = 1920) {
        AppConst::ResetCopies();
        engine::EngineConfig cfg;
        cfg.dataPath = cfg.streamingAssetsPath = kExample + mode;
        cfg.persistentDataPath = writable.str();
        engine::Engine::Reset(cfg);
        engine::Screen::SetSize(screenW, screenH);
    }
    void TearDown() override {
        engine::Engine::Reset();
        AppConst::ResetCopies();
    }
    // Reads the frame number from the entry's own log line: "Main.Start: the game starts (frame 7"
    // gives 7. Returns -1 when there is no such line.
    int FrameOfMainStart() const {
        std::smatch m;
        for (auto& s : log.all())
            if (std::regex_search(s, m, std::regex(R"(Main\.Start: the game starts \(frame (\d+))"))) return std::stoi(m[1]);
        return -1;
    }
    // Position of the first message containing the text, or -1 when none does; comparing two
    // positions gives the order in which the messages were logged.
    int Index(const std::string& needle) const {
        auto all = log.all();
        for (size_t i = 0; i < all.size(); ++i) if (all[i].find(needle) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    engine::testing::TempDir writable;
    engine::testing::LogCapture log;
};

TEST_F(LaunchTest, BootsInOrderAndCallsTheEntryOnceAfterTheLuaBundleHasLoaded) {
    Boot("xxtea");
    ASSERT_TRUE(engine::SceneManager::LoadScene("Launch"));
    int loadedAt = -1;
    // Steps one frame at a time instead of using RunFrames, so that the first frame at which the
    // bundle counts as loaded can be noted. f starts at 1, which leaves -1 to mean that it never
    // loaded.
    for (int f = 1; f <= 20; ++f) {
        engine::Engine::Get().Step(1.0f / 60.0f);
        // May be null in the early frames, before the launch has brought the manager up, hence the
        // check below.
        auto* mgr = AssetBundles::AssetBundleManager::Existing();
        if (loadedAt < 0 && mgr && mgr->IsAssetBundleLoaded("lua.assetbundle")) loadedAt = f;
    }
    auto* launch = engine::FindObjectOfType<GameLaunch>();
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(launch->step(), 5);
    ASSERT_GT(loadedAt, 0);
    int startedAt = FrameOfMainStart();
    // Fails as well when the entry never ran: startedAt is then -1, and loadedAt is known to be
    // above 0.
    EXPECT_GT(startedAt, loadedAt);  // a frame after the load reported done
    EXPECT_EQ(log.count("Main.Start: the game starts"), 1);
    EXPECT_TRUE(XLuaManager::Instance()->HasGameStart());
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    // the Lua bundle stays loaded and resident; the services hang under "Boot"
    auto* mgr = AssetBundles::AssetBundleManager::Instance();
    EXPECT_TRUE(mgr->IsAssetBundleResident("lua.assetbundle"));
    EXPECT_NE(engine::GameObject::Find("Boot/LoggerHelper"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Boot/AssetBundleManager"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Boot/XLuaManager"), nullptr);
    // order: resident before its load, the common module before the entry
    int resident = Index("SetAssetBundleResident : lua.assetbundle, True");
    int common = Index("Common.Common loaded");
    int start = Index("Main.Start: the game starts");
    EXPECT_LT(resident, common);
    EXPECT_LT(common, start);
    EXPECT_EQ(log.count(engine::LogType::Warning, "AppConst.asset"), 0);
}

TEST_F(LaunchTest, ConfigurationCopiesComeFromTheSceneAsset) {
    Boot("signature");
    AppConst::LuaByteCode = false;  // the asset's value is the default: set the copy apart first
    ASSERT_TRUE(engine::SceneManager::LoadScene("Launch"));
    // Enough frames for the whole launch, from reading the asset to the entry call; the start line
    // expected below depends on that.
    engine::Engine::Get().RunFrames(12);
    EXPECT_EQ(AppConst::LuaEncrypt, EncryptMode::SIGNATURE);
    EXPECT_TRUE(AppConst::LuaByteCode);
    EXPECT_EQ(log.count("Main.Start: the game starts"), 1);  // the verifying loader was chosen
    // replacing the asset afterwards changes none of the copies
    auto* launch = engine::FindObjectOfType<GameLaunch>();
    auto other = std::make_shared<AppConst>();
    other->encryptMode = EncryptMode::NONE;
    // The two frames after the swap give the launch component the chance to read the new asset, so
    // an unchanged LuaEncrypt shows that the copies are taken once.
    launch->appConst = other;
    engine::Engine::Get().RunFrames(2);
    EXPECT_EQ(AppConst::LuaEncrypt, EncryptMode::SIGNATURE);
}

TEST_F(LaunchTest, WithoutConfigurationAssetOneWarningAndTheDefaults) {
    Boot("xxtea");
    // Replaces the game's scene with a minimal one whose GameLaunch has no appConst field. The
    // match of 0.25 differs from the 0 and 1 that the canvas test expects of a computed match, so
    // a value that was overwritten would show.
    engine::SceneManager::RegisterScene("Launch", R"({"objects": [{"name": "UIRoot", "children": [
        {"name": "LuanchLayer", "components": [{"type": "CanvasScaler", "fields": {"matchWidthOrHeight": 0.25}},
                                               {"type": "GameLaunch"}]}]}]})");
    ASSERT_TRUE(engine::SceneManager::LoadScene("Launch"));
    engine::Engine::Get().RunFrames(12);
    EXPECT_EQ(log.count(engine::LogType::Warning,
                        "没有配置AppConst.asset,请从[Tools/Config/创建AppConst配置文件]创建,并且拖到GameLaunch上"), 1);
    // The scene gives no mode, so the default has to fit the bundles: this is why the test boots
    // the xxtea variant.
    EXPECT_EQ(AppConst::LuaEncrypt, EncryptMode::XXTEA);
    EXPECT_EQ(log.count("Main.Start: the game starts"), 1);  // default mode and key read the modules
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    auto* scaler = engine::GameObject::Find("UIRoot/LuanchLayer")->GetComponent<engine::CanvasScaler>();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.25f);  // no asset: the authored match stays
}

TEST_F(LaunchTest, CanvasMatchFollowsTheDesignResolution) {
    // 2000x1000 has an aspect of 2.0 and is matched by height (1); 720x1600 has 0.45 and is
    // matched by width (0).
    struct Case { int w, h; float match; } cases[] = {{2000, 1000, 1.0f}, {720, 1600, 0.0f}};
    for (auto& c : cases) {
        // Booting again for each size drops the previous scene, so the second match cannot be left
        // over from the first.
        Boot("none", c.w, c.h);
        ASSERT_TRUE(engine::SceneManager::LoadScene("Launch"));
        engine::Engine::Get().RunFrames(1);
        auto* scaler = engine::GameObject::Find("UIRoot/LuanchLayer")->GetComponent<engine::CanvasScaler>();
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), c.match) << c.w << "x" << c.h;
    }
}

TEST_F(LaunchTest, PauseAndFocusReachTheScriptsOnlyAfterTheGameStarted) {
    Boot("none");
    ASSERT_TRUE(engine::SceneManager::LoadScene("Launch"));
    // Three frames leave the launch unfinished, so the scripts cannot take the calls yet.
    engine::Engine::Get().RunFrames(3);
    engine::Engine::Get().SetApplicationPause(true);
    engine::Engine::Get().SetApplicationFocus(false);
    EXPECT_EQ(log.count("Main.OnApplicationPause"), 0);
    EXPECT_EQ(log.count("Main.OnApplicationFocus"), 0);
    engine::Engine::Get().RunFrames(10);
    ASSERT_TRUE(XLuaManager::Instance()->HasGameStart());
    engine::Engine::Get().SetApplicationPause(true);
    engine::Engine::Get().SetApplicationFocus(true);
    // Exactly one, although pause was set to true twice: the early call was dropped, not kept and
    // delivered once the game had started.
    EXPECT_EQ(log.count("Main.OnApplicationPause(True)"), 1);
    EXPECT_EQ(log.count("Main.OnApplicationFocus(True)"), 1);
    engine::Engine::Get().DeliverQuit();
    EXPECT_EQ(log.count("Main.OnApplicationQuit: goodbye"), 1);
}

}  // namespace
