// The bundle tool's inputs: its description file and the asset files it checks. The first byte
// picks the description or the asset type (by the extension the tool reads it from); any input is
// read or refused with a message, and a reference it lists is a package path, which never begins
// with "Assets/" (the runtime would read it as a project path).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "BundleTool.h"
#include "engine/Log.h"
#include "support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuiet();
    if (size < 1) return 0;
    static const char* const kNames[] = {nullptr,          "UI/a.png",  "UI/a.sprite", "UI/a.spriteatlas",
                                         "UI/a.prefab",    "UI/a.mat",  "Config/a.asset", "Lua/a.lua.bytes"};
    const char* name = kNames[data[0] % 8];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        if (!name) {
            auto rules = bundletool::ParseRules(text, "bundles.json");
            for (const auto& r : rules) {
                if (r.path.empty() || r.path.back() == '/' || r.path.rfind("Assets/", 0) == 0) std::abort();
                if (bundletool::RuleFor(rules, r.path + "/x") == nullptr) std::abort();
            }
            return 0;
        }
        bundletool::Asset a;
        a.packagePath = name;
        a.type = bundletool::TypeOf(name);
        a.bytes.assign(text.begin(), text.end());
        bundletool::CheckAsset(a);
        for (const auto& r : a.references)
            if (r.rfind("Assets/", 0) == 0) std::abort();  // references come back as package paths
    } catch (const bundletool::Failure& f) {
        if (f.what.empty()) std::abort();
    }
    return 0;
}
