/*
 * Moves a horizontal scroll rectangle between evenly spaced pages and switches the page indicators
 * along with it. OnEnable derives the spacing from the child count and starts a move to page 0,
 * using the scroll rectangle that Awake looked up. Page changes from drags and scripts go through
 * JumpToPage, which sets the goal that Update eases towards until its timer runs out. pageIndex is
 * the index of the last page, not the number of pages.
 */
#include "ui/PageScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Serialization.h"
#include "engine/ui/JsonFields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace engine;

void PageScrollView::Awake() {
    scrollRect_ = Handle<ScrollRect>(GetComponent<ScrollRect>());
    if (pageIndicators.empty()) {
        GameObject* list = listItem.get();
        pageIndicators.resize(static_cast<size_t>((list ? list->transform()->childCount() : 0) + 1));
    }
}

float PageScrollView::Position() const {
    ScrollRect* sr = scrollRect_.get();
    return sr ? sr->horizontalNormalizedPosition() : 0.0f;
}

// Switches the indicator's first child, not the indicator itself. Pages outside the list, empty
// handles and indicators without children are ignored, so callers need no checks.
void PageScrollView::SetMark(int page, bool on) {
    if (page < 0 || static_cast<size_t>(page) >= pageIndicators.size()) return;
    GameObject* ind = pageIndicators[static_cast<size_t>(page)].get();
    if (!ind || ind->transform()->childCount() == 0) return;
    ind->transform()->GetChild(0)->gameObject()->SetActive(on);
}

void PageScrollView::OnEnable() {
    GameObject* list = listItem.get();
    int children = list ? list->transform()->childCount() : 0;
    // Eight children at two per page give 4 pages, so pageIndex is 3, perPagePercent 1/3 and, at
    // sensitivity 0.5, threshold_ about 0.167. The test also avoids a division by zero.
    int pages = pageCount > 0 ? children / pageCount : 0;
    // Fewer than two pages make one page that never moves.
    pageIndex = static_cast<float>(std::max(pages, 1) - 1);
    perPagePercent = pageIndex > 0 ? 1.0f / pageIndex : 0.0f;
    threshold_ = sensitivity * perPagePercent;

    ObjectTemplate* tpl = PageIndicator.get();
    GameObject* node = pageIndicatorNode.get();
    // Indicators are built only while the node is empty, so enabling the object again adds no
    // second set.
    if (tpl && node && node->transform()->childCount() == 0) {
        if (pageIndicators.size() < static_cast<size_t>(children)) pageIndicators.resize(static_cast<size_t>(children) + 1);
        for (int i = 0; i < children; ++i) {
            GameObject* ind = tpl->Instantiate(node->transform());
            pageIndicators[static_cast<size_t>(i)] = Handle<GameObject>(ind);
        }
        SetMark(0, true);
    }
    smooting = normalSpeed;
    JumpToPage(0);
}

// Clears the old mark at once, while Update sets the new one when the move ends. The old mark must
// go before nowindex changes, or its page would be lost.
void PageScrollView::JumpToPage(float page) {
    timer = 0;
    isMoving = true;
    SetMark(static_cast<int>(nowindex), false);
    nowindex = std::clamp(page, 0.0f, pageIndex);
    m_targetPos = perPagePercent * nowindex;
}

void PageScrollView::Update() {
    if (!isMoving) return;
    float dt = Time::deltaTime();
    // The timer counts shares of moveTime and ends the move whatever distance is left: at 0.8 s, a
    // frame of 0.02 s adds 0.025. A moveTime of 0 or less ends it in the first frame.
    timer += moveTime > 0 ? dt / moveTime : 1.0f;
    if (ScrollRect* sr = scrollRect_.get()) {
        float pos = sr->horizontalNormalizedPosition();
        float t = std::clamp(dt * smooting, 0.0f, 1.0f);
        sr->set_horizontalNormalizedPosition(std::clamp(pos + (m_targetPos - pos) * t, 0.0f, 1.0f));
    }
    if (timer >= 1) {
        SetMark(static_cast<int>(nowindex), true);
        isMoving = false;
    }
}

void PageScrollView::OnBeginDrag(PointerEventData*) {
    // The added 0.3 makes a position count as the next page from 70% of the way: at 0.25 per page,
    // 0.2 gives page 1 and 0.1 gives page 0.
    float page = perPagePercent > 0 ? std::floor((Position() + 0.3f * perPagePercent) / perPagePercent) : 0.0f;
    beginDragPos = perPagePercent * std::clamp(page, 0.0f, pageIndex);
    beginTime = Time::time();
}

void PageScrollView::OnEndDrag(PointerEventData*) {
    endDragPos = Position();
    float d = endDragPos - beginDragPos;
    // A drag under 0.3 s turns the page however short it is; a slower one must end more than
    // threshold_ away from the current page.
    if (Time::time() - beginTime < 0.3f) ChangePage(d < 0 ? nowindex - 1 : nowindex + 1);
    else if (d < 0 && nowindex * perPagePercent - endDragPos > threshold_) ChangePage(nowindex - 1);
    else if (d > 0 && endDragPos - nowindex * perPagePercent > threshold_) ChangePage(nowindex + 1);
}

void PageScrollView::ChangePage(float page) {
    JumpToPage(page);
    // JumpToPage clamps nowindex, so a request past either end no longer matches it and the
    // callback stays silent: asking for -1 on page 0 leaves nowindex at 0.
    if (pageChanged && std::abs(page - nowindex) < 0.01f) pageChanged(nowindex);
}

// Steps one page forward whatever expected holds; expected only decides whether the callback runs.
// On the last page nothing happens.
void PageScrollView::JumpToNextPage(float expected) {
    if (nowindex >= pageIndex) return;
    JumpToPage(nowindex + 1);
    if (pageChanged && std::abs(expected - nowindex) < 0.01f) pageChanged(nowindex);
}

void PageScrollView::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    if (auto it = f.find("listItem"); it != f.end()) listItem = Handle<GameObject>(ctx.ResolveObject(*it));
    if (auto it = f.find("PageIndicator"); it != f.end() && it->is_object()) {
        if (auto t = it->find("template"); t != it->end() && t->is_object()) PageIndicator = std::make_shared<ObjectTemplate>(*t);
        else PageIndicator = ctx.ResolveAssetAs<ObjectTemplate>(*it);
    }
    if (auto it = f.find("pageIndicatorNode"); it != f.end()) pageIndicatorNode = Handle<GameObject>(ctx.ResolveObject(*it));
    fields::Get(f, "pageCount", pageCount);
    fields::Get(f, "moveTime", moveTime);
    fields::Get(f, "sensitivity", sensitivity);
    fields::Get(f, "normalSpeed", normalSpeed);
}
