#include "scripting/ScriptingModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindLuaCallCSharpUtilsClasses();
void BindScriptCipherClasses();
void BindScriptComponentsClasses();
void BindXLuaManagerClasses();

void BindScripting() {
    BindLuaCallCSharpUtilsClasses();
    BindScriptCipherClasses();
    BindScriptComponentsClasses();
    BindXLuaManagerClasses();
}
