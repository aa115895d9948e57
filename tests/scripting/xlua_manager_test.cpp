// The Lua host: module loading in the three protection modes from the asset cache, the host texts
// and their conditions, error reporting, maintenance, restart and the per-frame relay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "ads/FireBaseMono.h"
#include "core/Logger.h"
#include "tests/support/Testing.h"
#include "core/AppConst.h"
#include "platform/Reporter.h"
#include "scripting/LuaUpdater.h"
#include "scripting/ScriptCipher.h"
#include "engine/SceneManager.h"
#include "scripting/XLuaManager.h"
#include "binding/LuaEnv.h"
#include "tests/scripting/LuaTestSupport.h"

using engine::LogType;
using luatest::Fixtures;
using luatest::ReadFile;

namespace {

class LuaHost : public ::testing::Test {
protected:
    engine::testing::ScopedEngine eng;
    engine::testing::LogCapture log;
    std::shared_ptr<luatest::MemoryScriptSource> source = std::make_shared<luatest::MemoryScriptSource>();

    void SetUp() override {
        AppConst::ResetCopies();
        Logger::ResetForTests();
        platform::AnalyticsService::ResetForTests();
        LuaScriptSource::Set(source);
    }
    void TearDown() override {
        LuaScriptSource::Set(nullptr);
        AppConst::ResetCopies();
        platform::AnalyticsService::ResetForTests();
    }
    XLuaManager* Host(EncryptMode mode, const char* tree) {
        AppConst::LuaEncrypt = mode;
        if (tree) source->LoadTree(Fixtures() / tree);
        return XLuaManager::Instance();
    }
    lua::Env& Env() { return *XLuaManager::Instance()->GetLuaEnv(); }
    std::vector<std::string> Calls() { return Env().GetGlobal<std::vector<std::string>>("calls"); }
    void OpenGate() {
        FireBaseMono::Instance();
        // Also waits for the remote-configuration start that follows the gate.
        for (int i = 0; i < 400 && !(FireBaseMono::GateOpen() && FireBaseMono::Instance()->ConfigAction); ++i) {
            eng.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(FireBaseMono::GateOpen());
    }
};

TEST_F(LuaHost, ModulesInEveryModeFromTheAssetCache) {
    struct Case { EncryptMode mode; const char* tree; };
    for (Case c : {Case{EncryptMode::NONE, "none"}, Case{EncryptMode::XXTEA, "xxtea"}, Case{EncryptMode::SIGNATURE, "signature"}}) {
        SCOPED_TRACE(c.tree);
        source->texts.clear();
        XLuaManager* host = Host(c.mode, c.tree);
        host->Restart();
        log.clear();  // the restart's "HotfixMain.Stop()" fails: no hotfix module was loaded
        host->SafeDoString("w = require('Game.Words') name = w.name text = w.text empty = require('Game.Empty')");
        EXPECT_EQ(Env().GetGlobal<std::string>("name"), "Game/Words.lua");
        EXPECT_EQ(Env().GetGlobal<std::string>("text"), "grüße");
        EXPECT_TRUE(Env().GetGlobal<bool>("empty")) << "an empty module loads";
        EXPECT_EQ(log.count(LogType::Error, "xLua exception"), 0);
    }
}

TEST_F(LuaHost, ModulesOfAnotherModeAreNotRecognised) {
    XLuaManager* host = Host(EncryptMode::XXTEA, "none");  // plain modules read as cipher text
    host->SafeDoString("require('Main')");
    EXPECT_EQ(log.count(LogType::Error, "xLua exception : "), 1);
    log.clear();
    AppConst::LuaEncrypt = EncryptMode::SIGNATURE;
    host->Restart();
    host->SafeDoString("require('Main')");
    EXPECT_EQ(log.count(LogType::Error, "Main.lua has invalid signature!"), 1);
}

TEST_F(LuaHost, ATamperedXxteaModuleSaysItFailedItsCheck) {
    XLuaManager* host = Host(EncryptMode::XXTEA, "xxtea");
    std::string& main = source->texts["Lua/Main.lua.bytes"];
    main[main.size() / 2] ^= 0x5A;
    main.resize(main.size() - 1);
    log.clear();
    host->SafeDoString("require('Main')");
    EXPECT_EQ(log.count(LogType::Error, "Load lua script failed : Lua/Main.lua.bytes failed its XXTEA check"), 1);
    EXPECT_EQ(log.count(LogType::Error, "module 'Main' not found"), 1) << "still no module";
}

TEST_F(LuaHost, NoModuleComesFromTheWorkingFolder) {
    // Plain modules in the working folder, where Lua's own file searcher would look (./?.lua).
    engine::testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Common");
    for (const char* file : {"Main.lua", "Common/Common.lua", "Common.lua"})
        std::ofstream(dir.path() / file) << "intruder = (intruder or 0) + 1 return {}";
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    struct Case { EncryptMode mode; const char* tree; };
    for (Case c : {Case{EncryptMode::SIGNATURE, "signature"}, Case{EncryptMode::XXTEA, "xxtea"}, Case{EncryptMode::NONE, nullptr}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        source->texts.clear();
        XLuaManager* host = Host(c.mode, c.tree);
        host->Restart();
        // Missing from the bundle, or failing its check: either way no module.
        source->texts.erase("Lua/Common/Common.lua.bytes");
        if (source->texts.count("Lua/Main.lua.bytes")) source->texts["Lua/Main.lua.bytes"].resize(130);
        host->SafeDoString("package.loaded['Common.Common'] = nil");  // loaded by the restart
        log.clear();
        host->SafeDoString("require('Common.Common')");
        host->SafeDoString("require('Main')");
        host->SafeDoString("require('Common')");
        EXPECT_EQ(Env().GlobalType("intruder"), LUA_TNIL);
        EXPECT_EQ(log.count(LogType::Error, "xLua exception"), 3);
    }
    std::filesystem::current_path(cwd);
}

TEST_F(LuaHost, UnsignedModulesAreSourceTextOnly) {
    XLuaManager* host = Host(EncryptMode::NONE, nullptr);
    host->SafeDoString("compiled = string.dump(function() return 1 end)");
    source->texts["Lua/pre/compiled.lua.bytes"] = Env().GetGlobal<std::string>("compiled");
    source->texts["Lua/pre/text.lua.bytes"] = "return 2";
    host->SafeDoString("okC, errC = pcall(require, 'pre.compiled') okT, valT = pcall(require, 'pre.text')");
    EXPECT_FALSE(Env().GetGlobal<bool>("okC"));
    EXPECT_NE(Env().GetGlobal<std::string>("errC").find("attempt to load a binary chunk"), std::string::npos);
    EXPECT_EQ(Env().GetGlobal<int>("valT"), 2);
}

TEST_F(LuaHost, LoaderErrorTexts) {
    XLuaManager* host = Host(EncryptMode::NONE, nullptr);
    source->mappedOnly.push_back("Lua/a/b.lua.bytes");
    host->SafeDoString("require('a.b')");
    EXPECT_EQ(log.count(LogType::Error, "Load lua script failed : Lua/a/b.lua.bytes, You should preload lua assetbundle first!!!"), 1);
    host->SafeDoString("require('c.d')");
    EXPECT_EQ(log.count(LogType::Error, "MapAssetPath failed : Lua/c/d.lua.bytes"), 1);
    // The require fails with the runtime's module-not-found error.
    auto errors = log.messages(LogType::Error);
    EXPECT_NE(errors.back().find("module 'c.d' not found"), std::string::npos);
    // The loader is callable by scripts: bytes and the rewritten name.
    source->texts["Lua/x/y.lua.bytes"] = "return 1";
    host->SafeDoString("bytes, path = CS.XLuaManager.CustomLoader('x.y')");
    EXPECT_EQ(Env().GetGlobal<std::string>("bytes"), "return 1");
    EXPECT_EQ(Env().GetGlobal<std::string>("path"), "x/y.lua");
}

TEST_F(LuaHost, SignatureChecks) {
    XLuaManager* host = Host(EncryptMode::SIGNATURE, nullptr);
    struct Case { const char* file; const char* error; };  // error null: loads
    for (Case c : {Case{"good", nullptr}, Case{"empty", nullptr}, Case{"short", "m/short.lua length less than 128!"},
                   Case{"tampered", "m/tampered.lua has invalid signature!"}, Case{"truncated", "m/truncated.lua has invalid signature!"},
                   Case{"wrongkey", "m/wrongkey.lua has invalid signature!"}}) {
        SCOPED_TRACE(c.file);
        log.clear();
        std::string module = std::string("m.") + c.file;
        source->texts["Lua/m/" + std::string(c.file) + ".lua.bytes"] = ReadFile(Fixtures() / "cases" / (std::string(c.file) + ".bytes"));
        host->SafeDoString("ok, res = pcall(require, '" + module + "') res = tostring(res)");
        EXPECT_EQ(Env().GetGlobal<bool>("ok"), c.error == nullptr);
        if (c.error) {
            EXPECT_NE(Env().GetGlobal<std::string>("res").find(c.error), std::string::npos) << Env().GetGlobal<std::string>("res");
        }
    }
    EXPECT_EQ(ReadFile(Fixtures() / "cases" / "short.bytes").size(), 127u);
    EXPECT_EQ(ReadFile(Fixtures() / "cases" / "empty.bytes").size(), 128u);
}

// Deciphering takes units four at a time: every count of units, and of leftover units after the
// fours, reads back what was enciphered (enciphering is held to independent cipher texts above).
TEST_F(LuaHost, XxteaReadsBackEveryLengthUpToTwentyUnits) {
    for (int n = 0; n <= 80; ++n) {
        std::string plain;
        for (int i = 0; i < n; ++i) plain += static_cast<char>(i * 37 + n);
        EXPECT_EQ(script_cipher::XxteaDecrypt(script_cipher::XxteaEncrypt(plain, AppConst::xxteakey), AppConst::xxteakey), plain) << n;
    }
}

TEST_F(LuaHost, XxteaDecryptsIndependentCipherTexts) {
    for (int n : {0, 1, 3, 4, 5, 8, 37, 100, 4099}) {
        std::string plain;
        for (int i = 0; i < n; ++i) plain += static_cast<char>(i);
        auto cipher = ReadFile(Fixtures() / "cases" / ("xxtea_" + std::to_string(n) + ".bytes"));
        EXPECT_EQ(script_cipher::XxteaDecrypt(cipher, AppConst::xxteakey), plain) << n;
        EXPECT_EQ(script_cipher::XxteaEncrypt(plain, AppConst::xxteakey), cipher) << n;
    }
    // A cipher text that is not whole units, or whose stored length does not fit, gives nothing.
    std::string c = ReadFile(Fixtures() / "cases" / "xxtea_8.bytes");
    EXPECT_FALSE(script_cipher::XxteaDecrypt(c.substr(0, c.size() - 1), AppConst::xxteakey));
    EXPECT_FALSE(script_cipher::XxteaDecrypt(c, "another key"));
    EXPECT_FALSE(script_cipher::XxteaDecrypt("", AppConst::xxteakey));
    // One unit holds only the length of an empty chunk: any other length does not fit.
    EXPECT_EQ(script_cipher::XxteaDecrypt(std::string(4, '\0'), AppConst::xxteakey), "");
    EXPECT_FALSE(script_cipher::XxteaDecrypt(std::string("\x01\0\0\0", 4), AppConst::xxteakey));
    EXPECT_FALSE(script_cipher::XxteaDecrypt(std::string("\xfc\xff\xff\xff", 4), AppConst::xxteakey));
}

TEST_F(LuaHost, LifeCycleTextsOnlyOnceTheGameStarted) {
    XLuaManager* host = Host(EncryptMode::NONE, "none");
    host->OnInit();
    eng.engine().SetApplicationPause(true);
    engine::SceneManager::RegisterScene("Other", R"({"name": "Other", "objects": []})");
    engine::SceneManager::LoadScene("Other", engine::LoadSceneMode::Additive);
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(host->HasGameStart());
    host->StartGame();
    EXPECT_TRUE(host->HasGameStart());
    eng.engine().SetApplicationPause(true);
    eng.engine().SetApplicationFocus(false);
    eng.engine().DeliverQuit();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Start", "Pause:string:True", "Focus:string:False", "Quit"}));
    // A restart builds a fresh environment: the game has not started in it.
    host->Restart();
    EXPECT_FALSE(host->HasGameStart());
    eng.engine().SetApplicationPause(false);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Env().GetGlobal<int>("Common.loaded"), 0);  // a dotted name is no global
    host->SafeDoString("n = Common.loaded");
    EXPECT_EQ(Env().GetGlobal<int>("n"), 1);
}

TEST_F(LuaHost, HotfixStartsAndReloads) {
    XLuaManager* host = Host(EncryptMode::NONE, "none");
    host->StartHotfix();
    host->StartHotfix(false);
    EXPECT_EQ(Env().GetGlobal<int>("hotfixLoads"), 1);
    host->StartHotfix(true);
    EXPECT_EQ(Env().GetGlobal<int>("hotfixLoads"), 2);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"HotfixStart", "HotfixStart", "HotfixStop", "HotfixStart"}));
    // From a script without an argument it is StartHotfix(false).
    host->SafeDoString("CS.XLuaManager.Instance:StartHotfix()");
    EXPECT_EQ(Env().GetGlobal<int>("hotfixLoads"), 2);
    EXPECT_EQ(Calls().back(), "HotfixStart");
}

