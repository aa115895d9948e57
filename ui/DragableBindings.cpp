#include "ui/Dragable.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindDragableClass() {
    // Every one of the five delegates can be set from a script function (the binding layer
    // adapts any parameter list).
    lua::Class<Dragable>("Dragable")
        .Base<engine::EventTrigger>()
        .Method("OnBeginDrag", &Dragable::OnBeginDrag)
        .Method("OnDrag", &Dragable::OnDrag)
        .Method("OnEndDrag", &Dragable::OnEndDrag)
        .Method("OnPointerDown", &Dragable::OnPointerDown)
        .Method("OnPointerUp", &Dragable::OnPointerUp)
        .Field("onDragBegin", &Dragable::onDragBegin)
        .Field("onDragging", &Dragable::onDragging)
        .Field("onDragEnd", &Dragable::onDragEnd)
        .Field("onTouchBegin", &Dragable::onTouchBegin)
        .Field("onTouchEnd", &Dragable::onTouchEnd);
}

void BindDragableClasses() {
    BindDragableClass();
}
