#pragma once
// Where the Lua host's module loader finds script modules: the path map and the asset cache of the
// asset service. A seam so tests can put an in-memory cache in its place.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class LuaScriptSource {
public:
    virtual ~LuaScriptSource() = default;
    // The path map: bundle and asset name of a package asset path; false when not mapped.
    virtual bool MapAssetPath(const std::string& assetPath, std::string& assetbundleName, std::string& assetName) = 0;
    // The bytes of the text asset cached under assetName; nothing when nothing is cached there or
    // the cached object is not a text asset.
    virtual std::optional<std::string> CachedTextBytes(const std::string& assetName) = 0;
    // Whether the bundle was read from the packaged data folder (shipped with the host); false for
    // a copy from the writable folder (a download) and for a bundle not known.
    virtual bool IsPackagedBundle(const std::string& assetbundleName) { return false; }
    // The same bytes where the source can hand them out without a copy: bytes stays valid while
    // owner is held. The default copies them out of CachedTextBytes.
    struct CachedText {
        std::shared_ptr<const void> owner;
        std::string_view bytes;
    };
    virtual std::optional<CachedText> CachedTextView(const std::string& assetName);

    // The source in use (the asset service unless replaced).
    static LuaScriptSource& Current();
    // Replaces it; null puts the asset service back.
    static void Set(std::shared_ptr<LuaScriptSource> source);
};
