/*
 * Turns a C++ callable into an Invoker that Lua can call. FnSig splits the callable's type,
 * MakeStatic or MakeInstance picks an Overload from the parts, and the Overload's constructor
 * installs the entry points that dispatch uses. A call reads self and the arguments into a tuple
 * of Storage, runs the callable through CallHost, then pushes its result followed by the out
 * parameters. Nothing in that path raises a refused call itself: it returns a negative code, and
 * the dispatch function turns it into a Lua error. Matching and reading apply the same rules for
 * omitted arguments, so a change to one needs the same change in the other. HostFunction and the
 * std::function conversion reuse this path for function values.
 */
#pragma once
// Machinery of the class builder: the signature of a bound callable, how each parameter is read
// from Lua, the overload that converts, calls through the exception boundary and pushes the
// results, and host functions handed to Lua as values.
#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "binding/LuaDefaults.h"
#include "binding/LuaRef.h"
#include "binding/detail/HostCall.h"
#include "binding/detail/TypeDoc.h"

namespace lua::detail {

// ---------- function signatures ----------
template <class F>
struct FnSig : FnSig<decltype(&std::decay_t<F>::operator())> { static constexpr bool memberFn = false; };
// The primary template above reads a lambda through its operator() and so inherits the
// member-function form; it sets memberFn back to false because the lambda is called as fn(...),
// not through self->*fn.
template <class R, class... A>
struct FnSig<R (*)(A...)> { using Ret = R; using Args = std::tuple<A...>; using Class = void; static constexpr bool memberFn = false; };
// Since C++17 noexcept is part of a function's type. Without the noexcept forms such a pointer
// would fall to the primary template, which looks for an operator() that a pointer does not have.
template <class R, class... A>
struct FnSig<R (*)(A...) noexcept> : FnSig<R (*)(A...)> {};
template <class R, class C, class... A>
struct FnSig<R (C::*)(A...)> { using Ret = R; using Args = std::tuple<A...>; using Class = C; static constexpr bool memberFn = true; };
template <class R, class C, class... A>
struct FnSig<R (C::*)(A...) const> { using Ret = R; using Args = std::tuple<A...>; using Class = C; static constexpr bool memberFn = true; };
template <class R, class C, class... A>
struct FnSig<R (C::*)(A...) noexcept> : FnSig<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnSig<R (C::*)(A...) const noexcept> : FnSig<R (C::*)(A...) const> {};

template <class T> struct IsRest : std::false_type {};
template <class T> struct IsRest<Rest<T>> : std::true_type {};

// The reference has to go first: const in const T& belongs to the referred type, so removing cv
// before the reference would leave const T instead of T.
template <class T> using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

// Types that a non-const reference parameter returns as an extra result.
template <class V>
inline constexpr bool kOutType = std::is_arithmetic_v<V> || std::is_enum_v<V> || std::is_same_v<V, std::string> ||
                                 IsVector<V>::value || IsOptional<V>::value || IsStringMap<V>::value;

// How one parameter P is read from Lua.
template <class P>
struct Param {
    using V = Bare<P>;
    static constexpr bool isRest = IsRest<V>::value;
    // int& is an out parameter; const int& and int are not, and neither is a non-const reference
    // to a class outside kOutType, which is passed as an object instead.
    static constexpr bool isOut = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> && kOutType<V>;
    // Class references that are not copies: objects passed by reference.
    static constexpr bool byPtr = std::is_reference_v<P> && std::is_class_v<V> && !kOutType<V> && !isRest &&
                                  (kIsEngineObject<V> || !std::is_copy_constructible_v<V> ||
                                   !std::is_const_v<std::remove_reference_t<P>>);
    using C = std::conditional_t<byPtr, V*, V>;
    using Storage = C;

