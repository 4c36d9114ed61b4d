/*
 * Checks the canvas update that rebuilds dirty graphics once per frame and hands the results to
 * their canvas renderers. A rebuild fills a mesh, passes it through the mesh effects and folds the
 * material through its modifiers in component order; rectangle masks then deliver clipping. Small
 * helper components write into a shared trace or disturb the update from within, and the
 * renderer's counters show what was rebuilt. The remaining tests cover image sizes, the hierarchy
 * dump, instantiation, raycast filters and canvas groups.
 */
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIDump.h"

using namespace engine;
using namespace kalvora::test;

namespace {

// The list outlives a single test, so the fixture clears it in SetUp; entries would otherwise leak
// into the next comparison.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// A mesh effect that records its turn and tags the vertices it saw.
class Tagger : public BaseMeshEffect {
  public:
    std::string tag;
    void ModifyMesh(MeshBuilder& mesh) override {
        if (!IsActive()) return;
        // The count is taken before the mesh is rewritten, so it shows what the previous stage
        // produced.
        Trace().push_back(tag + ":" + std::to_string(mesh.VertexCount()));
        std::vector<UIVertex> stream;
        // The stream holds three vertices per triangle with nothing shared. Adding it back
        // therefore turns a quad of 4 vertices into 6, which lets a later effect show that it ran
        // second.
        mesh.GetTriangleStream(stream);
        for (auto& v : stream)
            v.uv1.x += 1;
        mesh.Clear();
        mesh.AddTriangleStream(stream);
    }
};

// A material modifier that swaps in its own material and records the one it was given.
class Swap : public Behaviour, public IMaterialModifier {
  public:
    std::shared_ptr<Material> mine = New<Material>();
    std::string tag;
    Material* GetModifiedMaterial(Material* base) override {
        Trace().push_back(tag + "<-" + base->name());
        // Hands out a raw pointer, so the component has to keep the material alive through its own
        // shared pointer.
        return mine.get();
    }
};

// A graphic that destroys another graphic when it rebuilds.
class Killer : public Graphic {
  public:
    Ref<Graphic> victim;
    void OnPopulateMesh(MeshBuilder& b) override {
        Graphic::OnPopulateMesh(b);
        // The reference gives null once the victim is gone, so a later rebuild of this graphic
        // skips the call.
        if (auto* v = victim.get()) Object::DestroyImmediate(v);
    }
};

// A graphic that dirties itself again from its own rebuild.
class Restless : public Graphic {
  public:
    void OnPopulateMesh(MeshBuilder& b) override {
        Graphic::OnPopulateMesh(b);
        // The mark is made while the update is running. It has to wait for the next frame, since
        // serving it at once would rebuild this graphic without end.
        SetVerticesDirty();
    }
};

class CanvasUpdateTest : public UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        Trace().clear();
        canvas = MakeCanvas();
    }
    Canvas* canvas = nullptr;
};

} // namespace

TEST_F(CanvasUpdateTest, OneRebuildPerFrameHoweverManyMarks) {
    auto* image = UI("Image", canvas->gameObject())->AddComponent<Image>();
    Step();
    EXPECT_EQ(image->canvasRenderer().meshRebuilds, 1);
    EXPECT_EQ(image->canvasRenderer().materialRebuilds, 1);
    // Ten marks fall into one frame and must cost one mesh rebuild. Colour is stored in the
    // vertices, so the material count stays at 1.
    for (int i = 0; i < 5; ++i) {
        image->SetColor(Color(1, 1, 1, 0.1f * float(i)));
        image->SetVerticesDirty();
    }
    Step();
    EXPECT_EQ(image->canvasRenderer().meshRebuilds, 2);
    EXPECT_EQ(image->canvasRenderer().materialRebuilds, 1);
    Step();
    EXPECT_EQ(image->canvasRenderer().meshRebuilds, 2); // clean: nothing rebuilt
    // The last colour set, with alpha 0.4, is the one that reached the mesh.
    EXPECT_EQ(Color32(image->color()), image->canvasRenderer().vertices[0].color);
}

