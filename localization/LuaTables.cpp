/*
 * Copies Lua values into plain LuaValue trees that can be walked without the Lua stack, and quotes
 * text for use in Lua source. ReadGlobal fetches a global and ReadAt copies it, recursing into
 * tables down to the given depth.
 */
#include "localization/LuaTables.h"

#include <cstdio>

#include "binding/LuaEnv.h"

namespace Localization::detail {
namespace {

// The depth is the number of table levels to open. With depth 1, {a = {b = "x"}} gives one pair
// whose value is a table without pairs. A table that contains itself also ends there.
LuaValue ReadAt(lua_State* L, int idx, int depth) {
    LuaValue v;
    switch (lua_type(L, idx)) {
        case LUA_TNONE:
        case LUA_TNIL: return v;
        case LUA_TSTRING: {
            size_t n = 0;
            const char* s = lua_tolstring(L, idx, &n);
            v.kind = LuaValue::Kind::Text;
            v.text.assign(s, n);
            return v;
        }
        case LUA_TTABLE: {
            v.kind = LuaValue::Kind::Table;
            if (depth <= 0) return v;
            // A relative index such as -1 would name another slot once the nil key is pushed.
            idx = lua_absindex(L, idx);
            luaL_checkstack(L, 4, "reading a localization table");
            lua::StackGuard guard(L);
            lua_pushnil(L);
            while (lua_next(L, idx)) {
                // Keys are only read by type (never converted in place), so lua_next stays valid.
                v.pairs.push_back({ReadAt(L, -2, 0), ReadAt(L, -1, depth - 1)});
                // Pops the value and leaves the key, which lua_next needs to go on.
                lua_pop(L, 1);
            }
            return v;
        }
        default:
            v.kind = LuaValue::Kind::Other;
            // Numbers, booleans and functions keep only their type name, so 5 becomes "number".
            v.text = lua_typename(L, lua_type(L, idx));
            return v;
    }
}

}  // namespace

const LuaValue& LuaValue::Field(const std::string& key) const {
    // Static, so the reference returned for a missing key stays valid after the call.
    static const LuaValue nil;
    for (const auto& [k, val] : pairs)
        if (k.isText() && k.text == key) return val;
    return nil;
}

std::string LuaValue::Describe() const {
    switch (kind) {
        case Kind::Nil: return "nil";
        case Kind::Text: return "\"" + text + "\"";
        case Kind::Table: return "table";
        case Kind::Other: return text;
    }
    return {};
}

LuaValue ReadGlobal(lua::Env* env, const char* name, int depth) {
    if (!env || !env->alive()) return {};
    lua_State* L = env->state();
    lua::StackGuard guard(L);
    // Raw reads: a metatable on the globals never runs from here.
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    LuaValue v = ReadAt(L, -1, depth);
    lua_pop(L, 2);
    return v;
}

std::string QuoteForLua(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char buf[6];
            // Three digits keep a following digit apart: a newline before "1" becomes \0101, read
            // as \010 and "1", while \101 would be a single character.
            std::snprintf(buf, sizeof buf, "\\%03u", c);
            out += buf;
        } else {
            // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text intact.
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace Localization::detail
