/*
 * Finds objects by name, first in a mutex-guarded registry, then as PNG files under the Resources
 * folder. LoadSprite builds on Load and wraps a texture in a sprite when needed. Nothing read from
 * disk is added to the registry, so each such load reads the file again and returns a new object.
 */
#include "engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

#include "engine/Application.h"
#include "engine/Texture.h"

namespace engine {

namespace {
struct Registry {
    std::mutex mu;
    std::map<std::string, std::shared_ptr<Object>> objects;
};
Registry& R() {
    static Registry r;
    return r;
}

// A resource name is a relative path of plain parts: no "..", no root, no empty part.
bool SafeName(const std::string& name) {
    if (name.empty() || name.size() > 512) return false;
    std::filesystem::path p(name);
    if (p.is_absolute() || p.has_root_name()) return false;
    // A trailing slash gives an empty last part, so "icons/" is refused while "icons/star" passes.
    for (auto& part : p)
        if (part == ".." || part == "." || part.empty()) return false;
    return name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

std::shared_ptr<Texture2D> ReadPng(const std::string& name) {
    if (!SafeName(name)) return nullptr;
    std::filesystem::path file = std::filesystem::path(Application::streamingAssetsPath()) / "Resources" / (name + ".png");
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto tex = std::make_shared<Texture2D>(0, 0);
    if (!tex->LoadImage(bytes)) return nullptr;
    tex->set_name(name);
    return tex;
}
}  // namespace

void Resources::Register(const std::string& name, std::shared_ptr<Object> obj) {
    std::lock_guard<std::mutex> lock(R().mu);
    // A name already present gets the new object.
    R().objects[name] = std::move(obj);
}

void Resources::ClearRegistered() {
    std::lock_guard<std::mutex> lock(R().mu);
    R().objects.clear();
}

std::shared_ptr<Object> Resources::Load(const std::string& name) {
    {
        // The lock covers only the lookup, so file reading doesn't hold up other threads. An entry
        // registered as null counts as found and is returned without trying the file.
        std::lock_guard<std::mutex> lock(R().mu);
        if (auto it = R().objects.find(name); it != R().objects.end()) return it->second;
    }
    return ReadPng(name);
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& name) {
    std::shared_ptr<Object> o = Load(name);
    if (auto s = std::dynamic_pointer_cast<Sprite>(o)) return s;
    auto tex = std::dynamic_pointer_cast<Texture2D>(o);
    if (!tex) return nullptr;
    // A 64 by 32 texture gives the rectangle (0, 0, 64, 32).
    auto s = Sprite::Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())));
    if (s) s->set_name(name);
    return s;
}

}  // namespace engine
