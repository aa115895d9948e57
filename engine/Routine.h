#pragma once
// Step-wise routines on C++20 coroutines, resumed once per frame by the engine.
//
//   engine::Routine Blink(MyComp* self) {
//       co_await engine::NextFrame{};            // resume next frame
//       co_await engine::WaitForSeconds{0.5f};   // scaled time
//       co_await engine::WaitForEndOfFrame{};    // after late update, this frame
//       engine::WaitUntil ready{[op] { return op->isDone(); }};
//       co_await std::move(ready);               // make the wait first: GCC 12 destroys a
//                                                // temporary awaited in place twice
//       co_await OtherRoutine(self);             // nested: runs it, resumes when it ends
//   }
//   comp->StartCoroutine(Blink(comp));           // first step runs inside this call
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <variant>

namespace engine {

class MonoBehaviour;
class Coroutine;
namespace detail { struct Access; }

struct NextFrame {};
struct WaitForSeconds { float seconds = 0; };
struct WaitForSecondsRealtime { float seconds = 0; };
struct WaitForEndOfFrame {};
struct WaitUntil { std::function<bool()> done; };
struct WaitWhile { std::function<bool()> busy; };

class Routine;

namespace detail {
struct WaitNested { std::shared_ptr<Coroutine> child; };
using Wait = std::variant<std::monostate, NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitForEndOfFrame,
                          WaitUntil, WaitNested>;
}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::Wait wait;
        std::exception_ptr error;
        Coroutine* state = nullptr;  // set by the scheduler while the routine runs

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Awaiter {
            promise_type* p;
            detail::Wait w;
            bool ready = false;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) noexcept { p->wait = std::move(w); }
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(NextFrame w) { return {this, w}; }
        Awaiter await_transform(WaitForSeconds w) { return {this, w}; }
        Awaiter await_transform(WaitForSecondsRealtime w) { return {this, w}; }
        Awaiter await_transform(WaitForEndOfFrame w) { return {this, w}; }
        Awaiter await_transform(WaitUntil w) { return {this, std::move(w)}; }
        Awaiter await_transform(WaitWhile w) {
            auto busy = std::move(w.busy);
            return {this, WaitUntil{[busy] { return !busy(); }}};
        }
        Awaiter await_transform(std::shared_ptr<Coroutine> running);
        Awaiter await_transform(Routine&& nested);
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); h_ = o.h_; o.h_ = nullptr; }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    std::coroutine_handle<promise_type> handle() const { return h_; }
    void reset() { if (h_) { h_.destroy(); h_ = nullptr; } }

private:
    std::coroutine_handle<promise_type> h_;
};

// A running routine, owned by the component that started it.
class Coroutine : public std::enable_shared_from_this<Coroutine> {
public:
    bool done() const { return done_; }
    MonoBehaviour* owner() const;

private:
    friend class MonoBehaviour;
    friend class Engine;
    friend struct detail::Access;
    friend struct Routine::promise_type;
    Routine routine_;
    std::weak_ptr<class Object> owner_;
    std::weak_ptr<Coroutine> parent_;  // routine waiting on this one
    bool done_ = false;
    int yieldFrame_ = 0;
    double resumeAt_ = 0;
    bool running_ = false;
};

}  // namespace engine
