#pragma once
// One atlas for a set of textures, cached by the set's names: the same names (in any order)
// give the same atlas while it lives. The cache holds the atlas weakly, so an atlas nobody
// uses any more is packed again on the next request.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ListComparer.h"
#include "core/Singleton.h"
#include "engine/assets/Texture.h"
#include "engine/math/Rect.h"

namespace Kalvora {

class TextureCombiner : public Singleton<TextureCombiner> {
  public:
    using TextureList = std::vector<std::shared_ptr<engine::Texture2D>>;
    using RectArray = std::shared_ptr<const std::vector<engine::Rect>>;

    static constexpr int kMaxAtlasSize = 4096;
    static constexpr const char* kAtlasName = "Combined Atlas";

    // The atlas of the textures and, per texture in the given order, its rectangle in 0..1
    // coordinates. The rectangle array is shared with the cache: callers never change it. A
    // cache hit with the names in another order gets its rectangles in the caller's order.
    // No textures, a missing texture or a failed packing log an error and give no atlas and
    // no rectangles.
    void Combine(const TextureList& textures, std::shared_ptr<engine::Texture2D>& atlas, RectArray& rects);

    // Atlases packed so far (tests and benchmarks tell hits from misses by it).
    int packedCount() const { return packed_; }
    size_t cacheSize() const { return atlasCache.size(); }

  private:
    struct AtlasCacheEntry {
        engine::Ref<engine::Texture2D> atlas;
        // The names in the order of the call that packed the atlas, which the rectangles follow.
        std::vector<std::string> order;
        RectArray rects;
    };
    // The rectangles for the caller's order of the packed names.
    static RectArray InCallerOrder(const AtlasCacheEntry& entry, const TextureList& textures);

    std::unordered_map<std::vector<std::string>, AtlasCacheEntry, ListComparer<std::string>,
                       ListComparer<std::string>>
        atlasCache;
    std::vector<std::string> keyScratch;
    int packed_ = 0;
};

} // namespace Kalvora
