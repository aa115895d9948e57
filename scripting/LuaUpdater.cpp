#include "scripting/LuaUpdater.h"

#include "core/Logger.h"
#include "engine/Application.h"
#include "binding/LuaEnv.h"

namespace {

// The global as a callback; a global that is set but is no function counts as absent (one line).
template <class Sig>
std::function<Sig> BindGlobal(lua::Env* env, const char* name) {
    if (!env || !env->alive()) return {};
    int t = LUA_TNIL;
    try {
        t = env->GlobalType(name);  // a strict _G may raise for a global that is not there
    } catch (const lua::LuaException& e) {
        Logger::LogError(std::string("LuaUpdater: global ") + name + " could not be read: " + e.message() + "\n" + e.stackTrace());
        return {};
    }
    if (t == LUA_TNIL || t == LUA_TNONE) return {};
    if (t != LUA_TFUNCTION) {
        Logger::LogWarning(std::string("LuaUpdater: global ") + name + " is not a function; not called");
        return {};
    }
    return env->GetGlobal<std::function<Sig>>(name);
}

template <class F>
void CallLogged(const char* prefix, F&& call) {
    try {
        call();
    } catch (const lua::LuaException& e) {
        Logger::LogError(std::string(prefix) + e.message() + "\n" + e.stackTrace());
    } catch (const std::exception& e) {
        Logger::LogError(std::string(prefix) + e.what() + "\n");
    } catch (...) {
        Logger::LogError(std::string(prefix) + "host exception\n");
    }
}

}  // namespace

void LuaUpdater::Restart(lua::Env* env) {
    luaUpdate = BindGlobal<void(float, float)>(env, "Update");
    luaLateUpdate = BindGlobal<void()>(env, "LateUpdate");
    luaFixedUpdate = BindGlobal<void(float)>(env, "FixedUpdate");
}

void LuaUpdater::OnDispose() {
    luaUpdate = nullptr;
    luaLateUpdate = nullptr;
    luaFixedUpdate = nullptr;
}

void LuaUpdater::Update() {
    // Calls go through a copy: the script may have the relay dropped meanwhile.
    if (luaUpdate) CallLogged("luaUpdate err : ", [f = luaUpdate] { f(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()); });
}

void LuaUpdater::LateUpdate() {
    if (luaLateUpdate) CallLogged("luaLateUpdate err : ", [f = luaLateUpdate] { f(); });
}

void LuaUpdater::FixedUpdate() {
    if (luaFixedUpdate) CallLogged("luaFixedUpdate err : ", [f = luaFixedUpdate] { f(engine::Time::fixedDeltaTime()); });
}