TEST_F(LuaHost, FailingHostTextReportsInOrder) {
    OpenGate();
    XLuaManager* host = Host(EncryptMode::NONE, nullptr);
    log.clear();
    host->SafeDoString("this is not lua");
    auto entries = log.entries();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, LogType::Log);
    EXPECT_EQ(entries[0].msg.rfind("---cs-PostLuaException--", 0), 0u);
    auto errors = log.messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("xLua exception : [string \"chunk\"]:1:", 0), 0u) << errors[0];
    auto reports = luatest::CrashReports();
    ASSERT_GE(reports.size(), 2u);  // the conversion's report first, then the logger's own
    EXPECT_NE(reports[0].find("chunk"), std::string::npos);
    EXPECT_EQ(reports[0].find("xLua exception"), std::string::npos);
    EXPECT_NE(reports[1].find("xLua exception"), std::string::npos);
    // "HotfixMain.Stop()" without a hotfix module fails like any text.
    log.clear();
    host->StopHotfix();
    EXPECT_EQ(log.count(LogType::Error, "xLua exception : "), 1);
}

TEST_F(LuaHost, MaintenanceEveryTenSecondsOfScaledTime) {
    XLuaManager* host = Host(EncryptMode::NONE, nullptr);
    host->SafeDoString("CS.XLuaManager.Instance.gcTime = 10");
    eng.Frames(1, 0.001f);
    EXPECT_FLOAT_EQ(host->gcTime, 0.0f);
    eng.Frames(5, 1.0f / 30);
    EXPECT_NEAR(host->gcTime, 5.0f / 30, 1e-4);

    // The maintenance steps the collector: with automatic collection stopped, a finalizer runs only
    // through it, and not in frames that stay below the interval.
    host->SafeDoString(R"(
        collectgarbage("stop")
        collected = false
        setmetatable({}, {__gc = function() collected = true end})
    )");
    host->gcTime = 0;
    eng.Frames(200, 0.001f);
    EXPECT_FALSE(Env().GetGlobal<bool>("collected"));
    int runs = 0;
    while (!Env().GetGlobal<bool>("collected") && runs < 20000) {
        host->gcTime = XLuaManager::gcInterval;
        eng.Frames(1, 0.001f);
        ++runs;
    }
    EXPECT_TRUE(Env().GetGlobal<bool>("collected")) << "after " << runs << " maintenance runs";
    host->SafeDoString("collectgarbage('restart')");
}

