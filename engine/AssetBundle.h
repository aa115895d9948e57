#pragma once
// Asset bundles: the engine's packed-asset file, the bundle object that loads assets out of it,
// text assets, and the bundle manifest (every bundle, its content hash and its dependencies).
//
// File layout (all integers little-endian):
//   header  "GLYB" | u16 version (1) | u16 reserved (0) | u32 entry count | u32 table size
//           | u32 CRC-32 of everything after the header
//   table   per entry: u16 name length | name (UTF-8) | u8 asset type | u8 compression (0 none,
//           1 zlib) | u32 raw size | u32 stored size | u32 offset into the data area
//   data    the entries' stored bytes
//
// Entry names are full project paths ("Assets/AssetsPackage/UI/star.png"); the manifest bundle
// names its one entry "AssetBundleManifest". Payloads by type:
//   Text            the bytes as they are
//   Texture         a PNG image
//   Sprite          JSON {"texture": path, "rect": [x, y, w, h], "pivot": [x, y],
//                         "pixelsPerUnit": n, "name": text}   (all but "texture" optional)
//   SpriteAtlas     JSON {"name": text, "sprites": [sprite path, ...]}
//   ObjectTemplate  the engine's object format (engine/Serialization.h)
//   Material        the material record (engine/Material.h)
//   Record          JSON whose "$type" names a record class registered with RegisterRecordType
//   Manifest        JSON {"bundles": [{"name", "hash" (32 hex digits), "dependencies": [...]}],
//                         "variants": [name, ...]}
// References between assets (a sprite's texture, an atlas's sprites, a material's textures) are
// project paths, found in this bundle first, then in the other loaded bundles, then through the
// engine's asset resolver. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

enum class AssetType : uint8_t {
    Text = 1,
    Texture = 2,
    Sprite = 3,
    SpriteAtlas = 4,
    ObjectTemplate = 5,
    Material = 6,
    Record = 7,
    Manifest = 8,
};
// "Text", "Texture", ...; nullptr for a value outside the enumeration.
const char* AssetTypeName(AssetType t);
bool IsKnownAssetType(uint8_t v);

// A 128-bit content hash; all zero means none.
struct Hash128 {
    std::array<uint8_t, 16> bytes{};
    bool isValid() const;
    // 32 lower-case hexadecimal digits.
    std::string ToString() const;
    // False when the text is not 32 hexadecimal digits.
    static bool Parse(std::string_view hex, Hash128& out);
    // MD5 of the bytes.
    static Hash128 Compute(const uint8_t* data, size_t size);
    bool operator==(const Hash128& o) const { return bytes == o.bytes; }
    bool operator!=(const Hash128& o) const { return bytes != o.bytes; }
};

// Raw bytes of a packed file (script modules, data tables, the path map).
class TextAsset : public Object {
    GLYPH_OBJECT(TextAsset, Object)
public:
    TextAsset() = default;
    explicit TextAsset(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    explicit TextAsset(std::string_view text) : bytes_(text.begin(), text.end()) {}
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }

private:
    std::vector<uint8_t> bytes_;
};

// The dependency manifest of a set of bundles.
class AssetBundleManifest : public Object {
    GLYPH_OBJECT(AssetBundleManifest, Object)
public:
    struct Entry {
        std::string name;
        Hash128 hash;
        std::vector<std::string> dependencies;  // direct
    };
    AssetBundleManifest() = default;
    explicit AssetBundleManifest(std::vector<Entry> entries, std::vector<std::string> variants = {});

    // Reads the JSON payload; nullptr and error on malformed data.
    static std::shared_ptr<AssetBundleManifest> Parse(std::string_view text, std::string* error = nullptr);
    std::string ToJson() const;

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetAllAssetBundlesWithVariant() const { return variants_; }
    std::vector<std::string> GetDirectDependencies(const std::string& bundle) const;
    // The same list in place; nullptr for a bundle not listed.
    const std::vector<std::string>* DirectDependenciesOf(std::string_view bundle) const;
    // Every bundle reached through dependencies, nearest first; never the bundle itself, each once.
    std::vector<std::string> GetAllDependencies(const std::string& bundle) const;
    Hash128 GetAssetBundleHash(const std::string& bundle) const;

private:
    std::vector<Entry> entries_;
    std::vector<std::string> variants_;
    std::map<std::string, size_t, std::less<>> index_;
};

