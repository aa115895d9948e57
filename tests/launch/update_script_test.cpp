// The resource update driven from a script: the Lua example of docs/resource-update.md, read from
// that page, runs the updater's routines in order through a binding of this test (the host's
// scripts do not reach them) against version 2 of the example game on a local HTTP server.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "binding/LuaEnv.h"
#include "core/AppConst.h"
#include "scripting/XLuaManager.h"
#include "tests/launch/UpdateSupport.h"

using namespace update_test;

namespace {

// The updater's routines as a game's own binding could offer them to its scripts.
class UpdateSteps {
public:
    explicit UpdateSteps(AssetbundleUpdater* u) : updater_(u) {}

    // Starts one routine on the updater; done (if set) is called when it has ended.
    void Run(const std::string& name, std::function<void()> done) {
        AssetbundleUpdater* u = updater_.get();
        if (!u) throw std::runtime_error("the updater is gone");
        using Step = engine::Routine (AssetbundleUpdater::*)();
        static const std::map<std::string, Step> steps = {
            {"InitLocalVersion", &AssetbundleUpdater::InitLocalVersion},
            {"DownloadLocalServerManifest", &AssetbundleUpdater::DownloadLocalServerManifest},
            {"GetDownloadAssetBundlesSize", &AssetbundleUpdater::GetDownloadAssetBundlesSize},
            {"StartUpdate", &AssetbundleUpdater::StartUpdate},
            {"VerifyUpdateFiles", &AssetbundleUpdater::VerifyUpdateFiles},
        };
        auto it = steps.find(name);
        if (it == steps.end()) throw std::invalid_argument("no update step " + name);
        u->StartCoroutine(Then((u->*(it->second))(), std::move(done)));
    }
    // patches = the installed manifest compared with the server's; each name on the download list.
    int ListChangedFiles() {
        AssetbundleUpdater* u = updater_.get();
        if (!u || !u->localManifest || !u->remoteManifest) throw std::runtime_error("read both manifests first");
        u->patches = u->localManifest->CompareTo(*u->remoteManifest);
        for (auto& [name, p] : u->patches) u->AddFileToDownloadList(name);
        return static_cast<int>(u->patches.size());
    }
    std::string SizeText() { return AssetbundleUpdater::KBSizeToString(updater_.get() ? updater_.get()->downloadSize : 0); }
    int DownloadsLeft() { return updater_.get() ? static_cast<int>(updater_.get()->needDownloadList.size()) : 0; }

private:
    static engine::Routine Then(engine::Routine step, std::function<void()> done) {
        co_await std::move(step);
        if (done) done();
    }
    engine::Handle<AssetbundleUpdater> updater_;
};

void BindUpdateSteps() {
    lua::Class<UpdateSteps>("Tests.UpdateSteps")
        .CtorFn([](AssetbundleUpdater* u) { return std::make_shared<UpdateSteps>(u); })
        .Method("Run", &UpdateSteps::Run)
        .Method("ListChangedFiles", &UpdateSteps::ListChangedFiles)
        .Method("SizeText", &UpdateSteps::SizeText)
        .Method("DownloadsLeft", &UpdateSteps::DownloadsLeft);
}
[[maybe_unused]] const bool kUpdateStepsRegistered = lua::Registry::AddRegistrar(&BindUpdateSteps);

// The page's Lua example: the first ```lua block.
std::string Example() {
    std::string page = ReadText(GLYPH_SOURCE_DIR "/docs/resource-update.md");
    size_t a = page.find("```lua\n");
    size_t b = a == std::string::npos ? a : page.find("```", a + 7);
    return a == std::string::npos || b == std::string::npos ? std::string() : page.substr(a + 7, b - a - 7);
}

class UpdateScript : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Engine::Reset();
        AppConst::ResetCopies();
        URLSetting::set_SERVER_MANIFEST_URL("");
        URLSetting::set_SERVER_RESOURCE_URL("");
    }
    engine::testing::TempDir dir;
    engine::testing::LogCapture log;
};

TEST_F(UpdateScript, ThePagesExampleUpdatesVersion1ToVersion2) {
    const std::string example = Example();
    ASSERT_FALSE(example.empty()) << "no ```lua block in docs/resource-update.md";
    fs::path server = PublishVersion2(dir.path());
    StaticServer http(server);
    const std::string writable = (dir.path() / "writable").string();
    BootExample(writable);
    ASSERT_TRUE(StepUntil([&] { return log.contains("Main.Start:"); }));
    engine::GameObject::Create("Updater")->AddComponent<AssetbundleUpdater>();

    lua::Env* env = XLuaManager::Instance()->GetLuaEnv();
    ASSERT_NE(env, nullptr);
    env->DoString("server = '" + http.base() + "'\n"
                  "updater = CS.Engine.GameObject.Find('Updater'):GetComponent(typeof(CS.AssetbundleUpdater))\n" +
                  example);
    ASSERT_TRUE(StepUntil([&] { return log.contains("HotfixMain.Start: version 2 fixes"); })) << ::testing::PrintToString(log.all());

    // The steps ran in the page's order, each after the one before.
    const std::vector<std::string> order = {"InitLocalVersion", "DownloadLocalServerManifest", "GetDownloadAssetBundlesSize", "StartUpdate"};
    size_t last = 0;
    auto lines = log.all();
    for (const std::string& s : order) {
        auto it = std::find_if(lines.begin() + static_cast<long>(last), lines.end(),
                               [&](const std::string& l) { return l.find("update step done: " + s) != std::string::npos; });
        ASSERT_NE(it, lines.end()) << s << " did not end after the step before it";
        last = static_cast<size_t>(it - lines.begin());
    }
    EXPECT_EQ(log.count("update downloads left: 0"), 1);
    EXPECT_EQ(log.count("update size: "), 1);
    EXPECT_EQ(log.count("update files: 0"), 0);
    EXPECT_EQ(ReadText(fs::path(writable) / "AssetBundles/manifest.bytes"), ReadText(server / "manifest.bytes"));
    EXPECT_FALSE(fs::exists(fs::path(writable) / AssetbundleUpdater::kCacheFolderName));

    // The updated scripts run: version 2's entry line and puzzle.
    XLuaManager::Instance()->StartGame();
    ASSERT_TRUE(StepUntil([&] { return log.contains(std::string("solved: ") + kV2Phrase); }));
    EXPECT_EQ(log.count("Main.Start: version 2 starts"), 1);
}

}  // namespace
