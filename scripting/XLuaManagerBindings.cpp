// Lua bindings of the Lua host (CS.XLuaManager) and of its environment object.
#include "scripting/XLuaManager.h"
#include "binding/LuaEnv.h"
#include "scripting/ScriptingModule.h"

void BindXLuaManagerClasses() {
    lua::Class<lua::Env>("XLua.LuaEnv")
        .Method("DoString", [](lua::Env& e, const std::string& text, const std::string& chunk) {
            e.DoString(text, chunk.empty() ? "chunk" : chunk);
        }, lua::Defaults(lua::none))
        .Method("Tick", &lua::Env::Tick)
        .Method("FullGc", &lua::Env::FullGc);

    lua::Class<XLuaManager>("XLuaManager")
        .Base<engine::MonoBehaviour>()
        .Singleton()
        .Method("GetLuaEnv", &XLuaManager::GetLuaEnv)
        .Method("OnInit", &XLuaManager::OnInit)
        .Method("Restart", &XLuaManager::Restart)
        .Method("SafeDoString", &XLuaManager::SafeDoString)
        .Method("StartHotfix", &XLuaManager::StartHotfix, lua::Defaults(lua::none))
        .Method("StopHotfix", &XLuaManager::StopHotfix)
        .Method("StartGame", &XLuaManager::StartGame)
        .Method("ReloadScript", &XLuaManager::ReloadScript)
        .Method("FullGc", &XLuaManager::FullGc)
        .Method("Dispose", &XLuaManager::Dispose)
        .Static("OtherLuaScriptsLoader", &XLuaManager::OtherLuaScriptsLoader)
        .Static("FrameworkLoader", &XLuaManager::FrameworkLoader)
        .Static("CustomLoader", &XLuaManager::CustomLoader)
        .Field("gcTime", &XLuaManager::gcTime)
        .Property("HasGameStart", &XLuaManager::HasGameStart)
        .Property("AssetbundleName", &XLuaManager::AssetbundleName);
}
