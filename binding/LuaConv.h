#pragma once
// Conversions between Lua values and host values: Conv<T> has Check (does the value at an index
// fit T), Get (the value as T, after Check) and Push.
//
//   bool                 boolean (nil reads as false)
//   integers, floats     number
//   enumerations         number (the member's value)
//   std::string, string_view, const char*   string (nil reads as none: empty, or nullptr)
//   std::vector<uint8_t> string (byte arrays travel as Lua strings)
//   std::vector<T>       sequence table (1-based)
//   std::map<string, T>  table with string keys
//   std::optional<T>     nil or T
//   FormatArg            any value (for composite-format arguments)
//   lua::Ref/Table/Function   the Lua value itself (binding/LuaRef.h)
//   std::function<Sig>   a Lua function (a delegate of that signature) or nil (binding/LuaClass.h)
//   T*, Handle<T>, shared_ptr<T>   host object of a bound class, or nil
//   other classes by value     a copy of a bound value type
//
// Check and Get leave the stack as they find it; Push leaves one value. A conversion that can read
// and check in one step also has TryGet (Check and Get together).
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "engine/Format.h"
#include "engine/Object.h"
#include "binding/LuaErrors.h"
#include "binding/LuaStack.h"
#include "binding/detail/Objects.h"

namespace lua {

class Table;
class Function;

template <class T, class = void>
struct Conv;

// Remaining arguments of a call, converted to T (the last parameter only).
template <class T>
struct Rest : std::vector<T> {};

inline bool IsNilOrNone(lua_State* L, int i) { return lua_type(L, i) <= LUA_TNIL; }
// Whether the value at i is no live host object: not a host object at all, or an engine object that
// was destroyed (what a script's obj:IsNull() answers).
inline bool IsNullObject(lua_State* L, int i) {
    const detail::ObjectBox* b = detail::ToBox(L, i);
    return !b || b->isNull();
}

// ---------- scalars ----------
template <>
struct Conv<bool> {
    static bool Check(lua_State* L, int i) { int t = lua_type(L, i); return t == LUA_TBOOLEAN || t <= LUA_TNIL; }
    static bool Get(lua_State* L, int i) { return lua_toboolean(L, i) != 0; }
    static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
};

// An integer parameter takes a number only when it is integral and fits the parameter's type (a
// float such as 3.0 counts as 3); anything else does not fit, and the call is refused.
namespace detail {
enum class IntFit { Fits, NotNumber, NotIntegral, OutOfRange };

// The value at i as a T, read once: integers are compared as integers, floats against the
// width's ends as doubles (both ends are powers of two or zero, so exact).
template <class T>
[[gnu::always_inline]] inline IntFit ReadInteger(lua_State* L, int i, T& out) {
    using Lim = std::numeric_limits<T>;
    if (lua_type(L, i) != LUA_TNUMBER) return IntFit::NotNumber;
    int exact = 0;
    const lua_Integer n = lua_tointegerx(L, i, &exact);  // floats with an integral value in range too
    if (exact) {
        if constexpr (std::is_signed_v<T>) {
            if constexpr (sizeof(T) < sizeof(lua_Integer))
                if (n < static_cast<lua_Integer>(Lim::min()) || n > static_cast<lua_Integer>(Lim::max())) return IntFit::OutOfRange;
        } else {
            if (n < 0) return IntFit::OutOfRange;
            if constexpr (sizeof(T) < sizeof(lua_Integer))
                if (n > static_cast<lua_Integer>(Lim::max())) return IntFit::OutOfRange;
        }
        out = static_cast<T>(n);
        return IntFit::Fits;
    }
    // A float that is not integral, or beyond the 64-bit signed range (the upper half of uint64).
    const lua_Number d = lua_tonumber(L, i);
    if (!std::isfinite(d) || std::floor(d) != d) return IntFit::NotIntegral;
    constexpr lua_Number lo = static_cast<lua_Number>(Lim::min());           // 0 or -2^(bits-1)
    constexpr lua_Number end = static_cast<lua_Number>(Lim::max() / 2 + 1) * 2;  // 2^bits or 2^(bits-1)
    if (!(d >= lo && d < end)) return IntFit::OutOfRange;
    out = static_cast<T>(d);
    return IntFit::Fits;
}

template <class T>
std::string DescribeInteger(lua_State* L, int i, IntFit fit) {
    if (fit == IntFit::Fits) return {};
    if (fit == IntFit::NotNumber) return std::string("a ") + luaL_typename(L, i) + " is not a number";
    std::string text = lua_isinteger(L, i) ? std::to_string(lua_tointeger(L, i)) : std::to_string(lua_tonumber(L, i));
    if (fit == IntFit::NotIntegral) return text + " is not an integer";
    return text + " does not fit a " + std::to_string(sizeof(T) * 8) + "-bit " + (std::is_signed_v<T> ? "signed" : "unsigned") + " integer";
}
}  // namespace detail

template <class T>
struct Conv<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Check(lua_State* L, int i) {
        T v;
        return detail::ReadInteger(L, i, v) == detail::IntFit::Fits;
    }
    static T Get(lua_State* L, int i) {
        T v{};
        detail::ReadInteger(L, i, v);
        return v;
    }
    // Check and Get in one read: false (out untouched) when the value does not fit.
    static bool TryGet(lua_State* L, int i, T& out) { return detail::ReadInteger(L, i, out) == detail::IntFit::Fits; }
    // Empty when the value fits, else why not.
    static std::string Describe(lua_State* L, int i) {
        T v;
        return detail::DescribeInteger<T>(L, i, detail::ReadInteger(L, i, v));
    }
    static void Push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
};

