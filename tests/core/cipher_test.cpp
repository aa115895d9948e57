// Text ciphers: known vectors from the openssl command-line tool, round trips, wrong keys,
// malformed Base64, and the RSA key store across runs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/BuildSettings.h"
#include "core/GameUtility.h"
#include "tests/support/Testing.h"

namespace fs = std::filesystem;
using GU = GameUtility;

namespace {

// Checks the DES, AES and RSA text ciphers and the Base64 helpers by round trips, fixed answers
// and, where it is installed, comparison with the openssl tool. Hex turns key bytes into the
// digits the tool's command line takes, and RunTool feeds a command from a file and returns its
// output. The DES key and vector are statics that tests overwrite, so the CipherTest fixture saves
// both in SetUp and restores them in TearDown, also when an assertion ends a test early. RSA pairs
// are files below the fixture engine's writable folder.
std::string Hex(std::string_view s) {
    static const char* h = "0123456789ABCDEF";
    std::string out;
    // The unsigned loop variable keeps bytes from 0x80 up positive, so both indexes stay within 0
    // to 15; 0x5E gives '5', then 'E'.
    for (unsigned char c : s) (out += h[c >> 4]) += h[c & 15];
    return out;
}

// Output of a shell command fed with input; nullopt when it could not run or failed.
std::optional<std::string> RunTool(const std::string& cmd, const std::string& input, const fs::path& dir) {
    const fs::path in = dir / "stdin.bin";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(in, std::ios::binary) << input;
    // popen gives a pipe in one direction only, here the command's output, so the input has to
    // come from a file. The quotes keep a path with spaces in one piece.
    FILE* p = ::popen((cmd + " < '" + in.string() + "' 2>/dev/null").c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // A command that ends with an error counts as no answer, even if it had already printed
    // something.
    if (::pclose(p) != 0) return std::nullopt;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // Trailing line breaks are gone by now, so a text that ends in one could not be compared
    // through this function.
    return out;
}

// The shell itself reports an error when the program is not found, so this also covers a machine
// without the tool.
bool HaveOpenssl() { return std::system("openssl version >/dev/null 2>&1") == 0; }

class CipherTest : public ::testing::Test {
protected:
    void SetUp() override {
        key_ = GU::_KEY;
        iv_ = GU::_IV;
    }
    void TearDown() override {
        GU::_KEY = key_;
        GU::_IV = iv_;
    }
    engine::testing::ScopedEngine world_;
    GU::Bytes key_, iv_;
};

}  // namespace

// The DES key and vector are the bytes of the build settings' hexadecimal texts (a build may set
// others: -DGLYPH_DES_KEY=..., -DGLYPH_DES_IV=...); the openssl tool's answer is checked below.
TEST_F(CipherTest, DefaultKeysComeFromTheBuildSettings) {
    // Hex writes capital letters while a build may give its settings in small ones, so both sides
    // are brought to one case.
    auto upper = [](std::string s) {
        for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    // The braces make a string_view from a pointer and a length, so the whole key is compared even
    // if it holds a zero byte.
    EXPECT_EQ(Hex({reinterpret_cast<const char*>(GU::_KEY.data()), GU::_KEY.size()}), upper(build_settings::kDesKeyHex));
    EXPECT_EQ(Hex({reinterpret_cast<const char*>(GU::_IV.data()), GU::_IV.size()}), upper(build_settings::kDesIvHex));
    EXPECT_EQ(GU::DesDecrypt(GU::DesEncrypt("hello")), "hello");
    EXPECT_EQ(GU::AesDecrypt(GU::AesEncrypt("hello")), "hello");
    // The fixed answer holds for one key and vector only; a build with others still has the round
    // trips above.
    if (upper(build_settings::kDesKeyHex) == "5E2B9D41C7A3F086" && upper(build_settings::kDesIvHex) == "C4A1E97B3F56D20A") {
        // The project's settings. Made with: echo -n hello | openssl enc -des-cbc -K 5E2B9D41C7A3F086
        //            -iv C4A1E97B3F56D20A -provider legacy -provider default -base64
        EXPECT_EQ(GU::DesEncrypt("hello"), "g+cRHlybqSo=");
        EXPECT_EQ(GU::DesDecrypt("g+cRHlybqSo="), "hello");
    }
}

TEST_F(CipherTest, DesAndAesMatchTheOpensslTool) {
    if (!HaveOpenssl()) GTEST_SKIP() << "openssl command-line tool not installed";
    engine::testing::TempDir tmp;
    // -A keeps the Base64 on one line; without it the tool breaks long output and the
    // 1000-character text would not match. DES is in openssl's legacy provider, and naming that
    // one means the default provider must be named too.
    const std::string des = "openssl enc -des-cbc -provider legacy -provider default -base64 -A -K " +
                            Hex({reinterpret_cast<const char*>(GU::_KEY.data()), 8}) + " -iv " +
                            Hex({reinterpret_cast<const char*>(GU::_IV.data()), 8});
    // Here Hex is applied to the characters of the settings, so the AES key and vector are used as
    // plain bytes, unlike the DES ones, which are written in hexadecimal.
    const std::string aes = "openssl enc -aes-256-cbc -base64 -A -K " + Hex(build_settings::kAesKey) + " -iv " +
                            Hex(build_settings::kAesIv);
    // One byte, exactly one DES block, multi-byte UTF-8, and many blocks.
    for (std::string text : {std::string("a"), std::string("12345678"), std::string("Grüße, 世界! 🙂"), std::string(1000, 'z')}) {
        // RunTool returns an optional, and an empty one never equals a string, so a failed command
        // shows as a mismatch.
        EXPECT_EQ(GU::DesEncrypt(text), RunTool(des, text, tmp.path())) << text;
        EXPECT_EQ(GU::AesEncrypt(text), RunTool(aes, text, tmp.path())) << text;
        EXPECT_EQ(GU::DesDecrypt(*RunTool(des, text, tmp.path())), text);
        EXPECT_EQ(GU::AesDecrypt(*RunTool(aes, text, tmp.path())), text);
    }
}

TEST_F(CipherTest, RoundTripsAndBlockSizes) {
    for (std::string text : {std::string(), std::string("x"), std::string("12345678"), std::string("Ünïcødé テキスト"), std::string(4097, '\n')}) {
        EXPECT_EQ(GU::DesDecrypt(GU::DesEncrypt(text)), text);
        // AesEncrypt refuses empty text with an exception while DesEncrypt accepts it, so the
        // empty case goes through DES only.
        if (!text.empty()) {
            EXPECT_EQ(GU::AesDecrypt(GU::AesEncrypt(text)), text);
        }
    }
    EXPECT_EQ(GU::FromBase64(GU::DesEncrypt("12345678")).size(), 16u) << "8 bytes get a whole block of padding";
    // The same rule with AES's 16-byte block: 16 bytes of text become 32.
    EXPECT_EQ(GU::FromBase64(GU::AesEncrypt("0123456789abcdef")).size(), 32u);
    // A byte-order mark at the start of the plain text is dropped by the AES reader only.
    EXPECT_EQ(GU::AesDecrypt(GU::AesEncrypt("\xEF\xBB\xBFz")), "z");
    EXPECT_EQ(GU::DesDecrypt(GU::DesEncrypt("\xEF\xBB\xBFz")), "\xEF\xBB\xBFz");
}

TEST_F(CipherTest, WrongKeysBadInputAndMissingArgumentsRaise) {
    const std::string sealed = GU::DesEncrypt("a secret message");
    GU::_KEY = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_THROW(GU::DesDecrypt(sealed), std::runtime_error) << "padding check under another key";
    GU::_KEY = key_;
    GU::_IV = {9, 9, 9, 9, 9, 9, 9, 9};
    // In CBC mode the vector affects only the first block. The 16-character text makes three
    // blocks with the padding in the last, so the padding check still passes and no exception
    // comes: "a secret" is garbled and " message" survives.
    EXPECT_NE(GU::DesDecrypt(sealed), "a secret message") << "another IV garbles the first block";
    GU::_KEY = {1, 2, 3};
    EXPECT_THROW(GU::DesEncrypt("x"), std::invalid_argument);
    GU::_KEY = key_;
    GU::_IV = iv_;

    // Wrong length, padding in the middle, characters outside the alphabet, and a text whose
    // closing "=" was cut off, leaving 11 characters. All are refused as arguments, before any key
    // plays a part.
    for (const char* bad : {"abc", "a==b", "@@@@", "g+cRHlybqSo"}) {
        EXPECT_THROW(GU::DesDecrypt(bad), std::invalid_argument) << bad;
        EXPECT_THROW(GU::AesDecrypt(bad), std::invalid_argument) << bad;
        EXPECT_THROW(GU::RSADecrypt(bad), std::invalid_argument) << bad;
    }
    // This is well-formed Base64 for one whole AES block, so it passes the text check and fails
    // only in decryption, hence the other exception type.
    EXPECT_THROW(GU::AesDecrypt("AAAAAAAAAAAAAAAAAAAAAA=="), std::runtime_error);

    // A try block instead of EXPECT_THROW, because the message is examined too; it must name the
    // argument that was empty.
    try {
        GU::AesEncrypt("");
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("plainText"), std::string::npos);
    }
    try {
        GU::AesDecrypt("");
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("cipherText"), std::string::npos);
    }
}

