// The material and renderer helpers: batch copies, material sets, mip-map biases, renderer
// groups and effects shown only under a 3D model view of the UI.
#include <gtest/gtest.h>

#include <vector>

#include "ShadowTestSupport.h"
#include "engine/runtime/Application.h"
#include "render/MaterialUtilities.h"
#include "ui_visuals/UI3DDisplay.h"

using namespace Kalvora;

namespace {

class Utilities : public kalvora::test::ShadowFixture {
  protected:
    // The materials `camera` drew `go` with in the last frame.
    std::vector<engine::MaterialDraw> DrawnWith(const engine::GameObject* go) {
        // Stops at the first camera that drew the object. An empty result means that it was not
        // drawn at all, which differs from one entry whose material is null.
        for (const auto& rec : engine::CameraPass::renders())
            for (const auto& d : rec.draws)
                if (d.object.get() == go) return d.materials;
        return {};
    }
    // An inactive object, so a component's creation step waits until fields are set.
    static engine::GameObject* Inactive(const std::string& name) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);
        return go;
    }
};

TEST_F(Utilities, ObjectTextFormIsNameAndType) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->SetName("wood");
    EXPECT_EQ(texture->ToString(), "wood (Texture2D)");
    auto* go = engine::GameObject::Create("hero");
    EXPECT_EQ(go->ToString(), "hero (GameObject)");
    // A component has no name of its own here: it shows its object's name with its own type.
    EXPECT_EQ(go->AddComponent<SimpleShadow>()->ToString(), "hero (SimpleShadow)");
}

TEST_F(Utilities, BatchRendererHandsItsCopyToTheRenderersList) {
    auto tmpl = NewMaterial("Template");
    tmpl->SetFloat("_Gloss", 0.25f);
    auto wood = std::make_shared<engine::Texture2D>();
    wood->SetName("wood");
    // The list is held by pointer and could be shared, so the test keeps it to check that the
    // component swaps in a new list and does not edit this one.
    const auto authored = std::make_shared<MaterialList>(MaterialList{tmpl});

    auto* go = Inactive("batched");
    auto* kalvora = go->AddComponent<KalvoraRenderer>();
    kalvora->materials = authored;
    PlaceMesh(kalvora, {0, 0, 0});
    auto* batch = go->AddComponent<BatchRenderer>();
    batch->templateMaterial = tmpl;
    batch->mainTexture = wood;
    // Activation runs the creation step, which reads the template and texture; both therefore have
    // to be set by now.
    go->SetActive(true);

    const auto copy = batch->batchMaterial();
    ASSERT_NE(copy, nullptr);
    // The name joins the template's name and the texture's text form, which is why the type
    // appears in it.
    EXPECT_EQ(copy->name(), "Template:wood (Texture2D)");
    EXPECT_EQ(copy->mainTexture(), wood);
    // The template's own property comes along, so the copy differs from it only in what the
    // component sets.
    EXPECT_EQ(copy->GetFloat("_Gloss"), 0.25f);
    EXPECT_EQ(copy->hideFlags(), engine::HideFlags::HideAndDontSave);
    ASSERT_TRUE(kalvora->materials);
    // This compares the list pointers; the next line compares the contents of the new list.
    EXPECT_NE(kalvora->materials, authored);
    EXPECT_EQ(*kalvora->materials, MaterialList{copy});
    EXPECT_EQ(*authored, MaterialList{tmpl}); // the authored list object is left alone
    Step();
    auto drawn = DrawnWith(go);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].name, "Template:wood (Texture2D)");

    // Destroyed with the component: the renderer keeps an empty slot.
    engine::Object::DestroyImmediate(batch);
    // The component owns its copy, so the copy goes with it even though the renderer's list still
    // refers to it.
    EXPECT_TRUE(copy->IsDestroyed());
    Step();
    drawn = DrawnWith(go);
    // One draw entry remains, with no material in it. The slot is not removed and the authored
    // list is not put back.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FALSE(drawn[0].material);

    // A plain renderer gets the copy as its shared material; a missing texture makes nothing.
    auto* plain = Inactive("plain");
    auto* r = plain->AddComponent<engine::MeshRenderer>();
    auto* b1 = plain->AddComponent<BatchRenderer>();
    b1->templateMaterial = tmpl;
    b1->mainTexture = wood;
    auto* bare = Inactive("bare");
    bare->AddComponent<engine::MeshRenderer>();
    auto* b2 = bare->AddComponent<BatchRenderer>();
    // No texture is set on this one, so activation must leave it without a copy.
    b2->templateMaterial = tmpl;
    plain->SetActive(true);
    bare->SetActive(true);
    EXPECT_EQ(r->sharedMaterial(), b1->batchMaterial());
    EXPECT_EQ(b2->batchMaterial(), nullptr);
}

