/*
 * Records labels in one mutex-guarded list shared by the whole process, which each new pass
 * clears.
 */
#include "engine/ui/GUI.h"

#include <mutex>

namespace engine {

namespace {
struct Pass {
    std::mutex mu;
    std::vector<GUILabel> labels;
    int count = 0;
};
Pass& P() {
    static Pass p;
    return p;
}
}  // namespace

// Forwards without locking, since the mutex is not recursive.
void GUI::Label(const Rect& position, const std::string& text) { Label(position, text, GUIStyle{}); }

void GUI::Label(const Rect& position, const std::string& text, const GUIStyle& style) {
    std::lock_guard<std::mutex> lock(P().mu);
    P().labels.push_back({position, text, style.fontSize, style.textColor});
}

std::vector<GUILabel> GUI::labels() {
    std::lock_guard<std::mutex> lock(P().mu);
    // Returns a copy made under the lock, so callers can iterate while labels are added.
    return P().labels;
}

void detail::BeginGuiPass() {
    std::lock_guard<std::mutex> lock(P().mu);
    P().labels.clear();
    ++P().count;
}

}  // namespace engine
