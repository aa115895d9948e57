// The asset bundle service over the bundles packed from fixtures/: loading, reference counts,
// delayed unloads, residents, failed reads, the writable folder, plain requests and clean-up.
//
// Fixture bundles: ui/atlas -> ui/sprites -> ui/textures (a chain), data (three text assets),
// lua (two modules), config, materials -> ui/textures, prefabs/panel_prefab -> materials.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "tests/support/LocalHttpServer.h"
#include "AssetTestSupport.h"
#include "assets/AssetBundleManager.h"
#include "assets/AssetBundleUtility.h"
#include "engine/AssetBundle.h"
#include "engine/Material.h"
#include "engine/Serialization.h"
#include "engine/SpriteAtlas.h"
#include "tests/support/Testing.h"
#include "core/AppConst.h"

using namespace AssetBundles;
using engine::LogType;
namespace fs = std::filesystem;

namespace {

const std::string kAtlas = "ui/atlas.assetbundle";
const std::string kSprites = "ui/sprites.assetbundle";
const std::string kTextures = "ui/textures.assetbundle";
const std::string kData = "data.assetbundle";
const std::string kLua = "lua.assetbundle";

// Each test starts with a manager that has finished Initialize over freshly installed fixture
// bundles. The helpers run frames by hand, because reads and unloads move on only when a frame
// runs.
class AssetService : public ::testing::Test {
protected:
    engine::testing::ScopedEngine world;
    AssetBundleManager* mgr = nullptr;

    void SetUp() override {
        // The files must be in place first: Initialize reads the manifest and the path map from
        // them.
        assettest::InstallBundles(world.packaged());
        mgr = AssetBundleManager::Instance();
        Run(mgr->Initialize());
    }

    // Starts the routine and runs frames until it ends. The ASSERT leaves only this helper, so
    // after a failure the calling test goes on.
    void Run(engine::Routine r, int maxFrames = 30) {
        auto c = mgr->StartCoroutine(std::move(r));
        for (int i = 0; i < maxFrames && !c->done(); ++i) world.Frames(1);
        ASSERT_TRUE(c->done());
    }

    // Frames until the operation is done (it is not disposed).
    template <class Op>
    void WaitFor(Op* op, int maxFrames = 30) {
        ASSERT_TRUE(op);
        // The state is checked before each frame, so an operation that is already done costs none.
        // That matters to tests which look at what is still due at the end of the current frame.
        for (int i = 0; i < maxFrames && !op->IsDone(); ++i) world.Frames(1);
        ASSERT_TRUE(op->IsDone());
    }

    // Loads an asset and disposes its loader, but the load's hold on the bundle stays. The test
    // ends it with TryUnloadAssetBundle on the same path. The result is null when the path is
    // unmapped or the read failed.
    std::shared_ptr<engine::Object> Load(const std::string& path) {
        auto* loader = mgr->LoadAssetAsync(path);
        EXPECT_TRUE(loader) << path;
        if (!loader) return nullptr;
        WaitFor(loader);
        // Taken before Dispose, which puts the loader back into the pool.
        auto asset = loader->asset();
        loader->Dispose();
        return asset;
    }

    int Count(const std::string& bundle) const { return mgr->GetReferenceCount(bundle); }
    // A bundle whose count has dropped to zero is not in this map, so an empty map means that
    // nothing is held, though bundles may still be loaded until the frame ends.
    std::map<std::string, int> Counts() const { return mgr->referenceCounts(); }
    bool Loaded(const std::string& bundle) const { return mgr->IsAssetBundleLoaded(bundle); }
    fs::path PackagedBundle(const std::string& name) const { return fs::path(world.packaged()) / "AssetBundles" / name; }
};

}  // namespace

TEST_F(AssetService, InitializeReadsManifestAndPathMap) {
    ASSERT_TRUE(mgr->curManifest());
    EXPECT_EQ(mgr->curManifest()->Length(), 9);
    EXPECT_EQ(mgr->curManifest()->GetAllDependencies(kAtlas), (std::vector<std::string>{kSprites, kTextures}));
    std::string bundle, asset;
    EXPECT_TRUE(mgr->MapAssetPath("Lua/Common/Common.lua.bytes", bundle, asset));
    EXPECT_EQ(bundle, kLua);
    EXPECT_EQ(asset, "Lua/Common/Common.lua.bytes");
    EXPECT_EQ(AssetBundleManager::ManifestBundleName(), "AssetBundles");
    // The start-up reads leave nothing loaded or counted behind.
    EXPECT_TRUE(Counts().empty());
    EXPECT_FALSE(Loaded("AssetBundles"));
    EXPECT_FALSE(mgr->IsProsessRunning());
}

// Follows one load through its life: atlas pulls in sprites, sprites pull in textures, and one
// release undoes all three. Counts change at the moment of the call, unloading happens at the end
// of the frame.
TEST_F(AssetService, LoadingAnAssetLoadsItsDependencyChainAndReleasingUnloadsIt) {
    auto atlas = std::dynamic_pointer_cast<engine::SpriteAtlas>(Load("UI/Atlas/icons.spriteatlas"));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->spriteCount(), 2);
    EXPECT_TRUE(Loaded(kAtlas) && Loaded(kSprites) && Loaded(kTextures));
    // The asset holds its bundle; every bundle holds each of its direct dependencies once.
    EXPECT_EQ(Counts(), (std::map<std::string, int>{{kAtlas, 1}, {kSprites, 1}, {kTextures, 1}}));
    EXPECT_TRUE(mgr->IsAssetLoaded("UI/Atlas/icons.spriteatlas"));

    // The atlas count goes from 1 to 0, which releases the sprites, which in turn release the
    // textures.
    mgr->TryUnloadAssetBundle("UI/Atlas/icons.spriteatlas");
    EXPECT_TRUE(Counts().empty()) << "the dependencies are released at once";
    EXPECT_TRUE(Loaded(kAtlas)) << "the bundle itself goes at the end of the frame";
    EXPECT_FALSE(mgr->IsAssetLoaded("UI/Atlas/icons.spriteatlas"));
    world.Frames(1);
    EXPECT_FALSE(Loaded(kAtlas) || Loaded(kSprites) || Loaded(kTextures));
    EXPECT_EQ(atlas->GetSprite("star")->texture()->width(), 8) << "a loaded asset outlives its bundle";
}

// An asset can still be in the cache after its bundle was unloaded. Loading it then has to take
// the same holds as a fresh load, or the release that follows would have nothing to give back.
TEST_F(AssetService, CachedLoadsHoldAndReleaseDependenciesLikeFreshOnes) {
    ASSERT_TRUE(Load("UI/Sprites/star.sprite"));
    EXPECT_TRUE(mgr->IsAssetLoaded("UI/Sprites/moon.sprite")) << "a bundle that arrives caches all its assets";
    mgr->TryUnloadAssetBundle("UI/Sprites/star.sprite");
    world.Frames(1);
    EXPECT_FALSE(Loaded(kSprites));
    EXPECT_FALSE(Loaded(kTextures));

    engine::testing::LogCapture logs;
    auto* loader = mgr->LoadAssetAsync("UI/Sprites/moon.sprite");
    ASSERT_TRUE(loader);
    // Done without a single frame: the sprite was cached when star arrived and stayed there when
    // the bundle went.
    EXPECT_TRUE(loader->isDone());
    EXPECT_FLOAT_EQ(loader->progress(), 1.0f);
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::Sprite>(loader->asset()));
    loader->Dispose();
    // The holds are counted although the loader had nothing to wait for.
    EXPECT_EQ(Counts(), (std::map<std::string, int>{{kSprites, 1}, {kTextures, 1}}));
    // With true as the second argument this also gives back the bundle hold, as
    // TryUnloadAssetBundle does.
    mgr->TryUnloadAsset("UI/Sprites/moon.sprite", true);
    EXPECT_TRUE(Counts().empty());
    world.Frames(1);
    // This is the warning for releasing a bundle whose count is already zero. It would show up
    // here if the cached load had taken fewer holds than the release gives back.
    EXPECT_EQ(logs.count(LogType::Warning, "尝试卸载引用计数为0的AssetBundle"), 0);
    EXPECT_EQ(logs.count(LogType::Error, "Assert failed"), 0);
}

