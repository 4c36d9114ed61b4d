/*
 * Turns clipping on for one graphic through a private material copy: GetModifiedMaterial refreshes
 * or replaces that copy, and OnDestroy drops it, then has the graphic ask again.
 */
#include "ui_visuals/UIClipModifier.h"

#include "engine/data/Type.h"
#include "engine/ui/Graphic.h"

KALVORA_TYPE(Kalvora::UIClipModifier, "Kalvora", engine::UIBehaviour);

namespace Kalvora {

engine::Material* UIClipModifier::GetModifiedMaterial(engine::Material* baseMaterial) {
    if (!baseMaterial) return nullptr;
    if (copy_ && copiedFrom_.get() == baseMaterial) {
        copy_->SetShader(baseMaterial->shader());
        copy_->CopyPropertiesFromMaterial(*baseMaterial);
    } else {
        if (copy_) engine::Object::DestroyImmediate(copy_.get());
        copy_ = engine::New<engine::Material>(*baseMaterial);
        copy_->SetHideFlags(engine::HideFlags::DontSave);
        copiedFrom_ = baseMaterial;
    }
    // Has to come after the copying above, which brings the base material's keywords and would
    // drop this one.
    copy_->EnableKeyword("ENABLE_UI_CLIP");
    return copy_.get();
}

void UIClipModifier::OnDestroy() {
    if (copy_) engine::Object::DestroyImmediate(copy_.get());
    copy_.reset();
    // The graphic goes back to a material without the copy.
    if (auto* g = GetComponent<engine::Graphic>()) g->SetMaterialDirty();
}

} // namespace Kalvora