    // Nil is refused for an object reference before Conv is asked, since a reference must name an
    // object. Pointers and values leave that decision to their Conv.
    static bool Match(lua_State* L, int i) {
        if constexpr (byPtr) return !IsNilOrNone(L, i) && Conv<C>::Check(L, i);
        else return Conv<C>::Check(L, i);
    }
    // Fills s and reports success. A Conv that offers TryGet checks and reads in one step; for
    // others Check must come first, as Get is called on the assumption that the value fits.
    static bool Get(lua_State* L, int i, Storage& s) {
        if constexpr (requires { Conv<C>::TryGet(L, i, s); }) {
            return Conv<C>::TryGet(L, i, s);
        }
        if (!Conv<C>::Check(L, i)) return false;
        s = Conv<C>::Get(L, i);
        // Pass dereferences this pointer, so a null has to fail here as a bad argument.
        if constexpr (byPtr) return s != nullptr;
        return true;
    }
    // For a reference parameter the callee receives a reference into the storage, which is how its
    // writes to an out parameter reach PushOuts. A by-value parameter gets a copy, and an rvalue
    // reference may empty the storage.
    static P Pass(Storage& s) {
        if constexpr (byPtr) return *s;
        else if constexpr (std::is_rvalue_reference_v<P>) return std::move(s);
        else return s;
    }
};

template <class P>
inline constexpr bool kParamIsRest = IsRest<Bare<P>>::value;

// ---------- platform names of parameter types ----------
template <class T>
std::string BoundClassName() {
    // A type that was never registered has no ClassInfo and yields an empty name.
    const ClassInfo* c = ClassOf<std::remove_cv_t<T>>();
    return c ? c->fullName : std::string();
}

// The platform's name of the type a parameter of C-type T stands for; empty when it has none (a
// delegate, a map), so that no look-up by types finds it.
template <class T>
std::string PlatformTypeName() {
    // A name given by the Conv itself wins over the built-in rules, so this test must stay ahead
    // of them.
    if constexpr (requires { Conv<T>::TypeName(); }) {
        return Conv<T>::TypeName();
    } else if constexpr (IsRest<T>::value || (IsVector<T>::value && !std::is_same_v<T, std::vector<uint8_t>>)) {
        // An element without a name must not become a bare "[]", so emptiness is passed on. With
        // the built-in names, Rest<int> gives "System.Int32[]".
        std::string item = PlatformTypeName<typename T::value_type>();
        return item.empty() ? item : item + "[]";
    } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
        return "System.Byte[]";
    } else if constexpr (IsOptional<T>::value) {
        return PlatformTypeName<typename T::value_type>();
    } else if constexpr (std::is_same_v<T, bool>) {
        return "System.Boolean";
    } else if constexpr (std::is_same_v<T, char16_t>) {
        return "System.Char";
    } else if constexpr (std::is_integral_v<T>) {
        // bool and char16_t also count as integral types and are therefore caught earlier; here
        // they would come out as System.Byte and System.UInt16.
        constexpr const char* kSigned[] = {"System.SByte", "System.Int16", "System.Int32", "System.Int64"};
        constexpr const char* kUnsigned[] = {"System.Byte", "System.UInt16", "System.UInt32", "System.UInt64"};
        constexpr int k = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3;
        // The size picks the column and the sign picks the table: a 2-byte unsigned type has k = 1
        // and gives System.UInt16, a 4-byte signed one has k = 2 and gives System.Int32.
        return std::is_signed_v<T> ? kSigned[k] : kUnsigned[k];
    } else if constexpr (std::is_same_v<T, float>) {
        return "System.Single";
    } else if constexpr (std::is_same_v<T, double>) {
        return "System.Double";
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
                         std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        return "System.String";
    } else if constexpr (std::is_same_v<T, FormatArg> || std::is_same_v<T, Ref>) {
        return "System.Object";
    } else if constexpr (std::is_same_v<T, Table>) {
        return "LuaTable";
    } else if constexpr (std::is_same_v<T, Function>) {
        return "LuaFunction";
    } else if constexpr (std::is_class_v<typename PointeeOf<T>::type>) {  // T*, Handle<T>, shared_ptr<T>
        return BoundClassName<typename PointeeOf<T>::type>();
    } else if constexpr (std::is_enum_v<T> || (std::is_class_v<T> && !IsStringMap<T>::value)) {
        return BoundClassName<T>();
    } else {
        return std::string();
    }
}

