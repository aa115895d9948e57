// The main function of every test program: the whole host installed once, then the tests.
#include <gtest/gtest.h>

#include "host/HostModules.h"

int main(int argc, char** argv) {
    host::Install();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
