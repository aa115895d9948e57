/*
 * Advances values over time, alone or as steps of a sequence, from one service hooked into the
 * frame loop. Each frame the service walks a copy of its running list and calls Advance, which
 * reads the start value once, steps by the frame time and completes the tween when its end is
 * reached; finished tweens are then erased. Kill and completion only set flags, so callbacks may
 * kill or start tweens during the walk. Steps of a sequence are not in that list: the sequence
 * advances them.
 */
#include "engine/Tween.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Engine.h"

namespace engine {

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return t * (2.0f - t);
    }
    return t;
}

// ---------------------------------------------------------------- Tween

Tween& Tween::SetLink(Object* owner) {
    // linked_ is kept apart from link_ because an expired weak pointer alone cannot tell a
    // destroyed owner from no link at all. A null owner removes the link.
    linked_ = owner != nullptr;
    link_ = owner ? owner->weak_from_this() : std::weak_ptr<Object>{};
    return *this;
}

bool Tween::LinkGone() const {
    if (!linked_) return false;
    auto s = link_.lock();
    return !s || s->IsDestroyed();
}

void Tween::Complete() {
    if (completed_ || killed_) return;
    // Set before the callbacks run, so a Kill from inside them does nothing and completion cannot
    // happen twice.
    completed_ = true;
    // Keep this object alive while its callbacks run: they may drop the last outside reference.
    auto self = shared_from_this();
    if (onUpdate_) onUpdate_();
    // Runs a copy, so the callback may replace onComplete_ without destroying the function being
    // executed.
    if (auto fn = onComplete_) fn();
}

bool Tween::StepBy(float dt) {
    elapsed_ += dt;
    // A zero duration is done at once, so the division below never sees it. Halfway through,
    // OutQuad applies 0.5 * 1.5 = 0.75. The last step leaves onUpdate_ to Complete, so it does not
    // run twice.
    bool done = elapsed_ >= duration_;
    Apply(done ? 1.0f : EaseValue(ease_, elapsed_ / duration_));
    if (!done && onUpdate_) onUpdate_();
    return done;
}

bool Tween::Advance(float dt) {
    if (!IsActive()) return false;
    if (LinkGone()) { killed_ = true; return false; }
    if (dt < 0) dt = 0;
    if (!started_) {
        started_ = true;
        Begin();
        if (!IsActive()) return false;  // a callback step may have killed it
    }
    if (StepBy(dt)) Complete();
    return IsActive();
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete && !LinkGone()) {
        auto self = shared_from_this();
        if (!started_) {
            started_ = true;
            Begin();
            if (!IsActive()) return;
        }
        FinishAll();
        // Leaves no overshoot, and keeps a longer elapsed time as it is.
        if (elapsed_ < duration_) elapsed_ = duration_;
        Complete();
        return;
    }
    killed_ = true;
}

// ---------------------------------------------------------------- value tweens

namespace {

template <class V>
class ValueTween : public Tween {
public:
    ValueTween(std::function<V()> get, std::function<void(const V&)> set, V end, float duration)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}

protected:
    void Begin() override { start_ = get_ ? get_() : V{}; }
    void Apply(float e) override {
        if (!set_) return;
        if (e >= 1.0f) set_(end_);  // the end value exactly, not start + (end - start)
        else set_(start_ + (end_ - start_) * e);
    }

private:
    std::function<V()> get_;
    std::function<void(const V&)> set_;
    V start_{};
    V end_;
};

class IntervalStep : public Tween {
public:
    explicit IntervalStep(float seconds) : Tween(seconds) {}
};

class CallbackStep : public Tween {
public:
    explicit CallbackStep(std::function<void()> fn) : Tween(0) { OnComplete(std::move(fn)); }
};

// Owns the running tweens, so they go on after the caller drops its pointer. A hookId below 0
// means that no frame hook is registered yet.
struct Service {
    std::vector<Tween::Ptr> running;
    int hookId = -1;
};

Service& S() {
    static Service s;
    return s;
}

void Track(const Tween::Ptr& t) {
    auto& s = S();
    if (s.hookId < 0)
        s.hookId = Engine::Get().AddFrameHook(FramePhase::AfterUpdate, [] { Tweens::Update(Time::deltaTime()); });
    s.running.push_back(t);
}

}  // namespace

