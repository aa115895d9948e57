#pragma once
// Shared pieces of the Lua host tests: an in-memory module cache in place of the asset service,
// fixture access, and crash-report reading.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/AnalyticsService.h"
#include "scripting/LuaScriptSource.h"
#include "tests/support/MemoryScriptSource.h"

namespace luatest {

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::filesystem::path Fixtures() { return GLYPH_LUA_FIXTURES; }

// Script modules in memory: engine::testing::MemoryScriptSource (tests/support/MemoryScriptSource.h).
using engine::testing::MemoryScriptSource;

inline std::vector<std::string> CrashReports() {
    std::vector<std::string> out;
    std::ifstream in(platform::AnalyticsService::RecordPath());
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.value("kind", "") == "crash_report") out.push_back(j.dump());
    }
    return out;
}

}  // namespace luatest
