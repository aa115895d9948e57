#pragma once
// Arbiter for a horizontal pager nested in a vertical looping list: the first movement of each drag
// decides which of the two gets it. It also scrolls the vertical list smoothly to a position.
#include "engine/ui/EventSystem.h"

namespace engine {
class LoopScrollRect;
class ScrollRect;
}
class PageScrollView;

class MyScrollEventHelper : public engine::MonoBehaviour,
                            public engine::IBeginDragHandler, public engine::IDragHandler, public engine::IEndDragHandler {
    GLYPH_OBJECT(MyScrollEventHelper, engine::MonoBehaviour)
public:
    engine::Handle<engine::ScrollRect> sr;  // the inner horizontal scroll rectangle
    float smooting = 9;

    // Starts a smooth move of the outer list to percent (0 starts nothing); touching the list
    // meanwhile drops the move.
    void SetScrollToPercent(float percent);
    bool scrolling() const { return toPercent != 0; }

    void OnBeginDrag(engine::PointerEventData* eventData) override;
    void OnDrag(engine::PointerEventData* eventData) override;
    void OnEndDrag(engine::PointerEventData* eventData) override;

    // Fields: sr (reference to the scroll rectangle), smooting.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Handle<PageScrollView> pageView_;
    engine::Handle<engine::LoopScrollRect> list_;
    int isHor = 0;
    float toPercent = 0;
    float lastPercent = 0;
};
