#include "launch/SceneLoader.h"

#include "core/Logger.h"
#include "engine/Serialization.h"
#include "engine/ui/Graphic.h"

void SceneLoader::Deserialize(const nlohmann::json& f, engine::SerializationContext& ctx) {
    if (auto it = f.find("delayLoading"); it != f.end() && it->is_number()) delayLoading = it->get<float>();
    if (auto it = f.find("sceneToLoad"); it != f.end() && it->is_string()) sceneToLoad = it->get<std::string>();
    if (auto it = f.find("progressImage"); it != f.end() && it->is_object())
        progressImage = engine::Handle<engine::Image>(ctx.ResolveComponentAs<engine::Image>(*it));
}

void SceneLoader::Awake() {
    engine::Object::DontDestroyOnLoad(gameObject());
    StartCoroutine(LoadScene());
}

void SceneLoader::SetFill(float amount) {
    if (engine::Image* bar = progressImage.get()) bar->set_fillAmount(amount);
}

engine::Routine SceneLoader::LoadScene() {
    co_await engine::WaitForSeconds{delayLoading};
    asyncLoad_ = engine::SceneManager::LoadSceneAsync(sceneToLoad, engine::LoadSceneMode::Single);
    if (!asyncLoad_) {
        // No scene of that name: nothing will load, so the splash has nothing to wait for.
        Logger::LogError("SceneLoader: no scene named \"" + sceneToLoad + "\" to load");
        co_return;
    }
    SetFill(0);
    while (!asyncLoad_->isDone()) {
        SetFill(asyncLoad_->progress());
        co_await engine::NextFrame{};
    }
    asyncLoad_.reset();
    SetFill(1);
    co_await engine::WaitForEndOfFrame{};
    engine::SceneManager::MoveGameObjectToScene(gameObject(), engine::SceneManager::GetSceneByName(sceneToLoad));
}

void SceneLoader::destroySelf() {
    gameObject()->SetActive(false);
    engine::Object::Destroy(gameObject());
}
