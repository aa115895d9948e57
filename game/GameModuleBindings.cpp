/*
 * Runs the Bind function of each file in the game folder's list.
 */
#include "game/GameModule.h"

void BindGame() { GLYPH_GAME_BINDING_FILES(GLYPH_CALL_BINDING_FILE) }
