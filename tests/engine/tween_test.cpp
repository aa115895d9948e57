// Tweens and sequences driven by the frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // Has to come after the reset, which restores the default cap. With that cap, a long step
        // would advance the tweens by less than the tests count on.
        Time::set_maximumDeltaTime(10);  // frames here are longer than the default cap
    }
    // Drops tweens still running, whose setters refer to locals of the finished test, before a
    // later frame could call them.
    void TearDown() override { Engine::Reset(); }

    // The variable is captured by reference in both getter and setter, so it must outlive every
    // step of the tween.
    Tween::Ptr FloatTo(float& v, float end, float duration) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
    }
};

TEST_F(TweenTest, EaseIsOutQuadByDefault) {
    struct Case { float t, expect; };
    // The curve is 1 - (1 - t)², so 0.25 gives 1 - 0.5625 = 0.4375. Inputs outside 0 to 1 are
    // clamped, as -1 and 2 show.
    for (Case c : {Case{0, 0}, Case{0.25f, 0.4375f}, Case{0.5f, 0.75f}, Case{1, 1}, Case{-1, 0}, Case{2, 1}})
        EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, c.t), c.expect) << c.t;
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.3f), 0.3f);
}

TEST_F(TweenTest, FloatRunsFrameByFrameFromPresentValueToEnd) {
    float v = 0;
    int completions = 0;
    auto t = FloatTo(v, 10, 0.5f);
    t->OnComplete([&] { ++completions; });
    // The getter is read at the first step and not when the tween is made, so the run goes from 2
    // to 10 and not from 0.
    v = 2;  // written before the first step: that is the start
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        Engine::Get().Step(0.1f);
        seen.push_back(v);
    }
    // After the first frame a fifth of the time has passed: the eased share is 0.36 and the value
    // 2 + 8 * 0.36 = 4.88.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(seen[i], 2 + 8 * EaseValue(Ease::OutQuad, (i + 1) * 0.2f), 1e-4) << i;
    EXPECT_EQ(seen[4], 10.0f);  // exact end value
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_EQ(Tweens::RunningCount(), 0);
    // Further frames must not call the completion callback a second time.
    Engine::Get().RunFrames(3, 0.1f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ScaledTimeDrivesProgress) {
    float v = 0;
    auto t = FloatTo(v, 1, 0.5f);
    t->SetEase(Ease::Linear);
    Time::set_timeScale(0);
    Engine::Get().RunFrames(10, 0.1f);
    EXPECT_EQ(v, 0.0f);
    Time::set_timeScale(0.5f);
    // Five frames of 0.1 s at half speed make 0.25 s, half of the duration. The ten frames at
    // scale 0 before them added nothing.
    Engine::Get().RunFrames(5, 0.1f);
    EXPECT_NEAR(v, 0.5f, 1e-5);
    Engine::Get().RunFrames(5, 0.1f);
    EXPECT_EQ(v, 1.0f);
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    float a = 0, b = 0;
    int doneA = 0, doneB = 0;
    auto ta = FloatTo(a, 10, 1);
    auto tb = FloatTo(b, 10, 1);
    ta->OnComplete([&] { ++doneA; });
    tb->OnComplete([&] { ++doneB; });
    Engine::Get().Step(0.25f);
    float mid = a;
    ta->Kill();
    tb->Kill(true);
    // These 2.5 s would have finished both tweens, so the value left at mid shows that the plain
    // kill really stopped the first one.
    Engine::Get().RunFrames(10, 0.25f);
    EXPECT_EQ(a, mid);
    EXPECT_EQ(doneA, 0);
    EXPECT_FALSE(ta->IsActive());
    EXPECT_FALSE(ta->IsComplete());
    EXPECT_EQ(b, 10.0f);
    EXPECT_EQ(doneB, 1);
    tb->Kill(true);  // a finished tween ignores further kills
    EXPECT_EQ(doneB, 1);

    // A kill with completing before the first step still reaches the end.
    float c = 3;
    auto tc = FloatTo(c, -1, 1);
    // No step has run, so the kill itself has to write the end value, and the check follows
    // without a frame.
    tc->Kill(true);
    EXPECT_EQ(c, -1.0f);
}

TEST_F(TweenTest, VectorTween) {
    Vector3 p{1, 2, 3};
    auto t = Tweens::To([&] { return p; }, [&](const Vector3& v) { p = v; }, Vector3{3, 2, -1}, 1.0f);
    t->SetEase(Ease::Linear);
    Engine::Get().Step(0.5f);
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 1, 1e-5);
    Engine::Get().Step(0.5f);
    EXPECT_EQ(p, (Vector3{3, 2, -1}));
}

