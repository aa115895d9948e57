// Engine helpers the scripts reach under CS.Engine: members with an out value return it as a second
// result, and a resource name never leaves the resource folder.
#include <gtest/gtest.h>

#include "engine/Mathf.h"
#include "engine/Resources.h"
#include "engine/Texture.h"
#include "tests/support/LuaTest.h"

namespace {

// Runs Lua snippets through the test environment, then reads back the globals they set and
// compares them with hand-worked values or with the same call made in C++. Registered resources
// outlive a single test, so the teardown clears them before the base class takes its own part
// down.
class EngineBindings : public glyph_test::LuaTest {
protected:
    void TearDown() override {
        engine::Resources::ClearRegistered();
        LuaTest::TearDown();
    }
};

TEST_F(EngineBindings, OutValuesComeBackAsSecondResults) {
    env->DoString(R"(
        local E = CS.Engine
        local plane = E.Plane(E.Vector3(0, 0, 1), E.Vector3(0, 0, 5))
        hit, enter = plane:Raycast(E.Ray(E.Vector3(0, 0, 0), E.Vector3(0, 0, 1)))
        miss = plane:Raycast(E.Ray(E.Vector3(0, 0, 0), E.Vector3(1, 0, 0)))
        toPoint = plane:GetDistanceToPoint(E.Vector3(0, 0, 7))
        value, velocity = E.Mathf.SmoothDamp(0, 10, 0, 0.3, 0.1)
        approx = E.Mathf.Approximately(1.0, 1.0000001)
    )");
    EXPECT_TRUE(env->GetGlobal<bool>("hit"));
    // The ray starts at z = 0 and runs along +z to the plane through z = 5, so it enters at
    // distance 5.
    EXPECT_FLOAT_EQ(env->GetGlobal<float>("enter"), 5.0f);
    // This ray runs along x, parallel to the plane, and so never meets it.
    EXPECT_FALSE(env->GetGlobal<bool>("miss"));
    EXPECT_FLOAT_EQ(env->GetGlobal<float>("toPoint"), 2.0f);
    // v goes in as the starting velocity and comes out updated, just as the script passes 0 in
    // third place and receives the new velocity as its second result.
    float v = 0;
    float expected = engine::Mathf::SmoothDamp(0, 10, v, 0.3f, 0.1f);
    EXPECT_FLOAT_EQ(env->GetGlobal<float>("value"), expected);
    EXPECT_FLOAT_EQ(env->GetGlobal<float>("velocity"), v);
    EXPECT_GT(v, 0);
    EXPECT_TRUE(env->GetGlobal<bool>("approx"));
    // A string where a number belongs must raise an error that names the function called.
    std::string bad = Fails("CS.Engine.Mathf.SmoothDamp(0, 'ten', 0, 0.3, 0.1)");
    EXPECT_NE(bad.find("SmoothDamp"), std::string::npos) << bad;
}

TEST_F(EngineBindings, ResourcesLoadRegisteredObjectsAndRefuseEscapingNames) {
    auto tex = std::make_shared<engine::Texture2D>(4, 2);
    engine::Resources::Register("ui/gem", tex);
    env->DoString(R"(
        local R = CS.Engine.Resources
        same = R.Load('ui/gem') ~= nil
        local s = R.LoadSprite('ui/gem')
        width = s.rect.width
        missing = R.Load('ui/none') == nil
        escaping = R.Load('../ui/gem') == nil and R.LoadSprite('/etc/passwd') == nil
    )");
    EXPECT_TRUE(env->GetGlobal<bool>("same"));
    EXPECT_EQ(env->GetGlobal<int>("width"), 4);
    EXPECT_TRUE(env->GetGlobal<bool>("missing"));
    EXPECT_TRUE(env->GetGlobal<bool>("escaping"));
}

}  // namespace
