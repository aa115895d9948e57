/*
 * Runs the folder's bindings functions one after another, in list order.
 */
#include "assets/AssetsModule.h"

void BindAssets() { GLYPH_ASSETS_BINDING_FILES(GLYPH_CALL_BINDING_FILE) }
