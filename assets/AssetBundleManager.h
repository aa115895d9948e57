#pragma once
// The asset bundle service: maps package paths to bundles, loads bundles with their dependencies
// (at most five reads at a time, the writable folder's copy before the packaged one), caches
// bundles and assets, counts references per bundle and unloads a bundle at count zero at the end
// of the frame unless it is resident. Also hands out plain file and server requests.
//
// Reference counts: a load of an asset or a bundle holds its bundle until it is released; a queued
// bundle read holds its bundle until the read ends; and every bundle holds each of its direct
// dependencies once from the moment its own count leaves zero until its unload goes ahead at count
// zero, so the whole dependency tree stays loaded exactly as long as something needs it.
//
// Main thread only.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "assets/AssetBundleUtility.h"
#include "assets/AssetsPathMapping.h"
#include "assets/Manifest.h"
#include "assets/ResourceAsyncOperation.h"
#include "core/MonoSingleton.h"
#include "engine/AssetBundle.h"

namespace AssetBundles {

class AssetBundleManager : public MonoSingleton<AssetBundleManager> {
    GLYPH_OBJECT(AssetBundleManager, MonoBehaviour)
public:
    static constexpr int MAX_ASSETBUNDLE_CREATE_NUM = 5;

    AssetBundleManager();
    ~AssetBundleManager() override;

    static const std::string& ManifestBundleName();
    // Null until Initialize runs; each Initialize makes new ones.
    const std::shared_ptr<Manifest>& curManifest() const { return manifest; }
    const std::string& DownloadUrl() const;
    const std::string& ManifestUrl() const;
    bool IsProsessRunning() const;

    void SetAssetBundleEncryptKey(const std::string& key) {}
    void TestHotfix() {}

    void SetAssetBundleResident(const std::string& assetbundleName, bool resident);
    bool IsAssetBundleResident(const std::string& assetbundleName) const;
    bool IsAssetBundleLoaded(const std::string& assetbundleName) const;
    std::shared_ptr<engine::AssetBundle> GetAssetBundleCache(const std::string& assetbundleName) const;
    // Whether the cached bundle was read from the packaged data folder (shipped with the host);
    // false for a copy from the writable folder (a download) and for a bundle not cached.
    bool IsPackagedAssetBundle(const std::string& assetbundleName) const;
    bool IsAssetLoaded(const std::string& assetName) const;
    // The cached asset; nullptr when not cached, cached as missing, or destroyed.
    std::shared_ptr<engine::Object> GetAssetCache(const std::string& assetName) const;
    void AddAssetCache(const std::string& assetName, std::shared_ptr<engine::Object> asset);
    void RemoveAssetCache(const std::string& assetName);
    void ClearAssetsCache();
    void AddAssetbundleAssetsCache(const std::string& assetbundleName, const std::string& postfix = {});
    ResourceWebRequester* GetAssetBundleAsyncCreater(const std::string& assetbundleName) const;
    // False (both outputs empty) for an unmapped path, also before Initialize.
    bool MapAssetPath(const std::string& assetPath, std::string& assetbundleName, std::string& assetName) const;
    bool IsCacheRes(const std::string& assetPath, std::string_view assetType = {});

    // Routines to run and wait for: comp->StartCoroutine(mgr->Initialize()) or co_await mgr->Initialize().
    engine::Routine Initialize();
    engine::Routine Cleanup();

    // nullptr for an unmapped path. The type is accepted and not used.
    BaseAssetAsyncLoader* LoadAssetAsync(const std::string& assetPath, std::string_view assetType = {});
    BaseAssetBundleAsyncLoader* LoadAssetBundleAsync(const std::string& assetbundleName);
    void TryUnloadAsset(const std::string& assetPath, bool unloadAssetBundle = false);
    void TryUnloadAssetBundle(const std::string& assetPath);
    bool UnloadUnusedAssetBundle(const std::string& assetbundleName, bool unloadAllLoadedObjects = false,
                                 bool unloadDependencies = true);
    int UnloadAllUnusedResidentAssetBundles(bool unloadAllLoadedObjects = false, bool unloadDependencies = true);

    // Plain requests, read and disposed by the caller. An error line and a raised error when a
    // request under the same key is already in flight or a local name leaves the bundle folder;
    // nullptr and an error line for server downloads without a base address.
    ResourceWebRequester* DownloadWebResourceAsync(const std::string& url);
    ResourceWebRequester* DownloadManifestAsync(const std::string& filePath);
    ResourceWebRequester* DownloadAssetFileAsync(const std::string& filePath);
    ResourceWebRequester* DownloadAssetBundleAsync(const std::string& filePath);
    ResourceWebRequester* RequestAssetFileAsync(const std::string& filePath, bool streamingAssetsOnly = true);
    ResourceWebRequester* RequestAssetBundleAsync(const std::string& assetbundleName);

