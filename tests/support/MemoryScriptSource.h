#pragma once
// Script modules in memory, in place of the Lua bundle's path map and asset cache: every text held
// under its package path ("Lua/<path>.lua.bytes") is mapped into "lua.assetbundle". The one fake
// script source of the tests, benchmarks and fuzz targets.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "scripting/LuaScriptSource.h"

namespace engine::testing {

class MemoryScriptSource : public LuaScriptSource {
public:
    std::map<std::string, std::string> texts;  // package path -> module bytes
    std::vector<std::string> mappedOnly;       // mapped, but nothing cached
    bool packaged = false;                     // the bundle counts as read from the packaged folder

    // Every text asset of a packed Lua bundle, under its package path (from "Lua/" on); false when
    // the bundle cannot be read.
    bool LoadBundle(const std::string& bundleFile) {
        std::string error;
        auto bundle = AssetBundle::LoadFromFile(bundleFile, &error);
        if (!bundle) return false;
        for (const auto& name : bundle->GetAllAssetNames()) {
            auto text = bundle->LoadAsset<TextAsset>(name);
            auto pos = name.find("Lua/");
            if (text && pos != std::string::npos) texts[name.substr(pos)] = std::string(text->bytes().begin(), text->bytes().end());
        }
        return true;
    }
    // Every file below root, under its path relative to root.
    void LoadTree(const std::filesystem::path& root) {
        for (auto& e : std::filesystem::recursive_directory_iterator(root)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            texts[std::filesystem::relative(e.path(), root).generic_string()] = ss.str();
        }
    }

    bool MapAssetPath(const std::string& assetPath, std::string& bundle, std::string& asset) override {
        bool known = texts.count(assetPath) || std::find(mappedOnly.begin(), mappedOnly.end(), assetPath) != mappedOnly.end();
        bundle = known ? "lua.assetbundle" : "";
        asset = known ? assetPath : "";
        return known;
    }
    std::optional<std::string> CachedTextBytes(const std::string& assetName) override {
        auto it = texts.find(assetName);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    bool IsPackagedBundle(const std::string& assetbundleName) override { return packaged && assetbundleName == "lua.assetbundle"; }
};

}  // namespace engine::testing
