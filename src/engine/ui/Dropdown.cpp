/*
 * Keeps the chosen index valid while the option list changes. Every change of options or value
 * ends in Set, which clamps the index, refreshes the caption and raises the event only if the
 * index moved. Enabling just redraws the caption.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

namespace engine {

void Dropdown::OptionData::DeclareFields(FieldList<OptionData>& f) {
    f.Add("text", &OptionData::text).Add("image", &OptionData::image);
}

void DeclareDropdownFields(FieldList<Dropdown>& f) {
    // Value is clamped against the options held at that moment, so options have to be set before
    // it.
    f.Add("captionText", &Dropdown::captionText)
        .Add("captionImage", &Dropdown::captionImage)
        .Property("options", &Dropdown::options, &Dropdown::SetOptions)
        .Property("value", &Dropdown::value, &Dropdown::SetValueWithoutNotify);
}

int Dropdown::Clamp(int v) const {
    if (options_.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::Set(int v, bool send) {
    const int held = Clamp(v);
    // Without options there is nothing to choose: the index rests at 0 silently.
    if (held == value_ || options_.empty()) {
        value_ = held;
        RefreshShownValue();
        return;
    }
    // Stored and shown before the event, so listeners read the new state. With index 4 and the
    // list replaced by three options, Clamp gives 2 and listeners get 2.
    value_ = held;
    RefreshShownValue();
    if (send) onValueChanged.Invoke(value_);
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    Set(value_, true);
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    Set(value_, true);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts)
        options_.push_back({t, nullptr});
    Set(value_, true);
}

void Dropdown::ClearOptions() {
    options_.clear();
    Set(value_, true);
}

void Dropdown::RefreshShownValue() {
    // The index is in range here because Set stores the clamped value before it refreshes.
    const OptionData* shown = options_.empty() ? nullptr : &options_[static_cast<size_t>(value_)];
    if (auto* text = captionText.get()) text->SetText(shown ? shown->text : std::string());
    if (auto* image = captionImage.get()) {
        image->SetSprite(shown ? shown->image : nullptr);
    }
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

} // namespace engine