TEST_F(AssetService, TwoLoadsOfOneBundleReadItOnceAndHoldDependenciesOnce) {
    auto* a = mgr->LoadAssetAsync("UI/Sprites/star.sprite");
    auto* b = mgr->LoadAssetAsync("UI/Sprites/moon.sprite");
    // The second load finds the sprites read already queued and joins it instead of adding a
    // third.
    EXPECT_EQ(mgr->queuedRequestCount(), 2u) << "one read for the sprites and one for the textures";
    ASSERT_TRUE(mgr->GetAssetBundleAsyncCreater(kSprites));
    WaitFor(a);
    WaitFor(b);
    EXPECT_TRUE(a->asset() && b->asset());
    a->Dispose();
    b->Dispose();
    // Each of the two assets counts once on the sprites bundle. The textures have one holder, the
    // sprites bundle, however often that is counted itself.
    EXPECT_EQ(Counts(), (std::map<std::string, int>{{kSprites, 2}, {kTextures, 1}}));
    // The first release takes the sprites from 2 to 1 and leaves the textures alone; only the
    // second one reaches zero and lets go of them.
    mgr->TryUnloadAssetBundle("UI/Sprites/star.sprite");
    mgr->TryUnloadAssetBundle("UI/Sprites/moon.sprite");
    EXPECT_TRUE(Counts().empty());
    world.Frames(1);
    EXPECT_FALSE(Loaded(kSprites) || Loaded(kTextures));
}

TEST_F(AssetService, AtMostFiveReadsRunAtOnce) {
    // The loaders are given up at once, but their reads stay queued. The materials need the
    // textures, which are already in the queue, so six names make six reads and not seven.
    for (const char* name : {"lua.assetbundle", "data.assetbundle", "config.assetbundle", "assetsmap_bytes.assetbundle",
                             "ui/textures.assetbundle", "materials.assetbundle"})
        mgr->LoadAssetBundleAsync(name)->Dispose();
    EXPECT_EQ(mgr->queuedRequestCount(), 6u);
    // A frame starts as many reads as there are free places, here five, and leaves the sixth in
    // the queue.
    world.Frames(1);
    EXPECT_EQ(mgr->runningRequestCount(), 5u);
    EXPECT_EQ(mgr->queuedRequestCount(), 1u);
    world.Frames(1);  // the five finish; the sixth starts in the same pass
    EXPECT_EQ(mgr->runningRequestCount(), 1u);
    EXPECT_EQ(mgr->queuedRequestCount(), 0u);
    world.Frames(2);
    EXPECT_FALSE(mgr->IsProsessRunning());
}

// A bundle at count zero is only due to be unloaded at the end of the frame. A new count before
// that must cancel the unload and take back the dependency holds that were released at once.
TEST_F(AssetService, CountingAgainInTheSameFrameKeepsTheBundleAndItsDependencies) {
    ASSERT_TRUE(Load("UI/Sprites/star.sprite"));
    mgr->TryUnloadAssetBundle("UI/Sprites/star.sprite");
    EXPECT_TRUE(Counts().empty());
    auto* again = mgr->LoadAssetAsync("UI/Sprites/moon.sprite");  // cached: done at once
    ASSERT_TRUE(again && again->isDone());
    again->Dispose();
    // Two frames, so that an unload that is merely late would show as well.
    world.Frames(2);
    EXPECT_TRUE(Loaded(kSprites));
    EXPECT_TRUE(Loaded(kTextures)) << "the dependency hold comes back with the new count";
    EXPECT_EQ(Counts(), (std::map<std::string, int>{{kSprites, 1}, {kTextures, 1}}));
    EXPECT_FALSE(mgr->IsAssetLoaded("UI/Sprites/star.sprite")) << "only the released asset left the cache";
}

// A resident bundle stays loaded with no holder. It goes when it is released by name, which is
// allowed only at count zero.
TEST_F(AssetService, ResidentBundlesStayAtZeroUntilReleasedExplicitly) {
    engine::testing::LogCapture logs;
    // Setting the flag twice logs twice but does not add up: one release is enough further down.
    mgr->SetAssetBundleResident(kLua, true);
    mgr->SetAssetBundleResident(kLua, true);
    EXPECT_EQ(logs.count(LogType::Log, "SetAssetBundleResident : lua.assetbundle, True"), 2);
    EXPECT_TRUE(mgr->IsAssetBundleResident(kLua));

    auto* loader = mgr->LoadAssetBundleAsync(kLua);
    WaitFor(loader);
    EXPECT_TRUE(loader->assetbundle());
    // The hold of a bundle loader ends with its Dispose, unlike that of an asset loader. Only the
    // resident flag keeps the bundle loaded from here on.
    loader->Dispose();
    world.Frames(3);
    EXPECT_TRUE(Loaded(kLua));
    EXPECT_EQ(Count(kLua), 0);
    // No script was asked for by path; the arrival of the bundle put its assets into the cache.
    auto main = std::dynamic_pointer_cast<engine::TextAsset>(mgr->GetAssetCache("Lua/Main.lua.bytes"));
    ASSERT_TRUE(main);
    EXPECT_EQ(main->text(), "print(\"main\")\nreturn {}\n");
    // The handle tells whether the object has been destroyed. The test's own pointer is dropped
    // next, so that only the service's references are left.
    engine::Handle<engine::TextAsset> handle(main);
    main.reset();

    // Released with its objects: the modules read as destroyed and leave the cache.
    EXPECT_TRUE(mgr->UnloadUnusedAssetBundle(kLua, true));
    // The assert is meant for bundles that are not resident; at count zero a resident one must be
    // released without it.
    EXPECT_EQ(logs.count("Only resident abs can exist with ref count 0 !!!"), 0);
    world.Frames(1);
    EXPECT_FALSE(Loaded(kLua));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(mgr->IsAssetLoaded("Lua/Main.lua.bytes"));

    // A bundle that is not resident at count zero: the assert is logged and the unload still runs.
    EXPECT_TRUE(mgr->UnloadUnusedAssetBundle(kData));
    EXPECT_EQ(logs.count(LogType::Error, "Assert failed! Message:\nOnly resident abs can exist with ref count 0 !!!"), 1);
}

TEST_F(AssetService, UnloadAllUnusedResidentsReleasesOnlyUncountedResidents) {
    // Three residents, of which only lua and config end up without a holder. That is why the call
    // below reports 2.
    for (auto& name : {kLua, std::string("config.assetbundle"), kData}) mgr->SetAssetBundleResident(name, true);
    for (auto& name : {kLua, std::string("config.assetbundle")}) {
        auto* l = mgr->LoadAssetBundleAsync(name);
        WaitFor(l);
        l->Dispose();
    }
    // Load disposes its loader, but the hold of the asset remains, so data is at count 1 and must
    // be passed over.
    ASSERT_TRUE(Load("Data/a.txt"));  // data stays counted
    EXPECT_EQ(mgr->UnloadAllUnusedResidentAssetBundles(), 2);
    EXPECT_EQ(mgr->UnloadAllUnusedResidentAssetBundles(), 0) << "already on their way out";
    world.Frames(1);
    EXPECT_FALSE(Loaded(kLua));
    EXPECT_FALSE(Loaded("config.assetbundle"));
    EXPECT_TRUE(Loaded(kData));
}

