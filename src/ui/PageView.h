#pragma once
// The carousel layout of the lists: equal pages, one centred in the view at a time, the
// others shrunk by their distance from the centre, snapping to the nearest page when idle.
// Below, P is the page length, pitch = P + spacing, L the view length along the axis.
#include "engine/data/Field.h"
#include "ui/ListView.h"

namespace Kalvora {

class PageView : public ListView {
  public:
    enum class PageDirectionEnum : int { Horizontal = 0, Vertical = 1 };

    PageDirectionEnum pageDirection = PageDirectionEnum::Horizontal;
    engine::Vector2 pageSize{0, 0};
    float spacing = 0;
    float pageScale = 0.7f;
    float scaleRange = 200; // 0 or less: no scaling
    bool snapping = false;
    float snapSpeed = 1;

    // The page at the view's centre; not clamped to the page count.
    int32_t ActiveCellsMiddleIndex();

    static void DeclareFields(engine::FieldList<PageView>& f);

  protected:
    engine::Vector2 CalculateContentSize(int32_t cellCount) override;
    void CalculateCurrentActiveCellRange(const engine::Vector2& scrollPosition, int32_t& startIndex,
                                         int32_t& endIndex) override;
    void LayoutCell(engine::GameObject* cell, int32_t index) override;
    // A vertical page view stacks upwards but reports page i at (count - 1 - i) pitches from
    // the top, so that a jump centres it.
    engine::Vector2 GetCellPositionAtIndex(int32_t index) override;
    void UpdateCell(engine::GameObject* cell, int32_t index) override;
    void UpdateSnapping() override;

  private:
    bool vertical() const { return pageDirection == PageDirectionEnum::Vertical; }
    float PageLength() const { return vertical() ? pageSize.y : pageSize.x; }
    float Pitch() const { return PageLength() + spacing; }
    float ViewLength();
    float Range();
    // The distance along the axis that the normalized position shows from, plus the free
    // space before page 0.
    float ScrollDistance(const engine::Vector2& scrollPosition);
    int32_t StartPage(float d);
    int32_t EndPage(float d);
};

} // namespace Kalvora
