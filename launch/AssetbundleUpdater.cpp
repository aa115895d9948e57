/*
 * Brings downloaded resource files from a server manifest into the writable folder and then
 * restarts the scripts. The server manifest fills remoteManifest; StartUpdate and Update share
 * needDownloadList, downloadingRequest, isDownloading and hasError, with the routine opening a
 * pass and the per-frame Update working it off. Finished bodies land in the cache folder, where
 * VerifyUpdateFiles hashes them before they are installed and UpdateFinish reloads the asset
 * service. The start step, reached through StartCheckUpdate, runs none of these download routines.
 */
#include "launch/AssetbundleUpdater.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <limits>
#include <random>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "assets/AssetBundleManager.h"
#include "assets/AssetBundleUtility.h"
#include "core/GameUtility.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/Serialization.h"
#include "launch/BasicLanguageUtils.h"
#include "launch/LaunchDialog.h"
#include "launch/ResourceInstall.h"
#include "localization/Localization.h"
#include "scripting/XLuaManager.h"

using AssetBundles::AssetBundleManager;
using AssetBundles::AssetBundleUtility;
using AssetBundles::ResourceWebRequester;

namespace {

// The result is a view into the caller's text, so that text must outlive it. Text made up of
// nothing but white space gives an empty view.
std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n\v\f";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// The path is built from EntryPath, so "/a" and "a" give the same cache file. CollectDownloads
// checks the name with IsSafeEntryName before it asks for this path.
std::string CachePath(const std::string& name) {
    return GameUtility::CombinePath(AssetbundleUpdater::CacheFolder(), ResourceInstall::EntryPath(name));
}

// The digest of an entry's file below a folder; "" when the name is not a safe entry name or the
// file is missing.
std::string DigestOf(const std::string& dir, const std::string& name) {
    if (!ResourceInstall::IsSafeEntryName(name)) return {};
    return GameUtility::GetFileHash(GameUtility::CombinePath(dir, ResourceInstall::EntryPath(name)));
}

// The paths of the regular files below a folder, relative to it with "/" separators; one listing
// instead of a look-up per entry.
std::unordered_set<std::string> FilesBelow(const std::string& dir) {
    namespace fs = std::filesystem;
    std::unordered_set<std::string> out;
    // With an error code the directory calls report failure instead of throwing: a missing folder
    // gives an empty set, and a listing that breaks off gives the paths found up to then.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    std::string prefix = fs::path(dir).generic_string();
    // The closing "/" belongs to the part cut off, so "/d/cache/a/b" below "/d/cache" is listed as
    // "a/b" and not "/a/b".
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string p = it->path().generic_string();
        if (p.compare(0, prefix.size(), prefix) == 0) out.insert(p.substr(prefix.size()));
    }
    return out;
}

// Hashes of texts read from their last character to their first, modulo 2^61 - 1 with a base drawn
// for each use, so that a server cannot pick names that all collide. Hashing a text's endings one
// character at a time gives the hash of every ending in one pass.
class EndingHash {
public:
    // The base lies between 1000 and kMod - 1000, so it is never 0 or 1, which would make the hash
    // ignore characters or their order.
    EndingHash() : base_(1000 + std::uniform_int_distribution<uint64_t>(0, kMod - 2000)(Rng())) {}
    // Adding 1 keeps a zero byte from leaving a hash of 0 unchanged, which would give texts of
    // different length the same hash.
    uint64_t Step(uint64_t h, unsigned char c) const { return Add(MulMod(h, base_), c + 1u); }
    // For "ab" this steps over 'b' (98) to get 99, then over 'a' (97) to get 99 * base + 98.
    // GetDownloadAssetBundlesSize takes the same steps from the end of a listed name, so its value
    // after two characters equals Of() of that two-character ending.
    uint64_t Of(std::string_view s) const {
        uint64_t h = 0;
        for (size_t i = s.size(); i-- > 0;) h = Step(h, static_cast<unsigned char>(s[i]));
        return h;
    }

private:
    static constexpr uint64_t kMod = (uint64_t{1} << 61) - 1;
    static std::mt19937_64& Rng() {
        static std::mt19937_64 rng{std::random_device{}()};
        return rng;
    }
    // Both arguments are at most kMod, so the sum fits in 64 bits and one subtraction is enough.
    static uint64_t Add(uint64_t a, uint64_t b) {
        uint64_t r = a + b;
        return r >= kMod ? r - kMod : r;
    }
    // Since 2^61 leaves remainder 1 modulo 2^61 - 1, the product's high part can be added to its
    // low 61 bits instead of dividing. The product needs up to 122 bits, hence the 128-bit type.
    static uint64_t MulMod(uint64_t a, uint64_t b) {
        unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
        return Add(static_cast<uint64_t>(p & kMod), static_cast<uint64_t>(p >> 61));
    }
    uint64_t base_;
};

}  // namespace

