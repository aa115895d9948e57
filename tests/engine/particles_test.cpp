// Particle systems and trail renderers as data: gradients, playing state, data files and Lua.
#include <gtest/gtest.h>

#include "engine/Particles.h"
#include "engine/Serialization.h"
#include "tests/support/LuaTest.h"

using namespace engine;

namespace {

// Blended channels are float results, so they are compared within 1e-4. The checks are non-fatal,
// so one call reports each channel that differs, at a line in this helper rather than at the
// caller.
void ExpectColor(const Color& c, float r, float g, float b, float a) {
    EXPECT_NEAR(c.r, r, 1e-4f);
    EXPECT_NEAR(c.g, g, 1e-4f);
    EXPECT_NEAR(c.b, b, 1e-4f);
    EXPECT_NEAR(c.a, a, 1e-4f);
}

TEST(Gradient, BlendsBetweenKeysAndClampsOutside) {
    Gradient g;
    // Keys are value then time, and colour and alpha have separate lists. Time 0.5 lies halfway
    // between the colour keys at 0.25 and 0.75, giving (0.5, 0, 0.5), while alpha runs over 0 to 1
    // and also reaches 0.5.
    g.SetKeys({{Color(1, 0, 0), 0.75f}, {Color(0, 0, 1), 0.25f}}, {{0.0f, 0}, {1.0f, 1}});
    ExpectColor(g.Evaluate(0), 0, 0, 1, 0);       // before the first key (keys are sorted)
    ExpectColor(g.Evaluate(0.5f), 0.5f, 0, 0.5f, 0.5f);
    ExpectColor(g.Evaluate(1), 1, 0, 0, 1);
    // A gradient without keys set evaluates to opaque white.
    ExpectColor(Gradient().Evaluate(0.3f), 1, 1, 1, 1);
    ExpectColor(Gradient::Single(Color(0.2f, 0.4f, 0.6f, 0.5f)).Evaluate(0.9f), 0.2f, 0.4f, 0.6f, 0.5f);

    MinMaxGradient two(Color(0, 0, 0, 0), Color(1, 1, 1, 1));
    // The second argument blends between the two colours; the first is the time.
    ExpectColor(two.Evaluate(0, 0.5f), 0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(MinMaxGradient(Color(1, 0, 0)) == MinMaxGradient(Color(1, 0, 0)));
    // Equality covers the kind as well as the result: a plain colour differs from a one-colour
    // gradient that evaluates the same.
    EXPECT_FALSE(MinMaxGradient(Color(1, 0, 0)) == MinMaxGradient(Gradient::Single(Color(1, 0, 0))));
}

TEST(ParticleSystemData, PlayRestartsFromAStopAndCountsCalls) {
    engine::testing::ScopedEngine env;
    auto* go = GameObject::Create("Fx");
    auto* child = GameObject::Create("Sub", go->transform());
    child->AddComponent<ParticleSystem>();
    auto* ps = go->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());  // plays on wake
    ps->set_time(2);
    ps->Play();
    EXPECT_FLOAT_EQ(ps->time(), 2);  // already playing: goes on
    ps->Stop();
    EXPECT_TRUE(ps->isStopped());
    // The stop is what makes this call rewind from 2 to 0.
    ps->Play(false);
    EXPECT_FLOAT_EQ(ps->time(), 0);
    ps->Clear();
    EXPECT_EQ(ps->clearCount(), 1);
    EXPECT_EQ(child->GetComponent<ParticleSystem>()->clearCount(), 1);  // with children by default
    // The clock stands at 0 after the restart, so it ends at exactly the simulated 1.5, and the
    // system is left paused rather than playing.
    ps->Simulate(1.5f);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FLOAT_EQ(ps->time(), 1.5f);
}

TEST(ParticleSystemData, ReadsColoursFromDataAndRejectsBadOnes) {
    engine::testing::ScopedEngine env;
    engine::testing::LogCapture logs;
    // A colour key is [r, g, b, time] and an alpha key [alpha, time]. Green at 0 and blue at 1
    // therefore give (0, 0.5, 0.5) at the middle, with alpha 1 because no alpha keys are listed.
    auto data = nlohmann::json::parse(R"({"name": "Fx", "components": [
      {"type": "ParticleSystem", "fields": {"startColor": [1, 0, 0, 0.5], "playOnAwake": false,
        "colorOverLifetime": {"enabled": true, "color": {"gradient": {"colorKeys": [[0, 1, 0, 0], [0, 0, 1, 1]]}}}}},
      {"type": "TrailRenderer", "fields": {"time": 2, "colorGradient": {"colorKeys": [[1, 1, 0, 0]], "alphaKeys": [[0.25, 0]]}}}]})");
    GameObject* go = InstantiateFromJson(data, nullptr);
    ASSERT_NE(go, nullptr);
    auto* ps = go->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // A system plays on wake by default, so playOnAwake has to be in force by then.
    EXPECT_FALSE(ps->isPlaying());
    ExpectColor(ps->main.startColor.Evaluate(0), 1, 0, 0, 0.5f);
    EXPECT_TRUE(ps->colorOverLifetime.enabled);
    ExpectColor(ps->colorOverLifetime.color.Evaluate(0.5f), 0, 0.5f, 0.5f, 1);
    auto* trail = go->GetComponent<TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_FLOAT_EQ(trail->time, 2);
    // The trail's single keys sit at time 0, so its end takes their values by clamping.
    ExpectColor(trail->endColor(), 1, 1, 0, 0.25f);

    auto bad = nlohmann::json::parse(R"({"name": "Bad", "components": [{"type": "ParticleSystem", "fields": {"startColor": "red"}}]})");
    GameObject* b = InstantiateFromJson(bad, nullptr);
    ASSERT_NE(b, nullptr);
    // A bad field does not fail the object: the component is built, the colour stays white and the
    // log names the field.
    ExpectColor(b->GetComponent<ParticleSystem>()->main.startColor.Evaluate(0), 1, 1, 1, 1);
    EXPECT_TRUE(logs.contains("startColor is not a colour or gradient"));
}

class ParticlesLua : public glyph_test::LuaTest {};

TEST_F(ParticlesLua, ScriptsSetColoursAndClearTrails) {
    auto* go = GameObject::Create("Fx");
    go->AddComponent<ParticleSystem>();
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->AddPosition({1, 2, 3});
    // The script finds the object by name and changes the same components that are checked from
    // C++ below.
    env->DoString(R"(
        local go = CS.Engine.GameObject.Find("Fx")
        local ps = go:GetComponent(typeof(CS.Engine.ParticleSystem))
        ps.startColor = CS.Engine.Color(0, 1, 0, 1)
        ps:Stop()
        ps:Play()
        local tr = go:GetComponent(typeof(CS.Engine.TrailRenderer))
        assert(tr.positionCount == 1)
        tr.colorGradient = CS.Engine.Gradient.Single(CS.Engine.Color(0, 0, 1, 1))
        tr:Clear()
    )");
    auto* ps = go->GetComponent<ParticleSystem>();
    ExpectColor(ps->main.startColor.Evaluate(0), 0, 1, 0, 1);
    EXPECT_TRUE(ps->isPlaying());
    // Clear removes the point added before the script ran but leaves the gradient set just before
    // it.
    EXPECT_EQ(trail->positionCount(), 0);
    ExpectColor(trail->startColor(), 0, 0, 1, 1);
}

}  // namespace
