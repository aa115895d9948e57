// Class tables below CS as scripts find them: every bound class is there whether a script reads its
// path or walks the namespaces with pairs, an object of a class no script has named yet works, a
// name a script cleared stays cleared, and a class declared after an environment was built belongs
// to the environments built after it only.
#include <gtest/gtest.h>

#include "tests/support/LuaTest.h"

#include <string>

#include "binding/LuaEnv.h"
#include "binding/LuaRegistry.h"

namespace {

enum class Size : int { Small = 1, Large = 2 };

class Lamp {
public:
    int lit = 0;
    void Light() { ++lit; }
    static Lamp* Shared() {
        static Lamp lamp;
        return &lamp;
    }
};

class Token {};
class Late {};

// Hands out objects of classes a script need not have named.
class Maker {
public:
    static Token* MakeToken() {
        static Token token;
        return &token;
    }
    static Late* MakeLate() {
        static Late late;
        return &late;
    }
};

}  // namespace

void BindClassTablesTestClasses();
[[maybe_unused]] const bool kClassTablesTestRegistered = lua::Registry::AddRegistrar(&BindClassTablesTestClasses);
void BindClassTablesTestClasses() {
    lua::Class<Lamp>("Tables.Room.Lamp").Method("Light", &Lamp::Light).ReadOnly("lit", &Lamp::lit).Static("Shared", &Lamp::Shared);
    lua::Enum<Size>("Tables.Room.Lamp.Size").Value("Small", Size::Small).Value("Large", Size::Large);
    lua::Class<Token>("Tables.Token");
    lua::Class<Maker>("Tables.Maker").Static("MakeToken", &Maker::MakeToken).Static("MakeLate", &Maker::MakeLate);
}

namespace {

class ClassTables : public glyph_test::LuaTest {};

// Marks in found the class behind every table with a __type reached by walking t with pairs,
// namespaces and class tables alike (nested classes sit in their class's table).
const char* kPairsWalk = R"(
function Walk(t, found)
  for k, v in pairs(t) do
    if type(v) == 'table' then
      local ty = rawget(v, '__type')
      if ty ~= nil then found[ty] = true end
      Walk(v, found)
    end
  end
  return found
end
)";

TEST_F(ClassTables, EveryDeclaredClassIsReachedByItsPathAndByAWalkWithPairs) {
    const auto& classes = lua::Registry::Get().classes();
    ASSERT_GT(classes.size(), 100u);
    // A walk in an environment where no script has read a class yet; every path read in another.
    env->DoString(kPairsWalk);
    env->DoString("walked = Walk(CS, {})");
    auto fresh = lua::Env::Create();
    lua_State* W = env->state();
    lua_State* L = fresh->state();
    lua_getglobal(W, "walked");
    for (const auto& c : classes) {
        lua_rawgetp(W, -1, c.get());
        EXPECT_TRUE(lua_toboolean(W, -1)) << "pairs did not reach CS." << c->fullName;
        lua_pop(W, 1);
        ASSERT_EQ(luaL_dostring(L, ("return rawget(CS." + c->fullName + ", '__type')").c_str()), LUA_OK) << lua_tostring(L, -1);
        EXPECT_EQ(lua_touserdata(L, -1), c.get()) << "CS." << c->fullName;
        lua_pop(L, 1);
    }
    lua_pop(W, 1);
}

TEST_F(ClassTables, NamesAndObjectsInAnyOrder) {
    struct Case {
        const char* what;
        const char* code;  // sets ok
    };
    const Case cases[] = {
        {"an object before its class is named",
         "local l = CS.Tables.Room.Lamp.Shared() l:Light() ok = l.lit >= 1 and typeof(CS.Tables.Room.Lamp) == CS.Tables.Room.Lamp"},
        {"an object from a call of another class",
         "local t = CS.Tables.Maker.MakeToken() ok = type(t) == 'userdata' and getmetatable(t).__name == 'Tables.Token'"},
        {"one metatable for objects made before and after the class is named",
         "local a = CS.Tables.Maker.MakeToken() local ct = CS.Tables.Token"
         " ok = ct ~= nil and getmetatable(a) == getmetatable(CS.Tables.Maker.MakeToken())"
         " and getmetatable(a) == debug.getregistry()[rawget(ct, '__type')]"},
        {"a nested class comes with its class",
         "ok = rawget(CS.Tables.Room.Lamp, 'Size').Large == 2 and CS.Tables.Room.Lamp.Size.Small == 1"},
        {"a name nobody declared reads nil", "ok = CS.Tables.Nothing == nil and CS.Tables.Room.Nothing == nil and CS.NoSuchSpace == nil"},
        {"a class a script cleared stays cleared", "CS.Tables.Maker = nil ok = CS.Tables.Maker == nil"},
        {"a cleared class before its first read stays cleared", "CS.Tables.Room = nil ok = CS.Tables.Room == nil"},
        {"a script's own entry stays", "CS.Tables.Mine = 5 ok = CS.Tables.Mine == 5"},
        {"the same table on every read", "ok = CS.Tables.Room == CS.Tables.Room and CS.Tables.Room.Lamp == CS.Tables.Room.Lamp"},
    };
    for (const Case& c : cases) {
        auto e = lua::Env::Create();
        e->DoString(c.code);
        EXPECT_TRUE(e->GetGlobal<bool>("ok")) << c.what;
    }
}

TEST_F(ClassTables, AClassDeclaredAfterAnEnvironmentWasBuiltIsBoundInLaterOnesOnly) {
    env->DoString("before = CS.Tables.Maker.MakeLate");
    lua::Class<Late>("Tables.Late");  // first declared now
    // The earlier environment neither names the class nor boxes its objects.
    env->DoString("named = CS.Tables.Late");
    EXPECT_EQ(env->GlobalType("named"), LUA_TNIL);
    EXPECT_NE(Fails("before()").find("class Tables.Late is not bound in this environment"), std::string::npos);
    auto later = lua::Env::Create();
    later->DoString("late = CS.Tables.Maker.MakeLate() ok = getmetatable(late).__name == 'Tables.Late' and CS.Tables.Late ~= nil");
    EXPECT_TRUE(later->GetGlobal<bool>("ok"));
}

}  // namespace
