#pragma once
// A horizontal pager on a looping scroll list: the page follows the drag distance in pixels and
// the list scrolls to that page's cell.
#include <vector>

#include "engine/ui/EventSystem.h"

namespace engine { class LoopScrollRect; }

class AutoAdsorbScrollView : public engine::MonoBehaviour, public engine::IBeginDragHandler, public engine::IEndDragHandler {
    GLYPH_OBJECT(AutoAdsorbScrollView, engine::MonoBehaviour)
public:
    int curPage = 0;
    int moveSpeed = 2;
    bool sliderMultPage = false;
    float sliderOnePageDis = 0;   // pixels of horizontal drag that change the page
    float sliderMultPageDis = 0;  // pixels that jump to the first or last page

    // The pages' stops; before it (or with no pages) the view cannot change page.
    void SetPageCount(int count);
    void changePage(const engine::Vector2& offset);
    void changePageByBtn(bool isRigth);

    int totalPage() const { return totalPage_; }
    const std::vector<float>& stops() const { return eachPageNUPos; }
    float target() const { return targetNUPos; }

    void OnBeginDrag(engine::PointerEventData* eventData) override;
    void OnEndDrag(engine::PointerEventData* eventData) override;

    // Fields: curPage, moveSpeed, sliderMultPage, sliderOnePageDis, sliderMultPageDis.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Awake() override;

private:
    int totalPage_ = 0;
    std::vector<float> eachPageNUPos;
    float targetNUPos = 0;
    engine::Handle<engine::LoopScrollRect> list_;
    engine::Vector2 beginPos_, endPos_;
};