class AssetBundle : public Object {
    GLYPH_OBJECT(AssetBundle, Object)
public:
    // Reads the table of a bundle file's bytes. nullptr and error for a truncated, corrupt or
    // foreign file.
    // Takes the bytes over (move them in: a bundle file is never copied).
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes, std::string* error = nullptr);
    // Checks the header before reading the rest of the file.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, std::string* error = nullptr);
    // The fixed header's length, and its check against the whole file's length: false and error for
    // a file that is not a bundle of this version or whose table cannot fit.
    static constexpr size_t kHeaderBytes = 20;
    static bool CheckHeader(const uint8_t* header, size_t headerLength, uint64_t fileLength, std::string* error);

    ~AssetBundle() override;

    bool Contains(std::string_view name) const;
    // Entry names in file order.
    std::vector<std::string> GetAllAssetNames() const;

    // The asset of that entry, made on first load and the same object afterwards. nullptr when the
    // entry is missing, its data is bad (one error line), the bundle is unloaded, or the asset is
    // not of the given type name (empty: any).
    std::shared_ptr<Object> LoadAsset(std::string_view name, std::string_view type = {});
    template <class T> std::shared_ptr<T> LoadAsset(std::string_view name) {
        return std::dynamic_pointer_cast<T>(LoadAsset(name, T::StaticTypeName()));
    }
    std::vector<std::shared_ptr<Object>> LoadAllAssets();

    // Releases the file data. With unloadAllLoadedObjects the assets loaded from it are destroyed
    // (their handles read absent); else they stay valid on their own.
    void Unload(bool unloadAllLoadedObjects);
    bool isUnloaded() const { return unloaded_; }

    // Bundles alive and not unloaded.
    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    // The asset of that entry in any loaded bundle (the first that has it).
    static std::shared_ptr<Object> FindInLoadedBundles(std::string_view name, std::string_view type = {});

    // Record classes by the name their JSON carries in "$type".
    using RecordFactory = std::function<std::shared_ptr<Object>(std::string_view json, std::string* error)>;
    static void RegisterRecordType(const std::string& typeName, RecordFactory factory);
    static bool HasRecordType(std::string_view typeName);

private:
    struct Entry {
        std::string name;
        AssetType type;
        uint8_t compression;
        uint32_t rawSize;
        uint32_t storedSize;
        uint32_t offset;
    };
    struct Decoders;  // one per asset type (AssetBundle.cpp)
    AssetBundle() = default;
    bool ReadPayload(const Entry& e, std::vector<uint8_t>& out, std::string& error) const;
    std::shared_ptr<Object> MakeAsset(const Entry& e, std::string& error);
    const Entry* Find(std::string_view name) const;
    // A referenced asset: this bundle, then the other loaded bundles, then the asset resolver.
    std::shared_ptr<Object> ResolveReference(const std::string& path, std::string_view type);

    std::vector<uint8_t> data_;  // whole file
    size_t dataStart_ = 0;
    std::vector<Entry> entries_;
    std::map<std::string, size_t, std::less<>> index_;
    std::map<std::string, std::shared_ptr<Object>, std::less<>> loaded_;
    std::vector<std::string> loading_;  // entries being made (reference cycles)
    bool unloaded_ = false;
    // Its place in the list of loaded bundles while it is listed.
    void Unlist();
    std::list<std::weak_ptr<AssetBundle>>::iterator listed_;
    bool isListed_ = false;
};

// Writes bundle files.
class AssetBundleWriter {
public:
    // False when the name is empty, too long or already added.
    bool Add(std::string name, AssetType type, std::vector<uint8_t> bytes);
    size_t size() const { return entries_.size(); }
    // The file bytes; entries are stored zlib-compressed where that saves space.
    std::vector<uint8_t> Write() const;

private:
    struct Entry {
        std::string name;
        AssetType type;
        std::vector<uint8_t> bytes;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
