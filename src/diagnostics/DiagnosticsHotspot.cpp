/*
 * Polls input for the tap or key that opens the bench, and draws the same spots as pulsing tinted
 * rectangles. ShouldOpen tries the hot keys first, then IsSpotTapped, and keeps the tap count and
 * time between calls, so it should run once per frame: a second call in the same frame would count
 * one tap twice. Hit testing and drawing both go through ToScreenRect, so the area that flashes is
 * the area that reacts.
 */
#include "diagnostics/DiagnosticsHotspot.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/Gui.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"

namespace Kalvora {

void DiagnosticsHotspot::DeclareFields(engine::FieldList<DiagnosticsHotspot>& f) {
    f.Add("hotKeys", &DiagnosticsHotspot::hotKeys).Add("hotSpots", &DiagnosticsHotspot::hotSpots);
}

// One factor scales both axes, so a spot keeps its shape: 0.1 by 0.1 on a 1920x1080 screen becomes
// 192 by 192 pixels.
engine::Rect DiagnosticsHotspot::ToScreenRect(const engine::Rect& r) {
    float m = float(std::max(engine::Screen::width(), engine::Screen::height()));
    return engine::Rect(r.x * m, r.y * m, r.width * m, r.height * m);
}

namespace {
bool Inside(const engine::Rect& r, float x, float y) {
    return r.x <= x && x < r.x + r.width && r.y <= y && y < r.y + r.height;
}
} // namespace

bool DiagnosticsHotspot::IsSpotTapped() const {
    const float h = float(engine::Screen::height());
    auto hits = [&](float x, float y) {
        for (const engine::Rect& spot : hotSpots)
            if (Inside(ToScreenRect(spot), x, y)) return true;
        return false;
    };
    // Input positions have y running up while the spots have y running down, hence h - y here and
    // for the mouse.
    for (const engine::Touch& t : engine::Input::touches())
        if (t.phase == engine::TouchPhase::Ended && hits(t.position.x, h - t.position.y)) return true;
    if (engine::Input::GetMouseButtonUp(0)) {
        engine::Vector3 m = engine::Input::mousePosition();
        if (hits(m.x, h - m.y)) return true;
    }
    return false;
}

bool DiagnosticsHotspot::ShouldOpen() {
    for (engine::KeyCode key : hotKeys)
        if (engine::Input::GetKeyDown(key)) return true;
    if (!IsSpotTapped()) return false;
    const float now = engine::Time::unscaledTime();
    // Taps at 10.0, 10.3 and 10.6 s give counts of 0, 1 and 2, and the third opens; a gap of 0.5 s
    // or more starts again at 0.
    if (now - lastTapTime_ < 0.5f) {
        if (++tapCount_ >= 2) return true;
    } else {
        tapCount_ = 0;
    }
    lastTapTime_ = now;
    return false;
}

void DiagnosticsHotspot::FlashHint() {
    float t = engine::Time::time();
    // sin(t) exceeds 0.5 for a third of each cycle, so the spots are invisible the rest of the
    // time and peak at an alpha of 0.3.
    DrawSpots(engine::Color(1, 1, 1, std::clamp(std::sin(t) - 0.5f, 0.0f, 1.0f) * 0.6f));
}
void DiagnosticsHotspot::FlashError() {
    float t = engine::Time::time();
    DrawSpots(engine::Color(1, 0, 0, std::clamp(std::sin(4 * t) - 0.5f, 0.0f, 1.0f) * 0.6f));
}

void DiagnosticsHotspot::DrawSpots(const engine::Color& color) {
    if (!spotTexture_) spotTexture_ = engine::Ref<engine::Texture2D>(engine::Texture2D::whiteTexture());
    engine::Color saved = engine::GUI::color;
    engine::GUI::color = color;
    for (const engine::Rect& spot : hotSpots)
        engine::GUI::DrawTexture(ToScreenRect(spot), spotTexture_.get());
    engine::GUI::color = saved;
}

} // namespace Kalvora
