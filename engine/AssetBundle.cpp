/*
 * Reads, serves and writes bundles of packed assets, laid out as a fixed header, a table of
 * entries and then the data. Loading checks the header, the checksum and the whole table up front,
 * but an entry is unpacked and decoded only when LoadAsset first asks for it, after which the
 * bundle keeps the object. Decoders of sprites, atlases and materials call back into
 * ResolveReference, so one load can pull in others from this bundle, from other loaded ones or
 * from the global resolver. All bundles share a list of the loaded ones and a registry of record
 * factories, and a factory must be registered before a record of its type is loaded. The writer at
 * the end produces the same layout that the reader checks, so the two have to change together.
 */
#include "engine/AssetBundle.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <set>
#include <unordered_set>

#include <libdeflate.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <zlib.h>

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Serialization.h"
#include "engine/SpriteAtlas.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// Four separate characters with no terminating zero: exactly these bytes are written and compared.
constexpr char kMagic[4] = {'G', 'L', 'Y', 'B'};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderSize = AssetBundle::kHeaderBytes;
// Name length, type, compression, raw size, stored size and offset make 16 bytes, so an entry with
// a 10-letter name takes 26 bytes of the table.
constexpr size_t kEntryFixed = 2 + 1 + 1 + 4 + 4 + 4;  // besides the name
// These values are stored in the files, so renumbering them would make existing bundles
// unreadable.
constexpr uint8_t kStored = 0, kZlib = 1;
// zlib cannot shrink data by more than about 1032:1; a larger claimed size is a corrupt entry.
constexpr uint64_t kMaxRatio = 1040;
// The closing slash is needed because paths are appended directly. The leading "Assets/" is what
// stops ResolveReference from adding the folder a second time.
const std::string kPackageFolder = "Assets/AssetsPackage/";

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Numbers are stored low byte first and assembled byte by byte, so neither the processor's byte
// order nor the alignment of p matters. The casts come before the shifts because a byte promoted
// to int could be shifted into the sign bit.
uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(std::vector<uint8_t>& o, uint16_t v) {
    o.push_back(static_cast<uint8_t>(v));
    o.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Overwrites four bytes that must already exist, unlike Put32, which appends. Write uses it to
// fill in the checksum once the body is known.
void Set32(std::vector<uint8_t>& o, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) o[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The checksum of a bundle's body (CRC-32 as zlib computes it); libdeflate's uses the carry-less
// multiply of the processor where it has one, several times faster over large bundles.
uint32_t Crc(const uint8_t* p, size_t n) { return libdeflate_crc32(0, p, n); }

// Name of an entry without folders and without its last extension ("Main.lua" of ".../Main.lua.bytes").
std::string StemOf(std::string_view path) {
    auto slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    auto dot = file.find_last_of('.');
    // A dot in first place is part of the name, not the start of an extension, so ".config" stays
    // whole instead of becoming empty.
    if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
    return std::string(file);
}

// Bundles alive and not unloaded, in load order. Each bundle keeps its own place in the list, so
// leaving it costs the same however many bundles are loaded. Never freed: a bundle still alive at
// exit leaves it from its destructor.
std::list<std::weak_ptr<AssetBundle>>& LoadedBundles() {
    static auto* v = new std::list<std::weak_ptr<AssetBundle>>();
    return *v;
}

// The map is built on first use, so a registration that runs during static initialization of
// another source file still finds it constructed. The transparent comparison allows lookups by
// string_view.
std::map<std::string, AssetBundle::RecordFactory, std::less<>>& RecordTypes() {
    static std::map<std::string, AssetBundle::RecordFactory, std::less<>> m;
    return m;
}

// A value that is not an array, is too short or holds something other than a number at i gives
// def, so callers can pass a null JSON value for an absent field.
float NumberAt(const nlohmann::json& a, size_t i, float def) {
    return a.is_array() && a.size() > i && a[i].is_number() ? a[i].get<float>() : def;
}

}  // namespace

const char* AssetTypeName(AssetType t) {
    switch (t) {
        case AssetType::Text: return "Text";
        case AssetType::Texture: return "Texture";
        case AssetType::Sprite: return "Sprite";
        case AssetType::SpriteAtlas: return "SpriteAtlas";
        case AssetType::ObjectTemplate: return "ObjectTemplate";
        case AssetType::Material: return "Material";
        case AssetType::Record: return "Record";
        case AssetType::Manifest: return "Manifest";
    }
    // Reached only for a value outside the cases above. LoadFromMemory checks the type byte of
    // each entry with IsKnownAssetType before storing it.
    return nullptr;
}

// The range covers the eight types of the file format. A new type needs this limit, a name in
// AssetTypeName and a row in Decoders::For, or its entries are refused or cannot be decoded.
bool IsKnownAssetType(uint8_t v) { return v >= 1 && v <= 8; }

// ---------------------------------------------------------------- Hash128

bool Hash128::isValid() const {
    return std::any_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b != 0; });
}

