#pragma once
// The per-frame script relay: calls the scripts' globals "Update" (scaled and unscaled frame time),
// "LateUpdate" and "FixedUpdate" (fixed step) when they are defined. Sits on the Lua host's object.
#include <functional>

#include "engine/GameObject.h"

namespace lua { class Env; }

class LuaUpdater : public engine::MonoBehaviour {
    GLYPH_OBJECT(LuaUpdater, engine::MonoBehaviour)
public:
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
    // A callback in progress. Its function is moved out of its slot for the call (no copy per
    // frame) and goes back afterwards unless the callbacks were set or dropped meanwhile
    // (generation changed) or the relay itself was destroyed (gone).
    struct CallMark {
        CallMark* outer;
        unsigned generation;
        bool gone = false;
    };
    template <class Sig, class... A>
    void Run(std::function<Sig>& slot, const char* prefix, A... args);

    std::function<void(float, float)> luaUpdate;
    std::function<void()> luaLateUpdate;
    std::function<void(float)> luaFixedUpdate;
    unsigned generation_ = 0;
    CallMark* calls_ = nullptr;  // innermost callback in progress
};
