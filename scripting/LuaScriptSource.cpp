/*
 * Supplies script bytes through a replaceable source. Current answers the one stored by Set, or
 * else a built-in fallback chosen at compile time by whether the asset service's header can be
 * found. Text comes either as a copy or as a view with an owner that keeps the bytes alive.
 */
#include "scripting/LuaScriptSource.h"

#if __has_include("assets/AssetBundleManager.h")
#include "assets/AssetBundleManager.h"
#include "engine/AssetBundle.h"
#define GLYPH_HAS_ASSET_SERVICE 1
#endif

namespace {

#ifdef GLYPH_HAS_ASSET_SERVICE
// The asset service: its path map and asset cache (the Lua bundle's modules once it is loaded).
class AssetServiceSource : public LuaScriptSource {
public:
    bool MapAssetPath(const std::string& assetPath, std::string& b, std::string& a) override {
        return AssetBundles::AssetBundleManager::Instance()->MapAssetPath(assetPath, b, a);
    }
    std::optional<std::string> CachedTextBytes(const std::string& assetName) override {
        auto cached = CachedTextView(assetName);
        if (!cached) return std::nullopt;
        return std::string(cached->bytes);
    }
    bool IsPackagedBundle(const std::string& assetbundleName) override {
        return AssetBundles::AssetBundleManager::Instance()->IsPackagedAssetBundle(assetbundleName);
    }
    // Must stay overridden here: CachedTextBytes above relies on it, while the base version calls
    // CachedTextBytes, so the two would recurse without end.
    std::optional<CachedText> CachedTextView(const std::string& assetName) override {
        auto text = std::dynamic_pointer_cast<engine::TextAsset>(AssetBundles::AssetBundleManager::Instance()->GetAssetCache(assetName));
        if (!text) return std::nullopt;
        const std::vector<uint8_t>& bytes = text->bytes();
        return CachedText{text, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())};
    }
};
using DefaultSource = AssetServiceSource;
#else
// Without the asset service nothing is mapped.
class EmptySource : public LuaScriptSource {
public:
    bool MapAssetPath(const std::string&, std::string& b, std::string& a) override {
        b.clear();
        a.clear();
        return false;
    }
    std::optional<std::string> CachedTextBytes(const std::string&) override { return std::nullopt; }
};
using DefaultSource = EmptySource;
#endif

std::shared_ptr<LuaScriptSource>& Slot() {
    static std::shared_ptr<LuaScriptSource> s;
    return s;
}

}  // namespace

std::optional<LuaScriptSource::CachedText> LuaScriptSource::CachedTextView(const std::string& assetName) {
    auto bytes = CachedTextBytes(assetName);
    if (!bytes) return std::nullopt;
    auto kept = std::make_shared<const std::string>(std::move(*bytes));
    // The view is taken from the shared string, not from the moved-from local, and is valid only
    // while the owner is held.
    return CachedText{kept, *kept};
}

LuaScriptSource& LuaScriptSource::Current() {
    static DefaultSource fallback;
    auto& s = Slot();
    return s ? *s : static_cast<LuaScriptSource&>(fallback);
}

// Drops the slot's hold on the previous source, so a reference obtained from Current must not be
// kept across this call.
void LuaScriptSource::Set(std::shared_ptr<LuaScriptSource> source) { Slot() = std::move(source); }