TEST_F(LuaHost, DebuggerTextQuotesTheAddressAndNeedsANumericPort) {
    XLuaManager* host = Host(EncryptMode::NONE, nullptr);
    source->texts["Lua/Debugger/LuaPanda.lua.bytes"] =
        "return { start = function(a, p) dbgAddr = a dbgPort = p dbgType = math.type(p) end }";
    source->texts["Lua/Common/Common.lua.bytes"] = "";
    auto* reporter = engine::GameObject::Create("Reporter")->AddComponent<Reporter>();
    reporter->remoteDebug = true;
    reporter->debugAddress = "10.0.0.1') os.exit() --";
    reporter->debugPort = "8818";
    host->OnInit();
    EXPECT_EQ(Env().GetGlobal<std::string>("dbgAddr"), "10.0.0.1') os.exit() --");
    EXPECT_EQ(Env().GetGlobal<int>("dbgPort"), 8818);
    EXPECT_EQ(Env().GetGlobal<std::string>("dbgType"), "integer");
    for (const char* port : {" 8818", "8818\n", "\t8818 "}) {
        Env().DoString("dbgPort = nil");
        reporter->debugPort = port;
        host->OnInit();
        EXPECT_EQ(Env().GetGlobal<int>("dbgPort"), 8818) << port;
    }
    for (const char* port : {"8818) os.exit(", "", "99999", "-1", "   ", "88 18"}) {
        Env().DoString("dbgAddr = nil");
        reporter->debugPort = port;
        host->OnInit();
        EXPECT_EQ(Env().GetGlobal<lua::Ref>("dbgAddr").valid(), false) << port;
    }
    EXPECT_EQ(log.count(LogType::Error, "port is not a number"), 6);
    reporter->remoteDebug = false;
    reporter->debugPort = "8818";
    host->OnInit();
    EXPECT_EQ(Env().GetGlobal<lua::Ref>("dbgAddr").valid(), false);
}

