#include "core/CoreModule.h"

void BindCore() { GLYPH_CORE_BINDING_FILES(GLYPH_CALL_BINDING_FILE) }
