// Runs once before the first input of every fuzz target: the whole host installed.
#include "host/HostModules.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    host::Install();
    return 0;
}
