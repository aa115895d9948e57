// The bundle file format, the bundle object, and the bundles the bundle tool packs from fixtures/.
#include <gtest/gtest.h>

#include <filesystem>

#include "AssetTestSupport.h"
#include "engine/AssetBundle.h"
#include "engine/Material.h"
#include "engine/Serialization.h"
#include "engine/SpriteAtlas.h"
#include "tests/support/Testing.h"
#include "core/AppConst.h"

using namespace engine;
using assettest::ReadAll;
namespace fs = std::filesystem;

namespace {

// Checks bundles at three levels: the byte format written by AssetBundleWriter and read by
// AssetBundle, the behaviour of loaded bundle and manifest objects, and the output of the
// command-line bundle tool. The format tests build small bundles in memory and damage or unload
// them, while the tool tests open the packed fixtures or run the tool on sources written to a
// temporary directory. Loaded bundles share one engine-wide list through which assets find each
// other by path, so the order of loading and unloading matters. Tests that load bundles therefore
// open a ScopedEngine first.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Builds the bytes of a valid bundle with one short entry and one highly repetitive entry. The
// same bytes serve as the source for the round trip, the damaged copies and the unload tests, so a
// change to the entries affects all of them.
std::vector<uint8_t> SmallBundle() {
    AssetBundleWriter w;
    EXPECT_TRUE(w.Add("Assets/AssetsPackage/Data/a.txt", AssetType::Text, Bytes("alpha")));
    EXPECT_TRUE(w.Add("Assets/AssetsPackage/Data/big.txt", AssetType::Text, Bytes(std::string(4000, 'x'))));
    return w.Write();
}

// Opens a packed fixture by its path below the bundle folder, such as "ui/atlas.assetbundle". A
// failed load is reported here with the bundle's name and the loader's reason.
std::shared_ptr<AssetBundle> LoadBuilt(const std::string& name) {
    std::string error;
    auto b = AssetBundle::LoadFromFile(std::string(GLYPH_TEST_BUNDLES) + "/" + name, &error);
    EXPECT_TRUE(b) << name << ": " << error;
    return b;
}

}  // namespace

TEST(BundleFormat, RoundTripKeepsEntriesAndCompressesWherePays) {
    engine::testing::ScopedEngine world;
    auto bytes = SmallBundle();
    // The two payloads hold 5 + 4000 bytes, so a total below 1000 can only be reached if the long
    // run is compressed.
    EXPECT_LT(bytes.size(), 1000u) << "the 4000-byte run should be stored compressed";
    std::string error;
    auto b = AssetBundle::LoadFromMemory(bytes, &error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->GetAllAssetNames(),
              (std::vector<std::string>{"Assets/AssetsPackage/Data/a.txt", "Assets/AssetsPackage/Data/big.txt"}));
    auto a = b->LoadAsset<TextAsset>("Assets/AssetsPackage/Data/a.txt");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text(), "alpha");
    EXPECT_EQ(a->name(), "a");
    EXPECT_EQ(b->LoadAsset<TextAsset>("Assets/AssetsPackage/Data/big.txt")->text(), std::string(4000, 'x'));
    // One object per entry; a type that does not fit gives nothing; an unknown name gives nothing.
    EXPECT_EQ(b->LoadAsset("Assets/AssetsPackage/Data/a.txt").get(), a.get());
    // The entry exists but holds text, so asking for it as a texture yields null rather than an
    // object of another type.
    EXPECT_FALSE(b->LoadAsset("Assets/AssetsPackage/Data/a.txt", "Texture2D"));
    // Lookup needs the full path as it was added; a trailing part of it does not match.
    EXPECT_FALSE(b->LoadAsset("Data/a.txt"));
}

TEST(BundleFormat, WriterRefusesEmptyAndRepeatedNames) {
    AssetBundleWriter w;
    EXPECT_FALSE(w.Add("", AssetType::Text, {}));
    EXPECT_TRUE(w.Add("x", AssetType::Text, {}));
    EXPECT_FALSE(w.Add("x", AssetType::Text, {}));
    // Refused additions leave no trace: after three calls only the one accepted entry counts.
    EXPECT_EQ(w.size(), 1u);
}

