#pragma once
// The resource manifest "manifest.bytes": the bundle files of one resource version with their sizes
// and MD5 digests, and three version texts. Read from the installed copy and from the server; written
// to the writable folder's bundle folder.
//
// Text form: compact JSON {"build", "version", "svn", "assets": {name: {"name", "size", "md5"}}}.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class PatchManifest {
public:
    struct Patch {
        std::string name;                  // path relative to the bundle folder, "/" separators
        int32_t size = 0;                  // bytes
        std::optional<std::string> hash = std::string();  // MD5, 32 lower-case hex digits; none after a non-text value
    };
    using PatchPtr = std::shared_ptr<Patch>;

    // Entries by name in the order their names were first added.
    class PatchMap {
    public:
        using Item = std::pair<std::string, PatchPtr>;
        // The entry of that name, or nullptr.
        PatchPtr Find(const std::string& name) const;
        bool Contains(const std::string& name) const { return index_.count(name) != 0; }
        // Replaces the entry of that name in its place, or adds it at the end.
        void Put(const std::string& name, PatchPtr patch);
        void Clear();
        size_t size() const { return items_.size(); }
        bool empty() const { return items_.empty(); }
        std::vector<Item>::const_iterator begin() const { return items_.begin(); }
        std::vector<Item>::const_iterator end() const { return items_.end(); }

    private:
        std::vector<Item> items_;
        std::unordered_map<std::string, size_t> index_;
    };

    std::optional<std::string> build = std::string("0");
    std::optional<std::string> version = std::string("0.0.1");
    std::optional<std::string> svnVersion = std::string("0");
    PatchMap patches;

    PatchManifest() = default;

    // Fills the manifest from a manifest text. An absent or empty text changes nothing. A text that
    // is not a manifest changes nothing either: the result is false and error (when given) says why.
    bool FromJson(std::string_view json, std::string* error = nullptr);
    // Compact JSON, plain ASCII (everything outside 0x20-0x7E as \u with lower-case hex).
    std::string ToJson() const;
    // Writes ToJson() to the writable folder's "AssetBundles/manifest.bytes"; a failure is logged.
    bool SaveToDiskCahce() const;
    // Puts one entry in under its name (nothing for an absent entry).
    void UpdateAsset(const PatchPtr& newPatch);
    // The entries of other that this manifest lacks or holds with another digest (the other's objects).
    PatchMap CompareTo(const PatchManifest& otherManifest) const;

    static constexpr const char* kFileName = "manifest.bytes";
};
