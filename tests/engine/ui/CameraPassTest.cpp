/*
 * Checks how the camera pass orders one frame: canvas update first, then each enabled camera by
 * rising depth, followed by its image hooks in component order. A recording hook notes its tag and
 * images, reads the canvas update counter and passes the image on with Blit. The test compares
 * these notes with the records kept by CameraPass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/render/CameraPass.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// Points to a vector local to the test, so it must be null again before that vector goes away; the
// hook records nothing while it is null.
std::vector<std::string>* gSeen = nullptr;
uint64_t gUpdatesAtHook = 0;

class Hook : public Behaviour, public IImageHook {
  public:
    std::shared_ptr<Material> material;
    std::string tag;
    void OnRenderImage(const RenderImage& source, const RenderImage& destination) override {
        if (gSeen) gSeen->push_back(tag + ":" + source.Name() + "->" + destination.Name());
        gUpdatesAtHook = CanvasUpdate::updateCount();
        ImageHooks::Blit(source, destination, material.get());
    }
};

using CameraPassTest = kalvora::test::UIFixture;

TEST_F(CameraPassTest, CamerasRenderInDepthOrderAfterTheCanvasUpdateEachFollowedByItsHooks) {
    std::vector<std::string> seen;
    gSeen = &seen;
    // The camera with the higher depth is created first, so creation order alone would give the
    // wrong sequence.
    auto* front = GameObject::Create("front")->AddComponent<Camera>();
    front->depth = 5;
    auto* back = GameObject::Create("back")->AddComponent<Camera>();
    back->depth = -1;
    auto* h1 = back->gameObject()->AddComponent<Hook>();
    h1->tag = "first";
    auto* h2 = back->gameObject()->AddComponent<Hook>();
    h2->tag = "second";
    h2->material = std::make_shared<Material>();
    h2->material->SetName("post");
    // A canvas graphic registers the canvas update: it must run before the cameras.
    UI("Canvas")->AddComponent<Canvas>();
    const uint64_t updatesBefore = CanvasUpdate::updateCount();
    auto* probe = front->gameObject()->AddComponent<Hook>();
    probe->tag = "probe";
    CameraPass::ClearRecords();
    Step();
    gSeen = nullptr;

    EXPECT_EQ(seen, (std::vector<std::string>{"first:back image->screen", "second:back image->screen",
                                              "probe:front image->screen"}));
    // One render per camera, but one copy per hook: two on back and one on front.
    ASSERT_EQ(CameraPass::renders().size(), 2u);
    EXPECT_EQ(CameraPass::renders()[0].camera.get(), back);
    EXPECT_EQ(CameraPass::renders()[1].camera.get(), front);
    ASSERT_EQ(CameraPass::copies().size(), 3u);
    // The first hook has no material and passes null, which is recorded as an empty name.
    EXPECT_EQ(CameraPass::copies()[0].materialName, "");
    EXPECT_EQ(CameraPass::copies()[1].materialName, "post");
    EXPECT_EQ(CameraPass::copies()[1].camera, "back");
    EXPECT_EQ(gUpdatesAtHook, updatesBefore + 1); // the canvas update had run this frame
    // A disabled camera takes no step; a new world has a pass of its own.
    back->SetEnabled(false);
    CameraPass::ClearRecords();
    Step();
    ASSERT_EQ(CameraPass::renders().size(), 1u);
    EXPECT_EQ(CameraPass::renders()[0].camera.get(), front);
}

} // namespace
