#include "scripting/ScriptingModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindCoroutineRunnerClasses();
void BindLoomClasses();
void BindLuaCallCSharpUtilsClasses();
void BindScriptCipherClasses();
void BindScriptComponentsClasses();
void BindXLuaHelperClasses();
void BindXLuaManagerClasses();
void BindXLuaMessengerClasses();

void BindScripting() {
    BindCoroutineRunnerClasses();
    BindLoomClasses();
    BindLuaCallCSharpUtilsClasses();
    BindScriptCipherClasses();
    BindScriptComponentsClasses();
    BindXLuaHelperClasses();
    BindXLuaManagerClasses();
    BindXLuaMessengerClasses();
}
