#include "scripting/ScriptingModule.h"

void BindScripting() { GLYPH_SCRIPTING_BINDING_FILES(GLYPH_CALL_BINDING_FILE) }
