/*
 * Expands the header's list into binding calls, in list order.
 */
#include "engine/EngineModule.h"

void BindEngine() { GLYPH_ENGINE_BINDING_FILES(GLYPH_CALL_BINDING_FILE) }
