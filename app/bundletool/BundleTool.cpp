/*
 * Turns the bundle tool's raw inputs into checked values: description text becomes a list of
 * rules, and an asset's bytes become a list of the package paths it refers to. CheckAsset chooses
 * its test by the asset's type, so packagePath, type and bytes must be set before it runs; TypeOf
 * supplies the type from the extension. Bad input leaves through Fail, which throws, so a normal
 * return means the input was accepted. RuleFor hands back a pointer into the caller's rule list,
 * which must stay alive and unchanged while that pointer is in use.
 */
#include "BundleTool.h"

#include <nlohmann/json.hpp>

#include "assets/AssetBundleUtility.h"
#include "engine/JsonData.h"
#include "engine/Texture.h"

using AssetBundles::AssetBundleUtility;
using engine::AssetType;

namespace bundletool {

namespace {

// Searching backwards from position 0 can match only at the start, so this is a prefix test:
// "Assets/a.png" passes, "UI/Assets/a.png" does not.
bool IsProjectPath(const std::string& path) { return path.rfind("Assets/", 0) == 0; }

// A reference as a package path. A package path beginning with "Assets/" (a package folder named
// Assets) cannot be told from a project path at run time, where any path beginning "Assets/" is
// read as one: such a reference is refused, as the files there are.
std::string ToPackagePath(const std::string& ref, const std::string& from) {
    // Anything without the project prefix is taken as a package path already and passes unchanged;
    // whether such an asset exists is not tested here.
    if (!IsProjectPath(ref)) return ref;
    if (!AssetBundleUtility::IsPackagePath(ref)) Fail(from + " refers to " + ref + ", which is outside Assets/AssetsPackage");
    // The prefix length is measured by mapping an empty package path, so the cut stays in step
    // with the utility's own prefix.
    std::string package = ref.substr(AssetBundleUtility::PackagePathToAssetsPath("").size());
    if (IsProjectPath(package))
        Fail(from + " refers to " + ref + ": a package path cannot begin with Assets/ (the runtime reads it as a project path)");
    return package;
}

void CollectTemplateRefs(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        // An object is a reference if "asset" is a string and at most one other key stands beside
        // it; with three or more keys it counts as ordinary data.
        if (auto a = j.find("asset"); a != j.end() && a->is_string() && j.size() <= 2) out.push_back(a->get<std::string>());
        // The walk goes on below an object just taken as a reference, so references nested inside
        // it are found too.
        for (auto& [k, v] : j.items()) CollectTemplateRefs(v, out);
    } else if (j.is_array()) {
        for (auto& v : j) CollectTemplateRefs(v, out);
    }
}

nlohmann::json ParseJson(const Asset& a) {
    nlohmann::json j;
    std::string why;
    // The nesting limit keeps CollectTemplateRefs' recursion bounded.
    if (!engine::json_data::Parse(std::string_view(reinterpret_cast<const char*>(a.bytes.data()), a.bytes.size()), j, why) ||
        !j.is_object())
        Fail(a.packagePath + " is not a JSON object" + (why.empty() ? "" : " (" + why + ")"));
    return j;
}

}  // namespace

void Fail(const std::string& what) { throw Failure{what}; }

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size test must come first: for "a.png" and ".sprite" the unsigned subtraction would wrap
    // around.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The match is on case, so "A.PNG" is a text asset. The order of the tests is free, since no
// suffix here is the ending of another.
AssetType TypeOf(const std::string& path) {
    if (EndsWith(path, ".png")) return AssetType::Texture;
    if (EndsWith(path, ".sprite")) return AssetType::Sprite;
    if (EndsWith(path, ".spriteatlas")) return AssetType::SpriteAtlas;
    if (EndsWith(path, ".prefab")) return AssetType::ObjectTemplate;
    if (EndsWith(path, ".mat")) return AssetType::Material;
    if (EndsWith(path, ".asset")) return AssetType::Record;
    return AssetType::Text;
}

