/*
 * Answers questions about bundles and their dependencies from a loaded manifest object; its list
 * queries pass on only names that stay inside the bundle folder. Until LoadFromAssetbundle
 * succeeds, lists are empty and hashes are default values. Name lists are filtered once at load,
 * dependencies on each query. The bytes written to disk are kept separately and do not come from
 * the loaded object.
 */
#include "assets/Manifest.h"

#include <algorithm>

#include "assets/AssetBundleUtility.h"
#include "core/GameUtility.h"
#include "core/Logger.h"

namespace AssetBundles {

namespace {
std::vector<std::string> SafeOnly(std::vector<std::string> names) {
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& n) { return !AssetBundleUtility::IsSafeBundleName(n); }),
                names.end());
    return names;
}
}  // namespace

void Manifest::LoadFromAssetbundle(const std::shared_ptr<engine::AssetBundle>& assetbundle) {
    if (!assetbundle) {
        Logger::LogError("Manifest LoadFromAssetbundle assetbundle null!");
        return;
    }
    auto loaded = assetbundle->LoadAsset<engine::AssetBundleManifest>(assetName);
    if (!loaded) {
        Logger::LogError("Manifest LoadFromAssetbundle: no " + assetName + " in the bundle");
        return;
    }
    // Reached only on success, so a failed load leaves the previous manifest and its name lists in
    // use.
    manifest = loaded;
    // This pass only logs: refused names stay in the loaded object, and code reading it directly
    // still sees them.
    for (auto& e : manifest->entries()) {
        if (!AssetBundleUtility::IsSafeBundleName(e.name))
            Logger::LogError("Manifest refuses bundle name outside the bundle folder : " + e.name);
        for (auto& d : e.dependencies)
            if (!AssetBundleUtility::IsSafeBundleName(d))
                Logger::LogError("Manifest refuses dependency outside the bundle folder : " + d + " of " + e.name);
    }
    names_ = SafeOnly(manifest->GetAllAssetBundles());
    variants_ = SafeOnly(manifest->GetAllAssetBundlesWithVariant());
}

int Manifest::Length() const { return manifest ? static_cast<int>(names_.size()) : 0; }

const std::vector<std::string>& Manifest::GetAllAssetBundleNames() const { return manifest ? names_ : emptyStringArray; }

const std::vector<std::string>& Manifest::GetAllAssetBundlesWithVariant() const {
    return manifest ? variants_ : emptyStringArray;
}

std::vector<std::string> Manifest::GetAllDependencies(const std::string& assetbundleName) const {
    if (!manifest || !AssetBundleUtility::IsSafeBundleName(assetbundleName)) return {};
    return SafeOnly(manifest->GetAllDependencies(assetbundleName));
}

std::vector<std::string> Manifest::GetDirectDependencies(const std::string& assetbundleName) const {
    std::vector<std::string> deps;
    ForEachDirectDependency(assetbundleName, [&](const std::string& d) { deps.push_back(d); });
    return deps;
}

engine::Hash128 Manifest::GetAssetBundleHash(const std::string& name) const {
    return manifest ? manifest->GetAssetBundleHash(name) : engine::Hash128{};
}

void Manifest::SaveToDiskCahce() {
    // Without kept bytes nothing is written, so an existing file is not replaced by an empty one.
    if (manifestBytes.empty()) return;
    GameUtility::SafeWriteAllBytes(AssetBundleUtility::GetPersistentDataPath(assetbundleName_), manifestBytes);
}

std::vector<std::string> Manifest::CompareTo(const Manifest& otherManifest) const {
    std::vector<std::string> out;
    if (!otherManifest.manifest) return out;
    const auto& mine = GetAllAssetBundleNames();
    for (const auto& name : otherManifest.GetAllAssetBundleNames()) {
        // The comparison is one-way: with a at hash 1 and d here, and a at hash 2 and c there, the
        // result is a and c, while d is not reported. With no manifest loaded here, every name of
        // the other is returned.
        if (std::find(mine.begin(), mine.end(), name) == mine.end() ||
            GetAssetBundleHash(name) != otherManifest.GetAssetBundleHash(name))
            out.push_back(name);
    }
    return out;
}

}  // namespace AssetBundles
