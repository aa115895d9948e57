#pragma once
// The Lua host: owns the one Lua environment of the process, loads plain, XXTEA or signed script
// modules from the asset cache, runs the fixed host texts (common module, game entry, hotfix,
// life-cycle calls, remote debugger), keeps the periodic maintenance going and can rebuild the
// environment. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MonoSingleton.h"

namespace lua { class Env; }
class LuaUpdater;

class XLuaManager : public MonoSingleton<XLuaManager> {
    GLYPH_OBJECT(XLuaManager, engine::MonoBehaviour)
public:
    static constexpr const char* luaAssetbundleAssetName = "Lua";
    static constexpr const char* commonMainScriptName = "Common.Common";
    static constexpr const char* frameworkMainScriptName = "Main";
    static constexpr const char* hotfixMainScriptName = "Game.Hotfix.HotfixMain";
    static constexpr const char* gameLuaScriptsFolder = "LuaScripts";
    static constexpr const char* otherProfilesFolder = "OtherLuaScripts";
    static constexpr float gcInterval = 10.0f;

    XLuaManager();
    ~XLuaManager() override;

    float gcTime = 0;  // scaled seconds since the last maintenance; scripts may write it
    bool HasGameStart() const { return hasGameStart_; }
    const std::string& AssetbundleName() const { return assetbundleName_; }

    // The environment; null before the first build and after Dispose.
    lua::Env* GetLuaEnv() const { return luaEnv.get(); }

    void OnInit();
    void StartGame();
    // Runs one text under the chunk name "chunk"; a failure is one error line, never raised.
    void SafeDoString(const std::string& scriptContent);
    void ReloadScript(const std::string& scriptName);
    void StartHotfix(bool restart = false);
    void StopHotfix();
    // Stops the hotfix, disposes and rebuilds the environment, runs OnInit. Asked for while Lua code
    // runs, it is done at the start of the next frame instead (as is Dispose); the operations above
    // and below asked for while such a restart or dispose waits run after it, in the order asked,
    // in the environment it leaves (Restart then StartHotfix from a script starts the new hotfix).
    void Restart();
    void Dispose() override;
    void FullGc();

    // Module loader: rewrites a.b to a/b.lua and returns the module's bytes from the asset cache.
    static std::optional<std::string> CustomLoader(std::string& filepath);
    // Development loaders: files below <data folder>/OtherLuaScripts or /LuaScripts.
    static std::optional<std::string> OtherLuaScriptsLoader(std::string& filepath);
    static std::optional<std::string> FrameworkLoader(std::string& filepath);

    // The remote script debugger the scripts start with: address text and port text as typed into the
    // on-screen log viewer. The source is asked once the scripts have started; nullopt means none.
    // The launch folder installs the viewer as the source.
    struct RemoteDebugSettings {
        std::string address;
        std::string port;
    };
    using RemoteDebugSource = std::function<std::optional<RemoteDebugSettings>()>;
    static void SetRemoteDebugSource(RemoteDebugSource source);

protected:
    void Init() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void InitLuaEnv();
    void LoadScript(const std::string& scriptName);
    void StartDebugger();
    void _OnLevelWasLoaded();
    bool Busy(const char* what);  // Lua code of the environment is running: defer what
    // The operations themselves; the public ones queue behind a waiting restart or dispose first.
    void RunText(const std::string& scriptContent);
    void RunInit();
    void RunStartGame();
    void RunReloadScript(const std::string& scriptName);
    void RunStartHotfix(bool restart);
    void RunStopHotfix();
    void RunRestart();
    void RunDispose();
    void RunFullGc();
    // Runs op now, under a call-out scope, or appends it to the operations waiting behind a restart
    // or dispose; with waitsWhileLuaRuns (Restart, Dispose) op also waits for the next frame when
    // asked for while Lua code runs.
    void RunOrQueue(std::function<void()> op, const char* waitsWhileLuaRuns = nullptr);
    void RunWaiting();

    std::unique_ptr<lua::Env> luaEnv;
    engine::Handle<LuaUpdater> luaUpdater;
    bool hasGameStart_ = false;
    std::string assetbundleName_;
    int sceneLoadedId_ = 0;
    // A restart or dispose asked for while Lua code ran, and what was asked for after it.
    std::vector<std::function<void()>> waiting_;
};
