// The game's layer table over the engine's layer names.
#include <gtest/gtest.h>

#include "engine/render/LayerNames.h"
#include "render/GameLayers.h"
#include "support/FrameworkFixture.h"

namespace {

// Layer names and the ids cached from them are static, so both are cleared on either side of a
// test.
class Layers : public kalvora::test::FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        engine::LayerMask::ResetForTest();
        GameLayers::ResetForTest();
        EditorSupport::ResetForTest();
    }
    void TearDown() override {
        engine::LayerMask::ResetForTest();
        GameLayers::ResetForTest();
        EditorSupport::ResetForTest();
        FrameworkFixture::TearDown();
    }
};

TEST_F(Layers, CachedLookupsMissingLayersAndTheWalkableMask) {
    // Named before the first query, since a lookup result is kept once made, even a -1.
    engine::LayerMask::SetLayerName(9, "Walkable");
    EXPECT_EQ(GameLayers::Default(), 0);
    // The default layer is answered without asking the engine, so the count is still 0.
    EXPECT_EQ(engine::LayerMask::lookups(), 0);
    EXPECT_EQ(GameLayers::Water(), 4);
    EXPECT_EQ(GameLayers::Water(), 4);
    EXPECT_EQ(engine::LayerMask::lookups(), 1);
    EXPECT_EQ(GameLayers::UIEffect2(), -1);
    engine::LayerMask::SetLayerName(20, "UIEffect2"); // too late: -1 is kept
    EXPECT_EQ(GameLayers::UIEffect2(), -1);
    EXPECT_EQ(engine::LayerMask::lookups(), 2);
    // The mask is the bit of layer 9: 1 << 9 = 512.
    EXPECT_EQ(EditorSupport::LayerMask::Walkable(), 512);
    EXPECT_EQ(GameLayers::Walkable(), 9);
}

TEST_F(Layers, AMissingWalkableGivesTheBitOfLayer31) {
    EXPECT_EQ(EditorSupport::LayerDefine::Walkable(), -1);
    // The missing layer's -1 is used as a shift count, of which the low five bits give 31. The
    // result is therefore a mask with one real layer in it, not an empty one.
    EXPECT_EQ(EditorSupport::LayerMask::Walkable(), int(1u << 31));
    EXPECT_STREQ(EditorSupport::LayerName::Walkable, "Walkable");
}

} // namespace
