// The executables' command lines and the checks the tools make before they write anything: run as
// processes, on real files.
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/Process.h"
#include "tests/support/Testing.h"

namespace fs = std::filesystem;

namespace {

// Runs the built executables glyphhost, bundletool and luapack as child processes and checks their
// exit codes, their messages and the files they leave. A wrong command line must end with 2, and a
// run that fails on its input with 1 and with no output written or changed. Each test works in a
// temporary folder and fills it with WriteText or LuaTree before it starts a tool through Tool,
// StdoutOf or RunProcess. The bundles and example games used as input are made by the build, so
// the tests need a finished build tree.
const std::string kApp = GLYPH_BINARY_DIR "/app/";
const std::string kLuaBundles = GLYPH_BINARY_DIR "/fixtures/luabundles/";
const std::string kExample = GLYPH_BINARY_DIR "/examples/game/";

void WriteText(const fs::path& p, const std::string& text) {
    // Opening a file does not create its folders, so they are made first. The stream closes at the
    // end of the next statement, which puts the whole text on disk before a tool is started.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string ReadText(const fs::path& p) {
    // A file that cannot be opened gives an empty text and no error, so a comparison with the
    // expected content also covers a missing file.
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

HostRun Tool(const std::string& tool, std::vector<std::string> args) {
    // The program's path becomes the first element, as in argv. The list is taken by value, so the
    // caller's copy stays usable for another run.
    args.insert(args.begin(), kApp + tool);
    return RunProcess(args);
}

// Standard output alone (standard error to /dev/null).
HostRun StdoutOf(const std::string& tool, const std::string& args) {
    // The word after the script becomes $0, so a build path with blanks stays one word. The
    // arguments are pasted into the script and split by the shell, so they must be plain words.
    return RunProcess({"sh", "-c", "\"$0\" " + args + " 2>/dev/null", kApp + tool});
}

// A source tree with one module, and a description covering it.
struct LuaTree {
    // The module lies outside the assets folder, because luapack reads the one and bundletool the
    // other. The asset tree holds a single file, which the progress test counts on.
    explicit LuaTree(const fs::path& root) : root(root) {
        WriteText(root / "lua/Main.lua", "return 1");
        WriteText(root / "assets/Assets/AssetsPackage/Words/w.txt", "word");
        WriteText(root / "bundles.json", R"({"bundles": [{"path": "Words"}]})");
    }
    fs::path root;
};

}  // namespace

// --help and --version on standard output with exit 0, 2 for every bad option, and "--opt=value"
// read as "--opt value", on each of the three tools.
TEST(CommandLine, EveryToolFollowsTheSameConventions) {
    for (const char* tool : {"glyphhost", "bundletool", "luapack"}) {
        SCOPED_TRACE(tool);
        HostRun help = StdoutOf(tool, "--help");
        EXPECT_EQ(help.exitCode, 0);
        // rfind with position 0 looks at the start of the text alone, so this means "begins with".
        // Since standard error is discarded, it also shows that the help went to standard output.
        EXPECT_EQ(help.output.rfind("usage: ", 0), 0u) << help.output;
        HostRun version = StdoutOf(tool, "--version");
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.output.rfind(std::string(tool) + " ", 0), 0u) << version.output;
        // The third one is a known option given a value it does not take, which is as wrong as an
        // unknown option.
        for (std::vector<std::string> bad : {std::vector<std::string>{"--no-such-option"}, {"-x"}, {"--help=yes"}}) {
            HostRun r = Tool(tool, bad);
            EXPECT_EQ(r.exitCode, 2) << bad[0] << ": " << r.output;
            EXPECT_NE(r.output.find("usage: "), std::string::npos) << bad[0];
        }
    }
    struct Bad { const char* tool; std::vector<std::string> args; const char* message; };
    // The frame numbers surround the 32-bit limit: 4294967296 is 2^32 and would wrap to 0,
    // 4294967301 would wrap to 5, and the longest one does not fit 64 bits either. "nan" and "inf"
    // are texts that C's number parsing accepts, so they have to be refused separately.
    const Bad bad[] = {
        {"glyphhost", {"--frames", "4294967296"}, "--frames 4294967296 is out of range"},
        {"glyphhost", {"--frames", "4294967301"}, "out of range"},
        {"glyphhost", {"--frames=-1"}, "out of range"},
        {"glyphhost", {"--frames", "99999999999999999999999"}, "out of range"},
        {"glyphhost", {"--frames", "12x"}, "needs a whole number"},
        {"glyphhost", {"--frames", ""}, "needs a whole number"},
        {"glyphhost", {"--seconds", "nan"}, "--seconds needs a number"},
        {"glyphhost", {"--seconds=inf"}, "--seconds needs a number"},
        {"glyphhost", {"--data"}, "--data needs a value"},
        {"glyphhost", {"--quiet=1"}, "--quiet takes no value"},
        {"bundletool", {"--source"}, "--source needs a value"},
        {"bundletool", {"--source", "a"}, "are required"},
        {"bundletool", {"publish", "--bundles=a"}, "publish needs --bundles and --server"},
        {"bundletool", {"publish", "--nope"}, "unknown option --nope"},
        {"luapack", {"--mode", "rot13", "--out", "o", "src"}, "unknown --mode rot13"},
        {"luapack", {"--mode=none", "src"}, "--out is required"},
        {"luapack", {"--mode=none", "--out=o"}, "no source folder"},
    };
    for (const Bad& c : bad) {
        HostRun r = Tool(c.tool, c.args);
        EXPECT_EQ(r.exitCode, 2) << c.tool << " " << c.args[0] << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.tool << " " << c.args[0] << ": " << r.output;
    }

