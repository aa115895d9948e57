#pragma once
// The resource updater. The scripts start its update check (StartCheckUpdate), whose start step
// reloads the translation tables, runs the scripts' entry function again and removes the updater's
// object half a second later.
//
// It also carries the routines that bring the writable folder's bundles up to the server's
// resource manifest, each usable on its own: read the installed manifest, download the server's,
// size the download, download with at most five requests in flight (the per-frame pump), verify
// every file by its MD5 digest, install the verified files (staged and swapped in, see
// ResourceInstall), save the manifest, reload the asset service and restart the Lua host.
//
// Server layout: an entry "a/b/c.assetbundle" with digest d is fetched from the resource base
// address followed by "a/b/d" (files stored under their digests); "manifest.bytes" from the
// manifest base address. Downloads land in the writable folder's "AssetBundles-Cache" first.
//
// Everything from the server is checked before use: entry names (ResourceInstall::IsSafeEntryName;
// one leading "/" is dropped from the paths made) and digests before any path or address is made,
// every body against its entry's size as it arrives, every installed file by its digest.
//
// Main thread only.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "launch/PatchManifest.h"

namespace AssetBundles { class ResourceWebRequester; }

class AssetbundleUpdater : public engine::MonoBehaviour {
    GLYPH_OBJECT(AssetbundleUpdater, engine::MonoBehaviour)
public:
    static constexpr int MAX_DOWNLOAD_NUM = 5;
    // Download passes StartUpdate makes before it gives up on the names that keep failing.
    static constexpr int MAX_UPDATE_PASSES = 5;
    // Largest server manifest read; larger replies are a failed download.
    static constexpr size_t MAX_MANIFEST_BYTES = 64u << 20;
    static constexpr const char* kCacheFolderName = "AssetBundles-Cache";

    // One request in flight, with the names of the entries it was started for (entries that share
    // a server path share the request).
    struct Download {
        AssetBundles::ResourceWebRequester* request = nullptr;
        std::string serverPath;
        std::string digest;
        std::vector<std::string> names;
        int64_t maxBytes = 0;  // the most body bytes the request may keep: its entries' size
    };

    // The names still to download, in order, with an index so that asking whether a name is
    // listed does not walk the list.
    class NameList {
    public:
        using const_iterator = std::vector<std::string>::const_iterator;
        using iterator = const_iterator;
        NameList() = default;
        NameList(std::initializer_list<std::string> names) { *this = std::vector<std::string>(names); }
        NameList& operator=(std::vector<std::string> names);
        NameList& operator=(std::initializer_list<std::string> names) { return *this = std::vector<std::string>(names); }

        bool contains(const std::string& name) const { return counts_.count(name) != 0; }
        void push_back(std::string name);
        const std::string& back() const { return names_.back(); }
        void pop_back();
        void clear();
        size_t size() const { return names_.size(); }
        bool empty() const { return names_.empty(); }
        const_iterator begin() const { return names_.begin(); }
        const_iterator end() const { return names_.end(); }
        const std::vector<std::string>& names() const { return names_; }
        friend bool operator==(const NameList& a, const std::vector<std::string>& b) { return a.names_ == b; }

    private:
        std::vector<std::string> names_;
        std::unordered_map<std::string, uint32_t> counts_;  // how often each name is listed
    };

    AssetbundleUpdater();
    ~AssetbundleUpdater() override;

    std::string manifestPath;
    std::optional<std::string> clientAppVersion;
    std::optional<std::string> serverAppVersion;
    std::optional<std::string> clientResVersion;
    std::optional<std::string> serverResVersion;
    std::optional<std::string> serverSvnVersion;
    bool isDownloading = false;
    bool hasError = false;
    NameList needDownloadList;
    PatchManifest::PatchMap patches;
    std::vector<Download> downloadingRequest;
    int32_t downloadSize = 0;
    std::shared_ptr<PatchManifest> localManifest;
    std::shared_ptr<PatchManifest> remoteManifest = std::make_shared<PatchManifest>();

    // ---- the start step ----
    void StartCheckUpdate();
    // Not started: it runs when someone runs it (the check routine does).
    engine::Routine StartGame();
    void TestHotfix();

    // ---- download and verification ----
    engine::Routine InitLocalVersion();
    engine::Routine DownloadLocalServerManifest();
    bool HasFileInvalid() const;
    static bool IsCacheValid(const std::string& cacheDir, const std::string& name, const std::string& code);
    void AddFileToDownloadList(const std::string& filename);
    engine::Routine GetDownloadAssetBundlesSize();
    static std::string KBSizeToString(int32_t kbSize);
    engine::Routine StartUpdate();
    engine::Routine VerifyUpdateFiles();
    engine::Routine UpdateFinish();

    // The cache folder (writable folder joined with "AssetBundles-Cache").
    static std::string CacheFolder();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine CheckUpdateOrDownloadGame();
    // Shows a one-button dialog of the launch texts and waits for the answer when it is shown.
    engine::Routine ShowOneButtonAndWait(int title, int content, int button);
    PatchManifest::PatchPtr EntryFor(const std::string& name) const;
    void CollectDownloads();
    void StartDownloads();
    void FailDownload(const Download& d);
    void DisposeRequests();
};
