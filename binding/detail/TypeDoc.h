#pragma once
// How a host type looks to a script, as a short text for the generated script reference:
// boolean, integer, number, string, bytes, {T} (a list), {[string]: T} (a map), T? (T or nil),
// function(A, B): R, type, any, table, and CS.Ns.Class for a bound class or enumeration. A
// conversion of its own (Conv<T>) may name its type with a static kDoc text.
#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "binding/LuaConv.h"
#include "binding/LuaRef.h"

namespace lua::detail {

template <class T>
std::string TypeDoc();

template <class... A>
std::string TypeDocList() {
    std::string out;
    ((out += (out.empty() ? "" : ", ") + TypeDoc<A>()), ...);
    return out;
}

template <class F> struct FunctionDoc;
template <class R, class... A>
struct FunctionDoc<std::function<R(A...)>> {
    static std::string Text() {
        std::string out = "function(" + TypeDocList<A...>() + ")";
        if constexpr (!std::is_void_v<R>) out += ": " + TypeDoc<R>();
        return out;
    }
};
template <class T> struct IsRestDoc : std::false_type {};
template <class T> struct IsRestDoc<Rest<T>> : std::true_type {};
template <class T> struct IsStdFunction : std::false_type {};
template <class R, class... A> struct IsStdFunction<std::function<R(A...)>> : std::true_type {};
template <class T> struct PointeeOf { using type = void; };
template <class T> struct PointeeOf<T*> { using type = T; };
template <class T> struct PointeeOf<engine::Handle<T>> { using type = T; };
template <class T> struct PointeeOf<std::shared_ptr<T>> { using type = T; };

// The bound class's path under CS, or the C++ name of a type that is not bound.
template <class T>
std::string ClassDoc() {
    if (const ClassInfo* cls = ClassOf<std::remove_cv_t<T>>()) return "CS." + cls->fullName;
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(T).name();
    std::free(name);
    return out;
}

template <class T>
std::string TypeDoc();
// Several results, as a signature lists them: "number, number".
template <class... T>
std::string TupleDoc(std::tuple<T...>*) {
    std::string out;
    ((out += (out.empty() ? "" : ", ") + TypeDoc<T>()), ...);
    return out;
}

template <class T>
std::string TypeDoc() {
    using V = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (std::is_void_v<V>) return "nil";
    else if constexpr (std::is_same_v<V, bool>) return "boolean";
    else if constexpr (std::is_enum_v<V>) return ClassOf<V>() ? ClassDoc<V>() : std::string("integer");
    else if constexpr (std::is_integral_v<V>) return "integer";
    else if constexpr (std::is_floating_point_v<V>) return "number";
    else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view> || std::is_same_v<V, const char*> ||
                       std::is_same_v<V, char*>)
        return "string";
    else if constexpr (std::is_same_v<V, std::vector<uint8_t>>) return "bytes";
    else if constexpr (IsRestDoc<V>::value) return "..." + TypeDoc<typename V::value_type>();
    else if constexpr (IsVector<V>::value) return "{" + TypeDoc<typename V::value_type>() + "}";
    else if constexpr (IsStringMap<V>::value) return "{[string]: " + TypeDoc<typename V::mapped_type>() + "}";
    else if constexpr (IsOptional<V>::value) return TypeDoc<typename V::value_type>() + "?";
    else if constexpr (IsTuple<V>::value) return TupleDoc(static_cast<V*>(nullptr));
    else if constexpr (std::is_same_v<V, FormatArg> || std::is_same_v<V, Ref>) return "any";
    else if constexpr (std::is_same_v<V, Table>) return "table";
    else if constexpr (std::is_same_v<V, Function>) return "function";
    else if constexpr (std::is_same_v<V, TypeArg>) return "type";
    else if constexpr (IsStdFunction<V>::value) return FunctionDoc<V>::Text();
    else if constexpr (requires { Conv<V>::kDoc; }) return Conv<V>::kDoc;
    else if constexpr (!std::is_void_v<typename PointeeOf<V>::type>) return ClassDoc<typename PointeeOf<V>::type>();
    else return ClassDoc<V>();
}

}  // namespace lua::detail
