/*
 * Tests lookup and creation helpers for components, game objects and transforms on small
 * hierarchies built per test. Component queries match by is-a, in template form and with a runtime
 * type value, and the creating forms look for a match before they add one. The tree searches
 * deliberately reach inactive objects, and their results depend on child order, so the order in
 * which a test creates its children is part of its setup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ComponentExtensions.h"
#include "core/Spline.h"
#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Transform;
using Kalvora::ComponentExtensions;
using Kalvora::GameObjectExtensions;
using Kalvora::TransformExtensions;

namespace {

struct Marker : engine::Behaviour {};
// Derives from Marker so that tests can tell a base query, which accepts it, from a query for the
// derived type, which a plain Marker does not satisfy.
struct SpecialMarker : Marker {};
struct Other : engine::Behaviour {};

class ObjectHelpersTest : public kalvora::test::EngineFixture {
  protected:
    // Appends the new object under the parent, so calls made in sequence fix the sibling order
    // that the searches rely on. The result is a raw pointer that callers do not delete.
    GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
};

} // namespace

TEST_F(ObjectHelpersTest, GetOrAddAddsOnceAndDontSaveMarksOnlyNewComponents) {
    GameObject* go = GameObject::Create("host");
    Other* other = go->AddComponent<Other>();

    Marker* first = GameObjectExtensions::GetOrAddComponent<Marker>(go);
    // Called on a different component, the helper works on that component's game object and so
    // finds the same Marker.
    Marker* second = ComponentExtensions::GetOrAddComponent<Marker>(other);
    EXPECT_EQ(first, second);
    EXPECT_EQ(go->GetComponents<Marker>().size(), 1u);
    EXPECT_TRUE(ComponentExtensions::HasComponent<Marker>(other));
    // A plain Marker does not answer for the derived type.
    EXPECT_FALSE(GameObjectExtensions::HasComponent<SpecialMarker>(go));

    // The existing component is returned with its flags untouched. Marking it would keep a
    // component out of saving that someone else had added normally.
    EXPECT_EQ(ComponentExtensions::GetOrAddComponentDontSave<Marker>(other), first);
    EXPECT_EQ(first->hideFlags(), engine::HideFlags::None);
    auto* special = ComponentExtensions::GetOrAddComponentDontSave<SpecialMarker>(other);
    EXPECT_EQ(special->hideFlags(), engine::HideFlags::DontSave);

    // A destroyed component no longer counts.
    engine::Object::DestroyImmediate(special);
    EXPECT_FALSE(GameObjectExtensions::HasComponent<SpecialMarker>(go));
    EXPECT_THROW(GameObjectExtensions::GetOrAddComponent<Marker>(nullptr), engine::NullReferenceException);
}

TEST_F(ObjectHelpersTest, ComponentInParentHardPrefersOwnAndCrossesInactiveParents) {
    GameObject* root = GameObject::Create("root");
    GameObject* middle = Child(root, "middle");
    GameObject* leaf = Child(middle, "leaf");
    Marker* rootMarker = root->AddComponent<Marker>();
    Marker* middleMarker = middle->AddComponent<Marker>();
    // This makes the leaf inactive in the hierarchy too, since its parent is off. The helper still
    // finds the nearest Marker, in the middle.
    middle->SetActive(false);
    EXPECT_EQ(GameObjectExtensions::GetComponentInParentHard<Marker>(leaf), middleMarker);
    // The engine's own query skips the inactive objects.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), rootMarker);

    // The object's own component now wins over the ancestors, and a derived one satisfies the base
    // query.
    Marker* leafMarker = leaf->AddComponent<SpecialMarker>();
    EXPECT_EQ(ComponentExtensions::GetComponentInParentHard<Marker>(leaf->transform()), leafMarker);
    EXPECT_EQ(GameObjectExtensions::GetComponentInParentHard<Other>(leaf), nullptr);

    // Clears earlier output, so a line found afterwards comes from the null call. It also shows
    // that the assertion is logged before the exception leaves.
    ClearLog();
    EXPECT_THROW(ComponentExtensions::GetComponentInParentHard<Marker>(nullptr),
                 engine::NullReferenceException);
    EXPECT_FALSE(LogLines().empty()); // the assertion line
}

TEST_F(ObjectHelpersTest, SetLayerRecursivelyReachesInactiveGrandchildren) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = Child(root, "child");
    GameObject* grandchild = Child(child, "grandchild");
    GameObject* sibling = Child(root, "sibling");
    grandchild->SetActive(false);
    GameObjectExtensions::SetLayerRecursively(root, 5);
    for (GameObject* go : {root, child, grandchild, sibling})
        EXPECT_EQ(go->layer(), 5) << go->name();
}

TEST_F(ObjectHelpersTest, FindHardPathTable) {
    GameObject* root = GameObject::Create("root");
    GameObject* panel1 = Child(root, "Panel");
    GameObject* button = Child(panel1, "Button");
    GameObject* unnamed = Child(button, "");
    // A second child with the same name as the first. Its child "Other" exists to prove that the
    // path search does not go back and try this branch after the first one fails.
    GameObject* panel2 = Child(root, "Panel");
    GameObject* other = Child(panel2, "Other");
    panel1->SetActive(false);
    (void)other;

    struct Case {
        const char* path;
        GameObject* expected;
    };
    // Each piece between slashes names a direct child, and empty pieces count as names.
    // "Panel//Button" therefore needs a child named "" under Panel, and "/Panel" needs one under
    // the root; neither exists, so both give null.
    const std::vector<Case> cases = {
        {"", root},
        {"Panel", panel1}, // first in child order, inactive or not
        {"Panel/Button", button},
        {"Panel/Other", nullptr}, // only the first Panel is searched
        {"Panel/Missing", nullptr},
        {"panel/button", nullptr},  // case-sensitive
        {"Panel/Button/", unnamed}, // a trailing empty piece selects a child named ""
        {"Panel//Button", nullptr},
        {"/Panel", nullptr},
    };
    for (const auto& c : cases) {
        Transform* found = TransformExtensions::FindHard(root->transform(), c.path);
        EXPECT_EQ(found, c.expected ? c.expected->transform() : nullptr) << "path '" << c.path << "'";
    }
}

TEST_F(ObjectHelpersTest, FindByNameIsPreOrderFromTheStart) {
    GameObject* root = GameObject::Create("Target");
    GameObject* first = Child(root, "first");
    // Sits three levels down but in the first branch, so it is visited before the shallower
    // "Wanted" created next.
    GameObject* deep = Child(Child(first, "inner"), "Wanted");
    GameObject* second = Child(root, "Wanted");
    GameObject* alt = Child(second, "Alt");
    Child(root, "Third");

    Transform* t = root->transform();
    // The search tests the starting transform itself before its children.
    EXPECT_EQ(TransformExtensions::FindByName(t, "Target"), t);
    EXPECT_EQ(TransformExtensions::FindByName(t, "Wanted"), deep->transform());
    EXPECT_EQ(TransformExtensions::FindByName(second->transform(), "Wanted"), second->transform());
    // With several names, the first node that matches one of them wins, whatever the argument
    // order: "inner" is reached before "Alt" although "Alt" is listed first.
    EXPECT_EQ(TransformExtensions::FindByName(t, "Alt", "inner"), first->transform()->GetChild(0));
    EXPECT_EQ(TransformExtensions::FindByName(t, "x", "y", "Alt"), alt->transform());
    EXPECT_EQ(TransformExtensions::FindByName(t, "wanted"), nullptr);
}

TEST_F(ObjectHelpersTest, PositionSettersUseWorldAndLocalSpace) {
    GameObject* parent = GameObject::Create("parent");
    // The offset of 10 separates the two spaces: world x = 1 is local 1 - 10 = -9, and local x = 1
    // is world 10 + 1 = 11.
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* child = Child(parent, "child");
    TransformExtensions::SetPosition(child->transform(), 1, 2, 3);
    EXPECT_EQ(child->transform()->localPosition(), engine::Vector3(-9, 2, 3));
    TransformExtensions::SetLocalPosition(child->transform(), 1, 2, 3);
    EXPECT_EQ(child->transform()->position(), engine::Vector3(11, 2, 3));
    TransformExtensions::SetLocalScale(child->transform(), 2, 3, 4);
    EXPECT_EQ(child->transform()->localScale(), engine::Vector3(2, 3, 4));
}

TEST_F(ObjectHelpersTest, TypeValueFormsFindByIsAAndCreateRegisteredComponents) {
    GameObject* go = GameObject::Create("host");
    const engine::Type* bezier = engine::Type::Of<Kalvora::BezierSpline>();
    const engine::Type* spline = engine::Type::Of<Kalvora::Spline>();
    // The types must be known to the runtime type system before lookups by type value can work, so
    // the test stops here if one is missing.
    ASSERT_NE(bezier, nullptr);
    ASSERT_NE(spline, nullptr);
    EXPECT_NE(bezier->FindField("points"), nullptr);
    EXPECT_FALSE(GameObjectExtensions::HasComponent(go, spline));

    // An abstract type cannot be created.
    EXPECT_THROW(GameObjectExtensions::GetOrAddComponent(go, spline), engine::ArgumentException);
    engine::Component* added = GameObjectExtensions::GetOrAddComponent(go, bezier);
    ASSERT_NE(dynamic_cast<Kalvora::BezierSpline*>(added), nullptr);
    // The derived component answers for its base type; nothing new is added.
    EXPECT_EQ(ComponentExtensions::GetOrAddComponent(go->transform(), spline), added);
    EXPECT_TRUE(ComponentExtensions::HasComponent(go->transform(), spline));
    EXPECT_EQ(go->GetComponents<Kalvora::Spline>().size(), 1u);
    // A null type is reported as a bad argument, unlike a null game object in the template form,
    // which raises a null reference error.
    EXPECT_THROW(GameObjectExtensions::HasComponent(go, nullptr), engine::ArgumentException);
}