TEST_F(CanvasUpdateTest, QuadStreamOrderAndSpriteUVs) {
    auto tex = New<Texture2D>(256, 128);
    // In texture coordinates the sprite runs from 64 / 256 and 32 / 128, both 0.25, to 128 / 256
    // and 64 / 128, both 0.5.
    auto sprite = Sprite::Create(tex, Rect(64, 32, 64, 32), {0.5f, 0.5f});
    auto* go = UI("Image", canvas->gameObject());
    RT(go)->SetSizeDelta({40, 20});
    auto* image = go->AddComponent<Image>();
    image->SetSprite(sprite);
    Step();
    const auto& r = image->canvasRenderer();
    ASSERT_EQ(r.vertices.size(), 4u);
    // The 40 x 20 rectangle is centred on its pivot. Vertices start at the lower left and go round
    // by way of the upper left.
    ExpectNear(r.vertices[0].position, {-20, -10, 0});
    ExpectNear(r.vertices[1].position, {-20, 10, 0});
    ExpectNear(r.vertices[2].position, {20, 10, 0});
    ExpectNear(r.vertices[3].position, {20, -10, 0});
    ExpectNear(r.vertices[0].uv0, {0.25f, 0.25f});
    ExpectNear(r.vertices[2].uv0, {0.5f, 0.5f});
    EXPECT_EQ(r.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(r.texture.get(), tex.get());
    // Rebuilds the quad by hand from the renderer's arrays, to compare the expanded stream with
    // the shared vertices.
    MeshBuilder b;
    for (auto& v : r.vertices)
        b.AddVertex(v);
    for (size_t i = 0; i < r.indices.size(); i += 3)
        b.AddTriangle(r.indices[i], r.indices[i + 1], r.indices[i + 2]);
    std::vector<UIVertex> stream;
    b.GetTriangleStream(stream);
    // c0 c1 c2 c2 c3 c0: lower-left, upper-left, upper-right, upper-right, lower-right, lower-left.
    const int corner[] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i)
        ExpectNear(stream[size_t(i)].position, r.vertices[size_t(corner[i])].position);
    Mesh mesh;
    b.FillMesh(mesh);
    // Filling a mesh keeps the sharing: 4 vertices and the same 6 indices, not the 6 separate
    // vertices of the stream.
    EXPECT_EQ(mesh.vertexCount(), 4);
    EXPECT_EQ(mesh.triangles(), r.indices);
}

TEST_F(CanvasUpdateTest, ModifiersAndMaterialFoldRunInComponentOrder) {
    auto* go = UI("Image", canvas->gameObject());
    auto* image = go->AddComponent<Image>();
    auto* a = go->AddComponent<Tagger>();
    a->tag = "a";
    auto* swap1 = go->AddComponent<Swap>();
    swap1->tag = "s1";
    // The name lets the trace show that the second modifier received the first one's result and
    // not the base material.
    swap1->mine->SetName("one");
    auto* b = go->AddComponent<Tagger>();
    b->tag = "b";
    auto* swap2 = go->AddComponent<Swap>();
    swap2->tag = "s2";
    auto base = New<Material>();
    base->SetName("base");
    image->SetMaterial(base);
    Step();
    // The first effect saw the quad (4 vertices), the second the first's stream (6).
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a:4", "b:6", "s1<-base", "s2<-one"}));
    // The last modifier in the chain decides what is drawn.
    EXPECT_EQ(image->canvasRenderer().material.get(), swap2->mine.get());
    // Each of the two effects added 1, so neither worked on a fresh copy of the quad.
    EXPECT_EQ(image->canvasRenderer().vertices[0].uv1.x, 2.0f);
    EXPECT_EQ(image->materialForRendering(), swap2->mine.get());
}

TEST_F(CanvasUpdateTest, EffectEnableAndDisableDirtyTheVertices) {
    auto* go = UI("Image", canvas->gameObject());
    auto* image = go->AddComponent<Image>();
    auto* shadow = go->AddComponent<Outline>();
    Step();
    int rebuilds = image->canvasRenderer().meshRebuilds;
    // Each toggle gets a frame of its own. Both in one frame would merge into a single rebuild and
    // spoil the count of two.
    shadow->SetEnabled(false);
    EXPECT_TRUE(image->verticesDirty());
    Step();
    shadow->SetEnabled(true);
    Step();
    EXPECT_EQ(image->canvasRenderer().meshRebuilds, rebuilds + 2);
    // This equals the distance the effect already has, and a setter given an equal value must
    // leave the graphic clean.
    shadow->SetEffectDistance({1, -1}); // unchanged: no rebuild
    EXPECT_FALSE(image->verticesDirty());
    shadow->SetEffectColor(Color::red);
    EXPECT_TRUE(image->verticesDirty());
    // No copies: the mesh stays one quad.
    Step();
    EXPECT_EQ(image->canvasRenderer().vertices.size(), 4u);
}

