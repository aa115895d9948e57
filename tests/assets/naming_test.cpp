// Bundle names and locations, the path map, the manifest wrapper and the request's time-out.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/LocalHttpServer.h"
#include "AssetTestSupport.h"
#include "assets/AssetBundleUtility.h"
#include "assets/AssetsPathMapping.h"
#include "assets/Manifest.h"
#include "assets/ResourceAsyncOperation.h"
#include "engine/AssetBundle.h"
#include "tests/support/Testing.h"

using namespace AssetBundles;
using engine::LogType;
namespace fs = std::filesystem;

// The rule removes the package prefix, drops spaces, turns dots into underscores, lowers the case
// and appends the suffix, so UI/My Panel.prefab under the package folder gives
// ui/mypanel_prefab.assetbundle. An empty path stays empty and gets no suffix.
TEST(BundleNaming, BundleNameRule) {
    engine::testing::ScopedEngine world;
    struct Case {
        std::string path, name;
        bool logged;
    };
    // A path already relative to the package, such as Lua, is accepted without a log line. A path
    // elsewhere under Assets still gets a name, built from the whole path, but is logged.
    const Case cases[] = {
        {"Assets/AssetsPackage/Lua", "lua.assetbundle", false},
        {"Assets/AssetsPackage/AssetsMap.bytes", "assetsmap_bytes.assetbundle", false},
        {"Assets/AssetsPackage/UI/My Panel.prefab", "ui/mypanel_prefab.assetbundle", false},
        {"Lua", "lua.assetbundle", false},
        {"", "", false},
        {"Assets/Other/X.png", "assets/other/x_png.assetbundle", true},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the line logged for one path out of the count of the
        // next.
        engine::testing::LogCapture logs;
        EXPECT_EQ(AssetBundleUtility::AssetBundlePathToAssetBundleName(c.path), c.name) << c.path;
        // The text begins with the word error but is written at the plain Log level, so a search
        // among the errors would not find it.
        EXPECT_EQ(logs.count(LogType::Log, "error Asset path is not a package path! assetpath = " + c.path +
                                               ".\npackage path must starts with Assets/AssetsPackage/"),
                  c.logged ? 1 : 0)
            << c.path;
    }
    EXPECT_TRUE(AssetBundleUtility::IsPackagePath("Assets/AssetsPackage/x"));
    EXPECT_FALSE(AssetBundleUtility::IsPackagePath("Assets/x"));
    // Refused are the empty name, absolute paths with either kind of slash, a parent step anywhere
    // in the name and a drive prefix.
    for (const char* unsafe : {"", "/etc/passwd", "\\\\host\\x", "a/../b.assetbundle", "..", "C:/x.assetbundle"})
        EXPECT_FALSE(AssetBundleUtility::IsSafeBundleName(unsafe)) << unsafe;
    EXPECT_TRUE(AssetBundleUtility::IsSafeBundleName("ui/atlas.assetbundle"));
}

TEST(BundleNaming, FileLocationsPreferTheWritableCopy) {
    engine::testing::ScopedEngine world;
    EXPECT_EQ(AssetBundleUtility::GetStreamingAssetsFilePath(), world.packaged() + "/AssetBundles");
    EXPECT_EQ(AssetBundleUtility::GetStreamingAssetsDataPath("x"), world.packaged() + "/AssetBundles/x");
    EXPECT_EQ(AssetBundleUtility::GetPersistentFilePath("x"), "file://" + world.writable() + "/AssetBundles/x");
    EXPECT_EQ(AssetBundleUtility::GetAssetBundleFileUrl("lua.assetbundle"), world.packaged() + "/AssetBundles/lua.assetbundle");
    EXPECT_FALSE(AssetBundleUtility::CheckPersistentFileExsits("lua.assetbundle"));
    // The three letters written here are no bundle. The mere existence of the file switches the
    // address; its content matters only when it is read.
    assettest::WriteText(world.writable() + "/AssetBundles/lua.assetbundle", "new");
    EXPECT_TRUE(AssetBundleUtility::CheckPersistentFileExsits("lua.assetbundle"));
    EXPECT_EQ(AssetBundleUtility::GetAssetBundleFileUrl("lua.assetbundle"),
              "file://" + world.writable() + "/AssetBundles/lua.assetbundle");
}

