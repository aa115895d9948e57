#include "binding/NativeModules.h"

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "binding/LuaEnv.h"

// Debian's lpeg (C), calling the C-named API of the C++ Lua build (binding/CMakeLists.txt).
extern "C" int luaopen_lpeg(lua_State* L);

namespace lua {
namespace {

int Unavailable(lua_State* L) {
    const char* name = lua_type(L, 1) == LUA_TSTRING ? lua_tostring(L, 1) : "?";
    return luaL_error(L, "module '%s' is not available in this build", name);
}

int OpenLpeg(lua_State* L) { return luaopen_lpeg(L); }

// ---- rapidjson: encode(value) -> text, decode(text) -> value; JSON null is rapidjson.null ----
constexpr int kMaxDepth = 128;

nlohmann::json ToJson(lua_State* L, int idx, int depth) {
    if (depth > kMaxDepth) luaL_error(L, "rapidjson.encode: nesting too deep (reference cycle?)");
    luaL_checkstack(L, 4, "rapidjson.encode: nesting too deep");
    StackGuard guard(L);
    idx = lua_absindex(L, idx);
    switch (lua_type(L, idx)) {
        case LUA_TNIL: return nullptr;
        case LUA_TBOOLEAN: return lua_toboolean(L, idx) != 0;
        case LUA_TNUMBER:
            if (lua_isinteger(L, idx)) return static_cast<int64_t>(lua_tointeger(L, idx));
            else {
                double d = lua_tonumber(L, idx);
                if (!std::isfinite(d)) luaL_error(L, "rapidjson.encode: number is not finite");
                return d;
            }
        case LUA_TSTRING: {
            size_t n = 0;
            const char* s = lua_tolstring(L, idx, &n);
            return std::string(s, n);
        }
        case LUA_TLIGHTUSERDATA:
            if (lua_touserdata(L, idx) == nullptr) return nullptr;
            break;
        case LUA_TTABLE: {
            // A table whose keys are exactly 1..n (n > 0) is an array; any other is an object.
            lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, idx));
            lua_Integer count = 0;
            bool allInts = true;
            lua_pushnil(L);
            while (lua_next(L, idx)) {
                ++count;
                if (!lua_isinteger(L, -2)) allInts = false;
                lua_pop(L, 1);
            }
            if (n > 0 && allInts && count == n) {
                nlohmann::json arr = nlohmann::json::array();
                for (lua_Integer i = 1; i <= n; ++i) {
                    lua_rawgeti(L, idx, i);
                    arr.push_back(ToJson(L, -1, depth + 1));
                    lua_pop(L, 1);
                }
                return arr;
            }
            nlohmann::json obj = nlohmann::json::object();
            lua_pushnil(L);
            while (lua_next(L, idx)) {
                std::string key;
                if (lua_type(L, -2) == LUA_TSTRING) key = lua_tostring(L, -2);
                else if (lua_type(L, -2) == LUA_TNUMBER) {
                    lua_pushvalue(L, -2);
                    key = lua_tostring(L, -1);
                    lua_pop(L, 1);
                } else {
                    luaL_error(L, "rapidjson.encode: table key of type %s", luaL_typename(L, -2));
                }
                obj[key] = ToJson(L, -1, depth + 1);
                lua_pop(L, 1);
            }
            return obj;
        }
        default: break;
    }
    luaL_error(L, "rapidjson.encode: cannot encode a %s", luaL_typename(L, idx));
    return nullptr;
}

void PushJson(lua_State* L, const nlohmann::json& j, int depth) {
    if (depth > kMaxDepth) luaL_error(L, "rapidjson.decode: nesting too deep");
    luaL_checkstack(L, 4, "rapidjson.decode: nesting too deep");
    StackGuard guard(L, 1);
    switch (j.type()) {
        case nlohmann::json::value_t::null: lua_pushlightuserdata(L, nullptr); return;
        case nlohmann::json::value_t::boolean: lua_pushboolean(L, j.get<bool>()); return;
        case nlohmann::json::value_t::number_integer: lua_pushinteger(L, j.get<int64_t>()); return;
        case nlohmann::json::value_t::number_unsigned: {
            // Above the integer range a number stays positive: a float (nearest), not a wrapped integer.
            const uint64_t u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<lua_Integer>::max())) lua_pushnumber(L, static_cast<lua_Number>(u));
            else lua_pushinteger(L, static_cast<lua_Integer>(u));
            return;
        }
        case nlohmann::json::value_t::number_float: lua_pushnumber(L, j.get<double>()); return;
        case nlohmann::json::value_t::string: {
            const auto& s = j.get_ref<const std::string&>();
            lua_pushlstring(L, s.data(), s.size());
            return;
        }
        case nlohmann::json::value_t::array: {
            lua_createtable(L, static_cast<int>(j.size()), 0);
            lua_Integer i = 1;
            for (const auto& e : j) {
                PushJson(L, e, depth + 1);
                lua_rawseti(L, -2, i++);
            }
            return;
        }
        case nlohmann::json::value_t::object: {
            lua_createtable(L, 0, static_cast<int>(j.size()));
            for (auto it = j.begin(); it != j.end(); ++it) {
                lua_pushlstring(L, it.key().data(), it.key().size());
                PushJson(L, it.value(), depth + 1);
                lua_rawset(L, -3);
            }
            return;
        }
        default: lua_pushnil(L); return;
    }
}

int JsonEncode(lua_State* L) {
    luaL_checkany(L, 1);
    StackGuard guard(L);
    std::string text;
    {
        nlohmann::json j = ToJson(L, 1, 0);
        text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    lua_pushlstring(L, text.data(), text.size());
    return guard.Results(1);
}

int JsonDecode(lua_State* L) {
    size_t n = 0;
    const char* s = luaL_checklstring(L, 1, &n);
    StackGuard guard(L);
    nlohmann::json j = nlohmann::json::parse(s, s + n, nullptr, false);
    if (j.is_discarded()) {
        lua_pushnil(L);
        lua_pushstring(L, "rapidjson.decode: malformed JSON text");
        return guard.Results(2);
    }
    PushJson(L, j, 0);
    return guard.Results(1);
}

int OpenRapidjson(lua_State* L) {
    StackGuard guard(L);
    lua_newtable(L);
    lua_pushcfunction(L, JsonEncode);
    lua_setfield(L, -2, "encode");
    lua_pushcfunction(L, JsonDecode);
    lua_setfield(L, -2, "decode");
    lua_pushlightuserdata(L, nullptr);
    lua_setfield(L, -2, "null");
    return guard.Results(1);
}

}  // namespace

const std::vector<NativeModule>& NativeModules() {
    static const std::vector<NativeModule> modules = {
        {"libpdebug", &Unavailable, false},   {"pb", &Unavailable, false},
        {"protobuf.c", &Unavailable, false},  {"sproto.core", &Unavailable, false},
        {"lpeg", &OpenLpeg, true},            {"crypt", &Unavailable, false},
        {"rapidjson", &OpenRapidjson, true},  {"luarandom", &Unavailable, false},
    };
    return modules;
}

void AddNativeModules(Env& env) {
    for (const auto& m : NativeModules()) env.AddBuildin(m.name, m.opener);
}

}  // namespace lua