TEST_F(LuaHost, DisposeAndRestartFromScriptsWaitForTheNextFrame) {
    XLuaManager* host = Host(EncryptMode::NONE, "none");
    host->OnInit();
    lua::Env* before = host->GetLuaEnv();
    host->SafeDoString("CS.XLuaManager.Instance:Restart() stillHere = true");
    EXPECT_EQ(host->GetLuaEnv(), before);
    EXPECT_TRUE(Env().GetGlobal<bool>("stillHere"));
    eng.Frames(1);
    EXPECT_NE(host->GetLuaEnv(), nullptr);
    EXPECT_FALSE(Env().GetGlobal<bool>("stillHere"));
    host->SafeDoString("CS.XLuaManager.Instance:Dispose() after = 1");
    EXPECT_EQ(Env().GetGlobal<int>("after"), 1);
    eng.Frames(1);
    EXPECT_EQ(host->GetLuaEnv(), nullptr);
    // After a bare dispose nothing runs, and nothing fails.
    log.clear();
    host->SafeDoString("x = 1");
    host->StartGame();
    host->OnInit();
    EXPECT_EQ(log.count(LogType::Error, "xLua"), 0);
}

// What a script asks for after a restart that waits for the next frame runs after that restart, in
// the new environment and in the order asked: Restart then StartHotfix starts the new hotfix.
TEST_F(LuaHost, CallsAfterAWaitingRestartRunAfterItInTheNewEnvironment) {
    XLuaManager* host = Host(EncryptMode::NONE, "none");
    host->OnInit();
    lua::Env* before = host->GetLuaEnv();
    host->SafeDoString(R"(
        local host = CS.XLuaManager.Instance
        calls[#calls + 1] = 'old'
        host:Restart()
        host:StartHotfix()
        host:SafeDoString("calls[#calls + 1] = 'text'")
        host:StartGame()
        host:StopHotfix()
        host:ReloadScript('Game.Hotfix.HotfixMain')
    )");
    EXPECT_EQ(host->GetLuaEnv(), before);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"old"}));  // nothing ran in the old environment
    EXPECT_FALSE(host->HasGameStart());
    eng.Frames(1);
    ASSERT_NE(host->GetLuaEnv(), nullptr);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"HotfixStart", "text", "Start", "HotfixStop"}));
    EXPECT_EQ(Env().GetGlobal<int>("hotfixLoads"), 2);
    EXPECT_TRUE(host->HasGameStart());
    // Host code asking while the restart waits queues behind it too; with nothing waiting, calls
    // from scripts run at once as before.
    host->SafeDoString("CS.XLuaManager.Instance:Restart()");
    host->StartHotfix(false);
    EXPECT_TRUE(host->HasGameStart());
    eng.Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"HotfixStart"}));
    EXPECT_FALSE(host->HasGameStart());
    host->SafeDoString("CS.XLuaManager.Instance:StartGame()");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"HotfixStart", "Start"}));
    // A waiting dispose: what follows it finds no environment and does nothing.
    host->SafeDoString("CS.XLuaManager.Instance:Dispose() CS.XLuaManager.Instance:Restart() CS.XLuaManager.Instance:StartGame()");
    eng.Frames(1);
    ASSERT_NE(host->GetLuaEnv(), nullptr);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Start"}));
}

