#pragma once
// Describing host classes to Lua. A binding file (e.g. net/NetBindings.cpp) writes one function per
// bound class, called from its folder's Bind<Folder>() (see docs/architecture.md):
//
//   void BindTimerClass() {
//       lua::Class<Timer>("Examples.Timer")
//           .Ctor<>()
//           .Method("Start", &Timer::Start, lua::Defaults(1.0f))
//           .Static("Running", &Timer::Running)
//           .ReadOnly("step", &Timer::step);
//   }
//
// (a block of tests/binding/examples_test.cpp, which compiles and runs it).
// See docs/scripting.md for the conventions scripts see and the builder calls.
#include <tuple>
#include <utility>

#include "engine/HostEvent.h"
#include "binding/LuaDefaults.h"
#include "binding/LuaRef.h"
#include "binding/detail/Members.h"

namespace lua {

template <class T>
class Class {
public:
    explicit Class(std::string_view fullName) : info_(detail::DeclareClass(typeid(T), fullName)) {
        if constexpr (detail::kIsEngineObject<T>) {
            info_.isEngineObject = true;
            info_.fromObject = [](engine::Object* o) -> void* {
                if constexpr (std::is_same_v<T, engine::Object>) return o;
                else return dynamic_cast<T*>(o);
            };
        }
    }

    template <class B>
    Class& Base() {
        static_assert(std::is_base_of_v<B, T>, "not a base class");
        info_.baseType = std::type_index(typeid(B));
        info_.upcast = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        return *this;
    }
    template <class F, class D = std::tuple<>>
    Class& Method(std::string_view name, F f, D defs = {}) {
        Add(info_.methods, name, detail::MakeInstance<T>(std::move(f), std::move(defs)));
        return *this;
    }
    template <class F, class D = std::tuple<>>
    Class& Static(std::string_view name, F f, D defs = {}) {
        Add(info_.statics, name, detail::MakeStatic(std::move(f), std::move(defs)));
        return *this;
    }
    // A static function named when the binding is compiled (.Static<&Timer::Running>("Running")):
    // as the only overload of its name it is a C function of its own, which calls it directly.
    template <auto F>
    Class& Static(std::string_view name) {
        Add(info_.statics, name, detail::MakeStatic(detail::ConstFn<F>{}, std::tuple<>{}));
        return *this;
    }
    // A Lua C function as an instance method (self at index 1) or a static one. It runs inside the
    // exception boundary of every member: a host exception it throws reaches the script as a Lua
    // error (and the host unchanged).
    Class& Raw(std::string_view name, lua_CFunction f) { info_.rawMethods[std::string(name)] = f; return *this; }
    Class& StaticRaw(std::string_view name, lua_CFunction f) { info_.rawStatics[std::string(name)] = f; return *this; }

    // CS.Ns.T(args): a copy for value types, a shared object otherwise.
    template <class... A>
    Class& Ctor() {
        if constexpr (std::is_copy_constructible_v<T> && !std::is_polymorphic_v<T>)
            Add(info_.ctors, "new", detail::MakeStatic([](A... a) { return T(std::forward<A>(a)...); }, std::tuple<>{}));
        else
            Add(info_.ctors, "new", detail::MakeStatic([](A... a) { return std::make_shared<T>(std::forward<A>(a)...); }, std::tuple<>{}));
        return *this;
    }
    template <class F>
    Class& CtorFn(F f) {
        Add(info_.ctors, "new", detail::MakeStatic(std::move(f), std::tuple<>{}));
        return *this;
    }

