#pragma once
// A tutorial step's spotlight hole, circular or rectangular (chosen by a shader keyword), at a
// point or around an element. It takes its image's material only in a scene that has the objects
// tagged "GuiCamera" and "GuiRoot"; without them every hole request is ignored.
#include <memory>

#include "engine/GameObject.h"

namespace engine {
class Material;
class RectTransform;
}

class GuideMask : public engine::MonoBehaviour {
    GLYPH_OBJECT(GuideMask, engine::MonoBehaviour)
public:
    std::shared_ptr<engine::Material> m_material;

    void SetCircleHole(const engine::Vector2& center, float radius);
    void SetRectHole(const engine::Vector2& center, float width, float height);
    void SetCircleTarget(engine::Transform* targetNode, float raduis);
    void SetRectTarget(engine::RectTransform* targetNode, float w, float h);
    void SetCenterFollowTarget(engine::Transform* targetNode);

    // Centre of the bounding box, in this object's local coordinates, of the node's rectangle and
    // those of its descendants (the node's own position when none has a rectangle).
    engine::Vector2 TargetCenter(engine::Transform& node) const;

protected:
    void Awake() override;
};