TEST(PathMap, ReadsLinesAsTheMapWritesThem) {
    engine::testing::ScopedEngine world;
    const std::string plain = "lua.assetbundle,Lua/Main.lua.bytes\nui.assetbundle,UI/a.png,extra\n";
    // The same map with Windows line ends and an empty line in between. A carriage return left on
    // the line would end up in the path, and a third field is ignored in both texts.
    const std::string windows = "lua.assetbundle,Lua/Main.lua.bytes\r\n\r\nui.assetbundle,UI/a.png,extra\r\n";
    for (const std::string& text : {plain, windows}) {
        AssetsPathMapping map;
        map.Initialize(text);
        std::string bundle, asset;
        ASSERT_TRUE(map.MapAssetPath("UI/a.png", bundle, asset));
        EXPECT_EQ(bundle, "ui.assetbundle");
        EXPECT_EQ(asset, "UI/a.png");
        EXPECT_EQ(map.GetAllAssetNames("lua.assetbundle"), std::vector<std::string>{"Lua/Main.lua.bytes"});
        EXPECT_EQ(map.GetAssetBundleName("Lua/Main.lua.bytes"), "lua.assetbundle");
    }
    // The map knows where its own text is stored before Initialize is called; start-up depends on
    // this to find the bundle to read.
    AssetsPathMapping map;
    EXPECT_EQ(map.AssetbundleName(), "assetsmap_bytes.assetbundle");
    EXPECT_EQ(map.AssetName(), "Assets/AssetsPackage/AssetsMap.bytes");
}

TEST(PathMap, BadLinesAreLoggedAndSkipped) {
    engine::testing::ScopedEngine world;
    engine::testing::LogCapture logs;
    AssetsPathMapping map;
    // In order: a line without a comma, a path with a leading space, one path given to two
    // bundles, and two bundle names that lead out of the bundle folder. The good lines among them
    // must still be registered.
    map.Initialize(
        "nocomma\n"
        "a.assetbundle, Blank/x.txt\n"
        "a.assetbundle,Dup/x.txt\n"
        "b.assetbundle,Dup/x.txt\n"
        "../../etc.assetbundle,Evil/x.txt\n"
        "/abs.assetbundle,Evil/y.txt\n");
    EXPECT_EQ(logs.count(LogType::Error, "splitArr length < 2 : nocomma"), 1);
    std::string bundle, asset;
    // Paths are not trimmed: the space after the comma belongs to the key, so only the lookup that
    // includes it succeeds.
    EXPECT_TRUE(map.MapAssetPath(" Blank/x.txt", bundle, asset));
    EXPECT_FALSE(map.MapAssetPath("Blank/x.txt", bundle, asset));
    // Both strings were filled by the lookup before; a failed lookup has to clear them, or a
    // caller would go on with the previous answer.
    EXPECT_TRUE(bundle.empty() && asset.empty());
    EXPECT_TRUE(map.MapAssetPath("Dup/x.txt", bundle, asset));
    EXPECT_EQ(bundle, "a.assetbundle") << "the first line of a repeated path is kept";
    // The refused repeat must not be entered in the list by bundle either, or the two directions
    // of the map would disagree.
    EXPECT_TRUE(map.GetAllAssetNames("b.assetbundle").empty());
    EXPECT_EQ(logs.count(LogType::Error, "lists a package path twice"), 1);
    EXPECT_FALSE(map.MapAssetPath("Evil/x.txt", bundle, asset));
    EXPECT_FALSE(map.MapAssetPath("Evil/y.txt", bundle, asset));
    EXPECT_EQ(logs.count(LogType::Error, "refuses bundle name outside the bundle folder"), 2);
    EXPECT_TRUE(map.GetAllAssetNames("nobody").empty());

    logs.clear();
    map.Initialize("");
    EXPECT_EQ(logs.count(LogType::Error, "ResourceNameMap empty!!"), 1);
}

namespace {

// Packs the entries as a real manifest bundle and loads it back from memory, so that the tests go
// through the same reading code as a file would. The wrapper looks for the record under the name
// AssetBundleManifest.
std::shared_ptr<engine::AssetBundle> ManifestBundle(const std::vector<engine::AssetBundleManifest::Entry>& entries) {
    std::string json = engine::AssetBundleManifest(entries).ToJson();
    engine::AssetBundleWriter w;
    w.Add("AssetBundleManifest", engine::AssetType::Manifest, {json.begin(), json.end()});
    return engine::AssetBundle::LoadFromMemory(w.Write());
}

// Fills the whole hash with one byte value: equal arguments give equal hashes, different ones
// differ.
engine::Hash128 H(uint8_t v) {
    engine::Hash128 h;
    h.bytes.fill(v);
    return h;
}

}  // namespace

