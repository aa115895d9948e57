#pragma once
// Bundle names and bundle file locations. A bundle named N is the file N in the "AssetBundles"
// folder of the writable data folder (an updated copy) or else of the packaged data folder.
#include <string>
#include <string_view>
#include <vector>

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

// GetAssetBundleFileUrl for many names asked in a row (a bundle and its dependencies): the folder
// paths are built once, and a folder of the writable bundle folder found absent (or the bundle
// folder itself) answers "no writable copy" for every later name under it without a file look-up.
// A path below a missing folder cannot exist, so each answer is the one a look-up of its own file
// would give at the moment the folder was found absent. Call Forget when other code may have run
// between two look-ups (a log line reaches script handlers), so that later answers look again.
class AssetBundleFileUrls {
public:
    std::string Get(const std::string& name);
    bool HasPersistentCopy(const std::string& name);
    void Forget() { folders_.clear(); }

private:
    enum class State { Seen, Present, Absent };
    struct Folder {
        std::string path;  // below the writable bundle folder; "" for that folder itself
        State state;       // Seen: a name of it was looked up, the folder itself not yet
    };
    bool started_ = false;
    std::string persistentDir_;
    std::string streamingDir_;
    std::vector<Folder> folders_;
    std::string path_;  // scratch
};

}  // namespace AssetBundles
