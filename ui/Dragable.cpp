#include "ui/Dragable.h"

#include "engine/Serialization.h"

using engine::PointerEventData;
using engine::Vector2;

namespace {
Vector2 Where(PointerEventData* d) { return d ? d->position : Vector2{}; }
}  // namespace

void Dragable::OnBeginDrag(PointerEventData* d) {
    if (onDragBegin) onDragBegin(Where(d));
    EventTrigger::OnBeginDrag(d);
}
void Dragable::OnDrag(PointerEventData* d) {
    if (onDragging) onDragging(Where(d), d);
    EventTrigger::OnDrag(d);
}
void Dragable::OnEndDrag(PointerEventData* d) {
    if (onDragEnd) onDragEnd(Where(d), d);
    EventTrigger::OnEndDrag(d);
}
void Dragable::OnPointerDown(PointerEventData* d) {
    if (onTouchBegin) onTouchBegin(Where(d), d);
    EventTrigger::OnPointerDown(d);
}
void Dragable::OnPointerUp(PointerEventData* d) {
    if (onTouchEnd) onTouchEnd(Where(d), d);
    EventTrigger::OnPointerUp(d);
}