TEST(BundleFormat, BadFilesFailWithAReason) {
    engine::testing::ScopedEngine world;
    auto good = SmallBundle();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Each reason is a fragment searched for in the loader's error, so a case passes only if the
    // file is refused for the expected cause.
    std::vector<Case> cases = {
        {"empty", {}, "too short"},
        {"foreign", Bytes("PK\x03\x04 this is a zip file, not a bundle"), "bad signature"},
        {"png", ReadAll(std::string(GLYPH_ASSET_FIXTURES) + "/game/Assets/AssetsPackage/UI/Textures/icons.png"),
         "bad signature"},
    };
    auto version = good;
    // Byte 4 belongs to the version field. Changing it leaves the signature intact, so loading
    // gets past that check and stops at the version.
    version[4] = 9;
    cases.push_back({"future version", version, "version"});
    auto flipped = good;
    // Flips a single bit near the end, inside the entry data. Signature, version and length stay
    // valid, which leaves the checksum to notice the damage.
    flipped[flipped.size() - 3] ^= 0x40;
    cases.push_back({"flipped data byte", flipped, "checksum"});
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AssetBundle::LoadFromMemory(c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // Every truncation of a good file is refused.
    for (size_t n = 0; n < good.size(); ++n) {
        // The string is new for each length, so a non-empty value proves that this very cut gave a
        // reason. The lengths run from 0 to one byte short of the whole file.
        std::string error;
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(AssetBundle::LoadFromMemory(cut, &error)) << "cut at " << n;
        EXPECT_FALSE(error.empty());
    }
}

TEST(BundleFormat, CorruptEntryDataLogsAndLoadsNothing) {
    engine::testing::ScopedEngine world;
    engine::testing::LogCapture logs;
    AssetBundleWriter w;
    w.Add("Assets/AssetsPackage/UI/bad.png", AssetType::Texture, Bytes("not a png"));
    w.Add("Assets/AssetsPackage/UI/bad.sprite", AssetType::Sprite, Bytes("{\"texture\": 5}"));
    w.Add("Assets/AssetsPackage/Config/x.asset", AssetType::Record, Bytes("{\"$type\": \"NoSuchRecord\"}"));
    w.Add("AssetBundleManifest", AssetType::Manifest, Bytes("{\"bundles\": 3}"));
    // The writer stores payloads without examining them, so the container itself is valid and
    // loads. The broken contents surface only when each asset is requested.
    auto b = AssetBundle::LoadFromMemory(w.Write());
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->LoadAsset("Assets/AssetsPackage/UI/bad.png"));
    EXPECT_FALSE(b->LoadAsset("Assets/AssetsPackage/UI/bad.sprite"));
    EXPECT_FALSE(b->LoadAsset("Assets/AssetsPackage/Config/x.asset"));
    EXPECT_FALSE(b->LoadAsset("AssetBundleManifest"));
    // One error for each of the four failed loads above; the checks after it look for the specific
    // causes.
    EXPECT_EQ(logs.count(LogType::Error, "Cannot load asset"), 4);
    EXPECT_TRUE(logs.contains("not a PNG image"));
    EXPECT_TRUE(logs.contains("unknown record type NoSuchRecord"));
    EXPECT_TRUE(logs.contains("malformed manifest"));
}

TEST(BundleFormat, UnloadKeepsOrDestroysLoadedAssets) {
    engine::testing::ScopedEngine world;
    for (bool destroy : {false, true}) {
        auto b = AssetBundle::LoadFromMemory(SmallBundle());
        auto a = b->LoadAsset<TextAsset>("Assets/AssetsPackage/Data/a.txt");
        // The handle follows the engine object's life, not the C++ reference count. After
        // Unload(true) it tests false even though the shared pointer above still holds the object.
        Handle<TextAsset> h(a);
        b->Unload(destroy);
        EXPECT_TRUE(b->isUnloaded());
        // An unloaded bundle hands out nothing, even for an asset it had already loaded and that
        // is still alive.
        EXPECT_FALSE(b->LoadAsset("Assets/AssetsPackage/Data/a.txt"));
        EXPECT_EQ(static_cast<bool>(h), !destroy);
        if (!destroy) {
            EXPECT_EQ(h->text(), "alpha");
        }
    }
}

