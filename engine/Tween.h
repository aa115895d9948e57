#pragma once
// Tweens: a float or a 3-vector moved from its present value to an end value over a time, and
// sequences of such steps. The service advances every running tween once per frame in scaled time
// (after the behaviours' Update), so a tween is as deterministic as the frame times fed to the engine.
//
//   auto t = engine::Tweens::To([&] { return radius; }, [&](float v) { radius = v; }, 70.7f, 0.5f);
//   t->SetLink(component).OnComplete([] { ... });
//   t->Kill();        // stops where it is, no callback
//   t->Kill(true);    // jumps to the end value and runs the callback
//
// The start value is read when the tween first advances (for a tween inside a sequence: when the
// sequence reaches it), so a value written between creation and the next frame is the start.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

// OutQuad is the default ease: fast at the start, slowing to the end value (1 - (1 - t)^2).
enum class Ease { OutQuad, Linear };
float EaseValue(Ease ease, float t);  // t in 0..1 (clamped), answer 0 at 0 and 1 at 1

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Ptr = std::shared_ptr<Tween>;
    virtual ~Tween() = default;

    Tween& SetEase(Ease e) { ease_ = e; return *this; }
    // Called after every step that wrote a value, and once more on completion.
    Tween& OnUpdate(std::function<void()> fn) { onUpdate_ = std::move(fn); return *this; }
    // Called once when the tween reaches its end (also by Kill(true)); never after Kill(false).
    Tween& OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }
    // The tween ends without completing once this object is destroyed (its setter is not called again).
    Tween& SetLink(Object* owner);

    // Stops the tween. With complete = true it first jumps to its end (a sequence runs every
    // remaining step to its end, in order) and runs the completion callbacks.
    void Kill(bool complete = false);

    bool IsActive() const { return !killed_ && !completed_; }  // neither killed nor completed
    bool IsComplete() const { return completed_; }
    float Duration() const { return duration_; }

    // Advances by dt seconds; answers true while the tween still runs. The service calls this;
    // a sequence calls it for its steps and hands the time left over by a finished step to the next.
    bool Advance(float dt);

protected:
    friend class Sequence;
    explicit Tween(float duration) : duration_(duration < 0 ? 0 : duration) {}
    virtual void Begin() {}                    // first advance: read the start value
    virtual void Apply(float eased) {}         // write the value for eased progress (0..1)
    virtual bool StepBy(float dt);             // answers true once the end is reached
    virtual void FinishAll() { Apply(1.0f); }  // Kill(true): reach the end at once
    bool LinkGone() const;
    float Overshoot() const { return elapsed_ > duration_ ? elapsed_ - duration_ : 0.0f; }
    void Complete();

    float duration_;
    float elapsed_ = 0;
    Ease ease_ = Ease::OutQuad;
    bool started_ = false;
    bool killed_ = false;
    bool completed_ = false;
    bool linked_ = false;
    std::weak_ptr<Object> link_;
    std::function<void()> onUpdate_;
    std::function<void()> onComplete_;
};

// Steps run one after another: tweens, waits and callbacks. Steps appended to a sequence belong to
// it and are advanced only by it.
class Sequence : public Tween {
public:
    using Ptr = std::shared_ptr<Sequence>;
    Sequence& Append(const Tween::Ptr& step);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);

protected:
    friend class Tweens;
    Sequence() : Tween(0) {}
    bool StepBy(float dt) override;
    void FinishAll() override;

private:
    std::vector<Tween::Ptr> steps_;
    size_t current_ = 0;
};

class Tweens {
public:
    using FloatGetter = std::function<float()>;
    using FloatSetter = std::function<void(float)>;
    using VectorGetter = std::function<Vector3()>;
    using VectorSetter = std::function<void(const Vector3&)>;

    // A running tween from getter() (read at the first step) to end over duration seconds.
    static Tween::Ptr To(FloatGetter getter, FloatSetter setter, float end, float duration);
    static Tween::Ptr To(VectorGetter getter, VectorSetter setter, const Vector3& end, float duration);
    // A running, empty sequence; append steps before the next frame.
    static Sequence::Ptr NewSequence();

    // Not yet added to the running set: for steps of a sequence.
    static Tween::Ptr MakeFloat(FloatGetter getter, FloatSetter setter, float end, float duration);
    static Tween::Ptr MakeVector(VectorGetter getter, VectorSetter setter, const Vector3& end, float duration);

    // Tweens the service runs (sequences count as one).
    static int RunningCount();
    // Kills every running tween; answers how many.
    static int KillAll(bool complete = false);
    // One service step; the frame loop calls it with the scaled frame time.
    static void Update(float dt);
};

}  // namespace engine
