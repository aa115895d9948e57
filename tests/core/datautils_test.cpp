// Byte and text conversions, version comparison.
#include <gtest/gtest.h>

#include "core/BuildUtils.h"
#include "core/DataUtils.h"
#include "tests/support/Testing.h"

namespace {
// Table-driven checks of the byte swap, the conversions between text and bytes, and the version
// comparison. B turns a text into the byte vectors that the conversions take and return. The
// version test also captures the log, because several outcomes share a return value and differ
// only in the line they write.
std::vector<uint8_t> B(std::string_view s) { return {s.begin(), s.end()}; }
}  // namespace

TEST(DataUtilsTest, SwapAndUtf8Bytes) {
    EXPECT_EQ(DataUtils::SwapUInt16(0x0102), 0x0201);
    EXPECT_EQ(DataUtils::SwapUInt16(0x00FF), 0xFF00);
    EXPECT_EQ(DataUtils::StringToBytes("h\xC3\xA9"), B("h\xC3\xA9"));
}

TEST(DataUtilsTest, BytesToStringDecodesAndTrimsUnicodeWhiteSpace) {
    struct Case { std::string in, out; };
    // Undecodable bytes become U+FFFD, the bytes EF BF BD. ED A0 80 and C0 AF give one for each
    // byte, while E2 82, a proper start cut short, gives a single one. The split literals stop the
    // compiler from reading the letter b as a further hexadecimal digit.
    const Case cases[] = {
        {"  hello\n", "hello"},
        {"\t\r\n a b \x0B\x0C", "a b"},
        {"\xC2\xA0\xE3\x80\x80wide\xE2\x80\xA8", "wide"},            // no-break space, ideographic space, line separator
        {"\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},                          // the byte-order mark is not white space
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},                          // invalid byte
        {"\xE2\x82", "\xEF\xBF\xBD"},                                // truncated sequence: one replacement
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},    // encoded surrogate
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                    // overlong form
        {"\xF0\x9F\x98\x80 ", "\xF0\x9F\x98\x80"},
        {" \n ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DataUtils::BytesToString(B(c.in)), c.out) << c.in;
}

TEST(BuildUtilsTest, CheckIsNewVersion) {
    engine::testing::LogCapture logs;
    struct Case { const char* src; const char* dst; bool newer; const char* line; };
    const Case cases[] = {
        {"1.2.3", "1.2.4", true, nullptr},
        {"1.2.3", "1.2.3", false, nullptr},
        {"1.3.0", "1.2.9", false, nullptr},
        {"1.2.9", "2.0.0", true, nullptr},
        {"1.2", "1.2.4", false, nullptr},
        {"1.2.3.9", "1.2.4.0", true, nullptr},
        {" +1.2.3", "1.2. 4 ", true, nullptr},
        {"0.0.0", "1.0.0", true, "check spec res version. sourceVersion = 0.0.0, targetVersion = 1.0.0"},
        {"1.2.3", "0.0.0", true, "check spec res version. sourceVersion = 1.2.3, targetVersion = 0.0.0"},
        {"1.2.x", "1.2.3", false, "parse version error. clientversion: 1.2.x serverversion: 1.2.3\n Input string was not in a correct format."},
        {"1.2.3", "1..3", false, "parse version error. clientversion: 1.2.3 serverversion: 1..3"},
        {"1.2.3", "1.2.99999999999", false, "parse version error."},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the line counted below can only come from this comparison.
        logs.clear();
        EXPECT_EQ(BuildUtils::CheckIsNewVersion(c.src, c.dst), c.newer) << c.src << " " << c.dst;
        if (c.line) EXPECT_EQ(logs.count(c.line), 1) << c.src << " " << c.dst;
        else EXPECT_TRUE(logs.all().empty()) << c.src << " " << c.dst;
    }
}
