/*
 * Expands the folder's file list into one binding call per file, in list order.
 */
#include "localization/LocalizationModule.h"

void BindLocalization() { GLYPH_LOCALIZATION_BINDING_FILES(GLYPH_CALL_BINDING_FILE) }