TEST_F(AssetService, ReleasesThatChangeNothing) {
    ASSERT_TRUE(Load("Data/a.txt"));
    engine::testing::LogCapture logs;
    mgr->TryUnloadAsset("Data/a.txt");  // without the second argument nothing changes
    EXPECT_EQ(Count(kData), 1);
    // The first call takes the count from 1 to 0. The second finds nothing to release and only
    // warns; the count does not go below zero.
    mgr->TryUnloadAssetBundle("Data/a.txt");
    mgr->TryUnloadAssetBundle("Data/a.txt");
    EXPECT_EQ(logs.count(LogType::Warning, "尝试卸载引用计数为0的AssetBundle data.assetbundle"), 1);
    mgr->TryUnloadAssetBundle("Data/nothing.txt");
    EXPECT_EQ(logs.count(LogType::Error, "No assetbundle at asset path :Data/nothing.txt"), 1);
    // An unmapped path gives a null loader, so callers have to check the result before using it.
    EXPECT_FALSE(mgr->LoadAssetAsync("Data/nothing.txt"));
    EXPECT_FALSE(mgr->IsCacheRes("Data/nothing.txt"));
    EXPECT_TRUE(mgr->IsCacheRes("Data/b.txt"));
}

// A failed read still finishes its loader, with a null asset. The failure is remembered only while
// something holds the bundle, so a later load gets a new chance at the file.
TEST_F(AssetService, FailedReadsEndWithoutAnAssetAndAreRetriedLater) {
    // spoil damages the packaged file and error is a part of the message that must be logged for
    // it.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        const char* error;
    };
    const Case cases[] = {
        {"missing file", [](const fs::path& p) { fs::remove(p); }, "Cannot read file"},
        {"foreign file", [](const fs::path& p) { assettest::WriteText(p, "<html>not a bundle</html>"); }, "bad signature"},
        {"truncated file",
         [](const fs::path& p) {
             auto bytes = assettest::ReadAll(p);
             bytes.resize(bytes.size() / 2);
             assettest::WriteAll(p, bytes);
         },
         "Failed to read assetbundle"},
    };
    const fs::path file = PackagedBundle(kData);
    // Kept so that each round can put the file back as it was.
    const auto good = assettest::ReadAll(file);
    for (const auto& c : cases) {
        c.spoil(file);
        engine::testing::LogCapture logs;
        EXPECT_FALSE(Load("Data/a.txt")) << c.what;
        EXPECT_TRUE(logs.count(LogType::Error, c.error) >= 1) << c.what;
        EXPECT_TRUE(Loaded(kData)) << "cached as missing while held";
        mgr->TryUnloadAssetBundle("Data/a.txt");
        // No frame has run since the release: a bundle cached as missing goes at once, unlike a
        // loaded one, which waits for the end of the frame.
        EXPECT_FALSE(Loaded(kData)) << c.what;
        // Either the asset has left the cache or there is an object behind it. An entry without an
        // object would make later loads of that path finish with nothing.
        for (const char* other : {"Data/b.txt", "Data/big.txt"})
            EXPECT_TRUE(!mgr->IsAssetLoaded(other) || mgr->GetAssetCache(other)) << "no missing asset is left behind";

        assettest::WriteAll(file, good);
        auto a = std::dynamic_pointer_cast<engine::TextAsset>(Load("Data/a.txt"));
        ASSERT_TRUE(a) << c.what << ": the next load reads the file again";
        EXPECT_EQ(a->text(), "alpha\n");
        mgr->TryUnloadAssetBundle("Data/a.txt");
        world.Frames(1);
        EXPECT_TRUE(Counts().empty());
    }
}

TEST_F(AssetService, WritableCopyWinsOverPackagedBundle) {
    EXPECT_EQ(AssetBundleUtility::GetAssetBundleFileUrl(kData), PackagedBundle(kData).string());
    // Builds an updated data bundle that holds a.txt only; b.txt, which the path map lists for the
    // same bundle, is left out on purpose.
    engine::AssetBundleWriter w;
    std::string updated = "updated\n";
    w.Add("Assets/AssetsPackage/Data/a.txt", engine::AssetType::Text, {updated.begin(), updated.end()});
    fs::path copy = fs::path(world.writable()) / "AssetBundles" / kData;
    assettest::WriteAll(copy, w.Write());
    EXPECT_EQ(AssetBundleUtility::GetAssetBundleFileUrl(kData), "file://" + copy.string());
    auto a = std::dynamic_pointer_cast<engine::TextAsset>(Load("Data/a.txt"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text(), "updated\n");
    EXPECT_FALSE(mgr->IsPackagedAssetBundle(kData)) << "read from the writable folder";
    // The missing asset gets a cache entry with no object in it. IsAssetLoaded alone therefore
    // does not promise that GetAssetCache returns something.
    EXPECT_TRUE(mgr->IsAssetLoaded("Data/b.txt")) << "listed by the map, missing from the updated bundle";
    EXPECT_FALSE(mgr->GetAssetCache("Data/b.txt"));
}

// The bundles of one load find their files together; each must still get the address the rule
// gives it alone, whatever of the writable folder exists. Asked in the order sprites, textures, atlas.
TEST_F(AssetService, EveryBundleOfALoadGetsItsOwnWritableCopyOrThePackagedFile) {
    const fs::path dir = fs::path(world.writable()) / "AssetBundles";
    struct Case {
        const char* what;
        std::vector<std::string> copies;  // bundles with a copy in the writable folder
        const char* fileInstead;          // a plain file where a folder would be
    };
    const Case cases[] = {
        {"no writable bundle folder", {}, nullptr},
        {"a copy of the last one asked, after two misses in its folder", {kAtlas}, nullptr},
        {"a copy of the middle one", {kTextures}, nullptr},
        {"copies of the first and the last", {kSprites, kAtlas}, nullptr},
        {"the bundle folder is a file", {}, "AssetBundles"},
        {"the bundles' folder is a file", {}, "AssetBundles/ui"},
    };
    for (const Case& c : cases) {
        // Starts each case without a writable bundle folder. remove_all also takes away the plain
        // file that a case may have put in its place.
        fs::remove_all(dir);
        for (const std::string& name : c.copies) {
            fs::create_directories((dir / name).parent_path());
            fs::copy_file(PackagedBundle(name), dir / name);
        }
        if (c.fileInstead) assettest::WriteText(fs::path(world.writable()) / c.fileInstead, "not a folder");
        auto* loader = mgr->LoadAssetAsync("UI/Atlas/icons.spriteatlas");
        for (const std::string& name : {kSprites, kTextures, kAtlas}) {
            // The requests are queued during LoadAssetAsync, so their addresses can be read before
            // any frame has run.
            ResourceWebRequester* r = mgr->GetAssetBundleAsyncCreater(name);
            ASSERT_TRUE(r) << c.what << ": " << name;
            const bool copied = std::find(c.copies.begin(), c.copies.end(), name) != c.copies.end();
            // The address is checked twice: against one built here by hand and, below, against the
            // function that looks up a single name. The shared lookup of a load must agree with
            // both.
            EXPECT_EQ(r->url(), copied ? "file://" + (dir / name).string() : PackagedBundle(name).string()) << c.what << ": " << name;
            EXPECT_EQ(r->url(), AssetBundleUtility::GetAssetBundleFileUrl(name)) << c.what << ": " << name;
        }
        WaitFor(loader);
        EXPECT_TRUE(loader->asset()) << c.what;
        loader->Dispose();
        mgr->TryUnloadAssetBundle("UI/Atlas/icons.spriteatlas");
        world.Frames(1);
        // The next case needs a clean start: with the atlas still cached or loaded, no read would
        // be queued and there would be no request to ask for its address.
        ASSERT_TRUE(Counts().empty()) << c.what;
        ASSERT_FALSE(Loaded(kAtlas) || Loaded(kSprites) || Loaded(kTextures)) << c.what;
    }
}

// A bad file in the writable folder must not block a good packaged one. The read fails once, is
// logged, and is then made again from the packaged file within the same load.
TEST_F(AssetService, ADamagedWritableCopyFallsBackToThePackagedOne) {
    const fs::path copy = fs::path(world.writable()) / "AssetBundles" / kData;
    const auto good = assettest::ReadAll(PackagedBundle(kData));
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* error;
    };
    const Case cases[] = {
        {"truncated copy",
         [&] {
             auto half = good;
             half.resize(half.size() / 2);
             assettest::WriteAll(copy, half);
         },
         "Failed to read assetbundle"},
        // A huge file that is no bundle is refused from its header, before it is read.
        {"huge foreign copy",
         [&] {
             assettest::WriteText(copy, "<html>");
             // Extends the six bytes to 3 GiB (3 << 30). The ull suffix is needed, because the
             // value does not fit into a 32-bit int.
             fs::resize_file(copy, 3ull << 30);
         },
         "bad signature"},
    };
    for (const auto& c : cases) {
        c.spoil();
        engine::testing::LogCapture logs;
        auto a = std::dynamic_pointer_cast<engine::TextAsset>(Load("Data/a.txt"));
        ASSERT_TRUE(a) << c.what;
        EXPECT_EQ(a->text(), "alpha\n") << c.what;
        EXPECT_EQ(logs.count(LogType::Error, c.error), 1) << c.what;
        EXPECT_EQ(logs.count(LogType::Warning, "reading the packaged copy"), 1) << c.what;
        // Tells where the loaded bundle really came from, not where its address pointed first.
        // Once the bundle is unloaded the answer is false again, as checked at the end of the
        // round.
        EXPECT_TRUE(mgr->IsPackagedAssetBundle(kData)) << c.what;
        mgr->TryUnloadAssetBundle("Data/a.txt");
        world.Frames(1);
        EXPECT_TRUE(Counts().empty()) << c.what;
        EXPECT_FALSE(mgr->IsPackagedAssetBundle(kData)) << c.what << ": no longer cached";
    }
}

