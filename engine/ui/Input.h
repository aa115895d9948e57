#pragma once
// Pointer input. A device layer (or a test) injects presses, moves, releases and scrolls; each
// reader (the event system's input module, the mouse events of colliders) consumes the events in
// order from its own cursor, so a press and a release in one frame still make a click.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct PointerInput {
    enum class Kind { Down, Move, Up, Scroll };
    uint64_t seq = 0;
    Kind kind = Kind::Move;
    Vector2 position;
    int button = 0;       // 0 left, 1 right, 2 middle
    Vector2 scrollDelta;  // Scroll only
};

class Input {
public:
    static void InjectPointerDown(const Vector2& position, int button = 0);
    static void InjectPointerMove(const Vector2& position);
    static void InjectPointerUp(const Vector2& position, int button = 0);
    static void InjectScroll(const Vector2& position, const Vector2& delta);

    // The pointer after every injected event so far.
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);

    // Events after the cursor (a sequence number); the cursor moves to the last one returned.
    static std::vector<PointerInput> Read(uint64_t& cursor);
    // The sequence number of the latest event (a new reader starts there).
    static uint64_t latest();
    // Forgets pointer state and queued events.
    static void Reset();
};

}  // namespace engine
