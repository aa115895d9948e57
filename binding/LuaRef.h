#pragma once
// Host-side handles to Lua values: tables, functions, and script functions as host delegates.
// Each belongs to the environment that made it; once that environment is disposed they are inert:
// reads give defaults, calls do nothing and log one line.
#include "binding/LuaConv.h"

namespace lua {

// A counted reference to one Lua value kept in the registry of its environment. Copies share the
// slot; the slot is released when the last copy goes (from any thread: the release is queued).
class Ref {
public:
    Ref() = default;
    // Takes the value at idx of L.
    Ref(lua_State* L, int idx);
    bool valid() const { return slot_ != nullptr; }
    explicit operator bool() const { return valid(); }
    // Whether the environment of the value is still alive.
    bool alive() const { return core() != nullptr; }
    // The Lua state of the value's environment while it is alive, else null; main thread only.
    lua_State* state() const;
    // Pushes the value (nil when empty or the environment is gone). L must belong to the same environment.
    void Push(lua_State* L) const;
    int type() const;  // LUA_T*; LUA_TNONE when empty or gone
    // Identity of the referenced value (lua_topointer), stable while the reference lives.
    const void* identity() const { return slot_ ? slot_->ptr : nullptr; }
    bool operator==(const Ref& o) const { return identity() == o.identity(); }

    // The environment's machinery when it is still alive, else null (for the binding layer).
    std::shared_ptr<detail::EnvCore> core() const;
    // The same without taking a reference: the machinery, alive or not, or null when empty.
    detail::EnvCore* rawCore() const { return slot_ ? slot_->core.get() : nullptr; }
    // Pushes the value without checking the environment; only right after detail::CoreForCall.
    void PushUnchecked(lua_State* L) const { lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref); }

protected:
    struct Slot {
        std::shared_ptr<detail::EnvCore> core;
        int ref = LUA_NOREF;
        const void* ptr = nullptr;
        ~Slot();
    };
    std::shared_ptr<Slot> slot_;
};

namespace detail {
bool OnMainThread();
// Says (one log line) why a call through r is not made; null.
EnvCore* RefuseCall(const Ref& r, const char* what);
// The environment of a reference, ready for a call from the host (made under a CallScope): null,
// after one log line, when the call is made off the main thread or the environment is gone.
inline EnvCore* CoreForCall(const Ref& r, const char* what) {
    EnvCore* c = r.rawCore();
    if (c && c->alive && OnMainThread()) return c;
    return c ? RefuseCall(r, what) : nullptr;
}
}  // namespace detail

// Reads and writes run protected (metamethods may raise): a raised error arrives as LuaException.
class Table : public Ref {
public:
    Table() = default;
    Table(lua_State* L, int idx) : Ref(L, idx) {}

    template <class T, class K>
    T Get(const K& key) const {
        detail::EnvCore* core = detail::CoreForCall(*this, "table read");
        if (!core) return T{};
        detail::CallScope scope(*core);
        lua_State* L = core->L;
        StackGuard guard(L);
        if (!PushTable(L)) return T{};
        PushKey(L, key);
        core->ProtectedGet();
        T out = Conv<std::decay_t<T>>::Check(L, -1) ? T(Conv<std::decay_t<T>>::Get(L, -1)) : T{};
        lua_pop(L, 1);
        return out;
    }
    template <class K, class V>
    void Set(const K& key, const V& value) const {
        detail::EnvCore* core = detail::CoreForCall(*this, "table write");
        if (!core) return;
        detail::CallScope scope(*core);
        lua_State* L = core->L;
        StackGuard guard(L);
        if (!PushTable(L)) return;
        PushKey(L, key);
        Conv<std::decay_t<V>>::Push(L, value);
        core->ProtectedSet();
    }
    // Type of the value under key (LUA_TNIL when absent).
    template <class K>
    int TypeOf(const K& key) const {
        detail::EnvCore* core = detail::CoreForCall(*this, "table read");
        if (!core) return LUA_TNONE;
        detail::CallScope scope(*core);
        lua_State* L = core->L;
        StackGuard guard(L);
        if (!PushTable(L)) return LUA_TNONE;
        PushKey(L, key);
        core->ProtectedGet();
        int t = lua_type(L, -1);
        lua_pop(L, 1);
        return t;
    }
    template <class K>
    bool Has(const K& key) const { return TypeOf(key) > LUA_TNIL; }

private:
    // Pushes the referenced value when it is a table (the environment checked by CoreForCall);
    // else pushes nothing and answers false.
    bool PushTable(lua_State* L) const {
        PushUnchecked(L);
        if (lua_type(L, -1) == LUA_TTABLE) return true;
        lua_pop(L, 1);
        return false;
    }
    static void PushKey(lua_State* L, const char* k) { lua_pushstring(L, k); }
    static void PushKey(lua_State* L, const std::string& k) { lua_pushlstring(L, k.data(), k.size()); }
    template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
    static void PushKey(lua_State* L, I k) { lua_pushinteger(L, static_cast<lua_Integer>(k)); }
};