// Self of an instance member: the host pointer of argument `first`.
template <class S>
int GetSelf(lua_State* L, int first, S*& self) {
    // Returns 0 with self set, or a nonzero code that the caller hands on. kDeadSelf is kept apart
    // from kBadArgs so that a call on a vanished object gets its own error.
    ObjectBox* b = ToBox(L, first);
    if (!b) return Invoker::kBadArgs;
    if constexpr (kIsEngineObject<S>) {
        // The object is asked once whether it lives (isNull and the cast would ask twice).
        engine::Object* o = b->engineObject();
        // No engine object means a dead self when the box holds an engine object or has no
        // pointer. A box with a live pointer of another kind is simply the wrong argument.
        if (!o) return b->hold == Hold::Engine || !b->ptr ? Invoker::kDeadSelf : Invoker::kBadArgs;
        self = CastEngineObject<S>(b, o);
    } else {
        if (b->isNull()) return Invoker::kDeadSelf;
        self = CastBox<S>(b);
    }
    // A cast that yields null means the box holds another class.
    return self ? 0 : Invoker::kBadArgs;
}

template <class R>
void PushResult(lua_State* L, R&& r) {
    using D = std::decay_t<R>;
    // An lvalue reference to an engine object or to a class that cannot be copied is pushed by
    // address, so the object has to outlive the call. Other results go through the Conv of their
    // plain type.
    if constexpr (std::is_lvalue_reference_v<R> && std::is_class_v<D> && (kIsEngineObject<D> || !std::is_copy_constructible_v<D>))
        Conv<D*>::Push(L, &r);
    else
        Conv<D>::Push(L, r);
}

// A function known at compile time, as a callable without state.
template <auto F>
struct ConstFn {
    // The function is part of the type, so an instance carries no state and one constant instance
    // can serve every call.
    template <class... X>
    decltype(auto) operator()(X&&... x) const { return F(std::forward<X>(x)...); }
};
// The signature comes from F itself: operator() here is a template, and the primary FnSig could
// not take its address.
template <auto F>
struct FnSig<ConstFn<F>> : FnSig<decltype(F)> {};
template <class T> struct IsConstFn : std::false_type {};
template <auto F> struct IsConstFn<ConstFn<F>> : std::true_type {};

// Pushes a function's result: one value, or each element of a tuple as a result of its own.
// Returns how many it pushed.
template <class R>
int PushResults(lua_State* L, R&& r) {
    using D = std::decay_t<R>;
    // The comma fold runs left to right, so the first tuple element becomes the first Lua result.
    // A std::tuple<int, bool> pushes two values and returns 2.
    if constexpr (IsTuple<D>::value) {
        return std::apply([L](auto&&... e) {
            (PushResult<decltype(e)>(L, std::forward<decltype(e)>(e)), ...);
            return static_cast<int>(sizeof...(e));
        }, std::forward<R>(r));
    } else {
        PushResult<R>(L, std::forward<R>(r));
        return 1;
    }
}

// Declared ahead because the constructor of Overload takes their addresses, while their bodies
// need the complete Overload.
template <class O>
int DispatchAlone(lua_State* L);
template <class O>
int DispatchConst(lua_State* L);
template <class O>
int DispatchAloneAt(lua_State* L, const MemberSet& m, int first, int top);

// One overload: a callable with Self (void for statics), its parameters Ps and defaults Defs.
template <class Fn, class Self, bool SelfIsFirstParam, class R, class Defs, class... Ps>
struct Overload final : Invoker {
    Fn fn;
    Defs defs;
    using FnType = Fn;
    Overload(Fn f, Defs d) : fn(std::move(f)), defs(std::move(d)) {
        // DispatchConst calls a shared constant instance and ignores this object's fn and defs.
        // That is equivalent only when the callable is a ConstFn and there are no defaults to
        // lose.
        if constexpr (IsConstFn<Fn>::value && std::tuple_size_v<Defs> == 0) direct = &DispatchConst<Overload>;
        else direct = &DispatchAlone<Overload>;
        // Dispatch calls this when the member set has a single overload, which spares it the
        // virtual call to Invoke.
        alone = &DispatchAloneAt<Overload>;
    }

    static constexpr int N = sizeof...(Ps);
    static constexpr int ND = std::tuple_size_v<Defs>;
    static constexpr bool kHasSelf = !std::is_void_v<Self>;
    // The extra false keeps the array from having zero length when there are no parameters. The
    // same holds for kRest.
    static constexpr bool kIsOut[] = {Param<Ps>::isOut..., false};
    static constexpr bool kRest[] = {kParamIsRest<Ps>..., false};
    // Looks at the last parameter alone. With N = 2 it reads index 1; with N = 0 it reads index 0,
    // which is the appended false.
    static constexpr bool kHasRest = N > 0 && std::get<(N > 0 ? N - 1 : 0)>(std::make_tuple(kParamIsRest<Ps>..., false));
    static_assert(ND <= N, "more defaults than parameters");

