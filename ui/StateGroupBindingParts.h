#pragma once
// Binding pieces shared by the state-group classes (UI groups and tutorial-step groups).
#include "binding/LuaEnv.h"

namespace statebind {
// The switches, lists and SetState shared by the groups.
template <class G>
lua::Class<G>& Flags(lua::Class<G>& c) {
    return c.Field("m_state", &G::m_state)
        .Field("m_bSpriteProp", &G::m_bSpriteProp)
        .Field("m_bPosProp", &G::m_bPosProp)
        .Field("m_bAnchorsPostionProp", &G::m_bAnchorsPostionProp)
        .Field("m_bScaleProp", &G::m_bScaleProp)
        .Field("m_bRotationProp", &G::m_bRotationProp)
        .Field("m_bActiveProp", &G::m_bActiveProp)
        .Field("GoList", &G::GoList)
        .Field("allState", &G::allState)
        .Method("SetState", &G::SetState);
}
// The props' common members.
template <class P>
lua::Class<P>& Prop(lua::Class<P>& c) {
    return c.template Ctor<>()
        .Field("sprite", &P::sprite)
        .Field("pos", &P::pos)
        .Field("scale", &P::scale)
        .Field("anchorsPosition3d", &P::anchorsPosition3d)
        .Field("rotation", &P::rotation)
        .Field("active", &P::active);
}
}  // namespace statebind
