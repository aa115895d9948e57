#include "assets/AssetBundleManager.h"

#include <algorithm>
#include <stdexcept>

#include "assets/AssetBundleConfig.h"
#include "assets/AssetBundleUtility.h"
#include "core/Logger.h"
#include "engine/Serialization.h"
#include "core/AppConst.h"

namespace AssetBundles {

namespace {

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void LogUnmapped(const std::string& assetPath) { Logger::LogError("No assetbundle at asset path :" + assetPath); }

// Scenes and templates name bundle assets by project path: the asset cache first, then any
// loaded bundle.
std::shared_ptr<engine::Object> ResolveBundleAsset(const std::string& path, std::string_view type) {
    auto* mgr = AssetBundleManager::Existing();
    if (!mgr) return nullptr;
    bool full = AssetBundleUtility::IsPackagePath(path);
    std::string package = full ? path.substr(AssetBundleUtility::PackagePathToAssetsPath("").size()) : path;
    if (auto a = mgr->GetAssetCache(package); a && (type.empty() || a->IsA(type))) return a;
    return engine::AssetBundle::FindInLoadedBundles(full ? path : AssetBundleUtility::PackagePathToAssetsPath(path), type);
}

}  // namespace

AssetBundleManager::AssetBundleManager() { tmpStringList.reserve(8); }

AssetBundleManager::~AssetBundleManager() = default;

const std::string& AssetBundleManager::ManifestBundleName() { return AssetBundleConfig::AssetBundlesFolderName; }

const std::string& AssetBundleManager::DownloadUrl() const { return URLSetting::SERVER_RESOURCE_URL(); }

const std::string& AssetBundleManager::ManifestUrl() const { return URLSetting::SERVER_MANIFEST_URL(); }

bool AssetBundleManager::IsProsessRunning() const {
    return !prosessingWebRequester.empty() || !prosessingAssetBundleAsyncLoader.empty() ||
           !prosessingAssetAsyncLoader.empty();
}

void AssetBundleManager::Init() {
    if (!engine::GetAssetResolver()) {
        engine::SetAssetResolver(ResolveBundleAsset);
        ownsResolver_ = true;
    }
}

void AssetBundleManager::OnDestroy() {
    if (ownsResolver_) engine::SetAssetResolver(nullptr);
    ownsResolver_ = false;
    // Operations still listed go back to their owners (or, for the service's own reads, to the pool).
    for (auto* r : webRequesterQueue) {
        Untrack(r);
        if (!r->noCache()) r->Release();
    }
    for (auto* r : prosessingWebRequester) {
        Untrack(r);
        if (!r->noCache()) r->Release();
    }
    for (auto* l : prosessingAssetBundleAsyncLoader) Untrack(l);
    for (auto* l : prosessingAssetAsyncLoader) Untrack(l);
    webRequesterQueue.clear();
    prosessingWebRequester.clear();
    prosessingAssetBundleAsyncLoader.clear();
    prosessingAssetAsyncLoader.clear();
    webRequesting.clear();
}

void AssetBundleManager::Untrack(ResourceAsyncOperation* op) {
    op->tracked_ = false;
    if (op->disposePending_) op->Release();
}

// ---------------------------------------------------------------- state and caches

void AssetBundleManager::SetAssetBundleResident(const std::string& assetbundleName, bool resident) {
    Logger::Log("SetAssetBundleResident : " + assetbundleName + ", " + (resident ? "True" : "False"));
    if (resident) assetbundleResident.insert(assetbundleName);
    else assetbundleResident.erase(assetbundleName);
}

bool AssetBundleManager::IsAssetBundleResident(const std::string& assetbundleName) const {
    return assetbundleResident.count(assetbundleName) > 0;
}

bool AssetBundleManager::IsAssetBundleLoaded(const std::string& assetbundleName) const {
    return assetbundlesCaching.count(assetbundleName) > 0;
}

std::shared_ptr<engine::AssetBundle> AssetBundleManager::GetAssetBundleCache(const std::string& assetbundleName) const {
    auto it = assetbundlesCaching.find(assetbundleName);
    return it == assetbundlesCaching.end() ? nullptr : it->second;
}

bool AssetBundleManager::IsAssetLoaded(const std::string& assetName) const { return assetsCaching.count(assetName) > 0; }

std::shared_ptr<engine::Object> AssetBundleManager::GetAssetCache(const std::string& assetName) const {
    auto it = assetsCaching.find(assetName);
    if (it == assetsCaching.end() || !it->second || it->second->IsDestroyed()) return nullptr;
    return it->second;
}

void AssetBundleManager::AddAssetCache(const std::string& assetName, std::shared_ptr<engine::Object> asset) {
    assetsCaching[assetName] = std::move(asset);
}

void AssetBundleManager::RemoveAssetCache(const std::string& assetName) { assetsCaching.erase(assetName); }

void AssetBundleManager::ClearAssetsCache() { assetsCaching.clear(); }

void AssetBundleManager::AddAssetbundleAssetsCache(const std::string& assetbundleName, const std::string& postfix) {
    auto it = assetbundlesCaching.find(assetbundleName);
    if (it == assetbundlesCaching.end()) {
        Logger::LogError("Try to add assets cache from unloaded assetbundle : " + assetbundleName);
        return;
    }
    if (!assetsPathMapping) return;
    std::shared_ptr<engine::AssetBundle> bundle = it->second;
    for (const std::string& name : assetsPathMapping->GetAllAssetNames(assetbundleName)) {
        if (assetsCaching.count(name)) continue;
        if (!postfix.empty() && !EndsWith(name, postfix)) continue;
        assetsCaching[name] = bundle ? bundle->LoadAsset(AssetBundleUtility::PackagePathToAssetsPath(name)) : nullptr;
    }
}

ResourceWebRequester* AssetBundleManager::GetAssetBundleAsyncCreater(const std::string& assetbundleName) const {
    auto it = webRequesting.find(assetbundleName);
    return it == webRequesting.end() ? nullptr : it->second;
}

bool AssetBundleManager::MapAssetPath(const std::string& assetPath, std::string& assetbundleName,
                                      std::string& assetName) const {
    if (!assetsPathMapping) {
        assetbundleName.clear();
        assetName.clear();
        return false;
    }
    return assetsPathMapping->MapAssetPath(assetPath, assetbundleName, assetName);
}

bool AssetBundleManager::IsCacheRes(const std::string& assetPath, std::string_view) {
    std::string bundle, asset;
    if (!MapAssetPath(assetPath, bundle, asset)) {
        LogUnmapped(assetPath);
        return false;
    }
    return IsAssetLoaded(asset);
}

void AssetBundleManager::AddAssetBundleCache(const std::string& name, std::shared_ptr<engine::AssetBundle> bundle, bool packaged) {
    if (bundle && packaged) packagedBundles_.insert(name);
    else packagedBundles_.erase(name);
    auto [it, added] = assetbundlesCaching.try_emplace(name, nullptr);
    it->second = std::move(bundle);
    if (!added) return;
    // With no loader waiting the name need not be kept: it counts as seen and dropped.
    if (prosessingAssetBundleAsyncLoader.empty()) {
        arrivalsBase_ += cacheArrivals_.size() + 1;
        cacheArrivals_.clear();
    } else {
        cacheArrivals_.push_back(name);
    }
}

void AssetBundleManager::TrimArrivals() {
    // Names every waiting loader has seen are dropped; with none waiting, all of them.
    uint64_t seen = arrivalsBase_ + cacheArrivals_.size();
    for (const AssetBundleAsyncLoader* l : prosessingAssetBundleAsyncLoader)
        if (!l->isOver) seen = std::min(seen, std::max(l->arrivalsSeen_, arrivalsBase_));
    const size_t drop = static_cast<size_t>(seen - arrivalsBase_);
    if (drop == 0) return;
    cacheArrivals_.erase(cacheArrivals_.begin(), cacheArrivals_.begin() + static_cast<std::ptrdiff_t>(drop));
    arrivalsBase_ = seen;
}

void AssetBundleManager::RemoveAssetBundleCache(const std::string& name) {
    assetbundlesCaching.erase(name);
    packagedBundles_.erase(name);
}

bool AssetBundleManager::IsPackagedAssetBundle(const std::string& assetbundleName) const {
    return packagedBundles_.count(assetbundleName) > 0;
}

// ---------------------------------------------------------------- reference counts

int AssetBundleManager::GetReferenceCount(const std::string& assetbundleName) const {
    auto it = assetbundleRefCount.find(assetbundleName);
    return it == assetbundleRefCount.end() ? 0 : it->second;
}

std::vector<std::string> AssetBundleManager::DependenciesOf(const std::string& assetbundleName) const {
    std::vector<std::string> deps;
    if (!manifest) return deps;
    for (auto& d : manifest->GetAllDependencies(assetbundleName))
        if (!d.empty() && d != assetbundleName) deps.push_back(d);
    return deps;
}

std::vector<std::string> AssetBundleManager::DirectDependenciesOf(const std::string& assetbundleName) const {
    std::vector<std::string> deps;
    if (!manifest) return deps;
    manifest->ForEachDirectDependency(assetbundleName, [&](const std::string& d) {
        if (d != assetbundleName && std::find(deps.begin(), deps.end(), d) == deps.end()) deps.push_back(d);
    });
    return deps;
}

const std::vector<std::string>* AssetBundleManager::CycleOf(const std::string& assetbundleName) const {
    if (!manifest) return nullptr;
    const std::shared_ptr<engine::AssetBundleManifest>& current = manifest->assetbundleManifest();
    if (cyclesFor_ != current) FindCycles();
    auto it = cycleOf_.find(assetbundleName);
    return it == cycleOf_.end() ? nullptr : &cycles_[it->second];
}

void AssetBundleManager::FindCycles() const {
    // Strongly connected components of the direct-dependency graph (Tarjan's method with an explicit
    // stack, so a long chain does not use the call stack). Groups of two or more are cycles.
    cyclesFor_ = manifest->assetbundleManifest();
    cycles_.clear();
    cycleOf_.clear();
    loggedCycles_.clear();
    const std::vector<std::string>& names = manifest->GetAllAssetBundleNames();
    std::unordered_map<std::string, int> id;
    for (const std::string& n : names) id.emplace(n, static_cast<int>(id.size()));
    std::vector<std::vector<int>> edges(names.size());
    for (const std::string& n : names)
        for (const std::string& d : DirectDependenciesOf(n))
            if (auto it = id.find(d); it != id.end()) edges[id[n]].push_back(it->second);
    const int n = static_cast<int>(names.size());
    std::vector<int> index(n, -1), low(n, 0);
    std::vector<char> onStack(n, 0);
    std::vector<int> stack;
    std::vector<std::pair<int, size_t>> walk;  // node, next edge to follow
    int next = 0;
    for (int root = 0; root < n; ++root) {
        if (index[root] >= 0) continue;
        walk.push_back({root, 0});
        index[root] = low[root] = next++;
        stack.push_back(root);
        onStack[root] = 1;
        while (!walk.empty()) {
            auto& [v, e] = walk.back();
            if (e < edges[v].size()) {
                const int w = edges[v][e++];
                if (index[w] < 0) {
                    index[w] = low[w] = next++;
                    stack.push_back(w);
                    onStack[w] = 1;
                    walk.push_back({w, 0});
                } else if (onStack[w]) {
                    low[v] = std::min(low[v], index[w]);
                }
                continue;
            }
            const int done = v;
            walk.pop_back();
            if (!walk.empty()) low[walk.back().first] = std::min(low[walk.back().first], low[done]);
            if (low[done] != index[done]) continue;
            std::vector<std::string> group;
            int w;
            do {
                w = stack.back();
                stack.pop_back();
                onStack[w] = 0;
                group.push_back(names[w]);
            } while (w != done);
            if (group.size() < 2) continue;
            std::sort(group.begin(), group.end());
            for (const std::string& member : group) cycleOf_[member] = cycles_.size();
            cycles_.push_back(std::move(group));
        }
    }
}

std::vector<std::string> AssetBundleManager::HeldDependenciesOf(const std::string& assetbundleName) {
    const std::vector<std::string>* cycle = CycleOf(assetbundleName);
    if (!cycle) return DirectDependenciesOf(assetbundleName);
    // The members of a cycle do not hold one another (they would never reach zero); each holds what
    // any member of the cycle depends on outside it, and the cycle unloads as one.
    const size_t at = cycleOf_.at(assetbundleName);
    if (loggedCycles_.insert(at).second) {
        std::string text;
        for (const std::string& m : *cycle) text += (text.empty() ? "" : ", ") + m;
        Logger::LogError("Cyclic assetbundle dependencies, loaded and unloaded together : " + text);
        // Script handlers of the line may have written files: the look-ups of a load start again.
        if (batchUrls_) batchUrls_->Forget();
    }
    std::vector<std::string> deps;
    for (const std::string& m : *cycle)
        for (const std::string& d : DirectDependenciesOf(m))
            if (!cycleOf_.count(d) || cycleOf_.at(d) != at)
                if (std::find(deps.begin(), deps.end(), d) == deps.end()) deps.push_back(d);
    return deps;
}

bool AssetBundleManager::HeldByCycle(const std::string& assetbundleName) const {
    const std::vector<std::string>* cycle = CycleOf(assetbundleName);
    if (!cycle) return false;
    for (const std::string& m : *cycle)
        if (GetReferenceCount(m) > 0) return true;
    return false;
}

int AssetBundleManager::IncreaseReferenceCount(const std::string& assetbundleName) {
    // The first hold makes the bundle hold its direct dependencies (which hold theirs in turn);
    // they are given back when it unloads. A list of work, not recursion: chains can be long.
    int first = 0;
    std::vector<std::string> work{assetbundleName};
    while (!work.empty()) {
        const std::string name = std::move(work.back());
        work.pop_back();
        const int count = ++assetbundleRefCount[name];
        if (first == 0) first = count;
        if (count != 1 || holdingDependencies_.count(name)) continue;
        std::vector<std::string> deps = HeldDependenciesOf(name);
        if (deps.empty()) continue;
        work.insert(work.end(), deps.begin(), deps.end());
        holdingDependencies_.emplace(name, std::move(deps));
    }
    return first;
}

int AssetBundleManager::DecreaseReferenceCount(const std::string& assetbundleName) {
    auto it = assetbundleRefCount.find(assetbundleName);
    int count = (it == assetbundleRefCount.end() ? 0 : it->second) - 1;
    if (count > 0) it->second = count;
    else if (it != assetbundleRefCount.end()) assetbundleRefCount.erase(it);
    return count;
}

void AssetBundleManager::ForgetMissingBundle(const std::string& assetbundleName) {
    auto it = assetbundlesCaching.find(assetbundleName);
    if (it == assetbundlesCaching.end() || it->second) return;
    assetbundlesCaching.erase(it);
    packagedBundles_.erase(assetbundleName);
    if (!assetsPathMapping) return;
    for (const std::string& name : assetsPathMapping->GetAllAssetNames(assetbundleName)) {
        auto a = assetsCaching.find(name);
        if (a != assetsCaching.end() && !a->second) assetsCaching.erase(a);
    }
}

// ---------------------------------------------------------------- loading

bool AssetBundleManager::CreateAssetBundleAsync(const std::string& assetbundleName) {
    if (IsAssetBundleLoaded(assetbundleName) || readsAfterPlainRequest_.count(assetbundleName)) return false;
    auto inFlight = webRequesting.find(assetbundleName);
    if (inFlight != webRequesting.end() && !inFlight->second->noCache()) return false;
    if (!AssetBundleUtility::IsSafeBundleName(assetbundleName)) {
        // A name that would read outside the bundle folder counts as a failed read.
        Logger::LogError("Refused assetbundle name outside the bundle folder : " + assetbundleName);
        AddAssetBundleCache(assetbundleName, nullptr);
        return false;
    }
    if (inFlight != webRequesting.end()) {
        // A plain request holds the key: the read follows once it ends.
        readsAfterPlainRequest_.insert(assetbundleName);
        IncreaseReferenceCount(assetbundleName);
        return true;
    }
    ResourceWebRequester* r = ResourceWebRequester::Get();
    r->Init(assetbundleName, batchUrls_ ? batchUrls_->Get(assetbundleName) : AssetBundleUtility::GetAssetBundleFileUrl(assetbundleName), false);
    webRequesting[assetbundleName] = r;
    webRequesterQueue.push_back(r);
    Track(r);
    IncreaseReferenceCount(assetbundleName);
    return true;
}

BaseAssetBundleAsyncLoader* AssetBundleManager::LoadAssetBundleAsync(const std::string& assetbundleName) {
    AssetBundleAsyncLoader* loader = AssetBundleAsyncLoader::Get();
    prosessingAssetBundleAsyncLoader.push_back(loader);
    Track(loader);
    std::vector<std::string> deps = DependenciesOf(assetbundleName);
    IncreaseReferenceCount(assetbundleName);  // the loader's hold
    // The bundle and its dependencies find their files in one go.
    AssetBundleFileUrls urls;
    batchUrls_ = &urls;
    struct EndBatch {
        AssetBundleFileUrls*& urls;
        ~EndBatch() { urls = nullptr; }
    } endBatch{batchUrls_};
    for (auto& d : deps) CreateAssetBundleAsync(d);
    loader->Init(assetbundleName, manifest ? &deps : nullptr);
    CreateAssetBundleAsync(assetbundleName);
    return loader;
}

BaseAssetAsyncLoader* AssetBundleManager::LoadAssetAsync(const std::string& assetPath, std::string_view) {
    std::string bundle, asset;
    if (!MapAssetPath(assetPath, bundle, asset)) {
        LogUnmapped(assetPath);
        return nullptr;
    }
    AssetAsyncLoader* loader = AssetAsyncLoader::Get();
    prosessingAssetAsyncLoader.push_back(loader);
    Track(loader);
    IncreaseReferenceCount(bundle);
    if (IsAssetLoaded(asset)) {
        loader->Init(asset, GetAssetCache(asset));
    } else {
        loader->Init(asset, LoadAssetBundleAsync(bundle));
    }
    return loader;
}

// ---------------------------------------------------------------- releasing

void AssetBundleManager::TryUnloadAsset(const std::string& assetPath, bool unloadAssetBundle) {
    std::string bundle, asset;
    if (!MapAssetPath(assetPath, bundle, asset)) {
        LogUnmapped(assetPath);
        return;
    }
    if (unloadAssetBundle) UnloadAssetBundleForName(asset, bundle);
}

void AssetBundleManager::TryUnloadAssetBundle(const std::string& assetPath) {
    std::string bundle, asset;
    if (!MapAssetPath(assetPath, bundle, asset)) {
        LogUnmapped(assetPath);
        return;
    }
    UnloadAssetBundleForName(asset, bundle);
}

void AssetBundleManager::UnloadAssetBundleForName(const std::string& assetName, const std::string& assetbundleName) {
    if (GetReferenceCount(assetbundleName) <= 0) {
        Logger::LogWarning("尝试卸载引用计数为0的AssetBundle {0}", {assetbundleName});
        return;
    }
    if (DecreaseReferenceCount(assetbundleName) > 0) return;
    if (UnloadAssetBundle(assetbundleName, false, false, true)) RemoveAssetCache(assetName);
}

bool AssetBundleManager::UnloadAssetBundle(const std::string& assetbundleName, bool unloadResident,
                                           bool unloadAllLoadedObjects, bool unloadDependencies) {
    // Releasing a bundle's holds may bring its dependencies to zero, and theirs: a list of work, not
    // recursion, so a long chain does not use the call stack.
    // Only the bundle asked for may keep its holds (unloadDependencies false); every bundle that goes
    // because of it gives its holds back.
    bool answer = false;
    bool first = true;
    std::vector<std::string> work{assetbundleName};
    std::set<std::string> seen;  // members of cycles gone
    while (!work.empty()) {
        const std::string name = std::move(work.back());
        work.pop_back();
        const bool accepted = UnloadOne(name, unloadResident, unloadAllLoadedObjects);
        const bool releaseHolds = unloadDependencies || !first;
        if (first) answer = accepted;
        first = false;
        if (!accepted) continue;
        // The rest of a cycle was kept for this bundle: it goes too.
        if (const std::vector<std::string>* cycle = CycleOf(name)) {
            seen.insert(name);
            for (const std::string& m : *cycle)
                if (!seen.count(m) && GetReferenceCount(m) <= 0 && (IsAssetBundleLoaded(m) || holdingDependencies_.count(m)))
                    work.push_back(m);
        }
        if (!releaseHolds) continue;
        auto held = holdingDependencies_.find(name);
        if (held == holdingDependencies_.end()) continue;
        std::vector<std::string> deps = std::move(held->second);
        holdingDependencies_.erase(held);
        for (const std::string& d : deps)
            if (DecreaseReferenceCount(d) <= 0) work.push_back(d);
    }
    return answer;
}

bool AssetBundleManager::UnloadOne(const std::string& assetbundleName, bool unloadResident, bool unloadAllLoadedObjects) {
    if (GetReferenceCount(assetbundleName) > 0 || HeldByCycle(assetbundleName)) return false;
    // A failed read is not kept: the next load of the bundle reads it again.
    ForgetMissingBundle(assetbundleName);
    if (IsAssetBundleResident(assetbundleName) && !unloadResident) return false;
    if (auto bundle = GetAssetBundleCache(assetbundleName); bundle && !pendingUnload_.count(assetbundleName)) {
        pendingUnload_.insert(assetbundleName);
        if (!delayedUnloadRoutine_ || delayedUnloadRoutine_->done()) {
            // Unloads left by a routine that was stopped are not done, as they never were.
            delayedUnloads_.clear();
            delayedUnloads_.push_back({assetbundleName, std::move(bundle), unloadAllLoadedObjects});
            delayedUnloadRoutine_ = StartCoroutine(DelayUnloadAssetBundles());
        } else {
            delayedUnloads_.push_back({assetbundleName, std::move(bundle), unloadAllLoadedObjects});
        }
    }
    return true;
}

engine::Routine AssetBundleManager::DelayUnloadAssetBundles() {
    co_await engine::WaitForEndOfFrame{};
    std::vector<DelayedUnload> unloads;
    unloads.swap(delayedUnloads_);
    for (const DelayedUnload& u : unloads) DelayUnloadAssetBundle(u);
}

void AssetBundleManager::DelayUnloadAssetBundle(const DelayedUnload& unload) {
    const std::string& assetbundleName = unload.assetbundleName;
    const std::shared_ptr<engine::AssetBundle>& assetbundle = unload.assetbundle;
    const bool unloadAllLoadedObjects = unload.unloadAllLoadedObjects;
    pendingUnload_.erase(assetbundleName);
    if (GetReferenceCount(assetbundleName) > 0 || HeldByCycle(assetbundleName)) return;
    assetbundle->Unload(unloadAllLoadedObjects);
    if (GetAssetBundleCache(assetbundleName) == assetbundle) RemoveAssetBundleCache(assetbundleName);
    // Destroyed assets leave the cache, so that a later load reads them again.
    if (unloadAllLoadedObjects && assetsPathMapping) {
        for (const std::string& name : assetsPathMapping->GetAllAssetNames(assetbundleName)) {
            auto a = assetsCaching.find(name);
            if (a != assetsCaching.end() && a->second && a->second->IsDestroyed()) assetsCaching.erase(a);
        }
    }
}

bool AssetBundleManager::UnloadUnusedAssetBundle(const std::string& assetbundleName, bool unloadAllLoadedObjects,
                                                 bool unloadDependencies) {
    if (GetReferenceCount(assetbundleName) > 0) return false;
    Logger::Assert(IsAssetBundleResident(assetbundleName), "Only resident abs can exist with ref count 0 !!!");
    return UnloadAssetBundle(assetbundleName, true, unloadAllLoadedObjects, unloadDependencies);
}

int AssetBundleManager::UnloadAllUnusedResidentAssetBundles(bool unloadAllLoadedObjects, bool unloadDependencies) {
    // Resident bundles that are loaded, not counted and not already on their way out.
    int total = 0;
    while (true) {
        tmpStringList.clear();
        for (const std::string& name : assetbundleResident)
            if (GetReferenceCount(name) <= 0 && GetAssetBundleCache(name) && !pendingUnload_.count(name))
                tmpStringList.push_back(name);
        int released = 0;
        for (const std::string& name : std::vector<std::string>(tmpStringList)) {
            Logger::Assert(IsAssetBundleResident(name), "Only resident abs can exist with ref count 0 !!!");
            if (UnloadAssetBundle(name, true, unloadAllLoadedObjects, unloadDependencies)) ++released;
        }
        tmpStringList.clear();
        if (released == 0) break;
        total += released;
    }
    return total;
}

// ---------------------------------------------------------------- plain requests

ResourceWebRequester* AssetBundleManager::TryQueuePlainRequest(const std::string& key, const std::string& url) {
    if (webRequesting.count(key) || readsAfterPlainRequest_.count(key)) {
        Logger::LogError("A request is already in flight for : " + key);
        return nullptr;
    }
    ResourceWebRequester* r = ResourceWebRequester::Get();
    r->Init(key, url, true);
    webRequesting[key] = r;
    webRequesterQueue.push_back(r);
    Track(r);
    return r;
}

ResourceWebRequester* AssetBundleManager::QueuePlainRequest(const std::string& key, const std::string& url) {
    ResourceWebRequester* r = TryQueuePlainRequest(key, url);
    if (!r) throw std::runtime_error("A request is already in flight for : " + key);
    return r;
}

// Local reads stay inside the bundle folder, as bundle reads do.
void AssetBundleManager::CheckLocalName(const std::string& name) {
    if (AssetBundleUtility::IsSafeBundleName(name)) return;
    Logger::LogError("Refused file name outside the bundle folder : " + name);
    throw std::invalid_argument("Refused file name outside the bundle folder : " + name);
}

ResourceWebRequester* AssetBundleManager::DownloadWebResourceAsync(const std::string& url) {
    return QueuePlainRequest(url, url);
}

ResourceWebRequester* AssetBundleManager::DownloadManifestAsync(const std::string& filePath) {
    if (ManifestUrl().empty()) {
        Logger::LogError("You should set download url first!!!");
        return nullptr;
    }
    return QueuePlainRequest(filePath, ManifestUrl() + filePath);
}

ResourceWebRequester* AssetBundleManager::DownloadAssetFileAsync(const std::string& filePath) {
    if (DownloadUrl().empty()) {
        Logger::LogError("You should set download url first!!!");
        return nullptr;
    }
    return QueuePlainRequest(filePath, DownloadUrl() + filePath);
}

ResourceWebRequester* AssetBundleManager::DownloadAssetBundleAsync(const std::string& filePath) {
    return DownloadAssetFileAsync(filePath);
}

ResourceWebRequester* AssetBundleManager::RequestAssetFileAsync(const std::string& filePath, bool streamingAssetsOnly) {
    CheckLocalName(filePath);
    return QueuePlainRequest(filePath, streamingAssetsOnly ? AssetBundleUtility::GetStreamingAssetsFilePath(filePath)
                                                           : AssetBundleUtility::GetAssetBundleFileUrl(filePath));
}

ResourceWebRequester* AssetBundleManager::RequestAssetBundleAsync(const std::string& assetbundleName) {
    CheckLocalName(assetbundleName);
    return QueuePlainRequest(assetbundleName, AssetBundleUtility::GetAssetBundleFileUrl(assetbundleName));
}

// ---------------------------------------------------------------- start-up and clean-up

engine::Routine AssetBundleManager::Initialize() {
    // A call while another runs waits for that one, whose manifest and map the service keeps.
    if (*initializing_) {
        std::shared_ptr<bool> running = initializing_;
        while (*running) co_await engine::NextFrame{};
        co_return;
    }
    struct Running {
        std::shared_ptr<bool> flag;
        ~Running() { *flag = false; }
    } running{initializing_};
    *initializing_ = true;
    manifest = std::make_shared<Manifest>();
    assetsPathMapping = std::make_shared<AssetsPathMapping>();
    std::shared_ptr<Manifest> m = manifest;
    std::shared_ptr<AssetsPathMapping> map = assetsPathMapping;
    ResourceWebRequester* manifestRequest = TryQueuePlainRequest(m->AssetbundleName(), AssetBundleUtility::GetAssetBundleFileUrl(m->AssetbundleName()));
    ResourceWebRequester* mapRequest = TryQueuePlainRequest(map->AssetbundleName(), AssetBundleUtility::GetAssetBundleFileUrl(map->AssetbundleName()));
    std::shared_ptr<engine::AssetBundle> bundle;
    if (manifestRequest) {
        auto wait = manifestRequest->Wait();
        co_await std::move(wait);
        bundle = manifestRequest->assetbundle();
    }
    m->LoadFromAssetbundle(bundle);
    if (bundle) bundle->Unload(false);
    if (manifestRequest) manifestRequest->Dispose();

    bundle.reset();
    if (mapRequest) {
        auto wait = mapRequest->Wait();
        co_await std::move(wait);
        bundle = mapRequest->assetbundle();
    }
    if (bundle) {
        if (auto text = bundle->LoadAsset<engine::TextAsset>(map->AssetName())) map->Initialize(text->text());
        bundle->Unload(true);
    }
    if (mapRequest) mapRequest->Dispose();
}

engine::Routine AssetBundleManager::Cleanup() {
    while (IsProsessRunning()) co_await engine::NextFrame{};
    assetsCaching.clear();
    for (auto& [name, bundle] : assetbundlesCaching)
        if (bundle) bundle->Unload(false);
    assetbundlesCaching.clear();
    packagedBundles_.clear();
    assetbundleRefCount.clear();
    assetbundleResident.clear();
    holdingDependencies_.clear();
    pendingUnload_.clear();
}

// ---------------------------------------------------------------- per-frame pass

void AssetBundleManager::Update() {
    UpdateRequests();
    UpdateBundleLoaders();
    UpdateAssetLoaders();
}

void AssetBundleManager::UpdateRequests() {
    // A plain request that ends (or that its owner gave up before it started) frees its key; a bundle
    // read waiting for that key is queued then.
    auto endPlain = [this](ResourceWebRequester* r) {
        const std::string key = r->assetbundleName();
        if (auto it = webRequesting.find(key); it != webRequesting.end() && it->second == r) webRequesting.erase(it);
        Untrack(r);
        if (readsAfterPlainRequest_.erase(key)) {
            ResourceWebRequester* read = ResourceWebRequester::Get();
            read->Init(key, AssetBundleUtility::GetAssetBundleFileUrl(key), false);
            webRequesting[key] = read;
            webRequesterQueue.push_back(read);
            Track(read);
        }
    };

    for (size_t i = prosessingWebRequester.size(); i-- > 0;) {
        ResourceWebRequester* r = prosessingWebRequester[i];
        // A plain request its owner gave up is dropped (and its read stopped) at once.
        bool givenUp = r->noCache() && r->disposePending_;
        if (!givenUp) r->Update();
        if (!givenUp && !r->IsDone()) continue;
        prosessingWebRequester.erase(prosessingWebRequester.begin() + static_cast<std::ptrdiff_t>(i));
        if (r->noCache()) {
            endPlain(r);
            continue;
        }
        const std::string name = r->assetbundleName();
        if (auto it = webRequesting.find(name); it != webRequesting.end() && it->second == r) webRequesting.erase(it);
        std::shared_ptr<engine::AssetBundle> bundle = r->assetbundle();
        AddAssetBundleCache(name, bundle, r->readPackagedCopy());
        int count = DecreaseReferenceCount(name);
        Logger::Assert(count > 0 || HeldByCycle(name), "AssetBundle creater done but no one need it!!!");
        if (count <= 0) UnloadAssetBundle(name, false, false, true);
        r->tracked_ = false;
        r->Release();
    }

    while (static_cast<int>(prosessingWebRequester.size()) < MAX_ASSETBUNDLE_CREATE_NUM && !webRequesterQueue.empty()) {
        ResourceWebRequester* r = webRequesterQueue.front();
        webRequesterQueue.pop_front();
        if (r->disposePending_ && r->noCache()) {
            endPlain(r);
            continue;
        }
        r->disposePending_ = false;  // a bundle read belongs to the service, which releases it when done
        r->Start();
        prosessingWebRequester.push_back(r);
    }
}

void AssetBundleManager::UpdateBundleLoaders() {
    for (size_t i = prosessingAssetBundleAsyncLoader.size(); i-- > 0;) {
        if (i >= prosessingAssetBundleAsyncLoader.size()) continue;
        AssetBundleAsyncLoader* l = prosessingAssetBundleAsyncLoader[i];
        l->Update();
        if (!l->IsDone()) continue;
        prosessingAssetBundleAsyncLoader.erase(prosessingAssetBundleAsyncLoader.begin() + static_cast<std::ptrdiff_t>(i));
        const std::string name = l->assetbundleName();
        Untrack(l);
        if (DecreaseReferenceCount(name) <= 0) UnloadAssetBundle(name, false, false, true);
    }
    if (!cacheArrivals_.empty()) TrimArrivals();
}

void AssetBundleManager::UpdateAssetLoaders() {
    for (size_t i = prosessingAssetAsyncLoader.size(); i-- > 0;) {
        if (i >= prosessingAssetAsyncLoader.size()) continue;
        AssetAsyncLoader* l = prosessingAssetAsyncLoader[i];
        l->Update();
        if (!l->IsDone()) continue;
        prosessingAssetAsyncLoader.erase(prosessingAssetAsyncLoader.begin() + static_cast<std::ptrdiff_t>(i));
        Untrack(l);
    }
}

}  // namespace AssetBundles
