/*
 * Binds the hole calls for Lua. The material has a getter only, so scripts can reach it but not
 * assign another through this property, and TargetCenter stays internal to the target calls.
 */
#include "binding/LuaEnv.h"
#include "engine/Material.h"
#include "engine/ui/RectTransform.h"
#include "ui/GuideMask.h"
#include "ui/UiModule.h"

static void BindGuideMaskClass() {
    lua::Class<GuideMask>("GuideMask")
        .Base<engine::MonoBehaviour>()
        .Property("m_material", [](GuideMask& m) { return m.m_material; })
        .Method("SetCircleHole", &GuideMask::SetCircleHole)
        .Method("SetRectHole", &GuideMask::SetRectHole)
        .Method("SetCircleTarget", &GuideMask::SetCircleTarget)
        .Method("SetRectTarget", &GuideMask::SetRectTarget)
        .Method("SetCenterFollowTarget", &GuideMask::SetCenterFollowTarget);
}

void BindGuideMaskClasses() {
    BindGuideMaskClass();
}
