#pragma once
// The per-frame script relay: calls the scripts' globals "Update" (scaled and unscaled frame time),
// "LateUpdate" and "FixedUpdate" (fixed step) when they are defined. Sits on the Lua host's object.
#include <functional>

#include "engine/GameObject.h"

namespace lua { class Env; }

class LuaUpdater : public engine::MonoBehaviour {
    GLYPH_OBJECT(LuaUpdater, engine::MonoBehaviour)
public:
    // Reads the three globals of env once (absent or not a function: no callback).
    void Restart(lua::Env* env);
    void OnInit(lua::Env* env) { Restart(env); }
    // Drops the three callbacks.
    void OnDispose();
    bool bound() const { return luaUpdate || luaLateUpdate || luaFixedUpdate; }

protected:
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override { OnDispose(); }

private:
    std::function<void(float, float)> luaUpdate;
    std::function<void()> luaLateUpdate;
    std::function<void(float)> luaFixedUpdate;
};
