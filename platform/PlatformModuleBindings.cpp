#include "platform/PlatformModule.h"

void BindPlatform() { GLYPH_PLATFORM_BINDING_FILES(GLYPH_CALL_BINDING_FILE) }
