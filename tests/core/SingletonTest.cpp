/*
 * Checks two kinds of lazily created single instances: a plain object, and a component living on
 * its own game object. Both are made by the first Instance() call and returned by later ones. The
 * plain kind is dropped through a test-only reset, the component kind when its object is destroyed
 * or the application quits. The counters are static and outlast a test, so the tests set them to
 * zero before counting.
 */
#include <gtest/gtest.h>

#include "core/ComponentSingleton.h"
#include "core/Singleton.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/FrameworkFixture.h"

using namespace Kalvora;

namespace {

struct Counted : Singleton<Counted> {
    Counted() { ++constructed; }
    static inline int constructed = 0;
};

// Asks for the instance while that instance is still being built, which would otherwise recurse
// without end.
struct Reentrant : Singleton<Reentrant> {
    Reentrant() { Reentrant::Instance(); }
};

TEST(SingletonTest, InstanceIsMadeOnceOnFirstRead) {
    Counted::ResetForTest();
    Counted::constructed = 0;
    EXPECT_FALSE(Counted::HasInstanceForTest());
    Counted& a = Counted::Instance();
    Counted& b = Counted::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(Counted::constructed, 1);
    // Dropping the instance makes the next read construct again, which brings the counter to 2.
    Counted::ResetForTest();
    Counted::Instance();
    EXPECT_EQ(Counted::constructed, 2);
    Counted::ResetForTest();
}

TEST(SingletonTest, ReadingTheInstanceFromItsOwnConstructorRaises) {
    EXPECT_THROW(Reentrant::Instance(), engine::InvalidOperationException);
    // The failed construction must not leave a half-made instance registered.
    EXPECT_FALSE(Reentrant::HasInstanceForTest());
}

// Counts its Awake calls, to show when the component is created.
class TestManager final : public ComponentSingleton<TestManager> {
  public:
    void Awake() override { ++awoken; }
    static inline int awoken = 0;
};

using ComponentSingletonTest = kalvora::test::FrameworkFixture;

TEST_F(ComponentSingletonTest, InstanceLivesOnAPersistentObjectNamedAfterTheClass) {
    TestManager::awoken = 0;
    EXPECT_FALSE(TestManager::InstanceExisted());
    EXPECT_FALSE(TestManager::InstanceExisted()); // reading creates nothing
    EXPECT_EQ(engine::GameObject::Find("TestManager"), nullptr);

    TestManager* first = TestManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TestManager::awoken, 1); // its creation step ran inside the first read
    EXPECT_EQ(TestManager::Instance(), first);
    EXPECT_TRUE(TestManager::InstanceExisted());
    EXPECT_EQ(first->gameObject()->name(), "TestManager");

    engine::SceneManager::SetBuildScene(0, "Level", [](engine::Scene&) {});
    engine::SceneManager::LoadScene(0);
    Step();
    // The component's object survives the scene load, so the pointer is unchanged.
    EXPECT_EQ(TestManager::Instance(), first);
}

TEST_F(ComponentSingletonTest, ADestroyedInstanceIsMissingAndTheNextReadMakesANewOne) {
    struct Case {
        const char* name;
        // Each function ends the instance in its own way, and the same checks follow for all of
        // them.
        std::function<void(TestManager*)> end;
    };
    const Case cases[] = {
        {"destroyed immediately", [](TestManager* m) { engine::Object::DestroyImmediate(m->gameObject()); }},
        {"destroyed at the frame end",
         [this](TestManager* m) {
             engine::Object::Destroy(m->gameObject());
             // Destroy takes effect at the end of the frame, so a Step is needed before the object
             // is gone.
             Step();
         }},
        {"application quit", [](TestManager*) { engine::Application::RaiseQuit(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestManager* old = TestManager::Instance();
        // Saved now because `old` must not be read after its object is destroyed. Ids are compared
        // instead of pointers, since a new component may land at the same address.
        const int oldId = old->GetInstanceID();
        c.end(old);
        EXPECT_FALSE(TestManager::InstanceExisted());
        EXPECT_EQ(engine::GameObject::Find("TestManager"), nullptr);
        TestManager* fresh = TestManager::Instance();
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh->GetInstanceID(), oldId);
        EXPECT_TRUE(TestManager::InstanceExisted());
        // Leaves nothing behind, so the next case starts with an instance of its own.
        engine::Object::DestroyImmediate(fresh->gameObject());
    }
}

// The destruction of a component may clear the stored instance only if it is that instance; the
// extra one on "Other" is not.
TEST_F(ComponentSingletonTest, ASecondComponentGoingAwayKeepsTheInstance) {
    TestManager* instance = TestManager::Instance();
    auto* other = engine::GameObject::Create("Other");
    other->AddComponent<TestManager>();
    engine::Object::DestroyImmediate(other);
    EXPECT_TRUE(TestManager::InstanceExisted());
    EXPECT_EQ(TestManager::Instance(), instance);
}

} // namespace
