#include "ui_visuals/UIGrayscale.h"

#include "engine/data/Type.h"

KALVORA_TYPE(Kalvora::UIGrayscale, "Kalvora", engine::Behaviour);

namespace Kalvora {

void UIGrayscale::SetGrayScale(int32_t value) {
    if (grayscale == value) {
        return;
    }
    grayscale = value;
}

void UIGrayscale::DeclareFields(engine::FieldList<UIGrayscale>& f) {
    f.Add("grayscale", &UIGrayscale::grayscale);
}

} // namespace Kalvora
