// References from the host to Lua values: registry slots shared by copies, released from any
// thread through a queue the main thread drains, and inert once their environment is gone.
#include <mutex>
#include <string>

#include "binding/detail/Internal.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace lua {

Ref::Ref(lua_State* L, int idx) {
    detail::EnvCore* core = detail::EnvCore::From(L);
    if (!core) return;
    StackGuard guard(L);
    slot_ = std::make_shared<Slot>();
    slot_->core = core->weak_from_this();
    slot_->ptr = lua_topointer(L, idx);
    lua_pushvalue(L, idx);
    slot_->ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

Ref::Slot::~Slot() {
    if (ref == LUA_NOREF || ref == LUA_REFNIL) return;
    if (auto c = core.lock()) {
        if (!c->alive) return;
        std::lock_guard<std::mutex> lock(c->unrefMu);
        c->pendingUnrefs.push_back(ref);
    }
}

std::shared_ptr<detail::EnvCore> Ref::core() const {
    if (!slot_) return nullptr;
    auto c = slot_->core.lock();
    if (c && c->alive) return c;
    return nullptr;
}

lua_State* Ref::state() const {
    auto c = core();
    return c ? c->L : nullptr;
}

void Ref::Push(lua_State* L) const {
    auto c = core();
    if (!c) { lua_pushnil(L); return; }
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref);
}

int Ref::type() const {
    auto c = core();
    if (!c || !engine::Engine::IsMainThread()) return LUA_TNONE;
    StackGuard guard(c->L);
    lua_rawgeti(c->L, LUA_REGISTRYINDEX, slot_->ref);
    int t = lua_type(c->L, -1);
    lua_pop(c->L, 1);
    return t;
}

namespace detail {

std::shared_ptr<EnvCore> AcquireForCall(const Ref& r, const char* what) {
    if (!r.valid()) return nullptr;
    if (!engine::Engine::IsMainThread()) {
        engine::Debug::LogError(std::string("Lua ") + what + " refused: called off the main thread");
        return nullptr;
    }
    auto c = r.core();
    if (!c) {
        engine::Debug::LogWarning(std::string("Lua ") + what + " ignored: its environment has been disposed");
        return nullptr;
    }
    return c;
}

void EnvCore::DrainUnrefs() {
    std::vector<int> refs;
    {
        std::lock_guard<std::mutex> lock(unrefMu);
        refs.swap(pendingUnrefs);
    }
    for (int r : refs) luaL_unref(L, LUA_REGISTRYINDEX, r);
}

}  // namespace detail
}  // namespace lua