TEST_F(AssetService, PlainRequestsAreKeyedOnceAndAreNotCached) {
    engine::testing::LogCapture logs;
    // A plain request hands the file to its caller. The service neither caches nor counts the
    // result; it only keeps the request under its name until that request is disposed.
    auto* r = mgr->RequestAssetFileAsync(kData);
    ASSERT_TRUE(r);
    EXPECT_THROW(mgr->RequestAssetFileAsync(kData), std::runtime_error) << "a key in flight is refused";
    // Both kinds of plain request share one set of keys, so a bundle request is refused behind a
    // file request as well.
    EXPECT_THROW(mgr->RequestAssetBundleAsync(kData), std::runtime_error);
    EXPECT_EQ(logs.count(LogType::Error, "A request is already in flight for : data.assetbundle"), 2);
    WaitFor(r);
    EXPECT_EQ(r->bytes(), assettest::ReadAll(PackagedBundle(kData)));
    EXPECT_TRUE(r->error().empty());
    auto bundle = r->assetbundle();
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->Contains("Assets/AssetsPackage/Data/a.txt"));
    EXPECT_FALSE(Loaded(kData));
    r->Dispose();
    // The service never counted this bundle, so no release would unload it and the test does so
    // itself. With false, objects already loaded from it stay.
    bundle->Unload(false);
    // The same name is accepted again, because Dispose has freed the key.
    auto* again = mgr->RequestAssetFileAsync(kData);
    ASSERT_TRUE(again);
    WaitFor(again);
    again->Dispose();

    EXPECT_FALSE(mgr->DownloadManifestAsync("manifest.bytes"));
    EXPECT_FALSE(mgr->DownloadAssetBundleAsync(kData));
    EXPECT_EQ(logs.count(LogType::Error, "You should set download url first!!!"), 2);
    URLSetting::set_SERVER_RESOURCE_URL("file://" + world.packaged() + "/AssetBundles/");
    auto* d = mgr->DownloadAssetFileAsync("ui/atlas.assetbundle");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->url(), "file://" + world.packaged() + "/AssetBundles/ui/atlas.assetbundle");
    WaitFor(d);
    EXPECT_EQ(d->bytes(), assettest::ReadAll(PackagedBundle(kAtlas)));
    d->Dispose();
    // The setting is static and outlives the fixture, so it must not be left pointing at this
    // test's folder.
    URLSetting::set_SERVER_RESOURCE_URL("");
}

// The service's own read of a bundle does not throw when a plain request holds the same key; it
// has to wait its turn and still complete.
TEST_F(AssetService, BundleReadBehindAPlainRequestOfTheSameNameCompletes) {
    auto* plain = mgr->RequestAssetBundleAsync(kData);
    ASSERT_TRUE(plain);
    auto* loader = mgr->LoadAssetAsync("Data/b.txt");
    WaitFor(loader);
    auto b = std::dynamic_pointer_cast<engine::TextAsset>(loader->asset());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->text(), "beta\n");
    loader->Dispose();
    EXPECT_TRUE(plain->isDone());
    plain->Dispose();
    // Only the asset load counts. The plain request for the same bundle took no hold.
    EXPECT_EQ(Counts(), (std::map<std::string, int>{{kData, 1}}));
}

TEST_F(AssetService, PlainRequestsOutsideTheBundleFolderAreRefused) {
    engine::testing::LogCapture logs;
    // Written beside the bundle folder, so that two of the names below lead to a file that exists.
    // They are refused for the name itself and not because nothing is found: ui/../../secret.txt
    // goes into ui, up twice and ends here.
    assettest::WriteText(fs::path(world.packaged()) / "secret.txt", "secret");
    for (const std::string name : {"../secret.txt", "/etc/passwd", "ui/../../secret.txt"}) {
        EXPECT_THROW(mgr->RequestAssetBundleAsync(name), std::invalid_argument) << name;
        EXPECT_THROW(mgr->RequestAssetFileAsync(name), std::invalid_argument) << name;
        EXPECT_THROW(mgr->RequestAssetFileAsync(name, false), std::invalid_argument) << name;
        // One line for each of the three calls above.
        EXPECT_EQ(logs.count(LogType::Error, "Refused file name outside the bundle folder : " + name), 3) << name;
        EXPECT_FALSE(mgr->GetAssetBundleAsyncCreater(name));
    }
    EXPECT_EQ(mgr->queuedRequestCount(), 0u);
}

// Here a bad name does not throw, unlike in the plain requests. The loader finishes with a null
// bundle and one error, so that code waiting for it does not hang.
TEST_F(AssetService, BundleNamesOutsideTheBundleFolderAreRefused) {
    engine::testing::LogCapture logs;
    auto* loader = mgr->LoadAssetBundleAsync("../../outside.assetbundle");
    WaitFor(loader);
    EXPECT_FALSE(loader->assetbundle());
    loader->Dispose();
    EXPECT_EQ(logs.count(LogType::Error, "Refused assetbundle name outside the bundle folder : ../../outside.assetbundle"), 1);
    EXPECT_FALSE(Loaded("../../outside.assetbundle")) << "nothing lingers once the hold is gone";
}

