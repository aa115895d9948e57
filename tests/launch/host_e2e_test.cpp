// End to end through the real host executable and the example game's real bundles.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/BuildSettings.h"
#include "engine/AssetBundle.h"
#include "scripting/ScriptCipher.h"
#include "tests/support/Testing.h"
#include "tests/support/Process.h"

namespace fs = std::filesystem;

namespace {

const std::string kExample = GLYPH_BINARY_DIR "/examples/game/";

// Gives each run its own writable and cache folder under the test's temporary folder, so no
// downloaded bundle or cache carries over from one run to the next. The caller's TempDir has to
// stay alive until the host has exited. Options in extra go last: {"--seconds", "30"} becomes the
// last two arguments.
std::vector<std::string> Args(const std::string& data, const engine::testing::TempDir& run,
                              std::vector<std::string> extra = {}) {
    std::vector<std::string> a = {"--data", data, "--writable", run.str() + "/writable", "--cache", run.str() + "/cache"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

TEST(HostEndToEnd, EachProtectionModeBootsPlaysAndQuits) {
    // mode is a std::string rather than a const char*, because mode + "\n" below would not compile
    // on two plain pointers.
    for (std::string mode : {"none", "xxtea", "signature"}) {
        engine::testing::TempDir run;
        HostRun r = RunHost(Args(kExample + mode, run, {"--seconds", "30"}));
        // Set after the run because it carries the host's whole output; each failed expectation
        // below then prints the mode and that output.
        SCOPED_TRACE(mode + "\n" + r.output);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.Count("Main.Start: the game starts"), 1);
        EXPECT_LT(r.Pos("Common.Common loaded"), r.Pos("Main.Start: the game starts"));
        EXPECT_EQ(r.Count("word list loaded:"), 1);
        EXPECT_EQ(r.Count("solved: THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG (9 of 9 words in the dictionary)"), 1);
        EXPECT_EQ(r.Count("Main.OnApplicationQuit: goodbye"), 1);  // the scripts quit; they hear of it
        EXPECT_EQ(r.Count("[Error]"), 0);
    }
}

// The game shows its messages through the localization service: the machine's locale picks the
// language; a locale the game has no texts for plays in its default, English.
TEST(HostEndToEnd, PlaysInTheLanguageOfTheLocale) {
    struct Case {
        const char* locale;
        std::vector<std::string> lines;
    };
    // The start and goodbye texts are cut before their numbers, which are not part of what is
    // checked. The Japanese row expects the English lines, and since the loop also expects no
    // [Warning], falling back to the default language has to be silent.
    const Case cases[] = {
        {"en_US.UTF-8", {"playing in English", "Main.Start: the game starts (frame", "word list loaded: 777 words",
                         "solved: THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG (9 of 9 words in the dictionary)",
                         "Main.OnApplicationQuit: goodbye after"}},
        {"fr_FR.UTF-8", {"partie en français", "Main.Start : la partie commence (image", "liste de mots chargée : 777 mots",
                         "résolu : THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG (9 mots sur 9 dans le dictionnaire)",
                         "Main.OnApplicationQuit : au revoir après"}},
        {"ja_JP.UTF-8", {"playing in English", "Main.OnApplicationQuit: goodbye after"}},
    };
    for (const Case& c : cases) {
        engine::testing::TempDir run;
        // env sets LC_ALL for the host process alone, so this test process keeps its own locale.
        // LC_ALL is used because it overrides LANG and the other LC_ variables the machine may
        // have set.
        std::vector<std::string> argv = {"env", std::string("LC_ALL=") + c.locale, GLYPH_BINARY_DIR "/app/glyphhost",
                                         "--fixed-step"};
        for (auto& a : Args(kExample + "xxtea", run, {"--seconds", "30"})) argv.push_back(a);
        HostRun r = RunProcess(argv);
        SCOPED_TRACE(std::string(c.locale) + "\n" + r.output);
        EXPECT_EQ(r.exitCode, 0);
        for (const auto& line : c.lines) EXPECT_EQ(r.Count(line), 1) << line;
        EXPECT_EQ(r.Count("[Warning]"), 0);
        EXPECT_EQ(r.Count("[Error]"), 0);
    }
}

TEST(HostEndToEnd, InterruptDeliversTheQuitCallBeforeExit) {
    engine::testing::TempDir run;
    // No --seconds or --frames here: the run is meant to end by the interrupt. The predicate looks
    // at the output so far and holds the interrupt back until the game has started, since scripts
    // that have not started would have no quit call to receive.
    HostRun r = RunHost(Args(kExample + "xxtea", run),
                        [](const std::string& out) { return out.find("Main.Start: the game starts") != std::string::npos; });
    SCOPED_TRACE(r.output);
    EXPECT_EQ(r.exitCode, 0);
    // Together with exit code 0 this shows that the host handled the interrupt and returned
    // normally, instead of being ended by the signal.
    EXPECT_FALSE(r.signalled);
    EXPECT_EQ(r.Count("Main.OnApplicationQuit: goodbye"), 1);
    EXPECT_LT(r.Pos("Main.OnApplicationQuit"), r.Pos("glyphhost: stopped after"));
}

TEST(HostEndToEnd, TamperedSignedModuleStopsAtItsErrorLine) {
    engine::testing::TempDir run;
    // An updated Lua bundle in the writable folder wins over the packaged one; this one has a byte
    // of Main's chunk changed after it was signed.
    std::string error;
    auto original = engine::AssetBundle::LoadFromFile(kExample + "signature/AssetBundles/lua.assetbundle", &error);
    ASSERT_NE(original, nullptr) << error;
    engine::AssetBundleWriter w;
    // Rebuilds the bundle asset by asset under the same names, so it stays a well-formed bundle in
    // which Main alone differs. That is why Common is still expected to load below.
    for (auto& name : original->GetAllAssetNames()) {
        auto text = original->LoadAsset<engine::TextAsset>(name);
        ASSERT_NE(text, nullptr);
        std::vector<uint8_t> bytes = text->bytes();
        // XOR with 0x20 flips one bit, so the byte is certain to change while the length stays the
        // same. The second byte from the end lies in the chunk, not in the 128 bytes of signature
        // in front of it.
        if (name.find("Lua/Main.lua.bytes") != std::string::npos) bytes[bytes.size() - 2] ^= 0x20;
        w.Add(name, engine::AssetType::Text, bytes);
    }
    // fopen with "wb" creates the file but not its parent folders, so they have to exist first.
    fs::create_directories(run.path() / "writable/AssetBundles");
    auto out = w.Write();
    FILE* f = std::fopen((run.str() + "/writable/AssetBundles/lua.assetbundle").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(out.data(), 1, out.size(), f);
    // Closing flushes the buffered bytes; the host must not start before that, or it could read a
    // partial bundle.
    std::fclose(f);

    // Main never starts in this run, so no script asks to quit; the limit of 60 frames is what
    // ends the host.
    HostRun r = RunHost(Args(kExample + "signature", run, {"--frames", "60"}));
    SCOPED_TRACE(r.output);
    // A module that is refused is a script error, not a host failure: the process still ends with
    // 0.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.Count("Common.Common loaded"), 1);
    EXPECT_GE(r.Count("Main.lua has invalid signature!"), 1);
    EXPECT_EQ(r.Count("Main.Start: the game starts"), 0);
}

// The example game ships its modules as byte code. A copy of its Lua bundle in the writable folder
// (where downloads go) runs only when signed: unsigned, each module fails with its line and the
// game does not start. A damaged copy there gives way to the packaged one, whose byte code runs.
TEST(HostEndToEnd, ByteCodeFromTheWritableFolderRunsOnlyWhenSigned) {
    // mode picks the packaged variant, damaged cuts the writable copy in half, and runs tells
    // whether Main.Start is expected.
    struct Case {
        std::string mode;
        bool damaged;
        bool runs;
    };
    // The undamaged copies run in signature mode only. The damaged xxtea copy runs too, but
    // through the packaged bundle that takes its place.
    for (const Case& c : {Case{"none", false, false}, Case{"xxtea", false, false}, Case{"signature", false, true},
                          Case{"xxtea", true, true}}) {
        SCOPED_TRACE(c.mode + (c.damaged ? " damaged" : ""));
        const std::string packaged = kExample + c.mode + "/AssetBundles/lua.assetbundle";
        std::string error;
        auto bundle = engine::AssetBundle::LoadFromFile(packaged, &error);
        ASSERT_NE(bundle, nullptr) << error;
        auto main = bundle->LoadAsset<engine::TextAsset>("Assets/AssetsPackage/Lua/Main.lua.bytes");
        ASSERT_NE(main, nullptr);
        std::string chunk = main->text();
        // Undoes the protection so that the check below sees the bare chunk. A failed decryption
        // becomes an empty string, which then fails that check with its message.
        if (c.mode == "xxtea") chunk = script_cipher::XxteaDecrypt(chunk, build_settings::kXxteaKey).value_or("");
        // A signed module starts with 128 bytes of signature; the chunk follows directly.
        if (c.mode == "signature") chunk = chunk.substr(128);
        // rfind with position 0 tests for a prefix without searching further. ESC followed by
        // "Lua" is the mark at the start of precompiled Lua chunks; without this check the test
        // could pass on source text and prove nothing about byte code.
        ASSERT_EQ(chunk.rfind("\x1bLua", 0), 0u) << "the packaged modules are byte code";

        engine::testing::TempDir run;
        const fs::path copy = run.path() / "writable/AssetBundles/lua.assetbundle";
        fs::create_directories(copy.parent_path());
        fs::copy_file(packaged, copy);
        // Keeps the first half only, so 1000 bytes would become 500: the file exists and opens,
        // but its content is incomplete.
        if (c.damaged) fs::resize_file(copy, fs::file_size(copy) / 2);
        HostRun r = RunHost(Args(kExample + c.mode, run, {"--frames", "60"}));
        SCOPED_TRACE(r.output);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.Count("Main.Start: the game starts"), c.runs ? 1 : 0);
        if (c.runs) { EXPECT_EQ(r.Count("attempt to load a binary chunk"), 0); }
        if (!c.runs) {
            for (const char* module : {"Common/Common.lua", "Main.lua"})
                EXPECT_GE(r.Count(std::string("xLua exception : ") + module + ": attempt to load a binary chunk from a bundle of the"
                                  " writable folder; unsigned modules from there load as source text only: pack the update's"
                                  " modules as source text (luapack with useLuaByteCode false) or signed (encryptMode SIGNATURE)"), 1) << module;
        }
        EXPECT_EQ(r.Count("reading the packaged copy"), c.damaged ? 1 : 0);
        // The damaged case is left out, so that errors logged about the broken copy do not count
        // against a run that recovers.
        if (c.runs && !c.damaged) { EXPECT_EQ(r.Count("[Error]"), 0); }
    }
}

TEST(HostEndToEnd, MissingLuaBundleIsReportedAndTheHostStillRunsAndQuits) {
    engine::testing::TempDir run;
    fs::path data = run.path() / "data";
    // Works on a copy of the whole data folder, because the bundle is removed next and the built
    // example is shared with the other tests.
    fs::copy(kExample + "xxtea", data, fs::copy_options::recursive);
    fs::remove(data / "AssetBundles/lua.assetbundle");
    HostRun r = RunHost(Args(data.string(), run, {"--frames", "30"}));
    SCOPED_TRACE(r.output);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_GE(r.Count("lua.assetbundle"), 1);  // the asset service's read error names the bundle
    EXPECT_GE(r.Count("Load lua script failed : Lua/Common/Common.lua.bytes, You should preload lua assetbundle first!!!"), 1);
    EXPECT_EQ(r.Count("Main.Start: the game starts"), 0);
    // The missing scripts do not cut the run short: all 30 requested frames are counted.
    EXPECT_EQ(r.Count("glyphhost: stopped after 30 frames"), 1);
}

TEST(HostEndToEnd, HelpAndBadOptions) {
    engine::testing::TempDir run;
    HostRun help = RunHost({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.Count("--frames N"), 1);
    // Separate exit codes keep the two failures apart: 2 for an option value that cannot be read,
    // 1 for options that are fine but name a data folder without the game, here the empty
    // temporary folder.
    HostRun bad = RunHost({"--frames", "many"});
    EXPECT_EQ(bad.exitCode, 2);
    HostRun noScene = RunHost(Args(run.str(), run, {"--frames", "1"}));
    EXPECT_EQ(noScene.exitCode, 1);
}

}  // namespace