// The loaded list keeps load order while bundles leave it from anywhere, by Unload or by going away,
// and the first loaded bundle holding a name is the one that answers for it.
TEST(BundleFormat, LoadedBundlesKeepLoadOrderAsBundlesLeave) {
    engine::testing::ScopedEngine world;
    // Reads the list afresh on each call, so the result always reflects the bundles loaded at that
    // moment.
    auto names = [] {
        std::vector<std::string> out;
        for (auto& b : AssetBundle::GetAllLoadedAssetBundles()) out.push_back(b->name());
        return out;
    };
    std::vector<std::shared_ptr<AssetBundle>> held;
    for (const char* n : {"a", "b", "c", "d", "e"}) {
        held.push_back(AssetBundle::LoadFromMemory(SmallBundle()));
        held.back()->set_name(n);
    }
    ASSERT_EQ(names(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    held[1]->Unload(false);
    held[1]->Unload(false);  // twice changes nothing
    // Dropping the last owner removes d from the list, which means the list itself does not keep
    // bundles alive.
    held[3].reset();         // gone without an unload
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c", "e"}));
    // All these bundles contain the same paths. With a, b and d gone, c is the earliest one left,
    // and it sits at index 2 of held.
    held[0]->Unload(false);
    auto text = std::dynamic_pointer_cast<TextAsset>(AssetBundle::FindInLoadedBundles("Assets/AssetsPackage/Data/a.txt"));
    ASSERT_TRUE(text);
    // This compares pointers, not text. Since c returns the same object for repeated loads,
    // equality identifies c as the bundle that answered.
    EXPECT_EQ(text, held[2]->LoadAsset<TextAsset>("Assets/AssetsPackage/Data/a.txt")) << "c was loaded before e";
    held.push_back(AssetBundle::LoadFromMemory(SmallBundle()));
    held.back()->set_name("f");
    // Releases c, e and the newly added f while they are still loaded, along with a and b, which
    // had already left the list.
    held.clear();
    EXPECT_TRUE(names().empty());
}

TEST(BundleFormat, ManifestQueriesAndCycles) {
    // The dependencies form a loop: a -> b -> c -> a, with d as a side branch of b. The walk from
    // a must end, and it must not report a as its own dependency.
    AssetBundleManifest m({{"a", {}, {"b"}}, {"b", {}, {"c", "d"}}, {"c", {}, {"a"}}, {"d", {}, {}}}, {"v.hd"});
    EXPECT_EQ(m.GetAllDependencies("a"), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(m.GetDirectDependencies("b"), (std::vector<std::string>{"c", "d"}));
    EXPECT_TRUE(m.GetAllDependencies("nope").empty());
    // Nearer first, level by level, each once: r -> s, t; s -> u; t -> v, s, r.
    AssetBundleManifest levels({{"r", {}, {"s", "t"}}, {"s", {}, {"u"}}, {"t", {}, {"v", "s", "r"}}, {"u", {}, {}}, {"v", {}, {}}});
    // A depth-first walk would give s, u, t, v instead. The references from t back to s and r add
    // nothing, because both have been visited.
    EXPECT_EQ(levels.GetAllDependencies("r"), (std::vector<std::string>{"s", "t", "u", "v"}));
    EXPECT_EQ(m.GetAllAssetBundlesWithVariant(), std::vector<std::string>{"v.hd"});
    auto back = AssetBundleManifest::Parse(m.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetAllAssetBundles(), m.GetAllAssetBundles());
    // Starting from c the walk gives a, then b, then d, so this also checks that the loop survives
    // being written and parsed.
    EXPECT_EQ(back->GetAllDependencies("c"), m.GetAllDependencies("c"));

    // In turn: a top level that is not an object, an empty name, an unreadable hash, a repeated
    // name, and a dependency that is not a string.
    for (const char* bad : {"[]", "{\"bundles\": [{\"name\": \"\"}]}", "{\"bundles\": [{\"name\": \"a\", \"hash\": \"xyz\"}]}",
                            "{\"bundles\": [{\"name\": \"a\"}, {\"name\": \"a\"}]}",
                            "{\"bundles\": [{\"name\": \"a\", \"dependencies\": [1]}]}"}) {
        std::string error;
        EXPECT_FALSE(AssetBundleManifest::Parse(bad, &error)) << bad;
        EXPECT_NE(error.find("malformed manifest"), std::string::npos);
    }
}

TEST(BundleTool, PacksBundlesManifestAndPathMap) {
    engine::testing::ScopedEngine world;
    // The manifest is stored in a bundle of its own, named like the output folder, and does not
    // list that bundle.
    auto manifestBundle = LoadBuilt("AssetBundles");
    auto manifest = manifestBundle->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    // Order matters in this comparison: the content bundles come alphabetically, and the bundle
    // with the path map follows them.
    EXPECT_EQ(manifest->GetAllAssetBundles(),
              (std::vector<std::string>{"config.assetbundle", "data.assetbundle", "lua.assetbundle",
                                        "materials.assetbundle", "prefabs/panel_prefab.assetbundle",
                                        "ui/atlas.assetbundle", "ui/sprites.assetbundle", "ui/textures.assetbundle",
                                        "assetsmap_bytes.assetbundle"}));
    // The atlas reaches the textures through its sprites, so the sprites bundle is listed before
    // the textures bundle.
    EXPECT_EQ(manifest->GetAllDependencies("ui/atlas.assetbundle"),
              (std::vector<std::string>{"ui/sprites.assetbundle", "ui/textures.assetbundle"}));
    EXPECT_EQ(manifest->GetAllDependencies("prefabs/panel_prefab.assetbundle"),
              (std::vector<std::string>{"materials.assetbundle", "ui/textures.assetbundle"}));
    EXPECT_TRUE(manifest->GetAllDependencies("lua.assetbundle").empty());
    for (auto& name : manifest->GetAllAssetBundles()) {
        auto file = ReadAll(fs::path(GLYPH_TEST_BUNDLES) / name);
        // The hash covers the complete bundle file as it lies on disk, so changing even one byte
        // after packing would make the manifest disagree.
        EXPECT_EQ(manifest->GetAssetBundleHash(name), Hash128::Compute(file.data(), file.size())) << name;
    }

    auto map = LoadBuilt("assetsmap_bytes.assetbundle")->LoadAsset<TextAsset>("Assets/AssetsPackage/AssetsMap.bytes");
    ASSERT_TRUE(map);
    // Each line of the map is the bundle name, a comma and the asset path without the leading
    // "Assets/AssetsPackage/".
    EXPECT_NE(map->text().find("lua.assetbundle,Lua/Common/Common.lua.bytes\n"), std::string::npos);
    EXPECT_NE(map->text().find("prefabs/panel_prefab.assetbundle,Prefabs/Panel.prefab\n"), std::string::npos);
    // The map leaves itself out.
    EXPECT_EQ(map->text().find("AssetsMap"), std::string::npos);
}

TEST(BundleTool, TypedAssetsResolveAcrossLoadedBundles) {
    engine::testing::ScopedEngine world;
    // Assets refer to others by path, and those paths are resolved through the loaded bundles.
    // These variables keep the bundles in that list; releasing one early would break the lookups
    // below.
    auto textures = LoadBuilt("ui/textures.assetbundle");
    auto sprites = LoadBuilt("ui/sprites.assetbundle");
    auto atlasBundle = LoadBuilt("ui/atlas.assetbundle");
    auto materials = LoadBuilt("materials.assetbundle");
    auto config = LoadBuilt("config.assetbundle");

    auto tex = textures->LoadAsset<Texture2D>("Assets/AssetsPackage/UI/Textures/icons.png");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 8);
    auto atlas = atlasBundle->LoadAsset<SpriteAtlas>("Assets/AssetsPackage/UI/Atlas/icons.spriteatlas");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->name(), "icons");
    EXPECT_EQ(atlas->spriteCount(), 2);
    auto moon = atlas->GetSprite("moon");
    ASSERT_TRUE(moon);
    // Pointer equality shows that the texture was found in the loaded bundle and not decoded a
    // second time.
    EXPECT_EQ(moon->texture(), tex) << "the sprite shares the texture of the loaded textures bundle";
    EXPECT_FLOAT_EQ(moon->rect().x, 4);

    auto mat = materials->LoadAsset<Material>("Assets/AssetsPackage/Materials/mask.mat");
    ASSERT_TRUE(mat);
    EXPECT_EQ(mat->mainTexture(), tex);
    EXPECT_FLOAT_EQ(mat->GetFloat("_Silder"), 0.5f);

    auto app = config->LoadAsset<AppConst>("Assets/AssetsPackage/Config/AppConst.asset");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->encryptMode, EncryptMode::NONE);
    EXPECT_EQ(app->xxtea_key, "fixture-key");
    EXPECT_FLOAT_EQ(app->Resolution.x, 720);

    // Without the textures bundle loaded the sprite cannot be made.
    textures->Unload(false);
    // A second bundle object is needed because a bundle returns the same object for an entry it
    // has already loaded. The new one has to build the sprite and look for its texture.
    auto lonely = LoadBuilt("ui/sprites.assetbundle");
    sprites->Unload(false);
    engine::testing::LogCapture logs;
    // The texture object is still alive through tex, yet the load fails: references are resolved
    // through loaded bundles, not through objects that happen to exist.
    EXPECT_FALSE(lonely->LoadAsset<Sprite>("Assets/AssetsPackage/UI/Sprites/star.sprite"));
    EXPECT_TRUE(logs.contains("texture Assets/AssetsPackage/UI/Textures/icons.png not found"));
}