TEST_F(AssetService, LoaderProgressCountsArrivedBundles) {
    // The plain request delays the textures read by a frame, so the loader sees two of three arrive first.
    mgr->SetAssetBundleResident(kAtlas, true);  // stays loaded, with its dependencies, for the second part
    auto* plain = mgr->RequestAssetBundleAsync(kTextures);
    auto* loader = mgr->LoadAssetBundleAsync(kAtlas);
    EXPECT_FLOAT_EQ(loader->Progress(), 0.0f);
    std::vector<float> seen;
    for (int i = 0; i < 10 && !loader->IsDone(); ++i) {
        world.Frames(1);
        // Progress is noted after each frame, because the stage with two of three bundles present
        // is passed on the way and is gone by the end.
        seen.push_back(loader->Progress());
    }
    ASSERT_TRUE(loader->IsDone());
    EXPECT_NE(std::find_if(seen.begin(), seen.end(), [](float p) { return std::abs(p - 2.0f / 3.0f) < 1e-5; }), seen.end());
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    loader->Dispose();
    plain->Dispose();

    // Everything cached: nothing to wait for, progress 1 (not a division by zero).
    auto* cached = mgr->LoadAssetBundleAsync(kAtlas);
    EXPECT_FLOAT_EQ(cached->Progress(), 1.0f);
    // One frame at most: there is nothing left to read.
    WaitFor(cached, 1);
    cached->Dispose();
}

TEST_F(AssetService, DisposingTwicePoolsOnceAndEarlyDisposeIsSafe) {
    // The pool hands out its oldest entry first: empty it of what earlier tests returned.
    std::vector<AssetAsyncLoader*> earlier;
    while (AssetAsyncLoader::pooledCount() > 0) earlier.push_back(AssetAsyncLoader::Get());
    auto* loader = mgr->LoadAssetAsync("Data/a.txt");
    WaitFor(loader);
    // Counted while the loader is still out, so its return must add exactly one.
    size_t before = AssetAsyncLoader::pooledCount();
    loader->Dispose();
    // The second Dispose has to do nothing. A loader pooled twice would be handed to two callers
    // at the same time.
    loader->Dispose();
    EXPECT_EQ(AssetAsyncLoader::pooledCount(), before + 1);
    auto* reused = AssetAsyncLoader::Get();
    // The pool returns the derived type and the load the base type, so the pointer is converted
    // before the two are compared.
    EXPECT_EQ(static_cast<BaseAssetAsyncLoader*>(reused), loader) << "the pooled loader is handed out again";
    AssetAsyncLoader::Recycle(reused);
    for (auto* e : earlier) AssetAsyncLoader::Recycle(e);

    // Given up before its bundle arrived: the service finishes the read, pools the loaders, and the
    // hold the load took stays until it is released.
    size_t bundleLoadersBefore = AssetBundleAsyncLoader::pooledCount();
    auto* early = mgr->LoadAssetAsync("UI/Atlas/icons.spriteatlas");
    early->Dispose();
    // Nobody waits for the atlas any more, yet the service has to finish its reads and take its
    // loaders back, so it gets four frames for that.
    world.Frames(4);
    EXPECT_FALSE(mgr->IsProsessRunning());
    EXPECT_EQ(AssetBundleAsyncLoader::pooledCount(), bundleLoadersBefore);
    // Giving up the loader does not release the bundle. The hold belongs to the load and ends with
    // TryUnloadAssetBundle.
    EXPECT_EQ(Count(kAtlas), 1);
    mgr->TryUnloadAssetBundle("UI/Atlas/icons.spriteatlas");
    world.Frames(1);
    // What is left is the hold from the load of Data/a.txt at the top of this test, which was
    // never released.
    EXPECT_EQ(Counts(), (std::map<std::string, int>{{kData, 1}}));
}

TEST_F(AssetService, RequestsGivenUpEarlyAreHandledSafely) {
    // A script that disposes the service's own bundle read cannot strand the loader waiting for it.
    auto* loader = mgr->LoadAssetAsync("Data/a.txt");
    ASSERT_TRUE(mgr->GetAssetBundleAsyncCreater(kData));
    // This read belongs to the service, although scripts can reach it through its key. The Dispose
    // must not take it away, since the loader above depends on it.
    mgr->GetAssetBundleAsyncCreater(kData)->Dispose();
    // A plain request given up before it starts frees its key without being read.
    auto* plain = mgr->RequestAssetFileAsync("lua.assetbundle");
    plain->Dispose();
    WaitFor(loader);
    EXPECT_TRUE(loader->asset());
    loader->Dispose();
    // The request never started, but its key has to be free again, or the next request for the
    // name would be refused.
    EXPECT_FALSE(mgr->GetAssetBundleAsyncCreater("lua.assetbundle"));
    auto* again = mgr->RequestAssetFileAsync("lua.assetbundle");
    ASSERT_TRUE(again);
    WaitFor(again);
    again->Dispose();

    // Given up while a slow download runs: dropped in the next pass, not when the server answers.
    glyph_test::LocalHttpServer srv;
    srv.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        // Naps for a minute, far longer than the test runs. If the service waited for the answer,
        // the request would still be running after the single frame below.
        srv.Nap(60000);
        res.set_content("late", "text/plain");
    });
    srv.Start();
    // For web downloads the whole address serves as the key, as the last check of this test uses
    // it.
    auto* running = mgr->DownloadWebResourceAsync(srv.url("/slow"));
    world.Frames(2);
    ASSERT_EQ(mgr->runningRequestCount(), 1u);
    running->Dispose();
    world.Frames(1);
    EXPECT_EQ(mgr->runningRequestCount(), 0u);
    EXPECT_FALSE(mgr->GetAssetBundleAsyncCreater(srv.url("/slow")));
}

