#pragma once
// A transform with a rectangle laid out inside its parent's rectangle: anchors (fractions of the
// parent rectangle), a pivot (fraction of its own rectangle), a size delta and an anchored position
// (of the pivot, from the anchor reference point).
#include <array>

#include "engine/GameObject.h"

namespace engine {

// Components told (after the change is complete) when their object's rectangle changed size.
class IRectTransformDimensionsChange {
public:
    virtual ~IRectTransformDimensionsChange() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

class RectTransform : public Transform {
    GLYPH_OBJECT(RectTransform, Transform)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    Vector2 anchorMin() const { return anchorMin_; }
    void set_anchorMin(const Vector2& v);
    Vector2 anchorMax() const { return anchorMax_; }
    void set_anchorMax(const Vector2& v);
    Vector2 pivot() const { return pivot_; }
    void set_pivot(const Vector2& v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void set_sizeDelta(const Vector2& v);
    Vector2 anchoredPosition() const;
    void set_anchoredPosition(const Vector2& v);
    Vector3 anchoredPosition3D() const;
    void set_anchoredPosition3D(const Vector3& v);
    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    void set_offsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void set_offsetMax(const Vector2& v);

    // The rectangle in local coordinates (the pivot at the origin).
    Rect rect() const;
    // Corners bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(std::array<Vector3, 4>& out) const;
    void GetWorldCorners(std::array<Vector3, 4>& out) const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    void OnTransformChanged() override;
    void CopyFrom(const Transform& old) override;

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_{0, 0};
    // The local position is the stored truth until the anchored position is derived from it again
    // (after a direct change of the local position or the parent).
    mutable bool anchoredValid_ = false;
    bool applying_ = false;
    mutable Vector2 lastSize_;  // the size last laid out, to tell when it changes
    mutable bool sizeKnown_ = false;

    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    void Sync() const;
    void SyncSubtree() const;
    void ApplySubtree();
    void Apply();
    template <class F> void ChangeRect(F&& f) {
        BeginChange();
        SyncSubtree();
        f();
        ApplySubtree();
        EndChange();
    }
    static void BeginChange();
    // Delivers the size changes of the outermost change.
    static void EndChange();
};

}  // namespace engine
