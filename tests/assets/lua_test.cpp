// The asset bundle service as the scripts see it.
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "assets/AssetBundleManager.h"
#include "tests/support/Testing.h"
#include "binding/LuaEnv.h"
#include "tests/support/LuaStackCheck.h"

namespace {

// Each test gets its own engine world with the fixture bundles installed, a log capture and a new
// Lua state. Members are destroyed in reverse order, so the Lua environment goes before the engine
// it is bound to.
class AssetScripts : public ::testing::Test {
protected:
    engine::testing::ScopedEngine world;
    engine::testing::LogCapture logs;
    std::unique_ptr<lua::Env> env = lua::Env::Create();

    void SetUp() override { assettest::InstallBundles(world.packaged()); }
    // Runs frames until the Lua expression is true.
    bool FramesUntil(const std::string& expr, int maxFrames = 20) {
        // The expression is checked before each frame, so one that is already true costs no frame.
        // With maxFrames at 20 the last check comes after 19 frames; the twentieth frame runs, but
        // its result is not looked at.
        for (int i = 0; i < maxFrames; ++i) {
            // GetGlobal reads globals, so the result has to be stored in one. Names used in expr
            // must be globals too, because the locals of an earlier chunk are gone.
            env->DoString("ready = " + expr);
            if (env->GetGlobal<bool>("ready")) return true;
            world.Frames(1);
        }
        return false;
    }
};

}  // namespace

