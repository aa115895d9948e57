#pragma once
// Machinery of the Lua binding layer, for the layer's own headers and sources: the per-environment
// state, the boxes that carry host objects, the descriptions of bound classes and their callable
// members, and the raw pushes. Binding code outside binding/ uses the public headers instead
// (binding/LuaClass.h, LuaConv.h, LuaRef.h, LuaEnv.h, LuaStack.h).
//
// The host links the C++ build of Lua 5.3: Lua errors are C++ exceptions, so the Lua headers are
// included without extern "C".
#include <lua.h>
#include <lauxlib.h>
#include <lualib.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "binding/LuaErrors.h"
#include "binding/LuaStack.h"
#include "engine/Lifetime.h"

namespace engine { class Object; }

namespace lua::detail {

struct ClassInfo;

// Message handler of the host's protected calls: records the stack trace, keeps the error value.
int TraceHandler(lua_State* L);

// State shared by an environment and every reference made from it. References hold it, so they
// can always ask whether the environment is still alive; once it is disposed they do nothing.
struct EnvCore : std::enable_shared_from_this<EnvCore> {
    lua_State* L = nullptr;
    std::atomic<bool> alive{false};
    int depth = 0;  // host-initiated Lua calls in progress
    std::function<void(const std::string&)> onError;  // host steps of the error conversion
    std::string lastTrace;                            // stack trace of the last failed call
    // The host's module loaders and the chunk mode of their bytes. They live here, not in the Env,
    // so that a require still works after the Env went from under its own running Lua code.
    std::vector<std::function<std::optional<std::string>(std::string&)>> loaders;
    const char* chunkMode = "bt";
    // Set when the Env is destroyed while its Lua code runs: the machinery holds itself until the
    // outermost call in progress ends (CallScope), which closes the state.
    std::shared_ptr<EnvCore> selfHold;

    std::mutex unrefMu;
    std::vector<int> pendingUnrefs;  // registry slots released by references from any thread

    // Releases queued reference slots; main thread.
    void DrainUnrefs();
    // lua_pcall with the stack-trace handler; on failure converts the error and throws.
    // The function and its arguments are on the stack; nresults is a count (not LUA_MULTRET).
    // Made under a CallScope, which counts the call as Lua running.
    void PCall(int nargs, int nresults);
    static void PushTraceHandler(lua_State* L) { lua_pushcfunction(L, TraceHandler); }
    // Whether the stack-trace handler is at index 1: the one every environment keeps at the bottom
    // of its main stack, seen from the host's own code (not from inside a C function called by
    // Lua, whose index 1 is its first argument). A call made from there needs no handler of its own.
    static bool HandlerAtBottom(lua_State* L) { return lua_tocfunction(L, 1) == TraceHandler; }
    // The failure of a protected call whose stack-trace handler sits at handlerIdx (status from
    // lua_pcall): drops the handler, converts the error on top and throws.
    [[noreturn]] void FailCall(int handlerIdx, int status);
    // t[k] with t and k on top of the stack, replaced by the value; and t[k] = v with t, k and v on
    // top, all three popped. Both run protected and count as Lua running: an error raised by a
    // metamethod arrives as LuaException after the error conversion.
    void ProtectedGet();
    void ProtectedSet();
    // Turns the error value on top of the stack into a thrown exception (never returns).
    [[noreturn]] void ThrowError(int status);
    // Closes the state (once): the environment is no longer alive, queued reference slots are
    // dropped with it.
    void CloseState();
    // Closes the state of an Env destroyed while its Lua code ran, and lets go of the machinery's
    // hold on itself (which may be its last: nothing of it is used afterwards).
    void CloseLeftState();

    static EnvCore* From(lua_State* L) { return *static_cast<EnvCore**>(lua_getextraspace(L)); }
};

// A call from the host into an environment, around everything it does with the Lua state: while
// it lasts, Lua code of the environment counts as running (Dispose is refused, and a destroyed Env
// leaves the state open); the outermost one closes the state of an Env destroyed meanwhile. It
// takes no reference to the machinery, so every call can afford it.
class CallScope {
public:
    explicit CallScope(EnvCore& core) : core_(core) { ++core_.depth; }
    ~CallScope() {
        if (--core_.depth == 0 && core_.selfHold) core_.CloseLeftState();
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    EnvCore& core_;
    engine::CallOutScope objects_;  // what the call destroys stays in memory until it returns
};

// The ways a host object is held by its Lua value.
enum class Hold : uint8_t {
    Engine,    // engine object: weak handle (plus a strong hold when it came as a shared pointer)
    Shared,    // plain object shared with the host
    Borrowed,  // plain object that outlives every script (process-wide services)
    Value,     // a copy of a value type owned by the Lua value
};

// Payload of the userdata of every host object.
struct ObjectBox {
    const ClassInfo* cls = nullptr;
    Hold hold = Hold::Borrowed;
    void* ptr = nullptr;  // as cls's type; for engine objects the engine::Object*
    std::weak_ptr<engine::Object> weak;
    std::shared_ptr<void> strong;