AssetbundleUpdater::AssetbundleUpdater() = default;
AssetbundleUpdater::~AssetbundleUpdater() = default;

std::string AssetbundleUpdater::CacheFolder() {
    return GameUtility::CombinePath(engine::Application::persistentDataPath(), kCacheFolderName);
}

void AssetbundleUpdater::Start() { manifestPath = AssetBundleUtility::GetPersistentDataPath(PatchManifest::kFileName); }

void AssetbundleUpdater::OnDestroy() { DisposeRequests(); }

// Names belonging to the dropped requests are not put back on needDownloadList. Between two passes
// of StartUpdate there is nothing to drop, because Update ends a pass only when no request is
// left.
void AssetbundleUpdater::DisposeRequests() {
    for (auto& d : downloadingRequest)
        if (d.request) d.request->Dispose();
    downloadingRequest.clear();
}

// ---------------------------------------------------------------- the start step

void AssetbundleUpdater::StartCheckUpdate() { StartCoroutine(CheckUpdateOrDownloadGame()); }

engine::Routine AssetbundleUpdater::CheckUpdateOrDownloadGame() {
    engine::Routine start = StartGame();
    co_await std::move(start);
}

// The two steps are guarded separately: a failed reload of the translations is logged and the
// scripts still start. The object is scheduled for removal whether or not either step failed.
engine::Routine AssetbundleUpdater::StartGame() {
    Logger::clientVerstion = clientAppVersion.value_or(std::string());
    try {
        Localization::Localization::Instance()->Reload();
    } catch (const std::exception& e) {
        Logger::LogError(std::string("AssetbundleUpdater: reloading the translations failed: ") + e.what());
    }
    try {
        XLuaManager::Instance()->StartGame();
    } catch (const std::exception& e) {
        Logger::LogError(std::string("AssetbundleUpdater: starting the game failed: ") + e.what());
    }
    engine::Object::Destroy(gameObject(), 0.5f);
    co_return;
}

void AssetbundleUpdater::TestHotfix() { Logger::Log("********** AssetbundleUpdater : Call TestHotfix in cs..."); }

// ---------------------------------------------------------------- manifests

engine::Routine AssetbundleUpdater::InitLocalVersion() {
    // Starting from a new manifest means a missing file leaves one without entries, not a null
    // pointer or the entries of an earlier read.
    localManifest = std::make_shared<PatchManifest>();
    // Start() fills manifestPath; a call made before that works the path out here.
    std::string path = manifestPath.empty() ? AssetBundleUtility::GetPersistentDataPath(PatchManifest::kFileName) : manifestPath;
    if (std::optional<std::string> text = GameUtility::SafeReadAllText(path)) {
        std::string error;
        if (!localManifest->FromJson(*text, &error))
            Logger::LogError("InitLocalVersion: " + path + " is not a resource manifest: " + error);
    }
    co_return;
}

engine::Routine AssetbundleUpdater::ShowOneButtonAndWait(int title, int content, int button) {
    BasicLanguageUtils* texts = BasicLanguageUtils::Instance();
    UIMessageBox* box = UIMessageBox::Instance();
    box->ShowOneButtonTip(texts->GetStringFromID(title), texts->GetStringFromID(content), texts->GetStringFromID(button),
                          nullptr);
    // A dialog that could not be shown has no answer to wait for.
    if (box->IsShowing()) {
        engine::Routine wait = box->WaitForResponse();
        co_await std::move(wait);
    }
}

