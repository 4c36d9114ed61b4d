/*
 * Holds a slider's value inside its range: the value and range setters lead to Set, which clamps
 * the number, compares it with the held one and notifies listeners on request.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DeclareSliderFields(FieldList<Slider>& f) {
    // With value last, fields applied in this order clamp it to the new range; applied first, 5
    // for a 0..10 slider would be cut to the default maximum of 1.
    f.Property("minValue", &Slider::minValue, &Slider::SetMinValue)
        .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .Property("value", &Slider::value, &Slider::SetValueWithoutNotify);
}

float Slider::Clamp(float v) const {
    if (!(min_ < max_)) return min_;
    // std::clamp lets NaN through, and a held NaN never equals itself, so Set would find a change
    // each time.
    if (std::isnan(v)) v = min_;
    v = std::clamp(v, min_, max_);
    // Rounding may leave a fractional end of the range: clamp again.
    if (whole_) v = std::clamp(std::round(v), min_, max_);
    return v;
}

void Slider::Set(float v, bool send) {
    const float held = Clamp(v);
    if (held == value_) return;
    // Stored before the event, so a listener that reads value() gets the new number.
    value_ = held;
    if (send) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (!(min_ < max_)) return 0.0f;
    return (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(min_ + std::clamp(t, 0.0f, 1.0f) * (max_ - min_));
}

void Slider::SetMinValue(float v) {
    if (min_ == v) return;
    min_ = v;
    Set(value_, true);
}
void Slider::SetMaxValue(float v) {
    if (max_ == v) return;
    max_ = v;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool whole) {
    if (whole_ == whole) return;
    whole_ = whole;
    Set(value_, true);
}

} // namespace engine