template <class T>
struct Conv<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Check(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
    static T Get(lua_State* L, int i) { return static_cast<T>(lua_tonumber(L, i)); }
    static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
};

// An enumeration takes what its underlying integer type takes.
template <class T>
struct Conv<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static bool Check(lua_State* L, int i) { return Conv<U>::Check(L, i); }
    static T Get(lua_State* L, int i) { return static_cast<T>(Conv<U>::Get(L, i)); }
    static bool TryGet(lua_State* L, int i, T& out) {
        U v;
        if (!Conv<U>::TryGet(L, i, v)) return false;
        out = static_cast<T>(v);
        return true;
    }
    static std::string Describe(lua_State* L, int i) { return Conv<U>::Describe(L, i); }
    static void Push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
};

// ---------- texts and bytes ----------
inline bool IsStringOrNil(lua_State* L, int i) { int t = lua_type(L, i); return t == LUA_TSTRING || t <= LUA_TNIL; }

template <>
struct Conv<std::string> {
    static bool Check(lua_State* L, int i) { return IsStringOrNil(L, i); }
    static std::string Get(lua_State* L, int i) {
        size_t n = 0;
        const char* s = lua_type(L, i) == LUA_TSTRING ? lua_tolstring(L, i, &n) : nullptr;
        return s ? std::string(s, n) : std::string();
    }
    static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
};

template <>
struct Conv<std::string_view> {
    static bool Check(lua_State* L, int i) { return IsStringOrNil(L, i); }
    static std::string_view Get(lua_State* L, int i) {
        size_t n = 0;
        const char* s = lua_type(L, i) == LUA_TSTRING ? lua_tolstring(L, i, &n) : nullptr;
        return s ? std::string_view(s, n) : std::string_view();
    }
    static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
};

template <>
struct Conv<const char*> {
    static bool Check(lua_State* L, int i) { return IsStringOrNil(L, i); }
    static const char* Get(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING ? lua_tostring(L, i) : nullptr; }
    static void Push(lua_State* L, const char* v) {
        if (v) lua_pushstring(L, v);
        else lua_pushnil(L);
    }
};
template <>
struct Conv<char*> : Conv<const char*> {};

template <>
struct Conv<std::vector<uint8_t>> {
    static bool Check(lua_State* L, int i) { return IsStringOrNil(L, i); }
    static std::vector<uint8_t> Get(lua_State* L, int i) {
        size_t n = 0;
        const char* s = lua_type(L, i) == LUA_TSTRING ? lua_tolstring(L, i, &n) : nullptr;
        return s ? std::vector<uint8_t>(s, s + n) : std::vector<uint8_t>();
    }
    static void Push(lua_State* L, const std::vector<uint8_t>& v) {
        lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
    }
};

