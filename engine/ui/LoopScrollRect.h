#pragma once
// The looping scroll list: a scroll rectangle over a number of cells that can be asked to scroll to
// a cell at a speed. Headless: cells are not pooled or laid out here; the list's content is
// authored like any scroll rectangle's, and cell i of n sits at the normalised position i / (n - 1)
// along the list's axis.
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class LoopScrollRect : public ScrollRect {
    GLYPH_OBJECT(LoopScrollRect, ScrollRect)
public:
    int totalCount = 0;
    // Moves towards the cell at speed cells per second (the last cell for an index past it);
    // a drag or another call replaces the move.
    void ScrollToCell(int index, float speed);
    bool scrollingToCell() const { return moving_; }
    // The normalised stop of cell index along the list's axis.
    float CellPosition(int index) const;

    void OnBeginDrag(PointerEventData* d) override;
    // Fields: those of a scroll rectangle, and totalCount.
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    // The axis cells follow: 0 horizontal, 1 vertical.
    virtual int CellAxis() const { return horizontal || !vertical ? 0 : 1; }
    void LateUpdate() override;

private:
    bool moving_ = false;
    float target_ = 0;
    float speed_ = 0;
};

class LoopHorizontalScrollRect : public LoopScrollRect {
    GLYPH_OBJECT(LoopHorizontalScrollRect, LoopScrollRect)
protected:
    int CellAxis() const override { return 0; }
};

class LoopVerticalScrollRect : public LoopScrollRect {
    GLYPH_OBJECT(LoopVerticalScrollRect, LoopScrollRect)
protected:
    int CellAxis() const override { return 1; }
};

}  // namespace engine