TEST(ManifestWrapper, AnswersEmptyWithoutAManifestAndComparesHashes) {
    engine::testing::ScopedEngine world;
    // Never loaded, so each question must get an empty answer instead of touching a manifest that
    // is not there.
    Manifest none;
    EXPECT_EQ(none.Length(), 0);
    EXPECT_TRUE(none.GetAllAssetBundleNames().empty());
    EXPECT_TRUE(none.GetAllDependencies("a").empty());
    EXPECT_FALSE(none.GetAssetBundleHash("a").isValid());

    Manifest mine, same, other;
    mine.LoadFromAssetbundle(ManifestBundle({{"a", H(1), {}}, {"b", H(2), {"a"}}}));
    same.LoadFromAssetbundle(ManifestBundle({{"a", H(1), {}}, {"b", H(2), {"a"}}}));
    other.LoadFromAssetbundle(ManifestBundle({{"a", H(1), {}}, {"b", H(3), {}}, {"c", H(4), {}}}));
    EXPECT_EQ(mine.Length(), 2);
    EXPECT_EQ(mine.GetDirectDependencies("b"), std::vector<std::string>{"a"});
    EXPECT_TRUE(mine.CompareTo(same).empty());
    // The result lists what the other manifest has that is new or changed: a has the same hash in
    // both, b went from 2 to 3, and c is unknown to mine.
    EXPECT_EQ(mine.CompareTo(other), (std::vector<std::string>{"b", "c"}));
    // The comparison runs one way. Bundles that only this side has are not reported, so an empty
    // other side gives an empty list.
    EXPECT_TRUE(mine.CompareTo(none).empty());
    EXPECT_EQ(none.CompareTo(other), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ManifestWrapper, RefusesNamesOutsideTheBundleFolder) {
    engine::testing::ScopedEngine world;
    engine::testing::LogCapture logs;
    Manifest m;
    // A bad dependency is cut out of its bundle's list while the bundle stays; a bad bundle name
    // drops the whole entry. That makes one error each, two in all.
    m.LoadFromAssetbundle(ManifestBundle({{"ok.assetbundle", H(1), {"../up.assetbundle", "dep.assetbundle"}},
                                          {"/abs.assetbundle", H(2), {}},
                                          {"dep.assetbundle", H(3), {}}}));
    EXPECT_EQ(m.GetAllAssetBundleNames(), (std::vector<std::string>{"ok.assetbundle", "dep.assetbundle"}));
    EXPECT_EQ(m.GetAllDependencies("ok.assetbundle"), std::vector<std::string>{"dep.assetbundle"});
    EXPECT_EQ(logs.count(LogType::Error, "Manifest refuses"), 2);

    logs.clear();
    m.LoadFromAssetbundle(nullptr);
    EXPECT_EQ(logs.count(LogType::Error, "Manifest LoadFromAssetbundle assetbundle null!"), 1);
    EXPECT_EQ(m.Length(), 2) << "a missing bundle leaves the loaded manifest as it was";
}

TEST(ManifestWrapper, SavesKeptBytesToTheWritableFolder) {
    engine::testing::ScopedEngine world;
    Manifest m;
    // The manifest bundle has no suffix and bears the same name as the folder it lies in.
    fs::path target = fs::path(world.writable()) / "AssetBundles" / "AssetBundles";
    // Nothing has been kept yet, so this call must not leave an empty file, which would win over
    // the packaged manifest.
    m.SaveToDiskCahce();
    EXPECT_FALSE(fs::exists(target));
    m.SaveBytes({1, 2, 3});
    m.SaveToDiskCahce();
    EXPECT_EQ(assettest::ReadAll(target), (std::vector<uint8_t>{1, 2, 3}));
}

namespace {

// A listening socket that never answers: connections sit in its backlog.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        // The port was left at zero in the address, so the system picked a free one; getsockname
        // writes it back into a.
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/stalled"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace

TEST(Requester, TimesOutAfterTenSecondsWithoutProgressAndIsCleanWhenReused) {
    engine::testing::ScopedEngine world;
    engine::testing::LogCapture logs;
    SilentServer server;
    // The pool hands out its oldest entry first: empty it of what earlier tests returned, so that
    // the one this test returns is the next one out.
    std::vector<ResourceWebRequester*> earlier;
    while (ResourceWebRequester::pooledCount() > 0) earlier.push_back(ResourceWebRequester::Get());
    // The pool is empty at this point, so no state of an earlier test can be in this request.
    ResourceWebRequester* r = ResourceWebRequester::Get();
    r->Init("stalled", server.url(), true);
    EXPECT_FLOAT_EQ(r->Progress(), 0.0f) << "before Start";
    r->Start();
    int frames = 0;
    // No manager drives this request, so the test calls Update itself after each frame. Time is
    // the simulated frame time: 40 rounds of 0.25 s make the ten seconds, and 100 rounds stop the
    // loop should the time-out not come.
    while (!r->IsDone() && frames < 100) {
        world.Frames(1, 0.25f);
        r->Update();
        ++frames;
    }
    ASSERT_TRUE(r->IsDone());
    // The tolerance lets the time-out come one frame early or late: 39, 40 or 41 frames give 9.75,
    // 10 or 10.25 s, while 42 would fail.
    EXPECT_NEAR(frames * 0.25f, 10.0f, 0.3f);
    EXPECT_EQ(r->error(), "request timeout :" + server.url());
    EXPECT_FLOAT_EQ(r->Progress(), 1.0f);
    EXPECT_EQ(logs.count(LogType::Error, "request timeout :"), 1);
    r->Update();
    EXPECT_EQ(logs.count(LogType::Error, "request timeout :"), 1) << "logged once";
    r->Dispose();

    engine::testing::TempDir dir;
    assettest::WriteText(dir.path() / "ok.txt", "fine");
    // The pool hands the request out again (among any others pooled before).
    std::vector<ResourceWebRequester*> drawn;
    // The count is read once and then counted down, because each Get makes the pool smaller while
    // the loop runs.
    for (size_t i = ResourceWebRequester::pooledCount(); i > 0; --i) drawn.push_back(ResourceWebRequester::Get());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), r), drawn.end());
    // Put back in the order they were drawn, the requests leave the queue as it was, so the next
    // Get gives the oldest one again.
    for (auto* d : drawn) ResourceWebRequester::Recycle(d);
    ResourceWebRequester* again = ResourceWebRequester::Get();
    again->Init("ok", (dir.path() / "ok.txt").string(), true);
    again->Start();
    world.Frames(1);
    again->Update();
    ASSERT_TRUE(again->IsDone());
    // The request had ended with a time-out before; neither that error nor its finished state may
    // survive Init.
    EXPECT_TRUE(again->error().empty());
    EXPECT_EQ(again->text(), "fine");
    again->Dispose();

    // A read that fails also counts as finished, with progress 1. Callers have to look at error()
    // to tell it from a success.
    ResourceWebRequester* missing = ResourceWebRequester::Get();
    missing->Init("missing", (dir.path() / "none.txt").string(), true);
    missing->Start();
    world.Frames(1);
    missing->Update();
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FLOAT_EQ(missing->Progress(), 1.0f);
    EXPECT_NE(missing->error().find("Cannot read file"), std::string::npos);
    EXPECT_EQ(logs.count(LogType::Error, (dir.path() / "none.txt").string()), 1) << "error text followed by the URL";
    missing->Dispose();
    // These were held back until now so that they could not be handed out in place of r; later
    // tests find them in the pool again.
    for (auto* e : earlier) ResourceWebRequester::Recycle(e);
}

