/*
 * Checks the path from a JSON document to live objects: LoadTemplate builds an inert tree,
 * Instantiate copies it into the active scene, and scene documents build whole scenes. The fixture
 * supplies a resolver with one known texture and an empty event log, and most tests begin from the
 * kPanel tree. Results are judged by field values, by where references point and by the exact
 * order of hooks. Refused input is judged by the log and by nothing being left behind.
 */
#include <gtest/gtest.h>

#include "Probes.h"
#include "engine/data/Document.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Type.h"
#include "engine/scene/Scene.h"
#include "engine/support/Errors.h"
#include "support/EngineFixture.h"

using namespace engine;
using probes::Events;
using probes::kPanel;
using probes::Probe;
using probes::ProbeChild;

namespace {

class Templates : public kalvora::test::EngineFixture {
  protected:
    // The base set-up comes first, then the log is emptied, because it outlives each test and
    // exact comparisons would otherwise see entries from an earlier one. The texture is registered
    // under the key that kPanel asks for, tex and skin.
    void SetUp() override {
        EngineFixture::SetUp();
        Events().clear();
        skin = New<Texture2D>(4, 4);
        skin->SetName("skin");
        assets.Add("tex", "skin", skin);
    }
    // The path is a label for messages; the content comes from the text argument.
    std::shared_ptr<GameObject> Load(const char* text = kPanel) {
        return LoadTemplate(text, "ui/panel.json", &assets);
    }
    static Probe* ProbeOn(const GameObject* go) { return go->GetComponent<Probe>(); }
    // The path must name an existing descendant, such as "Child/Grand", because the result of Find
    // is used at once.
    static GameObject* Child(const GameObject* go, const char* path) {
        return go->transform()->Find(path)->gameObject();
    }

    std::shared_ptr<Texture2D> skin;
    MapAssetResolver assets;
};

// Loading must give a complete tree with no scene and no hooks run, so a template can be kept and
// copied without side effects.
TEST_F(Templates, LoadsAnInertHierarchyWithEveryFieldKind) {
    auto root = Load();
    ASSERT_TRUE(root);
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_EQ(root->scene(), nullptr);
    EXPECT_TRUE(Events().empty()) << "no hook runs on a template";
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(root->tag(), "UI");
    EXPECT_EQ(root->transform()->localPosition(), Vector3(1, 2, 3));

    Probe* p = ProbeOn(root.get());
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_EQ(p->small, 200);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_DOUBLE_EQ(p->precise, 0.1);
    EXPECT_EQ(p->title, "héllo");
    // The document says "Angry", so this passes through the name table and ends up as the value 3.
    EXPECT_EQ(p->mood, probes::Mood::Angry);
    EXPECT_EQ(p->tint32.a, 4);
    EXPECT_EQ(p->rect.height, 20);
    EXPECT_EQ(p->slot.assetGUID, "g1");
    ASSERT_EQ(p->entries.size(), 2u);
    // Reaches a record in an array in a record in an array, the deepest nesting that kPanel has.
    EXPECT_EQ(p->entries[0].slots[0].assetName, "b");
    EXPECT_EQ(p->grid, (std::vector<std::vector<float>>{{1, 2}, {}, {3}}));
    EXPECT_EQ(p->texture, skin);
    // JSON has no number for infinity, so the document writes the string "Infinity" and the loader
    // must turn it into a float.
    EXPECT_TRUE(std::isinf(p->curve.keys()[1].outTangent));
    EXPECT_EQ(p->curve.postWrapMode, WrapMode::Loop);
    EXPECT_EQ(p->gradient.colorKeys().size(), 2u);

    GameObject* child = Child(root.get(), "Child");
    GameObject* grand = Child(root.get(), "Child/Grand");
    EXPECT_EQ(p->target.get(), child);
    // The two probes refer to each other, so at least one reference names an object that appears
    // later in the document. References therefore cannot all be settled in a single pass from top
    // to bottom.
    EXPECT_EQ(p->buddy.get(), ProbeOn(child));
    EXPECT_EQ(p->anchor.get(), root->transform());
    EXPECT_EQ(p->entries[1].target.get(), grand);
    EXPECT_EQ(ProbeOn(child)->buddy.get(), p);
    EXPECT_FALSE(ProbeOn(child)->enabled());
    EXPECT_FALSE(grand->activeSelf());
    auto* gp = grand->GetComponent<ProbeChild>();
    ASSERT_TRUE(gp);
    EXPECT_EQ(gp->extra, 7);
    EXPECT_EQ(gp->target.get(), root.get()) << "inherited fields load on the subclass";
    // Component queries work on the inert tree.
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 4u);
    // With inactive objects included there are four: Panel, Child, Grand and Sibling, the
    // ProbeChild on Grand counting as a Probe. Without them Grand drops out. Child still counts,
    // since its probe is disabled but its object is active.
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(false).size(), 3u);
}