engine::Routine AssetbundleUpdater::DownloadLocalServerManifest() {
    // On success the contents of remoteManifest and the three server version fields are replaced
    // together. Each failure path returns earlier and leaves them as they were.
    AssetBundleManager* mgr = AssetBundleManager::Instance();
    // The asset service refuses a second request for a key in flight by raising.
    ResourceWebRequester* request = nullptr;
    // Three failures meet in this text: the call raising, no request being returned, and the
    // request ending with its own error. Empty means the reply arrived.
    std::string error;
    try {
        request = mgr->DownloadManifestAsync(PatchManifest::kFileName);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) {
    } else if (!request) {
        error = "no request was made (is the manifest base address set?)";
    } else {
        // A reply larger than any manifest is given up as it arrives.
        request->set_maxBytes(MAX_MANIFEST_BYTES);
        while (!request->IsDone()) co_await engine::NextFrame{};
        error = request->error();
    }
    if (!error.empty()) {
        engine::Routine dialog = ShowOneButtonAndWait(6, 7, 8);
        co_await std::move(dialog);
        // The request may be null here, in which case the address is put together from the
        // manifest base address. Otherwise it is read from the request, which is why Dispose()
        // comes after the log line.
        Logger::LogError("Download :  " + std::string(PatchManifest::kFileName) + "\n from url : " +
                         (request ? request->url() : mgr->ManifestUrl() + PatchManifest::kFileName) + "\n err : " + error);
        if (request) request->Dispose();
        co_return;
    }

    // The reply is parsed into a separate manifest, so a refused one never touches remoteManifest.
    PatchManifest read;
    std::string why;
    // This refers to bytes held by the request, and Trim returns a view into them, so the request
    // is disposed only after FromJson has read the text.
    const std::vector<uint8_t>& body = request->bytes();
    bool ok = read.FromJson(Trim(std::string_view(reinterpret_cast<const char*>(body.data()), body.size())), &why);
    request->Dispose();
    if (ok) {
        // Each entry's path, once: two names of one file ("/a" and "a") would fight over it.
        std::unordered_map<std::string_view, const std::string*> paths;
        paths.reserve(read.patches.size());
        for (auto& [name, p] : read.patches) {
            if (!ResourceInstall::IsSafeEntryName(name)) {
                why = "entry name \"" + name + "\" is not a safe relative path";
                ok = false;
                break;
            }
            if (auto [at, added] = paths.emplace(ResourceInstall::EntryPath(name), &name); !added) {
                why = "entries \"" + *at->second + "\" and \"" + name + "\" name the same file";
                ok = false;
                break;
            }
            // An entry with a missing or empty digest is accepted here; StartDownloads later
            // passes over it.
            if (p->hash && !p->hash->empty() && !ResourceInstall::IsDigest(*p->hash)) {
                why = "entry \"" + name + "\" has a digest that is not 32 hexadecimal digits";
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        Logger::LogError("DownloadLocalServerManifest: the server's manifest is refused: " + why);
        co_return;
    }
    *remoteManifest = std::move(read);
    serverAppVersion = remoteManifest->build;
    serverResVersion = remoteManifest->version;
    serverSvnVersion = remoteManifest->svnVersion;
}

// Answers true at the first file on disk whose digest differs from its entry. Files without an
// entry are ignored, and an entry whose file is missing does not count as invalid.
bool AssetbundleUpdater::HasFileInvalid() const {
    if (!localManifest) return false;
    namespace fs = std::filesystem;
    const fs::path root(AssetBundleUtility::GetPersistentDataPath());
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return false;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().filename() == PatchManifest::kFileName) continue;
        std::string rel = fs::relative(it->path(), root, ec).generic_string();
        std::replace(rel.begin(), rel.end(), '\\', '/');
        // An entry may name its file with one leading "/".
        PatchManifest::PatchPtr entry = localManifest->patches.Find(rel);
        if (!entry) entry = localManifest->patches.Find("/" + rel);
        // The entry's digest is optional, and an absent one compares unequal to any text, so a
        // file whose entry has no digest counts as invalid.
        if (entry && entry->hash != GameUtility::GetFileHash(it->path().string())) return true;
    }
    return false;
}

