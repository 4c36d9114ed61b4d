/*
 * Queues the fonts reported by the engine's atlas event and has their texts rebuilt from Update.
 * The event handler only records the font, so a font reported many times between two passes costs
 * one rebuild.
 */
#include "ui_visuals/FontTextureReBuild.h"

#include <algorithm>

#include "engine/assets/Font.h"
#include "engine/runtime/Time.h"
#include "engine/ui/FontUpdateTracker.h"

namespace Kalvora {

FontTextureReBuild::FontTextureReBuild() : fontRebuildOperation_(&engine::FontUpdateTracker::RebuildForFont) {
    listenerId_ = engine::FontUpdateTracker::AddFontTextureRebuiltListener(
        [this](engine::Font* font) { OnFontTextureRebuilt(font); });
}

FontTextureReBuild::~FontTextureReBuild() {
    // The listener captures this, so it must not outlive the object.
    engine::FontUpdateTracker::RemoveFontTextureRebuiltListener(listenerId_);
}

bool FontTextureReBuild::IsDirty(const engine::Font* font) const {
    if (!font) return false;
    const int id = font->GetInstanceID();
    return std::any_of(dirtyFontSet_.begin(), dirtyFontSet_.end(),
                       [id](const auto& f) { return f.id() == id; });
}

void FontTextureReBuild::OnFontTextureRebuilt(engine::Font* font) {
    if (!isOpen || !engine::IsAlive(font) || IsDirty(font)) return;
    dirtyFontSet_.emplace_back(font);
}

void FontTextureReBuild::Update() {
    // Turning a switch off drops nothing: fonts already queued wait here until both are on.
    if (!isOpen || !isCanRefresh) return;
    if (dirtyFontSet_.empty()) return;
    const float now = engine::Time::time();
    // A stamp of 5.0 holds the pass back at 6.0 and lets it run at 6.1.
    if (!(now - lastRefrechTime_ > 1.0f)) return;

    passFonts_.clear();
    passFonts_.swap(dirtyFontSet_);
    lastRefrechTime_ = now;
    try {
        for (const auto& font : passFonts_)
            if (const engine::Font* live = font.get())
                fontRebuildOperation_(live); // a destroyed font has no texts
    } catch (...) {
        passFonts_.clear();
        throw;
    }
    passFonts_.clear();
}

} // namespace Kalvora
