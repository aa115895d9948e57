// Integer conversions of the binding layer at both ends of every width: a number reaches an integer
// parameter or field only when it is integral and fits the width (integers and floats alike), and
// every value of a width comes back to Lua as the same integer.
#include <gtest/gtest.h>

#include "tests/support/LuaTest.h"

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "binding/LuaEnv.h"

namespace {

struct Widths {
    static inline std::map<std::string, std::string> taken;  // function name -> value it got
};

enum class Wide : int32_t { Zero = 0, Three = 3 };

struct Slots {
    int64_t i64 = 0;
    int32_t i32 = 0;
    uint64_t u64 = 0;
    Wide wide = Wide::Zero;
};

template <class T>
std::string Text(T v) {
    if constexpr (std::is_enum_v<T>) return std::to_string(static_cast<std::underlying_type_t<T>>(v));
    else return std::to_string(v);
}

template <class T>
struct Taker {
    static inline const char* name = nullptr;
    static void Take(T v) { Widths::taken[name] = Text(v); }
};

template <class T>
void BindTaker(lua::Class<Widths>& cls, const char* name) {
    Taker<T>::name = name;
    cls.Static(name, &Taker<T>::Take);
}

}  // namespace

void BindIntegerConversionTestClasses();
[[maybe_unused]] const bool kIntegerConversionTestRegistered = lua::Registry::AddRegistrar(&BindIntegerConversionTestClasses);
void BindIntegerConversionTestClasses() {
    lua::Class<Widths> cls("Test.Widths");
    BindTaker<int8_t>(cls, "I8");
    BindTaker<uint8_t>(cls, "U8");
    BindTaker<int16_t>(cls, "I16");
    BindTaker<uint16_t>(cls, "U16");
    BindTaker<int32_t>(cls, "I32");
    BindTaker<uint32_t>(cls, "U32");
    BindTaker<int64_t>(cls, "I64");
    BindTaker<uint64_t>(cls, "U64");
    BindTaker<Wide>(cls, "Wide");
    lua::Enum<Wide>("Test.Wide").Value("Zero", Wide::Zero).Value("Three", Wide::Three);
    lua::Class<Slots>("Test.Slots")
        .Ctor<>()
        .Field("i64", &Slots::i64)
        .Field("i32", &Slots::i32)
        .Field("u64", &Slots::u64)
        .Field("wide", &Slots::wide);
}

namespace {

struct Row {
    std::string fn;      // Test.Widths function
    std::string expr;    // Lua expression of the argument
    std::string expect;  // the value the host got, or empty when the call is refused
};

// min, max, one past each end, and the floats at the ends, of the width of T.
template <class T>
void AddEdges(std::vector<Row>& rows, const std::string& fn) {
    using L = std::numeric_limits<T>;
    constexpr int bits = L::digits + (L::is_signed ? 1 : 0);
    const std::string p = "2^" + std::to_string(L::is_signed ? bits - 1 : bits);  // 2^(bits-1) or 2^bits, a float
    auto add = [&](std::string e, std::string v) { rows.push_back({fn, std::move(e), std::move(v)}); };
    if constexpr (L::is_signed) {
        if constexpr (bits == 64) {
            add("math.mininteger", Text(L::min()));
            add("math.maxinteger", Text(L::max()));
            add("-" + p + " - 2048", "");        // the float next below -2^63
            add(p, "");                          // 2^63
            add(p + " - 1024", "9223372036854774784");  // the float next below 2^63
        } else {
            add(Text(L::min()), Text(L::min()));
            add(Text(L::max()), Text(L::max()));
            add(Text(int64_t{L::min()} - 1), "");
            add(Text(int64_t{L::max()} + 1), "");
            add(p + " - 1", Text(L::max()));
            add("-" + p + " - 1", "");
            add(p, "");
        }
        add("-" + p, Text(L::min()));
    } else {
        add("0", "0");
        add("-0.0", "0");
        add("-1", "");
        add("-1.0", "");
        if constexpr (bits == 64) {
            add("math.maxinteger", "9223372036854775807");
            add(p + " - 2048", "18446744073709549568");  // the float next below 2^64
            add("2^63", "9223372036854775808");
        } else {
            add(Text(L::max()), Text(L::max()));
            add(Text(uint64_t{L::max()} + 1), "");
            add(p + " - 1", Text(L::max()));
        }
        add(p, "");
    }
    for (const char* never : {"0.5", "-0.5", "1/0", "-1/0", "0/0", "'1'", "true", "{}"}) add(never, "");
    add("3.0", "3");
}

class IntegerConversions : public glyph_test::LuaTest {};

TEST_F(IntegerConversions, ParametersTakeExactlyTheRangeOfTheirWidth) {
    std::vector<Row> rows;
    AddEdges<int8_t>(rows, "I8");
    AddEdges<uint8_t>(rows, "U8");
    AddEdges<int16_t>(rows, "I16");
    AddEdges<uint16_t>(rows, "U16");
    AddEdges<int32_t>(rows, "I32");
    AddEdges<uint32_t>(rows, "U32");
    AddEdges<int64_t>(rows, "I64");
    AddEdges<uint64_t>(rows, "U64");
    AddEdges<int32_t>(rows, "Wide");  // an enumeration takes the range of its underlying type
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fn + "(" + r.expr + ")");
        Widths::taken.clear();
        env->DoString("ok, err = pcall(CS.Test.Widths." + r.fn + ", " + r.expr + ") err = tostring(err)");
        const bool ok = env->GetGlobal<bool>("ok");
        if (r.expect.empty()) {
            EXPECT_FALSE(ok) << "took " << Widths::taken[r.fn];
            EXPECT_NE(env->GetGlobal<std::string>("err").find("invalid arguments to Test.Widths." + r.fn), std::string::npos)
                << env->GetGlobal<std::string>("err");
        } else {
            EXPECT_TRUE(ok) << env->GetGlobal<std::string>("err");
            EXPECT_EQ(Widths::taken[r.fn], r.expect);
        }
    }
}