// A restart that the waiting operations ask for again waits for the next frame: a hotfix whose
// start restarts does not spin in one frame.
TEST_F(LuaHost, ARestartAskedForByAWaitingOperationWaitsForTheNextFrame) {
    XLuaManager* host = Host(EncryptMode::NONE, "none");
    host->OnInit();
    host->SafeDoString("restarts = 0 CS.XLuaManager.Instance:Restart()"
                       " CS.XLuaManager.Instance:SafeDoString('CS.XLuaManager.Instance:Restart() marker = 1')");
    eng.Frames(1);
    EXPECT_EQ(Env().GetGlobal<int>("marker"), 1);  // ran once in the new environment
    eng.Frames(1);
    EXPECT_EQ(Env().GetGlobal<int>("marker"), 0);  // and the restart it asked for came a frame later
    eng.Frames(2);
    EXPECT_NE(host->GetLuaEnv(), nullptr);
}

TEST_F(LuaHost, DelegatesOfAnEnvironmentAreInertAfterRestart) {
    XLuaManager* host = Host(EncryptMode::NONE, nullptr);
    Env().DoString("cb = function() hits = (hits or 0) + 1 end");
    auto cb = Env().GetGlobal<std::function<void()>>("cb");
    cb();
    EXPECT_EQ(Env().GetGlobal<int>("hits"), 1);
    host->Restart();
    log.clear();
    cb();  // the old environment is gone: a logged no-op
    EXPECT_EQ(log.count("environment has been disposed"), 1);
    EXPECT_EQ(Env().GetGlobal<int>("hits"), 0);
}

