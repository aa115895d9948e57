#pragma once
// Machinery of the conversions: type traits, the class of a host type, and the casts and pushes of
// host objects between their boxes and host pointers.
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "binding/LuaRegistry.h"
#include "binding/detail/Core.h"
#include "engine/Object.h"

namespace lua::detail {

// ---------- type helpers ----------
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class V, class C, class A> struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class V, class H, class E, class A> struct IsStringMap<std::unordered_map<std::string, V, H, E, A>> : std::true_type {};

// A std::tuple as a function's result: each element is a result of its own.
template <class T> struct IsTuple : std::false_type {};
template <class... T> struct IsTuple<std::tuple<T...>> : std::true_type {};

template <class T>
inline constexpr bool kIsEngineObject = std::is_base_of_v<engine::Object, T>;

template <class T>
const ClassInfo* ClassOf() {
    static const ClassInfo* cached = nullptr;
    if (!cached) cached = Registry::Get().Find(typeid(T));
    return cached;
}

// The living engine object o of box b as T (null when it is no T).
template <class T>
T* CastEngineObject(const ObjectBox* b, engine::Object* o) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, engine::Object>) {
        return o;
    } else {
        // The box's class is the object's most derived bound class: when T is on its chain of
        // declared bases, the object is a T and the cast needs no run-time look-up.
        if constexpr (requires { static_cast<T*>(o); }) {
            if (const ClassInfo* target = ClassOf<std::remove_cv_t<T>>())
                for (const ClassInfo* c = b->cls; c; c = c->base)
                    if (c == target) return static_cast<T*>(o);
        }
        return dynamic_cast<T*>(o);
    }
}

// The host pointer of a box as T (null when the box's class does not reach T or it is destroyed).
template <class T>
T* CastBox(const ObjectBox* b) {
    if (!b) return nullptr;
    if constexpr (kIsEngineObject<T>) {
        engine::Object* o = b->engineObject();
        return o ? CastEngineObject<T>(b, o) : nullptr;
    } else {
        return static_cast<T*>(BoxCast(b, ClassOf<std::remove_cv_t<T>>()));
    }
}

// Whether a box may stand for a T argument (a destroyed engine object may: it arrives as null).
template <class T>
bool BoxReaches(const ObjectBox* b) {
    if (!b) return false;
    if constexpr (kIsEngineObject<T>) {
        if (b->hold != Hold::Engine) return false;
        const ClassInfo* target = ClassOf<std::remove_cv_t<T>>();
        if (target)
            for (const ClassInfo* c = b->cls; c; c = c->base)
                if (c == target) return true;
        engine::Object* o = b->engineObject();
        return o ? dynamic_cast<T*>(o) != nullptr : false;
    } else {
        return BoxCast(b, ClassOf<std::remove_cv_t<T>>()) != nullptr;
    }
}

template <class T, class = void>
struct HasWeakFromThis : std::false_type {};
template <class T>
struct HasWeakFromThis<T, std::void_t<decltype(std::declval<T&>().weak_from_this())>> : std::true_type {};

template <class T>
void PushObject(lua_State* L, T* p) {
    if (!p) { lua_pushnil(L); return; }
    using U = std::remove_cv_t<T>;
    if constexpr (kIsEngineObject<U>) {
        PushEngineObject(L, const_cast<engine::Object*>(static_cast<const engine::Object*>(p)));
    } else {
        const ClassInfo* cls = nullptr;
        void* raw = const_cast<U*>(p);
        if constexpr (std::is_polymorphic_v<U>) {
            if (const ClassInfo* dyn = Registry::Get().Find(typeid(*p))) { cls = dyn; raw = dynamic_cast<void*>(const_cast<U*>(p)); }
        }
        if (!cls) cls = ClassOf<U>();
        if (!cls) RaiseUnbound(L, typeid(U).name());
        std::shared_ptr<void> strong;
        if constexpr (HasWeakFromThis<U>::value) strong = const_cast<U*>(p)->weak_from_this().lock();
        PushPlainObject(L, cls, raw, std::move(strong));
    }
}

template <class T>
void PushShared(lua_State* L, const std::shared_ptr<T>& p) {
    if (!p) { lua_pushnil(L); return; }
    using U = std::remove_cv_t<T>;
    if constexpr (kIsEngineObject<U>) {
        auto o = std::static_pointer_cast<engine::Object>(std::const_pointer_cast<U>(p));
        PushEngineObject(L, o.get(), o);
    } else {
        const ClassInfo* cls = nullptr;
        void* raw = const_cast<U*>(p.get());
        if constexpr (std::is_polymorphic_v<U>) {
            if (const ClassInfo* dyn = Registry::Get().Find(typeid(*p))) { cls = dyn; raw = dynamic_cast<void*>(const_cast<U*>(p.get())); }
        }
        if (!cls) cls = ClassOf<U>();
        if (!cls) RaiseUnbound(L, typeid(U).name());
        PushPlainObject(L, cls, raw, std::const_pointer_cast<U>(p));
    }
}

}  // namespace lua::detail
