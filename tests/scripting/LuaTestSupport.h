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

namespace luatest {

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::filesystem::path Fixtures() { return GLYPH_LUA_FIXTURES; }

// The path map and asset cache of the Lua bundle, in memory. Asset names are the package paths.
class MemorySource : public LuaScriptSource {
public:
    std::map<std::string, std::string> cache;  // asset name -> bytes
    std::vector<std::string> mappedOnly;       // mapped, but nothing cached
    bool packaged = false;                     // the bundle counts as read from the packaged folder

    // Every file below <fixtures>/<mode>/Lua as "Lua/<relative path>".
    void LoadTree(const std::string& mode) {
        auto root = Fixtures() / mode;
        for (auto& e : std::filesystem::recursive_directory_iterator(root))
            if (e.is_regular_file()) cache[std::filesystem::relative(e.path(), root).generic_string()] = ReadFile(e.path());
    }
    bool MapAssetPath(const std::string& assetPath, std::string& b, std::string& a) override {
        bool known = cache.count(assetPath) || std::find(mappedOnly.begin(), mappedOnly.end(), assetPath) != mappedOnly.end();
        b = known ? "lua.assetbundle" : "";
        a = known ? assetPath : "";
        return known;
    }
    std::optional<std::string> CachedTextBytes(const std::string& assetName) override {
        auto it = cache.find(assetName);
        if (it == cache.end()) return std::nullopt;
        return it->second;
    }
    bool IsPackagedBundle(const std::string& assetbundleName) override { return packaged && assetbundleName == "lua.assetbundle"; }
};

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
