#pragma once
// Blurs its graphic through the shared UI effect material. The key takes the distance cut to
// a whole number toward zero, negative values giving 0 (2.9 gives 2, 0.5 gives 0: no blur).
// NaN gives 0 and values beyond the 32-bit integer range are held at its top. Written at
// creation and on every change; destroying or disabling the component leaves the key as it is.
#include "engine/data/Field.h"
#include "engine/scene/Component.h"
#include "ui_visuals/UIEffectMaterial.h"

namespace Kalvora {

class UIBlur : public engine::Behaviour {
  public:
    float Blur() const { return blur; }
    // An equal value does nothing.
    void SetBlur(float value);

    void Awake() override { UpdateMaterialKey(); }

    // The key's whole blur distance for `value`.
    static float KeyBlur(float value);

    static void DeclareFields(engine::FieldList<UIBlur>& f);

    float blur = 0;

  private:
    void UpdateMaterialKey();
    engine::Ref<UIMaterialEffect> materialEffect_;
};

} // namespace Kalvora
