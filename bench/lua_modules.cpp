// Loading 1,000 XXTEA script modules from the asset cache through the Lua host's module loader.
#include <benchmark/benchmark.h>

#include <map>

#include "tests/support/Testing.h"
#include "core/AppConst.h"
#include "scripting/LuaScriptSource.h"
#include "scripting/ScriptCipher.h"
#include "scripting/XLuaManager.h"
#include "binding/LuaEnv.h"

namespace {

class CacheSource : public LuaScriptSource {
public:
    std::map<std::string, std::string> cache;
    bool MapAssetPath(const std::string& p, std::string& b, std::string& a) override {
        b = "lua.assetbundle";
        a = p;
        return cache.count(p) > 0;
    }
    std::optional<std::string> CachedTextBytes(const std::string& a) override {
        auto it = cache.find(a);
        if (it == cache.end()) return std::nullopt;
        return it->second;
    }
};

constexpr int kModules = 1000;

void BM_Require1000XxteaModules(benchmark::State& state) {
    engine::testing::ScopedEngine eng;
    AppConst::ResetCopies();
    AppConst::LuaEncrypt = EncryptMode::XXTEA;
    auto source = std::make_shared<CacheSource>();
    for (int i = 0; i < kModules; ++i) {
        std::string body = "local M = {} M.id = " + std::to_string(i) +
                           " function M.score(w) local s = 0 for c in w:gmatch('.') do s = s + c:byte() end return s end return M";
        source->cache["Lua/Game/Mod" + std::to_string(i) + ".lua.bytes"] = script_cipher::XxteaEncrypt(body, AppConst::xxteakey);
    }
    LuaScriptSource::Set(source);
    XLuaManager* host = XLuaManager::Instance();
    lua::Env* env = host->GetLuaEnv();
    const std::string code = "for i = 0, 999 do local m = require('Game.Mod' .. i) end";
    const std::string reset = "for i = 0, 999 do package.loaded['Game.Mod' .. i] = nil end";
    for (auto _ : state) {
        env->DoString(code);
        state.PauseTiming();
        env->DoString(reset);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kModules);
    LuaScriptSource::Set(nullptr);
}
BENCHMARK(BM_Require1000XxteaModules)->Unit(benchmark::kMillisecond);

}  // namespace

