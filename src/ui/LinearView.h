#pragma once
// One row or column of cells sized by GetCellSizeDel, one size per cell; the visible range is
// found by two binary searches over the cells' start offsets.
#include <vector>

#include "engine/data/Field.h"
#include "ui/ListView.h"

namespace Kalvora {

class LinearView : public ListView {
  public:
    enum class ScrollDirectionEnum : int { Horizontal = 0, Vertical = 1 };

    ScrollDirectionEnum scrollDirection = ScrollDirectionEnum::Horizontal;
    float spacing = 0;
    bool snapping = false; // carried by template data; nothing reads it

    // Per-cell length and start offset along the scroll axis from the last reload.
    const std::vector<float>& CellSizes() const { return cellSizes_; }
    const std::vector<float>& CellOffsets() const { return cellOffsets_; }

    static void DeclareFields(engine::FieldList<LinearView>& f);

  protected:
    engine::Vector2 CalculateContentSize(int32_t cellCount) override;
    void CalculateCurrentActiveCellRange(const engine::Vector2& scrollPosition, int32_t& startIndex,
                                         int32_t& endIndex) override;
    void LayoutCell(engine::GameObject* cell, int32_t index) override;
    // A vertical list stacks upwards but reports y from the content's top edge to the cell's
    // top edge, so that a jump brings the cell to the view's top.
    engine::Vector2 GetCellPositionAtIndex(int32_t index) override;

  private:
    int32_t FindIndexAtOffset(float offset, int32_t low, int32_t high) const;
    bool vertical() const { return scrollDirection == ScrollDirectionEnum::Vertical; }
    std::vector<float> cellSizes_;
    std::vector<float> cellOffsets_;
};

} // namespace Kalvora
