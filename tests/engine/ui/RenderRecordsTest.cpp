// What the camera pass records of renderers and targets, and the texture pieces it uses.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/render/CameraPass.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layers.h"

using namespace engine;

namespace {

// The index wraps by 32: 33 lands on bit 1 and -1 on bit 31. Bit 31 of a signed int is its sign,
// so that mask alone reads as INT_MIN.
TEST(Layers, BitsTakeTheIndexModulo32) {
    const std::pair<int, int> cases[] = {{0, 1}, {5, 32}, {31, INT_MIN}, {32, 1}, {33, 2}, {-1, INT_MIN}};
    for (auto [layer, bit] : cases)
        EXPECT_EQ(LayerBit(layer), bit) << layer;
    // A mask of -1 has all 32 bits set, so layer 31 is in it although its own bit is negative; a
    // check for "greater than zero" would miss it.
    EXPECT_TRUE(MaskHasLayer(-1, 31));
    EXPECT_FALSE(MaskHasLayer(LayerBit(4), 5));
}

// The pool and its counters are static, and the tests below compare absolute counts. They
// therefore have to start from an empty pool whichever test ran before.
class TemporaryTextures : public kalvora::test::UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        RenderTexture::ResetTemporaryPoolForTest();
    }
    void TearDown() override {
        // Reverse order of SetUp: the pool is emptied while the base fixture is still up.
        RenderTexture::ResetTemporaryPoolForTest();
        UIFixture::TearDown();
    }
};

TEST_F(TemporaryTextures, AReleasedTextureIsReusedOnlyForTheSameDescription) {
    auto a = RenderTexture::GetTemporary(64, 32, 24, RenderTextureFormat::ARGB32, false);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsCreated());
    EXPECT_EQ(a->width(), 64);
    // Kept for comparing identity; after the release below it is not dereferenced again.
    RenderTexture* first = a.get();
    RenderTexture::ReleaseTemporary(first);
    a.reset();
    // Each field of the description tells textures apart.
    std::vector<std::shared_ptr<RenderTexture>> others = {
        RenderTexture::GetTemporary(64, 33, 24, RenderTextureFormat::ARGB32, false),
        RenderTexture::GetTemporary(64, 32, 16, RenderTextureFormat::ARGB32, false),
        RenderTexture::GetTemporary(64, 32, 24, RenderTextureFormat::Default, false),
        RenderTexture::GetTemporary(64, 32, 24, RenderTextureFormat::ARGB32, true)};
    // The four textures stay held in the vector, so they still count as outstanding at the end.
    for (const auto& t : others)
        EXPECT_NE(t.get(), first);
    auto again = RenderTexture::GetTemporary(64, 32, 24, RenderTextureFormat::ARGB32, false);
    EXPECT_EQ(again.get(), first);
    const auto counts = RenderTexture::temporaryCounts();
    // Made: the first texture and the four that differ. The sixth request got the released one
    // back, so outstanding is the four others plus that one.
    EXPECT_EQ(counts.made, 5);
    EXPECT_EQ(counts.reused, 1);
    EXPECT_EQ(counts.outstanding, 5);
}

