#pragma once
// The engine UI's registry of text graphics per font, and the engine's font-atlas-rebuilt
// event. A text graphic registers with the font it draws with; when the font's glyph atlas
// changes, RebuildForFont tells each of those texts to rebuild its mesh.
//
// Main thread only (text generation and the UI run there). Registrations hold raw pointers:
// a text graphic untracks itself before it goes away.
#include <cstddef>
#include <functional>

namespace engine {

class Font;

// What the registry needs of a UI text graphic; the UI text classes implement it.
class ITextGraphic {
  public:
    virtual ~ITextGraphic() = default;
    // The font's atlas changed: the text rebuilds its mesh.
    virtual void FontTextureChanged() = 0;
};

class FontUpdateTracker {
  public:
    // Registering a text twice with one font keeps one entry; a null text or font is ignored.
    static void TrackText(ITextGraphic* text, const Font* font);
    static void UntrackText(ITextGraphic* text, const Font* font);
    // Calls FontTextureChanged on every text of the font, in registration order. A text that
    // is untracked by an earlier text's rebuild is skipped; texts tracked meanwhile wait for
    // the next rebuild. An error raised by a text reaches the caller and ends the walk.
    static void RebuildForFont(const Font* font);
    static std::size_t TrackedTextCount(const Font* font);

    // The font-atlas-rebuilt event, raised by text generation after it grew a font's atlas.
    using FontListener = std::function<void(Font* font)>;
    static int AddFontTextureRebuiltListener(FontListener listener);
    // Removing an unknown id does nothing.
    static void RemoveFontTextureRebuiltListener(int id);
    // Calls every listener in the order they were added; listeners added meanwhile are not
    // called this time, removed ones are not called any more.
    static void RaiseFontTextureRebuilt(Font* font);
    static std::size_t FontTextureRebuiltListenerCount();

    // Tests: forgets every text and listener.
    static void Reset();
};

} // namespace engine
