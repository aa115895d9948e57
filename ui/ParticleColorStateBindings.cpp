/*
 * Exposes ParticleColorState to Lua together with the three plain structs that make up its data,
 * so that scripts can build states as well as switch them.
 */
#include "binding/LuaEnv.h"
#include "ui/ParticleColorState.h"
#include "ui/UiModule.h"

static void BindParticleColorStateClass() {
    // The Ctor entries let scripts create items, properties and states themselves; the component
    // below has none.
    lua::Class<PCBaseItem>("PCBaseItem").Ctor<>().Field("gameObject", &PCBaseItem::gameObject);
    lua::Class<PCBaseItemProp>("PCBaseItemProp")
        .Ctor<>()
        .Field("startColor", &PCBaseItemProp::startColor)
        .Field("lifeColor", &PCBaseItemProp::lifeColor)
        .Field("trailColor", &PCBaseItemProp::trailColor);
    lua::Class<PCState>("PCState")
        .Ctor<>()
        .Field("PropList", &PCState::PropList)
        .Field("stateDesc", &PCState::stateDesc)
        .Field("dic", &PCState::dic);
    // Writing m_state changes only the number; the colours change through SetState.
    lua::Class<ParticleColorState>("ParticleColorState")
        .Base<engine::MonoBehaviour>()
        .Field("m_state", &ParticleColorState::m_state)
        .Field("GoList", &ParticleColorState::GoList)
        .Field("allState", &ParticleColorState::allState)
        .Field("curDic", &ParticleColorState::curDic)
        .Method("SetState", &ParticleColorState::SetState);
}

void BindParticleColorStateClasses() {
    BindParticleColorStateClass();
}
