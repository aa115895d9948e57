// Requiring 1,000 XXTEA script modules through the Lua host's module loader, from the real asset
// service's cache (the start-up benchmark's Lua bundle, loaded and resident), against a plain Lua
// state loading and running the same 1,000 sources from memory. The host's figure includes what
// the real source does per module: the path map, the cache look-up and the deciphering.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/AssetBundleManager.h"
#include "core/AppConst.h"
#include "scripting/LuaScriptSource.h"
#include "scripting/XLuaManager.h"
#include "tests/support/Testing.h"
#include "binding/LuaEnv.h"

namespace {

namespace fs = std::filesystem;

constexpr int kModules = 1000;
const std::string kData = GLYPH_STARTUP_DATA;

std::string ModuleName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "Gen.Mod%04d", i);
    return name;
}

void BM_Require1000XxteaModulesFromTheAssetService(benchmark::State& state) {
    engine::testing::ScopedEngine eng;
    engine::Debug::SetEcho(false);
    AppConst::ResetCopies();
    AppConst::LuaEncrypt = EncryptMode::XXTEA;
    fs::copy(kData + "/xxtea/AssetBundles", fs::path(eng.packaged()) / "AssetBundles", fs::copy_options::recursive);
    LuaScriptSource::Set(nullptr);
    auto* mgr = AssetBundles::AssetBundleManager::Instance();
    auto init = mgr->StartCoroutine(mgr->Initialize());
    for (int i = 0; i < 30 && !init->done(); ++i) eng.Frames(1);
    auto* loader = mgr->LoadAssetBundleAsync("lua.assetbundle");
    for (int i = 0; i < 30 && loader && !loader->IsDone(); ++i) eng.Frames(1);
    if (!loader || !loader->assetbundle()) {
        state.SkipWithError("the Lua bundle did not load");
        return;
    }
    mgr->SetAssetBundleResident("lua.assetbundle", true);
    loader->Dispose();

    lua::Env* env = XLuaManager::Instance()->GetLuaEnv();
    const std::string code = "for i = 0, 999 do require(string.format('Gen.Mod%04d', i)) end";
    const std::string reset = "for i = 0, 999 do package.loaded[string.format('Gen.Mod%04d', i)] = nil end";
    for (auto _ : state) {
        env->DoString(code);
        state.PauseTiming();
        env->DoString(reset);
        env->FullGc();
        state.ResumeTiming();
    }
    if (env->GetGlobal<lua::Table>("package").Get<lua::Table>("loaded").TypeOf(ModuleName(kModules - 1)) != LUA_TNIL)
        state.SkipWithError("the modules stayed loaded");
    state.SetItemsProcessed(state.iterations() * kModules);
}
BENCHMARK(BM_Require1000XxteaModulesFromTheAssetService)->Unit(benchmark::kMillisecond);

// The same sources loaded and run by a plain Lua state from memory (read before timing).
void BM_PlainLuaLoad1000Sources(benchmark::State& state) {
    std::vector<std::string> sources;
    for (int i = 0; i < kModules; ++i) {
        std::string name = ModuleName(i).substr(4);  // Mod0000
        std::ifstream in(kData + "/gen/lua/Gen/" + name + ".lua", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        sources.push_back(text.str());
    }
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    for (auto _ : state) {
        for (int i = 0; i < kModules; ++i) {
            std::string chunk = "@" + ModuleName(i);
            if (luaL_loadbufferx(L, sources[i].data(), sources[i].size(), chunk.c_str(), "t") != LUA_OK ||
                lua_pcall(L, 0, 1, 0) != LUA_OK) {
                state.SkipWithError(lua_tostring(L, -1));
                break;
            }
            lua_pop(L, 1);
        }
        state.PauseTiming();
        lua_gc(L, LUA_GCCOLLECT, 0);
        state.ResumeTiming();
    }
    lua_close(L);
    state.SetItemsProcessed(state.iterations() * kModules);
}
BENCHMARK(BM_PlainLuaLoad1000Sources)->Unit(benchmark::kMillisecond);

}  // namespace
