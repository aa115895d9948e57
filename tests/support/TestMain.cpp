// The main function of every test program: the whole host installed once, then the tests.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "host/HostModules.h"

int main(int argc, char** argv) {
    host::Install();
    // The engine takes the first thread that reaches it for its main thread; in the host that is
    // the program's main thread, which starts the engine before anything else. A test without an
    // engine of its own must not leave that to a socket's receive thread.
    engine::Engine::IsMainThread();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
