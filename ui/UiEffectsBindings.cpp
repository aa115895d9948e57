// Registration of the quality tier, effects, small helpers and rich text bindings.
#include "ui/UiEffectsBindings.h"
#include "binding/LuaEnv.h"

GLYPH_LUA_BINDINGS(UiEffects) {
    BindCollisionUtilClass();
    BindPhysicsRaycastXClass();
    BindSpriteBehaviourClass();
    BindUIUtilClass();
    BindDragableClass();
    BindUIRichTextClass();
    BindBlurIteratorClass();
    BindSetParticleColorClass();
    BindReLoadMethodUseToolClass();
    BindPerformanceSettingsClass();
}
