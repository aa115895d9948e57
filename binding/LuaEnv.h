#pragma once
// A Lua environment: one Lua state with the standard libraries, the CS root of every bound host
// class, module loaders and native module openers. Main thread only.
//
// The public headers of the binding layer, for binding code anywhere in the host: this one (which
// includes the others), LuaClass.h (classes, enumerations), LuaDefaults.h, LuaConv.h (conversions),
// LuaRef.h (tables, functions, delegates), LuaStack.h (the stack-balance guard), LuaErrors.h,
// LuaRegistry.h, NativeModules.h (and engine/HostEvent.h for events). What binding/detail/ declares
// (namespace lua::detail) is the layer's machinery.
#include "binding/LuaClass.h"

namespace lua {

class Env {
public:
    // A module loader: receives the module name (which it may rewrite: the rewritten name becomes the
    // chunk name), returns the chunk's bytes or nothing; throws ScriptError to fail the require.
    using Loader = std::function<std::optional<std::string>(std::string& name)>;

    // Null when no Lua state can be made.
    static std::unique_ptr<Env> Create();
    ~Env();
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

    bool alive() const { return core_ && core_->alive; }
    // Whether Lua code of this environment is running (a host call into it has not returned yet).
    bool running() const { return core_ && core_->depth > 0; }
    lua_State* state() const { return core_ ? core_->L : nullptr; }
    // Tells environments apart (a weak pointer to it expires once the environment and every
    // reference made from it are gone).
    std::shared_ptr<const void> identity() const;

    // Runs a text under a chunk name. A Lua error arrives as LuaException (after the error
    // conversion); a host exception raised inside comes out unchanged.
    void DoString(std::string_view text, const std::string& chunkName = "chunk");

    // Global reads and writes run protected (a _G with raising metamethods): a raised error arrives
    // as LuaException after the error conversion.
    template <class T>
    T GetGlobal(const char* name) {
        using V = std::decay_t<T>;
        T out{};
        ReadGlobal(name, [](lua_State* L, void* o) {
            if (Conv<V>::Check(L, -1)) *static_cast<T*>(o) = T(Conv<V>::Get(L, -1));
        }, &out);
        return out;
    }
    template <class T>
    void SetGlobal(const char* name, const T& value) {
        WriteGlobal(name, [](lua_State* L, const void* v) { Conv<std::decay_t<T>>::Push(L, *static_cast<const T*>(v)); }, &value);
    }
    int GlobalType(const char* name);
    Table NewTable();

    // Loaders run, in the order added, after the native openers and before package.preload; Lua's
    // file and C searchers are not used.
    void AddLoader(Loader loader);
    // A native module opener under the name a script requires.
    void AddBuildin(const std::string& name, lua_CFunction opener);
    // The host's steps of the error conversion: called with the error text of every Lua error
    // that reaches the host (not for host exceptions passing through).
    void SetErrorHook(std::function<void(const std::string&)> hook);

    // Periodic maintenance: releases references the host dropped and runs a step of collection.
    void Tick();
    void FullGc();
    // Closes the state. Refused (false, nothing happens) while Lua code of this environment runs.
    // Destroying the Env while its Lua code runs leaves the state open until the outermost call
    // returns.
    bool Dispose();

private:
    Env() = default;
    // A global's value on top of the stack, given to read, under a protected read that counts as
    // Lua running; nothing happens once the environment is gone.
    void ReadGlobal(const char* name, void (*read)(lua_State* L, void* out), void* out);
    // A protected write of the value push leaves on the stack to a global.
    void WriteGlobal(const char* name, void (*push)(lua_State* L, const void* value), const void* value);
    std::shared_ptr<detail::EnvCore> core_;
    static int Searcher(lua_State* L);
};

}  // namespace lua
