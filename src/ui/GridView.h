#pragma once
// Equal cells in `arrangeCount` rows (horizontal scrolling) or columns (vertical scrolling),
// optionally snapping to whole lines when idle. A line is one column of a horizontal grid or
// one row of a vertical grid: cell i is in line i / arrangeCount at slot i % arrangeCount.
#include "engine/data/Field.h"
#include "ui/ListView.h"

namespace Kalvora {

class GridView : public ListView {
  public:
    enum class ScrollDirectionEnum : int { Horizontal = 0, Vertical = 1 };
    enum class FillDirectionEnum : int { Forward = 0, Reverse = 1 };

    ScrollDirectionEnum scrollDirection = ScrollDirectionEnum::Horizontal;
    FillDirectionEnum fillDirection = FillDirectionEnum::Forward;
    engine::Vector2 spacing{0, 0};
    engine::Vector2 cellSize{0, 0};
    int32_t arrangeCount = 1;
    bool snapping = false;
    float snapSpeed = 5;

    static void DeclareFields(engine::FieldList<GridView>& f);

  protected:
    engine::Vector2 CalculateContentSize(int32_t cellCount) override;
    void CalculateCurrentActiveCellRange(const engine::Vector2& scrollPosition, int32_t& startIndex,
                                         int32_t& endIndex) override;
    void LayoutCell(engine::GameObject* cell, int32_t index) override;
    engine::Vector2 GetCellPositionAtIndex(int32_t index) override;
    void UpdateSnapping() override;

  private:
    // Template data may hold 0 or less: such a grid has one cell per line.
    int32_t perLine() const { return arrangeCount < 1 ? 1 : arrangeCount; }
    bool vertical() const { return scrollDirection == ScrollDirectionEnum::Vertical; }
    int32_t ColumnStartIndex(float d) const;
    int32_t ColumnEndIndex(float d) const;
    int32_t RowStartIndex(float d) const;
    int32_t RowEndIndex(float d) const;
    int32_t LineStart(float d, float gap, float size) const;
    int32_t LineEnd(float d, float gap, float size) const;
};

} // namespace Kalvora