std::string Hash128::ToString() const {
    static const char* hex = "0123456789abcdef";
    std::string s;
    s.reserve(32);
    for (uint8_t b : bytes) {
        // The high half of the byte goes first, so 0x3F is written as "3f", the order in which
        // Parse reads it back.
        s += hex[b >> 4];
        s += hex[b & 15];
    }
    return s;
}

// Accepts exactly 32 digits of either case. The result is built in a local hash and copied at the
// end, so out keeps its former value when parsing fails.
bool Hash128::Parse(std::string_view hex, Hash128& out) {
    if (hex.size() != 32) return false;
    auto val = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    Hash128 h;
    for (size_t i = 0; i < 16; ++i) {
        int hi = val(hex[2 * i]), lo = val(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        h.bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = h;
    return true;
}

Hash128 Hash128::Compute(const uint8_t* data, size_t size) {
    Hash128 h;
    unsigned int len = 0;
    // An MD5 digest is 16 bytes long and fills the hash exactly. Another digest function with a
    // longer result would write past the array.
    EVP_Digest(data, size, h.bytes.data(), &len, EVP_md5(), nullptr);
    return h;
}

// ---------------------------------------------------------------- AssetBundleManifest

AssetBundleManifest::AssetBundleManifest(std::vector<Entry> entries, std::vector<std::string> variants)
    : entries_(std::move(entries)), variants_(std::move(variants)) {
    set_name("AssetBundleManifest");
    // Of two entries with the same name, emplace keeps the position of the first. Parse refuses
    // such lists, but entries passed straight to the constructor are not checked.
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].name, i);
}

// One bad entry refuses the whole manifest, so a caller never gets a partial dependency graph. The
// hash, the dependencies and the variants may be absent, but when present they must have the right
// form.
std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& e) -> std::shared_ptr<AssetBundleManifest> {
        if (error) *error = "malformed manifest: " + e;
        return nullptr;
    };
    // The last argument turns exceptions off: bad text gives a discarded value, which the next
    // line tests.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto bundles = j.find("bundles");
    if (bundles == j.end() || !bundles->is_array()) return fail("\"bundles\" is not a list");
    std::vector<Entry> entries;
    std::set<std::string> seen;
    for (auto& b : *bundles) {
        if (!b.is_object()) return fail("a bundle entry is not an object");
        auto name = b.find("name");
        if (name == b.end() || !name->is_string() || name->get<std::string>().empty())
            return fail("a bundle entry has no name");
        Entry e;
        e.name = name->get<std::string>();
        if (!seen.insert(e.name).second) return fail("bundle " + e.name + " is listed twice");
        if (auto h = b.find("hash"); h != b.end()) {
            if (!h->is_string() || !Hash128::Parse(h->get<std::string>(), e.hash))
                return fail("bundle " + e.name + " has a bad hash");
        }
        if (auto d = b.find("dependencies"); d != b.end()) {
            if (!d->is_array()) return fail("dependencies of " + e.name + " are not a list");
            for (auto& dep : *d) {
                if (!dep.is_string()) return fail("a dependency of " + e.name + " is not a text");
                e.dependencies.push_back(dep.get<std::string>());
            }
        }
        entries.push_back(std::move(e));
    }
    std::vector<std::string> variants;
    if (auto v = j.find("variants"); v != j.end()) {
        if (!v->is_array()) return fail("\"variants\" is not a list");
        for (auto& n : *v) {
            if (!n.is_string()) return fail("a variant name is not a text");
            variants.push_back(n.get<std::string>());
        }
    }
    return std::make_shared<AssetBundleManifest>(std::move(entries), std::move(variants));
}

// Writes the same keys that Parse reads, so the text can be parsed back into an equal list. The
// variants are written even when there are none.
std::string AssetBundleManifest::ToJson() const {
    nlohmann::json bundles = nlohmann::json::array();
    for (auto& e : entries_)
        bundles.push_back({{"name", e.name}, {"hash", e.hash.ToString()}, {"dependencies", e.dependencies}});
    nlohmann::json j = {{"bundles", bundles}, {"variants", variants_}};
    return j.dump(1);
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (auto& e : entries_) out.push_back(e.name);
    return out;
}

