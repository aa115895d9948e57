#include "scripting/ScriptingModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindScriptCipherClasses();
void BindScriptComponentsClasses();
void BindXLuaManagerClasses();

void BindScripting() {
    BindScriptCipherClasses();
    BindScriptComponentsClasses();
    BindXLuaManagerClasses();
}
