#pragma once
// Base of the long-lived service components: one registered instance per class, found in the
// loaded scenes or created under the persistent "Boot" object on first use. Main thread only,
// except that another thread may read Instance() once the instance is live.
#include <string>
#include <string_view>

#include "engine/Engine.h"

template <class T>
class MonoSingleton : public engine::MonoBehaviour {
public:
    static T* Instance() {
        if (T* t = mInstance.get()) return t;
        mInstance = engine::Handle<T>(engine::FindObjectOfType<T>());
        if (!mInstance) {
            engine::GameObject* go = engine::GameObject::Create(std::string(SimpleName()));
            T* comp = go->template AddComponent<T>();  // creation step runs inside
            mInstance = engine::Handle<T>(comp);
            engine::GameObject* boot = engine::GameObject::Find("Boot");
            if (!boot) {
                boot = engine::GameObject::Create("Boot");
                engine::Object::DontDestroyOnLoad(boot);
            }
            go->transform()->SetParent(boot->transform());
        }
        return mInstance.get();
    }
    // The registered instance when it lives, without finding or creating one (any thread).
    static T* Existing() { return mInstance.get(); }

    void Startup() {}
    virtual void Dispose() {}
    void DestroySelf() {
        Dispose();
        mInstance.reset();
        engine::Object::Destroy(gameObject());
    }

protected:
    // Creation step; a service with its own creation callback overrides Awake and skips this.
    void Awake() override {
        if (!mInstance) mInstance = engine::Handle<T>(static_cast<T*>(this));
        engine::Object::DontDestroyOnLoad(gameObject());
        Init();
    }
    virtual void Init() {}

    static inline engine::Handle<T> mInstance;

private:
    static std::string_view SimpleName() {
        std::string_view n = T::StaticTypeName();
        auto pos = n.rfind(':');
        return pos == std::string_view::npos ? n : n.substr(pos + 1);
    }
};
