#pragma once
// The game's canvas raycaster: the standard graphic raycaster, except that a hit's depth is lowered
// by 100 for every whole unit of world z of the raycaster's object, so that among camera and
// world-space canvases the one further along z ranks below the nearer one.
#include "engine/ui/GraphicRaycaster.h"

class GraphicRaycasterCustom : public engine::GraphicRaycaster {
    GLYPH_OBJECT(GraphicRaycasterCustom, engine::GraphicRaycaster)
public:
    // An overlay canvas on a screen without width or height has no hits.
    void Raycast(engine::PointerEventData* eventData, std::vector<engine::RaycastResult>& results) override;

protected:
    int ResultDepth(const engine::Graphic& g) const override;
    bool BlockingHit3D(const engine::Ray& ray, float maxDistance, int mask, float& distance) const override;
    bool BlockingHit2D(const engine::Ray& ray, float maxDistance, int mask, float& fraction) const override;
};
