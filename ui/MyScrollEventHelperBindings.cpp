/*
 * Exposes MyScrollEventHelper to Lua, with its drag handlers and the smooth scroll, so that a
 * script can pass pointer events on by hand.
 */
#include "binding/LuaEnv.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/MyScrollEventHelper.h"
#include "ui/UiModule.h"

static void BindMyScrollEventHelperClass() {
    using engine::Handle;
    using engine::ScrollRect;
    // The sr accessors convert between the Handle kept in the helper and the raw pointer used at
    // the Lua boundary.
    lua::Class<MyScrollEventHelper>("MyScrollEventHelper")
        .Base<engine::MonoBehaviour>()
        .Method("OnBeginDrag", &MyScrollEventHelper::OnBeginDrag)
        .Method("SetScrollToPercent", &MyScrollEventHelper::SetScrollToPercent)
        .Method("OnDrag", &MyScrollEventHelper::OnDrag)
        .Method("OnEndDrag", &MyScrollEventHelper::OnEndDrag)
        .Property("sr", [](MyScrollEventHelper& h) { return h.sr.get(); },
                  [](MyScrollEventHelper& h, ScrollRect* s) { h.sr = Handle<ScrollRect>(s); });
}

void BindMyScrollEventHelperClasses() {
    BindMyScrollEventHelperClass();
}
