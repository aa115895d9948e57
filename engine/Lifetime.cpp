#include "engine/Lifetime.h"

#include <vector>

#include "engine/Object.h"

namespace engine {

namespace {
// Objects destroyed inside the open scopes, released when the outermost closes.
thread_local std::vector<std::shared_ptr<Object>> t_deferred;
}  // namespace

void KeepUntilCallOutEnds(std::shared_ptr<Object> obj) {
    if (!obj || detail::t_callOutDepth == 0) return;
    t_deferred.push_back(std::move(obj));
    detail::t_deferredCount = t_deferred.size();
}

namespace detail {

void ReleaseDeferred() {
    // Releasing runs destructors (routine frames among them) that may destroy more: those wait in
    // the list under this scope and go in the next round.
    CallOutScope releasing;
    while (!t_deferred.empty()) {
        std::vector<std::shared_ptr<Object>> batch;
        batch.swap(t_deferred);
        t_deferredCount = 0;
        batch.clear();
    }
    t_deferredCount = 0;
}

}  // namespace detail
}  // namespace engine