// DigestOf gives "" for a refused name or a missing file. Testing for that first keeps such a file
// from matching an empty code.
bool AssetbundleUpdater::IsCacheValid(const std::string& cacheDir, const std::string& name, const std::string& code) {
    std::string digest = DigestOf(cacheDir, name);
    return !digest.empty() && digest == code;
}

// A name that fails in several ways or passes is listed once, however often it is reported.
void AssetbundleUpdater::AddFileToDownloadList(const std::string& filename) {
    if (!needDownloadList.contains(filename)) needDownloadList.push_back(filename);
}

engine::Routine AssetbundleUpdater::GetDownloadAssetBundlesSize() {
    // An entry counts when some listed name ends with its name. Entries listed under their own name
    // are found by it; the others by the hashes of every ending of every listed name, confirmed by
    // comparing the texts: each step is linear in the characters of the names.
    int64_t bytes = 0;
    // The names are views into the keys of remoteManifest->patches, so the map must stay unchanged
    // while this list is in use.
    struct Other {
        std::string_view name;
        int32_t size;
        int32_t next;  // the next entry whose name has the same hash, or -1
        bool counted;
    };
    std::vector<Other> others;
    for (auto& [name, p] : remoteManifest->patches) {
        if (!p) continue;
        if (needDownloadList.contains(name)) bytes += p->size;
        else others.push_back({name, p->size, -1, false});
    }
    if (!others.empty() && !needDownloadList.empty()) {
        EndingHash hash;
        std::unordered_map<uint64_t, int32_t> byHash;
        byHash.reserve(others.size());
        size_t longest = 0;
        std::vector<bool> lengthUsed;
        for (size_t i = 0; i < others.size(); ++i) {
            Other& o = others[i];
            if (o.name.empty()) {  // every name ends with the empty text
                bytes += o.size;
                o.counted = true;
                continue;
            }
            // The map holds the newest index for a hash and next leads to the older ones. If
            // entries 0 and 3 collide, the map ends with 3, entry 3 points to 0, and entry 0 keeps
            // -1.
            auto [at, added] = byHash.emplace(hash.Of(o.name), static_cast<int32_t>(i));
            if (!added) {
                o.next = at->second;
                at->second = static_cast<int32_t>(i);
            }
            // Marks which name lengths occur, so the scan below looks up a hash only at lengths
            // that some entry has.
            if (o.name.size() >= lengthUsed.size()) lengthUsed.resize(o.name.size() + 1);
            lengthUsed[o.name.size()] = true;
            longest = std::max(longest, o.name.size());
        }
        for (const std::string& listed : needDownloadList) {
            uint64_t h = 0;
            // An ending longer than the longest entry name cannot match, so the scan stops there.
            const size_t most = std::min(listed.size(), longest);
            for (size_t len = 1; len <= most; ++len) {
                // The hash grows by one character towards the front. For the listed name "x/ab" it
                // covers "b", then "ab", and at length 2 it finds an entry named "ab".
                h = hash.Step(h, static_cast<unsigned char>(listed[listed.size() - len]));
                if (!lengthUsed[len]) continue;
                auto at = byHash.find(h);
                if (at == byHash.end()) continue;
                const std::string_view ending(listed.data() + listed.size() - len, len);
                for (int32_t k = at->second; k >= 0; k = others[k].next) {
                    Other& o = others[k];
                    // The flag keeps an entry from being added twice: with "a/b" and "c/b" listed,
                    // an entry "b" of 2048 bytes adds 2048, not 4096.
                    if (!o.counted && o.name == ending) {
                        o.counted = true;
                        bytes += o.size;
                    }
                }
            }
        }
    }
    // The division drops the remainder, so 1535 bytes give 1 and anything from 0 to 1023 gives 0.
    // The sum is kept in 64 bits and clamped on the next line, so a huge total does not wrap.
    int64_t kb = bytes / 1024;
    downloadSize = static_cast<int32_t>(std::clamp<int64_t>(kb, std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max()));
    co_return;
}