template <>
struct Conv<FormatArg> {
    static bool Check(lua_State*, int) { return true; }
    static FormatArg Get(lua_State* L, int i) {
        switch (lua_type(L, i)) {
            case LUA_TBOOLEAN: return FormatArg(lua_toboolean(L, i) != 0);
            case LUA_TNUMBER:
                if (lua_isinteger(L, i)) return FormatArg(static_cast<int64_t>(lua_tointeger(L, i)));
                return FormatArg(static_cast<double>(lua_tonumber(L, i)));
            case LUA_TSTRING: {
                size_t n = 0;
                const char* s = lua_tolstring(L, i, &n);
                return FormatArg(std::string(s, n));
            }
            case LUA_TNIL:
            case LUA_TNONE: return FormatArg();
            default: {
                StackGuard guard(L);
                size_t n = 0;
                const char* s = luaL_tolstring(L, i, &n);
                std::string text(s, n);
                lua_pop(L, 1);
                return FormatArg(std::move(text));
            }
        }
    }
    static void Push(lua_State* L, const FormatArg& a) { Conv<std::string>::Push(L, a.ToString()); }
};

// ---------- containers ----------
template <class T>
struct Conv<std::optional<T>> {
    static bool Check(lua_State* L, int i) { return IsNilOrNone(L, i) || Conv<T>::Check(L, i); }
    static std::optional<T> Get(lua_State* L, int i) {
        if (IsNilOrNone(L, i)) return std::nullopt;
        return Conv<T>::Get(L, i);
    }
    static void Push(lua_State* L, const std::optional<T>& v) { v ? Conv<T>::Push(L, *v) : lua_pushnil(L); }
};

template <class T, class A>
struct Conv<std::vector<T, A>, std::enable_if_t<!std::is_same_v<T, uint8_t>>> {
    static bool Check(lua_State* L, int i) {
        if (IsNilOrNone(L, i)) return true;
        if (!lua_istable(L, i)) return false;
        StackGuard guard(L);
        int idx = lua_absindex(L, i);
        lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, idx));
        for (lua_Integer k = 1; k <= n; ++k) {
            lua_rawgeti(L, idx, k);
            bool ok = Conv<T>::Check(L, -1);
            lua_pop(L, 1);
            if (!ok) return false;
        }
        return true;
    }
    static std::vector<T, A> Get(lua_State* L, int i) {
        std::vector<T, A> out;
        if (!lua_istable(L, i)) return out;
        StackGuard guard(L);
        int idx = lua_absindex(L, i);
        lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, idx));
        out.reserve(static_cast<size_t>(n));
        for (lua_Integer k = 1; k <= n; ++k) {
            lua_rawgeti(L, idx, k);
            out.push_back(Conv<T>::Get(L, -1));
            lua_pop(L, 1);
        }
        return out;
    }
    static void Push(lua_State* L, const std::vector<T, A>& v) {
        StackGuard guard(L, 1);
        lua_createtable(L, static_cast<int>(v.size()), 0);
        lua_Integer k = 1;
        for (const auto& e : v) {
            Conv<T>::Push(L, e);
            lua_rawseti(L, -2, k++);
        }
    }
};

template <class M>
struct Conv<M, std::enable_if_t<detail::IsStringMap<M>::value>> {
    using V = typename M::mapped_type;
    static bool Check(lua_State* L, int i) { return IsNilOrNone(L, i) || lua_istable(L, i); }
    static M Get(lua_State* L, int i) {
        M out;
        if (!lua_istable(L, i)) return out;
        StackGuard guard(L);
        int idx = lua_absindex(L, i);
        lua_pushnil(L);
        while (lua_next(L, idx)) {
            if (lua_type(L, -2) == LUA_TSTRING && Conv<V>::Check(L, -1))
                out.emplace(Conv<std::string>::Get(L, -2), Conv<V>::Get(L, -1));
            lua_pop(L, 1);
        }
        return out;
    }
    static void Push(lua_State* L, const M& m) {
        StackGuard guard(L, 1);
        lua_createtable(L, 0, static_cast<int>(m.size()));
        for (const auto& [k, v] : m) {
            Conv<std::string>::Push(L, k);
            Conv<V>::Push(L, v);
            lua_rawset(L, -3);
        }
    }
};

