#pragma once
// Opens the bench on a quick triple tap on a configured spot or a press of a hot key, and
// flashes the spots (white as a hint, red after a new error).
#include <memory>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/data/Field.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace Kalvora {

class DiagnosticsHotspot {
  public:
    // Spots in units of the larger screen side, from the top left, y down.
    std::vector<engine::KeyCode> hotKeys;
    std::vector<engine::Rect> hotSpots;

    bool ShouldOpen();
    void FlashHint();
    void FlashError();
    bool IsSpotTapped() const;
    void DrawSpots(const engine::Color& color);
    static engine::Rect ToScreenRect(const engine::Rect& r);

    int tapCount() const { return tapCount_; }
    static void DeclareFields(engine::FieldList<DiagnosticsHotspot>& f);

  private:
    float lastTapTime_ = 0;
    int tapCount_ = 0;
    engine::Ref<engine::Texture2D> spotTexture_;
};

} // namespace Kalvora
