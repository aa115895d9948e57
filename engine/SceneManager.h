#pragma once
// Scenes: data files read through the component registry, loaded at once or in the background.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
namespace detail { struct Access; }

enum class LoadSceneMode { Single = 0, Additive = 1 };

struct Scene {
    int handle = 0;
    bool IsValid() const;
    std::string name() const;
    std::string path() const;
    bool isLoaded() const;
    int buildIndex() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene& o) const { return handle == o.handle; }
};

// An operation the frame loop advances; routines wait on isDone().
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    bool allowSceneActivation = true;
    int priority = 0;
    std::function<void(AsyncOperation&)> completed;

protected:
    friend class SceneManager;
    friend class Engine;
    friend struct detail::Access;
    bool done_ = false;
    float progress_ = 0;
    void Finish();
};

class SceneManager {
public:
    static Scene GetActiveScene();
    static bool SetActiveScene(Scene s);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(const std::string& name);

    // Loads at once; false (with an error line) when no scene of that name exists.
    static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads over the next frames (progress 0 .. 0.9, then done); nullptr when not found.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool UnloadScene(const std::string& name);
    static void MoveGameObjectToScene(GameObject* go, Scene s);

    using SceneLoadedHandler = std::function<void(Scene, LoadSceneMode)>;
    static int AddSceneLoaded(SceneLoadedHandler h);
    static void RemoveSceneLoaded(int id);
    // The handlers subscribed now (a subscriber that goes away takes its handler with it).
    static size_t SceneLoadedCount();

    // Scene data: registered texts win; otherwise "<streamingAssetsPath>/Scenes/<name>.json".
    static void RegisterScene(const std::string& name, const std::string& jsonText);
    // Frames a background load takes before it is done (at least 1).
    static void SetAsyncLoadFrames(int frames);
};

}  // namespace engine
