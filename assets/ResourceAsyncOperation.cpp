/*
 * Runs the three pooled operations of the bundle service: reading a file or URL, waiting for a
 * bundle with its dependencies, and waiting for one asset. Each is taken with Get, armed with Init
 * and moved on by Update until IsDone; the requester also needs Start after Init. An asset loader
 * watches a bundle loader, which in turn watches the manager's bundle cache and its list of
 * arrivals. Dispose clears and pools an object at once, unless the manager still tracks it; then
 * the release is only marked as pending.
 */
#include "assets/ResourceAsyncOperation.h"

#include <algorithm>
#include <filesystem>

#include "assets/AssetBundleManager.h"
#include "assets/AssetBundleUtility.h"
#include "core/Logger.h"
#include "engine/Application.h"

namespace AssetBundles {

namespace {
// Built on first use, so the pool exists whenever Get is first called, whatever the order of
// static initialisation. It owns its objects; callers hold plain pointers and must not delete
// them.
OperationPool<ResourceWebRequester>& RequesterPool() {
    static OperationPool<ResourceWebRequester> p;
    return p;
}
OperationPool<AssetBundleAsyncLoader>& BundleLoaderPool() {
    static OperationPool<AssetBundleAsyncLoader> p;
    return p;
}
OperationPool<AssetAsyncLoader>& AssetLoaderPool() {
    static OperationPool<AssetAsyncLoader> p;
    return p;
}
// Gives bytes() something lasting to refer to when there is no request.
const std::vector<uint8_t> kNoBytes;
}  // namespace

// The pooled check comes first, so a second Dispose changes nothing. A tracked operation may still
// get Update calls; releasing it here would let Get hand out an object that is still being driven.
bool ResourceAsyncOperation::BeginDispose() {
    if (pooled_) return false;
    if (tracked_) {
        disposePending_ = true;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- ResourceWebRequester

ResourceWebRequester* ResourceWebRequester::Get() { return RequesterPool().Get(); }

void ResourceWebRequester::Recycle(ResourceWebRequester* creater) { RequesterPool().Recycle(creater); }

size_t ResourceWebRequester::pooledCount() { return RequesterPool().pooledCount(); }

// A pooled object still carries its last read, so its state is reset here. Start must follow:
// without a request, Update only counts up to the time limit.
void ResourceWebRequester::Init(const std::string& name, const std::string& url, bool noCache) {
    assetbundleName_ = name;
    url_ = url;
    www.reset();
    noCache_ = noCache;
    lastProgress = 0;
    usedTime = 0;
    isOver = false;
    manualError.clear();
    bundle_.reset();
    bundleMade_ = false;
    packagedCopy_ = false;
    maxBytes_.reset();
}

void ResourceWebRequester::set_maxBytes(uint64_t limit) {
    maxBytes_ = limit;
    if (www) www->set_maxBytes(limit);
}

void ResourceWebRequester::Start() {
    www = engine::WebRequest::Get(url_);
    if (maxBytes_) www->set_maxBytes(*maxBytes_);
    // A bundle file that is not one is refused from its header, before the rest is read.
    if (!noCache_)
        www->set_headCheck(engine::AssetBundle::kHeaderBytes, [](const uint8_t* head, size_t n, uint64_t length) {
            std::string why;
            // An empty string accepts the header; otherwise the reason goes back to the request.
            return engine::AssetBundle::CheckHeader(head, n, length, &why) ? std::string() : why;
        });
    www->Send();
}

// The limit measures silence, not total duration: usedTime returns to 0 whenever progress rises,
// so a slow read that keeps moving goes on. With a timeout of 10, a read stuck at 0.4 is given up
// once the frame times since its last rise add up to 10. Completion is tested first, so a read
// that ends in the frame where the limit is reached counts as finished.
void ResourceWebRequester::Update() {
    usedTime += engine::Time::deltaTime();
    if (isOver) return;
    isOver = www && (www->isDone() || !www->error().empty());
    if (isOver) {
        if (!www->error().empty()) {
            // A bundle refused from its header gets the same line as one refused once read.
            if (!noCache_ && www->result() == engine::WebRequest::Result::DataProcessingError)
                Logger::LogError("Failed to read assetbundle " + url_ + " : " + www->error());
            else
                Logger::LogError(www->error() + url_);
        }
        return;
    }
    float p = www ? www->progress() : 0.0f;
    if (p > lastProgress) {
        lastProgress = p;
        usedTime = 0;
    }
    if (usedTime >= timeout) {
        isOver = true;
        manualError = "request timeout :" + url_;
        Logger::LogError(manualError);
    }
}

// A failed or timed-out read also reports 1; error() tells it from a good one.
float ResourceWebRequester::Progress() const {
    if (isOver) return 1.0f;
    return www ? www->progress() : 0.0f;
}

std::shared_ptr<engine::AssetBundle> ResourceWebRequester::assetbundle() {
    if (bundleMade_) return bundle_;
    // Returns without setting bundleMade_, so a later call can try again once the read is done.
    if (!www || !www->isDone()) return nullptr;
    std::string why = error();
    // A bundle read by the service hands its bytes to the bundle; a plain request keeps them readable.
    if (why.empty()) {
        // Failure can come as an exception or as a null bundle with a reason; both end as a null
        // bundle with the text in why.
        try {
            bundle_ = engine::AssetBundle::LoadFromMemory(noCache_ ? www->bytes() : www->TakeBytes(), &why);
        } catch (const std::exception& e) {
            bundle_.reset();
            why = e.what();
        }
        if (bundle_) bundle_->set_name(assetbundleName_);
        else Logger::LogError("Failed to read assetbundle " + url_ + " : " + why);
        packagedCopy_ = bundle_ && url_ == AssetBundleUtility::GetStreamingAssetsFilePath(assetbundleName_);
    } else if (noCache_) {
        return nullptr;
    }
    // Set for failures too, so an unreadable bundle is tried and logged once and later calls
    // return the stored null.
    bundleMade_ = true;
    // A damaged copy in the writable folder does not hide the packaged one.
    if (!bundle_ && !noCache_ && url_ == AssetBundleUtility::GetPersistentFilePath(assetbundleName_)) {
        // Reached both when the read itself failed and when its bytes were no bundle.
        const std::string packaged = AssetBundleUtility::GetStreamingAssetsDataPath(assetbundleName_);
        // With an error code, a failing file check gives false instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(packaged, ec)) {
            Logger::LogWarning("The copy of " + assetbundleName_ + " in the writable folder cannot be read; reading the packaged copy " + packaged);
            bundle_ = engine::AssetBundle::LoadFromFile(packaged, &why);
            if (bundle_) bundle_->set_name(assetbundleName_);
            else Logger::LogError("Failed to read assetbundle " + packaged + " : " + why);
            packagedCopy_ = bundle_ != nullptr;
        }
    }
    return bundle_;
}

const std::vector<uint8_t>& ResourceWebRequester::bytes() const { return www ? www->bytes() : kNoBytes; }

std::string ResourceWebRequester::text() const { return www ? www->text() : std::string(); }

std::string ResourceWebRequester::error() const {
    if (!manualError.empty()) return manualError;
    if (www && !www->error().empty()) return www->error();
    return {};
}

void ResourceWebRequester::Dispose() {
    if (BeginDispose()) Release();
}

void ResourceWebRequester::Release() {
    www.reset();
    bundle_.reset();
    bundleMade_ = false;
    packagedCopy_ = false;
    disposePending_ = false;
    // Comes last, since Get may hand this object out again from here on.
    Recycle(this);
}

// ---------------------------------------------------------------- AssetBundleAsyncLoader

AssetBundleAsyncLoader* AssetBundleAsyncLoader::Get() { return BundleLoaderPool().Get(); }

void AssetBundleAsyncLoader::Recycle(AssetBundleAsyncLoader* loader) { BundleLoaderPool().Recycle(loader); }

size_t AssetBundleAsyncLoader::pooledCount() { return BundleLoaderPool().pooledCount(); }

// Lists only what is not cached yet, the bundle itself first. If it is missing along with two of
// its three dependencies, waitingLeft_ starts at 3. Even with nothing missing the loader is not
// done yet: the next Update finishes it, because the assets are cached there.
void AssetBundleAsyncLoader::Init(const std::string& name, const std::vector<std::string>* dependances) {
    auto* mgr = AssetBundleManager::Instance();
    assetbundleName_ = name;
    isOver = false;
    waitingList.clear();
    waitingIndex_.clear();
    firstPass_ = true;
    indexed_ = false;
    // A running position in the arrivals: a base of 40 with 5 entries listed gives 45, the number
    // of the next one.
    arrivalsSeen_ = mgr->arrivalsBase_ + mgr->cacheArrivals_.size();
    assetbundle_ = mgr->GetAssetBundleCache(name);
    if (!assetbundle_) waitingList.push_back(name);
    if (dependances)
        for (auto& d : *dependances)
            if (!mgr->IsAssetBundleLoaded(d)) waitingList.push_back(d);
    arrived_.assign(waitingList.size(), 0);
    waitingLeft_ = static_cast<int>(waitingList.size());
}

// Call it once per entry, as each call lowers the count; the callers test arrived_ first. The
// bundle's own entry also fetches the pointer that Init could not get.
void AssetBundleAsyncLoader::Arrive(size_t i) {
    arrived_[i] = 1;
    --waitingLeft_;
    if (waitingList[i] == assetbundleName_) assetbundle_ = AssetBundleManager::Instance()->GetAssetBundleCache(assetbundleName_);
}

// Finds arrivals in one of two ways. The indexed way reads the manager's list from arrivalsSeen_
// on: with 45 seen, a base of 40 and 8 entries, k runs from 5 to 7. The walk asks the cache about
// each entry still missing. It serves the first pass, short lists, lists with duplicates, and the
// case where the base has moved past arrivalsSeen_, when some arrivals can no longer be read from
// the list.
void AssetBundleAsyncLoader::Update() {
    if (isOver) return;
    auto* mgr = AssetBundleManager::Instance();
    const std::vector<std::string>& arrivals = mgr->cacheArrivals_;
    const uint64_t arrivalsEnd = mgr->arrivalsBase_ + arrivals.size();
    if (indexed_ && arrivalsSeen_ >= mgr->arrivalsBase_) {
        // Only a bundle that entered the cache since the last pass can have arrived.
        for (size_t k = static_cast<size_t>(arrivalsSeen_ - mgr->arrivalsBase_); k < arrivals.size(); ++k) {
            auto it = waitingIndex_.find(arrivals[k]);
            // Being listed as arrived is not enough; the bundle must be in the cache now.
            if (it != waitingIndex_.end() && !arrived_[it->second] && mgr->IsAssetBundleLoaded(arrivals[k])) Arrive(it->second);
        }
    } else {
        for (size_t i = waitingList.size(); i-- > 0;)
            if (!arrived_[i] && mgr->IsAssetBundleLoaded(waitingList[i])) Arrive(i);
        if (firstPass_ && waitingLeft_ > static_cast<int>(kIndexedWaiting)) {
            indexed_ = true;
            // The keys are views into waitingList, so that list must not change while the index is
            // in use. The index holds one position per name; a second entry of the same name would
            // never be marked and the count would never reach 0.
            for (size_t i = 0; i < waitingList.size() && indexed_; ++i)
                if (!waitingIndex_.emplace(waitingList[i], i).second) indexed_ = false;  // listed twice: walk it
            if (!indexed_) waitingIndex_.clear();
        }
    }
    firstPass_ = false;
    arrivalsSeen_ = arrivalsEnd;
    isOver = waitingLeft_ == 0;
    // Runs once, as isOver ends later calls early. An asset loader reads the asset cache as soon
    // as this loader is done, so the assets must be there by then.
    if (isOver) mgr->AddAssetbundleAssetsCache(assetbundleName_);
}

std::vector<std::string> AssetBundleAsyncLoader::waiting() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < waitingList.size(); ++i)
        if (!arrived_[i]) out.push_back(waitingList[i]);
    return out;
}

