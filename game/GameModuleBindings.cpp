#include "game/GameModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindGameClasses();

void BindGame() {
    BindGameClasses();
}
