#pragma once
// Shows its graphic in grey: 0 is full colour, 255 fully grey. The UI toolkit's gray bind and
// button transition write the amount; the shared UI effect material carries it.
//
// GrayScale stores the integer as written; the key takes its low 8 bits (256 gives 0, 300
// gives 44, -1 gives 255). The key part is written at creation and on every change, and
// cleared when the component is destroyed; enabling or disabling changes nothing.
#include <cstdint>

#include "engine/data/Field.h"
#include "engine/scene/Component.h"
#include "ui_visuals/UIEffectMaterial.h"

namespace Kalvora {

class UIGrayscale : public engine::Behaviour {
  public:
    int32_t GrayScale() const { return grayscale; }
    // An equal value does nothing.
    void SetGrayScale(int32_t value);

    void Awake() override { UpdateMaterialKey(); }
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList<UIGrayscale>& f);

    int32_t grayscale = 0;

  private:
    void UpdateMaterialKey();
    engine::Ref<UIMaterialEffect> materialEffect_;
};

} // namespace Kalvora
