// Lua bindings of the looping scroll lists: a scroll rectangle over totalCount cells along one axis.
#include "engine/ui/LoopScrollRect.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

// ScrollToCell only records the target and returns; the movement happens in later updates. Scripts
// can poll scrollingToCell, which turns false on arrival or when a drag begins.
static void BindLoopScrollRectClass() {
    lua::Class<LoopScrollRect>("Engine.UI.LoopScrollRect")
        .Base<ScrollRect>()
        .Field("totalCount", &LoopScrollRect::totalCount)
        .Method("ScrollToCell", &LoopScrollRect::ScrollToCell)
        .Method("CellPosition", &LoopScrollRect::CellPosition)
        .Property("scrollingToCell", &LoopScrollRect::scrollingToCell);
}

// Adds no members; its C++ override fixes the cell axis as horizontal.
static void BindLoopHorizontalScrollRectClass() {
    lua::Class<LoopHorizontalScrollRect>("Engine.UI.LoopHorizontalScrollRect").Base<LoopScrollRect>();
}

static void BindLoopVerticalScrollRectClass() {
    lua::Class<LoopVerticalScrollRect>("Engine.UI.LoopVerticalScrollRect").Base<LoopScrollRect>();
}

// The shared base is bound before the two lists derived from it.
void BindLoopScrollRectClasses() {
    BindLoopScrollRectClass();
    BindLoopHorizontalScrollRectClass();
    BindLoopVerticalScrollRectClass();
}