// Two copies are made from one template so that a reference leaking from one copy to the other, or
// back to the template, shows up.
TEST_F(Templates, EachCopyPointsIntoItselfAndOutsideReferencesStay) {
    auto root = Load();
    GameObject* outside = GameObject::Create("Outside");
    // This target is not part of the template tree, so there is no counterpart in a copy and the
    // pointer must stay as it is.
    ProbeOn(Child(root.get(), "Sibling"))->target = Ref<GameObject>(outside);

    GameObject* a = Instantiate(root.get());
    GameObject* b = Instantiate(root.get());
    ASSERT_TRUE(a && b);
    for (GameObject* copy : {a, b}) {
        SCOPED_TRACE(copy->GetInstanceID());
        EXPECT_EQ(copy->name(), "Panel(Clone)");
        EXPECT_EQ(copy->scene(), SceneManager::GetActiveScene());
        Probe* p = ProbeOn(copy);
        GameObject* child = Child(copy, "Child");
        GameObject* grand = Child(copy, "Child/Grand");
        EXPECT_EQ(child->name(), "Child") << "only the root is renamed";
        EXPECT_EQ(p->target.get(), child);
        EXPECT_EQ(p->buddy.get(), ProbeOn(child));
        EXPECT_EQ(p->anchor.get(), copy->transform());
        EXPECT_EQ(p->entries[0].target.get(), child) << "references inside records are remapped";
        EXPECT_EQ(p->entries[1].target.get(), grand);
        EXPECT_EQ(ProbeOn(child)->buddy.get(), p);
        // A reference from a grandchild up to the root must lead to the copied root, which has a
        // new name but the same place in the tree.
        EXPECT_EQ(grand->GetComponent<ProbeChild>()->target.get(), copy);
        EXPECT_EQ(grand->GetComponent<ProbeChild>()->extra, 7);
        EXPECT_EQ(ProbeOn(Child(copy, "Sibling"))->target.get(), outside);
        EXPECT_EQ(p->texture, skin) << "assets are shared";
        EXPECT_EQ(p->entries[0].slots[0].bundleName, "a");
        EXPECT_EQ(copy->layer(), 5);
        // The document lists RectTransform as Sibling's first component, and the copy must not
        // fall back to a plain Transform, which would lose sizeDelta.
        auto* rect = dynamic_cast<RectTransform*>(Child(copy, "Sibling")->transform());
        ASSERT_TRUE(rect) << "the authored transform kind is kept";
        EXPECT_EQ(rect->sizeDelta(), Vector2(5, 6));
    }
    EXPECT_NE(ProbeOn(a), ProbeOn(b));
    // Both targets are called "Child", so comparing the pointers is what tells the two copies
    // apart.
    EXPECT_NE(ProbeOn(a)->target.get(), ProbeOn(b)->target.get());
    // The template itself is untouched.
    EXPECT_EQ(ProbeOn(root.get())->target.get(), Child(root.get(), "Child"));
    EXPECT_EQ(root->name(), "Panel");
}