std::string AssetbundleUpdater::KBSizeToString(int32_t kbSize) {
    // Values below 1024 stay in K, negative ones included: 1023 gives "1023K" and 1024 gives
    // "1.0M".
    if (kbSize < 1024) return std::to_string(kbSize) + "K";
    // One decimal digit, exact halves rounded up (1280K is 1.25M, shown as 1.3M).
    int64_t tenths = (static_cast<int64_t>(kbSize) * 10 + 512) / 1024;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "M";
}

// ---------------------------------------------------------------- the names to download

AssetbundleUpdater::NameList& AssetbundleUpdater::NameList::operator=(std::vector<std::string> names) {
    // The counts are rebuilt from the new list. A name given twice is kept twice and counted as 2.
    names_ = std::move(names);
    counts_.clear();
    counts_.reserve(names_.size());
    for (auto& n : names_) ++counts_[n];
    return *this;
}

void AssetbundleUpdater::NameList::push_back(std::string name) {
    // Counted before the move below, which leaves name without a dependable value.
    ++counts_[name];
    names_.push_back(std::move(name));
}

// The list must not be empty. A name listed twice drops to a count of 1 and is still contained; at
// 0 its key is erased, because contains() only asks whether the key exists.
void AssetbundleUpdater::NameList::pop_back() {
    auto it = counts_.find(names_.back());
    if (--it->second == 0) counts_.erase(it);
    names_.pop_back();
}

void AssetbundleUpdater::NameList::clear() {
    names_.clear();
    counts_.clear();
}

// ---------------------------------------------------------------- downloading

PatchManifest::PatchPtr AssetbundleUpdater::EntryFor(const std::string& name) const {
    // An entry in patches takes precedence over one of the same name in the server manifest. The
    // result is null when neither has the name.
    if (PatchManifest::PatchPtr p = patches.Find(name)) return p;
    return remoteManifest ? remoteManifest->patches.Find(name) : nullptr;
}

// Each turn of the loop is one pass: it raises isDownloading and waits for Update() to lower it,
// so the component must be receiving frame updates. Names that failed are back on the list by then
// and are tried again after the dialog. The last permitted pass ends with a log line and no
// dialog.
engine::Routine AssetbundleUpdater::StartUpdate() {
    for (int pass = 1;; ++pass) {
        DisposeRequests();
        isDownloading = true;
        // Cleared for each pass, since Update() starts no requests while it is set.
        hasError = false;
        while (isDownloading) co_await engine::NextFrame{};
        if (needDownloadList.empty()) co_return;
        if (pass >= MAX_UPDATE_PASSES) {
            Logger::LogError("StartUpdate: " + std::to_string(needDownloadList.size()) + " files still not downloaded after " +
                             std::to_string(pass) + " passes; giving up");
            co_return;
        }
        engine::Routine dialog = ShowOneButtonAndWait(6, 7, 8);
        co_await std::move(dialog);
    }
}

void AssetbundleUpdater::Update() {
    if (!isDownloading) return;
    // Finished requests are collected first, so the slots they free can be filled in the same
    // frame.
    CollectDownloads();
    // After an error nothing new is started: the requests in flight run out, and the names still
    // listed wait for the next pass.
    if (!hasError) StartDownloads();
    // Tested after StartDownloads, because on a pass's first frame nothing is in flight until that
    // call has run.
    if (downloadingRequest.empty()) isDownloading = false;
}

// Entries sharing a server path share the request, so its failure puts all their names back on the
// list.
void AssetbundleUpdater::FailDownload(const Download& d) {
    hasError = true;
    for (auto& name : d.names) AddFileToDownloadList(name);
}