class Function : public Ref {
public:
    Function() = default;
    Function(lua_State* L, int idx) : Ref(L, idx) {}
};

// A script function standing for a host delegate of signature R(A...).
template <class Sig>
struct Delegate;

template <class R, class... A>
struct Delegate<R(A...)> {
    Ref fn;

    R operator()(A... args) const {
        detail::EnvCore* core = detail::CoreForCall(fn, "delegate");
        if (!core) {
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        // The call may drop this delegate and destroy the Env: the scope keeps the state until the
        // end, and the machinery until the scope is left; nothing of the delegate is used after the
        // call. The scope counts the call as Lua running.
        detail::CallScope scope(*core);
        lua_State* L = core->L;
        constexpr int nresults = std::is_void_v<R> ? 0 : 1;
        // The environment's own stack-trace handler when the call is made from the host's code
        // (lua_pcall leaves the stack as it found it, but for the result); else one pushed for it.
        if (detail::EnvCore::HandlerAtBottom(L)) [[likely]] {
            fn.PushUnchecked(L);
            (Conv<std::decay_t<A>>::Push(L, args), ...);
            if (int status = lua_pcall(L, static_cast<int>(sizeof...(A)), nresults, 1); status != LUA_OK)
                core->ThrowError(status);
            if constexpr (!std::is_void_v<R>) return PopResult(L);
            else return;
        }
        const int top = lua_gettop(L);
        const int handler = top + 1;
        detail::EnvCore::PushTraceHandler(L);
        fn.PushUnchecked(L);
        (Conv<std::decay_t<A>>::Push(L, args), ...);
        if (int status = lua_pcall(L, static_cast<int>(sizeof...(A)), nresults, handler); status != LUA_OK)
            core->FailCall(handler, status);
        if constexpr (std::is_void_v<R>) {
            lua_pop(L, 1);  // the handler
            StackGuard::Check(L, top);  // the stack as found
        } else {
            R out = PopResult(L);
            lua_pop(L, 1);  // the handler
            StackGuard::Check(L, top);
            return out;
        }
    }

private:
    static R PopResult(lua_State* L) {
        using D = std::decay_t<R>;
        R out = Conv<D>::Check(L, -1) ? R(Conv<D>::Get(L, -1)) : R{};
        lua_pop(L, 1);
        return out;
    }
};

template <>
struct Conv<Ref> {
    static bool Check(lua_State*, int) { return true; }
    static Ref Get(lua_State* L, int i) { return IsNilOrNone(L, i) ? Ref() : Ref(L, i); }
    static void Push(lua_State* L, const Ref& r) { r.Push(L); }
};
template <>
struct Conv<Table> {
    static bool Check(lua_State* L, int i) { return IsNilOrNone(L, i) || lua_istable(L, i); }
    static Table Get(lua_State* L, int i) { return lua_istable(L, i) ? Table(L, i) : Table(); }
    static void Push(lua_State* L, const Table& r) { r.Push(L); }
};
template <>
struct Conv<Function> {
    static bool Check(lua_State* L, int i) { return IsNilOrNone(L, i) || lua_isfunction(L, i); }
    static Function Get(lua_State* L, int i) { return lua_isfunction(L, i) ? Function(L, i) : Function(); }
    static void Push(lua_State* L, const Function& r) { r.Push(L); }
};

}  // namespace lua