TEST(BundleTool, RefusesBadSourcesWithAClearMessage) {
    struct Case {
        const char* what;
        const char* file;
        const char* content;
        const char* message;
    };
    // Each file lies below UI, the one folder the description packs, so the tool meets exactly one
    // faulty source per run. The message is a fragment expected in its output.
    const Case cases[] = {
        {"missing reference", "UI/a.sprite", R"({"texture": "Assets/AssetsPackage/UI/none.png"})", "which no bundle holds"},
        {"malformed json", "UI/b.mat", "{not json", "is not a JSON object"},
        {"unknown record", "UI/c.asset", R"({"$type": "Nope"})", "unknown record type Nope"},
        {"bad image", "UI/d.png", "nope", "is not a PNG image"},
        {"outside the package", "UI/e.prefab", R"({"x": {"asset": "Assets/Other/x.png"}})", "outside Assets/AssetsPackage"},
    };
    for (const auto& c : cases) {
        engine::testing::TempDir dir;
        auto src = dir.path() / "src";
        assettest::WriteText(src / "Assets/AssetsPackage" / c.file, c.content);
        assettest::WriteText(dir.path() / "d.json", R"({"bundles": [{"path": "UI"}]})");
        std::string out;
        int rc = assettest::RunTool("--source " + src.string() + " --description " + (dir.path() / "d.json").string() +
                                        " --output " + (dir.path() / "out").string(),
                                    &out);
        EXPECT_EQ(rc, 1) << c.what;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
        // A refused run must leave no bundle folder behind, so a partial result cannot be mistaken
        // for a finished one.
        EXPECT_FALSE(fs::exists(dir.path() / "out" / "AssetBundles")) << c.what;
    }
}

