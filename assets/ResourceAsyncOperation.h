#pragma once
// Waitable operations of the asset bundle service: file and URL reads, bundle loaders and asset
// loaders. Each comes from a pool of its class and goes back on Dispose. Main thread only.
//
//   auto* loader = AssetBundleManager::Instance()->LoadAssetAsync("UI/Panel.prefab", "ObjectTemplate");
//   auto wait = loader->Wait();
//   co_await std::move(wait);
//   use(loader->asset());
//   loader->Dispose();
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/Routine.h"
#include "engine/WebRequest.h"

namespace AssetBundles {

class AssetBundleManager;

class ResourceAsyncOperation {
public:
    virtual ~ResourceAsyncOperation() = default;

    void Reset() {}
    // A wait for the engine's routines: resumes in the first frame in which the operation is done.
    engine::WaitUntil Wait() {
        return engine::WaitUntil{[this] { return IsDone(); }};
    }

    virtual void Update() = 0;
    virtual bool IsDone() const = 0;
    virtual float Progress() const = 0;
    virtual void Dispose() {}

    bool isDone() const { return IsDone(); }
    float progress() const { return Progress(); }

protected:
    friend class AssetBundleManager;
    template <class T> friend class OperationPool;
    // Pool bookkeeping. An operation that the service still drives when its owner disposes it goes
    // back to its pool only once the service lets go of it.
    bool pooled_ = false;
    bool tracked_ = false;
    bool disposePending_ = false;
    // True when Dispose may release now; false when already pooled, or when the service still
    // drives it (it then releases it once its pass is over).
    bool BeginDispose();
    // Clears what it holds and goes back to its pool.
    virtual void Release() = 0;
};

template <class T>
class OperationPool {
public:
    T* Get() {
        T* t;
        if (!pool.empty()) {
            t = pool.front();
            pool.pop_front();
        } else {
            owned_.push_back(std::unique_ptr<T>(new T(++sequence)));
            t = owned_.back().get();
        }
        t->pooled_ = false;
        t->disposePending_ = false;
        return t;
    }
    // Nothing happens for an object that is already pooled.
    void Recycle(T* t) {
        if (!t || t->pooled_) return;
        t->pooled_ = true;
        pool.push_back(t);
    }
    size_t pooledCount() const { return pool.size(); }

private:
    std::deque<T*> pool;
    std::vector<std::unique_ptr<T>> owned_;
    int sequence = 0;
};

// One read of a local path, "file://" address or server URL.
class ResourceWebRequester : public ResourceAsyncOperation {
public:
    static ResourceWebRequester* Get();
    static void Recycle(ResourceWebRequester* creater);
    static size_t pooledCount();

    void Init(const std::string& name, const std::string& url, bool noCache = false);
    // The most bytes the read may keep (engine::WebRequest::set_maxBytes), also when set after
    // Start; Init returns to the web request's own limit (engine::WebRequest::DefaultMaxBytes for a
    // server URL).
    void set_maxBytes(uint64_t limit);
    void Start();
    void Update() override;
    bool IsDone() const override { return isOver; }
    float Progress() const override;
    void Dispose() override;

    int Sequence() const { return sequence_; }
    bool noCache() const { return noCache_; }
    const std::string& assetbundleName() const { return assetbundleName_; }
    const std::string& url() const { return url_; }
    // The bundle made from the bytes read (made once; nullptr when the read failed or the bytes are
    // not a bundle, which logs one error line).
    std::shared_ptr<engine::AssetBundle> assetbundle();
    // Whether the bundle made was read from the packaged data folder (shipped with the host) rather
    // than from a copy in the writable folder.
    bool readPackagedCopy() const { return packagedCopy_; }
    const std::vector<uint8_t>& bytes() const;
    std::string text() const;
    // The time-out text, else the read's error, else "" (no error).
    std::string error() const;

    static constexpr float kTimeout = 10.0f;

private:
    friend class OperationPool<ResourceWebRequester>;
    friend class AssetBundleManager;
    void Release() override;
    explicit ResourceWebRequester(int sequence) : sequence_(sequence) {}

