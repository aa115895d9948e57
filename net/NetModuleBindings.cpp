/*
 * Runs the folder's binding functions in the order NetModule.h lists them.
 */
#include "net/NetModule.h"

void BindNet() { GLYPH_NET_BINDING_FILES(GLYPH_CALL_BINDING_FILE) }