// A type argument: a class table (typeof(CS.Ns.T) or CS.Ns.T) or a type name.
struct TypeArg {
    const detail::ClassInfo* cls = nullptr;
    std::string name;  // the class's short name, or the text given
};
template <>
struct Conv<TypeArg> {
    static std::string TypeName() { return "System.Type"; }
    static bool Check(lua_State* L, int i) {
        if (lua_type(L, i) == LUA_TSTRING) return true;
        if (!lua_istable(L, i)) return false;
        StackGuard guard(L);
        lua_getfield(L, i, "__type");
        bool ok = lua_islightuserdata(L, -1);
        lua_pop(L, 1);
        return ok;
    }
    static TypeArg Get(lua_State* L, int i) {
        TypeArg t;
        if (lua_type(L, i) == LUA_TSTRING) {
            t.name = lua_tostring(L, i);
            t.cls = Registry::Get().FindByName(t.name);
            if (t.cls) t.name = t.cls->name;
            return t;
        }
        StackGuard guard(L);
        lua_getfield(L, i, "__type");
        t.cls = static_cast<const detail::ClassInfo*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        if (t.cls) t.name = t.cls->name;
        return t;
    }
    static void Push(lua_State* L, const TypeArg& t);
};

// ---------- host objects ----------
template <class T>
struct Conv<T*, std::enable_if_t<std::is_class_v<T>>> {
    using U = std::remove_cv_t<T>;
    static bool Check(lua_State* L, int i) { return IsNilOrNone(L, i) || detail::BoxReaches<U>(detail::ToBox(L, i)); }
    static T* Get(lua_State* L, int i) { return detail::CastBox<U>(detail::ToBox(L, i)); }
    static void Push(lua_State* L, T* p) { detail::PushObject<U>(L, const_cast<U*>(p)); }
};

template <class T>
struct Conv<engine::Handle<T>> {
    static bool Check(lua_State* L, int i) { return Conv<T*>::Check(L, i); }
    static engine::Handle<T> Get(lua_State* L, int i) { return engine::Handle<T>(Conv<T*>::Get(L, i)); }
    static void Push(lua_State* L, const engine::Handle<T>& h) { detail::PushObject<T>(L, h.get()); }
};

template <class T>
struct Conv<std::shared_ptr<T>> {
    using U = std::remove_cv_t<T>;
    static bool Check(lua_State* L, int i) { return Conv<U*>::Check(L, i); }
    static std::shared_ptr<T> Get(lua_State* L, int i) {
        detail::ObjectBox* b = detail::ToBox(L, i);
        U* p = detail::CastBox<U>(b);
        if (!p) return nullptr;
        if constexpr (detail::kIsEngineObject<U>) {
            return std::shared_ptr<T>(b->weak.lock(), p);
        } else {
            return std::shared_ptr<T>(b->strong, p);  // non-owning when the box borrows
        }
    }
    static void Push(lua_State* L, const std::shared_ptr<T>& p) { detail::PushShared(L, p); }
};

// Any other class: a value type, copied in and out.
template <class T, class>
struct Conv {
    static_assert(std::is_class_v<T>, "no Lua conversion for this type");
    static bool Check(lua_State* L, int i) {
        detail::ObjectBox* b = detail::ToBox(L, i);
        return b && detail::BoxCast(b, detail::ClassOf<T>()) != nullptr;
    }
    static T Get(lua_State* L, int i) { return *static_cast<T*>(detail::BoxCast(detail::ToBox(L, i), detail::ClassOf<T>())); }
    static void Push(lua_State* L, const T& v) {
        const detail::ClassInfo* cls = detail::ClassOf<T>();
        if (!cls) detail::RaiseUnbound(L, typeid(T).name());
        detail::PushValueBox(L, cls, std::make_shared<T>(v));
    }
};

}  // namespace lua
