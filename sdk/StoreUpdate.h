#pragma once
// The app store's own dialogs: UpdateMono checks once, when it starts, whether the store offers a
// newer version and can then start a flexible or immediate in-app update; AppReview asks for the
// in-app review dialog. Both report through the engine log, except the one update-check callback.
#include <functional>
#include <memory>
#include <optional>

#include "core/MonoSingleton.h"
#include "engine/Routine.h"
#include "platform/StoreServices.h"

class UpdateMono : public MonoSingleton<UpdateMono> {
    GLYPH_OBJECT(UpdateMono, engine::MonoBehaviour)
public:
    bool UpdateEnable = false;
    std::shared_ptr<platform::AppUpdateManager> appUpdateManager;
    std::optional<platform::AppUpdateInfo> appUpdateInfoResult;
    std::function<void()> OnGetUppdateInfo;

    void StartFlexibleUpdate();
    void StartImmediateUpdate();

protected:
    void Start() override;

private:
    engine::Routine CheckForUpdate();
    engine::Routine FlexibleUpdate();
    engine::Routine ImmediateUpdate();
    void RunUpdateInfoCallback();
};

class AppReview : public engine::MonoBehaviour {
    GLYPH_OBJECT(AppReview, engine::MonoBehaviour)
public:
    void OpenReview();

private:
    engine::Routine Review();
};
