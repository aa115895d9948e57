/*
 * Runs the folder's Lua binding functions in the list's order.
 */
#include "ads/AdsModule.h"

void BindAds() { GLYPH_ADS_BINDING_FILES(GLYPH_CALL_BINDING_FILE) }
