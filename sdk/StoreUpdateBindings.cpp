// Lua bindings of the store's update and review dialogs (CS.UpdateMono, CS.AppReview).
#include "sdk/StoreUpdate.h"
#include "binding/LuaEnv.h"
#include "sdk/SdkModule.h"

// UpdateEnable is read-only since it guards the stored update info: a script setting it could
// start an update with none present. OnGetUppdateInfo is the spelling scripts must use.
static void BindUpdateMonoClass() {
    lua::Class<UpdateMono>("UpdateMono")
        .Base<engine::MonoBehaviour>()
        .Singleton()
        .Method("StartFlexibleUpdate", &UpdateMono::StartFlexibleUpdate)
        .Method("StartImmediateUpdate", &UpdateMono::StartImmediateUpdate)
        .ReadOnly("UpdateEnable", &UpdateMono::UpdateEnable)
        .Field("OnGetUppdateInfo", &UpdateMono::OnGetUppdateInfo);
}

static void BindAppReviewClass() {
    lua::Class<AppReview>("AppReview").Base<engine::MonoBehaviour>().Method("OpenReview", &AppReview::OpenReview);
}

// Named after the X(StoreUpdate) line in SdkModule.h.
void BindStoreUpdateClasses() {
    BindUpdateMonoClass();
    BindAppReviewClass();
}
