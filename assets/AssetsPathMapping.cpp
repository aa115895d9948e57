/*
 * Parses the map text into lookups from package path to bundle and from bundle to its package
 * paths. Initialize fills three tables together from each accepted line and the const getters only
 * read them, so before it runs every lookup misses. Repeated Initialize calls add entries rather
 * than replace them. The constructor only works out which asset and bundle carry the map text.
 */
#include "assets/AssetsPathMapping.h"

#include "assets/AssetBundleConfig.h"
#include "assets/AssetBundleUtility.h"
#include "core/Logger.h"

namespace AssetBundles {

AssetsPathMapping::AssetsPathMapping()
    : assetName_(AssetBundleUtility::PackagePathToAssetsPath(AssetBundleConfig::AssetsPathMapFileName)) {
    // Set in the body because assetbundleName_ is declared before assetName_: an initializer would
    // read assetName_ before it is constructed. A file named AssetsMap.bytes gives a bundle name
    // starting with assetsmap_bytes.
    assetbundleName_ = AssetBundleUtility::AssetBundlePathToAssetBundleName(assetName_);
}

void AssetsPathMapping::Initialize(const std::string& content) {
    if (content.empty()) {
        Logger::LogError("ResourceNameMap empty!!");
        return;
    }
    size_t start = 0;
    while (start <= content.size()) {
        size_t nl = content.find('\n', start);
        size_t end = nl == std::string::npos ? content.size() : nl;
        std::string_view line(content.data() + start, end - start);
        // "\r\n" counts as one line end.
        if (!line.empty() && line.back() == '\r' && nl != std::string::npos) line.remove_suffix(1);
        start = end + 1;
        if (line.empty()) {
            if (nl == std::string::npos) break;
            continue;
        }
        size_t c1 = line.find(PATTREN);
        if (c1 == std::string_view::npos) {
            Logger::LogError("splitArr length < 2 : " + std::string(line));
        } else {
            // A second comma ends the path and the rest is ignored: "a,b,c" maps path b to bundle
            // a.
            size_t c2 = line.find(PATTREN, c1 + 1);
            std::string bundle(line.substr(0, c1));
            std::string path(line.substr(c1 + 1, c2 == std::string_view::npos ? std::string_view::npos : c2 - c1 - 1));
            if (!AssetBundleUtility::IsSafeBundleName(bundle)) {
                Logger::LogError("AssetsMap refuses bundle name outside the bundle folder : " + std::string(line));
            } else if (pathLookup.count(path)) {
                Logger::LogError("AssetsMap lists a package path twice, the first line is kept : " + std::string(line));
            } else {
                pathLookup.emplace(path, ResourcesMapItem{bundle, path});
                assetsLookup[bundle].push_back(path);
                assetbundleLookup.emplace(path, bundle);
            }
        }
        if (nl == std::string::npos) break;
    }
}

bool AssetsPathMapping::MapAssetPath(const std::string& assetPath, std::string& assetbundleName,
                                     std::string& assetName) const {
    auto it = pathLookup.find(assetPath);
    if (it == pathLookup.end()) {
        assetbundleName.clear();
        assetName.clear();
        return false;
    }
    assetbundleName = it->second.assetbundleName;
    assetName = it->second.assetName;
    return true;
}

const std::vector<std::string>& AssetsPathMapping::GetAllAssetNames(const std::string& assetbundleName) const {
    auto it = assetsLookup.find(assetbundleName);
    // Both branches refer to stored lists, so nothing is copied; a later Initialize that adds
    // paths to this bundle changes the caller's list and can invalidate its iterators.
    return it == assetsLookup.end() ? emptyList : it->second;
}

std::string AssetsPathMapping::GetAssetBundleName(const std::string& assetName) const {
    auto it = assetbundleLookup.find(assetName);
    return it == assetbundleLookup.end() ? std::string() : it->second;
}

}  // namespace AssetBundles