void AssetbundleUpdater::CollectDownloads() {
    // Walks backwards because erasing an element shifts only those behind it, which have already
    // been visited.
    for (size_t i = downloadingRequest.size(); i-- > 0;) {
        Download d = downloadingRequest[i];
        ResourceWebRequester* r = d.request;
        // A body past its entry's size ends its request with an error as it arrives.
        if (!r->IsDone()) continue;
        if (std::string error = r->error(); !error.empty()) {
            Logger::LogError("Error when downloading file : " + r->assetbundleName() + "\n from url : " + r->url() +
                             "\n err : " + error);
            FailDownload(d);
        } else {
            // The body's digest is not computed at this point; VerifyUpdateFiles hashes the cached
            // file later.
            Logger::Log("Finish downloading file : " + r->assetbundleName() + "\n from url : " + r->url());
            // Stored under the names the request was made for, while their entries still have its digest.
            for (auto& name : d.names) {
                // Looked up again because the entries can be replaced while a request is in
                // flight. Each name is judged by itself, so one that no longer matches does not
                // stop the others from being stored.
                PatchManifest::PatchPtr entry = EntryFor(name);
                bool current = entry && entry->hash && *entry->hash == d.digest && ResourceInstall::IsSafeEntryName(name);
                if (!current) {
                    Logger::LogError("Downloaded file " + r->assetbundleName() + " no longer matches the entry " + name);
                    hasError = true;
                    AddFileToDownloadList(name);
                } else if (!GameUtility::SafeWriteAllBytes(CachePath(name), r->bytes())) {
                    hasError = true;
                    AddFileToDownloadList(name);
                }
            }
        }
        downloadingRequest.erase(downloadingRequest.begin() + static_cast<std::ptrdiff_t>(i));
        // Disposed last, since the address, the error text and the bytes written above all come
        // from the request.
        r->Dispose();
    }
}

void AssetbundleUpdater::StartDownloads() {
    AssetBundleManager* mgr = AssetBundleManager::Instance();
    while (downloadingRequest.size() < static_cast<size_t>(MAX_DOWNLOAD_NUM) && !needDownloadList.empty()) {
        // Names are taken from the back, so the last one listed is requested first. The name
        // leaves the list before its checks, so one that is passed over does not make StartUpdate
        // run another pass.
        std::string name = needDownloadList.back();
        needDownloadList.pop_back();
        PatchManifest::PatchPtr entry = EntryFor(name);
        if (!entry || !entry->hash || entry->hash->empty()) continue;  // nothing to fetch it by
        const std::string& digest = *entry->hash;
        // A name that is no safe relative path, or a digest that is not one, can never be fetched.
        if (!ResourceInstall::IsSafeEntryName(name) || !ResourceInstall::IsDigest(digest)) {
            Logger::LogError("Refusing to download entry \"" + name + "\": unsafe name or bad digest");
            continue;
        }
        // The body may not pass the entry's size ("size":0 included); counted as it arrives.
        const int64_t maxBytes = std::max<int32_t>(entry->size, 0);
        // Files are stored under their digests, so "a/x" and "a/y" with the same digest d both
        // become "a/d" and are fetched once.
        std::string serverPath = ResourceInstall::ServerPath(name, digest);
        auto same = std::find_if(downloadingRequest.begin(), downloadingRequest.end(),
                                 [&](const Download& d) { return d.serverPath == serverPath; });
        if (same != downloadingRequest.end()) {
            same->names.push_back(name);
            // A shared request must allow for its largest entry: joining an entry of 300 bytes to
            // a request limited to 100 raises the limit to 300.
            same->maxBytes = std::max(same->maxBytes, maxBytes);
            same->request->set_maxBytes(static_cast<uint64_t>(same->maxBytes));
            continue;
        }
        ResourceWebRequester* request = nullptr;
        try {
            request = mgr->DownloadAssetBundleAsync(serverPath);
        } catch (const std::exception& e) {
            Logger::LogError("Error when downloading file : " + serverPath + "\n err : " + e.what());
        }
        // Reached both when the call raised and when it returned null. The name goes back on the
        // list, and the return leaves the remaining names for the next pass.
        if (!request) {
            hasError = true;
            AddFileToDownloadList(name);
            return;
        }
        request->set_maxBytes(static_cast<uint64_t>(maxBytes));
        downloadingRequest.push_back(Download{request, serverPath, digest, {name}, maxBytes});
    }
}

