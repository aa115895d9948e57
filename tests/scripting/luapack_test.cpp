// The script packer's failures: every one is a message and a non-zero exit, never a crash or a
// success that wrote nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/Process.h"
#include "tests/support/Testing.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

HostRun Pack(const fs::path& src, const fs::path& out) {
    return RunProcess({GLYPH_LUAPACK, "--mode", "none", "--out", out.string(), src.string()});
}

}  // namespace

TEST(Luapack, EveryFailureIsAMessageAndANonZeroExit) {
    engine::testing::TempDir dir;
    const fs::path src = dir.path() / "src";
    WriteText(src / "Main.lua", "return 1");
    WriteText(src / "Common/Common.lua", "return 2");
    struct Case {
        const char* what;
        std::function<fs::path()> out;  // prepares and names the output folder
        const char* message;
    };
    const Case cases[] = {
        {"output is a file",
         [&] {
             WriteText(dir.path() / "file", "x");
             return dir.path() / "file";
         },
         "cannot make the folder"},
        {"output below a file",
         [&] {
             WriteText(dir.path() / "file2", "x");
             return dir.path() / "file2" / "out";
         },
         "luapack: "},
        {"a module's place is a folder",
         [&] {
             fs::create_directories(dir.path() / "out3/Lua/Main.lua.bytes");
             return dir.path() / "out3";
         },
         "cannot write"},
    };
    for (const auto& c : cases) {
        HostRun r = Pack(src, c.out());
        EXPECT_NE(r.exitCode, 0) << c.what << ": " << r.output;
        EXPECT_FALSE(r.signalled) << c.what;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ": " << r.output;
        EXPECT_EQ(r.output.find("modules (none)"), std::string::npos) << c.what;
    }
    HostRun ok = Pack(src, dir.path() / "good");
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_NE(ok.output.find("luapack: 2 modules"), std::string::npos) << ok.output;
}

TEST(Luapack, ASourceThatFailsToReadIsAnError) {
    engine::testing::TempDir dir;
    const fs::path src = dir.path() / "src";
    WriteText(src / "Main.lua", "return 1");
    // A file whose read fails (its first page is not mapped in the packer's memory).
    fs::create_symlink("/proc/self/mem", src / "Broken.lua");
    HostRun r = Pack(src, dir.path() / "out");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("cannot read"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir.path() / "out/Lua/Broken.lua.bytes"));
}