    // "--opt=value" everywhere "--opt value" is.
    engine::testing::TempDir dir;
    LuaTree tree(dir.path());
    // luapack adds the Lua folder itself, so --out names the package folder above it and the
    // module ends up as Lua/Main.lua.bytes.
    const std::string pack = (dir.path() / "pack/Assets/AssetsPackage").string();
    HostRun packed = Tool("luapack", {"--mode=none", "--out=" + pack, (dir.path() / "lua").string()});
    EXPECT_EQ(packed.exitCode, 0) << packed.output;
    EXPECT_TRUE(fs::exists(pack + "/Lua/Main.lua.bytes"));
    HostRun built = Tool("bundletool", {"--source=" + (dir.path() / "assets").string(),
                                        "--description=" + (dir.path() / "bundles.json").string(),
                                        "--output=" + (dir.path() / "out").string()});
    EXPECT_EQ(built.exitCode, 0) << built.output;
    HostRun published = Tool("bundletool", {"publish", "--bundles=" + (dir.path() / "out").string(),
                                            "--server=" + (dir.path() / "server").string(), "--version=2.0.0"});
    EXPECT_EQ(published.exitCode, 0) << published.output;
    // The version given on the command line must reach the manifest that the server folder offers.
    EXPECT_NE(ReadText(dir.path() / "server/manifest.bytes").find("\"version\":\"2.0.0\""), std::string::npos);
    // Two fixed steps are enough here: the options in their "=" form must be understood and the
    // host must end with 0.
    HostRun host = Tool("glyphhost", {"--fixed-step", "--quiet", "--frames=2", "--data=" + kExample + "none",
                                      "--writable=" + (dir.path() / "w").string(), "--cache=" + (dir.path() / "c").string()});
    EXPECT_EQ(host.exitCode, 0) << host.output;
}

// A first scene that is not there names the file looked for and the scenes the data folder has.
TEST(CommandLine, AMissingSceneOrDataFolderSaysWhatWasLookedFor) {
    engine::testing::TempDir dir;
    const std::string data = kExample + "none";
    // Writable and cache folders are given in each run, so the host leaves its files in the
    // temporary folder.
    auto Run = [&](const std::string& dataDir, const std::string& scene) {
        return Tool("glyphhost", {"--fixed-step", "--frames", "1", "--data", dataDir, "--scene", scene, "--writable",
                                  (dir.path() / "w").string(), "--cache", (dir.path() / "c").string()});
    };
    // The scene name is misspelt on purpose. The example has a Launch scene, which the message
    // must offer.
    HostRun wrongScene = Run(data, "Lanuch");
    EXPECT_EQ(wrongScene.exitCode, 1);
    EXPECT_EQ(wrongScene.Count("no first scene " + data + "/Scenes/Lanuch.json"), 1) << wrongScene.output;
    EXPECT_EQ(wrongScene.Count("scenes in " + data + "/Scenes: Launch"), 1) << wrongScene.output;

    HostRun noData = Run((dir.path() / "nowhere").string(), "Launch");
    EXPECT_EQ(noData.exitCode, 1);
    EXPECT_EQ(noData.Count("no first scene " + (dir.path() / "nowhere/Scenes/Launch.json").string()), 1) << noData.output;
    EXPECT_EQ(noData.Count("the data folder " + (dir.path() / "nowhere").string() + " does not exist"), 1) << noData.output;

    // A data folder that exists but has no Scenes folder gets its own message, apart from the
    // folder that does not exist and the scene that is not there.
    fs::create_directories(dir.path() / "empty");
    HostRun noScenes = Run((dir.path() / "empty").string(), "Launch");
    EXPECT_EQ(noScenes.exitCode, 1);
    EXPECT_EQ(noScenes.Count("the data folder has no Scenes folder"), 1) << noScenes.output;
}

