#pragma once
// State groups: authored lists of objects and of states giving per-object values; a script
// switches the whole group to state N with one call. Lists are index-aligned: the prop at index i
// of a state belongs to the object at index i.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {
class Image;
class Sprite;
}

struct UIBaseItem {
    engine::Handle<engine::GameObject> gameObject;
    engine::Handle<engine::Image> image;
};

struct UIBaseItemProp {
    std::shared_ptr<engine::Sprite> sprite;
    engine::Vector3 pos{0, 0, 0};
    engine::Vector3 scale{1, 1, 1};
    engine::Vector3 anchorsPosition3d{1, 1, 1};
    engine::Quaternion rotation;
    bool active = false;
};

struct UIState {
    std::vector<UIBaseItemProp> PropList;
    std::string stateDesc;
};

// The aspects a group switches; shared by the UI and the tutorial-step groups.
struct StateFlags {
    bool m_bSpriteProp = false, m_bPosProp = false, m_bAnchorsPostionProp = false, m_bScaleProp = false,
         m_bRotationProp = false, m_bActiveProp = false;
};

class StateGroup : public engine::MonoBehaviour, public StateFlags {
    GLYPH_OBJECT(StateGroup, engine::MonoBehaviour)
public:
    int m_state = 0;  // kept for the authors and scripts; SetState neither reads nor writes it
    std::vector<UIBaseItem> GoList;
    std::vector<UIState> allState;

    // Applies state id to every object in order. An id outside the states, or a prop list shorter
    // than the object list, throws std::out_of_range (the objects before it stay changed).
    void SetState(int id);

    // Fields: m_state, the six flags, GoList [{"gameObject": ref, "image": ref}], allState
    // [{"PropList": [prop, ...], "stateDesc": text}] with props {"sprite": asset, "pos", "scale",
    // "anchorsPosition3d", "rotation" [x,y,z,w], "active"}.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;
};

namespace stategroup {
// The element at i, or std::out_of_range naming what was indexed.
template <class T>
const T& At(const std::vector<T>& v, int i, const char* what) {
    if (i < 0 || static_cast<size_t>(i) >= v.size())
        throw std::out_of_range(std::string(what) + " index " + std::to_string(i) + " is out of range (size " +
                                std::to_string(v.size()) + ")");
    return v[static_cast<size_t>(i)];
}
// The active flag of a prop; false when the object was deactivated and the rest is skipped. The
// activation runs scripts (which may destroy anything): re-check what is held afterwards.
bool ApplyActive(const StateFlags& f, const UIBaseItem& item, const UIBaseItemProp& p);
// Sprite, position or anchored position, scale and rotation.
void ApplyLook(const StateFlags& f, const UIBaseItem& item, engine::GameObject& go, const UIBaseItemProp& p);
void ReadFlags(const nlohmann::json& f, StateFlags& flags);
void ReadItems(const nlohmann::json& f, engine::SerializationContext& ctx, std::vector<UIBaseItem>& out);
void ReadProp(const nlohmann::json& j, engine::SerializationContext& ctx, UIBaseItemProp& p);
}  // namespace stategroup
