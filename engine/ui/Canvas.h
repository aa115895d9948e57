#pragma once
// Canvases (the roots of UI drawing and hit testing) and the canvas scaler that sizes them.
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class Camera;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// Named sorting layers; "Default" has id 0 and value 0, later layers draw above earlier ones.
class SortingLayer {
public:
    static int NameToID(const std::string& name);  // 0 for an unknown name
    static std::string IDToName(int id);
    static int GetLayerValueFromID(int id);
    // Adds a layer above the existing ones (or returns the id of the one of that name).
    static int Add(const std::string& name);
};

class Canvas : public Behaviour {
    GLYPH_OBJECT(Canvas, Behaviour)
public:
    RenderMode renderMode() const { return renderMode_; }
    void set_renderMode(RenderMode m);
    Camera* worldCamera() const;
    void set_worldCamera(Camera* c);
    float planeDistance() const { return planeDistance_; }
    void set_planeDistance(float d);
    float scaleFactor() const { return scaleFactor_; }
    void set_scaleFactor(float s);
    float referencePixelsPerUnit = 100;
    bool pixelPerfect = false;
    int targetDisplay = 0;
    bool overrideSorting = false;
    int sortingOrder() const;
    void set_sortingOrder(int o) { sortingOrder_ = o; }
    int sortingLayerID() const;
    void set_sortingLayerID(int id) { sortingLayerID_ = id; }
    std::string sortingLayerName() const;
    void set_sortingLayerName(const std::string& name);

    // No enabled canvas above this one.
    bool isRootCanvas() const;
    // The topmost enabled canvas of this one's hierarchy (itself when it is a root).
    Canvas* rootCanvas() const;
    // Position of the root canvas among the drawn root canvases (by sorting order, then enabling).
    int renderOrder() const;
    RectTransform* rectTransform() const;

    // Lays out the screen-space root canvases and gives every graphic its draw order; runs before
    // each canvas frame and before the event system handles input.
    static void ForceUpdateCanvases();
    // Enabled canvases, in the order they were enabled.
    static std::vector<Canvas*> AllCanvases();

    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera_;
    float planeDistance_ = 100;
    float scaleFactor_ = 1;
    int sortingOrder_ = 0;
    int sortingLayerID_ = 0;
    // Drives the rectangle of a screen-space root canvas from the screen and the scale factor.
    void UpdateRootRect();
    void AssignDepths();
};

class CanvasScaler : public Behaviour {
    GLYPH_OBJECT(CanvasScaler, Behaviour)
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void set_uiScaleMode(ScaleMode m) { uiScaleMode_ = m; Refresh(); }
    float scaleFactor() const { return scaleFactor_; }
    void set_scaleFactor(float s) { scaleFactor_ = s; Refresh(); }
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void set_referencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; Refresh(); }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void set_referenceResolution(const Vector2& r) { referenceResolution_ = r; Refresh(); }
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void set_screenMatchMode(ScreenMatchMode m) { screenMatchMode_ = m; Refresh(); }
    // 0 matches the width, 1 the height, values between blend the two (logarithmically).
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void set_matchWidthOrHeight(float m);
    Unit physicalUnit() const { return physicalUnit_; }
    float fallbackScreenDPI = 96;
    float defaultSpriteDPI = 96;
    float dynamicPixelsPerUnit = 1;

    // Applies the scale to the canvas of this object now (also done every frame).
    void Refresh();

    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1;
    float referencePixelsPerUnit_ = 100;
    Vector2 referenceResolution_{800, 600};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0;
    Unit physicalUnit_ = Unit::Points;
};

}  // namespace engine
