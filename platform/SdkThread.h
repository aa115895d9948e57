#pragma once
// The thread of an SDK stand-in: jobs run one after another, in the order posted, on the SDK's own
// thread, the way a mobile SDK raises its results and events. Any thread may post.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class SdkThread {
public:
    SdkThread() = default;
    ~SdkThread() {
        {
            std::lock_guard<std::mutex> lock(mu_);
            stop_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    SdkThread(const SdkThread&) = delete;
    SdkThread& operator=(const SdkThread&) = delete;

    void Post(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(mu_);
            if (stop_) return;
            jobs_.push_back(std::move(job));
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        cv_.notify_all();
    }
    // Blocks until every job posted so far has run (tests; never from the SDK's own thread).
    void WaitIdle() {
        std::unique_lock<std::mutex> lock(mu_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mu_);
        for (;;) {
            cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping with nothing left
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            try {
                job();
            } catch (...) {
                // An SDK job never takes its thread down.
            }
            job = nullptr;
            lock.lock();
            busy_ = false;
            if (jobs_.empty()) idle_.notify_all();
        }
    }

    std::mutex mu_;
    std::condition_variable cv_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

// A stand-in's state and its thread, made together on first use. The thread is declared last, so
// at exit it is joined (its last jobs run) before the state those jobs touch is destroyed.
template <class State>
struct SdkService {
    State state;
    SdkThread thread;

    static SdkService& Get() {
        static SdkService service;
        return service;
    }
};

// An event of an SDK object: the host sets its handler on the main thread, the SDK raises it on
// its own thread.
template <class... A>
class SdkEvent {
public:
    void Set(std::function<void(A...)> fn) {
        std::lock_guard<std::mutex> lock(mu_);
        fn_ = std::move(fn);
    }
    void Raise(A... args) const {
        std::function<void(A...)> fn;
        {
            std::lock_guard<std::mutex> lock(mu_);
            fn = fn_;
        }
        if (fn) fn(args...);
    }
    void Clear() { Set(nullptr); }

private:
    mutable std::mutex mu_;
    std::function<void(A...)> fn_;
};

}  // namespace platform
