#pragma once
// A horizontal pager over the children of one list object: snaps to pages after a drag, shows the
// current page on indicators and tells the script owner ("OnPageChanged") when the page changes.
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/EventSystem.h"

namespace engine {
class ObjectTemplate;
class ScrollRect;
}

class PageScrollView : public engine::MonoBehaviour, public engine::IBeginDragHandler, public engine::IEndDragHandler {
    GLYPH_OBJECT(PageScrollView, engine::MonoBehaviour)
public:
    engine::Handle<engine::GameObject> listItem;
    int pageCount = 1;  // items per page
    float moveTime = 0.8f;
    float sensitivity = 0.5f;
    float normalSpeed = 5;
    float nowindex = 0;
    std::shared_ptr<engine::ObjectTemplate> PageIndicator;  // template of one indicator
    engine::Handle<engine::GameObject> pageIndicatorNode;
    std::vector<engine::Handle<engine::GameObject>> pageIndicators;

    // The script owner's page callback (the binding's Injection sets it): the new page index.
    std::function<void(float)> pageChanged;

    void JumpToPage(float page);
    void JumpToNextPage(float expected);
    int getCurrentPage() const { return static_cast<int>(nowindex); }
    int getTotalPage() const { return static_cast<int>(pageIndex); }
    float perPage() const { return perPagePercent; }
    float threshold() const { return threshold_; }
    bool moving() const { return isMoving; }

    void OnBeginDrag(engine::PointerEventData* eventData) override;
    void OnEndDrag(engine::PointerEventData* eventData) override;

    // Fields: listItem, pageIndicatorNode (references), PageIndicator (a template asset, or an
    // object's data inline as {"template": {...}}), pageCount, moveTime, sensitivity, normalSpeed.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Handle<engine::ScrollRect> scrollRect_;
    float smooting = 5;
    float pageIndex = 0;
    float perPagePercent = 0;
    float threshold_ = 0;
    float m_targetPos = 0;
    float beginDragPos = 0, beginTime = 0, endDragPos = 0;
    bool isMoving = false;
    float timer = 0;

    float Position() const;
    void SetMark(int page, bool on);
    void ChangePage(float page);
};