    // With N = 3 and ND = 1, parameter 2 may be left out, and so may an out or rest parameter at
    // any position.
    static constexpr bool Optional(int i) { return i >= N - ND || kIsOut[i] || kRest[i]; }

    // Default K stands for parameter N - ND + K: with N = 3 and ND = 2, the first default is for
    // parameter 1.
    template <size_t K>
    static constexpr bool DefaultFits() {
        using P = Bare<std::tuple_element_t<N - ND + K, std::tuple<Ps...>>>;
        using D = std::tuple_element_t<K, Defs>;
        // These types are singled out because convertibility alone would be too generous: the
        // number 1 would pass as a default for a bool.
        constexpr bool textOrFlag = std::is_same_v<P, bool> || std::is_same_v<P, std::string> ||
                                    std::is_same_v<P, std::string_view> || std::is_same_v<P, const char*>;
        if constexpr (textOrFlag) return std::is_same_v<D, NoneTag>;  // omitted texts are none, flags false
        else return std::is_same_v<D, NoneTag> || std::is_convertible_v<D, P>;
    }
    template <size_t... K>
    static constexpr bool AllDefaultsFit(std::index_sequence<K...>) { return (DefaultFits<K>() && ...); }
    static_assert(AllDefaultsFit(std::make_index_sequence<ND>{}),
                  "text and flag defaults must be lua::none; number defaults must convert");

    // A null box still matches, so that Invoke can answer kDeadSelf; refusing it here would report
    // bad arguments for what is a dead object.
    bool Match(lua_State* L, int first, int nargs) const override {
        if constexpr (kHasSelf) {
            if (nargs < 1) return false;
            ObjectBox* b = ToBox(L, first);
            if (!b || (!b->isNull() && !CastBox<Self>(b))) return false;
            ++first;
            --nargs;
        }
        return MatchArgs(L, first, nargs, std::index_sequence_for<Ps...>{});
    }

