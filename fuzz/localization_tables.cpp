// Translation files from outside: the language configuration, the language sources and each
// language's profile table, which the Lua host reads as script modules. The input is JSON that is
// written here as those modules' Lua tables (so mutations of the data reach the table reader and
// the service, not the Lua parser); reloading, choosing each language and reading every key never
// fail. Also: any text quoted for Lua reads back as itself.
// Input: {"config": {lang: [culture...]}, "sources": {lang: source}, "profiles": {source: {key: text}}}.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "binding/LuaEnv.h"
#include "core/AppConst.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "localization/Localization.h"
#include "localization/LuaTables.h"
#include "localization/Translation.h"
#include "scripting/LuaScriptSource.h"
#include "scripting/XLuaManager.h"
#include "support/FuzzEngine.h"
#include "tests/support/MemoryScriptSource.h"

namespace {

// A JSON value as a Lua expression (objects and arrays as tables, nesting cut at a few levels).
std::string ToLua(const nlohmann::json& j, int depth = 0) {
    using Localization::detail::QuoteForLua;
    if (j.is_string()) return QuoteForLua(j.get<std::string>());
    if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
    if (j.is_number_integer()) return std::to_string(j.get<int64_t>());
    if (j.is_number()) return "0.5";
    if (j.is_null() || depth > 4) return "nil";
    std::string out = "{";
    if (j.is_array()) {
        for (const auto& v : j) out += ToLua(v, depth + 1) + ",";
    } else {
        for (const auto& [k, v] : j.items()) out += "[" + QuoteForLua(k) + "]=" + ToLua(v, depth + 1) + ",";
    }
    return out + "}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEngine();
    static auto modules = std::make_shared<engine::testing::MemoryScriptSource>();
    static lua::Env* env = [] {
        engine::Debug::SetEcho(false);
        engine::Application::SetSystemLanguage("English");
        AppConst::LuaEncrypt = EncryptMode::NONE;
        LuaScriptSource::Set(modules);
        return XLuaManager::Instance()->GetLuaEnv();
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Quoting: the text reads back as itself.
    env->DoString("fuzz_quoted = " + Localization::detail::QuoteForLua(text), "fuzz");
    if (env->GetGlobal<std::string>("fuzz_quoted") != text) std::abort();

    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return 0;
    modules->texts.clear();
    auto put = [&](const std::string& path, const nlohmann::json& v) {
        modules->texts["Lua/" + path + ".lua.bytes"] = "return " + ToLua(v);
    };
    put("Framework/Localization/Localization_Config", j.value("config", nlohmann::json::object()));
    put("Game/Languages/Languages", j.value("sources", nlohmann::json::object()));
    if (auto p = j.find("profiles"); p != j.end() && p->is_object())
        for (const auto& [name, table] : p->items())
            if (name.find_first_of("./\\") == std::string::npos && !name.empty()) put("Game/Profiles/" + name, table);
    env->DoString("for k in pairs(package.loaded) do if k:find('^Game%.Profiles%.') then package.loaded[k] = nil end end", "fuzz");

    auto* service = Localization::Localization::Instance();
    service->SaveLanguage = false;
    service->Reload();
    std::map<std::string, bool> keys;
    for (const auto& [k, t] : service->CurrentTranslations) keys[k] = true;
    std::vector<std::string> names;  // choosing a language rebuilds the service's maps
    for (const auto& [name, lang] : service->CurrentLanguages) names.push_back(name);
    for (const auto& name : names) {
        service->SetCurrentLanguage(name);
        for (const auto& [k, unused] : keys) {
            try {
                (void)service->GetTranslationText(k, std::string("fallback"), {FormatArg(1), FormatArg("two")});
            } catch (const Localization::FormatError&) {
                // a text that does not fit its arguments
            }
            (void)service->GetTranslationText(k);
        }
    }
    env->FullGc();  // what the input made is freed with it (else every input looks like a leak)
    return 0;
}