    // The engine object when it lives and is not destroyed.
    engine::Object* engineObject() const;
    bool isNull() const;
};

struct MemberSet;

// One callable member of a bound class: a host function with its argument conversion.
struct Invoker {
    virtual ~Invoker() = default;
    // Whether the arguments at [first, first + nargs) fit (self included for instance members).
    virtual bool Match(lua_State* L, int first, int nargs) const = 0;
    // Converts, calls and pushes the results; returns the result count, or kBadArgs / kDeadSelf
    // when an argument does not convert (nothing is pushed then).
    virtual int Invoke(lua_State* L, int first, int nargs) const = 0;
    // A C function calling this overload as the only one of the member set at its upvalue 1, with
    // the arguments from index 1 (what the dispatch does for a single overload, in one step).
    lua_CFunction direct = nullptr;
    // The same for a caller that holds the member set and has the arguments at [first, top]
    // (property reads and writes, the dispatch of a single overload).
    int (*alone)(lua_State* L, const MemberSet& m, int first, int top) = nullptr;
    // Why the arguments do not fit ("argument #2: ..."), or empty when they do.
    virtual std::string Mismatch(lua_State* L, int first, int nargs) const { return {}; }
    // The platform names of the parameters' types in order, self not included ("System.Int32",
    // "Engine.GameObject"; empty for a type without one), and whether it takes its object first:
    // what a look-up of a method by its exact parameter types compares.
    virtual std::vector<std::string> ParameterTypes() const { return {}; }
    virtual bool TakesSelf() const { return false; }
    // The parameters and results as scripts see them, for the generated script reference:
    // "(string, integer = 5, boolean?): CS.Ns.Class". Empty when unknown.
    virtual std::string Signature() const { return {}; }
    static constexpr int kBadArgs = -1;
    static constexpr int kDeadSelf = -2;
};

// Member sets that gained an overload after an environment was built (main thread, at
// registration): a single-overload C function made for one of them earlier must dispatch again.
inline bool g_environmentBuilt = false;
inline int g_lateOverloads = 0;

struct MemberSet {
    std::string qualifiedName;  // "Logger.Log"
    std::vector<std::shared_ptr<Invoker>> overloads;
};

// A bound host class, enumeration or value type.
struct ClassInfo {
    std::string fullName;  // "AssetBundles.AssetBundleManager"
    std::string name;      // "AssetBundleManager"
    std::type_index type{typeid(void)};
    std::optional<std::type_index> baseType;
    void* (*upcast)(void*) = nullptr;  // this class's pointer to the base's
    const ClassInfo* base = nullptr;   // resolved when environments are built
    bool isEngineObject = false;
    void* (*fromObject)(engine::Object*) = nullptr;  // dynamic cast from the engine base
    bool isValue = false;
    bool isEnum = false;
    int depth = 0;

    std::map<std::string, MemberSet> methods;  // instance
    std::map<std::string, MemberSet> statics;
    std::map<std::string, MemberSet> getters, setters;              // instance properties and fields
    std::map<std::string, MemberSet> staticGetters, staticSetters;  // static ones
    std::map<std::string, MemberSet> metas;                          // metamethods ("__add", ...)
    MemberSet ctors;
    std::vector<std::pair<std::string, lua_Integer>> enumValues;
    std::map<std::string, lua_CFunction> rawMethods, rawStatics;
};

ClassInfo& DeclareClass(std::type_index type, std::string_view fullName);

// One bound method of cls or its bases, static or instance, by name and, when types is given, by
// exactly those parameter types (platform names, as Invoker::ParameterTypes). Missing: no method
// of that name; NoMatch: none of those parameter types (or only a raw one, whose types are not
// known); Ambiguous: more than one fits.
struct MethodLookup {
    enum class Result { Found, Missing, NoMatch, Ambiguous };
    Result result = Result::Missing;
    const MemberSet* set = nullptr;
    const Invoker* overload = nullptr;
};
MethodLookup FindMethod(const ClassInfo* cls, std::string_view name, const std::vector<std::string>* types);
// Pushes a function calling exactly that overload of set, with the arguments from index 1 (the
// object first for an instance method).
void PushOverload(lua_State* L, const MemberSet* set, const Invoker* overload);

// Cast of a box to a class pointer: walks the box's class chain up to target. Null when the box's
// class does not reach target or the box is a destroyed engine object.
void* BoxCast(const ObjectBox* box, const ClassInfo* target);

// Raw access to boxes for the conversions.
ObjectBox* ToBox(lua_State* L, int idx);
void PushEngineObject(lua_State* L, engine::Object* o, std::shared_ptr<engine::Object> strong = nullptr);
void PushPlainObject(lua_State* L, const ClassInfo* cls, void* p, std::shared_ptr<void> strong);
void PushValueBox(lua_State* L, const ClassInfo* cls, std::shared_ptr<void> value);
// A host exception as a Lua error value, and back.
void PushHostException(lua_State* L, std::exception_ptr e);
std::exception_ptr ToHostException(lua_State* L, int idx);

// Raises the invalid-arguments error of a member (never returns).
[[noreturn]] void RaiseBadArgs(lua_State* L, const MemberSet& m);
// The same, naming the first argument that does not fit the first overload.
[[noreturn]] void RaiseBadArgs(lua_State* L, const MemberSet& m, int first, int nargs);
// What is wrong with a value given for a parameter of the named kind, for the error text.
std::string DescribeMismatch(lua_State* L, int idx);
[[noreturn]] void RaiseDeadSelf(lua_State* L, const MemberSet& m);
// The error of an overload that refused its call (rc: kDeadSelf or kBadArgs).
[[noreturn]] void RaiseCallFailure(lua_State* L, const MemberSet& m, int rc, int first, int nargs);
// Runs a member set with its arguments at [first, top]; its results end up above them.
int Dispatch(lua_State* L, const MemberSet* m, int first, int top);
[[noreturn]] void RaiseUnbound(lua_State* L, const char* typeName);

}  // namespace lua::detail
