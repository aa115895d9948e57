#pragma once
// Names of the bundle layout.
#include <string>

namespace AssetBundles {

class AssetBundleConfig {
public:
    static inline const std::string AssetBundlesFolderName = "AssetBundles";
    static inline const std::string AssetBundleSuffix = ".assetbundle";
    static inline const std::string AssetsFolderName = "AssetsPackage";
    static inline const std::string AssetsPathMapFileName = "AssetsMap.bytes";
};

}  // namespace AssetBundles
