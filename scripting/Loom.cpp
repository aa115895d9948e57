#include "scripting/Loom.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"

using namespace engine;

int Loom::maxThreads = 8;
std::atomic<int> Loom::numThreads{0};

namespace {
// The queues live apart from the instance so that any thread can queue before it exists; each
// list has its own lock, never held together and never while an action runs.
struct Queues {
    std::mutex actionsMu;
    std::vector<std::function<void()>> actions;
    std::mutex delayedMu;
    std::vector<Loom::DelayedQueueItem> delayed;
    std::atomic<float> now{0};  // the game time of the last frame, for other threads
    Handle<Loom> current;       // main thread only
    std::atomic<bool> hasCurrent{false};  // for other threads
};
Queues& Q() {
    static Queues q;
    return q;
}
}  // namespace

void Loom::Initialize() {
    if (!Engine::IsMainThread()) {
        // Objects are made on the main thread only; a second request there finds the first's object.
        if (!Q().hasCurrent) Engine::PostToMainThread([] { Initialize(); });
        return;
    }
    if (Q().current.get() || !Application::isPlaying()) return;
    auto* go = GameObject::Create("Loom");
    go->AddComponent<Loom>();
}

Loom* Loom::Current() {
    Initialize();
    return Engine::IsMainThread() ? Q().current.get() : nullptr;
}

bool Loom::initialized() { return Engine::IsMainThread() && Q().current.get() != nullptr; }

void Loom::Awake() {
    Q().current = Handle<Loom>(this);
    Q().hasCurrent = true;
    Q().now = Time::time();
}

void Loom::OnDestroy() { OnDisable(); }

void Loom::OnDisable() {
    if (Q().current.get() == this) {
        Q().current = Handle<Loom>();
        Q().hasCurrent = false;
    }
}

void Loom::QueueOnMainThread(std::function<void()> action, float time) {
    if (!action) return;
    Initialize();
    auto& q = Q();
    if (time != 0) {
        float now = Engine::IsMainThread() ? Time::time() : q.now.load();
        std::lock_guard<std::mutex> lock(q.delayedMu);
        q.delayed.push_back({now + time, std::move(action)});
    } else {
        std::lock_guard<std::mutex> lock(q.actionsMu);
        q.actions.push_back(std::move(action));
    }
}

void Loom::RunAsync(std::function<void()> a) {
    Initialize();
    // The check and the increment are one step: never more than maxThreads at once.
    int n = numThreads.load();
    for (;;) {
        if (n >= maxThreads) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            n = numThreads.load();
            continue;
        }
        if (numThreads.compare_exchange_weak(n, n + 1)) break;
    }
    std::thread([a = std::move(a)] {
        try {
            if (a) a();
        } catch (...) {
        }
        --numThreads;
    }).detach();
}

void Loom::Update() {
    auto& q = Q();
    float now = Time::time();
    q.now = now;
    std::vector<std::function<void()>> current;
    {
        std::lock_guard<std::mutex> lock(q.actionsMu);
        current.swap(q.actions);
    }
    for (auto& a : current) a();
    std::vector<DelayedQueueItem> due;
    {
        std::lock_guard<std::mutex> lock(q.delayedMu);
        for (auto it = q.delayed.begin(); it != q.delayed.end();) {
            if (it->time <= now) {
                due.push_back(std::move(*it));
                it = q.delayed.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& d : due) d.action();
}