float AssetBundleAsyncLoader::Progress() const {
    // The empty-list test also prevents a division by zero. With 4 listed and 1 left the result
    // below is 0.75.
    if (isOver || waitingList.empty()) return 1.0f;
    const int all = static_cast<int>(waitingList.size());
    return static_cast<float>(all - waitingLeft_) / static_cast<float>(all);
}

void AssetBundleAsyncLoader::Dispose() {
    if (BeginDispose()) Release();
}

void AssetBundleAsyncLoader::Release() {
    waitingList.clear();
    arrived_.clear();
    waitingIndex_.clear();
    waitingLeft_ = 0;
    assetbundleName_.clear();
    assetbundle_.reset();
    disposePending_ = false;
    Recycle(this);
}

// ---------------------------------------------------------------- AssetAsyncLoader

AssetAsyncLoader* AssetAsyncLoader::Get() { return AssetLoaderPool().Get(); }

void AssetAsyncLoader::Recycle(AssetAsyncLoader* creater) { AssetLoaderPool().Recycle(creater); }

size_t AssetAsyncLoader::pooledCount() { return AssetLoaderPool().pooledCount(); }

void AssetAsyncLoader::Init(const std::string& assetName, std::shared_ptr<engine::Object> asset) {
    assetName_ = assetName;
    asset_ = std::move(asset);
    assetbundleLoader = nullptr;
    isOver = true;
}

