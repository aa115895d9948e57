// Sprite atlases bound on request through the asset bundle service.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AssetTestSupport.h"
#include "assets/AssetBundleManager.h"
#include "assets/SpriteAtlasBinding.h"
#include "engine/Serialization.h"
#include "engine/SpriteAtlas.h"
#include "tests/support/Testing.h"

using namespace AssetBundles;
using engine::LogType;
using engine::SpriteAtlasManager;

namespace {

// Exercises sprite atlases that are loaded from asset bundles only when requested. The fixture
// installs the packed bundles and drives the bundle manager's start-up to completion, then places
// bindings through scene data. A test raises atlas requests through SpriteAtlasManager and
// advances frames so the answering loads can finish. Results are read from the bound atlases, the
// bundle reference counts and the captured log.
class AtlasBinding : public ::testing::Test {
protected:
    engine::testing::ScopedEngine world;
    engine::testing::LogCapture logs;
    AssetBundleManager* mgr = nullptr;

    void SetUp() override {
        SpriteAtlasManager::Reset();
        assettest::InstallBundles(world.packaged());
        mgr = AssetBundleManager::Instance();
        auto co = mgr->StartCoroutine(mgr->Initialize());
        // The frame limit turns a start-up that never finishes into a failed assertion instead of
        // an endless loop.
        for (int i = 0; i < 10 && !co->done(); ++i) world.Frames(1);
        ASSERT_TRUE(co->done());
        // Start-up messages are dropped here so that a test can require an entirely empty log.
        logs.clear();
    }
    void TearDown() override { SpriteAtlasManager::Reset(); }

    // A binding placed by scene data.
    SpriteAtlasBinding* Place(bool autoLoad) {
        nlohmann::json data = {{"name", "AtlasBinder"},
                               {"components",
                                {{{"type", "SpriteAtlasBinding"},
                                  {"fields", {{"AtlasPath", "UI/Atlas"}, {"enableAutoLoad", autoLoad}}}}}}};
        engine::GameObject* go = engine::InstantiateFromJson(data, nullptr);
        EXPECT_TRUE(go);
        return go ? go->GetComponent<SpriteAtlasBinding>() : nullptr;
    }
};

}  // namespace

TEST_F(AtlasBinding, RequestedAtlasIsLoadedAndBound) {
    auto* binding = Place(true);
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->AtlasPath, "UI/Atlas");
    // This counts listeners for requests: it is 1 while the binding lives and returns to 0 after
    // its object is destroyed.
    EXPECT_EQ(SpriteAtlasManager::atlasRequestedCount(), 1);
    EXPECT_FALSE(SpriteAtlasManager::GetSprite("icons", "star")) << "not bound yet: the request goes out";
    EXPECT_EQ(logs.count(LogType::Warning, "Atlas: UI/Atlas/icons.spriteatlas Not Found, Try Auto Load"), 1);
    world.Frames(4);
    auto star = SpriteAtlasManager::GetSprite("icons", "star");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->texture()->width(), 8);
    // The bound atlas keeps its bundle loaded.
    world.Frames(2);
    EXPECT_EQ(mgr->GetReferenceCount("ui/atlas.assetbundle"), 1);
    EXPECT_TRUE(mgr->IsAssetBundleLoaded("ui/atlas.assetbundle"));

    // The count is read one frame later, once the destruction has taken effect.
    engine::Object::Destroy(binding->gameObject());
    world.Frames(1);
    EXPECT_EQ(SpriteAtlasManager::atlasRequestedCount(), 0);
}

TEST_F(AtlasBinding, EveryBindingAnswersEveryRequest) {
    Place(true);
    Place(true);
    SpriteAtlasManager::RequestAtlas("icons");
    SpriteAtlasManager::RequestAtlas("icons");
    world.Frames(4);
    EXPECT_EQ(SpriteAtlasManager::bindCount(), 4) << "two requests, two bindings: four callbacks";
    // Each callback's load holds its own reference, so the repeated loads of one bundle add up to
    // 4.
    EXPECT_EQ(mgr->GetReferenceCount("ui/atlas.assetbundle"), 4);
    EXPECT_EQ(logs.count(LogType::Warning, "Load Failed"), 0);
}

TEST_F(AtlasBinding, DisabledOrUnknownAtlasesBindNothing) {
    Place(false);
    SpriteAtlasManager::RequestAtlas("icons");
    world.Frames(3);
    EXPECT_TRUE(logs.all().empty()) << "a binding without auto load stays silent";
    EXPECT_FALSE(SpriteAtlasManager::GetBoundAtlas("icons"));

    Place(true);
    // The silent binding from above is still in the scene, so the single error and single warning
    // below come from the second binding alone.
    SpriteAtlasManager::RequestAtlas("nope");
    world.Frames(3);
    EXPECT_EQ(logs.count(LogType::Error, "No assetbundle at asset path :UI/Atlas/nope.spriteatlas"), 1);
    EXPECT_EQ(logs.count(LogType::Warning, "Atlas: UI/Atlas/nope.spriteatlas Load Failed"), 1);
    EXPECT_EQ(SpriteAtlasManager::bindCount(), 0);
}