// ---------------------------------------------------------------- verification and install

engine::Routine AssetbundleUpdater::VerifyUpdateFiles() {
    // What gets installed: every entry of patches, and every other entry of the server manifest
    // that was downloaded into the cache folder. Each must have its digest.
    std::vector<ResourceInstall::File> files;
    std::vector<std::string> failed;
    // Listed once, before the checks, which then test names against this set and hash only files
    // that are in it.
    const std::unordered_set<std::string> cached = FilesBelow(CacheFolder());
    auto isCached = [&](const std::string& name) {
        return ResourceInstall::IsSafeEntryName(name) && cached.count(std::string(ResourceInstall::EntryPath(name)));
    };
    auto check = [&](const std::string& name, const PatchManifest::PatchPtr& p) {
        // A null entry or an absent digest becomes "", which is no digest, so the name ends up in
        // failed.
        std::string want = p && p->hash ? *p->hash : std::string();
        if (ResourceInstall::IsDigest(want) && isCached(name) && DigestOf(CacheFolder(), name) == want)
            files.push_back({name, want});
        else
            failed.push_back(name);
    };
    for (auto& [name, p] : patches) check(name, p);
    // Names in patches were checked above and are left out so that no file is listed twice. An
    // entry that is not in the cache is passed over here, whereas in patches it counts as failed.
    for (auto& [name, p] : remoteManifest->patches)
        if (!patches.Contains(name) && isCached(name)) check(name, p);

    if (files.empty() && failed.empty()) {
        Logger::LogError("VerifyUpdateFiles: there are no files to verify; nothing is installed");
        co_return;
    }
    // One failed file holds back the whole install. The failed names are downloaded again and the
    // routine ends without a second check, so installing takes another run of it.
    if (!failed.empty()) {
        engine::Routine dialog = ShowOneButtonAndWait(18, 19, 4);
        co_await std::move(dialog);
        for (auto& name : failed) AddFileToDownloadList(name);
        engine::Routine again = StartUpdate();
        co_await std::move(again);
        co_return;
    }
    // When the install reports failure the routine stops here: the cache folder is kept, and
    // neither the manifest nor the asset service is touched by UpdateFinish.
    if (!ResourceInstall::Install(AssetBundleUtility::GetPersistentDataPath(), CacheFolder(), files,
                                  remoteManifest->ToJson()))
        co_return;
    GameUtility::SafeDeleteDir(CacheFolder());
    engine::Routine finish = UpdateFinish();
    co_await std::move(finish);
}

engine::Routine AssetbundleUpdater::UpdateFinish() {
    remoteManifest->SaveToDiskCahce();
    // From here the client counts as being at the server's resource version.
    clientResVersion = serverResVersion;

    AssetBundleManager* mgr = AssetBundleManager::Instance();
    {
        // The old state of the asset service is cleaned up to the end before Initialize() begins;
        // both are awaited in turn.
        engine::Routine cleanup = mgr->Cleanup();
        co_await std::move(cleanup);
    }
    {
        engine::Routine init = mgr->Initialize();
        co_await std::move(init);
    }
    XLuaManager* lua = XLuaManager::Instance();
    std::string luaBundle = lua->AssetbundleName();
    mgr->SetAssetBundleResident(luaBundle, true);
    AssetBundles::BaseAssetBundleAsyncLoader* loader = mgr->LoadAssetBundleAsync(luaBundle);
    // Without a loader there is nothing to wait for, and the Lua host is restarted all the same.
    if (loader) {
        engine::WaitUntil loaded = loader->Wait();
        co_await std::move(loaded);
        loader->Dispose();
    }
    // Comes after the wait above, so the host restarts only once the load of its bundle has ended.
    lua->Restart();
    lua->StartHotfix(false);
}
