// The list of what the host contains: every folder has its entry, and a class of each folder is
// reachable from Lua once the host is installed (the test program's main installs it).
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "binding/LuaEnv.h"
#include "host/HostModules.h"
#include "tests/support/Testing.h"

namespace {

struct FolderProbe {
    const char* folder;
    const char* luaClass;  // a class the folder binds, as scripts name it
};

// One row per folder of the host; a new folder adds its row here and its entry in HostModules.cpp.
const FolderProbe kFolders[] = {
    {"engine", "CS.Engine.GameObject"},
    {"platform", "CS.Engine.AndroidJavaClass"},
    {"core", "CS.Logger"},
    {"assets", "CS.AssetBundles.AssetBundleManager"},
    {"scripting", "CS.XLuaManager"},
    {"net", "CS.SimpleHttp"},
    {"game", "CS.DictSearch"},
    {"ads", "CS.EventAnalyze"},
    {"ui", "CS.UIRichText"},
    {"localization", "CS.Localization.Localization"},
    {"sdk", "CS.GameChannel.GameSDK"},
    {"launch", "CS.GameLaunch"},
};

void PrintTo(const FolderProbe& p, std::ostream* os) { *os << p.folder; }

class HostListTest : public ::testing::TestWithParam<FolderProbe> {};

TEST_P(HostListTest, FolderIsListedAndReachableFromLua) {
    const FolderProbe& p = GetParam();
    bool listed = false;
    for (const host::Module& m : host::Modules()) listed = listed || std::string(m.folder) == p.folder;
    EXPECT_TRUE(listed) << p.folder << " has no entry in host/HostModules.cpp";

    engine::testing::ScopedEngine eng;
    auto env = lua::Env::Create();
    ASSERT_TRUE(env);
    env->DoString(std::string("reachable = ") + p.luaClass + " ~= nil");
    EXPECT_TRUE(env->GetGlobal<bool>("reachable")) << p.luaClass << " of " << p.folder << " is not reachable from Lua";
}

INSTANTIATE_TEST_SUITE_P(Folders, HostListTest, ::testing::ValuesIn(kFolders),
                         [](const ::testing::TestParamInfo<FolderProbe>& info) { return std::string(info.param.folder); });

TEST(HostList, EveryEntryHasAProbeAndIsListedOnce) {
    std::set<std::string> probed, seen;
    for (const FolderProbe& p : kFolders) probed.insert(p.folder);
    for (const host::Module& m : host::Modules()) {
        EXPECT_TRUE(seen.insert(m.folder).second) << m.folder << " is listed twice";
        EXPECT_TRUE(probed.count(m.folder)) << m.folder << " has no row in this test";
    }
}

TEST(HostList, InstallingAgainChangesNothing) {
    host::Install();
    engine::testing::ScopedEngine eng;
    auto env = lua::Env::Create();
    ASSERT_TRUE(env);
    env->DoString("reachable = CS.Engine.GameObject ~= nil");
    EXPECT_TRUE(env->GetGlobal<bool>("reachable"));
}

}  // namespace
