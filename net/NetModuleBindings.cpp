#include "net/NetModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindNetClasses();
void BindBinaryWriterExtentionsClasses();

void BindNet() {
    BindNetClasses();
    BindBinaryWriterExtentionsClasses();
}