// Fields convert as parameters do (an ad value's micro-units are a 64-bit field).
TEST_F(IntegerConversions, FieldsTakeTheirWholeRangeAndRefuseOneBeyond) {
    env->DoString(R"(
        s = CS.Test.Slots()
        s.i64 = math.maxinteger a = s.i64
        s.i64 = math.mininteger b = s.i64
        s.i32 = 2147483647 c = s.i32
        s.u64 = 2^63 d = s.u64
        s.wide = 3.0 e = s.wide
        refused = {}
        for _, f in ipairs({function() s.i64 = 2^63 end, function() s.i32 = 2147483648 end,
                            function() s.i32 = -2147483649 end, function() s.u64 = -1 end,
                            function() s.wide = 2^40 end, function() s.wide = 2.5 end}) do
            refused[#refused + 1] = not pcall(f)
        end
        refused = table.concat({tostring(refused[1]), tostring(refused[2]), tostring(refused[3]),
                                tostring(refused[4]), tostring(refused[5]), tostring(refused[6])}, " ")
    )");
    EXPECT_EQ(env->GetGlobal<int64_t>("a"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(env->GetGlobal<int64_t>("b"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(env->GetGlobal<int64_t>("c"), 2147483647);
    EXPECT_EQ(env->GetGlobal<std::string>("refused"), "true true true true true true");
    env->DoString("s.i64 = 5");  // a refused write leaves the field as it was
    env->DoString("pcall(function() s.i64 = 2^63 end) f = s.i64");
    EXPECT_EQ(env->GetGlobal<int64_t>("f"), 5);
    EXPECT_EQ(env->GetGlobal<int64_t>("e"), 3);
}

// A number casts to a member only when it is one (a fraction is none, whatever it rounds to).
TEST_F(IntegerConversions, EnumerationCastsTakeIntegralNumbersOnly) {
    env->DoString("three, zero = CS.Test.Wide.__CastFrom(3.0), CS.Test.Wide.__CastFrom(0)");
    EXPECT_EQ(env->GetGlobal<int64_t>("three"), 3);
    EXPECT_EQ(env->GetGlobal<int64_t>("zero"), 0);
    for (const char* bad : {"0.5", "-0.25", "2^32 + 3", "0/0"})
        EXPECT_NE(Fails(std::string("CS.Test.Wide.__CastFrom(") + bad + ")").find("is no member of Test.Wide"), std::string::npos) << bad;
}

// Every value of each width that a Lua integer holds comes back as that integer.
TEST_F(IntegerConversions, PushedValuesArriveAsTheSameIntegers) {
    lua_State* L = env->state();
    auto check = [&](auto v) {
        using T = decltype(v);
        lua::Conv<T>::Push(L, v);
        EXPECT_TRUE(lua_isinteger(L, -1)) << Text(v);
        EXPECT_EQ(lua_tointeger(L, -1), static_cast<lua_Integer>(v)) << Text(v);
        EXPECT_TRUE(lua::Conv<T>::Check(L, -1)) << Text(v);
        EXPECT_EQ(lua::Conv<T>::Get(L, -1), v);
        lua_pop(L, 1);
    };
    auto ends = [&](auto zero) {
        using T = decltype(zero);
        check(std::numeric_limits<T>::min());
        check(std::numeric_limits<T>::max());
    };
    ends(int8_t{}), ends(uint8_t{}), ends(int16_t{}), ends(uint16_t{}), ends(int32_t{}), ends(uint32_t{}), ends(int64_t{});
    check(uint64_t{0});
    check(static_cast<uint64_t>(std::numeric_limits<int64_t>::max()));
}

}  // namespace