TEST_F(Utilities, MaterialSwitcherRecords) {
    auto m1 = NewMaterial("m1"), m2 = NewMaterial("m2"), m3 = NewMaterial("m3");
    auto* plain = engine::GameObject::Create("plain")->AddComponent<engine::MeshRenderer>();
    // The two targets keep their materials in different places: the plain renderer in its shared
    // materials, the other in its KalvoraRenderer's list. The switcher is given an engine renderer
    // in both cases and has to find the right place.
    auto* kalvora = MakeRenderer("kalvora");
    struct Case {
        const char* name;
        engine::Renderer* target;
    } cases[] = {{"plain", plain}, {"kalvora", kalvora->EngineRenderer()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* sw = engine::GameObject::Create("switch")->AddComponent<MaterialSwitcher>();
        sw->renderer = c.target;
        sw->materials = {{"", {m1}}, {"two", {m2, m3}}};
        // Reads the materials from wherever the current target keeps them, treating an unset list
        // as empty so that the comparisons work for both.
        auto current = [&] {
            if (c.target == plain) return plain->sharedMaterials();
            return kalvora->materials ? *kalvora->materials : MaterialList{};
        };
        const MaterialList before = current();
        // With two records the valid indices are 0 and 1, so these are one past the end and one
        // below the start. Both must be ignored, as must a name that no record has.
        for (int index : {2, -1})
            sw->Switch(index);
        sw->Switch(std::string("none"));
        EXPECT_EQ(current(), before);
        sw->Switch(std::string(""));
        EXPECT_EQ(current(), MaterialList{m1});
        sw->Switch(1);
        // A record replaces the whole list, so the length changes from one material to two.
        EXPECT_EQ(current(), (MaterialList{m2, m3}));
        sw->renderer = nullptr;
        sw->Switch(0); // no renderer: nothing
        EXPECT_EQ(current(), (MaterialList{m2, m3}));
    }
    // Checked after the loop: the second round, which worked on the other renderer, must have left
    // the plain one alone.
    EXPECT_TRUE(plain->sharedMaterials() == (MaterialList{m2, m3}));
}

TEST_F(Utilities, MipmapBiasWhileEnabledAndZeroAfter) {
    // The component has to act the same in play mode and in edit mode.
    for (bool playing : {true, false}) {
        SCOPED_TRACE(playing);
        engine::Application::SetPlaying(playing);
        auto t1 = std::make_shared<engine::Texture2D>(), t2 = std::make_shared<engine::Texture2D>();
        // The starting bias is neither of the values the component writes. Disabling gives 0 and
        // not 0.5, so the earlier bias is not remembered.
        t1->mipMapBias = t2->mipMapBias = 0.5f;
        auto* go = Inactive("mip");
        auto* control = go->AddComponent<MipmapControl>();
        // The null sits in the middle to show that it is skipped and that the texture after it is
        // still reached.
        control->textures = {t1, nullptr, t2};
        go->SetActive(true);
        EXPECT_EQ(t1->mipMapBias, -1.0f);
        EXPECT_EQ(t2->mipMapBias, -1.0f);
        control->SetEnabled(false);
        EXPECT_EQ(t1->mipMapBias, 0.0f);
        EXPECT_EQ(t2->mipMapBias, 0.0f);
    }
}

TEST_F(Utilities, SceneRendererGroups) {
    std::vector<SceneRenderers*> groups;
    for (const char* name : {"g1", "g2", "g3"})
        groups.push_back(engine::GameObject::Create(name)->AddComponent<SceneRenderers>());
    // Removing the middle group checks that the walk still links its neighbours and keeps their
    // creation order.
    engine::Object::DestroyImmediate(groups[1]->gameObject());
    std::vector<SceneRenderers*> live;
    SceneRenderers::Instances().Walk([&](SceneRenderers* g) { live.push_back(g); });
    EXPECT_EQ(live, (std::vector<SceneRenderers*>{groups[0], groups[2]}));

    // Children, inactive ones too, read once and then frozen.
    auto* own = groups[0]->gameObject()->AddComponent<KalvoraRenderer>();
    auto* child = MakeRenderer("child");
    child->transform()->SetParent(groups[0]->transform());
    // Inactive on purpose: the search must not pass over it.
    child->gameObject()->SetActive(false);
    auto* gone = MakeRenderer("gone");
    gone->transform()->SetParent(groups[0]->transform());
    // This first call gathers the list, with the group's own renderer ahead of its children's.
    // Whatever is added afterwards comes too late.
    const auto& first = groups[0]->Renderers();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].get(), own);
    EXPECT_EQ(first[1].get(), child);
    MakeRenderer("late")->transform()->SetParent(groups[0]->transform());
    engine::Object::DestroyImmediate(gone->gameObject());
    const auto& again = groups[0]->Renderers();
    // The same list object is returned, so the late child is missing and the destroyed one keeps
    // its place; the size stays 3.
    EXPECT_EQ(&again, &first);
    ASSERT_EQ(again.size(), 3u);
    EXPECT_FALSE(again[2]); // a destroyed entry reads as none
    engine::Object::DestroyImmediate(groups[0]->gameObject());
    engine::Object::DestroyImmediate(groups[2]->gameObject());
    // Groups leave the static list when destroyed. One left behind would be a dangling pointer for
    // the next walk.
    EXPECT_EQ(SceneRenderers::Instances().Count(), 0u);
}

TEST_F(Utilities, SceneEffectsShowOnlyUnderAModelView) {
    auto* display = engine::GameObject::Create("display");
    display->AddComponent<UI3DDisplay>();
    auto* holder = engine::GameObject::Create("holder");
    auto* effect = engine::GameObject::Create("effect");
    auto* gone = engine::GameObject::Create("gone");
    effect->transform()->SetParent(holder->transform());
    effect->SetActive(false);
    auto* limit = holder->AddComponent<LimitSceneEffects>();
    // One live, one destroyed and one null entry: the last two must be passed over without an
    // error.
    limit->effects = {effect, gone, nullptr};
    engine::Object::DestroyImmediate(gone);
    EXPECT_FALSE(effect->activeSelf()); // nothing at creation

    holder->transform()->SetParent(display->transform());
    // The change of parent is the trigger. The component sits on the holder, finds the UI3DDisplay
    // above it and shows the effect.
    EXPECT_TRUE(effect->activeSelf());
    holder->transform()->SetParent(nullptr);
    EXPECT_FALSE(effect->activeSelf());

    // The effect is hidden at this point, so it would turn visible if the parent change were acted
    // on.
    engine::Application::SetPlaying(false); // edit mode: parent changes do nothing
    holder->transform()->SetParent(display->transform());
    EXPECT_FALSE(effect->activeSelf());
}

} // namespace