// An unknown bundle and a bundle without dependencies both give an empty list. Use
// DirectDependenciesOf to tell them apart, since it returns null for the unknown one.
std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& bundle) const {
    const std::vector<std::string>* deps = DirectDependenciesOf(bundle);
    return deps ? *deps : std::vector<std::string>{};
}

// The pointer leads into entries_, so it must not be kept longer than the manifest.
const std::vector<std::string>* AssetBundleManifest::DirectDependenciesOf(std::string_view bundle) const {
    auto it = index_.find(bundle);
    return it == index_.end() ? nullptr : &entries_[it->second].dependencies;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
    // Breadth first, so nearer dependencies come first; cycles end at names already listed. The
    // names listed are visited in the order listed, which is the order of the levels.
    std::vector<std::string> out;
    // Starting with the bundle itself keeps it out of its own result. With A needing B and C, B
    // needing D, and C needing D and A, the result is B, C, D.
    std::unordered_set<std::string_view> seen{bundle};  // views of the entries' names, which stay
    auto visit = [&](std::string_view b) {
        const std::vector<std::string>* deps = DirectDependenciesOf(b);
        if (!deps) return;
        for (const std::string& d : *deps)
            if (seen.insert(d).second) out.push_back(d);
    };
    visit(bundle);
    // The loop goes by index and checks the size anew because visit appends to out. An append may
    // move the strings, which does no harm: visit uses its view only for the lookup, before it
    // adds anything.
    for (size_t i = 0; i < out.size(); ++i) visit(std::string_view(out[i]));
    return out;
}

Hash128 AssetBundleManifest::GetAssetBundleHash(const std::string& bundle) const {
    auto it = index_.find(bundle);
    return it == index_.end() ? Hash128{} : entries_[it->second].hash;
}

// ---------------------------------------------------------------- AssetBundle

