/*
 * Carries a grey amount into the material key that the object's effects share.
 */
#include "ui_visuals/UIGrayscale.h"

#include "engine/data/Type.h"

KALVORA_TYPE(Kalvora::UIGrayscale, "Kalvora", engine::Behaviour);

namespace Kalvora {

void UIGrayscale::SetGrayScale(int32_t value) {
    if (grayscale == value) {
        return;
    }
    grayscale = value;
    UpdateMaterialKey();
}

void UIGrayscale::UpdateMaterialKey() {
    WriteMaterialKey(*this, materialEffect_, [this](UIEffectMaterialKey& key) {
        key.grayscale = uint8_t(uint32_t(grayscale) & 0xffu);
    });
}

void UIGrayscale::OnDestroy() {
    UIMaterialEffect* effect = materialEffect_.get();
    // Uses only the effect found by an earlier write, so destruction adds no component. Working on
    // a copy of the current key keeps the fields other writers put there.
    if (!effect) return;
    UIEffectMaterialKey key = effect->MaterialKey();
    key.grayscale = 0;
    effect->SetMaterialKey(key);
    effect->SetMaterialDirty();
}

void UIGrayscale::DeclareFields(engine::FieldList<UIGrayscale>& f) {
    f.Add("grayscale", &UIGrayscale::grayscale);
}

} // namespace Kalvora
