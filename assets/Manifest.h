#pragma once
// The dependency manifest of the bundles, read from the manifest bundle "AssetBundles".
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetBundleUtility.h"
#include "engine/AssetBundle.h"

namespace AssetBundles {

class Manifest {
public:
    static inline const std::string assetName = "AssetBundleManifest";

    // Loads "AssetBundleManifest" from the bundle. Bundle names that would leave the bundle folder
    // are logged and left out of every answer.
    void LoadFromAssetbundle(const std::shared_ptr<engine::AssetBundle>& assetbundle);
    const std::shared_ptr<engine::AssetBundleManifest>& assetbundleManifest() const { return manifest; }
    const std::string& AssetbundleName() const { return assetbundleName_; }
    int Length() const;

    const std::vector<std::string>& GetAllAssetBundleNames() const;
    const std::vector<std::string>& GetAllAssetBundlesWithVariant() const;
    std::vector<std::string> GetAllDependencies(const std::string& assetbundleName) const;
    std::vector<std::string> GetDirectDependencies(const std::string& assetbundleName) const;
    // Calls visit(const std::string&) for each direct dependency GetDirectDependencies lists, in
    // order, read in place.
    template <class Visit>
    void ForEachDirectDependency(const std::string& assetbundleName, Visit&& visit) const {
        if (!manifest || !AssetBundleUtility::IsSafeBundleName(assetbundleName)) return;
        const std::vector<std::string>* direct = manifest->DirectDependenciesOf(assetbundleName);
        if (!direct) return;
        for (const std::string& d : *direct)
            if (AssetBundleUtility::IsSafeBundleName(d)) visit(d);
    }
    engine::Hash128 GetAssetBundleHash(const std::string& name) const;

    void SaveBytes(std::vector<uint8_t> bytes) { manifestBytes = std::move(bytes); }
    // Writes the kept bytes to the writable "AssetBundles/AssetBundles".
    void SaveToDiskCahce();
    // Bundles that other has and this manifest lacks or holds with another hash.
    std::vector<std::string> CompareTo(const Manifest& otherManifest) const;

private:
    std::shared_ptr<engine::AssetBundleManifest> manifest;
    std::vector<uint8_t> manifestBytes;
    const std::vector<std::string> emptyStringArray{};
    std::string assetbundleName_ = "AssetBundles";
    std::vector<std::string> names_, variants_;
};

}  // namespace AssetBundles
