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

LuaUpdater::~LuaUpdater() {
    for (CallMark* m = calls_; m; m = m->outer) m->gone = true;
}

void LuaUpdater::Restart(lua::Env* env) {
    ++generation_;
    luaUpdate = BindGlobal<void(float, float)>(env, "Update");
    luaLateUpdate = BindGlobal<void()>(env, "LateUpdate");
    luaFixedUpdate = BindGlobal<void(float)>(env, "FixedUpdate");
}

void LuaUpdater::OnDispose() {
    ++generation_;
    luaUpdate = nullptr;
    luaLateUpdate = nullptr;
    luaFixedUpdate = nullptr;
}

bool LuaUpdater::bound() const {
    if (luaUpdate || luaLateUpdate || luaFixedUpdate) return true;
    // A callback in progress still holds its function while nothing replaced it.
    for (const CallMark* m = calls_; m; m = m->outer)
        if (m->generation == generation_) return true;
    return false;
}

template <class Sig, class... A>
void LuaUpdater::Run(std::function<Sig>& slot, const char* prefix, A... args) {
    if (!slot) return;
    // The script may have the relay dropped, restarted or destroyed meanwhile: the function is held
    // here for the call, and put back only when its slot and the relay are still as they were.
    std::function<Sig> f = std::move(slot);
    slot = nullptr;
    CallMark mark{calls_, generation_};
    calls_ = &mark;
    CallLogged(prefix, [&] { f(args...); });
    if (mark.gone) return;
    calls_ = mark.outer;
    if (mark.generation == generation_) slot = std::move(f);
}

void LuaUpdater::Update() { Run(luaUpdate, "luaUpdate err : ", engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()); }

void LuaUpdater::LateUpdate() { Run(luaLateUpdate, "luaLateUpdate err : "); }

void LuaUpdater::FixedUpdate() { Run(luaFixedUpdate, "luaFixedUpdate err : ", engine::Time::fixedDeltaTime()); }