// A configuration value of the wrong type names the field, what it must be and what it is, says the
// defaults serve, and the file is not then reported as missing.
TEST(CommandLine, ABadConfigurationFieldIsNamedAndTheDefaultsServe) {
    engine::testing::TempDir dir;
    const fs::path data = dir.path() / "data";
    // A copy is used because each case overwrites the configuration file, and the example in the
    // build tree serves other tests too.
    fs::copy(kExample + "xxtea", data, fs::copy_options::recursive);
    const fs::path config = data / "Assets/AssetsPackage/Config/AppConst.asset";
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {R"({"$type": "AppConst", "useLuaByteCode": "yes"})",
         "field useLuaByteCode must be a boolean (true or false), not text \"yes\""},
        {R"({"$type": "AppConst", "encryptMode": "ROT13"})", "field encryptMode must be NONE, XXTEA or SIGNATURE"},
        {R"({"$type": "AppConst", "Resolution": "wide"})", "field Resolution must be [width, height]"},
        {R"({"$type": "AppConst", "xxtea_key": 7})", "field xxtea_key must be a text, not a number 7"},
    };
    for (const Case& c : cases) {
        WriteText(config, c.text);
        HostRun r = Tool("glyphhost", {"--fixed-step", "--data", data.string(), "--writable", (dir.path() / "w").string(),
                                       "--cache", (dir.path() / "c").string()});
        SCOPED_TRACE(std::string(c.text) + "\n" + r.output);
        // A count of 1 checks that the message is there and also that it is not repeated, for
        // example by a second attempt to read the file.
        EXPECT_EQ(r.Count("GameLaunch: the configuration " + config.string() + " is not used: " + c.message), 1);
        EXPECT_EQ(r.Count("the built-in defaults serve"), 1);
        EXPECT_EQ(r.Count("not found"), 0);
        // The built-in defaults are those the example's xxtea folder was made with: the game plays.
        EXPECT_EQ(r.Count("solved: THE QUICK BROWN FOX"), 1);
    }
    // luapack names the field the same way.
    LuaTree tree(dir.path());
    // No $type is given here, and the wrong field is still found and named.
    WriteText(dir.path() / "bad.asset", R"({"useLuaByteCode": "yes"})");
    HostRun pack = Tool("luapack", {"--mode", "none", "--config", (dir.path() / "bad.asset").string(), "--out",
                                    (dir.path() / "pack").string(), (dir.path() / "lua").string()});
    // Unlike the host, luapack does not go on with the defaults: a bad configuration ends the run.
    EXPECT_EQ(pack.exitCode, 1);
    EXPECT_NE(pack.output.find("field useLuaByteCode must be a boolean (true or false), not text \"yes\""), std::string::npos)
        << pack.output;
}