TEST_F(CanvasUpdateTest, GraphicDestroyedOrDirtiedDuringTheUpdate) {
    // The killer is created before its victim and rebuilt first, so the victim is destroyed while
    // it still waits in the same update.
    auto* killer = UI("Killer", canvas->gameObject())->AddComponent<Killer>();
    auto* victim = UI("Victim", canvas->gameObject())->AddComponent<Image>();
    killer->victim = victim;
    auto* restless = UI("Restless", canvas->gameObject())->AddComponent<Restless>();
    Step();
    // The two are the killer and the restless graphic.
    EXPECT_EQ(CanvasUpdate::lastRebuildCount(), 2); // the victim was skipped
    EXPECT_EQ(restless->canvasRenderer().meshRebuilds, 1);
    EXPECT_TRUE(restless->verticesDirty()); // waits for the next frame
    Step();
    // The mark left over from the first frame is served exactly once here.
    EXPECT_EQ(restless->canvasRenderer().meshRebuilds, 2);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(CanvasUpdateTest, ForcedUpdateRunsAtOnce) {
    auto* image = UI("Image", canvas->gameObject())->AddComponent<Image>();
    // No frame is stepped; the rebuild must have happened by the time the call returns.
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(image->canvasRenderer().meshRebuilds, 1);
}

TEST_F(CanvasUpdateTest, ClippingTable) {
    // Canvas 1280 x 720 centred on its own origin.
    auto* outer = UI("Outer", canvas->gameObject());
    RT(outer)->SetSizeDelta({400, 400});
    outer->AddComponent<RectMask>();
    auto* inner = UI("Inner", outer);
    RT(inner)->SetSizeDelta({200, 200});
    // The inner mask covers x 50 to 250 and the outer one -200 to 200, so they share 50 to 200.
    // The graphic covers 125 to 175 and is visible.
    RT(inner)->SetAnchoredPosition({150, 0});
    inner->AddComponent<RectMask>();
    auto* g = UI("Graphic", inner)->AddComponent<Image>();
    RT(g->gameObject())->SetSizeDelta({50, 50});

    Step();
    const auto& r = g->canvasRenderer();
    // Inside another: the intersection (50..200 of x), valid.
    EXPECT_TRUE(r.hasRectClipping);
    EXPECT_EQ(r.clipRect, Rect::MinMaxRect(50, -100, 200, 100));
    EXPECT_FALSE(r.cull);

    // An unchanged frame delivers nothing again.
    g->canvasRenderer().clipRect = Rect(1, 2, 3, 4);
    Step();
    EXPECT_EQ(r.clipRect, Rect(1, 2, 3, 4));

    // Disjoint masks: invalid, culled.
    RT(inner)->SetAnchoredPosition({400, 0});
    Step();
    EXPECT_FALSE(r.hasRectClipping);
    EXPECT_TRUE(r.cull);

    // Overlapping again, but the graphic lies wholly outside the clip: culled.
    RT(inner)->SetAnchoredPosition({150, 0});
    // The position is relative to the inner mask: 150 - 150 = 0, so the graphic covers -25 to 25,
    // left of the clip that starts at 50. The clip is valid here, unlike in the disjoint case,
    // though both cull.
    RT(g->gameObject())->SetAnchoredPosition({-150, 0});
    Step();
    EXPECT_TRUE(r.hasRectClipping);
    EXPECT_TRUE(r.cull);

    // Moved out of every mask: (empty, invalid) once, no longer culled.
    g->transform()->SetParent(canvas->transform(), true);
    Step();
    EXPECT_FALSE(r.hasRectClipping);
    EXPECT_EQ(r.clipRect, Rect::zero);
    EXPECT_FALSE(r.cull);
}

TEST_F(CanvasUpdateTest, ClipDeliveryOnlyOnChangeOrNewClippable) {
    struct Counting : MaskableGraphic {
        std::vector<std::pair<Rect, bool>> calls;
        void SetClipRect(const Rect& rect, bool valid) override {
            // The base call still applies the clip; this type just adds a record of each delivery.
            MaskableGraphic::SetClipRect(rect, valid);
            calls.emplace_back(rect, valid);
        }
    };
    auto* mask = UI("Mask", canvas->gameObject());
    RT(mask)->SetSizeDelta({100, 100});
    mask->AddComponent<RectMask>();
    auto* g = UI("G", mask)->AddComponent<Counting>();
    Step(3);
    // Three frames passed but one delivery was made, on the first, when the graphic was new to the
    // mask.
    ASSERT_EQ(g->calls.size(), 1u);
    EXPECT_TRUE(g->calls[0].second);
    RT(mask)->SetSizeDelta({120, 100});
    Step(2);
    ASSERT_EQ(g->calls.size(), 2u);
    // Half of 120 x 100 on each side of the centre.
    EXPECT_EQ(g->calls[1].first, Rect::MinMaxRect(-60, -50, 60, 50));
    mask->GetComponent<RectMask>()->SetEnabled(false);
    Step(2);
    ASSERT_EQ(g->calls.size(), 3u);
    // Switching the mask off is a change too and sends one invalid clip, so the graphic stops
    // being clipped.
    EXPECT_FALSE(g->calls[2].second);
}

TEST_F(CanvasUpdateTest, ImageNativeAndPreferredSizes) {
    auto tex = New<Texture2D>(512, 512);
    // The sprite has 200 pixels per unit against the canvas reference of 100 set below, so a
    // sprite pixel counts half: 300 x 150 gives a preferred size of 150 x 75.
    auto sprite = Sprite::Create(tex, Rect(0, 0, 300, 150), {0.5f, 0.5f}, 200.0f, {10, 20, 30, 40});
    auto* go = UI("Image", canvas->gameObject());
    auto* image = go->AddComponent<Image>();
    EXPECT_EQ(image->preferredWidth(), 0);
    image->SetSprite(sprite);
    canvas->referencePixelsPerUnit = 100;
    EXPECT_FLOAT_EQ(image->pixelsPerUnit(), 2.0f);
    EXPECT_FLOAT_EQ(image->preferredWidth(), 150);
    EXPECT_FLOAT_EQ(image->preferredHeight(), 75);
    EXPECT_EQ(image->minWidth(), 0);
    image->SetType(Image::Type::Sliced);
    // A sliced image must at least fit its borders: (10 + 30) / 2 = 20 wide and (20 + 40) / 2 = 30
    // high. The simple type above has no such minimum.
    EXPECT_FLOAT_EQ(image->minWidth(), 20);
    EXPECT_FLOAT_EQ(image->minHeight(), 30);
    EXPECT_EQ(image->flexibleWidth(), -1);
    RT(go)->SetAnchorMin({0, 0});
    RT(go)->SetAnchorMax({1, 1});
    // With stretched anchors the size would depend on the parent, so the upper anchor is first
    // pulled onto the lower one.
    image->SetNativeSize();
    EXPECT_EQ(RT(go)->anchorMax(), Vector2(0, 0));
    EXPECT_EQ(RT(go)->rect().size(), Vector2(150, 75));
    image->SetFillAmount(2.0f);
    // The fill amount is clamped to 1.
    EXPECT_EQ(image->fillAmount(), 1.0f);

    auto* raw = UI("Raw", canvas->gameObject())->AddComponent<RawImage>();
    raw->SetTexture(tex);
    raw->SetUvRect(Rect(0, 0, 0.5f, 0.25f));
    raw->SetNativeSize();
    // The native size counts the part of the texture shown: 512 * 0.5 = 256 and 512 * 0.25 = 128.
    EXPECT_EQ(RT(raw->gameObject())->rect().size(), Vector2(256, 128));
    Step();
    ExpectNear(raw->canvasRenderer().vertices[2].uv0, {0.5f, 0.25f});
}

TEST_F(CanvasUpdateTest, HierarchyDump) {
    canvas->SetSortingOrder(3);
    auto* panel = UI("Panel", canvas->gameObject());
    RT(panel)->SetSizeDelta({200, 100});
    auto* image = UI("Icon", panel)->AddComponent<Image>();
    image->SetColor(Color(1, 0, 0, 0.5f));
    auto* hidden = UI("Hidden", panel);
    hidden->SetActive(false);
    // Each level indents by two spaces and inactive objects are listed too. Rectangles are local
    // to the pivot, so the 1280 x 720 canvas starts at (-640, -360). The order is printed for the
    // canvas and the graphic details for the icon alone.
    EXPECT_EQ(DumpHierarchy(canvas->gameObject()),
              "Canvas [on/on] #0 rect=(-640, -360, 1280, 720) order=3\n"
              "  Panel [on/on] #0 rect=(-100, -50, 200, 100)\n"
              "    Icon [on/on] #0 rect=(-50, -50, 100, 100) graphic enabled=1 color=RGBA(1, 0, 0, 0.5) "
              "sprite=none\n"
              "    Hidden [off/off] #1 rect=(-50, -50, 100, 100)\n");
    EXPECT_EQ(image->depth(), 0);
}

TEST_F(CanvasUpdateTest, InstantiateCopiesUIComponentsAndRectFields) {
    auto tex = New<Texture2D>(64, 64);
    auto sprite = Sprite::Create(tex, Rect(0, 0, 32, 32), {0.5f, 0.5f});
    auto* panel = UI("Panel", canvas->gameObject());
    // The anchors stretch across the parent's width, so -20 means 20 less than the parent: 1280 -
    // 20 = 1260 wide, and 50 high. The copy gets the same parent, so equal fields must give an
    // equal rectangle.
    RT(panel)->SetAnchorMin({0, 0});
    RT(panel)->SetAnchorMax({1, 0});
    RT(panel)->SetSizeDelta({-20, 50});
    RT(panel)->SetAnchoredPosition({3, 40});
    auto* image = panel->AddComponent<Image>();
    image->SetColor(Color::green);
    image->SetSprite(sprite);
    panel->AddComponent<Outline>()->SetEffectDistance({2, -2});
    GameObject* copy = Instantiate(panel, canvas->transform(), false);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<Image>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->color(), Color::green);
    // Compares pointers: the copy refers to the same sprite and does not clone it.
    EXPECT_EQ(copied->sprite(), sprite.get());
    EXPECT_EQ(copy->GetComponent<Outline>()->effectDistance(), Vector2(2, -2));
    EXPECT_EQ(RT(copy)->rect(), RT(panel)->rect());
    ExpectNear(RT(copy)->anchoredPosition(), {3, 40});
    ExpectNear(RT(copy)->localPosition(), RT(panel)->localPosition());
    EXPECT_EQ(copied->canvas(), canvas);
}

