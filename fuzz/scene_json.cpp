// Scene files from outside: a scene is read, built and activated with every component's fields, or
// refused with an error line; a refused scene leaves the loaded scenes as they were. No frame runs
// (components that start network or launch work do so from Start, which is not reached here).
// Seeds: fuzz/corpus/scene_json/ (every component type), words: fuzz/dict/scene_json.dict.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "support/FuzzEngine.h"

namespace {

std::vector<std::string> LoadedScenes() {
    std::vector<std::string> out;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        engine::Scene s = engine::SceneManager::GetSceneAt(i);
        out.push_back(s.name() + "/" + std::to_string(s.rootCount()));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::LoadSceneMode;
    using engine::SceneManager;
    FuzzEngine();
    static const bool quiet = [] {
        engine::Debug::SetEcho(false);
        SceneManager::RegisterScene("Base", R"({"name": "Base", "objects": [{"name": "Keep", "children": [{"name": "Leaf"}]}]})");
        return true;
    }();
    (void)quiet;
    if (!SceneManager::LoadScene("Base", LoadSceneMode::Single)) std::abort();
    const std::string text(reinterpret_cast<const char*>(data), size);
    SceneManager::RegisterScene("Fuzz", text);
    const std::vector<std::string> before = LoadedScenes();
    const LoadSceneMode mode = size % 2 ? LoadSceneMode::Additive : LoadSceneMode::Single;
    if (!SceneManager::LoadScene("Fuzz", mode)) {
        if (LoadedScenes() != before || !engine::GameObject::Find("Keep/Leaf")) std::abort();
        return 0;
    }
    if (mode == LoadSceneMode::Additive && !engine::GameObject::Find("Keep/Leaf")) std::abort();
    return 0;
}