bool AssetBundle::CheckHeader(const uint8_t* p, size_t headerLength, uint64_t fileLength, std::string* error) {
    // Needs only the header bytes and the total length, so a file can be refused before its body
    // is read. The fields are the signature at 0, version at 4, entry count at 8, table size at 12
    // and checksum at 16.
    auto fail = [&](const std::string& e) {
        if (error) *error = e;
        return false;
    };
    // Must come first: the reads below need a full header, and fileLength - kHeaderSize would wrap
    // around for a shorter file.
    if (headerLength < kHeaderSize || fileLength < kHeaderSize) return fail("not an asset bundle (file too short)");
    if (std::memcmp(p, kMagic, 4) != 0) return fail("not an asset bundle (bad signature)");
    uint16_t version = Get16(p + 4);
    if (version != kVersion) return fail("unsupported asset bundle version " + std::to_string(version));
    uint32_t count = Get32(p + 8);
    uint32_t tableSize = Get32(p + 12);
    // Also keeps the subtraction in the data size check below from wrapping.
    if (tableSize > fileLength - kHeaderSize) return fail("truncated asset bundle (table)");
    // An entry takes at least 17 bytes, 16 fixed and one of the name, so a table of 170 bytes can
    // claim at most 10. This bounds the reserve in LoadFromMemory, and the 64-bit product cannot
    // overflow.
    if (static_cast<uint64_t>(count) * (kEntryFixed + 1) > tableSize) return fail("corrupt asset bundle (entry count)");
    // Entries address their data with 32-bit offsets after the table.
    if (fileLength - kHeaderSize - tableSize > 0xFFFFFFFFull) return fail("not an asset bundle (file too large)");
    return true;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes, std::string* error) {
    auto fail = [&](const std::string& e) -> std::shared_ptr<AssetBundle> {
        if (error) *error = e;
        return nullptr;
    };
    // An empty vector may have a null data pointer, which is fine here because CheckHeader tests
    // the lengths before it reads a byte.
    if (!CheckHeader(bytes.data(), bytes.size(), bytes.size(), error)) return nullptr;
    const uint8_t* p = bytes.data();
    uint32_t count = Get32(p + 8);
    uint32_t tableSize = Get32(p + 12);
    uint32_t crc = Get32(p + 16);
    // The sum covers the table and the data but not the header, which holds the sum itself. A
    // matching sum shows only that the bytes are unchanged, so each entry is still checked below.
    if (Crc(p + kHeaderSize, bytes.size() - kHeaderSize) != crc)
        return fail("corrupt or truncated asset bundle (checksum mismatch)");

    std::shared_ptr<AssetBundle> b(new AssetBundle());
    size_t pos = kHeaderSize, end = kHeaderSize + tableSize;
    // Offsets in the table count from the end of the table, while data_ keeps the whole file,
    // header included. ReadPayload adds this value to bridge the two.
    b->dataStart_ = end;
    uint64_t dataSize = bytes.size() - end;
    b->entries_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Each step checks the remaining bytes before pos moves, so pos never passes end and the
        // unsigned subtraction cannot wrap.
        if (end - pos < 2) return fail("corrupt asset bundle (table)");
        uint16_t nameLen = Get16(p + pos);
        pos += 2;
        // After the name come the 14 fixed bytes that remain once its length is read. A 10-letter
        // name therefore needs 24 more bytes in the table.
        if (nameLen == 0 || end - pos < nameLen + kEntryFixed - 2) return fail("corrupt asset bundle (entry name)");
        Entry e;
        e.name.assign(reinterpret_cast<const char*>(p + pos), nameLen);
        pos += nameLen;
        uint8_t type = p[pos], comp = p[pos + 1];
        e.rawSize = Get32(p + pos + 2);
        e.storedSize = Get32(p + pos + 6);
        e.offset = Get32(p + pos + 10);
        pos += kEntryFixed - 2;
        if (!IsKnownAssetType(type)) return fail("corrupt asset bundle (unknown asset type of " + e.name + ")");
        if (comp != kStored && comp != kZlib) return fail("corrupt asset bundle (unknown compression of " + e.name + ")");
        // The sum is taken in 64 bits. In 32 bits an offset of 0xFFFFFFF0 with 0x20 stored bytes
        // would wrap to 16 and pass.
        if (static_cast<uint64_t>(e.offset) + e.storedSize > dataSize)
            return fail("truncated asset bundle (data of " + e.name + ")");
        if (comp == kStored && e.rawSize != e.storedSize) return fail("corrupt asset bundle (size of " + e.name + ")");
        // Limits what ReadPayload will allocate: 100 stored bytes may claim at most 100 * 1040 +
        // 1024 = 105024 unpacked ones. The constant leaves room for very small streams.
        if (comp == kZlib && e.rawSize > static_cast<uint64_t>(e.storedSize) * kMaxRatio + 1024)
            return fail("corrupt asset bundle (size of " + e.name + ")");
        e.type = static_cast<AssetType>(type);
        e.compression = comp;
        // The entry's position is the current size, so this must run before the push_back, which
        // also moves the name away.
        if (!b->index_.emplace(e.name, b->entries_.size()).second)
            return fail("corrupt asset bundle (" + e.name + " listed twice)");
        b->entries_.push_back(std::move(e));
    }
    // The entries must use up the table exactly; leftover bytes mean that the count and the table
    // size disagree.
    if (pos != end) return fail("corrupt asset bundle (table size)");
    b->data_ = std::move(bytes);
    auto& loaded = LoadedBundles();
    // The bundle joins the list only after every check has passed, so a refused one is never
    // visible to others. A list iterator stays valid while other bundles come and go, which lets
    // Unlist erase this one directly.
    b->listed_ = loaded.insert(loaded.end(), b);
    b->isListed_ = true;
    return b;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& e) -> std::shared_ptr<AssetBundle> {
        if (error) *error = e;
        return nullptr;
    };
    // Opening at the end makes tellg return the file's length.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return fail("cannot open " + path);
    const std::streamoff length = in.tellg();
    if (length < 0) return fail("cannot read " + path);
    uint8_t header[kHeaderSize] = {};
    in.seekg(0);
    in.read(reinterpret_cast<char*>(header), kHeaderSize);
    // Refuses a wrong or truncated file before memory for its full length is allocated. A file
    // shorter than the header is caught through gcount.
    if (!CheckHeader(header, static_cast<size_t>(in.gcount()), static_cast<uint64_t>(length), error)) return nullptr;
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(static_cast<size_t>(length));
    } catch (const std::exception&) {
        return fail("cannot read " + path + ": out of memory");
    }
    // The header has already been taken from the stream, which now stands right after it, so it is
    // copied in and only the rest is read.
    std::memcpy(bytes.data(), header, kHeaderSize);
    in.read(reinterpret_cast<char*>(bytes.data() + kHeaderSize), length - static_cast<std::streamoff>(kHeaderSize));
    if (in.gcount() != length - static_cast<std::streamoff>(kHeaderSize)) return fail("cannot read " + path);
    auto bundle = LoadFromMemory(std::move(bytes), error);
    if (bundle) {
        auto slash = path.find_last_of('/');
        // The name is the file name without folders. A bundle loaded from memory gets none here,
        // and LoadAsset then reports it as "read from memory".
        bundle->set_name(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    return bundle;
}

AssetBundle::~AssetBundle() { Unlist(); }

void AssetBundle::Unlist() {
    // Both Unload and the destructor come here. The flag makes the second call do nothing, as the
    // iterator is no longer valid after the erase.
    if (!isListed_) return;
    LoadedBundles().erase(listed_);
    isListed_ = false;
}

const AssetBundle::Entry* AssetBundle::Find(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

// The index outlives Unload, so the flag has to be tested as well.
bool AssetBundle::Contains(std::string_view name) const { return !unloaded_ && Find(name) != nullptr; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    if (unloaded_) return out;
    for (auto& e : entries_) out.push_back(e.name);
    return out;
}

// Relies on LoadFromMemory having checked the entry's range and sizes, and on data_ still being
// held, so it must not run after Unload.
bool AssetBundle::ReadPayload(const Entry& e, std::vector<uint8_t>& out, std::string& error) const {
    const uint8_t* src = data_.data() + dataStart_ + e.offset;
    if (e.compression == kStored) {
        out.assign(src, src + e.storedSize);
        return true;
    }
    out.resize(e.rawSize);
    uLongf outLen = e.rawSize;
    int rc = uncompress(out.data(), &outLen, src, e.storedSize);
    // A stream that unpacks to fewer bytes than the table claims is refused too. Clearing out
    // keeps a half-filled buffer from reaching a decoder.
    if (rc != Z_OK || outLen != e.rawSize) {
        error = "corrupt compressed data";
        out.clear();
        return false;
    }
    return true;
}

// Looks in this bundle first, then in the other loaded ones in load order, and finally asks the
// global resolver. The first bundle that has the path decides: if its asset fails to load or has
// another type, the result is null and the search ends.
std::shared_ptr<Object> AssetBundle::ResolveReference(const std::string& path, std::string_view type) {
    if (path.empty()) return nullptr;
    // A package path ("UI/star.png") names the packed asset "Assets/AssetsPackage/UI/star.png".
    if (path.rfind("Assets/", 0) != 0) return ResolveReference(kPackageFolder + path, type);
    if (Find(path)) return LoadAsset(path, type);
    for (auto& b : GetAllLoadedAssetBundles())
        if (b.get() != this && b->Contains(path)) return b->LoadAsset(path, type);
    if (const AssetResolver& r = GetAssetResolver()) return r(path, type);
    return nullptr;
}

// One decoder per asset type: an entry's payload bytes to its asset, or null with the error set.
struct AssetBundle::Decoders {
    using Bytes = std::vector<uint8_t>;
    using Fn = std::shared_ptr<Object> (*)(AssetBundle& bundle, const Entry& e, Bytes& bytes, std::string& error);
    // The view points into the payload, so it is valid only while those bytes are neither changed
    // nor moved.
    static std::string_view Text(const Bytes& b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

    static std::shared_ptr<Object> TextAsset(AssetBundle&, const Entry&, Bytes& bytes, std::string&) {
        return std::make_shared<engine::TextAsset>(std::move(bytes));
    }
    static std::shared_ptr<Object> Texture(AssetBundle&, const Entry&, Bytes& bytes, std::string& error) {
        auto tex = std::make_shared<Texture2D>(1, 1);
        if (!tex->LoadImage(bytes)) {
            error = "not a PNG image";
            return nullptr;
        }
        return tex;
    }
    static std::shared_ptr<Object> Sprite(AssetBundle& bundle, const Entry& e, Bytes& bytes, std::string& error) {
        // Text that is not JSON gives a discarded value, which is not an object, so the next test
        // covers that case as well.
        auto j = nlohmann::json::parse(Text(bytes), nullptr, false);
        if (!j.is_object() || !j.contains("texture") || !j["texture"].is_string()) {
            error = "sprite record without a texture";
            return nullptr;
        }
        std::string texPath = j["texture"].get<std::string>();
        // Loads the texture on demand, possibly from another bundle. The cast turns an object of
        // any other class into null, which is reported as not found.
        auto tex = std::dynamic_pointer_cast<Texture2D>(bundle.ResolveReference(texPath, "Texture2D"));
        if (!tex) {
            error = "texture " + texPath + " not found";
            return nullptr;
        }
        const nlohmann::json none;
        const auto& r = j.contains("rect") ? j["rect"] : none;
        // Each number falls back on its own. Without a rect, a 64 by 32 texture gives 0, 0, 64,
        // 32; a rect of [8, 8] gives 8, 8, 64, 32, since the defaults are the full size and not
        // what remains.
        Rect rect(NumberAt(r, 0, 0), NumberAt(r, 1, 0), NumberAt(r, 2, static_cast<float>(tex->width())),
                  NumberAt(r, 3, static_cast<float>(tex->height())));
        const auto& pv = j.contains("pivot") ? j["pivot"] : none;
        float ppu = j.contains("pixelsPerUnit") && j["pixelsPerUnit"].is_number() ? j["pixelsPerUnit"].get<float>() : 100.0f;
        // The pivot defaults to 0.5, 0.5, again number by number.
        auto sprite = engine::Sprite::Create(tex, rect, {NumberAt(pv, 0, 0.5f), NumberAt(pv, 1, 0.5f)}, ppu);
        if (!sprite) {
            error = "sprite rectangle outside its texture";
            return nullptr;
        }
        sprite->set_name(j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : StemOf(e.name));
        return sprite;
    }
    // An absent sprite list gives an empty atlas, but one sprite that cannot be loaded refuses the
    // whole atlas. Each sprite loads its own texture in turn, so a single call can nest several
    // loads.
    static std::shared_ptr<Object> Atlas(AssetBundle& bundle, const Entry& e, Bytes& bytes, std::string& error) {
        auto j = nlohmann::json::parse(Text(bytes), nullptr, false);
        if (!j.is_object() || (j.contains("sprites") && !j["sprites"].is_array())) {
            error = "malformed sprite atlas record";
            return nullptr;
        }
        std::vector<std::shared_ptr<engine::Sprite>> sprites;
        if (j.contains("sprites")) {
            for (auto& s : j["sprites"]) {
                if (!s.is_string()) {
                    error = "malformed sprite atlas record";
                    return nullptr;
                }
                auto sp = std::dynamic_pointer_cast<engine::Sprite>(bundle.ResolveReference(s.get<std::string>(), "Sprite"));
                if (!sp) {
                    error = "sprite " + s.get<std::string>() + " not found";
                    return nullptr;
                }
                sprites.push_back(std::move(sp));
            }
        }
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : StemOf(e.name);
        return std::make_shared<SpriteAtlas>(std::move(name), std::move(sprites));
    }
    static std::shared_ptr<Object> Template(AssetBundle&, const Entry&, Bytes& bytes, std::string& error) {
        auto asset = ObjectTemplate::Parse(Text(bytes), &error);
        // Ensures that the log line written by LoadAsset gives a reason even when the parser gave
        // none.
        if (!asset && error.empty()) error = "malformed object template";
        return asset;
    }
    static std::shared_ptr<Object> MaterialRecord(AssetBundle& bundle, const Entry&, Bytes& bytes, std::string& error) {
        auto j = nlohmann::json::parse(Text(bytes), nullptr, false);
        if (j.is_discarded()) {
            error = "material record is not JSON";
            return nullptr;
        }
        auto mat = Material::FromJson(j, &error);
        if (!mat) return nullptr;
        // Textures of the record come from the loaded bundles when they are there.
        if (auto t = j.find("textures"); t != j.end() && t->is_object()) {
            for (auto& [prop, path] : t->items()) {
                if (!path.is_string()) continue;
                // An unresolved texture is no error here: the material keeps what FromJson gave it
                // for that property. The empty type lets any kind of object through.
                if (auto tex = bundle.ResolveReference(path.get<std::string>(), {}))
                    mat->SetTexture(prop, tex, path.get<std::string>());
            }
        }
        return mat;
    }
    static std::shared_ptr<Object> Record(AssetBundle&, const Entry&, Bytes& bytes, std::string& error) {
        std::string_view text = Text(bytes);
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (!j.is_object() || !j.contains("$type") || !j["$type"].is_string()) {
            error = "record without a \"$type\"";
            return nullptr;
        }
        // The type name only selects the factory. The factory then receives the full text, not the
        // parsed value, and reads it itself.
        auto it = RecordTypes().find(j["$type"].get<std::string>());
        if (it == RecordTypes().end()) {
            error = "unknown record type " + j["$type"].get<std::string>();
            return nullptr;
        }
        auto asset = it->second(text, &error);
        if (!asset && error.empty()) error = "malformed record";
        return asset;
    }
    static std::shared_ptr<Object> Manifest(AssetBundle&, const Entry&, Bytes& bytes, std::string& error) {
        return AssetBundleManifest::Parse(Text(bytes), &error);
    }

    static Fn For(AssetType t) {
        // Built once, on the first call. The decoders share one signature, so MakeAsset needs no
        // knowledge of the individual types.
        static const std::map<AssetType, Fn> kByType = {
            {AssetType::Text, &TextAsset},          {AssetType::Texture, &Texture},
            {AssetType::Sprite, &Sprite},           {AssetType::SpriteAtlas, &Atlas},
            {AssetType::ObjectTemplate, &Template}, {AssetType::Material, &MaterialRecord},
            {AssetType::Record, &Record},           {AssetType::Manifest, &Manifest},
        };
        auto it = kByType.find(t);
        return it == kByType.end() ? nullptr : it->second;
    }
};

std::shared_ptr<Object> AssetBundle::MakeAsset(const Entry& e, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadPayload(e, bytes, error)) return nullptr;
    Decoders::Fn decode = Decoders::For(e.type);
    if (!decode) {
        error = "unknown asset type";
        return nullptr;
    }
    // Decoding may enter LoadAsset again for a referenced asset. The reference e stays valid
    // throughout because entries_ is filled during loading and not changed afterwards.
    std::shared_ptr<Object> asset = decode(*this, e, bytes, error);
    // Assets without a name of their own are named after their file ("Main.lua" of "Main.lua.bytes").
    if (asset && (asset->name().empty() || e.type == AssetType::Text || e.type == AssetType::Texture))
        asset->set_name(StemOf(e.name));
    return asset;
}

// Returns the kept object, or decodes the entry and keeps the result. A failure is logged but not
// remembered, so the next call tries again.
std::shared_ptr<Object> AssetBundle::LoadAsset(std::string_view name, std::string_view type) {
    if (unloaded_) return nullptr;
    const Entry* e = Find(name);
    if (!e) return nullptr;
    std::shared_ptr<Object> asset;
    if (auto it = loaded_.find(name); it != loaded_.end()) {
        asset = it->second;
    } else {
        // The names being loaded form a stack. A sprite that names itself as its texture would
        // otherwise recurse without end; here the inner call returns null and the outer one
        // reports the texture as not found. A cycle through another bundle is caught when it comes
        // back to this one.
        if (std::find(loading_.begin(), loading_.end(), e->name) != loading_.end()) {
            Debug::LogError("Asset " + e->name + " refers to itself");
            return nullptr;
        }
        loading_.push_back(e->name);
        std::string error;
        // Catching here lets the pop below run after a decoder throws. Otherwise the name would
        // stay on the stack and later loads would be reported as referring to themselves.
        try {
            asset = MakeAsset(*e, error);
        } catch (const std::exception& ex) {  // out of memory, or a decoder's own failure
            asset = nullptr;
            error = ex.what();
        }
        loading_.pop_back();
        if (!asset) {
            Debug::LogError("Cannot load asset " + e->name + " (" + AssetTypeName(e->type) + ") of bundle " +
                            (Object::name().empty() ? std::string("read from memory") : Object::name()) + ": " + error);
            return nullptr;
        }
        // The earlier lookup result is not reused, because nested loads may have added to loaded_
        // in the meantime.
        loaded_.emplace(e->name, asset);
    }
    // A destroyed asset stays in loaded_, so further requests give null instead of decoding it
    // again.
    if (asset->IsDestroyed()) return nullptr;
    // The type is tested after the object is kept, so asking with the wrong type still loads it,
    // and a later request with the right type finds it ready.
    if (!type.empty() && !asset->IsA(type)) return nullptr;
    return asset;
}

std::vector<std::shared_ptr<Object>> AssetBundle::LoadAllAssets() {
    std::vector<std::shared_ptr<Object>> out;
    if (unloaded_) return out;
    // Goes in table order and leaves out entries that fail. An asset already loaded through a
    // reference comes from loaded_ and is not decoded twice.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (auto a = LoadAsset(entries_[i].name)) out.push_back(std::move(a));
    return out;
}

// Without the flag the bundle only lets go of its own references, and objects held elsewhere live
// on. Only the first call counts: Unload(true) after Unload(false) destroys nothing.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (unloaded_) return;
    // Set before anything is destroyed, so code that reaches this bundle during the destruction
    // already sees it as unloaded.
    unloaded_ = true;
    if (unloadAllLoadedObjects)
        for (auto& [name, obj] : loaded_) Object::Destroy(obj.get());
    // Must follow the loop above, which passes raw pointers to objects that loaded_ may be the
    // last to own.
    loaded_.clear();
    data_.clear();
    data_.shrink_to_fit();
    Unlist();
}

// Returns strong references in a separate vector, so callers can load assets while walking it even
// if the shared list changes or a bundle loses its last other owner.
std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<std::shared_ptr<AssetBundle>> out;
    for (auto& w : LoadedBundles())
        if (auto s = w.lock(); s && !s->unloaded_) out.push_back(std::move(s));
    return out;
}

