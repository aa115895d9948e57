// Cost of the binding layer against the plain Lua C API: a static host method called from Lua,
// and the per-frame "Update" called from the host.
#include <benchmark/benchmark.h>

#include "tests/support/Testing.h"
#include "binding/LuaEnv.h"

namespace {

struct BenchMath {
    static double Mix(double a, double b) { return a * 0.5 + b; }
};

int PlainMix(lua_State* L) {
    double a = luaL_checknumber(L, 1), b = luaL_checknumber(L, 2);
    lua_pushnumber(L, a * 0.5 + b);
    return 1;
}

constexpr int kCallsPerRun = 1000;
const char* const kLoop = "local f = ... local s = 0 for i = 1, 1000 do s = f(s, i) end return s";

void RunLoop(lua::Env& env, benchmark::State& state, const char* fetch) {
    lua_State* L = env.state();
    std::string code = std::string("local f = ") + fetch + " local s = 0 for i = 1, 1000 do s = f(s, i) end return s";
    luaL_loadstring(L, code.c_str());
    int fn = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
        lua_call(L, 0, 1);
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}

void BM_StaticMethodThroughBinding(benchmark::State& state) {
    engine::testing::ScopedEngine eng;
    auto env = lua::Env::Create();
    RunLoop(*env, state, "CS.Bench.BenchMath.Mix");
}
BENCHMARK(BM_StaticMethodThroughBinding);

void BM_StaticMethodPlainCFunction(benchmark::State& state) {
    engine::testing::ScopedEngine eng;
    auto env = lua::Env::Create();
    lua_register(env->state(), "PlainMix", &PlainMix);
    RunLoop(*env, state, "PlainMix");
}
BENCHMARK(BM_StaticMethodPlainCFunction);

const char* const kUpdate = "n = 0 function Update(dt, udt) n = n + dt end";

void BM_UpdateThroughDelegate(benchmark::State& state) {
    engine::testing::ScopedEngine eng;
    auto env = lua::Env::Create();
    env->DoString(kUpdate);
    auto update = env->GetGlobal<std::function<void(float, float)>>("Update");
    for (auto _ : state) update(0.016f, 0.016f);
}
BENCHMARK(BM_UpdateThroughDelegate);

void BM_UpdatePlainPcall(benchmark::State& state) {
    engine::testing::ScopedEngine eng;
    auto env = lua::Env::Create();
    env->DoString(kUpdate);
    lua_State* L = env->state();
    lua_getglobal(L, "Update");
    int fn = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
        lua_pushnumber(L, 0.016f);
        lua_pushnumber(L, 0.016f);
        if (lua_pcall(L, 2, 0, 0) != LUA_OK) lua_pop(L, 1);
    }
}
BENCHMARK(BM_UpdatePlainPcall);

}  // namespace

void BindBenchClasses();
[[maybe_unused]] const bool kBenchRegistered = lua::Registry::AddRegistrar(&BindBenchClasses);
void BindBenchClasses() { lua::Class<BenchMath>("Bench.BenchMath").Static("Mix", &BenchMath::Mix); }

