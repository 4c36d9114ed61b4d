/*
 * Records which text graphics draw with which font and tells them, and any listeners, that the
 * font's atlas changed. The state is one registry shared by the static methods, built on first
 * use. RaiseFontTextureRebuilt and RebuildForFont are separate steps that the caller runs one
 * after the other. Both call code that may change the registry in the middle of the walk, so each
 * guards its loop against that.
 */
#include "engine/ui/FontUpdateTracker.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/assets/Font.h"

namespace engine {

namespace {

struct Listener {
    int id;
    FontUpdateTracker::FontListener fn;
};

struct Registry {
    // Keyed by instance id: ids are never reused, so a freed font cannot alias a new one.
    std::unordered_map<int, std::vector<ITextGraphic*>> texts;
    std::vector<Listener> listeners;
    // Starts at 1, so the 0 returned for an empty listener is never a real id.
    int nextListenerId = 1;
    // Depth of nested raises. Above 0, removed listeners stay in the vector with a null fn, so the
    // indices of a running loop do not shift.
    int raising = 0;
};

Registry& R() {
    static Registry registry;
    return registry;
}

bool Contains(const std::vector<ITextGraphic*>& list, const ITextGraphic* text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

} // namespace

void FontUpdateTracker::TrackText(ITextGraphic* text, const Font* font) {
    if (!text || !font) return;
    auto& list = R().texts[font->GetInstanceID()];
    if (!Contains(list, text)) list.push_back(text);
}

void FontUpdateTracker::UntrackText(ITextGraphic* text, const Font* font) {
    if (!text || !font) return;
    auto& texts = R().texts;
    auto it = texts.find(font->GetInstanceID());
    if (it == texts.end()) return;
    std::erase(it->second, text);
    // Empty lists are erased, so the map does not gather entries for fonts without texts.
    if (it->second.empty()) texts.erase(it);
}

void FontUpdateTracker::RebuildForFont(const Font* font) {
    if (!font) return;
    const int key = font->GetInstanceID();
    auto it = R().texts.find(key);
    if (it == R().texts.end()) return;
    // A text's rebuild may track or untrack texts, so walk a copy and re-check each entry.
    const std::vector<ITextGraphic*> snapshot = it->second;
    for (ITextGraphic* text : snapshot) {
        // Looked up again on each step, because the previous text may have erased the entry.
        // Contains compares addresses only, so a text that has untracked itself and gone is not
        // dereferenced.
        auto live = R().texts.find(key);
        if (live == R().texts.end()) return;
        if (Contains(live->second, text)) text->FontTextureChanged();
    }
}

std::size_t FontUpdateTracker::TrackedTextCount(const Font* font) {
    if (!font) return 0;
    auto it = R().texts.find(font->GetInstanceID());
    return it == R().texts.end() ? 0 : it->second.size();
}

int FontUpdateTracker::AddFontTextureRebuiltListener(FontListener listener) {
    if (!listener) return 0;
    const int id = R().nextListenerId++;
    R().listeners.push_back({id, std::move(listener)});
    return id;
}

void FontUpdateTracker::RemoveFontTextureRebuiltListener(int id) {
    auto& listeners = R().listeners;
    for (auto& l : listeners)
        if (l.id == id) l.fn = nullptr;
    if (R().raising == 0) std::erase_if(listeners, [](const Listener& l) { return !l.fn; });
}

void FontUpdateTracker::RaiseFontTextureRebuilt(Font* font) {
    auto& r = R();
    const std::size_t count = r.listeners.size();
    ++r.raising;
    try {
        for (std::size_t i = 0; i < count; ++i) {
            // A copy: a listener may add listeners and move the vector under the call.
            if (r.listeners[i].fn) {
                // The copy also lets a listener remove itself: the stored fn becomes null while
                // this one still runs.
                auto fn = r.listeners[i].fn;
                fn(font);
            }
        }
    } catch (...) {
        // Without this a throwing listener would leave the count above 0 and nothing would be
        // erased again. Listeners nulled meanwhile stay until a later removal or raise clears
        // them.
        --r.raising;
        throw;
    }
    if (--r.raising == 0) std::erase_if(r.listeners, [](const Listener& l) { return !l.fn; });
}

std::size_t FontUpdateTracker::FontTextureRebuiltListenerCount() {
    return std::size_t(std::count_if(R().listeners.begin(), R().listeners.end(),
                                     [](const Listener& l) { return bool(l.fn); }));
}

void FontUpdateTracker::Reset() {
    R().texts.clear();
    R().listeners.clear();
    R().raising = 0; // ids keep counting: a stale id must not remove a newer listener
}

} // namespace engine
