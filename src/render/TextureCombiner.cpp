/*
 * Packs textures into one atlas and remembers the result under their sorted names. Combine checks
 * the list, builds the key in keyScratch, and then either answers from atlasCache or packs and
 * stores a new entry. InCallerOrder rearranges cached rectangles for the current call. keyScratch
 * is a member reused between calls, so two calls must not overlap.
 */
#include "render/TextureCombiner.h"

#include <algorithm>

#include "core/LogSystem.h"

namespace Kalvora {

namespace {
const LoggerPtr& CombinerLogger() {
    static const LoggerPtr logger = LogSystem::GetLogger("TextureCombiner");
    return logger;
}
} // namespace

// Requires the same names with the same counts as the entry, which the matching key ensures;
// otherwise the inner search would run past the end. For a packed order a, b, a and a request a,
// a, b, the result takes rectangles 0, 2, 1.
TextureCombiner::RectArray TextureCombiner::InCallerOrder(const AtlasCacheEntry& entry,
                                                          const TextureList& textures) {
    const auto& order = entry.order;
    bool same = order.size() == textures.size();
    for (size_t i = 0; same && i < order.size(); ++i)
        same = order[i] == textures[i]->name();
    // The usual order shares the cached array without building a new one.
    if (same) return entry.rects;
    // Equal names are matched in the order they occur.
    std::vector<bool> used(order.size(), false);
    auto rects = std::make_shared<std::vector<engine::Rect>>();
    rects->reserve(textures.size());
    for (const auto& t : textures) {
        size_t j = 0;
        while (used[j] || order[j] != t->name())
            ++j;
        used[j] = true;
        rects->push_back((*entry.rects)[j]);
    }
    return rects;
}

void TextureCombiner::Combine(const TextureList& textures, std::shared_ptr<engine::Texture2D>& atlas,
                              RectArray& rects) {
    atlas = nullptr;
    rects = nullptr;
    if (textures.empty()) {
        CombinerLogger()->LogError("Combine needs at least one texture.");
        return;
    }
    for (size_t i = 0; i < textures.size(); ++i)
        if (!engine::IsAlive(textures[i].get())) {
            CombinerLogger()->LogError("Combine: texture {0} is missing.", int(i));
            return;
        }

    keyScratch.clear();
    for (const auto& t : textures)
        keyScratch.push_back(t->name());
    // Sorting gives a, b and b, a the same key. Duplicates stay, so a, a is a different key from
    // a.
    std::sort(keyScratch.begin(), keyScratch.end());

    if (auto it = atlasCache.find(keyScratch); it != atlasCache.end()) {
        if (auto alive = it->second.atlas.lock()) {
            atlas = std::move(alive);
            rects = InCallerOrder(it->second, textures);
            keyScratch.clear();
            return;
        }
        // The atlas has expired, so its rectangles are useless and the set is packed afresh below.
        atlasCache.erase(it);
    }

    const auto& first = *textures.front();
    auto made = std::make_shared<engine::Texture2D>(1, 1, first.format(), first.mipmapCount() > 0);
    made->SetName(kAtlasName);
    made->SetHideFlags(engine::HideFlags::DontSave);
    std::vector<const engine::Texture2D*> sources;
    sources.reserve(textures.size());
    for (const auto& t : textures)
        sources.push_back(t.get());
    auto packed = made->PackTextures(sources, 0, kMaxAtlasSize, true);
    if (!packed) {
        CombinerLogger()->LogError("Combine: packing {0} textures into one atlas failed.",
                                   int(textures.size()));
        keyScratch.clear();
        return;
    }
    ++packed_;
    AtlasCacheEntry entry;
    entry.atlas = made;
    entry.order.reserve(textures.size());
    // Taken from the caller's list, not from the sorted key, because the rectangles come back in
    // the order of sources.
    for (const auto& t : textures)
        entry.order.push_back(t->name());
    entry.rects = std::make_shared<const std::vector<engine::Rect>>(std::move(*packed));
    rects = entry.rects;
    // The key is copied in, which leaves keyScratch free to be cleared and reused.
    atlasCache.insert_or_assign(keyScratch, std::move(entry));
    atlas = std::move(made);
    keyScratch.clear();
}

} // namespace Kalvora
