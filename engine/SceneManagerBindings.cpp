// Lua bindings of scenes, scene loading and its asynchronous operations.
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

static void BindSceneClass() {
    lua::Enum<LoadSceneMode>("Engine.SceneManagement.LoadSceneMode")
        .Value("Single", LoadSceneMode::Single)
        .Value("Additive", LoadSceneMode::Additive);
    // The properties run the C++ getters on each read, so a script holding a removed scene sees
    // empty values and IsValid() false. Equality compares handles, so separate Scene values for
    // one scene are equal in Lua.
    lua::Class<Scene>("Engine.SceneManagement.Scene")
        .Property("name", &Scene::name)
        .Property("path", &Scene::path)
        .Property("isLoaded", &Scene::isLoaded)
        .Property("buildIndex", &Scene::buildIndex)
        .Property("rootCount", &Scene::rootCount)
        .Property("handle", [](Scene& s) { return s.handle; })
        .Method("IsValid", &Scene::IsValid)
        .Method("GetRootGameObjects", &Scene::GetRootGameObjects)
        .Meta("__eq", [](const Scene& a, const Scene& b) { return a == b; });
}

// isDone and progress go through getters, while allowSceneActivation is the member itself: a
// script sets it to false to hold a load at 0.9 and back to true to let it finish.
static void BindAsyncOperationClass() {
    lua::Class<AsyncOperation>("Engine.AsyncOperation")
        .Property("isDone", &AsyncOperation::isDone)
        .Property("progress", &AsyncOperation::progress)
        .Field("allowSceneActivation", &AsyncOperation::allowSceneActivation)
        .Field("priority", &AsyncOperation::priority);
}

// A pointer to a C++ function does not carry its default arguments, so the load functions are
// bound as two overloads each. The one without a mode calls through a lambda and gets
// LoadSceneMode::Single. LoadSceneAsync returns a null operation when the scene is not found,
// which scripts must check before reading it.
static void BindSceneManagerClass() {
    lua::Class<SceneManager>("Engine.SceneManagement.SceneManager")
        .StaticProperty("sceneCount", &SceneManager::sceneCount)
        .Static("GetActiveScene", &SceneManager::GetActiveScene)
        .Static("SetActiveScene", &SceneManager::SetActiveScene)
        .Static("GetSceneAt", &SceneManager::GetSceneAt)
        .Static("GetSceneByName", &SceneManager::GetSceneByName)
        .Static("LoadScene", [](const std::string& name) { return SceneManager::LoadScene(name); })
        .Static("LoadScene", [](const std::string& name, LoadSceneMode mode) { return SceneManager::LoadScene(name, mode); })
        .Static("LoadSceneAsync", [](const std::string& name) { return SceneManager::LoadSceneAsync(name); })
        .Static("LoadSceneAsync", [](const std::string& name, LoadSceneMode mode) { return SceneManager::LoadSceneAsync(name, mode); })
        .Static("UnloadScene", &SceneManager::UnloadScene)
        .Static("MoveGameObjectToScene", &SceneManager::MoveGameObjectToScene);
}

void BindSceneManagerClasses() {
    BindSceneClass();
    BindAsyncOperationClass();
    BindSceneManagerClass();
}
