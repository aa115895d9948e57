// Cost of the binding layer against the plain Lua C API doing the same work in the same run:
//   - a static host method called from Lua, against a lua_CFunction taking two numbers with
//     luaL_checknumber, and against one making the binding's checks (numbers only, no extra
//     argument);
//   - the per-frame "Update" as the host's relay (LuaUpdater) calls it, against a raw lua_pcall of
//     the same function with the same arguments, and against one with a stack-trace handler;
//   - a property read and write from Lua on a plain host object and on an engine object (a scene
//     object's layer), against a userdata whose __index and __newindex are plain C functions that
//     check the object, the key and the value the same way; and the write alone, against the
//     same plain __newindex.
// Read each pair as a ratio (binding / plain).
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "scripting/LuaUpdater.h"
#include "tests/support/Testing.h"
#include "binding/LuaEnv.h"

namespace {

struct BenchMath {
    static double Mix(double a, double b) { return a * 0.5 + b; }
};

struct BenchCounter {
    int value = 0;
};

int PlainMix(lua_State* L) {
    double a = luaL_checknumber(L, 1), b = luaL_checknumber(L, 2);
    lua_pushnumber(L, a * 0.5 + b);
    return 1;
}

// The checks the binding makes: each argument a number (luaL_checknumber takes a numeric string
// too, the binding refuses it) and nothing past the second.
int PlainMixSameChecks(lua_State* L) {
    const int n = lua_gettop(L);
    for (int i = 3; i <= n; ++i)
        if (!lua_isnoneornil(L, i)) return luaL_argerror(L, i, "one too many");
    if (lua_type(L, 1) != LUA_TNUMBER) return luaL_argerror(L, 1, "number expected");
    if (lua_type(L, 2) != LUA_TNUMBER) return luaL_argerror(L, 2, "number expected");
    lua_pushnumber(L, lua_tonumber(L, 1) * 0.5 + lua_tonumber(L, 2));
    return 1;
}

constexpr int kCallsPerRun = 1000;

// Runs the Lua text body (a loop of 1,000 steps) as a chunk whose local o is the registry value object.
void RunLoop(lua::Env& env, benchmark::State& state, const std::string& body, int object = LUA_NOREF) {
    lua_State* L = env.state();
    std::string code = "local o = ... " + body;
    if (luaL_loadstring(L, code.c_str()) != LUA_OK) {
        state.SkipWithError(lua_tostring(L, -1));
        return;
    }
    int fn = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
        lua_rawgeti(L, LUA_REGISTRYINDEX, object);
        lua_call(L, 1, 1);
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    luaL_unref(L, LUA_REGISTRYINDEX, fn);
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}

const char* const kMixLoop = "local s = 0 for i = 1, 1000 do s = f(s, i) end return s";

void BM_StaticMethodThroughBinding(benchmark::State& state) {
    engine::testing::ScopedEngine eng;
    auto env = lua::Env::Create();
    RunLoop(*env, state, std::string("local f = CS.Bench.BenchMath.Mix ") + kMixLoop);
}
BENCHMARK(BM_StaticMethodThroughBinding);

// The same loop calling a plain lua_CFunction.
void StaticMethodPlain(benchmark::State& state, lua_CFunction mix) {
    engine::testing::ScopedEngine eng;
    auto env = lua::Env::Create();
    lua_register(env->state(), "PlainMix", mix);
    RunLoop(*env, state, std::string("local f = PlainMix ") + kMixLoop);
}

void BM_StaticMethodPlainCFunction(benchmark::State& state) { StaticMethodPlain(state, &PlainMix); }
BENCHMARK(BM_StaticMethodPlainCFunction);

void BM_StaticMethodPlainCFunctionSameChecks(benchmark::State& state) { StaticMethodPlain(state, &PlainMixSameChecks); }
BENCHMARK(BM_StaticMethodPlainCFunctionSameChecks);

// ---------- "Update" from the host ----------
const char* const kUpdate = "n = 0 function Update(dt, udt) n = n + dt end";

// The relay with its frame callback reachable from here.
class BenchUpdater : public LuaUpdater {
public:
    using LuaUpdater::Update;
};

void BM_UpdateThroughLuaUpdater(benchmark::State& state) {
    engine::testing::ScopedEngine eng;
    auto env = lua::Env::Create();
    env->DoString(kUpdate);
    auto* updater = engine::GameObject::Create("relay")->AddComponent<BenchUpdater>();
    updater->OnInit(env.get());
    eng.Frames(1);  // a frame's time for the arguments
    for (auto _ : state) updater->Update();
    if (env->GetGlobal<double>("n") <= 0) state.SkipWithError("Update was not called");
}
BENCHMARK(BM_UpdateThroughLuaUpdater);

void BM_UpdatePlainPcall(benchmark::State& state) {
    engine::testing::ScopedEngine eng;
    auto env = lua::Env::Create();
    env->DoString(kUpdate);
    eng.Frames(1);
    lua_State* L = env->state();
    lua_getglobal(L, "Update");
    int fn = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
        lua_pushnumber(L, engine::Time::deltaTime());
        lua_pushnumber(L, engine::Time::unscaledDeltaTime());
        if (lua_pcall(L, 2, 0, 0) != LUA_OK) lua_pop(L, 1);
    }
    luaL_unref(L, LUA_REGISTRYINDEX, fn);
}
BENCHMARK(BM_UpdatePlainPcall);

