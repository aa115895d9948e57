#pragma once
// The standard raycaster of a canvas: the canvas's graphics under the pointer, top first.
#include <vector>

#include "engine/physics/Ray.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Canvas;
class Graphic;

class GraphicRaycaster : public BaseRaycaster {
    GLYPH_OBJECT(GraphicRaycaster, BaseRaycaster)
public:
    enum class BlockingObjects { None = 0, TwoD = 1, ThreeD = 2, All = 3 };
    bool ignoreReversedGraphics = true;
    BlockingObjects blockingObjects = BlockingObjects::None;
    int blockingMask = -1;

    void Raycast(PointerEventData* eventData, std::vector<RaycastResult>& results) override;
    // None for an overlay canvas and for a camera canvas without camera; else the canvas's camera,
    // or the main camera when it has none.
    Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;
    Canvas* canvas() const;

    // The graphics of a canvas that are hit at the screen point: drawn (depth not -1), not culled,
    // raycast targets, containing the point and accepting it; highest depth first.
    static void GraphicsUnder(const Canvas* canvas, Camera* eventCamera, const Vector2& screenPoint,
                              std::vector<Graphic*>& out);

    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    // The depth reported for a hit on the graphic.
    virtual int ResultDepth(const Graphic& g) const;
    // Physics objects that may block UI hits: the distance of the nearest 3D hit, and the fraction
    // of a 2D hit along the ray, within maxDistance on the mask's layers; false when nothing blocks.
    virtual bool BlockingHit3D(const Ray& ray, float maxDistance, int mask, float& distance) const;
    virtual bool BlockingHit2D(const Ray& ray, float maxDistance, int mask, float& fraction) const;
};

}  // namespace engine
