// Rebinding skinned parts to one skeleton by bone name and merging them into one skinned
// mesh over one atlas, checked against CPU skinning of the parts.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/Material.h"
#include "render/SkinnedMeshBinder.h"
#include "render/TextureCombiner.h"
#include "support/CpuSkinning.h"
#include "support/FrameworkFixture.h"

using namespace Kalvora;
using engine::BoneWeight;
using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::SkinnedMeshRenderer;
using engine::Texture2D;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using kalvora::test::SkinnedPositions;

namespace {

// The skeleton is Root > Hips, with Spine > Head and LegL under Hips. Walked depth first, this
// gives the combined bone indices Root 0, Hips 1, Spine 2, Head 3 and LegL 4. Several tests
// compare against these numbers, so adding or reordering bones in SetUp changes what they must
// expect.
class Binder : public kalvora::test::FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // The combiner is one shared instance that caches by texture name and counts its packings.
        // Without the reset, an atlas from an earlier test could be reused here and the counts
        // would be off.
        TextureCombiner::ResetForTest();
        root_ = Bone("Root", nullptr, {0, 0, 0});
        auto* hips = Bone("Hips", root_, {0, 1, 0});
        auto* spine = Bone("Spine", hips, {0, 2, 0});
        Bone("Head", spine, {0, 3, 0});
        Bone("LegL", hips, {-0.5f, 0.5f, 0});
    }
    void TearDown() override {
        TextureCombiner::ResetForTest();
        FrameworkFixture::TearDown();
    }
    static Transform* Bone(const std::string& name, Transform* parent, Vector3 at) {
        auto* t = GameObject::Create(name)->transform();
        if (parent) t->SetParent(parent);
        // The position is set after parenting and in world space, so Head at (0, 3, 0) ends up one
        // unit above Spine, not three.
        t->SetPosition(at);
        return t;
    }
    static std::shared_ptr<Texture2D> Tex(const std::string& name, int w, int h) {
        auto t = std::make_shared<Texture2D>(w, h);
        t->SetName(name);
        return t;
    }
    // A part authored on its own copies of the named bones (placed like the skeleton's, or at
    // the origin for names the skeleton lacks), in its bind pose, four vertices per bone.
    SkinnedMeshRenderer* Part(const std::string& name, const std::vector<std::string>& boneNames, Vector3 at,
                              std::shared_ptr<Texture2D> texture, float yaw = 0) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
        auto* r = go->AddComponent<SkinnedMeshRenderer>();
        auto mesh = std::make_shared<engine::Mesh>();
        std::vector<Vector3> vertices;
        std::vector<Vector2> uvs;
        std::vector<BoneWeight> weights;
        const int nb = int(boneNames.size());
        // Vertex v leans 0.7 on bone v % nb and 0.3 on the next one, wrapping round. With two
        // bones, vertex 3 takes 0.7 of bone 1 and 0.3 of bone 0; with a single bone both
        // influences name bone 0 and still add up to 1.
        for (int v = 0; v < 4 * nb; ++v) {
            vertices.push_back({0.1f * float(v), 0.05f * float(v % 3), 0.2f});
            uvs.push_back({0.25f * float(v % 4), 1 - 0.25f * float(v % 4)});
            BoneWeight w;
            w.boneIndex0 = v % nb, w.weight0 = 0.7f;
            w.boneIndex1 = (v + 1) % nb, w.weight1 = 0.3f;
            weights.push_back(w);
        }
        mesh->SetVertices(vertices);
        mesh->SetUv0(uvs);
        mesh->SetBoneWeights(weights);
        std::vector<int> triangles;
        // Takes whole triples of vertices and leaves a remainder unused: four vertices give the
        // triangle 0, 1, 2, and eight give two triangles with vertices 6 and 7 in none.
        for (int v = 0; v + 2 < 4 * nb; v += 3)
            triangles.insert(triangles.end(), {v, v + 1, v + 2});
        mesh->SetTriangles(triangles);
        std::vector<Ref<Transform>> bones;
        for (const auto& b : boneNames) {
            Transform* own = Bone(b, nullptr, {});
            // FindIn looks below its start node and never at the node itself, so the root's own
            // name has to be compared here.
            if (Transform* model = root_->name() == b ? root_ : FindIn(root_, b))
                own->SetPosition(model->position());
            bones.emplace_back(own);
            // Needs the bone's final position, hence the move above. Bone matrix times bind pose
            // gives back the part's own matrix, so before any bone moves the skinned vertices lie
            // where the part's object puts them.
            mesh->bindposes.push_back(own->worldToLocalMatrix() * go->transform()->localToWorldMatrix());
        }
        r->sharedMesh = mesh;
        r->SetBones(bones);
        // A part without a texture gets no material at all, so its main texture is null as well.
        if (texture) {
            auto m = std::make_shared<engine::Material>();
            m->SetName(name + " material");
            m->SetMainTexture(std::move(texture));
            r->SetSharedMaterial(m);
        }
        return r;
    }
    // Depth-first search through the descendants of `t`; the first match wins, and null means that
    // no descendant has the name.
    static Transform* FindIn(Transform* t, const std::string& name) {
        for (int i = 0; i < t->childCount(); ++i) {
            Transform* c = t->GetChild(i);
            if (c->name() == name) return c;
            if (Transform* found = FindIn(c, name)) return found;
        }
        return nullptr;
    }
    static void ExpectNear(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
        // A failed ASSERT leaves this helper before the loop can read past the shorter vector, but
        // the calling test goes on.
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].x, b[i].x, 1e-5) << i;
            EXPECT_NEAR(a[i].y, b[i].y, 1e-5) << i;
            EXPECT_NEAR(a[i].z, b[i].z, 1e-5) << i;
        }
    }
    // The order of the parts matters: the merged mesh holds its vertices in the order of the
    // AddRenderer calls, and ExpectNear compares index by index.
    static std::vector<Vector3> Concat(std::initializer_list<const SkinnedMeshRenderer*> parts) {
        std::vector<Vector3> out;
        for (auto* p : parts) {
            auto s = SkinnedPositions(*p);
            out.insert(out.end(), s.begin(), s.end());
        }
        return out;
    }
    size_t Count(const std::string& line) const {
        // Counts whole lines that are equal to `line`, not lines that merely contain it.
        auto lines = LogLines();
        return size_t(std::count(lines.begin(), lines.end(), line));
    }
    Transform* root_ = nullptr;
};

