// The environment: a Lua state with the standard libraries, the CS root of every bound class,
// typeof, and the module searchers (native openers, the host's loaders, then package.preload).
#include "binding/LuaEnv.h"

#include <string>

#include "binding/detail/Internal.h"
#include "engine/Log.h"

namespace lua {

namespace detail {
char kLoadersKey;
}  // namespace detail

namespace {
// First searcher: the native module openers registered with AddBuildin.
int NativeSearcher(lua_State* L) {
    StackGuard guard(L);
    const char* name = luaL_checkstring(L, 1);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &detail::kLoadersKey);
    int found = lua_getfield(L, -1, name);
    lua_remove(L, -2);  // the openers' table
    if (found == LUA_TFUNCTION) {
        lua_pushstring(L, name);
        return guard.Results(2);
    }
    lua_pop(L, 1);
    lua_pushfstring(L, "\n\tno native module '%s'", name);
    return guard.Results(1);
}
}  // namespace

std::unique_ptr<Env> Env::Create() {
    Registry::Get().Prepare();
    lua_State* L = luaL_newstate();
    if (!L) return nullptr;
    StackGuard guard(L, 1);  // the stack-trace handler kept at the bottom
    std::unique_ptr<Env> env(new Env());
    env->core_ = std::make_shared<detail::EnvCore>();
    env->core_->L = L;
    env->core_->alive = true;
    *static_cast<detail::EnvCore**>(lua_getextraspace(L)) = env->core_.get();

    luaL_openlibs(L);

    detail::RegisterBoxTables(L);
    detail::RegisterHostMetatables(L);
    lua_newtable(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &detail::kLoadersKey);

    detail::PushClassRoot(L);
    lua_setglobal(L, "CS");
    lua_pushcfunction(L, detail::TypeOf);
    lua_setglobal(L, "typeof");

    // Searchers: native openers first, then the host's loaders, then package.preload. Lua's file
    // and C searchers (package.path, package.cpath) are removed: no module text reaches Lua but
    // through the host's chosen loader or a native opener.
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "searchers");
    int searchers = lua_gettop(L);
    lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, searchers));
    lua_rawgeti(L, searchers, 1);  // the preload searcher
    lua_rawseti(L, searchers, 3);
    for (lua_Integer i = n; i >= 4; --i) {
        lua_pushnil(L);
        lua_rawseti(L, searchers, i);
    }
    lua_pushcfunction(L, &NativeSearcher);
    lua_rawseti(L, searchers, 1);
    lua_pushcfunction(L, &Env::Searcher);
    lua_rawseti(L, searchers, 2);
    lua_pop(L, 2);
    // Calls from the host's own code use this handler instead of pushing one each (delegates).
    detail::EnvCore::PushTraceHandler(L);
    return env;
}

Env::~Env() {
    // Destroyed by its own running Lua code (a script destroying its host): the state stays open
    // until the outermost call returns, and closes when that call lets go of the machinery.
    if (!Dispose() && core_) core_->selfHold = core_;
}

int Env::Searcher(lua_State* L) {
    StackGuard guard(L);
    detail::EnvCore* core = detail::EnvCore::From(L);
    const char* original = luaL_checkstring(L, 1);
    for (size_t i = 0; i < core->loaders.size(); ++i) {
        std::string name = original;
        std::string failure;
        std::optional<std::string> bytes = detail::CallHost(L, [&]() -> std::optional<std::string> {
            try {
                return core->loaders[i](name);
            } catch (const ScriptError& e) {
                failure = e.what();  // raised below, once the handler has returned
                return std::nullopt;
            }
        });
        if (!failure.empty()) {
            lua_pushlstring(L, failure.data(), failure.size());
            lua_error(L);
        }
        if (!bytes) continue;
        std::string chunk = "@" + name;
        if (luaL_loadbufferx(L, bytes->data(), bytes->size(), chunk.c_str(), core->chunkMode) != LUA_OK)
            return luaL_error(L, "error loading module '%s' from %s:\n\t%s", original, name.c_str(), lua_tostring(L, -1));
        lua_pushlstring(L, name.data(), name.size());
        return guard.Results(2);
    }
    lua_pushfstring(L, "\n\tno host loader supplied '%s'", original);
    return guard.Results(1);
}

void Env::DoString(std::string_view text, const std::string& chunkName) {
    if (!alive()) {
        engine::Debug::LogWarning("Lua text ignored: the environment has been disposed");
        return;
    }
    std::shared_ptr<detail::EnvCore> core = core_;  // the text may destroy this Env
    detail::CallScope scope(*core);
    lua_State* L = core->L;
    core->DrainUnrefs();
    StackGuard guard(L);
    int status = luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str());
    if (status != LUA_OK) {
        core->lastTrace.clear();
        core->ThrowError(status);
    }
    core->PCall(0, 0);
}

std::shared_ptr<const void> Env::identity() const { return core_; }

void Env::ReadGlobal(const char* name, void (*read)(lua_State* L, void* out), void* out) {
    if (!alive()) return;
    std::shared_ptr<detail::EnvCore> core = core_;  // the call may destroy this Env
    detail::CallScope scope(*core);
    lua_State* L = core->L;
    StackGuard guard(L);
    lua_pushglobaltable(L);
    lua_pushstring(L, name);
    core->ProtectedGet();
    read(L, out);
    lua_pop(L, 1);
}

void Env::WriteGlobal(const char* name, void (*push)(lua_State* L, const void* value), const void* value) {
    if (!alive()) return;
    std::shared_ptr<detail::EnvCore> core = core_;
    detail::CallScope scope(*core);
    lua_State* L = core->L;
    StackGuard guard(L);
    lua_pushglobaltable(L);
    lua_pushstring(L, name);
    push(L, value);
    core->ProtectedSet();
}

int Env::GlobalType(const char* name) {
    int t = LUA_TNONE;
    ReadGlobal(name, [](lua_State* L, void* o) { *static_cast<int*>(o) = lua_type(L, -1); }, &t);
    return t;
}

Table Env::NewTable() {
    if (!alive()) return Table();
    StackGuard guard(core_->L);
    lua_newtable(core_->L);
    Table t(core_->L, -1);
    lua_pop(core_->L, 1);
    return t;
}

void Env::AddLoader(Loader loader) {
    if (core_) core_->loaders.push_back(std::move(loader));
}

void Env::AddBuildin(const std::string& name, lua_CFunction opener) {
    if (!alive()) return;
    lua_State* L = core_->L;
    StackGuard guard(L);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &detail::kLoadersKey);
    lua_pushcfunction(L, opener);
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 1);
}

void Env::SetErrorHook(std::function<void(const std::string&)> hook) {
    if (core_) core_->onError = std::move(hook);
}

void Env::Tick() {
    if (!alive()) return;
    core_->DrainUnrefs();
    lua_gc(core_->L, LUA_GCSTEP, 0);
}

void Env::FullGc() {
    if (!alive()) return;
    core_->DrainUnrefs();
    lua_gc(core_->L, LUA_GCCOLLECT, 0);
}

bool Env::Dispose() {
    if (!alive()) return true;
    if (core_->depth > 0) return false;
    core_->CloseState();
    return true;
}

}  // namespace lua