// The same raw lua_pcall with a message handler that records the stack trace (what the relay's
// error line needs), pushed for each call as C API code would: the floor of a call with a trace.
int PlainTraceHandler(lua_State* L) {
    luaL_traceback(L, L, lua_tostring(L, 1), 1);
    return 1;
}

void BM_UpdatePlainPcallWithTraceHandler(benchmark::State& state) {
    engine::testing::ScopedEngine eng;
    auto env = lua::Env::Create();
    env->DoString(kUpdate);
    eng.Frames(1);
    lua_State* L = env->state();
    lua_getglobal(L, "Update");
    int fn = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        const int top = lua_gettop(L);
        lua_pushcfunction(L, &PlainTraceHandler);
        lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
        lua_pushnumber(L, engine::Time::deltaTime());
        lua_pushnumber(L, engine::Time::unscaledDeltaTime());
        if (lua_pcall(L, 2, 0, top + 1) != LUA_OK) lua_pop(L, 1);
        lua_pop(L, 1);
    }
    luaL_unref(L, LUA_REGISTRYINDEX, fn);
}
BENCHMARK(BM_UpdatePlainPcallWithTraceHandler);

// ---------- property get and set ----------
const char* const kValueLoop = "for i = 1, 1000 do o.value = o.value + 1 end return o.value";
const char* const kLayerLoop = "for i = 1, 1000 do o.layer = (o.layer + 1) % 32 end return o.layer";
// Writes alone (the read of the loop's end is one of 1,000 steps).
const char* const kValueWriteLoop = "for i = 1, 1000 do o.value = i end return o.value";
const char* const kLayerWriteLoop = "for i = 1, 1000 do o.layer = i & 31 end return o.layer";

void PlainObjectThroughBinding(benchmark::State& state, const char* loop) {
    engine::testing::ScopedEngine eng;
    auto env = lua::Env::Create();
    lua_State* L = env->state();
    auto counter = std::make_shared<BenchCounter>();
    lua::Conv<std::shared_ptr<BenchCounter>>::Push(L, counter);
    int object = luaL_ref(L, LUA_REGISTRYINDEX);
    RunLoop(*env, state, loop, object);
}
void EngineObjectThroughBinding(benchmark::State& state, const char* loop) {
    engine::testing::ScopedEngine eng;
    auto env = lua::Env::Create();
    lua_State* L = env->state();
    lua::Conv<engine::GameObject*>::Push(L, engine::GameObject::Create("layered"));
    int object = luaL_ref(L, LUA_REGISTRYINDEX);
    RunLoop(*env, state, loop, object);
}

void BM_PlainObjectPropertyThroughBinding(benchmark::State& state) { PlainObjectThroughBinding(state, kValueLoop); }
BENCHMARK(BM_PlainObjectPropertyThroughBinding);
void BM_EngineObjectPropertyThroughBinding(benchmark::State& state) { EngineObjectThroughBinding(state, kLayerLoop); }
BENCHMARK(BM_EngineObjectPropertyThroughBinding);
void BM_PlainObjectWriteThroughBinding(benchmark::State& state) { PlainObjectThroughBinding(state, kValueWriteLoop); }
BENCHMARK(BM_PlainObjectWriteThroughBinding);
void BM_EngineObjectWriteThroughBinding(benchmark::State& state) { EngineObjectThroughBinding(state, kLayerWriteLoop); }
BENCHMARK(BM_EngineObjectWriteThroughBinding);

// The plain C API: a userdata holding the object, its metamethods checking the object, the key
// and the value.
const char* const kPlainCounterMeta = "bench.PlainCounter";
const char* const kPlainObjectMeta = "bench.PlainGameObject";

