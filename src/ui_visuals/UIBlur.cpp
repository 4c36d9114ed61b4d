#include "ui_visuals/UIBlur.h"

#include <climits>
#include <cmath>

#include "engine/data/Type.h"

KALVORA_TYPE(Kalvora::UIBlur, "Kalvora", engine::Behaviour);

namespace Kalvora {

float UIBlur::KeyBlur(float value) {
    // Clamped before the cut: converting NaN or an out-of-range float to an integer is undefined.
    if (!(value > 0)) return 0;
    double clamped = std::fmin(double(value), double(INT_MAX));
    return float(static_cast<int32_t>(clamped));
}

void UIBlur::SetBlur(float value) {
    if (blur == value) return;
    blur = value;
    UpdateMaterialKey();
}

void UIBlur::UpdateMaterialKey() {
    WriteMaterialKey(*this, materialEffect_, [this](UIEffectMaterialKey& key) { key.blur = KeyBlur(blur); });
}

void UIBlur::DeclareFields(engine::FieldList<UIBlur>& f) {
    f.Add("blur", &UIBlur::blur);
}

} // namespace Kalvora
