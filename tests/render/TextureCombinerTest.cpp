// The atlas cache by texture names: hits, orders, dead atlases and failures; packing
// invariants over a seeded random set.
#include <gtest/gtest.h>

#include <random>

#include "render/TextureCombiner.h"
#include "support/FrameworkFixture.h"

using namespace Kalvora;
using engine::Rect;
using engine::Texture2D;

namespace {

class Atlas : public kalvora::test::FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // The cache and the packing count live in the shared instance. The tests check exact
        // numbers, so each one has to start from zero.
        TextureCombiner::ResetForTest();
    }
    void TearDown() override {
        TextureCombiner::ResetForTest();
        FrameworkFixture::TearDown();
    }
    static std::shared_ptr<Texture2D> Tex(const std::string& name, int w, int h) {
        auto t = std::make_shared<Texture2D>(w, h, engine::TextureFormat::RGBA32, false);
        t->SetName(name);
        return t;
    }
    TextureCombiner& combiner() { return TextureCombiner::Instance(); }
};

TEST_F(Atlas, SameNamesHitTheCacheInAnyOrder) {
    auto a = Tex("a", 16, 16), b = Tex("b", 32, 8), c = Tex("c", 8, 24);
    std::shared_ptr<Texture2D> atlas, again, permuted;
    TextureCombiner::RectArray rects, rectsAgain, rectsPermuted;
    combiner().Combine({a, b, c}, atlas, rects);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->name(), "Combined Atlas");
    EXPECT_EQ(atlas->hideFlags(), engine::HideFlags::DontSave);
    EXPECT_FALSE(atlas->isReadable());

    combiner().Combine({a, b, c}, again, rectsAgain);
    EXPECT_EQ(again, atlas);
    // Compares the shared pointers and not the rectangles, so a hit in the same order must not
    // build a new array.
    EXPECT_EQ(rectsAgain, rects); // the very same array
    EXPECT_EQ(combiner().packedCount(), 1);

    // Other textures of the same names share the atlas; the rectangles follow the call.
    auto c2 = Tex("c", 8, 24);
    combiner().Combine({c2, a, b}, permuted, rectsPermuted);
    EXPECT_EQ(permuted, atlas);
    EXPECT_EQ(combiner().packedCount(), 1);
    ASSERT_EQ(rectsPermuted->size(), 3u);
    // The call order c2, a, b corresponds to entries 2, 0, 1 of the first call. c2 is another
    // object than c and is matched by its name alone.
    EXPECT_EQ((*rectsPermuted)[0], (*rects)[2]);
    EXPECT_EQ((*rectsPermuted)[1], (*rects)[0]);
    EXPECT_EQ((*rectsPermuted)[2], (*rects)[1]);
    EXPECT_EQ(combiner().cacheSize(), 1u);

    // The same name twice is two elements of the key: another atlas.
    std::shared_ptr<Texture2D> twice;
    TextureCombiner::RectArray rectsTwice;
    combiner().Combine({a, b, c, c2}, twice, rectsTwice);
    EXPECT_NE(twice, atlas);
    EXPECT_EQ(rectsTwice->size(), 4u);
    EXPECT_EQ(combiner().packedCount(), 2);
}

TEST_F(Atlas, ADeadAtlasIsPackedAgain) {
    auto a = Tex("a", 16, 16), b = Tex("b", 16, 16);
    std::shared_ptr<Texture2D> atlas;
    TextureCombiner::RectArray rects;
    combiner().Combine({a, b}, atlas, rects);
    // The shared pointer stays non-null after this, so the cache has to check that the texture
    // itself is alive and not just that its memory is still held.
    engine::Object::DestroyImmediate(atlas.get()); // destroyed, though still held here
    std::shared_ptr<Texture2D> second;
    combiner().Combine({a, b}, second, rects);
    ASSERT_TRUE(second);
    EXPECT_NE(second, atlas);
    EXPECT_EQ(combiner().packedCount(), 2);
    // Released by everyone: the cache does not keep it alive.
    const int id = second->GetInstanceID();
    // Both holders let go before the next call; a strong reference in the cache would give the old
    // atlas back. Ids are compared below because a new texture may get the freed address.
    second.reset();
    atlas.reset();
    combiner().Combine({b, a}, second, rects);
    EXPECT_NE(second->GetInstanceID(), id);
    EXPECT_EQ(combiner().packedCount(), 3);
    // The reversed order maps to the same key, so each repacking replaced the one entry.
    EXPECT_EQ(combiner().cacheSize(), 1u);
}