    // Fields: read and write, or read only.
    template <class V, class C>
    Class& Field(std::string_view name, V C::*m) {
        ReadOnly(name, m);
        Add(info_.setters, name, detail::MakeInstance<T>([m](T& self, V v) { self.*m = std::move(v); }, std::tuple<>{}));
        return *this;
    }
    template <class V, class C>
    Class& ReadOnly(std::string_view name, V C::*m) {
        Add(info_.getters, name, detail::MakeInstance<T>([m](T& self) -> const V& { return self.*m; }, std::tuple<>{}));
        return *this;
    }
    // Properties: a getter (member function or callable of T&) and optionally a setter.
    template <class G>
    Class& Property(std::string_view name, G getter) {
        Add(info_.getters, name, detail::MakeInstance<T>(std::move(getter), std::tuple<>{}));
        return *this;
    }
    template <class G, class S>
    Class& Property(std::string_view name, G getter, S setter) {
        Property(name, std::move(getter));
        Add(info_.setters, name, detail::MakeInstance<T>(std::move(setter), std::tuple<>{}));
        return *this;
    }
    template <class V>
    Class& StaticField(std::string_view name, V* var) {
        StaticReadOnly(name, var);
        Add(info_.staticSetters, name, detail::MakeStatic([var](V v) { *var = std::move(v); }, std::tuple<>{}));
        return *this;
    }
    template <class V>
    Class& StaticReadOnly(std::string_view name, V* var) {
        Add(info_.staticGetters, name, detail::MakeStatic([var]() -> const V& { return *var; }, std::tuple<>{}));
        return *this;
    }
    template <class G>
    Class& StaticProperty(std::string_view name, G getter) {
        Add(info_.staticGetters, name, detail::MakeStatic(std::move(getter), std::tuple<>{}));
        return *this;
    }
    template <class G, class S>
    Class& StaticProperty(std::string_view name, G getter, S setter) {
        StaticProperty(name, std::move(getter));
        Add(info_.staticSetters, name, detail::MakeStatic(std::move(setter), std::tuple<>{}));
        return *this;
    }
    template <class V>
    Class& Const(std::string_view name, V value) {
        return StaticProperty(name, [value]() { return value; });
    }
    // Events: obj:Name("+", fn) adds a script function, obj:Name("-", fn) removes it.
    template <class C, class... A>
    Class& Event(std::string_view name, HostEvent<A...> C::*m) {
        Add(info_.methods, name, detail::MakeInstance<T>([m](T& self, const std::string& op, Function fn) {
                EventOp(self.*m, op, fn);
            }, std::tuple<>{}));
        return *this;
    }
    template <class... A>
    Class& StaticEvent(std::string_view name, HostEvent<A...>* ev) {
        Add(info_.statics, name, detail::MakeStatic([ev](const std::string& op, Function fn) { EventOp(*ev, op, fn); }, std::tuple<>{}));
        return *this;
    }
    // A metamethod ("__add", "__eq", "__tostring", ...) taking the object first.
    template <class F>
    Class& Meta(std::string_view name, F f) {
        Add(info_.metas, name, detail::MakeStatic(std::move(f), std::tuple<>{}));
        return *this;
    }
    // Static Instance and Startup of a component singleton (Startup also on the instance), or the
    // static instance of a plain one.
    Class& Singleton() {
        if constexpr (requires { T::Instance(); }) {
            StaticProperty("Instance", [] { return T::Instance(); });
            Static("Startup", [] { T::Instance()->Startup(); });
            Method("Startup", [](T& self) { self.Startup(); });  // also called on Instance itself
        } else {
            StaticProperty("instance", [] { return T::instance(); });
        }
        return *this;
    }

private:
    template <class... A>
    static void EventOp(HostEvent<A...>& ev, const std::string& op, const Function& fn) {
        if (op == "+") {
            if (fn.valid()) ev.Add(std::function<void(A...)>(Delegate<void(A...)>{fn}), fn.identity());
        } else if (op == "-") {
            ev.RemoveKey(fn.identity());
        } else {
            throw std::invalid_argument("event operation must be \"+\" or \"-\"");
        }
    }
    void Add(std::map<std::string, detail::MemberSet>& set, std::string_view name, std::shared_ptr<detail::Invoker> inv) {
        Add(set[std::string(name)], name, std::move(inv));
    }
    void Add(detail::MemberSet& m, std::string_view name, std::shared_ptr<detail::Invoker> inv) {
        if (m.qualifiedName.empty()) m.qualifiedName = info_.fullName + "." + std::string(name);
        m.overloads.push_back(std::move(inv));
        if (m.overloads.size() == 2 && detail::g_environmentBuilt) ++detail::g_lateOverloads;
    }
    detail::ClassInfo& info_;
};

// An enumeration: CS.Ns.E.NAME is the member's number; CS.Ns.E.__CastFrom(n) checks a number or name.
template <class E>
class Enum {
public:
    explicit Enum(std::string_view fullName) : info_(detail::DeclareClass(typeid(E), fullName)) { info_.isEnum = true; }
    Enum& Value(std::string_view name, E v) {
        info_.enumValues.emplace_back(std::string(name), static_cast<lua_Integer>(v));
        return *this;
    }

private:
    detail::ClassInfo& info_;
};

}  // namespace lua
