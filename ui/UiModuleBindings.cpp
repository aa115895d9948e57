#include "ui/UiModule.h"

void BindUi() { GLYPH_UI_BINDING_FILES(GLYPH_CALL_BINDING_FILE) }
