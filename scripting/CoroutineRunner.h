#pragma once
// Wait-and-call routines for the scripts: a routine on this component waits for something (a wait
// instruction, an operation, another routine, or one frame) and then calls back.
#include <functional>
#include <memory>
#include <variant>

#include "engine/GameObject.h"
#include "engine/Routine.h"

class CoroutineRunner : public engine::MonoBehaviour {
    GLYPH_OBJECT(CoroutineRunner, engine::MonoBehaviour)
public:
    // What to wait for: nothing (one frame), a wait instruction, a condition polled once per
    // frame (an operation's done flag), or a routine started here first.
    using Wait = std::variant<std::monostate, engine::WaitForSeconds, engine::WaitForSecondsRealtime, engine::WaitForEndOfFrame,
                              engine::WaitUntil, std::shared_ptr<engine::Routine>>;

    // The callback may be empty. Returns the running routine.
    std::shared_ptr<engine::Coroutine> YieldAndCallback(Wait toYield, std::function<void()> callback);

private:
    static engine::Routine Run(CoroutineRunner* self, Wait toYield, std::function<void()> callback);
};