// Awake and OnEnable run inside Instantiate, object by object from the parent down, while Start
// waits for the next frame.
TEST_F(Templates, InstantiateRunsCreationThenEnableOnActivePartsInOrder) {
    auto root = Load();
    ASSERT_TRUE(Events().empty());
    GameObject* copy = Instantiate(root.get());
    // Child's probe is disabled: Awake without OnEnable. Grand is inactive: nothing yet.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Panel(Clone):Awake", "Panel(Clone):OnEnable",
                                                  "Child:Awake", "Sibling:Awake", "Sibling:OnEnable"}));
    Events().clear();
    Step();
    // Child is missing because its probe was never enabled, and Grand because it is still
    // inactive.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Panel(Clone):Start", "Sibling:Start"}));
    Events().clear();
    // Activation runs the postponed Awake and OnEnable at once, without another Step. The log
    // holds exactly one pair, so Grand in the template did not wake along with its copy.
    Child(copy, "Child/Grand")->SetActive(true);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Grand:Awake", "Grand:OnEnable"}));
    EXPECT_TRUE(Events().size() == 2 && root->GetComponentInChildren<ProbeChild>(true))
        << "template stays inert";
}

// Runs each overload of Instantiate and checks the resulting world position, parent and scale.
TEST_F(Templates, PlacementFollowsParentAndWorldFlags) {
    auto root = Load(); // local position (1, 2, 3), scale 2
    GameObject* parent = GameObject::Create("Parent");
    // The parent is moved but neither turned nor scaled, which keeps the sums simple. A kept local
    // position (1, 2, 3) gives world (11, 2, 3); a kept world position (1, 2, 3) needs a local x
    // of 1 - 10 = -9.
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    struct Case {
        const char* name;
        std::function<GameObject*()> make;
        Vector3 world;
        bool underParent;
    };
    Quaternion turn = Quaternion::Euler(0, 90, 0);
    // The lambdas capture by reference, so root, parent and turn must outlive the loop that calls
    // them. A position passed to Instantiate is a world position even with a parent: (5, 5, 5)
    // stays (5, 5, 5).
    std::vector<Case> cases = {
        {"root", [&] { return Instantiate(root.get()); }, Vector3(1, 2, 3), false},
        {"parent, local kept", [&] { return Instantiate(root.get(), parent->transform(), false); },
         Vector3(11, 2, 3), true},
        {"parent, world kept", [&] { return Instantiate(root.get(), parent->transform(), true); },
         Vector3(1, 2, 3), true},
        {"position", [&] { return Instantiate(root.get(), Vector3(5, 5, 5), turn); }, Vector3(5, 5, 5),
         false},
        {"position under parent",
         [&] { return Instantiate(root.get(), Vector3(5, 5, 5), turn, parent->transform()); },
         Vector3(5, 5, 5), true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = c.make();
        ASSERT_TRUE(go);
        EXPECT_EQ(go->transform()->position(), c.world);
        EXPECT_EQ(go->Parent(), c.underParent ? parent : nullptr);
        // The parent has scale 1, so the template's local scale holds in all five cases.
        EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
        EXPECT_TRUE(go->IsLive());
    }
    // Rotations are compared by the angle between them, because rounding may change the last
    // digits of the quaternion.
    EXPECT_TRUE(Quaternion::Angle(Instantiate(root.get(), Vector3(), turn)->transform()->rotation(), turn) <
                0.01f);
    // Being created under a parent is placement, not a change of parent, so the hook must stay
    // silent in the cases above.
    for (auto& e : Events())
        EXPECT_EQ(e.find("OnTransformParentChanged"), std::string::npos) << e;
}

// Passing a component copies its whole object with the children and returns the matching component
// of the copy.
TEST_F(Templates, LiveObjectsAndComponentsCopy) {
    GameObject* live = GameObject::Create("Live");
    auto* p = live->AddComponent<Probe>();
    GameObject* kid = GameObject::Create("Kid");
    // Kid has to be below Live for the reference to be redirected; as a separate root it would be
    // an outside object and keep its identity.
    kid->transform()->SetParent(live->transform());
    p->target = Ref<GameObject>(kid);
    p->numbers = {4, 5};
    p->SetEnabled(false);
    // Drops whatever setting up the live object logged, so the exact comparison below sees the
    // copy's hooks alone.
    Events().clear();

    Probe* copy = Instantiate(p);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, p);
    EXPECT_EQ(copy->gameObject()->name(), "Live(Clone)");
    EXPECT_EQ(copy->target.get(), copy->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(copy->numbers, (std::vector<int>{4, 5}));
    EXPECT_FALSE(copy->enabled());
    // The copy inherits the disabled state, so it wakes but is not enabled.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Live(Clone):Awake"}));
    EXPECT_EQ(p->target.get(), kid);
}

TEST_F(Templates, UncopyableComponentRefusesTheWholeInstantiate) {
    GameObject* live = GameObject::Create("Odd");
    live->AddComponent<probes::Unregistered>();
    // Counted after Odd exists, so an equal count later means that the refused copy left no root
    // object in the scene.
    size_t roots = SceneManager::GetActiveScene()->rootCount();
    EXPECT_EQ(Instantiate(live), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), roots);
    EXPECT_TRUE(LogContains("Instantiate of 'Odd' refused"));
    // A null original is a caller's mistake and throws, whereas an object that cannot be copied is
    // logged and gives null.
    EXPECT_THROW(Instantiate(static_cast<GameObject*>(nullptr)), ArgumentException);
}

