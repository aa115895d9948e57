// Typed writes on the binary writer from the scripts: widths, the string length prefix, the
// decimal layout, characters in UTF-8, range checks that write nothing.
#include <gtest/gtest.h>

#include "net/BinaryWriterExtentions.h"
#include "net/StreamBuffer.h"
#include "tests/support/LuaTest.h"

namespace {

using Bytes = std::vector<uint8_t>;

class BinaryWriterExtentionsTest : public glyph_test::LuaTest {
protected:
    // Runs the writes on a fresh 64-byte buffer's writer `w`; answers the bytes written.
    Bytes Written(const std::string& code) {
        env->DoString("buf = CS.CustomDataStruct.StreamBuffer(64, true, true) w = buf.binaryWriter " + code +
                      " written = buf:ToArray(0, buf:Position())");
        std::string s = env->GetGlobal<std::string>("written");
        return Bytes(s.begin(), s.end());
    }
};

TEST_F(BinaryWriterExtentionsTest, NumbersInTheirNaturalWidth) {
    struct Case { const char* code; Bytes bytes; };
    const Case cases[] = {
        {"w:WriteBool(true)", {1}},
        {"w:WriteByte(255)", {0xFF}},
        {"w:WriteSbyte(-1)", {0xFF}},
        {"w:WriteShort(-2)", {0xFE, 0xFF}},
        {"w:WriteUShort(65535)", {0xFF, 0xFF}},
        {"w:WriteInt(1)", {1, 0, 0, 0}},
        {"w:WriteUInt(4294967295)", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"w:WriteLong(-1)", Bytes(8, 0xFF)},
        {"w:WriteULong(258)", {2, 1, 0, 0, 0, 0, 0, 0}},
        {"w:WriteFloat(1.5)", {0, 0, 0xC0, 0x3F}},
        {"w:WriteDouble(1.5)", {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {"w:WriteChar(65) w:WriteChar(0x20AC)", {'A', 0xE2, 0x82, 0xAC}},
        {"w:WriteChars('h\\195\\169!', 1, 2)", {0xC3, 0xA9, '!'}},
        {"w:WriteBuffer('abc') w:WriteBuffer('abcdef', 4, 2)", {'a', 'b', 'c', 'e', 'f'}},
    };
    for (const Case& c : cases) EXPECT_EQ(Written(c.code), c.bytes) << c.code;
}

TEST_F(BinaryWriterExtentionsTest, StringsCarryTheirByteCountInSevenBitGroups) {
    EXPECT_EQ(Written("w:WriteString('h\\195\\169')"), (Bytes{3, 'h', 0xC3, 0xA9}));
    EXPECT_EQ(Written("w:WriteString('')"), (Bytes{0}));
    struct Case { size_t n; Bytes prefix; };
    for (Case c : {Case{127, {0x7F}}, Case{128, {0x80, 0x01}}, Case{300, {0xAC, 0x02}}, Case{16384, {0x80, 0x80, 0x01}}})
        EXPECT_EQ(BinaryWriterExtentions::LengthPrefix(c.n), c.prefix) << c.n;
}

TEST_F(BinaryWriterExtentionsTest, DecimalsInThePlatformsLayout) {
    auto dec = [](double v) { auto a = BinaryWriterExtentions::DecimalBytes(v); return Bytes(a.begin(), a.end()); };
    auto layout = [](uint64_t lo, uint32_t scale, bool negative) {
        Bytes b(16, 0);
        for (int i = 0; i < 8; ++i) b[static_cast<size_t>(i)] = static_cast<uint8_t>(lo >> (8 * i));
        b[14] = static_cast<uint8_t>(scale);
        b[15] = negative ? 0x80 : 0;
        return b;
    };
    EXPECT_EQ(dec(1.5), layout(15, 1, false));
    EXPECT_EQ(dec(-0.1), layout(1, 1, true));
    EXPECT_EQ(dec(0.1 + 0.2), layout(3, 1, false));  // 15 significant digits
    EXPECT_EQ(dec(123456789.125), layout(123456789125, 3, false));
    EXPECT_EQ(dec(100), layout(100, 0, false));
    EXPECT_EQ(dec(0), layout(0, 0, false));
    Bytes big = layout(0x6BC75E2D63100000ull, 0, false);  // 1e20 needs the high word too
    big[8] = 5;
    EXPECT_EQ(dec(1e20), big);
    EXPECT_THROW(dec(1e30), std::out_of_range);
    EXPECT_EQ(Written("w:WriteDecimal(1.5)"), layout(15, 1, false));
}

TEST_F(BinaryWriterExtentionsTest, EachIntegerWidthTakesExactlyItsRange) {
    struct Case { const char* member; double lo, hi; size_t width; };
    const Case cases[] = {
        {"WriteByte", 0, 255, 1},         {"WriteSbyte", -128, 127, 1},
        {"WriteShort", -32768, 32767, 2}, {"WriteUShort", 0, 65535, 2},
        {"WriteInt", -2147483648.0, 2147483647.0, 4}, {"WriteUInt", 0, 4294967295.0, 4},
    };
    for (const Case& c : cases) {
        const std::string m = c.member;
        EXPECT_EQ(Written("w:" + m + "(" + std::to_string(c.lo) + ") w:" + m + "(" + std::to_string(c.hi) + ")").size(), 2 * c.width) << m;
        for (double outside : {c.lo - 1, c.hi + 1, c.lo + 0.5}) {
            env->DoString("ok, err = pcall(w." + m + ", w, " + std::to_string(outside) + ") err = tostring(err)");
            EXPECT_FALSE(env->GetGlobal<bool>("ok")) << m << " " << outside;
            EXPECT_NE(env->GetGlobal<std::string>("err").find(m + ": the value is not a whole number in its range"), std::string::npos)
                << env->GetGlobal<std::string>("err");
        }
    }
}

TEST_F(BinaryWriterExtentionsTest, BadValuesRaiseAndWriteNothing) {
    env->DoString(R"(
        buf = CS.CustomDataStruct.StreamBuffer(4, true, true)
        w = buf.binaryWriter
        results = {}
        for _, f in ipairs({
            function() w:WriteByte(256) end, function() w:WriteInt(1.5) end, function() w:WriteChar(-1) end,
            function() w:WriteBuffer("abc", 2, 5) end, function() w:WriteString("four") end, function() w:WriteDouble(1) end}) do
            results[#results + 1] = tostring(pcall(f))
        end
        position = buf:Position()
    )");
    EXPECT_EQ(env->GetGlobal<int>("position"), 0);
    auto results = env->GetGlobal<std::vector<std::string>>("results");
    EXPECT_EQ(results, (std::vector<std::string>(6, "false")));
}

}  // namespace