TEST_F(Binder, BindRemapsBonesByName) {
    auto* part = Part("boots", {"Hips", "Ghost", "LegL"}, {}, nullptr);
    auto bones = part->GetBones();
    bones.push_back(nullptr); // an empty slot in the entry
    SkinnedMeshBinder binder;
    binder.AddRenderer(part, bones, nullptr);
    ASSERT_TRUE(binder.Bind(root_));

    std::vector<std::string> order;
    for (const auto& b : binder.boneList())
        order.push_back(b->name());
    // The list holds the whole skeleton, parents before children, including bones that the part
    // never names.
    EXPECT_EQ(order, (std::vector<std::string>{"Root", "Hips", "Spine", "Head", "LegL"}));
    const auto& now = part->bones;
    // The slots keep their number and order, with the unresolved ones left empty. Dropping Ghost
    // would move LegL from slot 2 to slot 1, and the mesh's bone weights, which refer to slots by
    // index, would then pick the wrong bone.
    ASSERT_EQ(now.size(), 4u);
    EXPECT_EQ(now[0].get(), FindIn(root_, "Hips"));
    EXPECT_FALSE(now[1]);
    EXPECT_EQ(now[2].get(), FindIn(root_, "LegL"));
    EXPECT_FALSE(now[3]);
    EXPECT_EQ(part->GetRootBone(), root_);
    EXPECT_EQ(Count("Can not find the bone: Ghost"), 1u);
    // The null slot is reported as well, with no name after the colon. Neither report counts as an
    // error, and Bind still returns true.
    EXPECT_EQ(Count("Can not find the bone: "), 1u);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(Binder, ARepeatedBoneNameFailsBeforeAnyRendererChanges) {
    auto* part = Part("gloves", {"Spine"}, {}, Tex("g", 8, 8));
    const auto before = part->GetBones();
    SkinnedMeshBinder binder;
    binder.AddRenderer(part, nullptr);
    Bone("Spine", FindIn(root_, "Head"), {0, 4, 0}); // a second "Spine"
    // The second Spine was made after AddRenderer, so it is Bind that has to notice it. A lookup
    // by name could not tell the two apart, and stopping before the first renderer is touched
    // keeps its bones and root bone as they were.
    EXPECT_FALSE(binder.Bind(root_));
    EXPECT_EQ(ErrorLines().size(), 1u);
    EXPECT_EQ(part->bones, before);
    EXPECT_EQ(part->GetRootBone(), nullptr);
    // No Bind has succeeded, so there is nothing to combine.
    EXPECT_FALSE(binder.CombineSkinedMeshes(GameObject::Create("body")));
}

TEST_F(Binder, MergedMeshMatchesThePartsUnderSkinning) {
    // The three parts differ in placement, yaw, bone order and texture size, so a mix-up of
    // matrices, indices or rectangles between them shows in the comparison below.
    auto* coat = Part("coat", {"Spine", "Hips"}, {0.3f, 0.2f, 0}, Tex("coat", 64, 32), 30);
    auto* hat = Part("hat", {"Head"}, {0, 3, 0}, nullptr);
    auto* legs = Part("legs", {"LegL", "Hips"}, {0, 1, 0}, Tex("legs", 16, 16), 90);
    SkinnedMeshBinder binder;
    binder.AddRenderer(coat, nullptr);               // placed by its own matrix
    binder.AddRenderer(hat, nullptr);                // no texture: keeps its coordinates
    binder.AddRenderer(legs, FindIn(root_, "Hips")); // placed at the table's Hips
    ASSERT_TRUE(binder.Bind(root_));
    auto* body = GameObject::Create("body");
    auto* merged = binder.CombineSkinedMeshes(body);
    ASSERT_TRUE(merged);
    EXPECT_TRUE(ErrorLines().empty());

    // Another pose: the parts (alive until the end of the frame) and the merge agree.
    FindIn(root_, "Spine")->SetLocalRotation(Quaternion::Euler(20, 0, 35));
    FindIn(root_, "LegL")->SetLocalPosition({-0.7f, -0.4f, 0.1f});
    // After Bind the parts' bones are those of this skeleton, so the new pose moves the parts and
    // the merged mesh alike.
    ExpectNear(SkinnedPositions(*merged), Concat({coat, hat, legs}));

    std::shared_ptr<Texture2D> atlas;
    TextureCombiner::RectArray rects;
    // Asks for the same textures in the same order, which hands back the cached atlas and the
    // rectangles the merge worked with. The count of 1 below proves that nothing was packed anew.
    // The hat has no texture and so no rectangle, which makes the legs index 1.
    TextureCombiner::Instance().Combine({std::dynamic_pointer_cast<Texture2D>(coat->mainTexture()),
                                         std::dynamic_pointer_cast<Texture2D>(legs->mainTexture())},
                                        atlas, rects);
    EXPECT_EQ(TextureCombiner::Instance().packedCount(), 1);
    const auto& uv = merged->sharedMesh->uv0();
    // Coat 8, hat 4 and legs 8 vertices: the ranges start at 0, 8 and 12, the offsets used in the
    // loops below.
    ASSERT_EQ(uv.size(), 20u);
    // Scales a coordinate into its rectangle and then shifts it: x 0.25 in a rectangle of width
    // 0.5 that starts at 0.5 becomes 0.625.
    auto mapped = [&](const Vector2& p, int i) {
        const auto& r = (*rects)[size_t(i)];
        return Vector2(p.x * r.width + r.x, p.y * r.height + r.y);
    };
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ(uv[size_t(v)], mapped(coat->sharedMesh->uv0()[size_t(v)], 0)) << v;
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(uv[size_t(8 + v)], hat->sharedMesh->uv0()[size_t(v)]) << v;
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ(uv[size_t(12 + v)], mapped(legs->sharedMesh->uv0()[size_t(v)], 1)) << v;

    EXPECT_EQ(merged->sharedMesh->name(), "Combined Skin Mesh");
    EXPECT_EQ(merged->sharedMesh->hideFlags(), engine::HideFlags::DontSave);
    EXPECT_EQ(merged->sharedMesh->subMeshCount(), 1);
    EXPECT_EQ(merged->sharedMaterial()->mainTexture(), atlas);
    // All five skeleton bones are there, even Root, which none of the three parts uses.
    EXPECT_EQ(merged->bones.size(), 5u);
    EXPECT_EQ(merged->GetRootBone(), nullptr);
    // The raw pointers must not be used once their objects are destroyed, so references that turn
    // false are taken before the Step that ends the frame.
    const Ref<SkinnedMeshRenderer> coatRef(coat), legsRef(legs), mergedRef(merged);
    Step();
    EXPECT_FALSE(coatRef);
    EXPECT_FALSE(legsRef);
    EXPECT_TRUE(mergedRef);
}

TEST_F(Binder, ABoneOutsideTheListAddsNothing) {
    auto* cape = Part("cape", {"Hips", "Ghost"}, {0, 1, 0}, Tex("cape", 8, 8));
    auto weights = cape->sharedMesh->boneWeights();
    for (auto& w : weights) {
        w.boneIndex0 = 0, w.weight0 = 0.5f;  // Hips
        w.boneIndex1 = 1, w.weight1 = 0.25f; // Ghost: an empty slot after Bind
        w.boneIndex2 = 7, w.weight2 = 0.25f; // past the bone array
    }
    // These weights add up to 1, but just the 0.5 on Hips can be resolved; the other two
    // influences of 0.25 have no bone behind them.
    cape->sharedMesh->SetBoneWeights(weights);
    SkinnedMeshBinder binder;
    binder.AddRenderer(cape, nullptr);
    ASSERT_TRUE(binder.Bind(root_));
    auto* merged = binder.CombineSkinedMeshes(GameObject::Create("body"));
    ASSERT_TRUE(merged);
    // Slot 0 of the cape becomes index 1, and both unresolvable slots become -1. Index 0 would be
    // wrong for them, as it stands for Root and would pull the vertices towards it.
    for (const auto& w : merged->sharedMesh->boneWeights()) {
        EXPECT_EQ(w.boneIndex0, 1); // Hips in the combined list
        EXPECT_EQ(w.boneIndex1, -1);
        EXPECT_EQ(w.boneIndex2, -1);
    }
    FindIn(root_, "Hips")->SetLocalRotation(Quaternion::Euler(0, 45, 0));
    const auto skinned = SkinnedPositions(*merged);
    ExpectNear(skinned, SkinnedPositions(*cape));
    // Only half of the Hips influence is there.
    const auto& hips = *FindIn(root_, "Hips");
    // Bind poses follow the combined bone list, so entry 1 belongs to Hips. The result is where
    // vertex 3 would lie if Hips had full weight.
    const Vector3 full = hips.localToWorldMatrix().MultiplyPoint3x4(
        merged->sharedMesh->bindposes[1].MultiplyPoint3x4(merged->sharedMesh->vertices()[3]));
    // The remaining weight is not scaled back up to 1. Hips stands at height 1 and vertex 3 has y
    // 0 in the cape, so the full height is 1 and the skinned one 0.5.
    EXPECT_NEAR(skinned[3].x, 0.5f * full.x, 1e-5);
    EXPECT_NEAR(skinned[3].y, 0.5f * full.y, 1e-5);
}

TEST_F(Binder, AMissingPlacementBoneLeavesThatEntryOutWhole) {
    auto* coat = Part("coat", {"Spine"}, {0, 2, 0}, Tex("coat", 16, 16));
    auto* tail = Part("tail", {"Hips"}, {0, 1, 0}, Tex("tail", 16, 16));
    auto* boots = Part("boots", {"LegL", "Hips"}, {0, 0.5f, 0}, Tex("boots", 32, 32));
    // This bone is not under root_, so the table has no entry of that name. Bind still succeeds;
    // the entry is dropped while combining, with one error.
    auto* tailRoot = Bone("Tail", nullptr, {});
    SkinnedMeshBinder binder;
    binder.AddRenderer(coat, nullptr);
    binder.AddRenderer(tail, tailRoot);
    binder.AddRenderer(boots, nullptr);
    ASSERT_TRUE(binder.Bind(root_));
    auto* merged = binder.CombineSkinedMeshes(GameObject::Create("body"));
    ASSERT_TRUE(merged);
    EXPECT_EQ(ErrorLines(), (std::vector<std::string>{"The bone Tail is not existed."}));
    // Weights, coordinates and rectangles of the later entry still line up.
    EXPECT_EQ(merged->sharedMesh->vertexCount(), 4 + 8);
    // Coat 4 plus boots 8; the tail's four are gone from the weights as from the vertices. If one
    // list kept them, the boots would be skinned with the weights of other vertices.
    EXPECT_EQ(merged->sharedMesh->boneWeights().size(), 12u);
    EXPECT_EQ(merged->sharedMesh->boneWeights()[4].boneIndex0, 4); // boots vertex 0 on LegL
    std::shared_ptr<Texture2D> atlas;
    TextureCombiner::RectArray rects;
    TextureCombiner::Instance().Combine({std::dynamic_pointer_cast<Texture2D>(coat->mainTexture()),
                                         std::dynamic_pointer_cast<Texture2D>(boots->mainTexture())},
                                        atlas, rects);
    // The same atlas comes back for coat and boots alone, so the tail's texture was not packed
    // either and the boots' rectangle is number 1.
    EXPECT_EQ(atlas, merged->sharedMaterial()->mainTexture());
    const auto& r = (*rects)[1];
    const Vector2 first = boots->sharedMesh->uv0()[0];
    EXPECT_EQ(merged->sharedMesh->uv0()[4], Vector2(first.x * r.width + r.x, first.y * r.height + r.y));
    ExpectNear(SkinnedPositions(*merged), Concat({coat, boots}));
    const Ref<SkinnedMeshRenderer> tailRef(tail), bootsRef(boots);
    Step();
    // Combining removes the renderers it merged, so an entry that was left out must stay to be
    // drawn on its own.
    EXPECT_TRUE(tailRef); // its object stays
    EXPECT_FALSE(bootsRef);
}

TEST_F(Binder, CombineThatCannotMakeItsAtlasChangesNothing) {
    auto locked = Tex("locked", 8, 8);
    // The second argument gives up the readable copy of the pixels, which packing needs.
    locked->Apply(false, true);
    struct Case {
        const char* what;
        std::shared_ptr<Texture2D> texture;
        bool bind;
    };
    for (const Case& c : {Case{"no bind", Tex("t", 8, 8), false}, Case{"no texture", nullptr, true},
                          Case{"unreadable texture", locked, true}}) {
        auto* part = Part(std::string("part ") + c.what, {"Hips"}, {}, c.texture);
        SkinnedMeshBinder binder;
        binder.AddRenderer(part, nullptr);
        if (c.bind) {
            ASSERT_TRUE(binder.Bind(root_));
        }
        auto* body = GameObject::Create("body");
        const Ref<SkinnedMeshRenderer> partRef(part);
        // Drops what the setup and Bind logged, so the error expected below has to come from
        // combining.
        ClearLog();
        EXPECT_FALSE(binder.CombineSkinedMeshes(body)) << c.what;
        EXPECT_FALSE(ErrorLines().empty()) << c.what;
        // Destruction takes effect at the end of the frame, so a renderer wrongly marked for
        // removal would still look alive without this Step.
        Step();
        EXPECT_TRUE(partRef) << c.what;
        EXPECT_FALSE(body->GetComponent<SkinnedMeshRenderer>()) << c.what;
    }
}

} // namespace