struct PlainCounterBox {
    std::shared_ptr<BenchCounter> counter;
};
struct PlainObjectBox {
    engine::Handle<engine::GameObject> go;
};

const char* CheckKey(lua_State* L, const char* expected) {
    const char* key = luaL_checkstring(L, 2);
    if (std::strcmp(key, expected) != 0) luaL_error(L, "no member '%s'", key);
    return key;
}

int PlainCounterIndex(lua_State* L) {
    auto* box = static_cast<PlainCounterBox*>(luaL_checkudata(L, 1, kPlainCounterMeta));
    CheckKey(L, "value");
    lua_pushinteger(L, box->counter->value);
    return 1;
}
int PlainCounterNewIndex(lua_State* L) {
    auto* box = static_cast<PlainCounterBox*>(luaL_checkudata(L, 1, kPlainCounterMeta));
    CheckKey(L, "value");
    box->counter->value = static_cast<int>(luaL_checkinteger(L, 3));
    return 0;
}
int PlainObjectIndex(lua_State* L) {
    auto* box = static_cast<PlainObjectBox*>(luaL_checkudata(L, 1, kPlainObjectMeta));
    CheckKey(L, "layer");
    engine::GameObject* go = box->go.get();
    if (!go) return luaL_error(L, "the object is destroyed");
    lua_pushinteger(L, go->layer());
    return 1;
}
int PlainObjectNewIndex(lua_State* L) {
    auto* box = static_cast<PlainObjectBox*>(luaL_checkudata(L, 1, kPlainObjectMeta));
    CheckKey(L, "layer");
    engine::GameObject* go = box->go.get();
    if (!go) return luaL_error(L, "the object is destroyed");
    go->set_layer(static_cast<int>(luaL_checkinteger(L, 3)));
    return 0;
}
template <class Box>
int PlainGc(lua_State* L) {
    static_cast<Box*>(lua_touserdata(L, 1))->~Box();
    return 0;
}

template <class Box>
int PushPlainBox(lua_State* L, Box value, const char* meta, lua_CFunction index, lua_CFunction newIndex) {
    new (lua_newuserdata(L, sizeof(Box))) Box(std::move(value));
    if (luaL_newmetatable(L, meta)) {
        lua_pushcfunction(L, index);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, newIndex);
        lua_setfield(L, -2, "__newindex");
        lua_pushcfunction(L, &PlainGc<Box>);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

void PlainObjectPlainCApi(benchmark::State& state, const char* loop) {
    engine::testing::ScopedEngine eng;
    auto env = lua::Env::Create();
    int object = PushPlainBox(env->state(), PlainCounterBox{std::make_shared<BenchCounter>()}, kPlainCounterMeta,
                              &PlainCounterIndex, &PlainCounterNewIndex);
    RunLoop(*env, state, loop, object);
}
void EngineObjectPlainCApi(benchmark::State& state, const char* loop) {
    engine::testing::ScopedEngine eng;
    auto env = lua::Env::Create();
    int object = PushPlainBox(env->state(), PlainObjectBox{engine::Handle<engine::GameObject>(engine::GameObject::Create("layered"))},
                              kPlainObjectMeta, &PlainObjectIndex, &PlainObjectNewIndex);
    RunLoop(*env, state, loop, object);
}

void BM_PlainObjectPropertyPlainCApi(benchmark::State& state) { PlainObjectPlainCApi(state, kValueLoop); }
BENCHMARK(BM_PlainObjectPropertyPlainCApi);
void BM_EngineObjectPropertyPlainCApi(benchmark::State& state) { EngineObjectPlainCApi(state, kLayerLoop); }
BENCHMARK(BM_EngineObjectPropertyPlainCApi);
void BM_PlainObjectWritePlainCApi(benchmark::State& state) { PlainObjectPlainCApi(state, kValueWriteLoop); }
BENCHMARK(BM_PlainObjectWritePlainCApi);
void BM_EngineObjectWritePlainCApi(benchmark::State& state) { EngineObjectPlainCApi(state, kLayerWriteLoop); }
BENCHMARK(BM_EngineObjectWritePlainCApi);

}  // namespace

void BindBenchClasses();
[[maybe_unused]] const bool kBenchRegistered = lua::Registry::AddRegistrar(&BindBenchClasses);
void BindBenchClasses() {
    lua::Class<BenchMath>("Bench.BenchMath").Static<&BenchMath::Mix>("Mix");
    lua::Class<BenchCounter>("Bench.BenchCounter").Field("value", &BenchCounter::value);
}
