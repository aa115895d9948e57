#pragma once
// A splash-scene component: after delayLoading seconds it loads sceneToLoad in the background,
// shows the progress in a fill bar and then moves its own object into the loaded scene, so that it
// goes away with that scene.
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace engine { class Image; }

class SceneLoader : public engine::MonoBehaviour {
    GLYPH_OBJECT(SceneLoader, engine::MonoBehaviour)
public:
    float delayLoading = 0;
    std::string sceneToLoad;
    engine::Handle<engine::Image> progressImage;

    // Makes the object inactive and destroys it.
    void destroySelf();

    // Fields: "delayLoading" (seconds), "sceneToLoad" (a scene name), "progressImage" (a reference).
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

    // The load while it runs.
    const std::shared_ptr<engine::AsyncOperation>& asyncLoad() const { return asyncLoad_; }

protected:
    void Awake() override;

private:
    engine::Routine LoadScene();
    void SetFill(float amount);
    std::shared_ptr<engine::AsyncOperation> asyncLoad_;
};
