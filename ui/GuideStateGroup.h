#pragma once
// A state group for tutorial steps: besides the UI aspects, a step pins the anchors of a pointing
// finger and places the hole of a mask object (GuideMask), at a fixed point or around the finger.
#include "ui/StateGroup.h"

namespace engine { class RectTransform; }

struct GuideBaseItemProp : UIBaseItemProp {
    bool isFinger = false;
    int horFingerAnchor = 0;
    int verFingerAnchor = 0;
    bool isMask = false;
    bool isFollowFinger = false;  // authored, not read
    bool isCircle = true;
    engine::Vector2 centerPos{0, 0};
    float radiusOrWidth = 50;
    float hegiht = 60;
};

struct GuideState {
    std::vector<GuideBaseItemProp> PropList;
    std::string stateDesc;
};

class GuideStateGroup : public engine::MonoBehaviour, public StateFlags {
    GLYPH_OBJECT(GuideStateGroup, engine::MonoBehaviour)
public:
    int m_state = 0;
    std::vector<UIBaseItem> GoList;
    std::vector<GuideState> allState;

    // Applies tutorial step id (bad indices throw std::out_of_range, as for StateGroup).
    void SetState(int id);

    // Fields: those of StateGroup; props also take isFinger, horFingerAnchor, verFingerAnchor,
    // isMask, isFollowFinger, isCircle, centerPos [x, y], radiusOrWidth, hegiht.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

private:
    engine::Handle<engine::RectTransform> m_fingerTrans;
};
