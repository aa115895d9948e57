#include "scripting/XLuaManager.h"

#include <cctype>
#include <cstdio>
#include <utility>

#include "assets/AssetBundleUtility.h"
#include "core/GameUtility.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/Lifetime.h"
#include "engine/SceneManager.h"
#include "core/AppConst.h"
#include "scripting/LuaScriptSource.h"
#include "scripting/LuaUpdater.h"
#include "scripting/ScriptCipher.h"
#include "binding/LuaEnv.h"
#include "binding/NativeModules.h"

namespace {

std::string ModulePath(const std::string& name) {
    std::string p = name;
    for (char& c : p)
        if (c == '.') c = '/';
    return p + ".lua";
}

// A Lua string literal of any text.
std::string LuaQuoted(const std::string& s) {
    std::string out = "'";
    for (unsigned char c : s) {
        if (c == '\\' || c == '\'') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char buf[6];
            std::snprintf(buf, sizeof buf, "\\%03u", c);  // three digits: never glued to a following digit
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "'";
}

// A port number 1..65535, digits only, with white space around it allowed (" 8818").
bool ParsePort(const std::string& typed, int& port) {
    const char* kSpace = " \t\r\n\v\f";
    const std::size_t begin = typed.find_first_not_of(kSpace);
    if (begin == std::string::npos) return false;
    const std::string text = typed.substr(begin, typed.find_last_not_of(kSpace) - begin + 1);
    if (text.size() > 5) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    port = std::stoi(text);
    return port >= 1 && port <= 65535;
}

// "{0}/{1}.bytes" from the package folder and the module path, put together directly (this runs
// for every module).
std::string ModuleAssetPath(const std::string& modulePath) {
    std::string path;
    path.reserve(std::char_traits<char>::length(XLuaManager::luaAssetbundleAssetName) + modulePath.size() + 7);
    path.append(XLuaManager::luaAssetbundleAssetName).append("/").append(modulePath).append(".bytes");
    return path;
}

// The runtime takes every chunk whose first byte is ESC (precompiled chunks begin "\x1bLua") for
// byte code, whatever follows.
bool IsBinaryChunk(const std::string& bytes) { return !bytes.empty() && bytes[0] == '\x1b'; }

// The bytes of a module from the Lua bundle's cached assets (deciphered in XXTEA mode), and the
// name of the bundle they come from.
std::optional<std::string> LoadModule(std::string& filepath, std::string& bundleName) {
    filepath = ModulePath(filepath);
    std::string assetPath = ModuleAssetPath(filepath);
    LuaScriptSource& source = LuaScriptSource::Current();
    std::string assetName;
    if (!source.MapAssetPath(assetPath, bundleName, assetName)) {
        Logger::LogError("MapAssetPath failed : " + assetPath);
        return std::nullopt;
    }
    // The cached bytes are read in place: deciphering makes the module's one copy.
    auto cached = source.CachedTextView(assetName);
    if (!cached) {
        Logger::LogError("Load lua script failed : " + assetPath + ", You should preload lua assetbundle first!!!");
        return std::nullopt;
    }
    if (AppConst::LuaEncrypt == EncryptMode::XXTEA) {
        auto plain = script_cipher::XxteaDecrypt(cached->bytes, AppConst::xxteakey);
        // The module is still "not found" for the runtime; this line says why.
        if (!plain) Logger::LogError("Load lua script failed : " + assetPath + " failed its XXTEA check (damaged or enciphered under another key)");
        return plain;
    }
    return std::string(cached->bytes);
}

std::optional<std::string> ReadDevFile(const char* folder, std::string& filepath) {
    filepath = ModulePath(filepath);
    std::string path = GameUtility::CombinePath(engine::Application::dataPath(), folder, filepath);
    auto bytes = GameUtility::SafeReadAllBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void LogLuaFailure(const std::exception& e) {
    if (auto* le = dynamic_cast<const lua::LuaException*>(&e))
        Logger::LogError("xLua exception : {0}\n {1}", {le->message(), le->stackTrace()});
    else
        Logger::LogError("xLua exception : {0}\n {1}", {std::string(e.what()), std::string()});
}

}  // namespace

XLuaManager::XLuaManager() = default;
XLuaManager::~XLuaManager() = default;

void XLuaManager::Init() {
    MonoSingleton<XLuaManager>::Init();
    assetbundleName_ = AssetBundles::AssetBundleUtility::AssetBundlePathToAssetBundleName(luaAssetbundleAssetName);
    InitLuaEnv();
    sceneLoadedId_ = engine::SceneManager::AddSceneLoaded([h = engine::Handle<XLuaManager>(this)](engine::Scene, engine::LoadSceneMode) {
        if (XLuaManager* self = h.get()) self->_OnLevelWasLoaded();
    });
}

void XLuaManager::OnDestroy() {
    if (sceneLoadedId_) engine::SceneManager::RemoveSceneLoaded(sceneLoadedId_);
    sceneLoadedId_ = 0;
    waiting_.clear();
    if (LuaUpdater* u = luaUpdater.get()) u->OnDispose();
}

void XLuaManager::InitLuaEnv() {
    luaEnv = lua::Env::Create();
    hasGameStart_ = false;
    if (!luaEnv) {
        Logger::LogError("InitLuaEnv null!!!");
        return;
    }
    // The host's steps of the error conversion: an information line and a crash report.
    luaEnv->SetErrorHook([](const std::string& text) {
        engine::Debug::Log("---cs-PostLuaException--" + text);
        Logger::ReportError(text);
    });
    if (AppConst::LuaEncrypt == EncryptMode::SIGNATURE) {
        auto key = std::make_shared<script_cipher::PublicKey>(AppConst::publickey);
        if (!key->valid()) Logger::LogError("XLuaManager: the script public key is not a valid key blob");
        luaEnv->AddLoader([key](std::string& filepath) -> std::optional<std::string> {
            auto bytes = CustomLoader(filepath);
            if (!bytes) return std::nullopt;
            if (bytes->size() < 128) throw lua::ScriptError(filepath + " length less than 128!");
            std::string_view all(*bytes);
            if (!key->Verify(all.substr(0, 128), all.substr(128))) throw lua::ScriptError(filepath + " has invalid signature!");
            return bytes->substr(128);
        });
    } else {
        // An unsigned module of a bundle from the writable folder may be a tampered download, and a
        // crafted precompiled chunk can corrupt the interpreter: such modules load as source text
        // only. Byte code loads from the bundles shipped with the host.
        luaEnv->AddLoader([](std::string& filepath) -> std::optional<std::string> {
            std::string bundleName;
            auto bytes = LoadModule(filepath, bundleName);
            if (bytes && IsBinaryChunk(*bytes) && !LuaScriptSource::Current().IsPackagedBundle(bundleName))
                throw lua::ScriptError(filepath + ": attempt to load a binary chunk from a bundle of the writable folder;"
                                                  " unsigned modules from there load as source text only: pack the"
                                                  " update's modules as source text (luapack with useLuaByteCode false)"
                                                  " or signed (encryptMode SIGNATURE)");
            return bytes;
        });
    }
    lua::AddNativeModules(*luaEnv);
}

std::optional<std::string> XLuaManager::CustomLoader(std::string& filepath) {
    std::string bundleName;
    return LoadModule(filepath, bundleName);
}

std::optional<std::string> XLuaManager::OtherLuaScriptsLoader(std::string& filepath) { return ReadDevFile(otherProfilesFolder, filepath); }
std::optional<std::string> XLuaManager::FrameworkLoader(std::string& filepath) { return ReadDevFile(gameLuaScriptsFolder, filepath); }

void XLuaManager::RunOrQueue(std::function<void()> op, const char* waitsWhileLuaRuns) {
    engine::CallOutScope scope;  // a text may destroy this host: its memory stays until the call is over
    if (!waiting_.empty() || (waitsWhileLuaRuns && Busy(waitsWhileLuaRuns))) {
        waiting_.push_back(std::move(op));
        return;
    }
    op();
}

void XLuaManager::SafeDoString(const std::string& scriptContent) { RunOrQueue([this, scriptContent] { RunText(scriptContent); }); }
void XLuaManager::OnInit() { RunOrQueue([this] { RunInit(); }); }
void XLuaManager::StartGame() { RunOrQueue([this] { RunStartGame(); }); }
void XLuaManager::ReloadScript(const std::string& scriptName) { RunOrQueue([this, scriptName] { RunReloadScript(scriptName); }); }
void XLuaManager::StartHotfix(bool restart) { RunOrQueue([this, restart] { RunStartHotfix(restart); }); }
void XLuaManager::StopHotfix() { RunOrQueue([this] { RunStopHotfix(); }); }
void XLuaManager::FullGc() { RunOrQueue([this] { RunFullGc(); }); }
void XLuaManager::Restart() { RunOrQueue([this] { RunRestart(); }, "Restart"); }
void XLuaManager::Dispose() { RunOrQueue([this] { RunDispose(); }, "Dispose"); }

void XLuaManager::RunText(const std::string& scriptContent) {
    if (!luaEnv || !luaEnv->alive()) return;
    engine::CallOutScope scope;  // the text may destroy this host (and with it the environment)
    try {
        luaEnv->DoString(scriptContent, "chunk");
    } catch (const std::exception& e) {
        LogLuaFailure(e);
    } catch (...) {
        Logger::LogError("xLua exception : {0}\n {1}", {std::string("host exception"), std::string()});
    }
}

void XLuaManager::LoadScript(const std::string& scriptName) { RunText(FormatText("require('{0}')", {scriptName})); }

namespace {
XLuaManager::RemoteDebugSource& DebugSource() {
    static XLuaManager::RemoteDebugSource source;
    return source;
}
}  // namespace

void XLuaManager::SetRemoteDebugSource(RemoteDebugSource source) { DebugSource() = std::move(source); }

void XLuaManager::StartDebugger() {
    if (!DebugSource()) return;
    std::optional<RemoteDebugSettings> settings = DebugSource()();
    if (!settings) return;
    // The viewer's texts go into Lua code: the address as a quoted string, the port as a number only.
    int port = 0;
    if (!ParsePort(settings->port, port)) {
        Logger::LogError("XLuaManager: remote debugger not started, port is not a number: " + settings->port);
        return;
    }
    RunText("require('Debugger.LuaPanda').start(" + LuaQuoted(settings->address) + "," + std::to_string(port) + ")");
}

void XLuaManager::RunInit() {
    if (!luaEnv || !luaEnv->alive()) return;
    StartDebugger();
    if (IsDestroyed()) return;
    LoadScript(commonMainScriptName);
    if (IsDestroyed()) return;
    LuaUpdater* u = gameObject()->GetComponent<LuaUpdater>();
    if (!u) u = gameObject()->AddComponent<LuaUpdater>();
    luaUpdater = engine::Handle<LuaUpdater>(u);
    if (u) u->Restart(luaEnv.get());
}

void XLuaManager::RunStartGame() {
    if (!luaEnv || !luaEnv->alive()) return;
    RunText("require('Main') Main.Start()");
    if (!IsDestroyed()) hasGameStart_ = true;
}

void XLuaManager::RunReloadScript(const std::string& scriptName) {
    RunText(FormatText("package.loaded['{0}'] = nil", {scriptName}));
    if (!IsDestroyed()) LoadScript(scriptName);
}

void XLuaManager::RunStartHotfix(bool restart) {
    if (!luaEnv || !luaEnv->alive()) return;
    if (restart) {
        RunStopHotfix();
        if (!IsDestroyed()) RunReloadScript(hotfixMainScriptName);
    } else {
        LoadScript(hotfixMainScriptName);
    }
    if (!IsDestroyed()) RunText("HotfixMain.Start()");
}

void XLuaManager::RunStopHotfix() { RunText("HotfixMain.Stop()"); }

bool XLuaManager::Busy(const char* what) {
    if (!luaEnv || !luaEnv->running()) return false;
    Logger::LogWarning(std::string("XLuaManager.") + what + " asked for while Lua code runs; done at the start of the next frame");
    return true;
}

void XLuaManager::RunRestart() {
    RunStopHotfix();
    if (IsDestroyed()) return;  // the hotfix's stop destroyed the host: nothing to rebuild
    RunDispose();
    if (luaEnv) return;  // disposing failed: keep the environment
    InitLuaEnv();
    RunInit();
}

void XLuaManager::RunDispose() {
    if (LuaUpdater* u = luaUpdater.get()) u->OnDispose();
    if (luaEnv) {
        if (luaEnv->Dispose()) luaEnv.reset();
        else Logger::LogError("xLua exception : {0}\n {1}", {std::string("the environment could not be disposed"), std::string()});
    }
}

void XLuaManager::RunFullGc() {
    if (luaEnv) luaEnv->FullGc();
}

void XLuaManager::RunWaiting() {
    // What was waiting at the start of the frame runs now, in order; what those operations ask for
    // behind a restart or dispose still waiting runs after it, and what they defer again (a restart
    // asked for by a script they run) waits for the next frame.
    std::size_t count = waiting_.size();
    while (count-- > 0 && !waiting_.empty()) {
        std::function<void()> op = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        op();
        if (IsDestroyed()) return;  // a text destroyed the host: its memory stays until the frame ends
    }
}

void XLuaManager::Update() {
    RunWaiting();
    if (IsDestroyed()) return;
    gcTime += engine::Time::deltaTime();
    if (gcTime >= gcInterval) {
        gcTime = 0;
        if (luaEnv) luaEnv->Tick();
    }
}

void XLuaManager::_OnLevelWasLoaded() {
    if (hasGameStart_) RunText("Main.OnLevelWasLoaded()");
}

void XLuaManager::OnApplicationPause(bool paused) {
    if (hasGameStart_) RunText(FormatText("Main.OnApplicationPause('{0}')", {paused}));
}

void XLuaManager::OnApplicationFocus(bool focused) {
    if (hasGameStart_) RunText(FormatText("Main.OnApplicationFocus('{0}')", {focused}));
}

void XLuaManager::OnApplicationQuit() {
    if (hasGameStart_) RunText("Main.OnApplicationQuit()");
}