    std::shared_ptr<engine::WebRequest> www;
    bool isOver = false;
    float timeout = kTimeout;
    float usedTime = 0;
    std::string manualError;
    float lastProgress = 0;
    int sequence_;
    bool noCache_ = false;
    std::string assetbundleName_;
    std::string url_;
    std::shared_ptr<engine::AssetBundle> bundle_;
    bool bundleMade_ = false;
    bool packagedCopy_ = false;
    std::optional<uint64_t> maxBytes_;  // set_maxBytes's limit, if any
};

class BaseAssetBundleAsyncLoader : public ResourceAsyncOperation {
public:
    const std::string& assetbundleName() const { return assetbundleName_; }
    const std::shared_ptr<engine::AssetBundle>& assetbundle() const { return assetbundle_; }

protected:
    std::string assetbundleName_;
    std::shared_ptr<engine::AssetBundle> assetbundle_;
};

// Waits until a bundle and its dependencies are in the service's bundle cache, then caches the
// bundle's assets.
class AssetBundleAsyncLoader : public BaseAssetBundleAsyncLoader {
public:
    static AssetBundleAsyncLoader* Get();
    static void Recycle(AssetBundleAsyncLoader* loader);
    static size_t pooledCount();

    void Init(const std::string& name, const std::vector<std::string>* dependances);
    void Update() override;
    bool IsDone() const override { return isOver; }
    // (waited - still waiting) / waited; 1 when done or when nothing was waited for.
    float Progress() const override;
    void Dispose() override;

    int Sequence() const { return sequence_; }
    // The bundles still waited for, in the order they were listed.
    std::vector<std::string> waiting() const;

private:
    friend class OperationPool<AssetBundleAsyncLoader>;
    friend class AssetBundleManager;
    explicit AssetBundleAsyncLoader(int sequence) : sequence_(sequence) {}
    void Release() override;
    // Marks entry i as arrived.
    void Arrive(size_t i);

    // Every bundle waited for at Init; arrived_ marks those no longer waited for.
    std::vector<std::string> waitingList;
    std::vector<char> arrived_;
    int waitingLeft_ = 0;
    bool isOver = false;
    int sequence_;
    // A long list is not walked every frame: after the first pass only the bundles that entered
    // the service's bundle cache since the last pass are looked up (arrivalsSeen_ counts them).
    static constexpr size_t kIndexedWaiting = 16;
    bool firstPass_ = true;
    bool indexed_ = false;
    uint64_t arrivalsSeen_ = 0;
    std::unordered_map<std::string_view, size_t> waitingIndex_;
};

class BaseAssetAsyncLoader : public ResourceAsyncOperation {
public:
    const std::shared_ptr<engine::Object>& asset() const { return asset_; }

protected:
    std::shared_ptr<engine::Object> asset_;
};

// Waits for a bundle loader, then takes its asset out of the service's asset cache.
class AssetAsyncLoader : public BaseAssetAsyncLoader {
public:
    static AssetAsyncLoader* Get();
    static void Recycle(AssetAsyncLoader* creater);
    static size_t pooledCount();

    void Init(const std::string& assetName, std::shared_ptr<engine::Object> asset);
    void Init(const std::string& assetName, BaseAssetBundleAsyncLoader* loader);
    void Update() override;
    bool IsDone() const override { return isOver; }
    float Progress() const override;
    void Dispose() override;

    int Sequence() const { return sequence_; }
    const std::string& AssetName() const { return assetName_; }

private:
    friend class OperationPool<AssetAsyncLoader>;
    friend class AssetBundleManager;
    explicit AssetAsyncLoader(int sequence) : sequence_(sequence) {}
    void Release() override;

    bool isOver = false;
    BaseAssetBundleAsyncLoader* assetbundleLoader = nullptr;
    int sequence_;
    std::string assetName_;
};

}  // namespace AssetBundles