    // Reference count of a bundle (0 when absent).
    int GetReferenceCount(const std::string& assetbundleName) const;
    // Bundle names currently held, by name (tests, tools).
    std::map<std::string, int> referenceCounts() const {
        return std::map<std::string, int>(assetbundleRefCount.begin(), assetbundleRefCount.end());
    }
    size_t queuedRequestCount() const { return webRequesterQueue.size(); }
    size_t runningRequestCount() const { return prosessingWebRequester.size(); }

protected:
    void Init() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool CreateAssetBundleAsync(const std::string& assetbundleName);
    void UnloadAssetBundleForName(const std::string& assetName, const std::string& assetbundleName);
    bool UnloadAssetBundle(const std::string& assetbundleName, bool unloadResident = false,
                           bool unloadAllLoadedObjects = false, bool unloadDependencies = true);
    // The unloads asked for in a frame, done at its end by one routine in the order asked.
    struct DelayedUnload {
        std::string assetbundleName;
        std::shared_ptr<engine::AssetBundle> assetbundle;
        bool unloadAllLoadedObjects;
    };
    engine::Routine DelayUnloadAssetBundles();
    void DelayUnloadAssetBundle(const DelayedUnload& unload);
    void AddAssetBundleCache(const std::string& name, std::shared_ptr<engine::AssetBundle> bundle, bool packaged = false);
    void RemoveAssetBundleCache(const std::string& name);

    int IncreaseReferenceCount(const std::string& assetbundleName);
    int DecreaseReferenceCount(const std::string& assetbundleName);
    // Dependencies of a bundle as the holds use them (all levels, no empty names, not itself).
    std::vector<std::string> DependenciesOf(const std::string& assetbundleName) const;
    std::vector<std::string> DirectDependenciesOf(const std::string& assetbundleName) const;
    // What a bundle holds once counted: its direct dependencies; for a member of a dependency cycle,
    // what the cycle depends on outside itself.
    std::vector<std::string> HeldDependenciesOf(const std::string& assetbundleName);
    // The sorted members of the dependency cycle a bundle is part of, or nullptr.
    const std::vector<std::string>* CycleOf(const std::string& assetbundleName) const;
    void FindCycles() const;
    // A member of a cycle stays while any member of it is counted.
    bool HeldByCycle(const std::string& assetbundleName) const;
    // UnloadAssetBundle's steps for one bundle, without its dependencies; true when it goes.
    bool UnloadOne(const std::string& assetbundleName, bool unloadResident, bool unloadAllLoadedObjects);
    // A bundle cached as missing is forgotten with the missing assets it left in the asset cache.
    void ForgetMissingBundle(const std::string& assetbundleName);
    // A plain request under key; nullptr and an error line when the key is in flight.
    ResourceWebRequester* TryQueuePlainRequest(const std::string& key, const std::string& url);
    // The same, raising the error to the caller.
    ResourceWebRequester* QueuePlainRequest(const std::string& key, const std::string& url);
    // Raises (with an error line) for a name that would read outside the bundle folder.
    static void CheckLocalName(const std::string& name);
    void Track(ResourceAsyncOperation* op) { op->tracked_ = true; }
    // Stops driving an operation; recycles it when its owner disposed it meanwhile.
    void Untrack(ResourceAsyncOperation* op);

    // The file look-ups of one LoadAssetBundleAsync (nullptr outside it).
    AssetBundleFileUrls* batchUrls_ = nullptr;

    void UpdateRequests();
    void UpdateBundleLoaders();
    void UpdateAssetLoaders();

    std::shared_ptr<Manifest> manifest;
    std::shared_ptr<AssetsPathMapping> assetsPathMapping;
    std::set<std::string> assetbundleResident;
    std::unordered_map<std::string, std::shared_ptr<engine::AssetBundle>> assetbundlesCaching;
    std::unordered_set<std::string> packagedBundles_;  // cached bundles read from the packaged data folder
    // Names in the order they entered assetbundlesCaching, for the bundle loaders still waiting
    // (AssetBundleAsyncLoader::Update); arrivalsBase_ counts the names dropped from the front.
    friend class AssetBundleAsyncLoader;
    std::vector<std::string> cacheArrivals_;
    uint64_t arrivalsBase_ = 0;
    void TrimArrivals();
    std::unordered_map<std::string, int> assetbundleRefCount;
    std::unordered_map<std::string, std::shared_ptr<engine::Object>> assetsCaching;
    std::unordered_map<std::string, ResourceWebRequester*> webRequesting;
    std::deque<ResourceWebRequester*> webRequesterQueue;
    std::vector<ResourceWebRequester*> prosessingWebRequester;
    std::vector<AssetBundleAsyncLoader*> prosessingAssetBundleAsyncLoader;
    std::vector<AssetAsyncLoader*> prosessingAssetAsyncLoader;
    std::vector<std::string> tmpStringList;

    // Bundles that hold their dependencies, with the list they took the holds on.
    std::unordered_map<std::string, std::vector<std::string>> holdingDependencies_;
    // Bundles whose unload waits for the end of the frame.
    std::unordered_set<std::string> pendingUnload_;
    std::vector<DelayedUnload> delayedUnloads_;
    std::shared_ptr<engine::Coroutine> delayedUnloadRoutine_;
    // Bundle reads asked for while a plain request under the same key runs; queued when it ends.
    std::set<std::string> readsAfterPlainRequest_;
    bool ownsResolver_ = false;
    // True while an Initialize runs (shared with its routine, which may outlive a stopped service).
    std::shared_ptr<bool> initializing_ = std::make_shared<bool>(false);

    // Dependency cycles of the manifest they were found in.
    mutable std::shared_ptr<engine::AssetBundleManifest> cyclesFor_;
    mutable std::vector<std::vector<std::string>> cycles_;
    mutable std::unordered_map<std::string, size_t> cycleOf_;
    mutable std::set<size_t> loggedCycles_;
};

}  // namespace AssetBundles
