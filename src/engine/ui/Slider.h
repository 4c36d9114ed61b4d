#pragma once
// A slider's value, held inside min..max (rounded with wholeNumbers). A min that is not below
// max holds min. onValueChanged(value) is raised only when the held value changes, also when
// changing min, max or wholeNumbers moves it.
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
  public:
    UIEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    float value() const { return value_; }
    // 0..1 across min..max (0 when the range is empty).
    float normalizedValue() const;
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    void SetNormalizedValue(float t);

  private:
    float Clamp(float v) const;
    void Set(float v, bool send);
    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
};

void DeclareSliderFields(FieldList<Slider>& f);

} // namespace engine
