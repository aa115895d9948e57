// The script packer's failures: every one is a message and a non-zero exit, never a crash or a
// success that wrote nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/Process.h"
#include "tests/support/Testing.h"

namespace fs = std::filesystem;

namespace {

// Runs the packer as a separate process on small source trees in a temporary folder, then checks
// its exit code, its printed text and the files it left. The trees are written first, parent
// folders included, and a run with mode none follows; the configuration test builds its own
// command line to add a --config file. A failure has to show a non-zero exit and a message naming
// the cause, and in most cases the absence of the summary line that reports packed modules.
void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and the packer started next reads it whole.
    std::ofstream(p, std::ios::binary) << text;
}

// out is the root of the output; the modules land in the Lua folder below it, under their source
// path with ".bytes" added.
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
    // In the first case the output path itself is a file; in the second its parent is, so the
    // folder cannot be made there either.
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
    };
    for (const auto& c : cases) {
        HostRun r = Pack(src, c.out());
        EXPECT_NE(r.exitCode, 0) << c.what << ": " << r.output;
        // Checked apart from the exit code, because a crash must not pass for a reported failure.
        EXPECT_FALSE(r.signalled) << c.what;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ": " << r.output;
        EXPECT_EQ(r.output.find("modules (none)"), std::string::npos) << c.what;
    }
    // The same sources pack without error into a usable folder, which puts the failures above down
    // to the output path. The two modules are Main and Common/Common.
    HostRun ok = Pack(src, dir.path() / "good");
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_NE(ok.output.find("luapack: 2 modules"), std::string::npos) << ok.output;
    // The output's Lua folder is made anew: whatever stood where a module goes is replaced.
    fs::create_directories(dir.path() / "out3/Lua/Main.lua.bytes");
    HostRun replaced = Pack(src, dir.path() / "out3");
    EXPECT_EQ(replaced.exitCode, 0) << replaced.output;
    // Asks for a regular file, since the folder made above under the same name would satisfy a
    // mere test for existence.
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "out3/Lua/Main.lua.bytes"));
}

TEST(Luapack, ASourceThatFailsToReadIsAnError) {
    engine::testing::TempDir dir;
    const fs::path src = dir.path() / "src";
    WriteText(src / "Main.lua", "return 1");
    // A file whose read fails (its first page is not mapped in the packer's memory).
    fs::create_symlink("/proc/self/mem", src / "Broken.lua");
    // The link goes through /proc/self, which resolves in the process that opens it, so the packer
    // meets its own memory and not that of the test.
    HostRun r = Pack(src, dir.path() / "out");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("cannot read"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir.path() / "out/Lua/Broken.lua.bytes"));
}

TEST(Luapack, ByteCodeFollowsTheConfiguration) {
    engine::testing::TempDir dir;
    // The configuration file is rewritten on each call, so a run sees just the text passed to it.
    auto PackWith = [&](const fs::path& src, const std::string& config, const fs::path& out) {
        const fs::path file = dir.path() / "AppConst.asset";
        WriteText(file, config);
        return RunProcess({GLYPH_LUAPACK, "--mode", "none", "--config", file.string(), "--out", out.string(), src.string()});
    };
    const fs::path good = dir.path() / "good";
    WriteText(good / "Main.lua", "return 1");
    struct Output { const char* config; bool byteCode; };
    for (Output c : {Output{R"({"$type": "AppConst", "useLuaByteCode": true})", true},
                     Output{R"({"$type": "AppConst", "useLuaByteCode": false})", false},
                     Output{R"({"$type": "AppConst"})", true}}) {  // the configuration's default
        // The three runs share one output folder and expect byte code, text and byte code in turn,
        // so a module left over from the run before would fail the check.
        const fs::path out = dir.path() / "out";
        HostRun r = PackWith(good, c.config, out);
        ASSERT_EQ(r.exitCode, 0) << c.config << ": " << r.output;
        std::ifstream in(out / "Lua/Main.lua.bytes", std::ios::binary);
        std::string packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // rfind with position 0 is a test for a prefix; the four bytes are the signature that
        // opens a Lua binary chunk.
        EXPECT_EQ(packed.rfind("\x1bLua", 0) == 0, c.byteCode) << c.config;
        // With mode none and byte code off, the source must come through byte for byte.
        if (!c.byteCode) { EXPECT_EQ(packed, "return 1"); }
    }

    struct Failure { const char* what; const char* config; const char* source; const char* message; };
    // The first two entries pair a bad configuration with a good source, the last two a good
    // configuration with a source that cannot be compiled.
    const Failure failures[] = {
        {"configuration not JSON", "useLuaByteCode = true", "return 1", "not a launch configuration"},
        {"switch not a boolean", R"({"useLuaByteCode": "yes"})", "return 1", "not a launch configuration"},
        {"source does not compile", R"({"useLuaByteCode": true})", "return +", "cannot compile"},
        {"source is byte code already", R"({"useLuaByteCode": true})", "\x1bLua\x53", "attempt to load a binary chunk"},
    };
    for (const Failure& c : failures) {
        const fs::path src = dir.path() / "src";
        // Cleared so that only this case's Main.lua is packed.
        fs::remove_all(src);
        WriteText(src / "Main.lua", c.source);
        HostRun r = PackWith(src, c.config, dir.path() / "bad");
        EXPECT_EQ(r.exitCode, 1) << c.what << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ": " << r.output;
        EXPECT_EQ(r.output.find("modules ("), std::string::npos) << c.what;
    }
    // none.asset is not written anywhere and the source folder is a good one, which leaves the
    // configuration as the cause.
    HostRun missing = RunProcess({GLYPH_LUAPACK, "--mode", "none", "--config", (dir.path() / "none.asset").string(), "--out",
                                  (dir.path() / "bad").string(), good.string()});
    EXPECT_EQ(missing.exitCode, 1) << missing.output;
    EXPECT_NE(missing.output.find("cannot read the configuration"), std::string::npos) << missing.output;
}