// Takes over the bundle loader: Update or Release disposes it and clears the pointer, so the
// caller must not dispose it as well.
void AssetAsyncLoader::Init(const std::string& assetName, BaseAssetBundleAsyncLoader* loader) {
    assetName_ = assetName;
    asset_.reset();
    assetbundleLoader = loader;
    isOver = false;
}

void AssetAsyncLoader::Update() {
    if (isOver) return;
    // A null loader counts as done, so a wait on it still ends.
    isOver = !assetbundleLoader || assetbundleLoader->IsDone();
    if (isOver) {
        asset_ = AssetBundleManager::Instance()->GetAssetCache(assetName_);
        if (assetbundleLoader) assetbundleLoader->Dispose();
        assetbundleLoader = nullptr;
    }
}

float AssetAsyncLoader::Progress() const {
    if (isOver) return 1.0f;
    return assetbundleLoader ? assetbundleLoader->Progress() : 0.0f;
}

void AssetAsyncLoader::Dispose() {
    if (pooled_) return;
    // Set even when the release has to wait, so further Update calls return early and no asset is
    // fetched for an owner that has left.
    isOver = true;
    if (BeginDispose()) Release();
}

void AssetAsyncLoader::Release() {
    // A loader given up before its bundle arrived hands its bundle loader back too; the service
    // finishes that one and then pools it.
    if (assetbundleLoader) assetbundleLoader->Dispose();
    assetbundleLoader = nullptr;
    isOver = true;
    assetName_.clear();
    asset_.reset();
    disposePending_ = false;
    Recycle(this);
}

}  // namespace AssetBundles
