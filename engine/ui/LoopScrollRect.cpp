/*
 * Turns a cell index into a normalised scroll position and steps towards it in each LateUpdate,
 * until it arrives or a drag cancels the move.
 */
#include "engine/ui/LoopScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Serialization.h"
#include "engine/ui/JsonFields.h"

namespace engine {

float LoopScrollRect::CellPosition(int index) const {
    // Avoids dividing by zero for a single cell; with 5 cells, index 2 gives 2 / 4 = 0.5.
    if (totalCount < 2) return 0;
    return std::clamp(static_cast<float>(index) / static_cast<float>(totalCount - 1), 0.0f, 1.0f);
}

void LoopScrollRect::ScrollToCell(int index, float speed) {
    target_ = CellPosition(index);
    speed_ = speed;
    moving_ = true;
}

void LoopScrollRect::OnBeginDrag(PointerEventData* d) {
    moving_ = false;
    ScrollRect::OnBeginDrag(d);
}

void LoopScrollRect::LateUpdate() {
    ScrollRect::LateUpdate();
    if (!moving_) return;
    int axis = CellAxis();
    float pos = axis ? verticalNormalizedPosition() : horizontalNormalizedPosition();
    float cell = totalCount > 1 ? 1.0f / static_cast<float>(totalCount - 1) : 1.0f;
    // Converts cells per second: 5 cells at speed 2 over 0.1 s move 2 * 0.25 * 0.1 = 0.05. A speed
    // of zero or less jumps there in one update.
    float step = speed_ > 0 ? speed_ * cell * Time::deltaTime() : std::abs(target_ - pos);
    // Landing exactly on the target, without overshoot, lets the equality test below end the move.
    float next = std::abs(target_ - pos) <= step ? target_ : pos + (target_ > pos ? step : -step);
    if (axis) set_verticalNormalizedPosition(next);
    else set_horizontalNormalizedPosition(next);
    StopMovement();
    if (next == target_) moving_ = false;
}

void LoopScrollRect::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    ScrollRect::Deserialize(f, ctx);
    fields::Get(f, "totalCount", totalCount);
}

}  // namespace engine
