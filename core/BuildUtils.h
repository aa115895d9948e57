#pragma once
// Names of the resource-update data files and folders, and the launch's version comparison.
#include <string>
#include <string_view>

class BuildUtils {
public:
    static constexpr const char* ManifestBundleName = "AssetBundles";
    static constexpr const char* ChannelNameFileName = "channel_name.bytes";
    static constexpr const char* ManifestFileName = "manifest.bytes";
    static constexpr const char* DownloadTempFolder = "AssetBundles-Cache";

    // True when targetVersion (major.minor.patch) is newer than sourceVersion, or either is 0.0.0.
    // Too few parts: false. A part that is not an integer: an error line and false.
    static bool CheckIsNewVersion(std::string_view sourceVersion, std::string_view targetVersion);
};