// A fresh world has no frame hooks; the service registers again with its next tween.
void ResetTweenService() {
    S().running.clear();
    S().hookId = -1;
}

// ---------------------------------------------------------------- Sequence

Sequence& Sequence::Append(const Tween::Ptr& step) {
    if (step && step.get() != this) {
        steps_.push_back(step);
        // The step's length is added as it is now; steps appended later to a nested sequence do
        // not change this sum.
        duration_ += step->Duration();
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) { return Append(std::make_shared<IntervalStep>(seconds)); }

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    return Append(std::make_shared<CallbackStep>(std::move(fn)));
}

// Passes unused time on within the same frame: with steps of 0.3 and 0.5 seconds and dt 0.4, the
// first finishes and the second gets about 0.1. A callback step has no length and passes on all of
// it. The end is reached when the steps run out, so an empty sequence completes on its first
// advance.
bool Sequence::StepBy(float dt) {
    auto self = shared_from_this();
    elapsed_ += dt;
    float left = dt;
    while (current_ < steps_.size() && IsActive()) {
        Tween::Ptr step = steps_[current_];
        if (step->Advance(left)) break;  // still running: this frame's time is used up
        left = step->Overshoot();
        ++current_;
    }
    if (!IsActive()) return false;
    if (current_ < steps_.size()) {
        if (onUpdate_) onUpdate_();
        return false;
    }
    return true;
}

void Sequence::FinishAll() {
    auto self = shared_from_this();
    while (current_ < steps_.size() && IsActive()) {
        // Moves on before Kill runs callbacks; if one of them kills the sequence, the loop stops
        // and the remaining steps do not run.
        Tween::Ptr step = steps_[current_++];
        step->Kill(true);
    }
}

// ---------------------------------------------------------------- service

Tween::Ptr Tweens::MakeFloat(FloatGetter getter, FloatSetter setter, float end, float duration) {
    // The wrapper itself is never empty, so a missing setter has to be tested inside it.
    std::function<void(const float&)> set = [setter = std::move(setter)](const float& v) { if (setter) setter(v); };
    return std::make_shared<ValueTween<float>>(std::move(getter), std::move(set), end, duration);
}

Tween::Ptr Tweens::MakeVector(VectorGetter getter, VectorSetter setter, const Vector3& end, float duration) {
    return std::make_shared<ValueTween<Vector3>>(std::move(getter), std::move(setter), end, duration);
}

Tween::Ptr Tweens::To(FloatGetter getter, FloatSetter setter, float end, float duration) {
    auto t = MakeFloat(std::move(getter), std::move(setter), end, duration);
    Track(t);
    return t;
}

Tween::Ptr Tweens::To(VectorGetter getter, VectorSetter setter, const Vector3& end, float duration) {
    auto t = MakeVector(std::move(getter), std::move(setter), end, duration);
    Track(t);
    return t;
}

Sequence::Ptr Tweens::NewSequence() {
    Sequence::Ptr s(new Sequence());
    Track(s);
    return s;
}

int Tweens::RunningCount() {
    int n = 0;
    // Tests each tween, because ended ones stay in the list until the next erase.
    for (auto& t : S().running) if (t->IsActive()) ++n;
    return n;
}

int Tweens::KillAll(bool complete) {
    auto list = S().running;  // callbacks may start or kill tweens
    int n = 0;
    for (auto& t : list)
        if (t->IsActive()) { t->Kill(complete); ++n; }
    // Erases from the live list, not the copy, so tweens started by the callbacks survive.
    auto& r = S().running;
    r.erase(std::remove_if(r.begin(), r.end(), [](auto& t) { return !t->IsActive(); }), r.end());
    return n;
}

void Tweens::Update(float dt) {
    // Tweens started by a callback during this step first advance on the next frame.
    auto list = S().running;
    for (auto& t : list) t->Advance(dt);
    auto& r = S().running;
    r.erase(std::remove_if(r.begin(), r.end(), [](auto& t) { return !t->IsActive(); }), r.end());
}

}  // namespace engine
