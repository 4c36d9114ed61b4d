#pragma once
// Collects the fonts whose glyph atlas the engine rebuilt and, when refreshing is on, has
// the engine UI rebuild every text using them, at most once a second of game time.
//
//   FontTextureReBuild::Instance().isOpen = true;   // the application root, on creation
//   FontTextureReBuild::Instance().Update();        // the application root, every frame
//
// Main thread only: the engine raises the atlas event during text generation there.
#include <cstddef>
#include <vector>

#include "core/Singleton.h"
#include "engine/scene/Object.h"

namespace engine {
class Font;
}

namespace Kalvora {

class FontTextureReBuild : public Singleton<FontTextureReBuild> {
  public:
    FontTextureReBuild();
    // Only tests destroy the instance; the process-wide one keeps its subscription.
    ~FontTextureReBuild();
    FontTextureReBuild(const FontTextureReBuild&) = delete;
    FontTextureReBuild& operator=(const FontTextureReBuild&) = delete;

    bool isOpen = false;       // fonts are collected only while on
    bool isCanRefresh = false; // the rebuild pass runs only while both are on

    void SetIsOpen(bool open) { isOpen = open; }
    void SetCanRefresh(bool canRefresh) { isCanRefresh = canRefresh; }

    // With both switches on, a font collected and more than 1.0 s of game time since the
    // last pass: rebuilds the texts of each collected font, stamps the time and empties the
    // set. An error from a rebuild reaches the caller after the stamp and the emptying.
    void Update();

    float lastRefrechTime() const { return lastRefrechTime_; }
    std::size_t DirtyFontCount() const { return dirtyFontSet_.size(); }
    bool IsDirty(const engine::Font* font) const;

  private:
    void OnFontTextureRebuilt(engine::Font* font);

    void (*fontRebuildOperation_)(const engine::Font*) = nullptr;
    int listenerId_ = 0;
    float lastRefrechTime_ = 0;
    // Insertion order, each font once; the pass walks a swapped-out copy (kept to reuse its
    // storage) so that fonts collected during the pass wait for the next one.
    std::vector<engine::Ref<engine::Font>> dirtyFontSet_;
    std::vector<engine::Ref<engine::Font>> passFonts_;
};

} // namespace Kalvora
