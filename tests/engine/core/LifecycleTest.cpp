/*
 * Records the lifecycle hooks of components and checks their order across activation, reparenting,
 * destruction, errors and scene loads. Probe components append "tag.Hook" strings to one shared
 * list; a test changes the scene or runs a frame, then drains the list with Take and compares it.
 * Later tests use the same fixture for destroyed handles, component and object lookups, detached
 * templates and transform math. The order of setup calls matters, since attaching to an active
 * object runs hooks at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
std::vector<std::string> g_calls;

class Probe : public Behaviour {
  public:
    std::string tag_;
    // Lets a test act from inside a running Update; it is called after the Update entry has been
    // recorded.
    std::function<void(Probe*)> onUpdate;
    void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag_ + ".Start"); }
    void Update() override {
        g_calls.push_back(tag_ + ".Update");
        if (onUpdate) onUpdate(this);
    }
    void LateUpdate() override { g_calls.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }
    void OnTransformParentChanged() override { g_calls.push_back(tag_ + ".ParentChanged"); }
};

Probe* AddProbe(GameObject* go, const std::string& tag) {
    // The tag must be known before Awake runs inside AddComponent.
    g_calls.push_back("+" + tag);
    // Built by hand and attached afterwards, because AddComponent would run Awake while the tag is
    // still empty. The returned plain pointer relies on the game object keeping the component
    // alive.
    auto p = std::make_shared<Probe>();
    p->tag_ = tag;
    go->AttachComponent(p);
    return p.get();
}

class Lifecycle : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls.clear();
    }
    // Leaves the list empty, so each comparison covers only the calls since the previous Take.
    std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

using Calls = std::vector<std::string>;
} // namespace

TEST_F(Lifecycle, AddOnActiveObjectRunsAwakeEnableNowAndStartBeforeFirstUpdate) {
    auto* go = GameObject::Create("a");
    AddProbe(go, "a");
    EXPECT_EQ(Take(), (Calls{"+a", "a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, AddOnInactiveObjectWaitsForActivation) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    auto* p = AddProbe(go, "a");
    Step();
    // A frame passed, yet nothing ran: on an inactive object even Awake is held back.
    EXPECT_EQ(Take(), (Calls{"+a"}));
    EXPECT_FALSE(p->isActiveAndEnabled());
    go->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    go->SetActive(false);
    // No Start appears because no frame ran between activation and deactivation.
    EXPECT_EQ(Take(), (Calls{"a.OnDisable"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButDoesNotEnable) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    auto* p = AddProbe(go, "a");
    // Disabled before the object is first activated, so activation brings Awake without OnEnable.
    p->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"+a", "a.Awake"}));
    // Awake has already run and is not repeated; Start was still owed and comes with the first
    // enabled frame.
    p->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Calls{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyDuringUpdateIsDeferredToTheFrameEnd) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* pa = AddProbe(a, "a");
    AddProbe(b, "b");
    Step();
    Take();
    // This handler runs again in the next frame, when b is gone. Holding a Ref lets it notice
    // that, where a plain pointer would dangle.
    pa->onUpdate = [b = Ref<GameObject>(b)](Probe*) { Object::Destroy(b.get()); };
    Step();
    // b still updates this frame, then is disabled and destroyed at the end of the frame.
    EXPECT_EQ(Take(),
              (Calls{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
    Step();
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    auto* a = GameObject::Create("a");
    auto* pa = AddProbe(a, "a");
    Step();
    Take();
    pa->onUpdate = [](Probe* self) {
        // Makes the handler act once; otherwise each later frame would add another object.
        self->onUpdate = nullptr;
        AddProbe(GameObject::Create("n"), "n");
    };
    Step();
    // Awake and OnEnable run inside a's Update, but the new component joins neither the Update nor
    // the LateUpdate pass of this frame.
    EXPECT_EQ(Take(), (Calls{"a.Update", "+n", "n.Awake", "n.OnEnable", "a.LateUpdate"}));
    Step();
    // Pending Starts run before the Update pass, so n.Start comes even before the update of the
    // older a.
    EXPECT_EQ(Take(), (Calls{"n.Start", "a.Update", "n.Update", "a.LateUpdate", "n.LateUpdate"}));
}

TEST_F(Lifecycle, ParentChangedReachesDescendantsAndActivationFollowsParent) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c");
    auto* grandchild = GameObject::Create("g");
    // Done before the probes are attached, so this parent change leaves no entry.
    grandchild->transform()->SetParent(child->transform());
    AddProbe(child, "c");
    AddProbe(grandchild, "g");
    // Drops the Awake and OnEnable entries made by attaching.
    Take();
    parent->SetActive(false);
    child->transform()->SetParent(parent->transform());
    // Moving under an inactive parent disables the moved branch.
    EXPECT_EQ(Take(), (Calls{"c.OnDisable", "g.OnDisable"}));
    child->transform()->SetParent(nullptr);
    // Both parent notices arrive before the first OnEnable, so OnEnable code already sees the new
    // parent.
    EXPECT_EQ(Take(), (Calls{"c.ParentChanged", "g.ParentChanged", "c.OnEnable", "g.OnEnable"}));
}

TEST_F(Lifecycle, DestroyHierarchyDisablesThenDestroysDepthFirst) {
    auto* root = GameObject::Create("r");
    auto* child = GameObject::Create("c");
    child->transform()->SetParent(root->transform());
    AddProbe(root, "r");
    AddProbe(child, "c");
    Take();
    Ref<GameObject> childRef(child);
    Object::DestroyImmediate(root);
    // The whole branch is disabled first and destroyed only then, parent before child in both
    // rounds.
    EXPECT_EQ(Take(), (Calls{"r.OnDisable", "c.OnDisable", "r.OnDestroy", "c.OnDestroy"}));
    // DestroyImmediate needs no frame: a handle to the child is dead as soon as the call returns.
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(childRef == nullptr);
}

TEST_F(Lifecycle, HookErrorIsLoggedAndFrameGoesOn) {
    auto* go = GameObject::Create("a");
    auto* p = AddProbe(go, "a");
    AddProbe(GameObject::Create("b"), "b");
    // Thrown in each Update, so two frames give two error lines: a failing component is not
    // switched off.
    p->onUpdate = [](Probe*) { throw std::runtime_error("boom"); };
    Step();
    EXPECT_TRUE(LogContains("boom"));
    // The error ends only a's hook; b still gets its update in the same frame.
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "b.Update"), g_calls.end());
    Step();
    EXPECT_EQ(ErrorLines().size(), 2u);
}

TEST_F(Lifecycle, DestroyedHandleSemantics) {
    auto* go = GameObject::Create("x");
    int id = go->GetInstanceID();
    Ref<GameObject> ref(go);
    Ref<GameObject> same(go);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref == same);
    Object::Destroy(go);
    EXPECT_TRUE(ref); // deferred to the end of the frame
    Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    // A handle to a dead object equals an empty one, although it still remembers its id.
    EXPECT_TRUE(ref == Ref<GameObject>());
    EXPECT_EQ(ref.id(), id);
    EXPECT_EQ(ref.raw(), nullptr); // memory released once the frame ended
    auto* other = GameObject::Create("y");
    // The id is not handed out again, so an old handle cannot come to mean the new object.
    EXPECT_NE(other->GetInstanceID(), id);
}

TEST_F(Lifecycle, TransformCannotBeDestroyedAlone) {
    auto* go = GameObject::Create("x");
    Object::DestroyImmediate(go->transform());
    // The request is refused with one error line and the transform stays in use.
    EXPECT_FALSE(go->transform()->IsDestroyed());
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(Lifecycle, ComponentQueriesRespectInheritanceOrderAndActivity) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    a->transform()->SetParent(root->transform());
    b->transform()->SetParent(a->transform());
    // Attached to the deeper object first, so the search below must follow the hierarchy and not
    // the order of attaching.
    auto* inB = AddProbe(b, "b");
    auto* inA = AddProbe(a, "a");
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), inA);
    // Asking for a base class also finds components of derived types.
    EXPECT_EQ(root->GetComponentInChildren<Behaviour>(), inA);
    // The upward search begins at the object itself, so it gives b's own probe and not the one on
    // a.
    EXPECT_EQ(b->GetComponentInParent<Probe>(), inB);
    // This makes b inactive too, through its parent, so searches in both directions find nothing
    // unless they include inactive objects.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), inA);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
    EXPECT_EQ(b->GetComponentInParent<Probe>(), nullptr);
    EXPECT_EQ(b->GetComponentInParent<Probe>(true), inB);
}

TEST_F(Lifecycle, FindByNamePathAndTag) {
    auto* root = GameObject::Create("UI");
    auto* panel = GameObject::Create("Panel");
    panel->transform()->SetParent(root->transform());
    panel->SetTag("Player");
    EXPECT_EQ(GameObject::Find("Panel"), panel);
    EXPECT_EQ(GameObject::Find("UI/Panel"), panel);
    EXPECT_EQ(GameObject::Find("/UI/Panel"), panel);
    // A leading slash ties the path to the roots; Panel is a child, so only the full path or the
    // bare name finds it.
    EXPECT_EQ(GameObject::Find("/Panel"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), panel);
    // This lookup starts below the transform, so the path leaves out the root's own name.
    EXPECT_EQ(root->transform()->Find("Panel"), panel->transform());
    panel->SetActive(false);
    // Lookup by name passes over inactive objects.
    EXPECT_EQ(GameObject::Find("Panel"), nullptr);
}

TEST_F(Lifecycle, DetachedTemplatesRunNoHooks) {
    auto tpl = GameObject::CreateDetached("tpl");
    // Attached directly and not through AddProbe, which would add its own "+" entry to a list that
    // must stay empty.
    auto p = std::make_shared<Probe>();
    p->tag_ = "t";
    tpl->AttachComponent(p);
    Step();
    EXPECT_TRUE(g_calls.empty());
    // Components on a detached object can still be queried although none of their hooks ran.
    EXPECT_EQ(tpl->GetComponent<Probe>(), p.get());
    EXPECT_FALSE(tpl->IsLive());
}

TEST_F(Lifecycle, SceneLoadKeepsPersistentObjects) {
    // The callback fills the scene during loading, so its probes show up in the recorded calls at
    // that point.
    SceneManager::SetBuildScene(0, "Boot", [](Scene&) { AddProbe(GameObject::Create("boot"), "boot"); });
    SceneManager::SetBuildScene(1, "Town", [](Scene&) { AddProbe(GameObject::Create("town"), "town"); });
    auto* keeper = GameObject::Create("keeper");
    Object::DontDestroyOnLoad(keeper);
    auto* temp = GameObject::Create("temp");
    AddProbe(temp, "temp");
    Ref<GameObject> tempRef(temp);
    // Only requests the load; the swap happens in the next frame, which is why the Take below does
    // not swallow its calls.
    SceneManager::LoadScene(0);
    Take();
    Step();
    // Old objects are torn down before the new scene is built, and the new ones get a full first
    // frame at once.
    EXPECT_EQ(Take(), (Calls{"temp.OnDisable", "temp.OnDestroy", "+boot", "boot.Awake", "boot.OnEnable",
                             "boot.Start", "boot.Update", "boot.LateUpdate"}));
    EXPECT_FALSE(tempRef);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot");
    Step(4);
    // The loading frame counts as well: 1 + 4 frames of 1/32 s make 5/32 s.
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 5.0f / 32.0f);
    SceneManager::LoadScene("Town");
    Step();
    // The kept object is still the same instance after two scene changes.
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    EXPECT_EQ(GameObject::Find("boot"), nullptr);
    EXPECT_NE(GameObject::Find("town"), nullptr);
}

TEST_F(Lifecycle, TransformPlacementFollowsParent) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c");
    parent->transform()->SetPosition({1, 2, 3});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    // With false the child keeps its local values and takes its place relative to the parent.
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition({0, 0, 1});
    Vector3 world = child->transform()->position();
    // The parent's 90 degree turn about y carries local (0, 0, 1) to (1, 0, 0); adding (1, 2, 3)
    // gives (2, 2, 3).
    EXPECT_NEAR(world.x, 2, 1e-5);
    EXPECT_NEAR(world.y, 2, 1e-5);
    EXPECT_NEAR(world.z, 3, 1e-5);
    // With true the world placement is kept, so without a parent the local position becomes that
    // world position and the yaw stays 90.
    child->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform()->localPosition().x, 2, 1e-5);
    EXPECT_NEAR(child->transform()->eulerAngles().y, 90, 1e-3);
}
