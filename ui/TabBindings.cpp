/*
 * Exposes the tab to Lua as a toggle, with its linked object and ValueChange for direct calls.
 */
#include "ui/Tab.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindTabClass() {
    lua::Class<Tab>("Tab")
        .Base<engine::Toggle>()
        .Field("m_connectGameobj", &Tab::m_connectGameobj)
        .Method("ValueChange", &Tab::ValueChange);
}

void BindTabClasses() {
    BindTabClass();
}
