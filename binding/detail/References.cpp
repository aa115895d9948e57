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
    std::shared_ptr<detail::EnvCore> held = core->weak_from_this().lock();
    if (!held) return;  // the machinery is going (its state closing)
    slot_ = std::make_shared<Slot>();
    slot_->core = std::move(held);
    slot_->ptr = lua_topointer(L, idx);
    lua_pushvalue(L, idx);
    slot_->ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

Ref::Slot::~Slot() {
    if (ref == LUA_NOREF || ref == LUA_REFNIL || !core || !core->alive) return;
    std::lock_guard<std::mutex> lock(core->unrefMu);
    core->pendingUnrefs.push_back(ref);
}

std::shared_ptr<detail::EnvCore> Ref::core() const {
    if (!slot_ || !slot_->core->alive) return nullptr;
    return slot_->core;
}

lua_State* Ref::state() const {
    detail::EnvCore* c = rawCore();
    return c && c->alive ? c->L : nullptr;
}

void Ref::Push(lua_State* L) const {
    detail::EnvCore* c = rawCore();
    if (!c || !c->alive) { lua_pushnil(L); return; }
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref);
}

int Ref::type() const {
    detail::EnvCore* c = rawCore();
    if (!c || !c->alive || !engine::Engine::IsMainThread()) return LUA_TNONE;
    StackGuard guard(c->L);
    lua_rawgeti(c->L, LUA_REGISTRYINDEX, slot_->ref);
    int t = lua_type(c->L, -1);
    lua_pop(c->L, 1);
    return t;
}

namespace detail {

bool OnMainThread() { return engine::Engine::IsMainThread(); }

EnvCore* RefuseCall(const Ref& r, const char* what) {
    if (!r.valid()) return nullptr;
    if (!engine::Engine::IsMainThread()) {
        engine::Debug::LogError(std::string("Lua ") + what + " refused: called off the main thread");
        return nullptr;
    }
    if (!r.alive()) {
        engine::Debug::LogWarning(std::string("Lua ") + what + " ignored: its environment has been disposed");
        return nullptr;
    }
    return r.rawCore();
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
