#pragma once
// A layout group that places its children left to right in rows, wrapping to a new row when
// the next child does not fit the working width. Rich text builds its wrapped lines on it
// through Spacing, WorkingRowWidth, LastRowWidth and the two UpdateLayout calls.
#include <vector>

#include "engine/data/Field.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

namespace Kalvora {

class FlowLayoutGroup : public engine::LayoutGroup {
  public:
    enum class RowAnchor : int { Upper = 0, Middle = 1, Lower = 2 };

    engine::Vector2 spacing{0, 0}; // x: between items of a row; y: between rows
    RowAnchor rowAlignment = RowAnchor::Upper;
    float workingRowWidth = 0;     // the wrapping width while a fitter fits the group's width
    float minRowWidth = 0;         // least minimum width while a fitter fits the group's width
    std::vector<float> rowPadding; // extra left offset by row number

    const engine::Vector2& Spacing() const { return spacing; }
    float WorkingRowWidth() const { return workingRowWidth; }
    float LastRowWidth() const { return lastRowWidth_; }
    void SetLastRowWidth(float width) { lastRowWidth_ = width; }
    float MeasuredHeight() const { return measuredHeight_; }
    float WidestRow() const { return widestRow_; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    // Measure the rows from the children's current preferred sizes now, placing nothing; the
    // vertical one also publishes the total height as the minimum and preferred height.
    void UpdateLayoutHorizontal();
    void UpdateLayoutVertical();

    static void DeclareFields(engine::FieldList<FlowLayoutGroup>& f);

  private:
    struct Item {
        engine::RectTransform* rect;
        float width, height;
    };
    bool FitterActive();
    float LayoutRows(int axis, bool measureOnly);
    float RowY(float groupHeight, float y, float rowHeight) const;
    void LayoutRow(float rowWidth, float rowHeight, float maxWidth, float x, float y, int axis,
                   int rowNumber);
    bool Lower() const;
    bool Middle() const;

    engine::Ref<engine::ContentSizeFitter> fitter_;
    float measuredHeight_ = 0;
    float widestRow_ = 0;
    std::vector<Item> rowItems_;
    float lastRowWidth_ = 0;
};

// Places its children evenly on a circle of radius `distance`, from `startAngle` over the span
// maxAngle - minAngle (degrees) without reaching its end.
class RadialLayoutGroup : public engine::LayoutGroup {
  public:
    float distance = 0;
    float minAngle = 0;
    float maxAngle = 0;
    float startAngle = 0;

    void CalculateLayoutInputVertical() override {}
    void SetLayoutHorizontal() override { CalculateRadial(); }
    void SetLayoutVertical() override { CalculateRadial(); }

    static void DeclareFields(engine::FieldList<RadialLayoutGroup>& f);

  private:
    void CalculateRadial();
};

} // namespace Kalvora
