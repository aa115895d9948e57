#include "launch/LaunchModule.h"

#include "engine/Serialization.h"
#include "launch/AssetbundleUpdater.h"
#include "launch/GameLaunch.h"
#include "launch/SceneLoader.h"
#include "platform/Reporter.h"
#include "scripting/XLuaManager.h"

void RegisterLaunch() {
    // Component types that scene and template data may name.
    engine::ComponentRegistry::Register<GameLaunch>();
    engine::ComponentRegistry::Register<AssetbundleUpdater>();
    engine::ComponentRegistry::Register<SceneLoader>();
    // The on-screen log viewer tells the Lua host whether and where to start the remote debugger.
    XLuaManager::SetRemoteDebugSource([]() -> std::optional<XLuaManager::RemoteDebugSettings> {
        Reporter* reporter = engine::FindObjectOfType<Reporter>();
        if (!reporter || !reporter->isActiveAndEnabled() || !reporter->remoteDebug) return std::nullopt;
        return XLuaManager::RemoteDebugSettings{reporter->debugAddress, reporter->debugPort};
    });
}
