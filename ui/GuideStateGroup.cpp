/*
 * Applies one tutorial step to a list of objects. SetState pairs each object with the prop at the
 * same index, activates or deactivates it, pins the finger's anchors and notes the mask; the hole
 * is placed after the loop, when the finger is known. Activation can run scripts, so the pass
 * works on copies and handles. Deserialize fills the lists that SetState reads.
 */
#include "ui/GuideStateGroup.h"

#include "engine/Lifetime.h"
#include "engine/Serialization.h"
#include "engine/ui/JsonFields.h"
#include "engine/ui/RectTransform.h"
#include "ui/GuideMask.h"

using namespace engine;

// Turns a sign into an anchor fraction: -1 gives 0 (left or bottom), 0 gives 0.5 (middle), 1 gives
// 1 (right or top).
static float AnchorValue(int v) { return v < 0 ? 0.0f : v == 0 ? 0.5f : 1.0f; }

void GuideStateGroup::SetState(int id) {
    // With no steps at all this returns before the index check, so no id throws.
    if (allState.empty()) return;
    // As for StateGroup: the step and the object list as they were when the pass began, re-checked
    // after each activation (its scripts may destroy anything or replace the lists).
    CallOutScope scope;
    // Cleared so that a step without a finger does not place its mask around the finger of the
    // step before.
    m_fingerTrans = nullptr;
    const std::vector<GuideBaseItemProp> props = stategroup::At(allState, id, "state").PropList;
    const std::vector<UIBaseItem> items = GoList;
    Handle<GameObject> maskObject;
    const GuideBaseItemProp* maskProp = nullptr;  // into props, which this pass owns
    for (size_t i = 0; i < items.size(); ++i) {
        // Skipped before the prop look-up, so a slot without an object needs no prop.
        if (!items[i].gameObject) continue;
        const GuideBaseItemProp& p = stategroup::At(props, static_cast<int>(i), "prop");
        if (!stategroup::ApplyActive(*this, items[i], p)) continue;
        // The scope keeps this group's memory, so it can still be asked whether a script has just
        // destroyed it.
        if (IsDestroyed()) return;
        // Read from the handle only after activation, since the object itself may be gone by now.
        GameObject* go = items[i].gameObject.get();
        if (!go) continue;
        if (p.isFinger) {
            // A finger without a rectangle has no anchors to pin.
            if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) {
                m_fingerTrans = Handle<RectTransform>(rt);
                // Equal minimum and maximum anchors tie the finger to one point of its parent
                // without stretching it: horizontal 1 and vertical -1 give (1, 0), the bottom
                // right corner.
                Vector2 a{AnchorValue(p.horFingerAnchor), AnchorValue(p.verFingerAnchor)};
                rt->set_anchorMin(a);
                rt->set_anchorMax(a);
            }
        }
        // The hole waits for the end of the loop because the finger may come later in the list. A
        // mask also skips ApplyLook, and if several props are masks the last one counts.
        if (p.isMask) {
            maskObject = Handle<GameObject>(go);
            maskProp = &p;
            continue;
        }
        stategroup::ApplyLook(*this, items[i], *go, p);
    }
    // Later activations may have destroyed the mask object, so the handle is asked again.
    GameObject* maskGo = maskObject.get();
    if (!maskGo || !maskProp) return;
    auto* mask = maskGo->GetComponent<GuideMask>();
    if (!mask) return;
    // A live finger takes precedence; centerPos is used only without one.
    if (RectTransform* finger = m_fingerTrans.get()) {
        // radiusOrWidth serves both shapes: the defaults 50 and 60 mean a circle of radius 50, or
        // a rectangle 50 wide and 60 high.
        if (maskProp->isCircle) mask->SetCircleTarget(finger, maskProp->radiusOrWidth);
        else mask->SetRectTarget(finger, maskProp->radiusOrWidth, maskProp->hegiht);
    } else {
        if (maskProp->isCircle) mask->SetCircleHole(maskProp->centerPos, maskProp->radiusOrWidth);
        else mask->SetRectHole(maskProp->centerPos, maskProp->radiusOrWidth, maskProp->hegiht);
    }
}

void GuideStateGroup::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    fields::Get(f, "m_state", m_state);
    stategroup::ReadFlags(f, *this);
    stategroup::ReadItems(f, ctx, GoList);
    auto it = f.find("allState");
    // A missing or non-array value keeps the steps already present.
    if (it == f.end() || !it->is_array()) return;
    allState.clear();
    for (auto& s : *it) {
        GuideState st;
        // An entry that is not an object still becomes an empty step, so later steps keep their
        // ids.
        if (s.is_object()) {
            fields::Get(s, "stateDesc", st.stateDesc);
            if (auto pl = s.find("PropList"); pl != s.end() && pl->is_array())
                for (auto& pj : *pl) {
                    GuideBaseItemProp p;
                    stategroup::ReadProp(pj, ctx, p);
                    // The prop is pushed even when its entry is not an object, because its index
                    // pairs it with GoList.
                    if (pj.is_object()) {
                        fields::Get(pj, "isFinger", p.isFinger);
                        fields::Get(pj, "horFingerAnchor", p.horFingerAnchor);
                        fields::Get(pj, "verFingerAnchor", p.verFingerAnchor);
                        fields::Get(pj, "isMask", p.isMask);
                        fields::Get(pj, "isFollowFinger", p.isFollowFinger);
                        fields::Get(pj, "isCircle", p.isCircle);
                        fields::Vec2(pj, "centerPos", p.centerPos);
                        fields::Get(pj, "radiusOrWidth", p.radiusOrWidth);
                        fields::Get(pj, "hegiht", p.hegiht);
                    }
                    st.PropList.push_back(p);
                }
        }
        allState.push_back(std::move(st));
    }
}
