// Every entry decoder of a bundle, reached with valid checksums and zlib: the input names the
// entries, and they are packed here with the bundle writer, so that mutations of the entries'
// content (sprite, atlas, template, material and record texts, images, manifests) reach the
// decoders instead of stopping at the checksum. Input: pieces starting "@@<type digit><name>\n".
// Each asset is decoded (and each template instantiated) or refused, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serialization.h"
#include "support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEngine();
    FuzzQuiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::AssetBundleWriter w;
    size_t at = text.find("@@");
    while (at != std::string_view::npos && w.size() < 16) {
        size_t next = text.find("@@", at + 2);
        std::string_view piece = text.substr(at + 2, next == std::string_view::npos ? std::string_view::npos : next - at - 2);
        at = next;
        size_t nl = piece.find('\n');
        if (piece.empty() || nl == std::string_view::npos) continue;
        const auto type = static_cast<engine::AssetType>(piece[0] - '0');
        std::string name = "Assets/AssetsPackage/" + std::string(piece.substr(1, nl - 1));
        std::string_view body = piece.substr(nl + 1);
        w.Add(name, type, std::vector<uint8_t>(body.begin(), body.end()));
    }
    std::string error;
    auto bundle = engine::AssetBundle::LoadFromMemory(w.Write(), &error);
    if (!bundle) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const auto& name : bundle->GetAllAssetNames()) {
        auto asset = bundle->LoadAsset(name);
        if (asset && bundle->LoadAsset(name) != asset) std::abort();
        if (auto tpl = std::dynamic_pointer_cast<engine::ObjectTemplate>(asset))
            if (engine::GameObject* go = tpl->Instantiate()) engine::Object::DestroyImmediate(go);
        if (auto m = std::dynamic_pointer_cast<engine::AssetBundleManifest>(asset))
            for (const auto& b : m->GetAllAssetBundles()) m->GetAllDependencies(b);
    }
    bundle->Unload(true);
    return 0;
}
