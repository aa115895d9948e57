// The device stand-ins at process exit: answers still on their way when the process ends are
// raised on threads that are joined before the state and queues they touch are destroyed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Permission.h"
#include "platform/Purchasing.h"
#include "tests/support/Process.h"

namespace {

// Runs in a child process only (started by the test below): many answers posted, then exit at once.
TEST(StandInExitChild, PostsAnswersAndExits) {
    if (!getenv("GLYPH_EXIT_CHILD")) GTEST_SKIP() << "started by StandInExit only";
    for (int i = 0; i < 500; ++i) {
        platform::Permission::RequestUserPermission("android.permission.CAMERA");
        platform::PurchasingLibrary::DeliverPurchase("io.quillmoor.glyphswap.basic.app.001");
    }
    std::exit(0);  // static destructors run while the answers are still being raised
}

TEST(StandInExit, AnswersOnTheirWayAtExitEndCleanly) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    setenv("GLYPH_EXIT_CHILD", "1", 1);
    for (int run = 0; run < 3; ++run) {
        HostRun r = RunProcess({self, "--gtest_filter=StandInExitChild.*"}, nullptr, SIGINT, 60);
        EXPECT_FALSE(r.signalled) << r.output;
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.Pos("Sanitizer"), std::string::npos) << r.output;
    }
    unsetenv("GLYPH_EXIT_CHILD");
}

}  // namespace
