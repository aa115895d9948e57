/*
 * Exposes the component to Lua as a type with its engine base and no members of its own.
 */
#include "ui/EditorParticalSystemTools.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindEditorParticalSystemToolsClass() {
    lua::Class<EditorParticalSystemTools>("EditorParticalSystemTools").Base<engine::MonoBehaviour>();
}

void BindEditorParticalSystemToolsClasses() {
    BindEditorParticalSystemToolsClass();
}