// Each document has one mistake, and the message must name the place in a path form such as
// $.root.components[0].type.
TEST_F(Templates, BadDocumentsAreRefusedWithTheirPath) {
    struct Case {
        const char* name;
        std::string text;
        const char* fragment;
    };
    // Wraps a root object in a valid header, so that a case fails for its root and not for the
    // kind or version.
    auto doc = [](const std::string& root) {
        return R"({"kalvora":"template","version":1,"root":)" + root + "}";
    };
    // A fragment is a part of the expected message, not the whole of it. Cases probe the edge
    // where there is one: 256 is the first value too large for the 8-bit field small, and v3 gets
    // two numbers instead of three.
    std::vector<Case> cases = {
        {"not json", "{\"kalvora\": ", "not valid JSON"},
        {"wrong kind", R"({"kalvora":"scene","version":1,"root":{}})", "$.kalvora"},
        {"wrong version", R"({"kalvora":"template","version":9,"root":{}})", "$.version"},
        {"unknown type", doc(R"({"components":[{"type":"Nope"}]})"),
         "$.root.components[0].type: unknown type 'Nope'"},
        {"not a component", doc(R"({"components":[{"type":"Material"}]})"), "not a component type"},
        {"unknown field", doc(R"({"components":[{"type":"Probe","fields":{"speeed":1}}]})"),
         "$.root.components[0].fields.speeed: unknown field"},
        {"wrong value", doc(R"({"components":[{"type":"Probe","fields":{"v3":[1,2]}}]})"),
         "fields.v3: expected an array of 3"},
        {"int range", doc(R"({"components":[{"type":"Probe","fields":{"small":256}}]})"),
         "fields.small: integer out of range"},
        {"enum name", doc(R"({"components":[{"type":"Probe","fields":{"mood":"Sleepy"}}]})"),
         "unknown enum name 'Sleepy'"},
        {"dangling ref",
         doc(R"({"children":[{"components":[{"type":"Probe","fields":{"entries":[{"target":{"$ref":99}}]}}]}]})"),
         "$.root.children[0].components[0].fields.entries[0].target: reference 99 does not name"},
        {"ref of wrong type",
         doc(R"({"id":1,"components":[{"type":"Probe","fields":{"buddy":{"$ref":1}}}]})"),
         "not the field's type"},
        {"unresolved asset",
         doc(R"({"components":[{"type":"Probe","fields":{"texture":{"$asset":{"bundleName":"x","assetName":"y"}}}}]})"),
         "asset 'x:y' could not be resolved"},
        {"asset of wrong type",
         doc(R"({"components":[{"type":"Probe","fields":{"material":{"$asset":{"bundleName":"tex","assetName":"skin"}}}}]})"),
         "not a engine.Material"},
        {"duplicate id", doc(R"({"id":1,"children":[{"id":1}]})"), "duplicate id 1"},
        {"late transform", doc(R"({"components":[{"type":"Probe"},{"type":"Transform"}]})"),
         "only the first component"},
        {"bad layer", doc(R"({"layer":40})"), "$.root.layer"},
        {"unknown key", doc(R"({"colour":1})"), "$.root.colour"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each round, because the check below wants exactly one error line and would
        // also count those of earlier cases.
        ClearLog();
        EXPECT_EQ(LoadTemplate(c.text, "bad.json", &assets), nullptr);
        auto errors = ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Template 'bad.json' refused"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << errors[0];
    }
    // Several refused documents hold probes, so an empty log shows that no hook ran before the
    // refusal.
    EXPECT_TRUE(Events().empty());
}

TEST_F(Templates, SavedDocumentLoadsBackTheSame) {
    auto root = Load();
    // Turns an asset back into its key by comparing addresses, the reverse of the resolver. An
    // object it does not know gives nullopt.
    auto identify = [&](const Object& o) -> std::optional<AssetKey> {
        if (&o == skin.get()) return AssetKey{"tex", "skin", ""};
        return std::nullopt;
    };
    Json saved = SaveTemplate(*root, identify);
    auto again = LoadTemplateJson(saved, "saved", &assets);
    // The message is evaluated only if the assertion fails, so taking the front of the error list
    // does no harm after a good load.
    ASSERT_TRUE(again) << ErrorLines().front();
    // Compares one save with a second save, so kPanel itself need not be laid out the way
    // SaveTemplate writes.
    EXPECT_EQ(SaveTemplate(*again, identify), saved);
    // The accented letter must appear in the dump as itself, not as an escape sequence.
    EXPECT_NE(DebugDump(*root).find("\"title\": \"héllo\""), std::string::npos);
}

// Covers a good scene loaded by name and a broken one loaded by build index.
TEST_F(Templates, ScenesBuildFromDocumentsInAuthoringOrder) {
    const char* scene = R"({"kalvora":"scene","version":1,"objects":[
        {"id":1,"name":"First","components":[{"type":"Probe","fields":{"target":{"$ref":2}}}]},
        {"id":2,"name":"Second","components":[{"type":"Probe"}],"children":[{"name":"Inner","components":[{"type":"Probe"}]}]},
        {"name":"Sleeper","active":false,"components":[{"type":"Probe"}]}
    ]})";
    auto resolver = std::make_shared<MapAssetResolver>();
    ASSERT_TRUE(RegisterSceneDocument("Town", scene, resolver));
    SceneManager::SetBuildScene(0, "Broken",
                                MakeSceneBuilder(R"({"kalvora":"scene","version":1,"objects":[
        {"name":"Half","components":[{"type":"Probe"}]}, {"components":[{"type":"Missing"}]}]})",
                                                 "broken.json"));
    // The switch is checked after a Step, which also runs the Start hooks that the list below
    // expects.
    SceneManager::LoadScene("Town");
    Step();
    Scene* town = SceneManager::GetActiveScene();
    ASSERT_EQ(town->name(), "Town");
    auto roots = town->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 3u);
    // First refers to id 2, which is defined after it, so references must also resolve forwards
    // across root objects.
    EXPECT_EQ(ProbeOn(roots[0])->target.get(), roots[1]);
    // Awake and OnEnable finish for the whole scene, children included, before the first Start.
    // Sleeper is inactive and adds nothing.
    EXPECT_EQ(Events(), (std::vector<std::string>{"First:Awake", "First:OnEnable", "Second:Awake",
                                                  "Second:OnEnable", "Inner:Awake", "Inner:OnEnable",
                                                  "First:Start", "Second:Start", "Inner:Start"}));
    EXPECT_FALSE(roots[2]->activeSelf());

    Events().clear();
    SceneManager::LoadScene(0);
    Step();
    // The first object, Half, is valid on its own, but the unknown type in the second one must
    // discard both.
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0u) << "nothing half-built is left";
    EXPECT_TRUE(
        LogContains("Scene 'broken.json' refused: $.objects[1].components[0].type: unknown type 'Missing'"));
    // A lone bracket is not valid JSON, and registering it is answered with false.
    EXPECT_FALSE(RegisterSceneDocument("Bad", "[", resolver));
}

} // namespace
