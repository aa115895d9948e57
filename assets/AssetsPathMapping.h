#pragma once
// The path map: which bundle holds each package path. Its text ("AssetsMap.bytes") has one line per
// asset: bundle name, ",", package path.
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace AssetBundles {

struct ResourcesMapItem {
    std::string assetbundleName;
    std::string assetName;
};

class AssetsPathMapping {
public:
    static inline const std::string PATTREN = ",";

    AssetsPathMapping();

    // Adds the entries of a map text. A line without a comma, a bundle name that would leave the
    // bundle folder and a package path listed a second time are each logged and skipped.
    void Initialize(const std::string& content);
    // True when the package path is mapped; else false and both outputs empty.
    bool MapAssetPath(const std::string& assetPath, std::string& assetbundleName, std::string& assetName) const;
    // Package paths of a bundle in map order; an empty list for a bundle the map does not name.
    const std::vector<std::string>& GetAllAssetNames(const std::string& assetbundleName) const;
    // Bundle of a package path, or "".
    std::string GetAssetBundleName(const std::string& assetName) const;

    const std::string& AssetbundleName() const { return assetbundleName_; }
    const std::string& AssetName() const { return assetName_; }

private:
    std::unordered_map<std::string, ResourcesMapItem> pathLookup;
    std::unordered_map<std::string, std::vector<std::string>> assetsLookup;
    std::unordered_map<std::string, std::string> assetbundleLookup;
    const std::vector<std::string> emptyList{};
    std::string assetbundleName_;
    std::string assetName_;
};

}  // namespace AssetBundles