TEST_F(AssetScripts, LoadWaitReadDisposeAndRelease) {
    env->DoString(R"(
        mgr = CS.AssetBundles.AssetBundleManager.Instance
        init = mgr:Initialize()
    )");
    ASSERT_TRUE(FramesUntil("init.isDone"));
    // The two out parameters of MapAssetPath reach Lua as extra results after the bool. The second
    // request for lua.assetbundle goes through pcall, which turns the C++ exception into false
    // plus a message instead of ending the chunk.
    env->DoString(R"(
        ok, bundle, asset = mgr:MapAssetPath("Data/a.txt")
        missing, noBundle, noAsset = mgr:MapAssetPath("Data/none.txt")
        noOutputs = noBundle == nil and noAsset == nil
        local map = CS.AssetBundles.AssetsPathMapping()
        map:Initialize("b.assetbundle,x.txt")
        mapOk, mapBundle, mapAsset = map:MapAssetPath("x.txt")
        local mapMissing, b2, a2 = map:MapAssetPath("y.txt")
        mapNoOutputs = mapMissing == false and b2 == nil and a2 == nil
        deps = mgr.curManifest:GetAllDependencies("ui/atlas.assetbundle")
        name = CS.AssetBundles.AssetBundleUtility.AssetBundlePathToAssetBundleName("Assets/AssetsPackage/UI/My Panel.prefab")
        manifestName = CS.AssetBundles.AssetBundleManager.ManifestBundleName
        loader = mgr:LoadAssetAsync("Data/a.txt", typeof(CS.Engine.TextAsset))
        atlasLoader = mgr:LoadAssetAsync("UI/Atlas/icons.spriteatlas")
        request = mgr:RequestAssetFileAsync("lua.assetbundle")
        refused, refusal = pcall(mgr.RequestAssetFileAsync, mgr, "lua.assetbundle")
        refusal = tostring(refusal)
    )");
    EXPECT_TRUE(env->GetGlobal<bool>("ok"));
    EXPECT_EQ(env->GetGlobal<std::string>("bundle"), "data.assetbundle");
    EXPECT_FALSE(env->GetGlobal<bool>("missing"));
    EXPECT_TRUE(env->GetGlobal<bool>("noOutputs")) << "an unmapped path gives nil, not empty texts";
    EXPECT_TRUE(env->GetGlobal<bool>("mapOk"));
    EXPECT_EQ(env->GetGlobal<std::string>("mapBundle"), "b.assetbundle");
    EXPECT_EQ(env->GetGlobal<std::string>("mapAsset"), "x.txt");
    EXPECT_TRUE(env->GetGlobal<bool>("mapNoOutputs"));
    // The atlas names only the sprites itself; the textures are in the list because the sprites
    // need them.
    EXPECT_EQ(env->GetGlobal<std::vector<std::string>>("deps"),
              (std::vector<std::string>{"ui/sprites.assetbundle", "ui/textures.assetbundle"}));
    // The package prefix goes, the space is dropped, the dot becomes an underscore, the letters
    // become lower case and the suffix is added.
    EXPECT_EQ(env->GetGlobal<std::string>("name"), "ui/mypanel_prefab.assetbundle");
    EXPECT_EQ(env->GetGlobal<std::string>("manifestName"), "AssetBundles");
    // The variable holds the first result of pcall, which is false when the call raised; false
    // therefore means that the request was turned down.
    EXPECT_FALSE(env->GetGlobal<bool>("refused")) << "a second request under a key in flight raises";
    EXPECT_NE(env->GetGlobal<std::string>("refusal").find("A request is already in flight for : lua.assetbundle"), std::string::npos);
    EXPECT_EQ(logs.count(engine::LogType::Error, "A request is already in flight for : lua.assetbundle"), 1);

    ASSERT_TRUE(FramesUntil("loader.isDone and atlasLoader:IsDone() and request.isDone"));
    // Values are read from a loader or request before its Dispose, which gives the object back for
    // reuse. The two TryUnload calls at the end drop the holds that the loads of a.txt and the
    // atlas left on their bundles.
    env->DoString(R"(
        text = loader.asset.text
        seq = loader.Sequence > 0
        assetName = loader.AssetName
        progress = loader.progress
        loader:Dispose()
        local atlas = atlasLoader.asset
        spriteCount = atlas.spriteCount
        star = atlas:GetSprite("star") ~= nil
        atlasLoader:Dispose()
        noError = request.error == nil
        bytes = #request.bytes
        hasBundle = request.assetbundle:Contains("Assets/AssetsPackage/Lua/Main.lua.bytes")
        request:Dispose()
        count = mgr:IsAssetBundleLoaded("data.assetbundle")
        mgr:TryUnloadAssetBundle("Data/a.txt")
        mgr:TryUnloadAsset("UI/Atlas/icons.spriteatlas", true)
        running = mgr.IsProsessRunning
    )");
    EXPECT_EQ(env->GetGlobal<std::string>("text"), "alpha\n");
    EXPECT_TRUE(env->GetGlobal<bool>("seq"));
    EXPECT_EQ(env->GetGlobal<std::string>("assetName"), "Data/a.txt");
    EXPECT_FLOAT_EQ(env->GetGlobal<float>("progress"), 1.0f);
    EXPECT_EQ(env->GetGlobal<int>("spriteCount"), 2);
    EXPECT_TRUE(env->GetGlobal<bool>("star"));
    EXPECT_TRUE(env->GetGlobal<bool>("noError"));
    EXPECT_GT(env->GetGlobal<int>("bytes"), 20);
    EXPECT_TRUE(env->GetGlobal<bool>("hasBundle"));
    EXPECT_FALSE(env->GetGlobal<bool>("running"));
    EXPECT_TRUE(AssetBundles::AssetBundleManager::Instance()->referenceCounts().empty());
    // The counts are already empty, but a bundle at zero stays loaded until the frame ends, so one
    // frame has to run before the next check.
    world.Frames(1);
    EXPECT_FALSE(AssetBundles::AssetBundleManager::Instance()->IsAssetBundleLoaded("data.assetbundle"));
}

// Scripts reach members by their exact C++ spelling. A name that differs by one letter raises an
// error that quotes the name asked for.
TEST_F(AssetScripts, NamesAreExact) {
    // The call sits inside a function so that looking up the method also happens under pcall;
    // passing mgr.IsProcessRunning as an argument would evaluate it outside.
    env->DoString(R"(
        local mgr = CS.AssetBundles.AssetBundleManager.Instance
        ok, err = pcall(function() return mgr:IsProcessRunning() end)
        err = tostring(err)
        creater = mgr:GetAssetBundleAsyncCreater("nothing") == nil
        exists = CS.AssetBundles.AssetBundleUtility.CheckPersistentFileExsits("nothing")
    )");
    EXPECT_FALSE(env->GetGlobal<bool>("ok"));
    EXPECT_NE(env->GetGlobal<std::string>("err").find("IsProcessRunning"), std::string::npos);
    EXPECT_TRUE(env->GetGlobal<bool>("creater"));
    EXPECT_FALSE(env->GetGlobal<bool>("exists"));
}
