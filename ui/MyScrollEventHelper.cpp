/*
 * Splits a pointer drag between a horizontal scroll rectangle with its pager and the looping list
 * on this object, and eases that list towards a requested position. OnBeginDrag fixes the axis in
 * isHor, and OnDrag and OnEndDrag follow that choice until the next drag begins.
 * SetScrollToPercent only records a goal, which Update approaches frame by frame; a toPercent of 0
 * means no move is running.
 */
#include "ui/MyScrollEventHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Serialization.h"
#include "engine/ui/JsonFields.h"
#include "engine/ui/LoopScrollRect.h"
#include "ui/PageScrollView.h"

using namespace engine;

void MyScrollEventHelper::Start() {
    if (ScrollRect* s = sr.get()) pageView_ = Handle<PageScrollView>(s->GetComponent<PageScrollView>());
    list_ = Handle<LoopScrollRect>(GetComponent<LoopScrollRect>());
}

void MyScrollEventHelper::OnBeginDrag(PointerEventData* d) {
    if (!d) return;
    // The comparison is strict, so a tie such as a delta of (5, 5) counts as vertical.
    if (std::abs(d->delta.x) > std::abs(d->delta.y)) {
        isHor = 2;
        if (ScrollRect* s = sr.get()) s->OnBeginDrag(d);
        if (PageScrollView* p = pageView_.get()) p->OnBeginDrag(d);
        // The list stays locked until OnEndDrag sets vertical back to true.
        if (LoopScrollRect* l = list_.get()) l->vertical = false;
    } else {
        isHor = 1;
    }
}

void MyScrollEventHelper::OnDrag(PointerEventData* d) {
    if (isHor == 2)
        if (ScrollRect* s = sr.get()) s->OnDrag(d);
}

void MyScrollEventHelper::OnEndDrag(PointerEventData* d) {
    if (isHor != 2) return;
    if (PageScrollView* p = pageView_.get()) p->OnEndDrag(d);
    if (ScrollRect* s = sr.get()) s->OnEndDrag(d);
    if (LoopScrollRect* l = list_.get()) l->vertical = true;
}

void MyScrollEventHelper::SetScrollToPercent(float percent) {
    LoopScrollRect* l = list_.get();
    lastPercent = l ? l->verticalNormalizedPosition() : 0.0f;
    toPercent = percent;
}

void MyScrollEventHelper::Update() {
    if (toPercent == 0) return;
    LoopScrollRect* l = list_.get();
    if (!l) {
        toPercent = 0;
        return;
    }
    float pos = l->verticalNormalizedPosition();
    if (std::abs(pos - lastPercent) > 0.02f) {  // something else moved the list
        toPercent = 0;
        return;
    }
    // With smooting 9 and a frame of 1/60 s, t is 0.15, so a list at 0.2 heading for 1 moves to
    // 0.32.
    float t = std::clamp(Time::deltaTime() * smooting, 0.0f, 1.0f);
    float next = std::clamp(pos + (toPercent - pos) * t, 0.0f, 1.0f);
    l->set_verticalNormalizedPosition(next);
    lastPercent = next;
    if (std::abs(next - toPercent) < 0.001f) toPercent = 0;
}

void MyScrollEventHelper::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    if (auto it = f.find("sr"); it != f.end()) sr = Handle<ScrollRect>(dynamic_cast<ScrollRect*>(ctx.ResolveComponent(*it)));
    fields::Get(f, "smooting", smooting);
}
