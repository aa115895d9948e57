/*
 * Turns a wait and a callback into one coroutine: the variant's alternative picks what is awaited,
 * and the callback runs once that wait ends.
 */
#include "scripting/CoroutineRunner.h"

using namespace engine;

std::shared_ptr<Coroutine> CoroutineRunner::YieldAndCallback(Wait toYield, std::function<void()> callback) {
    return StartCoroutine(Run(this, std::move(toYield), std::move(callback)));
}

// The wait and the callback are taken by value so that they live in the coroutine's frame across
// the suspension.
Routine CoroutineRunner::Run(CoroutineRunner* self, Wait toYield, std::function<void()> callback) {
    // A null or invalid routine fails this test, matches no other branch and ends up waiting one
    // frame.
    if (auto* r = std::get_if<std::shared_ptr<Routine>>(&toYield); r && *r && (*r)->valid()) {
        auto running = self->StartCoroutine(std::move(**r));
        co_await std::move(running);
    } else if (auto* s = std::get_if<WaitForSeconds>(&toYield)) {
        co_await *s;
    } else if (auto* rs = std::get_if<WaitForSecondsRealtime>(&toYield)) {
        co_await *rs;
    } else if (std::holds_alternative<WaitForEndOfFrame>(toYield)) {
        co_await WaitForEndOfFrame{};
    } else if (auto* u = std::get_if<WaitUntil>(&toYield); u && u->done) {
        WaitUntil until{u->done};
        co_await std::move(until);
    } else {
        co_await NextFrame{};
    }
    if (callback) callback();
}
