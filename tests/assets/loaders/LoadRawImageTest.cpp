// The pooled-texture loaders: when an identity applies, references given back on every
// change, stale and failed arrivals, native size and aspect ratio.
#include <gtest/gtest.h>

#include "assets/LoadRawImage.h"
#include "assets/loaders/LoadersTestSupport.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RatioFitter.h"

namespace {

using Kalvora::AssetID;
using kalvora::test::LoadersFixture;

class LoadRawImageTest : public LoadersFixture {
  protected:
    // Steps until the raw image shows something (bounded).
    bool StepUntilShown(engine::RawImage* image) {
        return StepFor([&] { return image->texture() != nullptr; });
    }
};

// The two loaders as one interface for the table below.
struct Loader {
    Kalvora::PooledRawImageLoader* component;
    std::function<void(const AssetID&)> set;
};

Loader MakeLoader(engine::RawImage* image, bool game, bool sync, bool realtimeUnload) {
    if (game) {
        auto* l = image->gameObject()->AddComponent<Game::LoadRawImage>();
        l->isSync = sync;
        l->isRealtimeUnload = realtimeUnload;
        return {l, [l](const AssetID& id) { l->SetAsset(id); }};
    }
    auto* l = image->gameObject()->AddComponent<Kalvora::LoadRawImage>();
    l->SetIsSync(sync);
    return {l, [l](const AssetID& id) { l->SetAsset(id); }};
}

TEST_F(LoadRawImageTest, IdentityChangesApplyWhenTheirFormSaysAndGiveEveryReferenceBack) {
    struct Row {
        const char* name;
        bool game;
        bool sync;
        bool inWrite;        // the change happens inside the write
        bool realtimeUnload; // a texture given back leaves the pool at once
    };
    const Row rows[] = {{"Kalvora async", false, false, false, false},
                        {"Kalvora sync", false, true, true, false},
                        {"Game async", true, false, false, false},
                        {"Game sync waits for the frame", true, true, false, false},
                        {"Game realtime unload", true, false, false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* image = MakeImage();
        auto loader = MakeLoader(image, row.game, row.sync, row.realtimeUnload);
        EXPECT_FALSE(image->enabled()) << "disabled until a texture arrives";

        // The same identity written twice before the frame loads once.
        loader.set(AssetID("textures", "t0.png"));
        loader.set(AssetID("textures", "t0.png"));
        EXPECT_EQ(image->texture() != nullptr, row.inWrite);
        ASSERT_TRUE(StepUntilShown(image));
        EXPECT_TRUE(image->enabled());
        EXPECT_EQ(TextureRefs("t0.png"), 1);

        loader.set(AssetID("textures", "t1.png"));
        ASSERT_TRUE(StepFor([&] {
            return TextureRefs("t1.png") == 1 && image->texture() != nullptr &&
                   loader.component->HeldTexture().get() == image->texture();
        }));
        EXPECT_EQ(TextureRefs("t0.png"), 0);
        auto& pool = Kalvora::TexturePool::Instance();
        EXPECT_EQ(pool.FindEntry(pool.Normalise(AssetID("textures", "t0.png"))) == nullptr,
                  row.realtimeUnload);

        // An empty identity gives the reference back and clears the picture; the raw image
        // keeps its enabled state. Back to the identity, the pool is asked again.
        loader.set(AssetID());
        if (!row.inWrite) Step();
        EXPECT_EQ(image->texture(), nullptr);
        EXPECT_TRUE(image->enabled());
        EXPECT_EQ(TextureRefs("t1.png"), 0);
        loader.set(AssetID("textures", "t1.png"));
        ASSERT_TRUE(StepUntilShown(image));
        EXPECT_EQ(TextureRefs("t1.png"), 1);

        engine::Object::Destroy(image->gameObject());
        Step();
        EXPECT_EQ(TextureRefs("t1.png"), 0);
    }
}

TEST_F(LoadRawImageTest, AStaleArrivalIsGivenBackAndAFailureIsShownAsNothing) {
    auto* image = MakeImage();
    auto* loader = image->gameObject()->AddComponent<Kalvora::LoadRawImage>();
    loader->SetAsset(AssetID("textures", "t0.png"));
    Step(); // the load of t0 starts in this frame's update
    ASSERT_EQ(image->texture(), nullptr) << "t0 must still be loading for this test";
    loader->SetIsSync(true);
    loader->SetAsset(AssetID("textures", "t2.png"));
    auto& pool = Kalvora::TexturePool::Instance();
    ASSERT_TRUE(StepFor([&] { return pool.QueuedCount() == 0 && pool.LoadingCount() == 0; }));
    EXPECT_EQ(loader->ShownAsset(), AssetID("textures", "t2.png"));
    EXPECT_EQ(TextureRefs("t0.png"), 0) << "the stale t0 went back to the pool";
    EXPECT_EQ(TextureRefs("t2.png"), 1);

    ClearLog();
    loader->SetAsset(AssetID("textures", "missing.png"));
    Step(3);
    EXPECT_TRUE(LogContains("Load raw texture textures: missing.png failed."))
        << testing::PrintToString(LogLines());
    EXPECT_EQ(image->texture(), nullptr);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(TextureRefs("t2.png"), 0);
}

TEST_F(LoadRawImageTest, NativeSizeAndAspectRatioFollowTheArrivedTexture) {
    auto* image = MakeImage();
    auto* rect = dynamic_cast<engine::RectTransform*>(image->transform());
    auto* fitter = image->gameObject()->AddComponent<engine::AspectRatioFitter>();
    fitter->SetAspectRatio(0.25f);
    auto* loader = image->gameObject()->AddComponent<Kalvora::LoadRawImage>();
    loader->SetAutoFitNativeSize(true);
    loader->SetAutoUpdateAspectRatio(true);
    loader->SetIsSync(true);
    loader->SetAsset(AssetID("textures", "t3.png"));
    ASSERT_TRUE(StepUntilShown(image));
    EXPECT_EQ(rect->sizeDelta(), engine::Vector2(2, 2));
    EXPECT_FLOAT_EQ(fitter->aspectRatio(), 1.0f);

    // Without the flags nothing is touched.
    rect->SetSizeDelta({50, 60});
    fitter->SetAspectRatio(0.25f);
    loader->SetAutoFitNativeSize(false);
    loader->SetAutoUpdateAspectRatio(false);
    loader->SetAsset(AssetID("textures", "t4.png"));
    ASSERT_TRUE(StepFor([&] { return TextureRefs("t4.png") == 1; }));
    EXPECT_EQ(rect->sizeDelta(), engine::Vector2(50, 60));
    EXPECT_FLOAT_EQ(fitter->aspectRatio(), 0.25f);
    loader->SetNativeSize("ignored");
    EXPECT_EQ(rect->sizeDelta(), engine::Vector2(2, 2));
}

} // namespace
