// The resource update end to end: the example game as built (version 1) updates to a version 2
// published with luapack and the bundle tool and served by a real HTTP server on loopback; and the
// process killed at each stage of the install, then started again with the real host.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <ostream>

#include "core/AppConst.h"
#include "launch/ResourceInstall.h"
#include "scripting/XLuaManager.h"
#include "tests/launch/UpdateSupport.h"

using namespace update_test;

namespace {

// Boots, starts the update check on a new updater and runs it to its end.
void UpdateInProcess(const std::string& writable, const std::string& base, engine::testing::LogCapture& log) {
    BootExample(writable);
    ASSERT_TRUE(StepUntil([&] { return log.contains("Main.Start:"); }));
    URLSetting::set_SERVER_MANIFEST_URL(base);
    URLSetting::set_SERVER_RESOURCE_URL(base);
    auto* u = engine::GameObject::Create("Updater")->AddComponent<AssetbundleUpdater>();
    bool done = false;
    u->StartCoroutine(RunUpdate(u, &done));
    ASSERT_TRUE(StepUntil([&] { return done; }));
    if (ResourceInstall::onStage) ResourceInstall::onStage("update-finished");
}

struct Booted {
    int version = 0;  // 1 or 2; 0 when neither booted cleanly
    std::string output;
};

Booted BootHost(const std::string& run) {
    HostRun r = RunHost({"--data", kPackaged, "--writable", run + "/writable", "--cache", run + "/cache", "--seconds", "30"});
    Booted b{0, r.output};
    bool clean = r.exitCode == 0 && r.Count("[Error]") == 0;
    bool v1 = r.Count("Main.Start: the game starts") == 1 &&
              r.Count("solved: THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG (9 of 9") == 1;
    bool v2 = r.Count("Main.Start: version 2 starts") == 1 && r.Count(std::string("solved: ") + kV2Phrase) == 1;
    if (clean && v1 && !v2) b.version = 1;
    if (clean && v2 && !v1) b.version = 2;
    return b;
}

class UpdateEndToEnd : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Engine::Reset();
        AppConst::ResetCopies();
        URLSetting::set_SERVER_MANIFEST_URL("");
        URLSetting::set_SERVER_RESOURCE_URL("");
        ResourceInstall::onStage = nullptr;
    }
    engine::testing::TempDir dir;
    engine::testing::LogCapture log;
};

}  // namespace

TEST_F(UpdateEndToEnd, Version1UpdatesToVersion2AndVersion2sScriptsRun) {
    fs::path server = PublishVersion2(dir.path());
    StaticServer http(server);
    std::string writable = (dir.path() / "writable").string();
    UpdateInProcess(writable, http.base(), log);
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(log.count("Main.Start: the game starts"), 1);  // version 1 ran first
    EXPECT_EQ(log.count("HotfixMain.Start: version 2 fixes"), 1);
    EXPECT_EQ(ReadText(fs::path(writable) / "AssetBundles/manifest.bytes"), ReadText(server / "manifest.bytes"));
    EXPECT_FALSE(fs::exists(fs::path(writable) / AssetbundleUpdater::kCacheFolderName));

    XLuaManager::Instance()->StartGame();
    ASSERT_TRUE(StepUntil([&] { return log.contains(std::string("solved: ") + kV2Phrase); }))
        << ::testing::PrintToString(log.all());
    EXPECT_EQ(log.count("Main.Start: version 2 starts"), 1);
    EXPECT_EQ(log.count("solved: "), 1);
    // The only errors: the Lua host's restart stops a hotfix module that version 1 never started.
    for (auto& e : log.messages(engine::LogType::Error)) EXPECT_NE(e.find("'HotfixMain'"), std::string::npos) << e;

    // The next start runs version 2 from the writable folder with the real host.
    EXPECT_EQ(BootHost(dir.str()).version, 2);
}

// Runs in a child process only (started by the test below): the update, killed at a stage.
TEST(UpdateChild, RunsTheUpdateAndDiesAtTheGivenStage) {
    const char* run = getenv("GLYPH_UPDATE_CHILD_RUN");
    if (!run) GTEST_SKIP() << "started by UpdateInterrupted only";
    std::string killAt = getenv("GLYPH_UPDATE_CHILD_KILL_AT") ? getenv("GLYPH_UPDATE_CHILD_KILL_AT") : "";
    ResourceInstall::onStage = [killAt](std::string_view stage) {
        if (stage == killAt) raise(SIGKILL);
    };
    engine::testing::LogCapture log;
    UpdateInProcess(std::string(run) + "/writable", getenv("GLYPH_UPDATE_CHILD_URL"), log);
    engine::Engine::Reset();
}

// One stage at which the update is killed, and the version that must boot after the kill there.
// Once the complete new folder is marked ready, a first install goes forward; over an installed
// folder (an earlier update's) it is the old version until the swap.
struct KillCase {
    const char* stage;
    bool installed;  // the writable folder already holds version 1's bundles (from an earlier update)
    int expected;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.stage << (c.installed ? " over an install" : ""); }

class UpdateInterrupted : public ::testing::TestWithParam<KillCase> {};

// Kills the update at the stage, boots the real host, then lets the update run again and boots.
TEST_P(UpdateInterrupted, KilledAtAStageTheNextStartBootsOneWholeVersion) {
    const KillCase& c = GetParam();
    engine::testing::TempDir dir;
    fs::path server = PublishVersion2(dir.path());
    StaticServer http(server);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    auto child = [&](const std::string& killAt) {
        setenv("GLYPH_UPDATE_CHILD_RUN", dir.str().c_str(), 1);
        setenv("GLYPH_UPDATE_CHILD_URL", http.base().c_str(), 1);
        setenv("GLYPH_UPDATE_CHILD_KILL_AT", killAt.c_str(), 1);
        HostRun r = RunProcess({self, "--gtest_filter=UpdateChild.*"}, nullptr, SIGINT, 100);
        unsetenv("GLYPH_UPDATE_CHILD_RUN");
        return r;
    };
    if (c.installed) {
        fs::create_directories(dir.path() / "writable");
        fs::copy(PackVersion1Update(dir.path()), dir.path() / "writable/AssetBundles", fs::copy_options::recursive);
    }
    HostRun killed = child(c.stage);
    ASSERT_TRUE(killed.signalled) << killed.output;
    Booted first = BootHost(dir.str());
    EXPECT_EQ(first.version, c.expected) << first.output;
    // Started again, the update runs to its end and version 2 boots.
    HostRun again = child("");
    EXPECT_EQ(again.exitCode, 0) << again.output;
    Booted second = BootHost(dir.str());
    EXPECT_EQ(second.version, 2) << second.output;
}

const KillCase kKillCases[] = {
    {"downloaded", false, 1}, {"staging-file", false, 1}, {"staged", false, 1}, {"ready", false, 2},
    {"moved-aside", false, 2}, {"swapped", false, 2},     {"done", false, 2},   {"update-finished", false, 2},
    {"downloaded", true, 1},  {"staging-file", true, 1},  {"staged", true, 1},  {"ready", true, 1},
    {"moved-aside", true, 2}, {"swapped", true, 2},       {"done", true, 2},    {"update-finished", true, 2},
};

INSTANTIATE_TEST_SUITE_P(Stages, UpdateInterrupted, ::testing::ValuesIn(kKillCases),
                         [](const ::testing::TestParamInfo<KillCase>& info) {
                             std::string name = std::string(info.param.installed ? "OverInstall_" : "First_") + info.param.stage;
                             for (auto& ch : name) if (ch == '-') ch = '_';
                             return name;
                         });
