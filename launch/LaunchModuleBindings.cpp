/*
 * Runs the folder's binding functions in the order of the header's list.
 */
#include "launch/LaunchModule.h"

void BindLaunch() { GLYPH_LAUNCH_BINDING_FILES(GLYPH_CALL_BINDING_FILE) }
