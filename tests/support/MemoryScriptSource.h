#pragma once
// Script modules in memory, in place of the Lua bundle's path map and asset cache: every text held
// under its package path ("Lua/<path>.lua.bytes") is mapped into "lua.assetbundle".
#include <map>
#include <optional>
#include <string>

#include "scripting/LuaScriptSource.h"

namespace engine::testing {

class MemoryScriptSource : public LuaScriptSource {
public:
    std::map<std::string, std::string> texts;  // package path -> module bytes

    bool MapAssetPath(const std::string& assetPath, std::string& bundle, std::string& asset) override {
        if (!texts.count(assetPath)) return false;
        bundle = "lua.assetbundle";
        asset = assetPath;
        return true;
    }
    std::optional<std::string> CachedTextBytes(const std::string& assetName) override {
        auto it = texts.find(assetName);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
};

}  // namespace engine::testing
