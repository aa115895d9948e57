#pragma once
// Components that relay one family of engine events (application state, 3D and 2D contacts and
// triggers, mouse) to the Lua table in their `self`. The table's functions are read once, before
// the component's first frame; each event then calls its function with (self, the event's
// argument) when the table defines it.
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/Physics.h"

namespace lua {
class Table;
}

class ScriptBehaviourBase : public engine::MonoBehaviour {
    GLYPH_OBJECT(ScriptBehaviourBase, engine::MonoBehaviour)
public:
    ScriptBehaviourBase();
    ~ScriptBehaviourBase() override;
    lua::Table self() const;
    void set_self(const lua::Table& t);
    // Drops the callbacks (the table stays).
    virtual void OnDispose();

protected:
    // The relayed Lua function names, in binding order (a slot is an index into this list).
    virtual const std::vector<const char*>& FunctionNames() const = 0;
    void Start() override;
    void OnDestroy() override;
    void Relay(int slot);
    void Relay(int slot, bool state);
    void Relay(int slot, const engine::Collision& c);
    void Relay(int slot, const engine::Collision2D& c);
    void Relay(int slot, engine::Collider* other);
    void Relay(int slot, engine::Collider2D* other);

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

template <class T>
class ScriptBehaviour : public ScriptBehaviourBase {
public:
    // Adds a T to obj with its table set at once.
    static T* BindS(engine::GameObject* obj, const lua::Table& self) {
        if (!obj) return nullptr;
        T* t = obj->AddComponent<T>();
        if (t) t->set_self(self);
        return t;
    }
    // Destroys every T of obj; nothing when obj is absent.
    static void Remove(engine::GameObject* obj) {
        if (!obj) return;
        for (T* t : obj->GetComponents<T>()) engine::Object::Destroy(t);
    }
    static void Remove(T* behaviour) {
        if (behaviour) engine::Object::Destroy(behaviour);
    }
};

class ApplicationBehaviour : public ScriptBehaviour<ApplicationBehaviour> {
    GLYPH_OBJECT(ApplicationBehaviour, ScriptBehaviourBase)
protected:
    const std::vector<const char*>& FunctionNames() const override;
    void OnApplicationFocus(bool focused) override { Relay(0, focused); }
    void OnApplicationPause(bool paused) override { Relay(1, paused); }
};

class CollisionBehaviour : public ScriptBehaviour<CollisionBehaviour>, public engine::ICollisionReceiver {
    GLYPH_OBJECT(CollisionBehaviour, ScriptBehaviourBase)
public:
    void OnCollisionEnter(const engine::Collision& c) override { Relay(0, c); }
    void OnCollisionStay(const engine::Collision& c) override { Relay(1, c); }
    void OnCollisionExit(const engine::Collision& c) override { Relay(2, c); }

protected:
    const std::vector<const char*>& FunctionNames() const override;
};

class Collision2DBehaviour : public ScriptBehaviour<Collision2DBehaviour>, public engine::ICollision2DReceiver {
    GLYPH_OBJECT(Collision2DBehaviour, ScriptBehaviourBase)
public:
    void OnCollisionEnter2D(const engine::Collision2D& c) override { Relay(0, c); }
    void OnCollisionStay2D(const engine::Collision2D& c) override { Relay(1, c); }
    void OnCollisionExit2D(const engine::Collision2D& c) override { Relay(2, c); }

protected:
    const std::vector<const char*>& FunctionNames() const override;
};

class TriggerBehaviour : public ScriptBehaviour<TriggerBehaviour>, public engine::ITriggerReceiver {
    GLYPH_OBJECT(TriggerBehaviour, ScriptBehaviourBase)
public:
    void OnTriggerEnter(engine::Collider* o) override { Relay(0, o); }
    void OnTriggerStay(engine::Collider* o) override { Relay(1, o); }
    void OnTriggerExit(engine::Collider* o) override { Relay(2, o); }

protected:
    const std::vector<const char*>& FunctionNames() const override;
};

class Trigger2DBehaviour : public ScriptBehaviour<Trigger2DBehaviour>, public engine::ITrigger2DReceiver {
    GLYPH_OBJECT(Trigger2DBehaviour, ScriptBehaviourBase)
public:
    void OnTriggerEnter2D(engine::Collider2D* o) override { Relay(0, o); }
    void OnTriggerStay2D(engine::Collider2D* o) override { Relay(1, o); }
    void OnTriggerExit2D(engine::Collider2D* o) override { Relay(2, o); }

protected:
    const std::vector<const char*>& FunctionNames() const override;
};

class MouseBehaviour : public ScriptBehaviour<MouseBehaviour>, public engine::IMouseReceiver {
    GLYPH_OBJECT(MouseBehaviour, ScriptBehaviourBase)
public:
    void OnMouseEnter() override { Relay(0); }
    void OnMouseOver() override { Relay(1); }
    void OnMouseDown() override { Relay(2); }
    void OnMouseDrag() override { Relay(3); }
    void OnMouseUp() override { Relay(4); }
    void OnMouseExit() override { Relay(5); }
    void OnMouseUpAsButton() override { Relay(6); }

protected:
    const std::vector<const char*>& FunctionNames() const override;
};