TEST_F(Atlas, NothingOrAFailedPackingGivesNoAtlas) {
    auto locked = Tex("locked", 4, 4);
    locked->Apply(false, true);
    auto huge = Tex("huge", 5000, 1);
    // The four lists are: no textures, a good one next to an unreadable one, one too wide to pack,
    // and a null entry. A single bad texture fails the whole call.
    for (const auto& textures :
         std::vector<TextureCombiner::TextureList>{{}, {Tex("a", 4, 4), locked}, {huge}, {nullptr}}) {
        // Both outputs start out filled, so the test shows that a failure clears them and does not
        // leave old results with the caller.
        std::shared_ptr<Texture2D> atlas = Tex("stale", 1, 1);
        TextureCombiner::RectArray rects = std::make_shared<const std::vector<Rect>>();
        ClearLog();
        combiner().Combine(textures, atlas, rects);
        EXPECT_FALSE(atlas);
        EXPECT_FALSE(rects);
        EXPECT_FALSE(ErrorLines().empty());
    }
    // Failures are neither cached nor counted, so the same names can be tried again later.
    EXPECT_EQ(combiner().cacheSize(), 0u);
    EXPECT_EQ(combiner().packedCount(), 0);
}

TEST_F(Atlas, FourEqualSquaresPinned) {
    std::shared_ptr<Texture2D> atlas;
    TextureCombiner::RectArray rects;
    combiner().Combine({Tex("d", 64, 64), Tex("c", 64, 64), Tex("b", 64, 64), Tex("a", 64, 64)}, atlas,
                       rects);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->width(), 128);
    EXPECT_EQ(atlas->height(), 128);
    // Each side is 64 / 128 = 0.5. Equal squares fill the lower row from the left and then the
    // upper one, in call order even though the names run backwards.
    const std::vector<Rect> expected = {
        {0, 0, 0.5f, 0.5f}, {0.5f, 0, 0.5f, 0.5f}, {0, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}};
    EXPECT_EQ(*rects, expected);
}

TEST_F(Atlas, RandomSetInvariants) {
    // The seed fixes the generator's sequence, but the standard leaves the distribution's method
    // open, so sizes can differ between standard libraries. That is why general rules are checked
    // here and not exact positions.
    std::mt19937 random(48);
    std::uniform_int_distribution<int> size(1, 300);
    TextureCombiner::TextureList textures;
    // The names wrap after 31, so t0 to t8 occur twice, usually with different sizes. Each
    // occurrence still needs a rectangle of its own.
    for (int i = 0; i < 40; ++i)
        textures.push_back(Tex("t" + std::to_string(i % 31), size(random), size(random)));
    std::shared_ptr<Texture2D> atlas;
    TextureCombiner::RectArray rects;
    combiner().Combine(textures, atlas, rects);
    ASSERT_TRUE(atlas);
    ASSERT_EQ(rects->size(), textures.size());
    const float w = float(atlas->width()), h = float(atlas->height());
    struct Pixels {
        int x0, y0, x1, y1;
    };
    std::vector<Pixels> placed;
    for (size_t i = 0; i < textures.size(); ++i) {
        const Rect& r = (*rects)[i];
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.xMax(), 1);
        EXPECT_LE(r.yMax(), 1);
        // Scaling back by the atlas size must give the original pixels, so no texture was shrunk
        // to fit.
        EXPECT_FLOAT_EQ(r.width * w, float(textures[i]->width()));
        EXPECT_FLOAT_EQ(r.height * h, float(textures[i]->height()));
        // The atlas sides are powers of two, so whole pixel positions survive the division and
        // multiplication exactly and the cast cuts nothing off.
        placed.push_back({int(r.x * w), int(r.y * h), int(r.x * w) + textures[i]->width(),
                          int(r.y * h) + textures[i]->height()});
    }
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const auto &p = placed[i], &q = placed[j];
            // The upper ends are exclusive, so neighbours may touch: 0 to 64 and 64 to 128 do not
            // overlap, since 64 < 64 is false.
            EXPECT_FALSE(p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1) << i << " overlaps " << j;
        }
    // Power-of-two sides.
    EXPECT_EQ(atlas->width() & (atlas->width() - 1), 0);
    // A power of two shares no bit with the number below it: 128 & 127 is 0, while 96 & 95 is 64.
    EXPECT_EQ(atlas->height() & (atlas->height() - 1), 0);
}

} // namespace
