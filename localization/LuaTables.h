#pragma once
// Reading the localization service's Lua tables into plain values, in Lua's iteration order, so
// the service's classes need no Lua headers. Nested tables are read to a fixed depth only.
#include <string>
#include <utility>
#include <vector>

namespace lua { class Env; }

namespace Localization::detail {

struct LuaValue {
    enum class Kind { Nil, Text, Table, Other };

    Kind kind = Kind::Nil;
    std::string text;      // Text: the string; Other: the Lua type name
    struct Pair;
    std::vector<Pair> pairs;  // Table: its pairs (depth permitting)

    bool isText() const { return kind == Kind::Text; }
    bool isTable() const { return kind == Kind::Table; }
    // The value under a text key of a table, or a nil value.
    const LuaValue& Field(const std::string& key) const;
    // A description for log lines: the text quoted, else the type name.
    std::string Describe() const;
};

// A plain pair rather than std::pair, whose traits would need LuaValue complete inside its own definition.
struct LuaValue::Pair {
    LuaValue first;
    LuaValue second;
};

// The global `name` of the environment, tables read depth levels deep (1: its own pairs only).
LuaValue ReadGlobal(lua::Env* env, const char* name, int depth);

// A Lua string literal that reads back as the text, whatever bytes it holds ("a.b" -> "\"a.b\"").
std::string QuoteForLua(const std::string& text);

}  // namespace Localization::detail
