// Errors crossing between Lua and the host. Host to Lua: a kept host exception raised as a Lua
// error (the boundary of detail/HostCall.h). Lua to host: protected calls with the stack-trace
// handler, and the conversion of their error into a thrown LuaException (or the host exception
// the error carries, unchanged).
#include <cxxabi.h>

#include <mutex>

#include <string>
#include <string_view>

#include "binding/detail/Internal.h"

namespace lua::detail {

int TraceHandler(lua_State* L) {
    StackGuard guard(L);
    EnvCore* core = EnvCore::From(L);
    if (ToHostException(L, 1)) return 1;
    luaL_traceback(L, L, nullptr, 1);
    if (core) core->lastTrace = lua_tostring(L, -1);
    lua_pop(L, 1);
    return 1;  // the error value, at 1
}

namespace {
// The bodies of the protected table accesses: t, k -> t, k, t[k]; and t, k, v -> t.
int GetTableOf(lua_State* L) {
    StackGuard guard(L);
    lua_pushvalue(L, 2);
    lua_gettable(L, 1);
    return guard.Results(1);
}
int SetTableOf(lua_State* L) {
    StackGuard guard(L, -2);
    lua_settable(L, 1);
    return 0;
}
}  // namespace

void EnvCore::ProtectedGet() {
    StackGuard guard(L, -1);
    lua_pushcfunction(L, GetTableOf);
    lua_insert(L, -3);
    PCall(2, 1);
}

void EnvCore::ProtectedSet() {
    StackGuard guard(L, -3);
    lua_pushcfunction(L, SetTableOf);
    lua_insert(L, -4);
    PCall(3, 0);
}

void EnvCore::CloseState() {
    if (!L) return;
    alive = false;
    lua_close(L);
    L = nullptr;
    std::lock_guard<std::mutex> lock(unrefMu);
    pendingUnrefs.clear();
}

void EnvCore::CloseLeftState() {
    std::shared_ptr<EnvCore> last = std::move(selfHold);  // goes at the end, perhaps with this
    CloseState();
}

bool IsLuaUnwind() {
    const std::type_info* t = abi::__cxa_current_exception_type();
    return t && std::string_view(t->name()) == "P11lua_longjmp";
}

void RaiseHostException(lua_State* L, std::exception_ptr e) {
    PushHostException(L, std::move(e));
    lua_error(L);
    std::abort();  // not reached
}

std::string ExceptionText(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "host exception";
    }
}

std::string SafeText(lua_State* L, int idx) {
    StackGuard guard(L);
    idx = lua_absindex(L, idx);
    int t = lua_type(L, idx);
    if (t == LUA_TSTRING || t == LUA_TNUMBER) {
        size_t n = 0;
        lua_pushvalue(L, idx);
        const char* s = lua_tolstring(L, -1, &n);
        std::string out(s, n);
        lua_pop(L, 1);
        return out;
    }
    if (t == LUA_TBOOLEAN) return lua_toboolean(L, idx) ? "true" : "false";
    if (t <= LUA_TNIL) return "nil";
    lua_pushcfunction(L, [](lua_State* S) -> int {
        luaL_tolstring(S, 1, nullptr);
        return 1;
    });
    lua_pushvalue(L, idx);
    std::string out;
    if (lua_pcall(L, 1, 1, 0) == LUA_OK && lua_type(L, -1) == LUA_TSTRING) out = lua_tostring(L, -1);
    else out = std::string(luaL_typename(L, idx));
    lua_pop(L, 1);
    return out;
}

void EnvCore::PCall(int nargs, int nresults) {
    StackGuard guard(L, nresults - nargs - 1);
    int handlerIdx = lua_gettop(L) - nargs;
    PushTraceHandler(L);
    lua_insert(L, handlerIdx);
    if (int status = lua_pcall(L, nargs, nresults, handlerIdx); status != LUA_OK) FailCall(handlerIdx, status);
    lua_remove(L, handlerIdx);
}

void EnvCore::FailCall(int handlerIdx, int status) {
    lua_remove(L, handlerIdx);
    ThrowError(status);
}

void EnvCore::ThrowError(int status) {
    if (std::exception_ptr e = ToHostException(L, -1)) {
        lua_pop(L, 1);
        std::rethrow_exception(e);
    }
    std::string text = lua_type(L, -1) <= LUA_TNIL ? std::string("Unknown Lua Error") : SafeText(L, -1);
    lua_pop(L, 1);
    std::string trace = status == LUA_ERRRUN ? lastTrace : std::string();
    lastTrace.clear();
    if (onError) onError(text);
    throw LuaException(text, trace);
}

}  // namespace lua::detail
