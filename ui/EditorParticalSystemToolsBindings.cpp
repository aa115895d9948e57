#include "ui/EditorParticalSystemTools.h"
#include "binding/LuaEnv.h"

static void BindEditorParticalSystemToolsClass() {
    lua::Class<EditorParticalSystemTools>("EditorParticalSystemTools").Base<engine::MonoBehaviour>();
}

void BindEditorParticalSystemToolsClasses() {
    BindEditorParticalSystemToolsClass();
}
