// Path-map texts from outside: every mapped path answers its own line's bundle.
#include <cstddef>
#include <cstdint>
#include <string>

#include "assets/AssetBundleUtility.h"
#include "assets/AssetsPathMapping.h"
#include "engine/Log.h"
#include "support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuiet();
    AssetBundles::AssetsPathMapping map;
    const std::string text(reinterpret_cast<const char*>(data), size);
    map.Initialize(text);
    // Look up the second field of each line: a mapped path names a safe bundle that lists it.
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        start = nl == std::string::npos ? text.size() : nl + 1;
        size_t c = line.find(',');
        if (c == std::string::npos) continue;
        std::string path = line.substr(c + 1, line.find(',', c + 1) == std::string::npos ? std::string::npos
                                                                                         : line.find(',', c + 1) - c - 1);
        std::string bundle, asset;
        if (!map.MapAssetPath(path, bundle, asset)) continue;
        if (asset != path || !AssetBundles::AssetBundleUtility::IsSafeBundleName(bundle)) __builtin_trap();
        if (map.GetAssetBundleName(path) != bundle) __builtin_trap();
        bool listed = false;
        for (const auto& p : map.GetAllAssetNames(bundle)) listed |= p == path;
        if (!listed) __builtin_trap();
    }
    return 0;
}