TEST_F(LuaHost, SceneLoadedSubscriptionEndsWithTheHost) {
    size_t before = engine::SceneManager::SceneLoadedCount();
    XLuaManager* host = Host(EncryptMode::NONE, "none");
    EXPECT_EQ(engine::SceneManager::SceneLoadedCount(), before + 1);
    host->StartGame();
    engine::SceneManager::RegisterScene("A", R"({"name": "A", "objects": []})");
    engine::SceneManager::RegisterScene("B", R"({"name": "B", "objects": []})");
    engine::SceneManager::LoadScene("A", engine::LoadSceneMode::Additive);
    EXPECT_EQ(Calls().back(), "OnLevelWasLoaded");
    host->DestroySelf();
    eng.Frames(1);
    EXPECT_EQ(engine::SceneManager::SceneLoadedCount(), before);
    log.clear();
    engine::SceneManager::LoadScene("B", engine::LoadSceneMode::Additive);
    EXPECT_TRUE(log.messages(LogType::Error).empty());
}

// ---------- per-frame relay ----------
class Relay : public LuaHost {
protected:
    LuaUpdater* Bind(const std::string& scripts) {
        XLuaManager* host = Host(EncryptMode::NONE, nullptr);
        source->texts["Lua/Common/Common.lua.bytes"] = scripts;
        host->OnInit();
        return host->gameObject()->GetComponent<LuaUpdater>();
    }
};

TEST_F(Relay, OnlyDefinedFunctionsAreCalled) {
    Bind("n = 0 function Update(dt, udt) n = n + 1 args = {dt, udt} end");
    engine::Time::set_timeScale(0);
    eng.Frames(3, 0.5f);
    EXPECT_EQ(Env().GetGlobal<int>("n"), 3);
    auto args = Env().GetGlobal<std::vector<float>>("args");
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0], 0.0f);  // scaled, then unscaled
    EXPECT_GT(args[1], 0.0f);
    EXPECT_TRUE(log.messages(LogType::Error).empty());
}

TEST_F(Relay, AllThreeWithTheirArguments) {
    Bind("u, l, f, step = 0, 0, 0, 0 function Update() u = u + 1 end function LateUpdate() l = l + 1 end "
         "function FixedUpdate(s) f = f + 1 step = s end");
    eng.Frames(2, 0.05f);
    EXPECT_EQ(Env().GetGlobal<int>("u"), 2);
    EXPECT_EQ(Env().GetGlobal<int>("l"), 2);
    EXPECT_GE(Env().GetGlobal<int>("f"), 4);
    EXPECT_FLOAT_EQ(Env().GetGlobal<float>("step"), engine::Time::fixedDeltaTime());
}

