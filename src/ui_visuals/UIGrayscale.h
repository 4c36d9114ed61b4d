#pragma once
// Shows its graphic in grey: 0 is full colour, 255 fully grey. The UI toolkit's gray bind and
// button transition write the amount; the shared UI effect material carries it.
#include <cstdint>

#include "engine/data/Field.h"
#include "engine/scene/Component.h"

namespace Kalvora {

class UIGrayscale : public engine::Behaviour {
  public:
    int32_t GrayScale() const { return grayscale; }
    // An equal value does nothing.
    void SetGrayScale(int32_t value);

    static void DeclareFields(engine::FieldList<UIGrayscale>& f);

    int32_t grayscale = 0;
};

} // namespace Kalvora
