#pragma once
// Object lifetime across calls out of host code.
//
// Host code calls out (a script callback, a component callback, a UI event dispatch, a routine
// step), and whatever it calls may destroy anything: the object the host is working on, the
// sender, the behaviour whose routine is running, with Destroy or DestroyImmediate. Destruction
// takes effect at once as everyone sees it: IsDestroyed() is true, handles read null, the object
// gets no more callbacks or events. Its memory, though, is kept while any CallOutScope is open on
// the thread and released when the outermost one closes: the memory of a destroyed scene object
// (with its components) or component, and the frames of its routines (a routine that destroys its
// own behaviour ends at its next wait; its frame goes after the step has returned).
//
// So host code that calls out from inside a scope may still touch `this` and the raw pointers it
// holds once the call has returned, to re-check them: IsDestroyed() on the object (or a Handle),
// and nothing else of a destroyed object. It never keeps references or iterators into lists a
// script can replace or resize across a call out: it copies what it walks (or indexes and re-checks
// the size) and re-reads after the call.
//
// Scopes are open around each frame (Engine::Step), each component callback, each routine step,
// each UI event dispatch and every call from the host into Lua. Host code that calls out and then
// goes on from elsewhere (a method a test or tool calls directly) opens its own:
//
//     engine::CallOutScope scope;
//     callback();                     // may destroy this
//     if (IsDestroyed()) return;      // memory still there: safe to ask
//
// Main thread (each thread counts its own scopes; engine objects are destroyed on the main thread).
#include <cstddef>
#include <memory>

namespace engine {

class Object;

namespace detail {
inline constinit thread_local int t_callOutDepth = 0;
inline constinit thread_local std::size_t t_deferredCount = 0;
void ReleaseDeferred();
}  // namespace detail

class CallOutScope {
public:
    CallOutScope() noexcept { ++detail::t_callOutDepth; }
    ~CallOutScope() {
        if (--detail::t_callOutDepth == 0 && detail::t_deferredCount != 0) detail::ReleaseDeferred();
    }
    CallOutScope(const CallOutScope&) = delete;
    CallOutScope& operator=(const CallOutScope&) = delete;

    // Whether a scope is open on this thread.
    static bool Open() { return detail::t_callOutDepth > 0; }
};

// Keeps obj's memory until the outermost open scope closes; with no scope open, does nothing (the
// caller's hold is then the last). The engine calls it for every object it destroys.
void KeepUntilCallOutEnds(std::shared_ptr<Object> obj);

}  // namespace engine