// The first bundle in load order that has the name decides. If its asset has another type, the
// result is null even when a later bundle has a match.
std::shared_ptr<Object> AssetBundle::FindInLoadedBundles(std::string_view name, std::string_view type) {
    for (auto& b : GetAllLoadedAssetBundles())
        if (b->Contains(name)) return b->LoadAsset(name, type);
    return nullptr;
}

void AssetBundle::RegisterRecordType(const std::string& typeName, RecordFactory factory) {
    // Registering a name again replaces the earlier factory. Records already loaded are not
    // affected.
    RecordTypes()[typeName] = std::move(factory);
}

bool AssetBundle::HasRecordType(std::string_view typeName) { return RecordTypes().count(typeName) > 0; }

// ---------------------------------------------------------------- AssetBundleWriter

bool AssetBundleWriter::Add(std::string name, AssetType type, std::vector<uint8_t> bytes) {
    // The limits are those of the table's fields: 16 bits for the name length and 32 for the size.
    // Empty and repeated names are turned away because the reader refuses a bundle that has them.
    if (name.empty() || name.size() > 0xFFFF || bytes.size() > 0xFFFFFFFFu) return false;
    for (auto& e : entries_)
        if (e.name == name) return false;
    entries_.push_back({std::move(name), type, std::move(bytes)});
    return true;
}