TEST_F(Relay, AFailingUpdateIsLoggedEveryFrameAndKept) {
    Bind("n = 0 function Update() n = n + 1 error('bad frame') end function LateUpdate() error('late') end");
    eng.Frames(3);
    EXPECT_EQ(Env().GetGlobal<int>("n"), 3);
    auto errors = log.messages(LogType::Error);
    int update = 0, late = 0;
    for (auto& e : errors) {
        if (e.rfind("luaUpdate err : ", 0) == 0) {
            ++update;
            EXPECT_NE(e.find("bad frame\nstack traceback"), std::string::npos) << e;
        }
        if (e.rfind("luaLateUpdate err : ", 0) == 0) ++late;
    }
    EXPECT_EQ(update, 3);
    EXPECT_EQ(late, 3);
}

// A callback may rebind the relay or destroy it while it runs: the new callbacks take over from
// the next frame, and a destroyed relay is left alone.
TEST_F(Relay, ACallbackMayRebindOrDestroyTheRelayWhileItRuns) {
    LuaUpdater* relay = Bind("n, m = 0, 0 function Update() n = n + 1 seen = Bound() "
                             "Update = function() m = m + 1 end Rebind() end");
    Env().SetGlobal("Bound", std::function<bool()>([relay] { return relay->bound(); }));
    Env().SetGlobal("Rebind", std::function<void()>([relay, this] { relay->Restart(&Env()); }));
    eng.Frames(3);
    EXPECT_EQ(Env().GetGlobal<int>("n"), 1);
    EXPECT_EQ(Env().GetGlobal<int>("m"), 2);
    EXPECT_TRUE(Env().GetGlobal<bool>("seen"));  // bound while its only callback runs
    EXPECT_TRUE(relay->bound());

    Env().SetGlobal("DropRelay", std::function<void()>([relay] { engine::Object::DestroyImmediate(relay); }));
    Env().DoString("k = 0 function Update() k = k + 1 DropRelay() end");
    relay->Restart(&Env());
    eng.Frames(2);
    EXPECT_EQ(Env().GetGlobal<int>("k"), 1);
    EXPECT_EQ(XLuaManager::Instance()->gameObject()->GetComponent<LuaUpdater>(), nullptr);
    EXPECT_TRUE(log.messages(LogType::Error).empty());
}

// A relay the test steps itself.
class SteppedRelay : public LuaUpdater {
public:
    using LuaUpdater::Update;
};

// A callback that has its relay step again while it runs is not called again from inside itself;
// a callback set meanwhile is, and the relay goes on with it.
TEST_F(Relay, ACallbackIsNotCalledAgainFromInsideItselfButItsReplacementIs) {
    Bind("outer, inner = 0, 0");
    auto* stepped = engine::GameObject::Create("stepped")->AddComponent<SteppedRelay>();
    Env().SetGlobal("StepAgain", std::function<void()>([stepped] { stepped->Update(); }));
    Env().SetGlobal("Rebind", std::function<void()>([stepped, this] { stepped->Restart(&Env()); }));
    Env().DoString("function Update() outer = outer + 1 StepAgain() end");
    stepped->Restart(&Env());
    stepped->Update();
    EXPECT_EQ(Env().GetGlobal<int>("outer"), 1);

    Env().DoString("function Update() outer = outer + 1 Update = function() inner = inner + 1 end Rebind() StepAgain() end");
    stepped->Restart(&Env());
    stepped->Update();
    EXPECT_EQ(Env().GetGlobal<int>("outer"), 2);
    EXPECT_EQ(Env().GetGlobal<int>("inner"), 1);  // the replacement, from inside the first
    stepped->Update();
    EXPECT_EQ(Env().GetGlobal<int>("inner"), 2);
    EXPECT_TRUE(stepped->bound());
    EXPECT_TRUE(log.messages(LogType::Error).empty());
}

TEST_F(Relay, NothingAfterDisposeAndANonFunctionCountsAsAbsent) {
    LuaUpdater* relay = Bind("Update = 5 LateUpdate = function() l = (l or 0) + 1 end");
    EXPECT_EQ(log.count(LogType::Warning, "global Update is not a function"), 1);
    eng.Frames(2);
    EXPECT_EQ(Env().GetGlobal<int>("l"), 2);
    XLuaManager::Instance()->Dispose();
    EXPECT_FALSE(relay->bound());
    log.clear();
    eng.Frames(2);
    EXPECT_TRUE(log.all().empty());
}

}  // namespace
