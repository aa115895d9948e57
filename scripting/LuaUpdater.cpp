#include "scripting/LuaUpdater.h"

#include "core/Logger.h"
#include "engine/Application.h"
#include "binding/LuaEnv.h"

struct LuaUpdater::Callbacks {
    // A callback; busy while it runs. The delegate stays in its slot for the call (its function
    // is not copied or moved per frame) and may be replaced or dropped meanwhile: a delegate uses
    // nothing of itself once its Lua call has begun.
    template <class Sig>
    struct Slot {
        lua::Delegate<Sig> call;
        bool busy = false;
    };
    Slot<void(float, float)> update;
    Slot<void()> lateUpdate;
    Slot<void(float)> fixedUpdate;
};

namespace {

// The global as a callback; a global that is set but is no function counts as absent (one line).
template <class Sig>
lua::Delegate<Sig> BindGlobal(lua::Env* env, const char* name) {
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
    return lua::Delegate<Sig>{env->GetGlobal<lua::Function>(name)};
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

LuaUpdater::LuaUpdater() : callbacks_(std::make_unique<Callbacks>()) {}

LuaUpdater::~LuaUpdater() {
    for (CallMark* m = calls_; m; m = m->outer) m->gone = true;
}

void LuaUpdater::Restart(lua::Env* env) {
    ++generation_;
    Callbacks& c = *callbacks_;
    c.update = {BindGlobal<void(float, float)>(env, "Update")};
    c.lateUpdate = {BindGlobal<void()>(env, "LateUpdate")};
    c.fixedUpdate = {BindGlobal<void(float)>(env, "FixedUpdate")};
}

void LuaUpdater::OnDispose() {
    ++generation_;
    *callbacks_ = Callbacks{};
}

bool LuaUpdater::bound() const {
    // A callback in progress holds its slot while nothing replaced it.
    const Callbacks& c = *callbacks_;
    return c.update.call.fn || c.lateUpdate.call.fn || c.fixedUpdate.call.fn;
}

template <class S, class... A>
void LuaUpdater::Run(S& slot, const char* prefix, A... args) {
    if (slot.busy || !slot.call.fn) return;
    // The script may have the relay dropped, restarted or destroyed meanwhile: the slot is given
    // back only when it and the relay are still as they were (new callbacks come in not busy).
    slot.busy = true;
    CallMark mark{calls_, generation_};
    calls_ = &mark;
    CallLogged(prefix, [&] { slot.call(args...); });
    if (mark.gone) return;
    calls_ = mark.outer;
    if (mark.generation == generation_) slot.busy = false;
}

void LuaUpdater::Update() { Run(callbacks_->update, "luaUpdate err : ", engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()); }

void LuaUpdater::LateUpdate() { Run(callbacks_->lateUpdate, "luaLateUpdate err : "); }

void LuaUpdater::FixedUpdate() { Run(callbacks_->fixedUpdate, "luaFixedUpdate err : ", engine::Time::fixedDeltaTime()); }