std::vector<uint8_t> AssetBundleWriter::Write() const {
    // The table and the data grow side by side, since each table row needs the offset its data is
    // about to get.
    std::vector<uint8_t> table, data;
    for (auto& e : entries_) {
        std::vector<uint8_t> packed;
        uint8_t comp = kStored;
        // Payloads under 64 bytes are stored as they are, without trying to compress them.
        if (e.bytes.size() >= 64) {
            uLongf bound = compressBound(e.bytes.size());
            packed.resize(bound);
            // The buffer has the worst-case size, and the call replaces bound with the actual
            // length. The packed form is kept only if it saves more than a sixteenth: 1600 bytes
            // must shrink below 1500.
            if (compress2(packed.data(), &bound, e.bytes.data(), e.bytes.size(), Z_BEST_COMPRESSION) == Z_OK &&
                bound < e.bytes.size() - e.bytes.size() / 16) {
                packed.resize(bound);
                comp = kZlib;
            }
        }
        const std::vector<uint8_t>& stored = comp == kZlib ? packed : e.bytes;
        Put16(table, static_cast<uint16_t>(e.name.size()));
        table.insert(table.end(), e.name.begin(), e.name.end());
        table.push_back(static_cast<uint8_t>(e.type));
        table.push_back(comp);
        Put32(table, static_cast<uint32_t>(e.bytes.size()));
        Put32(table, static_cast<uint32_t>(stored.size()));
        // Must be taken before the insert below. Stored sizes of 100 and 40 give offsets 0 and
        // 100.
        Put32(table, static_cast<uint32_t>(data.size()));
        data.insert(data.end(), stored.begin(), stored.end());
    }
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    Put16(out, kVersion);
    // Two filler bytes that put the entry count at offset 8, where CheckHeader reads it.
    Put16(out, 0);
    Put32(out, static_cast<uint32_t>(entries_.size()));
    Put32(out, static_cast<uint32_t>(table.size()));
    // Holds the place of the checksum at offset 16, so the body starts where the reader expects
    // it.
    Put32(out, 0);
    out.insert(out.end(), table.begin(), table.end());
    out.insert(out.end(), data.begin(), data.end());
    // Computed last, over everything after the header, which is the same range that LoadFromMemory
    // checks.
    Set32(out, 16, Crc(out.data() + kHeaderSize, out.size() - kHeaderSize));
    return out;
}

}  // namespace engine
