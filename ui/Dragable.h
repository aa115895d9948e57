#pragma once
// Hands press, release and drag events of its object to script delegates with the pointer's
// screen position, then runs the event trigger's own entries.
#include <functional>

#include "engine/ui/EventSystem.h"

class Dragable : public engine::EventTrigger {
    GLYPH_OBJECT(Dragable, engine::EventTrigger)
public:
    std::function<void(engine::Vector2)> onDragBegin;
    std::function<void(engine::Vector2, engine::PointerEventData*)> onDragging;
    std::function<void(engine::Vector2, engine::PointerEventData*)> onDragEnd;
    std::function<void(engine::Vector2, engine::PointerEventData*)> onTouchBegin;
    std::function<void(engine::Vector2, engine::PointerEventData*)> onTouchEnd;

    void OnBeginDrag(engine::PointerEventData* eventData) override;
    void OnDrag(engine::PointerEventData* eventData) override;
    void OnEndDrag(engine::PointerEventData* eventData) override;
    void OnPointerDown(engine::PointerEventData* eventData) override;
    void OnPointerUp(engine::PointerEventData* eventData) override;
};
