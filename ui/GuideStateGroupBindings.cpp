/*
 * Binds tutorial steps for Lua: the prop for one object, the step that holds a list of props, and
 * the group that applies them. The parts in common with other state groups are left to the
 * statebind helpers, and the finger and mask fields are added here.
 */
#include "binding/LuaEnv.h"
#include "ui/StateGroupBindingParts.h"
#include "engine/Texture.h"
#include "engine/ui/Graphic.h"
#include "ui/GuideStateGroup.h"
#include "ui/UiModule.h"

static void BindGuideStateGroupClass() {
    lua::Class<GuideBaseItemProp> prop("GuideBaseItemProp");
    // The chain continues on what the helper returns, adding the tutorial fields to the same prop
    // class.
    statebind::Prop(prop)
        .Field("isFinger", &GuideBaseItemProp::isFinger)
        .Field("horFingerAnchor", &GuideBaseItemProp::horFingerAnchor)
        .Field("verFingerAnchor", &GuideBaseItemProp::verFingerAnchor)
        .Field("isMask", &GuideBaseItemProp::isMask)
        .Field("isFollowFinger", &GuideBaseItemProp::isFollowFinger)
        .Field("isCircle", &GuideBaseItemProp::isCircle)
        .Field("centerPos", &GuideBaseItemProp::centerPos)
        .Field("radiusOrWidth", &GuideBaseItemProp::radiusOrWidth)
        .Field("hegiht", &GuideBaseItemProp::hegiht);
    // The constructor lets scripts build steps of their own.
    lua::Class<GuideState>("GuideState").Ctor<>().Field("PropList", &GuideState::PropList).Field("stateDesc", &GuideState::stateDesc);
    lua::Class<GuideStateGroup> group("GuideStateGroup");
    group.Base<engine::MonoBehaviour>();
    statebind::Flags(group);
}

void BindGuideStateGroupClasses() {
    BindGuideStateGroupClass();
}