// Checks the data of an asset and lists what it refers to.
void CheckAsset(Asset& a) {
    std::vector<std::string> refs;
    switch (a.type) {
        case AssetType::Texture: {
            // The probe exists only to try the decoding; its pixels are dropped at the end of the
            // case.
            engine::Texture2D probe(1, 1);
            if (!probe.LoadImage(a.bytes)) Fail(a.packagePath + " is not a PNG image");
            break;
        }
        case AssetType::Sprite: {
            auto j = ParseJson(a);
            if (!j.contains("texture") || !j["texture"].is_string()) Fail(a.packagePath + " has no \"texture\"");
            refs.push_back(j["texture"].get<std::string>());
            break;
        }
        case AssetType::SpriteAtlas: {
            auto j = ParseJson(a);
            // An atlas without "sprites" is accepted and refers to nothing.
            if (j.contains("sprites")) {
                if (!j["sprites"].is_array()) Fail(a.packagePath + ": \"sprites\" is not a list");
                for (auto& s : j["sprites"]) {
                    if (!s.is_string()) Fail(a.packagePath + ": a sprite reference is not a text");
                    refs.push_back(s.get<std::string>());
                }
            }
            break;
        }
        case AssetType::ObjectTemplate:
            CollectTemplateRefs(ParseJson(a), refs);
            break;
        case AssetType::Material: {
            auto j = ParseJson(a);
            // Missing "textures", values that are not strings and empty strings are passed over
            // without an error, unlike a bad entry in an atlas.
            if (auto t = j.find("textures"); t != j.end() && t->is_object())
                for (auto& [k, v] : t->items())
                    if (v.is_string() && !v.get<std::string>().empty()) refs.push_back(v.get<std::string>());
            break;
        }
        case AssetType::Record: {
            auto j = ParseJson(a);
            if (!j.contains("$type") || !j["$type"].is_string()) Fail(a.packagePath + " has no \"$type\"");
            if (!engine::AssetBundle::HasRecordType(j["$type"].get<std::string>()))
                Fail(a.packagePath + ": unknown record type " + j["$type"].get<std::string>());
            break;
        }
        default:
            break;
    }
    // References are gathered as written and converted here, so the path rules apply alike to
    // every type. They are appended, so a second call on the same asset would list them twice.
    for (auto& r : refs) a.references.push_back(ToPackagePath(r, a.packagePath));
}

std::vector<Rule> ParseRules(std::string_view text, const std::string& source) {
    nlohmann::json j;
    std::string why;
    if (!engine::json_data::Parse(text, j, why)) Fail(source + ": " + why);
    if (!j.is_object() || !j.contains("bundles") || !j["bundles"].is_array())
        Fail(source + ": expected {\"bundles\": [...]}");
    std::vector<Rule> rules;
    for (auto& r : j["bundles"]) {
        if (!r.is_object() || !r.contains("path") || !r["path"].is_string())
            Fail(source + ": every bundle rule needs a \"path\"");
        Rule rule;
        // Trailing slashes go before any test: "UI/" becomes "UI", and "/" becomes empty and is
        // refused. Covers relies on this, as it expects the slash in the asset's path right after
        // the rule's path.
        rule.path = r["path"].get<std::string>();
        while (!rule.path.empty() && rule.path.back() == '/') rule.path.pop_back();
        if (rule.path.empty()) Fail(source + ": empty bundle path");
        if (IsProjectPath(rule.path))
            Fail(source + ": the rule {\"path\": \"" + rule.path + "\"} names a package path (relative to"
                 " Assets/AssetsPackage), which cannot begin with Assets/");
        auto packField = r.find("pack");
        // A missing "pack" means "folder"; a value that is not a string becomes empty and so fails
        // the next test like an unknown word.
        std::string pack = packField == r.end() ? std::string("folder") : packField->is_string() ? packField->get<std::string>() : "";
        if (pack != "folder" && pack != "each")
            Fail(source + ": \"pack\" of " + rule.path + " is \"folder\" or \"each\"");
        rule.each = pack == "each";
        rules.push_back(std::move(rule));
    }
    return rules;
}

bool Covers(const Rule& rule, const std::string& packagePath) {
    // The slash test makes a match end at a folder boundary: "UI" covers "UI/a.png" but not
    // "UIKit/a.png". The size test before it keeps the index inside the string.
    return packagePath == rule.path ||
           (packagePath.size() > rule.path.size() && packagePath[rule.path.size()] == '/' && packagePath.rfind(rule.path, 0) == 0);
}

// With rules "UI" and "UI/Prefabs", "UI/Prefabs/a.prefab" gets the second, wherever it stands in
// the list. Two covering rules of equal length have the same path, and the strict comparison then
// keeps the first.
const Rule* RuleFor(const std::vector<Rule>& rules, const std::string& packagePath) {
    const Rule* best = nullptr;
    for (auto& r : rules)
        if (Covers(r, packagePath) && (!best || r.path.size() > best->path.size())) best = &r;
    return best;
}

}  // namespace bundletool
