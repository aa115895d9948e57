#include "ui/UiModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindAutoUpdateTransRectHeightClasses();
void BindBlurIteratorClasses();
void BindCollisionUtilClasses();
void BindDragableClasses();
void BindEdgeChekerClasses();
void BindEditorParticalSystemToolsClasses();
void BindFpsClasses();
void BindGroundRandomClasses();
void BindPerformanceSettingsClasses();
void BindPhysicsRaycastXClasses();
void BindPlayBtnSFXClasses();
void BindPlayBtnScaleClasses();
void BindReLoadMethodUseToolClasses();
void BindRotationClasses();
void BindScreenFitClasses();
void BindSetParticleColorClasses();
void BindSetTextureClasses();
void BindSimpleBlurClasses();
void BindSimpleBlurTexClasses();
void BindSpriteBehaviourClasses();
void BindTMP_EventHandleClasses();
void BindTabClasses();
void BindTrailClearClasses();
void BindUIRichTextClasses();
void BindUIUtilClasses();

void BindUi() {
    BindAutoUpdateTransRectHeightClasses();
    BindBlurIteratorClasses();
    BindCollisionUtilClasses();
    BindDragableClasses();
    BindEdgeChekerClasses();
    BindEditorParticalSystemToolsClasses();
    BindFpsClasses();
    BindGroundRandomClasses();
    BindPerformanceSettingsClasses();
    BindPhysicsRaycastXClasses();
    BindPlayBtnSFXClasses();
    BindPlayBtnScaleClasses();
    BindReLoadMethodUseToolClasses();
    BindRotationClasses();
    BindScreenFitClasses();
    BindSetParticleColorClasses();
    BindSetTextureClasses();
    BindSimpleBlurClasses();
    BindSimpleBlurTexClasses();
    BindSpriteBehaviourClasses();
    BindTMP_EventHandleClasses();
    BindTabClasses();
    BindTrailClearClasses();
    BindUIRichTextClasses();
    BindUIUtilClasses();
}
