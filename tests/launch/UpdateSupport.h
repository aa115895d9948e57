#pragma once
// Shared pieces of the resource update tests: a version 2 of the example game published with the
// project's tools into a server folder, a static HTTP server on loopback, and the update routines
// joined into one check.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "core/AppConst.h"
#include "core/BuildSettings.h"
#include "engine/SceneManager.h"
#include "engine/Routine.h"
#include "launch/AssetbundleUpdater.h"
#include "launch/ResourceInstall.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Process.h"
#include "tests/support/Testing.h"

namespace update_test {

namespace fs = std::filesystem;

inline const std::string kExampleSource = GLYPH_SOURCE_DIR "/examples/game";
inline const std::string kPackaged = GLYPH_BINARY_DIR "/examples/game/xxtea";
inline const std::string kTools = GLYPH_BINARY_DIR "/app/";

inline std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
inline void WriteText(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
}
inline void Replace(const fs::path& p, const std::string& from, const std::string& to) {
    std::string s = ReadText(p);
    size_t at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << p;
    WriteText(p, s.replace(at, from.size(), to));
}

inline void RunTool(const std::vector<std::string>& argv) {
    HostRun r = RunProcess(argv);
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

// Bundles of the example game's scripts and assets as an update ships them (script modules as
// source text, enciphered) into <out>/AssetBundles; <out> is made below dir.
inline fs::path PackUpdate(const fs::path& dir, const fs::path& lua, const fs::path& assets, const std::string& out) {
    RunTool({kTools + "luapack", "--mode", "xxtea", "--key", build_settings::kXxteaKey, "--out",
             (dir / (out + "-lua") / "Assets/AssetsPackage").string(), lua.string()});
    RunTool({kTools + "bundletool", "--source", assets.string(), "--source", (dir / (out + "-lua")).string(),
             "--description", kExampleSource + "/bundles.json", "--output", (dir / out / "AssetBundles").string()});
    return dir / out / "AssetBundles";
}

// Version 1 as an earlier update installed it in the writable folder.
inline fs::path PackVersion1Update(const fs::path& dir) {
    return PackUpdate(dir, kExampleSource + "/lua", kExampleSource + "/assets", "v1-update");
}

// Version 2 of the example game: changed scripts (entry line, hotfix module) and a changed puzzle,
// packed, bundled and published into <dir>/server as a person would do it.
inline const char* kV2Phrase = "PACK MY BOX WITH FIVE DOZEN LIQUOR JUGS";
inline fs::path PublishVersion2(const fs::path& dir) {
    fs::path src = dir / "v2-src";
    fs::create_directories(src);
    fs::copy(kExampleSource + "/lua", src / "lua", fs::copy_options::recursive);
    fs::copy(kExampleSource + "/assets", src / "assets", fs::copy_options::recursive);
    Replace(src / "lua/Game/Profiles/English.lua", "Main.Start: the game starts", "Main.Start: version 2 starts");
    Replace(src / "lua/Game/Hotfix/HotfixMain.lua", "no fixes in this build", "version 2 fixes");
    WriteText(src / "assets/Assets/AssetsPackage/Puzzles/phrases.txt", std::string(kV2Phrase) + "\n");
    fs::path bundles = PackUpdate(dir, src / "lua", src / "assets", "v2-bundles");
    RunTool({kTools + "bundletool", "publish", "--bundles", bundles.string(), "--server",
             (dir / "server").string(), "--build", "2", "--version", "2.0.0", "--svn", "202"});
    return dir / "server";
}

// Steps frames (with real time passing, for the network) until done() or about 30 s.
template <class F>
inline bool StepUntil(F done) {
    // (the update needs a few hundred frames; the network runs in real time)
    for (int i = 0; i < 6000; ++i) {
        if (done()) return true;
        engine::Engine::Get().Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

inline void BootExample(const std::string& writable) {
    AppConst::ResetCopies();
    engine::EngineConfig cfg;
    cfg.dataPath = cfg.streamingAssetsPath = kPackaged;
    cfg.persistentDataPath = writable;
    engine::Engine::Reset(cfg);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Launch"));
}

// Serves a folder as static files.
class StaticServer {
public:
    explicit StaticServer(const fs::path& root) {
        srv.server().set_mount_point("/", root.string());
        srv.Start();
    }
    std::string base() const { return srv.url("/"); }
    glyph_test::LocalHttpServer srv;
};

// The whole check in the order a launcher would run it; done is set at its end.
inline engine::Routine RunUpdate(AssetbundleUpdater* u, bool* done) {
    {
        engine::Routine r = u->InitLocalVersion();
        co_await std::move(r);
    }
    {
        engine::Routine r = u->DownloadLocalServerManifest();
        co_await std::move(r);
    }
    u->patches = u->localManifest->CompareTo(*u->remoteManifest);
    for (auto& [name, p] : u->patches) u->AddFileToDownloadList(name);
    {
        engine::Routine r = u->GetDownloadAssetBundlesSize();
        co_await std::move(r);
    }
    {
        engine::Routine r = u->StartUpdate();
        co_await std::move(r);
    }
    if (ResourceInstall::onStage) ResourceInstall::onStage("downloaded");
    {
        engine::Routine r = u->VerifyUpdateFiles();
        co_await std::move(r);
    }
    *done = true;
}

}  // namespace update_test
