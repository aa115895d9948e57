/*
 * Keeps the pointer's current state and a bounded queue of numbered events, shared by the whole
 * process. Injected events pass through Push, and readers pull them with their own cursors, so one
 * reader takes nothing from another.
 */
#include "engine/ui/Input.h"

#include <deque>

namespace engine {

namespace {
struct State {
    std::deque<PointerInput> queue;
    uint64_t next = 1;
    Vector2 position;
    bool buttons[3] = {false, false, false};
};
State& S() {
    static State s;
    return s;
}
// A reader that falls more than 1024 events behind misses the oldest.
constexpr size_t kKeep = 1024;

void Push(PointerInput e) {
    auto& s = S();
    e.seq = s.next++;
    s.position = e.position;
    if (e.button >= 0 && e.button < 3) {
        if (e.kind == PointerInput::Kind::Down) s.buttons[e.button] = true;
        if (e.kind == PointerInput::Kind::Up) s.buttons[e.button] = false;
    }
    s.queue.push_back(e);
    while (s.queue.size() > kKeep) s.queue.pop_front();
}
}  // namespace

void Input::InjectPointerDown(const Vector2& p, int button) { Push({0, PointerInput::Kind::Down, p, button, {}}); }
void Input::InjectPointerMove(const Vector2& p) { Push({0, PointerInput::Kind::Move, p, 0, {}}); }
void Input::InjectPointerUp(const Vector2& p, int button) { Push({0, PointerInput::Kind::Up, p, button, {}}); }
void Input::InjectScroll(const Vector2& p, const Vector2& d) { Push({0, PointerInput::Kind::Scroll, p, 0, d}); }

Vector3 Input::mousePosition() { return {S().position.x, S().position.y, 0}; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().buttons[b]; }

std::vector<PointerInput> Input::Read(uint64_t& cursor) {
    std::vector<PointerInput> out;
    for (auto& e : S().queue)
        if (e.seq > cursor) out.push_back(e);
    if (!out.empty()) cursor = out.back().seq;
    return out;
}

// Numbers start at 1, so this is 0 before the first event.
uint64_t Input::latest() { return S().next - 1; }

void Input::Reset() {
    auto& s = S();
    uint64_t next = s.next;
    s = State{};
    // Numbering continues, because readers keep their cursors: with a cursor at 50, restarting at
    // 1 would hide the next 50 events.
    s.next = next;
}

}  // namespace engine