namespace {
// Accepts only the right half of the screen.
class RightHalf : public Behaviour, public ICanvasRaycastFilter {
  public:
    bool IsRaycastLocationValid(const Vector2& p, const Camera*) const override { return p.x >= 640; }
};
} // namespace

TEST_F(CanvasUpdateTest, RaycastFiltersCanvasGroupsAndDrawDepth) {
    auto* group = UI("Group", canvas->gameObject());
    auto* first = UI("First", group)->AddComponent<Image>();
    auto* second = UI("Second", group)->AddComponent<Image>();
    EXPECT_EQ(first->depth(), 0);
    EXPECT_EQ(second->depth(), 1);
    // Depth follows the order in the hierarchy, so moving the second image to the front of its
    // siblings makes it draw first.
    second->transform()->SetAsFirstSibling();
    EXPECT_EQ(second->depth(), 0);

    first->gameObject()->AddComponent<RightHalf>();
    // This point lies outside the 100 x 100 image in the screen centre, and the call still accepts
    // it. Raycast here weighs filters, groups and flags, not the rectangle.
    EXPECT_TRUE(first->Raycast({700, 10}, nullptr));
    EXPECT_FALSE(first->Raycast({100, 10}, nullptr));
    // A disabled filter has no say, so the point on the left half passes now.
    first->GetComponent<RightHalf>()->SetEnabled(false);
    EXPECT_TRUE(first->Raycast({100, 10}, nullptr));
    first->raycastTarget = false;
    EXPECT_FALSE(first->Raycast({700, 10}, nullptr));

    auto* outer = canvas->gameObject()->AddComponent<CanvasGroup>();
    auto* inner = group->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);
    outer->blocksRaycasts = false;
    // Alphas multiply up the chain: 0.5 * 0.5 = 0.25. For raycasts one group that does not block,
    // here the outer, is enough to refuse.
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(second->gameObject()), 0.25f);
    EXPECT_FALSE(second->Raycast({700, 10}, nullptr));
    // Ends the walk at the inner group, so the outer alpha and its raycast setting no longer
    // count.
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(second->gameObject()), 0.5f);
    EXPECT_TRUE(second->Raycast({700, 10}, nullptr));
    inner->interactable = false;
    // The inner group is the nearest one and still counts itself, so its own flag denies
    // interaction.
    EXPECT_FALSE(CanvasGroup::GroupsAllowInteraction(second->gameObject()));
}
