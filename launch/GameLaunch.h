#pragma once
// The launch component of the first scene: brings the host up in four waiting steps (screen fit,
// frame rate and configuration; log relay and asset service; Lua host and script bundle; the
// scripts' common module and entry function).
#include <memory>

#include "engine/GameObject.h"
#include "core/AppConst.h"

class GameLaunch : public engine::MonoBehaviour {
    GLYPH_OBJECT(GameLaunch, MonoBehaviour)
public:
    // The configuration asset of the first scene; may be empty.
    std::shared_ptr<AppConst> appConst;

    // Copies the configuration asset into the process-wide copies; completes in its first step.
    engine::Routine InitAppConfig();

    // "appConst": {"asset": "Assets/AssetsPackage/Config/AppConst.asset"} (read from the packaged
    // data folder, else through the asset resolver) or the configuration record inline.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

    // The step the start routine has reached: 0 before it runs, 1 to 4 while it runs, 5 at its end.
    int step() const { return step_; }

protected:
    void Start() override;

private:
    engine::Routine Run();
    int step_ = 0;
};
