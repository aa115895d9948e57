#pragma once
#include "engine/ModuleParts.h"

// What the ui folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// UiModule.cpp: component types the folder adds.
void RegisterUi();
// UiModuleBindings.cpp: the folder's Lua classes.
void BindUi();

// The folder's bindings files, in the order BindUi() runs them: each <File>Bindings.cpp defines
// Bind<File>Classes() and includes this header. A new bindings file adds its line here.
#define GLYPH_UI_BINDING_FILES(X) \
    X(AutoAdsorbScrollView) \
    X(AutoUpdateTransRectHeight) \
    X(BlurIterator) \
    X(CircleGuidanceController) \
    X(CollisionUtil) \
    X(Dragable) \
    X(EdgeCheker) \
    X(EditorParticalSystemTools) \
    X(EventPermeate) \
    X(Fps) \
    X(GroundRandom) \
    X(Guide) \
    X(GuideMask) \
    X(GuideStateGroup) \
    X(GuideTargetManager) \
    X(GuideTargetMark) \
    X(MyScrollEventHelper) \
    X(PageScrollView) \
    X(ParticleColorState) \
    X(PerformanceSettings) \
    X(PhysicsRaycastX) \
    X(PlayBtnScale) \
    X(PlayBtnSFX) \
    X(RectGuidanceController) \
    X(ReLoadMethodUseTool) \
    X(Rotation) \
    X(ScreenFit) \
    X(SetParticleColor) \
    X(SetTexture) \
    X(SimpleBlur) \
    X(SimpleBlurTex) \
    X(SpriteBehaviour) \
    X(StateGroup) \
    X(Tab) \
    X(TMP_EventHandle) \
    X(TrailClear) \
    X(UIRichText) \
    X(UIUtil)
GLYPH_UI_BINDING_FILES(GLYPH_DECLARE_BINDING_FILE)