TEST_F(TweenTest, SequenceRunsStepsInOrderAndCarriesLeftoverTime) {
    float a = 0, b = 0;
    std::vector<std::string> trace;
    auto seq = Tweens::NewSequence();
    // MakeFloat, unlike To, leaves the tween for the sequence to drive. That is why the running
    // count below is 1 and not 3.
    auto ta = Tweens::MakeFloat([&] { return a; }, [&](float v) { a = v; }, 1, 0.3f);
    ta->SetEase(Ease::Linear).OnComplete([&] { trace.push_back("a"); });
    auto tb = Tweens::MakeFloat([&] { return b; }, [&](float v) { b = v; }, 1, 0.4f);
    tb->SetEase(Ease::Linear).OnComplete([&] { trace.push_back("b"); });
    seq->Append(ta).AppendInterval(0.2f).AppendCallback([&] { trace.push_back("cb"); }).Append(tb);
    seq->OnComplete([&] { trace.push_back("seq"); });
    // The parts add up to 0.3 + 0.2 + 0.4; the callback takes no time.
    EXPECT_FLOAT_EQ(seq->Duration(), 0.9f);
    EXPECT_EQ(Tweens::RunningCount(), 1);

    Engine::Get().Step(0.4f);  // a ends at 0.3, 0.1 into the wait
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
    Engine::Get().Step(0.3f);  // wait ends at 0.5, callback, b runs 0.2 of 0.4
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "cb"}));
    EXPECT_NEAR(b, 0.5f, 1e-4);
    // Brings the total to 1.0 s, past the end at 0.9, so the last tween completes first and then
    // the sequence.
    Engine::Get().Step(0.3f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "cb", "b", "seq"}));
    EXPECT_EQ(Tweens::RunningCount(), 0);
}

TEST_F(TweenTest, SequenceKillCompletingFinishesRemainingStepsInOrder) {
    float a = 0, b = 5;
    std::vector<std::string> trace;
    auto seq = Tweens::NewSequence();
    seq->Append(Tweens::MakeFloat([&] { return a; }, [&](float v) { a = v; }, 1, 1))
        .AppendCallback([&] { trace.push_back("cb"); })
        .Append(Tweens::MakeFloat([&] { return b; }, [&](float v) { b = v; }, 7, 1));
    seq->OnComplete([&] { trace.push_back("seq"); });
    Engine::Get().Step(0.5f);
    // Stopped halfway through the first tween, the sequence still sets both end values and runs
    // the callback between them before its own completion.
    seq->Kill(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 7.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"cb", "seq"}));

    auto seq2 = Tweens::NewSequence();
    seq2->AppendCallback([&] { trace.push_back("never"); });
    // Killed without completing and before any step, so the callback must not run.
    seq2->Kill();
    Engine::Get().Step(0.1f);
    EXPECT_EQ(trace.back(), "seq");
}

TEST_F(TweenTest, LinkedObjectDestroyedEndsTweenWithoutCompleting) {
    auto* go = GameObject::Create("owner");
    float v = 0;
    int done = 0;
    auto t = FloatTo(v, 1, 1);
    t->SetLink(go).OnComplete([&] { ++done; });
    Engine::Get().Step(0.25f);
    float mid = v;
    Object::Destroy(go);
    // A step of zero length lets the destruction take place without moving the tween on, so the
    // value still equals mid.
    Engine::Get().Step(0.0f);  // destruction happens at the end of the frame
    Engine::Get().RunFrames(10, 0.25f);
    EXPECT_EQ(v, mid);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(t->IsActive());
    t->Kill(true);  // the owner is gone: no setter call even when completing
    EXPECT_EQ(v, mid);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    float a = 0, b = 0;
    Tween::Ptr second;
    auto first = FloatTo(a, 1, 0.1f);
    // Starts a tween while the running ones are being stepped. The new one isn't stepped in that
    // same pass.
    first->OnComplete([&] { second = FloatTo(b, 1, 0.1f); });
    Engine::Get().Step(0.1f);
    ASSERT_TRUE(second);
    EXPECT_EQ(b, 0.0f);  // started by a callback: first step on the next frame
    Engine::Get().Step(0.1f);
    EXPECT_EQ(b, 1.0f);

    float c = 0;
    auto self = FloatTo(c, 1, 1);
    // Captures the pointer by reference. A copy would make the tween own itself through its
    // callback.
    self->OnUpdate([&] { self->Kill(); });
    Engine::Get().RunFrames(3, 0.1f);
    EXPECT_GT(c, 0.0f);
    // One step of 0.1 gives an eased value of 0.19. A second would reach 0.36, so the limit proves
    // that the kill took effect after the first.
    EXPECT_LT(c, 0.2f);
    self.reset();
}

TEST_F(TweenTest, ResetDropsRunningTweensAndServiceRunsInTheNewWorld) {
    float a = 0;
    // The returned pointer is thrown away; the tween runs on without it, as the count shows.
    FloatTo(a, 1, 1);
    EXPECT_EQ(Tweens::RunningCount(), 1);
    Engine::Reset();
    Time::set_maximumDeltaTime(10);
    EXPECT_EQ(Tweens::RunningCount(), 0);
    Engine::Get().Step(0.5f);
    // If the old tween had survived the reset, this step would have moved the value.
    EXPECT_EQ(a, 0.0f);
    float b = 0;
    FloatTo(b, 1, 0.5f);
    Engine::Get().Step(0.5f);
    EXPECT_EQ(b, 1.0f);
    // Nothing is left to kill, as the tween above finished within its one step.
    EXPECT_EQ(Tweens::KillAll(), 0);
}

}  // namespace