TEST(BundleTool, HostileDescriptionsAndTemplatesAreClearErrors) {
    std::string deep;
    // Each round opens an object and an array, so 30000 rounds nest 60000 levels deep. The second
    // loop closes them in reverse order, which keeps the JSON well formed, so depth is the only
    // reason to refuse it.
    for (int i = 0; i < 30000; ++i) deep += R"({"x": [)";
    for (int i = 0; i < 30000; ++i) deep += "]}";
    struct Case {
        const char* what;
        std::string description;
        std::string prefab;
        const char* message;
    };
    // The deep description holds 20000 arrays inside one object, far beyond the limit of 128. Such
    // input must be refused before recursive parsing can exhaust the stack.
    const Case cases[] = {
        {"pack of the wrong type", R"({"bundles": [{"path": "UI", "pack": 5}]})", "{}", "d.json: \"pack\" of UI is"},
        {"deep description", "{\"bundles\": " + std::string(20000, '[') + std::string(20000, ']') + "}", "{}",
         "d.json: nested deeper than 128 levels"},
        {"deep template", R"({"bundles": [{"path": "UI"}]})", deep, "UI/f.prefab is not a JSON object (nested deeper"},
    };
    for (const auto& c : cases) {
        engine::testing::TempDir dir;
        auto src = dir.path() / "src";
        assettest::WriteText(src / "Assets/AssetsPackage/UI/f.prefab", c.prefab);
        assettest::WriteText(dir.path() / "d.json", c.description);
        std::string out;
        int rc = assettest::RunTool("--source " + src.string() + " --description " + (dir.path() / "d.json").string() +
                                        " --output " + (dir.path() / "out").string(),
                                    &out);
        // Status 1 is the tool's own refusal. A crash ends with a different status, so it fails
        // here even if some output was printed.
        EXPECT_EQ(rc, 1) << c.what << ": " << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
    }
}

TEST(BundleTool, RefusesDependencyCycles) {
    engine::testing::TempDir dir;
    auto pkg = dir.path() / "src/Assets/AssetsPackage";
    // The two prefabs refer to each other, and the description puts them in separate bundles. The
    // cycle therefore exists between bundles, where neither could be loaded before the other.
    assettest::WriteText(pkg / "A/a.prefab", R"({"r": {"asset": "Assets/AssetsPackage/B/b.prefab"}})");
    assettest::WriteText(pkg / "B/b.prefab", R"({"r": {"asset": "Assets/AssetsPackage/A/a.prefab"}})");
    assettest::WriteText(dir.path() / "d.json", R"({"bundles": [{"path": "A"}, {"path": "B"}]})");
    std::string out;
    EXPECT_EQ(assettest::RunTool("--source " + (dir.path() / "src").string() + " --description " +
                                     (dir.path() / "d.json").string() + " --output " + (dir.path() / "out").string(),
                                 &out),
              1);
    // The message spells out the whole loop and repeats the first bundle at its end. Bundle names
    // are the lower-case folder paths, so folder A appears as a.assetbundle.
    EXPECT_NE(out.find("cycle: a.assetbundle -> b.assetbundle -> a.assetbundle"), std::string::npos) << out;
}
