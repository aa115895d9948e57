#include "ui/AutoAdsorbScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Serialization.h"
#include "engine/ui/JsonFields.h"
#include "engine/ui/LoopScrollRect.h"

using namespace engine;

void AutoAdsorbScrollView::Awake() { list_ = Handle<LoopScrollRect>(GetComponent<LoopScrollRect>()); }

void AutoAdsorbScrollView::SetPageCount(int count) {
    totalPage_ = std::max(count, 0);
    eachPageNUPos.clear();
    float step = count > 1 ? 1.0f / static_cast<float>(count - 1) : 0.0f;
    float at = 0;
    for (int i = 0; i < totalPage_; ++i, at += step) eachPageNUPos.push_back(at);
    if (LoopScrollRect* l = list_.get()) {
        l->horizontal = true;
        l->vertical = false;
    }
}

void AutoAdsorbScrollView::OnBeginDrag(PointerEventData* d) {
    if (d) beginPos_ = d->position;
}

void AutoAdsorbScrollView::OnEndDrag(PointerEventData* d) {
    if (!d) return;
    endPos_ = d->position;
    changePage(endPos_ - beginPos_);
}

void AutoAdsorbScrollView::changePage(const Vector2& offset) {
    if (eachPageNUPos.empty()) return;
    int last = static_cast<int>(eachPageNUPos.size()) - 1;
    float x = offset.x, dist = std::abs(x);
    LoopScrollRect* l = list_.get();
    if (sliderMultPage) {
        if (dist >= sliderMultPageDis) {
            curPage = x > 0 ? 0 : last;
        } else if (dist >= sliderOnePageDis) {
            float pos = l ? l->horizontalNormalizedPosition() : 0.0f;
            int best = 0;
            for (int i = 1; i <= last; ++i)
                if (std::abs(eachPageNUPos[i] - pos) <= std::abs(eachPageNUPos[best] - pos)) best = i;
            curPage = best;
        }
    } else if (dist >= sliderOnePageDis) {
        curPage = x < 0 ? curPage + 1 : curPage - 1;
    }
    curPage = std::clamp(curPage, 0, last);
    targetNUPos = eachPageNUPos[static_cast<size_t>(curPage)];
    if (l) l->ScrollToCell(curPage, static_cast<float>(moveSpeed));
}

void AutoAdsorbScrollView::changePageByBtn(bool isRigth) {
    changePage({isRigth ? -sliderOnePageDis : sliderOnePageDis, 0});
}

void AutoAdsorbScrollView::Deserialize(const nlohmann::json& f, SerializationContext&) {
    fields::Get(f, "curPage", curPage);
    fields::Get(f, "moveSpeed", moveSpeed);
    fields::Get(f, "sliderMultPage", sliderMultPage);
    fields::Get(f, "sliderOnePageDis", sliderOnePageDis);
    fields::Get(f, "sliderMultPageDis", sliderMultPageDis);
}
