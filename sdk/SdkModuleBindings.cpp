/*
 * Runs the Lua binding functions in the order of SdkModule.h's list.
 */
#include "sdk/SdkModule.h"

void BindSdk() { GLYPH_SDK_BINDING_FILES(GLYPH_CALL_BINDING_FILE) }