TEST_F(TemporaryTextures, BadSizesAndUnknownTexturesAreRefusedWithAnError) {
    EXPECT_EQ(RenderTexture::GetTemporary(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::GetTemporary(10, -1), nullptr);
    EXPECT_EQ(RenderTexture::GetTemporary(20000, 10), nullptr);
    EXPECT_EQ(ErrorLines().size(), 3u);
    // Created directly instead of taken from the pool, so the pool does not know it and refuses
    // its release, as it does for null.
    auto own = New<RenderTexture>(8, 8, 0);
    RenderTexture::ReleaseTemporary(own.get());
    RenderTexture::ReleaseTemporary(nullptr);
    EXPECT_EQ(ErrorLines().size(), 5u);
    auto t = RenderTexture::GetTemporary(8, 8);
    RenderTexture::ReleaseTemporary(t.get());
    RenderTexture::ReleaseTemporary(t.get()); // released twice: the second is refused
    EXPECT_EQ(ErrorLines().size(), 6u);
    // Refused requests and releases leave the counter alone; had the second release counted, this
    // would read -1.
    EXPECT_EQ(RenderTexture::temporaryCounts().outstanding, 0);
}

// Moves its renderer onto layer 7 before each cull, as a display camera's helper does.
class LayerSwitcher : public Behaviour, public IPreCullHandler {
  public:
    Ref<Renderer> target;
    std::vector<int>* log = nullptr;
    void OnPreCull() override {
        // Logs how many renders were recorded so far, which shows where in the pass the handler
        // runs.
        if (log) log->push_back(int(CameraPass::renders().size()));
        if (Renderer* r = target.get()) r->gameObject()->SetLayer(7);
    }
};

TEST_F(TemporaryTextures, EachCameraCullsAfterItsPreCullHandlersAndRecordsWhatItSees) {
    auto* camera = GameObject::Create("cam")->AddComponent<Camera>();
    camera->cullingMask = LayerBit(7);
    camera->targetTexture = RenderTexture::GetTemporary(16, 16);
    // Starts a renderer on the layer the first camera sees; the lines after each call then break
    // one condition for being drawn: enabled, active or layer.
    auto make = [](const std::string& name) {
        auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
        r->gameObject()->SetLayer(7);
        return r;
    };
    Renderer* seen = make("seen");
    Renderer* off = make("off");
    off->SetEnabled(false);
    Renderer* inactive = make("inactive");
    inactive->gameObject()->SetActive(false);
    Renderer* elsewhere = make("elsewhere");
    elsewhere->gameObject()->SetLayer(2);
    Renderer* moved = make("moved");
    moved->gameObject()->SetLayer(3);
    std::vector<int> log;
    auto* switcher = camera->gameObject()->AddComponent<LayerSwitcher>();
    switcher->target = moved;
    switcher->log = &log;
    auto* screen = GameObject::Create("screen cam")->AddComponent<Camera>();
    // The higher depth makes this camera render second, hence index 1 below. Having no target
    // texture, it records a null target.
    screen->depth = 1;
    screen->cullingMask = LayerBit(2);
    CameraPass::ClearRecords();
    Step();
    EXPECT_EQ(log, std::vector<int>{0}); // before this camera's render was recorded
    ASSERT_EQ(CameraPass::renders().size(), 2u);
    const CameraRender& render = CameraPass::renders()[0];
    EXPECT_EQ(render.target.get(), camera->targetTexture.get());
    std::vector<Renderer*> drawn;
    for (const auto& r : render.renderers)
        drawn.push_back(r.get());
    // "moved" began on layer 3 and is drawn because the handler switched it to 7 before the cull.
    EXPECT_EQ(drawn, (std::vector<Renderer*>{seen, moved}));
    const CameraRender& other = CameraPass::renders()[1];
    EXPECT_EQ(other.target.get(), nullptr);
    ASSERT_EQ(other.renderers.size(), 1u);
    EXPECT_EQ(other.renderers[0].get(), elsewhere);
    // A destroyed renderer leaves the list.
    Object::DestroyImmediate(seen->gameObject());
    // The references taken from the records above must not be used past this point.
    CameraPass::ClearRecords();
    Step();
    // "moved" alone is left: it stayed on layer 7 from the first pass.
    EXPECT_EQ(CameraPass::renders()[0].renderers.size(), 1u);
}

TEST(RendererTexture, MainTextureComesFromTheFirstSharedMaterial) {
    auto go = GameObject::CreateDetached("r");
    auto* r = go->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->mainTexture(), nullptr);
    auto material = std::make_shared<Material>();
    r->SetSharedMaterial(material);
    EXPECT_EQ(r->mainTexture(), nullptr);
    auto texture = New<Texture2D>(2, 2);
    // Set on the material after the renderer got it: the renderer shares the material, so the
    // texture shows up without assigning it again.
    material->SetMainTexture(texture);
    EXPECT_EQ(r->mainTexture(), texture);
    EXPECT_EQ(texture->mipMapBias, 0.0f);
}

} // namespace