TEST(Base64Test, IsBase64) {
    struct Case { const char* text; bool ok; };
    // The results fit a rule where white space counts towards the length but is skipped otherwise:
    // "ab c d  " has 8 characters and holds the group abcd, while "ab cd" has 5 and fails. Padding
    // may stand only at the very end, with at most two signs.
    const Case cases[] = {
        {"", false}, {"abc", false}, {"a=b", false}, {"abcd", true}, {"ab+/", true}, {"ab==", true},
        {"abc=", true}, {"a===", false}, {"ab-_", false}, {"ab!d", false}, {"=abc", false},
        {"abcdabc=", true}, {"ab==abcd", false}, {"ab cd", false}, {"ab c d  ", true},
    };
    for (const auto& c : cases) EXPECT_EQ(GU::IsBase64(c.text), c.ok) << c.text;
    EXPECT_EQ(GU::ToBase64({'f', 'o', 'o', 'b', 'a'}), "Zm9vYmE=");
    // Decoding skips the line break, although the text with it is 10 characters long and so not a
    // multiple of four.
    EXPECT_EQ(GU::FromBase64("Zm9v\r\nYmE="), (GU::Bytes{'f', 'o', 'o', 'b', 'a'}));
}

TEST_F(CipherTest, RsaKeyPairsByContainerName) {
    const std::string text = "score=42 \xE2\x9C\x93";
    const std::string a = GU::RSAEncryption(text, std::string("Player"));
    const std::string b = GU::RSAEncryption(text, std::string("Player"));
    EXPECT_NE(a, b) << "random padding";
    // The sealed size is that of the 1024-bit modulus, 128 bytes, however short the text is.
    EXPECT_EQ(GU::FromBase64(a).size(), 128u);
    EXPECT_EQ(GU::RSADecrypt(a, std::string("Player")), text);
    EXPECT_EQ(GU::RSADecrypt(b, std::string("Player")), text);
    EXPECT_THROW(GU::RSADecrypt(a, std::string("Other")), std::runtime_error);
    EXPECT_THROW(GU::RSADecrypt(a), std::runtime_error) << "the default container holds another pair";
    EXPECT_EQ(GU::RSADecrypt(GU::RSAEncryption("d")), "d");

    // PKCS#1 v1.5 padding takes at least 11 bytes, so 128 - 11 = 117 is the longest text that
    // fits.
    EXPECT_NO_THROW(GU::RSAEncryption(std::string(117, 'x')));
    EXPECT_THROW(GU::RSAEncryption(std::string(118, 'x')), std::runtime_error) << "longer than PKCS#1 v1.5 allows";

    const fs::path store = fs::path(world_.writable()) / "rsa-keys";
    ASSERT_TRUE(fs::exists(store / "Player.pem"));
    ASSERT_TRUE(fs::exists(store / "Marrow.pem"));
    struct stat st;
    ASSERT_EQ(::stat((store / "Player.pem").c_str(), &st), 0);
    // The mask leaves out the file type bits of st_mode; what remains lets only the owner read and
    // write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(store.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A later run with the same writable folder reads the same pair.
    engine::EngineConfig cfg;
    cfg.persistentDataPath = world_.writable();
    // Restarting the engine stands in for a new process: only the folder carries over, and the
    // text sealed earlier must still open.
    engine::Engine::Reset(cfg);
    EXPECT_EQ(GU::RSADecrypt(a, std::string("Player")), text);

    // The stored pair is a standard key file: the openssl tool decrypts with it.
    if (HaveOpenssl()) {
        engine::testing::TempDir tmp;
        const fs::path sealed = tmp.path() / "sealed.bin";
        // The tool wants the raw cipher bytes, not their Base64 form.
        const GU::Bytes raw = GU::FromBase64(b);
        std::ofstream(sealed, std::ios::binary).write(reinterpret_cast<const char*>(raw.data()), raw.size());
        // RunTool puts its input redirection at the end, so it applies to echo while the tool
        // reads the file given by -in. If decryption fails, "&&" passes the error on and the
        // result is empty; the line break echo adds is trimmed.
        EXPECT_EQ(RunTool("openssl pkeyutl -decrypt -pkeyopt rsa_padding_mode:pkcs1 -inkey '" + (store / "Player.pem").string() +
                          "' -in '" + sealed.string() + "' && echo",
                      "", tmp.path()),
                  text);
    }
}

TEST_F(CipherTest, ContainerNamesMustBePlainFileNames) {
    // Climbing out of the folder, separators of both kinds, the two dot names and the empty name.
    // The empty one is passed as a given name, so it does not stand for the default container.
    for (const char* name : {"../escape", "a/b", "..", ".", "", "a\\b"}) {
        EXPECT_THROW(GU::RSAEncryption("x", std::string(name)), std::invalid_argument) << name;
        // 128 bytes is the right length for a sealed text, so the name is what has to be refused
        // here.
        EXPECT_THROW(GU::RSADecrypt(GU::ToBase64(GU::Bytes(128, 1)), std::string(name)), std::invalid_argument) << name;
    }
    // "../escape" joined to the key folder would land exactly here.
    EXPECT_FALSE(fs::exists(fs::path(world_.writable()) / "escape.pem"));
    EXPECT_FALSE(fs::exists(fs::path(world_.writable()) / "rsa-keys")) << "nothing was written";
    // Dots inside a name are fine. This has to come last, since it creates the folder whose
    // absence was just checked.
    EXPECT_EQ(GU::RSADecrypt(GU::RSAEncryption("ok", std::string("a..b")), std::string("a..b")), "ok");
}