TEST_F(AssetService, DownloadsAreHeldToTheWebRequestLimitUnlessTheirCallerSetsOne) {
    glyph_test::LocalHttpServer srv;
    srv.server().Get("/bytes/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
    });
    srv.Start();
    // The default limit is shared by the whole process. It is saved when this object is built,
    // before the change below, and put back by the destructor even when an ASSERT leaves the test
    // early.
    struct RestoreDefault {
        uint64_t saved = engine::WebRequest::DefaultMaxBytes();
        ~RestoreDefault() { engine::WebRequest::SetDefaultMaxBytes(saved); }
    } restore;
    engine::WebRequest::SetDefaultMaxBytes(4000);
    // The requester is pooled and reused: a limit set for one download does not carry to the next.
    for (std::optional<uint64_t> limit : {std::optional<uint64_t>(), std::optional<uint64_t>(6000), std::optional<uint64_t>()}) {
        SCOPED_TRACE(limit ? "limit " + std::to_string(*limit) : "no limit of its own");
        engine::testing::LogCapture logs;
        auto* r = mgr->DownloadWebResourceAsync(srv.url("/bytes/5000"));
        ASSERT_TRUE(r);
        // Set before the first frame, while the request is still in the queue and has not been
        // sent.
        if (limit) r->set_maxBytes(*limit);
        // The server answers in real time, so each round sleeps for a millisecond. 5000 rounds add
        // up to 5 s of frame time, which stays below the ten-second time-out.
        for (int i = 0; i < 5000 && !r->IsDone(); ++i) {
            world.Frames(1, 0.001f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(r->IsDone());
        if (limit) {
            EXPECT_EQ(r->error(), "");
            EXPECT_EQ(r->bytes().size(), 5000u);
        } else {
            EXPECT_EQ(r->error(), "The body is larger than the limit of 4000 bytes");
            // Nothing of an oversized body is handed over, not even the part below the limit.
            EXPECT_TRUE(r->bytes().empty());
            EXPECT_EQ(logs.count(LogType::Error, "The body is larger than the limit of 4000 bytes"), 1);
        }
        r->Dispose();
    }
}

// Covers both ways a bundle can be kept: lua is resident at count zero, the atlas is held by a
// load. Cleanup ends both and clears the resident flag.
TEST_F(AssetService, CleanupDropsEverythingButKeepsManifestAndMap) {
    mgr->SetAssetBundleResident(kLua, true);
    auto* l = mgr->LoadAssetBundleAsync(kLua);
    auto atlas = Load("UI/Atlas/icons.spriteatlas");
    WaitFor(l);
    l->Dispose();
    Run(mgr->Cleanup());
    EXPECT_TRUE(Counts().empty());
    EXPECT_FALSE(Loaded(kLua) || Loaded(kAtlas));
    EXPECT_FALSE(mgr->IsAssetBundleResident(kLua));
    EXPECT_FALSE(mgr->IsAssetLoaded("Lua/Main.lua.bytes"));
    EXPECT_TRUE(atlas && !atlas->IsDestroyed()) << "objects already loaded stay";
    // A new load by path works without another Initialize, which needs both the path map and the
    // manifest.
    EXPECT_TRUE(Load("Data/a.txt")) << "the manifest and map are kept";
}

TEST_F(AssetService, TemplatesAndConfigurationComeOutOfBundles) {
    auto panel = std::dynamic_pointer_cast<engine::ObjectTemplate>(Load("Prefabs/Panel.prefab"));
    ASSERT_TRUE(panel);
    // The panel needs the materials and these need the textures, so one load gives three bundles
    // with one hold each.
    EXPECT_EQ(Counts(), (std::map<std::string, int>{{"prefabs/panel_prefab.assetbundle", 1},
                                                    {"materials.assetbundle", 1}, {kTextures, 1}}));
    // Scenes and templates find bundle assets through the engine's asset resolver.
    ASSERT_TRUE(engine::GetAssetResolver());
    // The resolver takes the full path below Assets together with a type name, whereas the loads
    // above use paths relative to the package folder. The materials came in only as a dependency
    // of the panel.
    auto mat = std::dynamic_pointer_cast<engine::Material>(
        engine::GetAssetResolver()("Assets/AssetsPackage/Materials/mask.mat", "Material"));
    ASSERT_TRUE(mat);
    EXPECT_TRUE(mat->mainTexture());
    auto app = std::dynamic_pointer_cast<AppConst>(Load("Config/AppConst.asset"));
    ASSERT_TRUE(app);
    EXPECT_EQ(app->xxtea_key, "fixture-key");
}

TEST(AssetServiceStartUp, BeforeInitializeEveryPathIsUnmapped) {
    engine::testing::ScopedEngine world;
    assettest::InstallBundles(world.packaged());
    engine::testing::LogCapture logs;
    // Initialize is left out on purpose, so there is neither a manifest nor a path map.
    auto* mgr = AssetBundleManager::Instance();
    EXPECT_FALSE(mgr->curManifest());
    EXPECT_FALSE(mgr->LoadAssetAsync("Data/a.txt"));
    EXPECT_FALSE(mgr->IsCacheRes("Data/a.txt"));
    mgr->TryUnloadAsset("Data/a.txt", true);
    mgr->TryUnloadAssetBundle("Data/a.txt");
    // One error for each of the four calls above that look up the path: LoadAssetAsync, IsCacheRes
    // and the two releases.
    EXPECT_EQ(logs.count(LogType::Error, "No assetbundle at asset path :Data/a.txt"), 4);
    // A bundle loads without dependencies.
    auto* loader = mgr->LoadAssetBundleAsync("ui/sprites.assetbundle");
    for (int i = 0; i < 10 && !loader->IsDone(); ++i) world.Frames(1);
    ASSERT_TRUE(loader->IsDone());
    EXPECT_TRUE(loader->assetbundle());
    EXPECT_FALSE(mgr->IsAssetBundleLoaded("ui/textures.assetbundle"));
    loader->Dispose();
}

TEST(AssetServiceStartUp, OverlappingInitializeCallsKeepTheManifestAndMap) {
    engine::testing::ScopedEngine world;
    assettest::InstallBundles(world.packaged());
    engine::testing::LogCapture logs;
    auto* mgr = AssetBundleManager::Instance();
    auto first = mgr->StartCoroutine(mgr->Initialize());
    // Started before any frame has run, so both routines are under way together and ask for the
    // same two bundles.
    auto second = mgr->StartCoroutine(mgr->Initialize());
    for (int i = 0; i < 20 && !(first->done() && second->done()); ++i) world.Frames(1);
    ASSERT_TRUE(first->done() && second->done());
    EXPECT_EQ(mgr->curManifest()->Length(), 9);
    std::string bundle, asset;
    EXPECT_TRUE(mgr->MapAssetPath("Data/a.txt", bundle, asset));
    EXPECT_EQ(logs.count(LogType::Error, ""), 0);
    // A later call, once none runs, reads them again.
    auto third = mgr->StartCoroutine(mgr->Initialize());
    for (int i = 0; i < 20 && !third->done(); ++i) world.Frames(1);
    ASSERT_TRUE(third->done());
    // Reading again must replace the manifest and the map, not add to them: the length is still 9.
    EXPECT_EQ(mgr->curManifest()->Length(), 9);
    EXPECT_TRUE(mgr->MapAssetPath("Data/a.txt", bundle, asset));
}

namespace {

// Writes a manifest and a path map into the writable bundle folder (they win over the packaged ones).
void WriteStartUpBundles(const std::string& writable, const std::vector<engine::AssetBundleManifest::Entry>& entries,
                         const std::string& mapText) {
    // This has to run before Initialize, which picks up the writable files. The manifest file has
    // no suffix; the map's file name follows the usual bundle rule.
    const fs::path dir = fs::path(writable) / "AssetBundles";
    engine::AssetBundleWriter m;
    std::string json = engine::AssetBundleManifest(entries).ToJson();
    m.Add("AssetBundleManifest", engine::AssetType::Manifest, {json.begin(), json.end()});
    assettest::WriteAll(dir / "AssetBundles", m.Write());
    engine::AssetBundleWriter p;
    p.Add("Assets/AssetsPackage/AssetsMap.bytes", engine::AssetType::Text, {mapText.begin(), mapText.end()});
    assettest::WriteAll(dir / "assetsmap_bytes.assetbundle", p.Write());
}

}  // namespace

TEST(AssetServiceDependencies, AVeryLongChainIsHeldAndReleasedWithoutRecursion) {
    engine::testing::ScopedEngine world;
    // Each bundle needs the next, from c0 to c99999. Code that called itself once per link would
    // need a stack 100000 calls deep.
    const int kLength = 100000;
    std::vector<engine::AssetBundleManifest::Entry> entries;
    for (int i = 0; i < kLength; ++i) {
        engine::AssetBundleManifest::Entry e;
        e.name = "c" + std::to_string(i) + ".assetbundle";
        // The last bundle has no successor, so the chain ends there instead of naming a bundle
        // that does not exist.
        if (i + 1 < kLength) e.dependencies = {"c" + std::to_string(i + 1) + ".assetbundle"};
        entries.push_back(std::move(e));
    }
    WriteStartUpBundles(world.writable(), entries, "c0.assetbundle,x.txt\n");
    auto* mgr = AssetBundleManager::Instance();
    auto co = mgr->StartCoroutine(mgr->Initialize());
    for (int i = 0; i < 20 && !co->done(); ++i) world.Frames(1);
    ASSERT_TRUE(co->done());
    ASSERT_EQ(mgr->curManifest()->Length(), kLength);
    // A cached asset: the load takes the holds down the whole chain, no bundle is read.
    mgr->AddAssetCache("x.txt", std::make_shared<engine::TextAsset>(std::string_view("text")));
    auto* loader = mgr->LoadAssetAsync("x.txt");
    ASSERT_TRUE(loader);
    // A single load has counted each bundle of the chain, without one bundle file on the disk.
    EXPECT_EQ(mgr->referenceCounts().size(), static_cast<size_t>(kLength));
    EXPECT_EQ(mgr->GetReferenceCount("c99999.assetbundle"), 1);
    // Releases the chain while the loader is still out. The counts do not depend on the loader
    // being disposed.
    mgr->TryUnloadAssetBundle("x.txt");
    EXPECT_TRUE(mgr->referenceCounts().empty());
    loader->Dispose();
    world.Frames(1);
}

// A loader waiting for many bundles (one of them missing) still waits, frame by frame, for exactly
// the listed bundles not in the cache yet, in list order, and its progress follows.
TEST(AssetServiceDependencies, ALongWaitingListFollowsEveryArrival) {
    engine::testing::ScopedEngine world;
    const int kLength = 40;
    const int kMissing = 17;  // read fails: cached as missing, which counts as arrived
    auto name = [](int i) { return "c" + std::to_string(i) + ".assetbundle"; };
    std::vector<engine::AssetBundleManifest::Entry> entries;
    for (int i = 0; i < kLength; ++i) {
        engine::AssetBundleManifest::Entry e;
        e.name = name(i);
        if (i + 1 < kLength) e.dependencies = {name(i + 1)};
        entries.push_back(std::move(e));
        // The entry is already in the list at this point, so the manifest names c17 while its file
        // is never written.
        if (i == kMissing) continue;
        engine::AssetBundleWriter w;
        std::string body = "bundle " + std::to_string(i);
        w.Add("Assets/AssetsPackage/C/" + std::to_string(i) + ".txt", engine::AssetType::Text, {body.begin(), body.end()});
        assettest::WriteAll(fs::path(world.writable()) / "AssetBundles" / name(i), w.Write());
    }
    WriteStartUpBundles(world.writable(), entries, "c0.assetbundle,C/0.txt\n");
    auto* mgr = AssetBundleManager::Instance();
    auto co = mgr->StartCoroutine(mgr->Initialize());
    for (int i = 0; i < 20 && !co->done(); ++i) world.Frames(1);
    ASSERT_TRUE(co->done());

    // The call returns the base type; the waiting list can only be read from the concrete loader.
    auto* loader = dynamic_cast<AssetBundleAsyncLoader*>(mgr->LoadAssetBundleAsync(name(0)));
    ASSERT_TRUE(loader);
    // Copied before the first frame, when nothing has arrived yet, so it holds the chain in full
    // and in the loader's own order.
    std::vector<std::string> listed = loader->waiting();
    ASSERT_EQ(listed.size(), static_cast<size_t>(kLength));
    float last = 0;
    int frames = 0;
    bool missingArrived = false;
    while (frames < 40) {
        world.Frames(1);
        ++frames;
        if (loader->IsDone()) break;  // its bundles go at the end of that frame
        // Built anew from the full list in each frame, so a name that is dropped early, kept too
        // long or moved shows up in the comparison.
        std::vector<std::string> expected;
        for (const std::string& n : listed)
            if (!mgr->IsAssetBundleLoaded(n)) expected.push_back(n);
        EXPECT_EQ(loader->waiting(), expected) << "frame " << frames;
        // Five arrivals leave 35 names, which gives 5 / 40 = 0.125.
        EXPECT_FLOAT_EQ(loader->Progress(), static_cast<float>(kLength - expected.size()) / kLength) << "frame " << frames;
        EXPECT_GE(loader->Progress(), last);
        last = loader->Progress();
        if (mgr->IsAssetBundleLoaded(name(kMissing))) {
            // The failed bundle answers as loaded but has no object behind it. That is how it can
            // count as arrived without blocking the others.
            EXPECT_FALSE(mgr->GetAssetBundleCache(name(kMissing)));
            missingArrived = true;
        }
    }
    ASSERT_TRUE(loader->IsDone());
    EXPECT_TRUE(missingArrived);
    // The first frame only starts five reads. Each later one finishes five and starts the next
    // five, so 40 bundles need 40 / 5 + 1 = 9 frames.
    EXPECT_EQ(frames, kLength / AssetBundleManager::MAX_ASSETBUNDLE_CREATE_NUM + 1) << "five reads a frame";
    EXPECT_TRUE(loader->waiting().empty());
    EXPECT_FLOAT_EQ(loader->Progress(), 1.0f);
    EXPECT_TRUE(loader->assetbundle());
    loader->Dispose();
}

// With plain counting, a and b would hold each other for good. The service has to treat the two as
// one group that is loaded, held and released together, along with data, which the group needs.
TEST(AssetServiceDependencies, ACycleIsLoggedLoadedTogetherAndReleased) {
    engine::testing::ScopedEngine world;
    assettest::InstallBundles(world.packaged());
    // a -> b -> a, and b -> data (outside the cycle).
    engine::AssetBundleManifest::Entry a{"a.assetbundle", {}, {"b.assetbundle"}};
    engine::AssetBundleManifest::Entry b{"b.assetbundle", {}, {"a.assetbundle", "data.assetbundle"}};
    engine::AssetBundleManifest::Entry data{"data.assetbundle", {}, {}};
    WriteStartUpBundles(world.writable(), {a, b, data}, "a.assetbundle,A.txt\nb.assetbundle,B.txt\ndata.assetbundle,Data/a.txt\n");
    for (const char* name : {"a", "b"}) {
        engine::AssetBundleWriter w;
        std::string text = std::string("in ") + name;
        w.Add(std::string("Assets/AssetsPackage/") + (name[0] == 'a' ? "A" : "B") + ".txt", engine::AssetType::Text,
              {text.begin(), text.end()});
        assettest::WriteAll(fs::path(world.writable()) / "AssetBundles" / (std::string(name) + ".assetbundle"), w.Write());
    }
    engine::testing::LogCapture logs;
    auto* mgr = AssetBundleManager::Instance();
    auto co = mgr->StartCoroutine(mgr->Initialize());
    for (int i = 0; i < 20 && !co->done(); ++i) world.Frames(1);
    ASSERT_TRUE(co->done());

    // The second round enters the cycle from the other side and holds both members. It also shows
    // that the first round left nothing behind that stops the bundles from being loaded again.
    for (const std::vector<std::string>& order : {std::vector<std::string>{"A.txt"}, std::vector<std::string>{"B.txt", "A.txt"}}) {
        std::vector<BaseAssetAsyncLoader*> loaders;
        for (const std::string& path : order) loaders.push_back(mgr->LoadAssetAsync(path));
        for (int i = 0; i < 20; ++i) {
            bool all = true;
            // The loaders run side by side, so frames go on until the slowest one is done.
            for (auto* l : loaders) all = all && l->IsDone();
            if (all) break;
            world.Frames(1);
        }
        for (auto* l : loaders) {
            ASSERT_TRUE(l->IsDone());
            EXPECT_TRUE(l->asset());
            l->Dispose();
        }
        world.Frames(1);
        EXPECT_TRUE(mgr->IsAssetBundleLoaded("a.assetbundle") && mgr->IsAssetBundleLoaded("b.assetbundle"));
        EXPECT_TRUE(mgr->IsAssetBundleLoaded("data.assetbundle")) << "held for the cycle";
        // In the second round the group must stay until the last of its two holders lets go; after
        // that the counts of all three bundles are gone.
        for (const std::string& path : order) mgr->TryUnloadAssetBundle(path);
        EXPECT_TRUE(mgr->referenceCounts().empty());
        world.Frames(1);
        EXPECT_FALSE(mgr->IsAssetBundleLoaded("a.assetbundle") || mgr->IsAssetBundleLoaded("b.assetbundle") ||
                     mgr->IsAssetBundleLoaded("data.assetbundle"));
    }
    // Three loads pass through the cycle in this test, but it is reported once, with its members
    // named together.
    EXPECT_EQ(logs.count(LogType::Error, "Cyclic assetbundle dependencies, loaded and unloaded together : a.assetbundle, b.assetbundle"), 1);
    EXPECT_EQ(logs.count(LogType::Error, "no one need it"), 0);
}

// A log line written while a load finds its files may run a script handler that writes one of
// them: the names after it look again. Here the cycle a <-> b is first met (and logged) while the
// load queues b, after x/p and x/q have shown that the writable folder has no x/ folder; the
// handler then writes x/late, asked last.
TEST(AssetServiceDependencies, AFileWrittenByALogHandlerDuringALoadIsFound) {
    engine::testing::ScopedEngine world;
    const fs::path packaged = fs::path(world.packaged()) / "AssetBundles";
    const fs::path writable = fs::path(world.writable()) / "AssetBundles";
    // Packaged copies of all six exist, so a lookup that misses the file written late would still
    // load, only from the wrong place. The addresses checked at the end tell the two apart.
    for (const char* name : {"top", "a", "b", "x/p", "x/q", "x/late"}) {
        engine::AssetBundleWriter w;
        std::string text = std::string("in ") + name;
        w.Add(std::string("Assets/AssetsPackage/") + name + ".txt", engine::AssetType::Text, {text.begin(), text.end()});
        assettest::WriteAll(packaged / (std::string(name) + ".assetbundle"), w.Write());
    }
    auto* mgr = AssetBundleManager::Instance();
    // Used twice: a call made when no Initialize is running reads the start-up bundles again,
    // which is how the second manifest gets in.
    auto initialize = [&] {
        auto co = mgr->StartCoroutine(mgr->Initialize());
        for (int i = 0; i < 20 && !co->done(); ++i) world.Frames(1);
        ASSERT_TRUE(co->done());
    };
    // First top -> a, loaded and held.
    WriteStartUpBundles(world.writable(), {{"top.assetbundle", {}, {"a.assetbundle"}}, {"a.assetbundle", {}, {}}},
                        "top.assetbundle,top.txt\n");
    initialize();
    // Keeps top and a loaded while the manifest changes below them, so the next load has reads to
    // queue only for the bundles that are new.
    auto* held = mgr->LoadAssetAsync("top.txt");
    ASSERT_TRUE(held);
    for (int i = 0; i < 20 && !held->IsDone(); ++i) world.Frames(1);
    ASSERT_TRUE(held->asset());
    // Then a manifest with the cycle, while top and a stay loaded.
    WriteStartUpBundles(world.writable(),
                        {{"top.assetbundle", {}, {"x/p.assetbundle", "x/q.assetbundle", "a.assetbundle"}},
                         {"a.assetbundle", {}, {"b.assetbundle"}},
                         {"b.assetbundle", {}, {"a.assetbundle", "x/late.assetbundle"}},
                         {"x/p.assetbundle", {}, {}}, {"x/q.assetbundle", {}, {}}, {"x/late.assetbundle", {}, {}}},
                        "top.assetbundle,top.txt\n");
    initialize();
    engine::testing::LogCapture logs;
    const fs::path late = writable / "x/late.assetbundle";
    // The handler runs inside LoadAssetBundleAsync, in the middle of its search for files. It
    // reacts to the line about the cycle only, so that the file is written at that one moment.
    int handler = engine::Application::AddLogMessageReceived([&](const std::string& message, const std::string&, LogType) {
        if (message.find("Cyclic") == std::string::npos) return;
        fs::create_directories(late.parent_path());
        fs::copy_file(packaged / "x/late.assetbundle", late);
    });
    auto* loader = mgr->LoadAssetBundleAsync("top.assetbundle");
    // Removed right after the load, since the lambda refers to locals of this test, and a second
    // run would make copy_file throw on the file that is already there.
    engine::Application::RemoveLogMessageReceived(handler);
    ASSERT_EQ(logs.count(LogType::Error, "Cyclic assetbundle dependencies"), 1);
    // These three have no writable copy, so what was learned about the writable folder must still
    // lead them to the packaged files.
    for (const char* name : {"x/p.assetbundle", "x/q.assetbundle", "b.assetbundle"}) {
        ASSERT_TRUE(mgr->GetAssetBundleAsyncCreater(name)) << name;
        EXPECT_EQ(mgr->GetAssetBundleAsyncCreater(name)->url(), (packaged / name).string());
    }
    ASSERT_TRUE(mgr->GetAssetBundleAsyncCreater("x/late.assetbundle"));
    // The folder x was known to be missing before the handler created it. This address is right
    // only if that knowledge was dropped after the log line.
    EXPECT_EQ(mgr->GetAssetBundleAsyncCreater("x/late.assetbundle")->url(), "file://" + late.string());
    for (int i = 0; i < 20 && !loader->IsDone(); ++i) world.Frames(1);
    EXPECT_TRUE(loader->IsDone());
    loader->Dispose();
    held->Dispose();
}

// Start-up has to come to an end even when its bundles are absent or damaged: the routine
// finishes, the error is logged and the service stays usable with an empty manifest.
TEST(AssetServiceStartUp, InitializeCompletesWithoutOrWithBadStartUpBundles) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> prepare;
        const char* error;
    };
    const Case cases[] = {
        {"no bundles at all", [](const fs::path&) {}, "Manifest LoadFromAssetbundle assetbundle null!"},
        {"corrupt manifest",
         [](const fs::path& dir) {
             // Neither file can be read as a bundle: one holds stray text and the other has no
             // bytes at all.
             assettest::WriteText(dir / "AssetBundles", "GLYB garbage");
             assettest::WriteText(dir / "assetsmap_bytes.assetbundle", "");
         },
         "Failed to read assetbundle"},
        {"malformed manifest record",
         [](const fs::path& dir) {
             // The bundle itself is well formed here. The fault is in the record, where bundles is
             // an object instead of a list, so the error comes from the manifest reader and not
             // from the bundle reader.
             engine::AssetBundleWriter w;
             std::string bad = "{\"bundles\": {}}";
             w.Add("AssetBundleManifest", engine::AssetType::Manifest, {bad.begin(), bad.end()});
             assettest::WriteAll(dir / "AssetBundles", w.Write());
         },
         "malformed manifest"},
    };
    for (const auto& c : cases) {
        engine::testing::ScopedEngine world;
        fs::path dir = fs::path(world.packaged()) / "AssetBundles";
        // Created for each case, so the first one meets an empty bundle folder and not a missing
        // one.
        fs::create_directories(dir);
        c.prepare(dir);
        engine::testing::LogCapture logs;
        auto* mgr = AssetBundleManager::Instance();
        auto co = mgr->StartCoroutine(mgr->Initialize());
        for (int i = 0; i < 10 && !co->done(); ++i) world.Frames(1);
        EXPECT_TRUE(co->done()) << c.what;
        EXPECT_GE(logs.count(LogType::Error, c.error), 1) << c.what;
        // After a failed start-up there is a manifest object with no entries, whereas before
        // Initialize the pointer is null.
        EXPECT_EQ(mgr->curManifest()->Length(), 0) << c.what;
        EXPECT_FALSE(mgr->LoadAssetAsync("Data/a.txt")) << c.what;
    }
}
