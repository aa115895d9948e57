/*
 * Exposes the runner to Lua under one method name, with an overload for each kind of wait a script
 * can pass. The lambdas return nothing, so a script gets no handle to the running routine.
 */
#include "assets/ResourceAsyncOperation.h"
#include "binding/LuaEnv.h"
#include "engine/SceneManager.h"
#include "scripting/CoroutineRunner.h"
#include "scripting/ScriptingModule.h"

namespace {
using Callback = std::function<void()>;
using engine::WaitForEndOfFrame;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;

// An operation to wait for: resumes in the first frame in which it reports done.
template <class Op>
CoroutineRunner::Wait UntilDone(const std::shared_ptr<Op>& op) {
    // A null operation becomes a wait of one frame, so the callback still runs.
    if (!op) return std::monostate{};
    // The lambda's copy of the shared pointer keeps the operation alive while it is polled.
    return engine::WaitUntil{[op] { return op->isDone(); }};
}
}  // namespace

static void BindCoroutineRunnerClass() {
    lua::Class<CoroutineRunner>("CoroutineRunner")
        .Base<engine::MonoBehaviour>()
        .Method("YieldAndCallback", [](CoroutineRunner& r, WaitForSeconds w, Callback cb) { r.YieldAndCallback(w, std::move(cb)); })
        .Method("YieldAndCallback", [](CoroutineRunner& r, WaitForSecondsRealtime w, Callback cb) { r.YieldAndCallback(w, std::move(cb)); })
        .Method("YieldAndCallback", [](CoroutineRunner& r, WaitForEndOfFrame w, Callback cb) { r.YieldAndCallback(w, std::move(cb)); })
        .Method("YieldAndCallback", [](CoroutineRunner& r, std::shared_ptr<engine::AsyncOperation> op, Callback cb) {
            r.YieldAndCallback(UntilDone(op), std::move(cb));
        })
        .Method("YieldAndCallback", [](CoroutineRunner& r, std::shared_ptr<AssetBundles::ResourceAsyncOperation> op, Callback cb) {
            // A default variant holds its first alternative, the one-frame wait, which stays in
            // place when op is null.
            CoroutineRunner::Wait w;
            if (op) w = engine::WaitUntil{[op] { return op->IsDone(); }};
            r.YieldAndCallback(std::move(w), std::move(cb));
        });
}

void BindCoroutineRunnerClasses() {
    BindCoroutineRunnerClass();
}