// An update's Lua bundle holding byte code is refused unless the configuration's mode is SIGNATURE
// (the host would refuse every module of it from the writable folder); nothing is published.
TEST(Publish, ByteCodeIsRefusedUnlessTheModeIsSignature) {
    engine::testing::TempDir dir;
    WriteText(dir.path() / "none.asset", R"({"$type": "AppConst", "encryptMode": "NONE"})");
    WriteText(dir.path() / "signature.asset", R"({"$type": "AppConst", "encryptMode": "SIGNATURE"})");
    WriteText(dir.path() / "otherkey.asset", R"({"$type": "AppConst", "xxtea_key": "another key"})");
    struct Case {
        const char* bundles;  // fixture packed by luapack and the bundle tool
        const char* config;   // none: the built-in configuration (XXTEA, the build's key)
        const char* message;  // null: published
    };
    // The configuration decides, not the bundle alone: the same xxtea bundle is published with the
    // built-in key and refused with another one. Byte code passes in the signature case alone.
    const Case cases[] = {
        {"xxtea-bytecode", nullptr, "is Lua byte code and the mode of the built-in configuration is XXTEA"},
        {"none-bytecode", "none.asset", "is Lua byte code and the mode of"},
        {"signature-bytecode", "signature.asset", nullptr},
        {"xxtea", nullptr, nullptr},
        {"none", "none.asset", nullptr},
        {"xxtea", "otherkey.asset", "is not enciphered with the XXTEA key of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bundles) + " " + (c.config ? c.config : "(no --config)"));
        const fs::path server = dir.path() / "server";
        // Each case starts without a server folder, so its absence after a refusal shows that
        // nothing was written, not even the folder.
        fs::remove_all(server);
        std::vector<std::string> args = {"publish", "--bundles", kLuaBundles + c.bundles + "/AssetBundles", "--server", server.string()};
        if (c.config) args.insert(args.end(), {"--config", (dir.path() / c.config).string()});
        HostRun r = Tool("bundletool", args);
        if (!c.message) {
            EXPECT_EQ(r.exitCode, 0) << r.output;
            EXPECT_TRUE(fs::exists(server / "manifest.bytes"));
            continue;
        }
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("bundletool: error: lua.assetbundle: the module "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // The two ways out, source text or signing, are offered for byte code alone; they would
        // not help with a wrong key.
        if (std::string(c.message).find("byte code") != std::string::npos) {
            EXPECT_NE(r.output.find("pack the update's modules as source text"), std::string::npos) << r.output;
            EXPECT_NE(r.output.find("or signed (luapack --mode signature"), std::string::npos) << r.output;
        }
        EXPECT_FALSE(fs::exists(server)) << "nothing is published";
    }
}

// A rule that covers no file is a mistake (a misspelt folder), and package paths beginning with
// "Assets/" are refused where they are written: the runtime reads them as project paths.
TEST(BundleDescription, ARuleCoveringNoFileAndAPackageFolderNamedAssetsAreErrors) {
    struct Case {
        const char* description;
        std::vector<const char*> files;  // package paths
        const char* message;             // null: packed
    };
    // A rule matches whole folder names, so "Word" does not cover Words/w.txt. The three Assets
    // cases are caught in different places: in the file's own path, in the rule, and in a path
    // written inside a sprite atlas.
    const Case cases[] = {
        {R"({"bundles": [{"path": "Words"}, {"path": "Imagez"}]})", {"Words/w.txt"},
         "the rule {\"path\": \"Imagez\"} covers no file below the sources"},
        {R"({"bundles": [{"path": "Words/w.txt"}, {"path": "Words/x.txt"}]})", {"Words/w.txt"},
         "the rule {\"path\": \"Words/x.txt\"} covers no file"},
        {R"({"bundles": [{"path": "Word"}]})", {"Words/w.txt"}, "the rule {\"path\": \"Word\"} covers no file"},
        // A rule whose every file a longer rule takes still covers them.
        {R"({"bundles": [{"path": "Words"}, {"path": "Words/Sub", "pack": "each"}]})", {"Words/Sub/w.txt"}, nullptr},
        {R"({"bundles": [{"path": "Assets"}]})", {"Assets/x.txt"}, "Assets/x.txt: a package path cannot begin with Assets/"},
        {R"({"bundles": [{"path": "Assets/UI"}]})", {"Assets/UI/x.txt"}, "names a package path"},
        {R"({"bundles": [{"path": "UI"}]})", {"UI/a.spriteatlas"}, "a package path cannot begin with Assets/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        engine::testing::TempDir dir;
        const fs::path pkg = dir.path() / "src/Assets/AssetsPackage";
        // An atlas gets a sprite path whose part below Assets/AssetsPackage/ begins with Assets/
        // again, which is what the last case has to refuse. The content of the other files does
        // not matter.
        for (const char* f : c.files)
            WriteText(pkg / f, std::string(f).find("spriteatlas") != std::string::npos
                                   ? R"({"sprites": ["Assets/AssetsPackage/Assets/"]})"
                                   : "x");
        WriteText(dir.path() / "d.json", c.description);
        HostRun r = Tool("bundletool", {"--source", (dir.path() / "src").string(), "--description",
                                        (dir.path() / "d.json").string(), "--output", (dir.path() / "out").string()});
        if (!c.message) {
            EXPECT_EQ(r.exitCode, 0) << r.output;
            continue;
        }
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // Checked on the folder itself, since the rules and paths must be checked before the
        // output is created.
        EXPECT_FALSE(fs::exists(dir.path() / "out")) << "nothing is written";
    }
}

// luapack writes DIR/Lua only when every module packed, and checks the syntax with or without
// byte code; a failed run leaves an earlier output as it was.
TEST(Luapack, WritesItsOutputWholeOrNotAtAll) {
    engine::testing::TempDir dir;
    const fs::path src = dir.path() / "src", out = dir.path() / "out";
    WriteText(src / "A.lua", "return 1");
    WriteText(src / "B.lua", "return 2");
    WriteText(src / "Old.lua", "return 3");
    // This good run makes the output that the failing runs below must leave alone, so it has to
    // succeed before the test can go on.
    ASSERT_EQ(Tool("luapack", {"--mode", "none", "--out", out.string(), src.string()}).exitCode, 0);
    fs::remove(src / "Old.lua");
    // A changed module and a removed one make a partial write visible: the old output still has
    // "return 1" and Old, a new one would have neither.
    WriteText(src / "A.lua", "return 10");
    // The name sorts last, so the error turns up when A and B have been handled. A tool that wrote
    // each module as it went would have replaced A by then.
    WriteText(src / "Z.lua", "return {");  // a syntax error, packed after the others
    WriteText(dir.path() / "bytecode.asset", R"({"useLuaByteCode": true})");
    for (bool byteCode : {false, true}) {
        SCOPED_TRACE(byteCode ? "byte code" : "source");
        // The failing runs use another mode than the first one, so even a module whose source did
        // not change would be written with different bytes.
        std::vector<std::string> args = {"--mode", "xxtea", "--out", out.string(), src.string()};
        if (byteCode) args.insert(args.end(), {"--config", (dir.path() / "bytecode.asset").string()});
        HostRun r = Tool("luapack", args);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        // The message gives the full path of the source file, and then the compiler's own text,
        // which names the module relative to the source folder and the line.
        EXPECT_NE(r.output.find("cannot compile " + (src / "Z.lua").string() + ": Z.lua:1:"), std::string::npos) << r.output;
        EXPECT_EQ(ReadText(out / "Lua/A.lua.bytes"), "return 1") << "the earlier output stays";
        EXPECT_TRUE(fs::exists(out / "Lua/Old.lua.bytes"));
        EXPECT_FALSE(fs::exists(out / "Lua/Z.lua.bytes"));
        // Names beginning with ".Lua" would be leftovers of an unfinished output next to the real
        // folder; a failed run must remove them.
        for (auto& e : fs::directory_iterator(out)) EXPECT_EQ(e.path().filename().string().rfind(".Lua", 0), std::string::npos) << e.path();
    }
    fs::remove(src / "Z.lua");
    HostRun ok = Tool("luapack", {"--mode", "none", "--out", out.string(), src.string()});
    ASSERT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_EQ(ReadText(out / "Lua/A.lua.bytes"), "return 10");
    // The folder is replaced as a whole. Writing the new modules into the old folder would leave
    // Old.lua.bytes behind, and it would be bundled with the rest.
    EXPECT_FALSE(fs::exists(out / "Lua/Old.lua.bytes")) << "the output is the sources' as they are now";
}

// Progress goes to standard error only when it is a terminal.
TEST(BundleTool, ShowsProgressOnATerminalOnly) {
    engine::testing::TempDir dir;
    LuaTree tree(dir.path());
    const std::vector<std::string> args = {kApp + "bundletool", "--source", (dir.path() / "assets").string(), "--description",
                                           (dir.path() / "bundles.json").string(), "--output", (dir.path() / "out").string()};
    HostRun piped = RunProcess(args);
    EXPECT_EQ(piped.exitCode, 0) << piped.output;
    // A carriage return is how the progress line is redrawn, so the captured output must not
    // contain one; in a log file it would garble the text.
    EXPECT_EQ(piped.output.find('\r'), std::string::npos) << piped.output;

    int master = -1;
    // The child gets a new terminal as its standard input, output and error, so the tool finds a
    // terminal on standard error; the parent reads what is shown there through master.
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::vector<char*> argv;
        // execv wants pointers that are not const but does not change the texts, and args lives on
        // until the program is replaced. The null pointer added below marks the end of the list.
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached when execv fails. _exit ends the child at once, without running the test
        // program's exit handlers or flushing its copied buffers a second time; 127 is the shell's
        // code for a command that could not be run.
        _exit(127);
    }
    std::string seen;
    char buf[4096];
    // Reads until the child has closed its side, which Linux reports on the master as an error and
    // not as end of file, so a negative result is the normal end. It must come before waitpid: a
    // child that fills the terminal's buffer would otherwise block and never exit.
    for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) seen.append(buf, static_cast<size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is asked first; a child
    // killed by a signal fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
    EXPECT_NE(seen.find("bundletool: reading 1 of 1 files"), std::string::npos) << seen;
    // The carriage return goes back to the first column and the escape sequence erases to the end
    // of the line, so no rest of the progress text stays on the screen.
    EXPECT_NE(seen.find("\r\033[K"), std::string::npos) << "the line is cleared at the end";
}
