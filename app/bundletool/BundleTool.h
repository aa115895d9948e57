#pragma once
// What the bundle tool reads from its inputs, apart from the files themselves: the description's
// bundle rules, and each asset's data check with the package paths it refers to. A bad input
// raises Failure with a message naming it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AssetBundle.h"

namespace bundletool {

struct Failure {
    std::string what;
};

[[noreturn]] void Fail(const std::string& what);

struct Rule {
    std::string path;  // package path, no trailing "/"
    bool each = false;
};

struct Asset {
    std::string packagePath;
    std::filesystem::path file;
    engine::AssetType type = engine::AssetType::Text;
    std::vector<uint8_t> bytes;
    std::vector<std::string> references;  // package paths, none beginning with "Assets/"
    std::string bundle;
};

bool EndsWith(const std::string& s, const std::string& suffix);
// The asset type of a package path, from its extension.
engine::AssetType TypeOf(const std::string& path);
// Checks the data of an asset and lists what it refers to (in references).
void CheckAsset(Asset& a);
// The rules of a description text; source names it in messages. A rule's path is a package path,
// so it cannot begin with "Assets/" (the runtime reads such a path as a project path).
std::vector<Rule> ParseRules(std::string_view text, const std::string& source);
// The rule's path is the package path or a folder above it.
bool Covers(const Rule& rule, const std::string& packagePath);
// The rule with the longest path covering the package path, or null.
const Rule* RuleFor(const std::vector<Rule>& rules, const std::string& packagePath);

}  // namespace bundletool
