#pragma once
// Bundle names and bundle file locations. A bundle named N is the file N in the "AssetBundles"
// folder of the writable data folder (an updated copy) or else of the packaged data folder.
#include <string>
#include <string_view>

namespace AssetBundles {

class AssetBundleUtility {
public:
    static std::string GetStreamingAssetsFilePath(const std::string& assetPath = {});
    static std::string GetStreamingAssetsDataPath(const std::string& assetPath = {});
    static std::string GetPersistentDataPath(const std::string& assetPath = {});
    static std::string GetPersistentFilePath(const std::string& assetPath = {});
    static bool CheckPersistentFileExsits(const std::string& filePath);
    // The writable copy's "file://" URL when it exists, else the packaged file's plain path.
    static std::string GetAssetBundleFileUrl(const std::string& filePath);

    // "Assets/AssetsPackage/" + assetPath.
    static std::string PackagePathToAssetsPath(const std::string& assetPath);
    static bool IsPackagePath(std::string_view assetPath);
    // The path without "Assets/AssetsPackage/"; another path is logged and answered unchanged.
    static std::string AssetsPathToPackagePath(const std::string& assetPath);
    // Blanks removed, dots as "_", ".assetbundle" appended, lower case; "" for an empty path.
    static std::string AssetBundlePathToAssetBundleName(const std::string& assetPath);

    // A bundle name that stays inside the bundle folder: not empty, not absolute, no "..".
    static bool IsSafeBundleName(std::string_view name);
};

}  // namespace AssetBundles