TEST(Requester, TimeOutCountsFromTheLastRiseOfProgress) {
    engine::testing::ScopedEngine world;
    glyph_test::LocalHttpServer srv;
    // Written by the test and read on the server's thread, hence atomic.
    std::atomic<bool> sendFirst{false};
    srv.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        // The response announces 1000 bytes but sends at most 100, so progress rises above zero
        // and the body never completes. The waiting loops watch stopping() so that the server can
        // shut down.
        res.set_content_provider(1000, "application/octet-stream", [&](size_t offset, size_t, httplib::DataSink& sink) {
            while (!sendFirst && !srv.stopping()) srv.Nap(5);
            if (offset == 0 && !srv.stopping()) sink.write(std::string(100, 'x').data(), 100);
            while (!srv.stopping()) srv.Nap(5);  // then stalls
            return false;
        });
    });
    srv.Start();
    ResourceWebRequester* r = ResourceWebRequester::Get();
    r->Init("slow", srv.url("/slow"), true);
    r->Start();
    auto frame = [&](float dt) {
        world.Frames(1, dt);
        r->Update();
    };
    // 39 frames of 0.25 s stay one frame short of the ten seconds.
    for (int i = 0; i < 39; ++i) frame(0.25f);  // 9.75 s without progress
    ASSERT_FALSE(r->IsDone());
    sendFirst = true;
    // Waits in real time for the first bytes while the simulated clock stands still (dt is 0), so
    // the wait does not use up the time-out. It gives up after 400 rounds of 5 ms, about two
    // seconds.
    for (int i = 0; i < 400 && r->Progress() <= 0.0f; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frame(0.0f);
    }
    ASSERT_GT(r->Progress(), 0.0f);
    ASSERT_FALSE(r->IsDone());
    // Had the clock not started again at the rise, 9.75 s would already be spent and the request
    // would end after a single frame here instead of about 40.
    int frames = 0;
    while (!r->IsDone() && frames < 100) {
        frame(0.25f);
        ++frames;
    }
    EXPECT_NEAR(frames * 0.25f, 10.0f, 0.3f) << "ten seconds after the rise, not right after it";
    EXPECT_EQ(r->error(), "request timeout :" + srv.url("/slow"));
    r->Dispose();
}
