/*
 * Registers the state group and its nested records with Lua, so scripts can edit the lists and
 * switch states.
 */
#include "binding/LuaEnv.h"
#include "ui/StateGroupBindingParts.h"
#include "engine/Texture.h"
#include "engine/ui/Graphic.h"
#include "ui/StateGroup.h"
#include "ui/UiModule.h"

static void BindStateGroupClass() {
    lua::Class<UIBaseItem>("UIBaseItem")
        .Ctor<>()
        .Field("gameObject", &UIBaseItem::gameObject)
        .Field("image", &UIBaseItem::image);
    // The shared helpers take the builder by non-const reference, so it must be a named variable,
    // not a temporary.
    lua::Class<UIBaseItemProp> prop("UIBaseItemProp");
    statebind::Prop(prop);
    lua::Class<UIState>("UIState").Ctor<>().Field("PropList", &UIState::PropList).Field("stateDesc", &UIState::stateDesc);
    lua::Class<StateGroup> group("StateGroup");
    group.Base<engine::MonoBehaviour>();
    statebind::Flags(group);
}

void BindStateGroupClasses() {
    BindStateGroupClass();
}
