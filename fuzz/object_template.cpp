// Object templates from outside, read and instantiated (under a parent and at the root), from the
// text itself and packed into a bundle (written here with a valid checksum and zlib, so that
// mutations of the template reach the bundle's template decoder): instantiation makes the whole
// tree or nothing, and a template a bundle refuses says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serialization.h"
#include "support/FuzzEngine.h"

namespace {

void Use(const engine::ObjectTemplate& tpl, engine::GameObject* parent) {
    engine::GameObject* a = tpl.Instantiate(parent->transform());
    engine::GameObject* b = engine::Instantiate(tpl, nullptr);
    if ((a == nullptr) != (b == nullptr)) std::abort();  // the same data build the same way
    if (a) {
        if (a->transform()->parent() != parent->transform()) std::abort();
        engine::Object::DestroyImmediate(a);
    }
    if (b) engine::Object::DestroyImmediate(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEngine();
    static engine::GameObject* parent = [] {
        engine::Debug::SetEcho(false);
        return engine::GameObject::Create("Parent", nullptr);
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto tpl = engine::ObjectTemplate::Parse(text, &error);
    if (!tpl && error.empty()) std::abort();
    if (tpl) Use(*tpl, parent);

    const std::string name = "Assets/AssetsPackage/UI/Fuzz.prefab";
    engine::AssetBundleWriter w;
    if (!w.Add(name, engine::AssetType::ObjectTemplate, std::vector<uint8_t>(data, data + size))) std::abort();
    std::string why;
    auto bundle = engine::AssetBundle::LoadFromMemory(w.Write(), &why);
    if (!bundle) std::abort();  // the bundle itself is sound
    auto asset = std::dynamic_pointer_cast<engine::ObjectTemplate>(bundle->LoadAsset(name));
    if ((asset != nullptr) != (tpl != nullptr)) std::abort();
    if (asset) Use(*asset, parent);
    bundle->Unload(true);
    if (parent->transform()->childCount() != 0) std::abort();
    return 0;
}