    template <size_t... I>
    static bool MatchArgs([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, [[maybe_unused]] int nargs, std::index_sequence<I...>) {
        // Surplus nils are tolerated, other surplus values are not: a two-parameter function
        // accepts (1, 2, nil) and refuses (1, 2, 3). A rest parameter takes the surplus, so the
        // check is skipped.
        if (!kHasRest)
            for (int k = N; k < nargs; ++k)
                if (!IsNilOrNone(L, first + k)) return false;
        return (MatchOne<I, Ps>(L, first, nargs) && ... && true);
    }
    template <size_t I, class P>
    static bool MatchOne(lua_State* L, int first, int nargs) {
        // The elements of a rest parameter are not looked at while matching. GetOne checks them as
        // it reads, so a wrong element shows up as kBadArgs from Invoke and not as a failed match.
        if constexpr (kParamIsRest<P>) {
            return true;
        } else {
            int i = static_cast<int>(I);
            if (i >= nargs) return Optional(i);
            // Nil counts as omitted for an optional parameter and must be accepted before the type
            // check, which could refuse it.
            if (Optional(i) && IsNilOrNone(L, first + i)) return true;
            return Param<P>::Match(L, first + i);
        }
    }

    // Explains the first argument that does not fit and returns an empty text when the call would
    // match. It repeats the tests of Match in the same order, so the two must change together.
    std::string Mismatch(lua_State* L, int first, int nargs) const override {
        int shift = 0;
        if constexpr (kHasSelf) {
            if (nargs < 1) return "no object: call it with ':'";
            ObjectBox* b = ToBox(L, first);
            if (!b || (!b->isNull() && !CastBox<Self>(b))) return "the object is not of this class: call it with ':'";
            ++first;
            --nargs;
            // Positions count self as argument 1. For a member with two parameters called with
            // three values, k is 2 and the text says argument #4 is one too many, while "it takes
            // 2" leaves self out.
            shift = 1;
        }
        std::string why;
        MismatchArgs(L, first, nargs, why, std::index_sequence_for<Ps...>{});
        if (why.empty() && !kHasRest)
            for (int k = N; k < nargs; ++k)
                if (!IsNilOrNone(L, first + k))
                    return "argument #" + std::to_string(k + 1 + shift) + " is one too many: it takes " + std::to_string(N);
        // MismatchArgs delivers the number and the reason, such as "2: missing", so the prefix
        // makes "argument #2: missing".
        if (!why.empty()) why = "argument #" + why;
        (void)shift;
        return why;
    }
    // The why.empty() test keeps the first misfit and skips the later ones. An index past nargs is
    // reported as missing, because there is no value there to describe.
    template <size_t... I>
    static void MismatchArgs([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, [[maybe_unused]] int nargs,
                             std::string& why, std::index_sequence<I...>) {
        ((why.empty() && !MatchOne<I, Ps>(L, first, nargs)
              ? (void)(why = std::to_string(I + 1 + (kHasSelf ? 1 : 0)) + ": " +
                             (static_cast<int>(I) >= nargs ? std::string("missing") : DescribeParam<Ps>(L, first + static_cast<int>(I))))
              : (void)0),
         ...);
    }
    template <class P>
    static std::string DescribeParam(lua_State* L, int idx) {
        using C = typename Param<P>::C;
        if constexpr (requires { Conv<C>::Describe(L, idx); }) return Conv<C>::Describe(L, idx);
        else return DescribeMismatch(L, idx);
    }

    // Out parameters appear twice, among the inputs marked "out" and again after the return type,
    // matching the order in which InvokeHere pushes results.
    std::string Signature() const override {
        std::string in, outs;
        SignatureParams(in, outs, std::index_sequence_for<Ps...>{});
        std::string results;
        if constexpr (!std::is_void_v<R>) results = TypeDoc<R>();
        if (!outs.empty()) results += (results.empty() ? "" : ", ") + outs;
        return "(" + in + ")" + (results.empty() ? "" : ": " + results);
    }
    template <size_t... I>
    void SignatureParams(std::string& in, std::string& outs, std::index_sequence<I...>) const {
        (SignatureParam<I, Ps>(in, outs), ...);
    }
    template <size_t I, class P>
    void SignatureParam(std::string& in, std::string& outs) const {
        // The later calls to back() need a text that is not empty, so TypeDoc has to return one
        // for every parameter type.
        std::string text = TypeDoc<P>();
        if constexpr (Param<P>::isOut) {
            outs += (outs.empty() ? "" : ", ") + text;
            text = "out " + text;
        } else if constexpr (static_cast<int>(I) >= N - ND) {
            using D = std::tuple_element_t<I - (N - ND), Defs>;
            // A numeric default is shown by value, as in " = 5". Other defaults become a "?",
            // which is not added again when the type's own text already ends in one.
            if constexpr (std::is_arithmetic_v<D> && !std::is_same_v<D, bool>) {
                text += " = " + FormatArg(std::get<I - (N - ND)>(defs)).ToString();
            } else if (text.back() != '?') {
                text += "?";
            }
        } else if (Optional(static_cast<int>(I)) && !kParamIsRest<P> && text.back() != '?') {
            text += "?";
        }
        in += (in.empty() ? "" : ", ") + text;
    }

    // The reading twin of MatchOne. It repeats the checks because a lone overload is invoked
    // without having been matched.
    template <size_t I, class P>
    bool GetOne(lua_State* L, int first, int nargs, typename Param<P>::Storage& s) const {
        int i = static_cast<int>(I);
        if constexpr (kParamIsRest<P>) {
            using E = typename Bare<P>::value_type;
            // Collects from the parameter's own position to the last argument; without further
            // arguments the list stays empty. A nil in the middle is an element like any other and
            // has to pass Check.
            for (int k = i; k < nargs; ++k) {
                if (!Conv<E>::Check(L, first + k)) return false;
                s.push_back(Conv<E>::Get(L, first + k));
            }
            return true;
        } else {
            // Omitted means past the last argument, or nil where the parameter is optional. A nil
            // for a required parameter goes on to Param::Get, which decides.
            bool omitted = i >= nargs || (Optional(i) && IsNilOrNone(L, first + i));
            if (!omitted) return Param<P>::Get(L, first + i, s);
            if constexpr (static_cast<int>(I) >= N - ND) {
                using D = std::tuple_element_t<I - (N - ND), Defs>;
                // NoneTag leaves a value-initialised storage, such as an empty string or false.
                // Other defaults are cast to the stored type, so an int default of 5 reaches a
                // double parameter as 5.0.
                if constexpr (std::is_same_v<D, NoneTag>) s = typename Param<P>::Storage{};
                else s = static_cast<typename Param<P>::Storage>(std::get<I - (N - ND)>(defs));
                return true;
            } else {
                if (!Optional(i)) return false;
                // An omitted out parameter starts from its value-initialised state, 0 for a
                // number, so the callee never reads an indeterminate value.
                s = typename Param<P>::Storage{};
                return true;
            }
        }
    }
    template <size_t... I>
    bool GetAll([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, [[maybe_unused]] int nargs, std::tuple<typename Param<Ps>::Storage...>& st, std::index_sequence<I...>) const {
        return (GetOne<I, Ps>(L, first, nargs, std::get<I>(st)) && ... && true);
    }

    // Self is passed in one of three ways: not at all, as the first argument of a plain callable,
    // or through a member pointer. decltype(auto) keeps a returned reference a reference, which
    // PushResult depends on.
    template <size_t... I>
    decltype(auto) CallWith([[maybe_unused]] Self* self, [[maybe_unused]] std::tuple<typename Param<Ps>::Storage...>& st, std::index_sequence<I...>) const {
        if constexpr (!kHasSelf) return fn(Param<Ps>::Pass(std::get<I>(st))...);
        else if constexpr (SelfIsFirstParam) return fn(*self, Param<Ps>::Pass(std::get<I>(st))...);
        else return (self->*fn)(Param<Ps>::Pass(std::get<I>(st))...);
    }

    // Reads the storages after the call, when the callee has written to them, and pushes them in
    // parameter order.
    template <size_t... I>
    static int PushOuts([[maybe_unused]] lua_State* L, std::tuple<typename Param<Ps>::Storage...>& st, std::index_sequence<I...>) {
        int n = 0;
        (
            [&] {
                if constexpr (Param<Ps>::isOut) {
                    Conv<typename Param<Ps>::V>::Push(L, std::get<I>(st));
                    ++n;
                }
            }(),
            ...);
        return n;
    }

    // FindMethod compares this list for exact equality, so it holds one name per parameter in
    // order and leaves self out.
    std::vector<std::string> ParameterTypes() const override {
        return {PlatformTypeName<std::conditional_t<kParamIsRest<Ps>, Bare<Ps>, typename Param<Ps>::C>>()...};
    }
    bool TakesSelf() const override { return kHasSelf; }

    int Invoke(lua_State* L, int first, int nargs) const override { return InvokeHere(L, first, nargs); }
    // Invoke's body, inlined where the overload is known (DispatchAlone).
    [[gnu::always_inline]] int InvokeHere(lua_State* L, int first, int nargs) const {
        using SelfPtr = std::conditional_t<kHasSelf, Self, char>;
        SelfPtr* self = nullptr;
        if constexpr (kHasSelf) {
            if (nargs < 1) return kBadArgs;
            // Any nonzero code ends the call before an argument is read, so a dead object is
            // reported even when the arguments are wrong too.
            if (int rc = GetSelf<Self>(L, first, self)) return rc;
            ++first;
            --nargs;
        }
        // Arguments past the last parameter are refused, as they are when overloads are matched.
        if (!kHasRest)
            for (int k = N; k < nargs; ++k)
                if (!IsNilOrNone(L, first + k)) return kBadArgs;
        // Must live until PushOuts is done: the callee's reference parameters point into this
        // tuple, and the out values are read back from it.
        std::tuple<typename Param<Ps>::Storage...> st;
        if (!GetAll(L, first, nargs, st, std::index_sequence_for<Ps...>{})) return kBadArgs;
        auto call = [&]() -> decltype(auto) {
            // For a static, self is a null char* that the cast turns into void*; CallWith does not
            // use it.
            return CallWith(reinterpret_cast<Self*>(self), st, std::index_sequence_for<Ps...>{});
        };
        int nres = 0;
        if constexpr (std::is_void_v<R>) {
            CallHost(L, call);
        } else {
            // An lvalue reference return type is passed on unchanged so that PushResult can see it
            // and push an address; anything else is decayed to a value.
            nres = PushResults<std::conditional_t<std::is_lvalue_reference_v<R>, R, std::decay_t<R>>>(L, CallHost(L, call));
        }
        // The count covers both kinds of result: a bool function with one int& parameter returns
        // 2, the bool first and the int after it.
        return nres + PushOuts(L, st, std::index_sequence_for<Ps...>{});
    }
};

// The overload O called from Lua as the only one of its member set (upvalue 1): one step from the
// arguments to the results, with the dispatch's stack check and errors. A set that has gained
// overloads since the closure was made goes through the dispatch.
template <class O>
int DispatchAloneAt(lua_State* L, const MemberSet& m, int first, int top) {
    // The cast is unchecked, so the set's first overload must be an O. Dispatch guarantees this by
    // taking the pointer from that very overload. The argument count follows from first and top: 2
    // and 3 give two arguments.
    const int rc = static_cast<const O*>(m.overloads.front().get())->InvokeHere(L, first, top - first + 1);
    if (rc < 0) RaiseCallFailure(L, m, rc, first, top - first + 1);
    StackGuard::Check(L, top + rc);  // its results above its arguments
    return rc;
}
template <class O>
int DispatchAlone(lua_State* L) {
    const auto* m = static_cast<const MemberSet*>(lua_touserdata(L, lua_upvalueindex(1)));
    const int top = lua_gettop(L);
    if (m->overloads.size() != 1) return Dispatch(L, m, 1, top);
    return DispatchAloneAt<O>(L, *m, 1, top);
}

// The one instance of an overload of a function known at compile time (it holds nothing).
template <class O>
inline const O kConstOverload{typename O::FnType{}, std::tuple<>{}};

// DispatchAlone for a function known at compile time: the member set (upvalue 1) is read only to
// report a refused call, or when some set gained an overload after environments were built.
template <class O>
int DispatchConst(lua_State* L) {
    // The fast path below never looks at the member set and could not notice a second overload;
    // DispatchAlone checks the set's size.
    if (g_lateOverloads != 0) [[unlikely]] return DispatchAlone<O>(L);
    const int top = lua_gettop(L);
    const int rc = kConstOverload<O>.InvokeHere(L, 1, top);
    if (rc < 0) [[unlikely]]
        RaiseCallFailure(L, *static_cast<const MemberSet*>(lua_touserdata(L, lua_upvalueindex(1))), rc, 1, top);
    StackGuard::Check(L, top + rc);  // its results above its arguments
    return rc;
}

// Builds the overload of a static callable.
template <class Fn, class Defs, class R, class... Ps>
std::shared_ptr<Invoker> MakeStaticImpl(Fn f, Defs d, std::tuple<Ps...>*) {
    // The tuple pointer exists so that Ps can be deduced from it. Callers pass null and it is not
    // read.
    return std::make_shared<Overload<Fn, void, false, R, Defs, Ps...>>(std::move(f), std::move(d));
}
template <class Fn, class Defs>
std::shared_ptr<Invoker> MakeStatic(Fn f, Defs d) {
    using S = FnSig<Fn>;
    return MakeStaticImpl<Fn, Defs, typename S::Ret>(std::move(f), std::move(d), static_cast<typename S::Args*>(nullptr));
}

// Builds the overload of an instance member of T: a member function, or a callable whose first
// parameter is T& or T*.
template <class T, class Fn, class Defs, class R, class First, class... Ps>
std::shared_ptr<Invoker> MakeLambdaInstance(Fn f, Defs d, std::tuple<First, Ps...>*) {
    // A base class of T is accepted as well, so one callable written for a base can serve the
    // classes derived from it.
    static_assert(std::is_same_v<Bare<First>, T> || std::is_same_v<Bare<First>, T*> ||
                      std::is_base_of_v<std::remove_pointer_t<Bare<First>>, T>,
                  "the first parameter of an instance callable is the object (T& or T*)");
    if constexpr (std::is_pointer_v<Bare<First>>) {
        // Overload hands over the object as a reference, so a callable that wants a pointer is
        // wrapped in a lambda taking T& and passing its address.
        auto wrapped = [f = std::move(f)](T& self, Ps... ps) -> R { return f(&self, std::forward<Ps>(ps)...); };
        return std::make_shared<Overload<decltype(wrapped), T, true, R, Defs, Ps...>>(std::move(wrapped), std::move(d));
    } else {
        return std::make_shared<Overload<Fn, T, true, R, Defs, Ps...>>(std::move(f), std::move(d));
    }
}
template <class T, class Fn, class Defs, class R, class... Ps>
std::shared_ptr<Invoker> MakeMemberFn(Fn f, Defs d, std::tuple<Ps...>*) {
    // Self is T and not the class that declares the function, so the box is cast to T and an
    // inherited member is then called through it.
    return std::make_shared<Overload<Fn, T, false, R, Defs, Ps...>>(std::move(f), std::move(d));
}
template <class T, class Fn, class Defs>
std::shared_ptr<Invoker> MakeInstance(Fn f, Defs d) {
    using S = FnSig<Fn>;
    // The test has to be memberFn and not Class: a lambda's signature inherits a Class too, namely
    // its own closure type.
    if constexpr (S::memberFn) {
        static_assert(std::is_base_of_v<typename S::Class, T>, "member function of another class");
        return MakeMemberFn<T, Fn, Defs, typename S::Ret>(std::move(f), std::move(d), static_cast<typename S::Args*>(nullptr));
    } else {
        return MakeLambdaInstance<T, Fn, Defs, typename S::Ret>(std::move(f), std::move(d), static_cast<typename S::Args*>(nullptr));
    }
}

// ---------- host functions as Lua values ----------
struct HostFunctionBase {
    virtual ~HostFunctionBase() = default;
    // Returns the number of results. The __call metamethod removes the function object from the
    // stack beforehand, which is why the arguments start at 1.
    virtual int Call(lua_State* L) const = 0;  // arguments from index 1
};
template <class Sig>
struct HostFunction;
template <class R, class... A>
struct HostFunction<R(A...)> final : HostFunctionBase {
    std::function<R(A...)> fn;
    std::shared_ptr<Invoker> inv;
    explicit HostFunction(std::function<R(A...)> f) : fn(std::move(f)) {
        // The lambda captures this, so the object must stay where it was built; a copy's inv would
        // still call the fn of the original. It is created with make_shared and handled by
        // pointer.
        inv = MakeStatic([this](A... a) -> R { return fn(std::forward<A>(a)...); }, std::tuple<>{});
    }
    int Call(lua_State* L) const override;
};
void PushHostFunction(lua_State* L, std::shared_ptr<HostFunctionBase> f);
HostFunctionBase* ToHostFunction(lua_State* L, int idx);
int CallHostFunctionChecked(lua_State* L, const Invoker& inv);

// Defined outside the class because CallHostFunctionChecked is declared after it.
template <class R, class... A>
int HostFunction<R(A...)>::Call(lua_State* L) const { return CallHostFunctionChecked(L, *inv); }

}  // namespace lua::detail

namespace lua {

// A script function as a std::function of any signature (a delegate), or a host function back.
template <class R, class... A>
struct Conv<std::function<R(A...)>> {
    using F = std::function<R(A...)>;
    // Nil is accepted and becomes an empty std::function. A host function fits only when its
    // signature is exactly this one, as the dynamic_cast tests the precise HostFunction type.
    static bool Check(lua_State* L, int i) {
        if (IsNilOrNone(L, i) || lua_isfunction(L, i)) return true;
        return dynamic_cast<detail::HostFunction<R(A...)>*>(detail::ToHostFunction(L, i)) != nullptr;
    }
    static F Get(lua_State* L, int i) {
        if (lua_isfunction(L, i)) return F(Delegate<R(A...)>{Ref(L, i)});
        // Gives back the stored std::function itself, so a host function that went through Lua is
        // afterwards called without passing through Lua again.
        if (auto* h = dynamic_cast<detail::HostFunction<R(A...)>*>(detail::ToHostFunction(L, i))) return h->fn;
        return F();
    }
    static void Push(lua_State* L, const F& f) {
        // The counterpart of Get, which turns nil into an empty function.
        if (!f) { lua_pushnil(L); return; }
        if (auto* d = f.template target<Delegate<R(A...)>>()) {
            auto core = d->fn.core();
            // The script function behind a delegate is pushed as itself only in the environment it
            // belongs to, since a reference is meaningless in another Lua state. Otherwise the
            // code falls through and wraps f as a host function.
            if (core && core.get() == detail::EnvCore::From(L)) { d->fn.Push(L); return; }
        }
        detail::PushHostFunction(L, std::make_shared<detail::HostFunction<R(A...)>>(f));
    }
};


}  // namespace lua
