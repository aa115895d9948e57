#pragma once
// The per-frame script relay: calls the scripts' globals "Update" (scaled and unscaled frame time),
// "LateUpdate" and "FixedUpdate" (fixed step) when they are defined. Sits on the Lua host's object.
#include <memory>

#include "engine/GameObject.h"

namespace lua { class Env; }

class LuaUpdater : public engine::MonoBehaviour {
    GLYPH_OBJECT(LuaUpdater, engine::MonoBehaviour)
public:
    LuaUpdater();
    ~LuaUpdater() override;
    // Reads the three globals of env once (absent or not a function: no callback).
    void Restart(lua::Env* env);
    void OnInit(lua::Env* env) { Restart(env); }
    // Drops the three callbacks.
    void OnDispose();
    bool bound() const;

protected:
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override { OnDispose(); }

private:
    // A callback in progress. Its slot counts as empty for the call (the callback is not called
    // again from inside itself) and is full again afterwards unless the callbacks were set or
    // dropped meanwhile (generation changed) or the relay itself was destroyed (gone).
    struct CallMark {
        CallMark* outer;
        unsigned generation;
        bool gone = false;
    };
    template <class S, class... A>
    void Run(S& slot, const char* prefix, A... args);

    struct Callbacks;  // the three script functions as the binding's delegates, in their slots
    std::unique_ptr<Callbacks> callbacks_;
    unsigned generation_ = 0;
    CallMark* calls_ = nullptr;  // innermost callback in progress
};
