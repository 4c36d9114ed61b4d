/*
 * Sends taps through a ClickManager and records in a shared log who received them. A tap becomes a
 * ray from the camera; the nearest clickable part passes it to its owner's listener, and the
 * ground listeners get it only when no owned part is hit. Most tests call the tap handler
 * directly, while one injects touches to cover the whole input path. The last test is separate: it
 * moves 2D colliders to check trigger entry callbacks.
 */
#include "actors/ClickManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/LayerNames.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/GameLayers.h"
#include "support/EngineFixture.h"

namespace {

using namespace Kalvora;
using engine::GameObject;
using engine::Vector3;

// A camera at the origin looking along +z over 800 x 600 pixels; taps at the centre go
// straight ahead from the near plane (z = 0.3). The "ground" is a walkable wall at z = 100.
class ClickManagerTest : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The layer names are registered before GameLayers is reset and asked for its layers,
        // because the objects below are placed on layers it looks up by name.
        engine::LayerMask::SetLayerName(8, "Walkable");
        engine::LayerMask::SetLayerName(9, "Clickable");
        GameLayers::ResetForTest();
        engine::Screen::SetResolution(800, 600);
        GameObject* cam = GameObject::Create("camera");
        cam->AddComponent<engine::Camera>();
        manager = cam->AddComponent<ClickManager>();
        ground = GameObject::Create("ground");
        ground->SetLayer(GameLayers::Walkable());
        ground->transform()->SetPosition({0, 0, 100});
        // The box is 2 deep, so its front face is at z = 99. From the near plane at 0.3 that is a
        // distance of 98.7, which the log truncates to "ground@98".
        ground->AddComponent<engine::BoxCollider>()->size = {1000, 1000, 2};
        manager->ListenClickGround(ClickManager::ClickGroundDelegate([this](const engine::RaycastHit& hit) {
            log.push_back("ground@" + std::to_string(int(hit.distance)));
        }));
    }

    void TearDown() override {
        EngineFixture::TearDown();
        engine::LayerMask::ResetForTest();
        GameLayers::ResetForTest();
    }

    ClickableObject* Actor(const std::string& name, float z) {
        GameObject* root = GameObject::Create(name);
        auto* owner = root->AddComponent<ClickableObject>();
        // The name is captured by value, since the listener outlives this call.
        owner->SetClickListener([this, name] { log.push_back(name); });
        // The root itself carries no collider; only the part can be hit.
        Part(owner, z);
        return owner;
    }
    // A collider-carrying part under `owner`, registered when it becomes active.
    Clickable* Part(ClickableObject* owner, float z) {
        GameObject* part = GameObject::Create("part");
        // Built while inactive, so that the layer, collider and owner are all set by the time
        // activation registers the part. Activating it earlier would register a part without an
        // owner.
        part->SetActive(false);
        part->SetLayer(GameLayers::Clickable());
        part->transform()->SetPosition({0, 0, z});
        // A null owner is allowed and leaves the part at the top level, for the test of parts
        // without an owner.
        if (owner) part->transform()->SetParent(owner->transform());
        part->AddComponent<engine::SphereCollider>();
        auto* clickable = part->AddComponent<Clickable>();
        clickable->SetOwner(owner);
        part->SetActive(true);
        return clickable;
    }
    // Calls the handler directly at the screen centre, so no frame or touch input is needed.
    void Tap() {
        engine::Gesture g;
        g.position = {400, 300};
        manager->HandleOnTap(g);
    }

    ClickManager* manager = nullptr;
    GameObject* ground = nullptr;
    std::vector<std::string> log;
};

TEST_F(ClickManagerTest, NearestClickableWinsOverGround) {
    Actor("far", 20);
    Actor("near", 10);
    Tap();
    // The log holds one entry: neither the farther actor nor the ground behind it also receives
    // the tap.
    EXPECT_EQ(log, (std::vector<std::string>{"near"}));
    // Equal distances: the first enabled stays.
    log.clear();
    Actor("twin", 10);
    Tap();
    EXPECT_EQ(log, (std::vector<std::string>{"near"}));
}

TEST_F(ClickManagerTest, OwnersWithoutListenersAndUnclickableOwners) {
    GameObject* root = GameObject::Create("silent");
    auto* silent = root->AddComponent<ClickableObject>();
    Part(silent, 10);
    Tap();
    EXPECT_TRUE(log.empty()) << "the tap is used even without a listener";

    silent->SetClickable(false);
    Tap();
    // With its colliders off the owner no longer blocks the ray, and the tap reaches the ground.
    EXPECT_EQ(log, (std::vector<std::string>{"ground@98"}));
    // A part added while the owner is unclickable starts with its colliders off.
    log.clear();
    Clickable* late = Part(silent, 5);
    EXPECT_FALSE(late->GetComponent<engine::SphereCollider>()->enabled());
    Tap();
    // The late part at z = 5 would be the nearest hit if its collider were on.
    EXPECT_EQ(log, (std::vector<std::string>{"ground@98"}));
    silent->SetClickable(true);
    // Switching the owner back on must also reach parts that were added while it was off.
    EXPECT_TRUE(late->GetComponent<engine::SphereCollider>()->enabled());

    // A part without an owner is skipped; with no hit at all nothing happens.
    log.clear();
    engine::Object::DestroyImmediate(root);
    // At z = 7 this part lies in front of the ground, yet it must not use up the tap.
    Part(nullptr, 7);
    Tap();
    EXPECT_EQ(log, (std::vector<std::string>{"ground@98"}));
    log.clear();
    engine::Object::DestroyImmediate(ground);
    Tap();
    EXPECT_TRUE(log.empty());
}

TEST_F(ClickManagerTest, OwnerAndPartsMayGoInEitherOrder) {
    ClickableObject* a = Actor("a", 10);
    Clickable* extra = Part(a, 12);
    // One part comes from Actor and one from the explicit call.
    EXPECT_EQ(a->clickableCount(), 2);
    engine::Object::DestroyImmediate(extra->gameObject());
    EXPECT_EQ(a->clickableCount(), 1);

    // The owner first: its part stays behind detached.
    GameObject* root = GameObject::Create("b");
    auto* b = root->AddComponent<ClickableObject>();
    Clickable* orphan = Part(b, 30);
    // Detached from the hierarchy first, since destroying the root would otherwise destroy its
    // child as well. The link to the owner remains.
    orphan->transform()->SetParent(nullptr);
    engine::Object::DestroyImmediate(root);
    EXPECT_EQ(orphan->Owner(), nullptr);
    // The part goes after its owner, so its own cleanup must cope with an owner that has already
    // been cleared.
    engine::Object::DestroyImmediate(orphan->gameObject());
    Step();
}

TEST_F(ClickManagerTest, GroundListeners) {
    // Listeners belong to each manager: the ground listener from SetUp is not counted here.
    auto* mgr = GameObject::Create("second")->AddComponent<ClickManager>();
    int first = 0, second = 0;
    ClickManager::ClickGroundDelegate one([&](const engine::RaycastHit&) { ++first; });
    ClickManager::ClickGroundDelegate two([&](const engine::RaycastHit&) { ++second; });
    EXPECT_TRUE(mgr->ListenClickGround(one) == one) << "alone, the listener itself";
    auto both = mgr->ListenClickGround(two);
    EXPECT_FALSE(both == one);
    both(engine::RaycastHit{});
    EXPECT_EQ(std::make_pair(first, second), std::make_pair(1, 1));
    mgr->ListenClickGround(one);
    // A delegate that was never added matches nothing, so the count stays at three: one, two, one.
    mgr->UnlistenClickGround(ClickManager::ClickGroundDelegate([](const engine::RaycastHit&) {}));
    EXPECT_EQ(mgr->groundListenerCount(), 3);
    // Leaves one, two; the next call removes the remaining one and leaves two.
    mgr->UnlistenClickGround(one); // the last occurrence
    EXPECT_EQ(mgr->groundListenerCount(), 2);
    mgr->UnlistenClickGround(one);
    EXPECT_EQ(mgr->groundListenerCount(), 1);
    // The instance is the manager created last, and goes with any manager.
    EXPECT_EQ(ClickManager::Instance(), mgr);
    // The destroyed manager is not the current instance, but the instance is cleared all the same.
    engine::Object::DestroyImmediate(manager->gameObject());
    EXPECT_EQ(ClickManager::Instance(), nullptr);
}

TEST_F(ClickManagerTest, TapsArriveThroughTheGesturePackage) {
    Actor("actor", 10);
    ASSERT_TRUE(engine::Input::InjectTouch(0, engine::TouchPhase::Began, {400, 300}));
    // Began and Ended are placed in separate frames, so the gesture code sees a press and then a
    // release at the same point.
    Step();
    ASSERT_TRUE(engine::Input::InjectTouch(0, engine::TouchPhase::Ended, {400, 300}));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"actor"}));
    // Only the component is destroyed; the camera, the actor and the ground stay, so a tap that
    // was still handled would add to the log.
    engine::Object::DestroyImmediate(manager);
    ASSERT_TRUE(engine::Input::InjectTouch(0, engine::TouchPhase::Began, {400, 300}));
    Step();
    ASSERT_TRUE(engine::Input::InjectTouch(0, engine::TouchPhase::Ended, {400, 300}));
    Step();
    EXPECT_EQ(log.size(), 1u) << "a destroyed manager handles no taps";
}

// Makes a square two units wide centred on x, so it spans x - 1 to x + 1.
engine::PolygonCollider2D* Square(const std::string& name, float x, bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({x, 0, 0});
    auto* c = go->AddComponent<engine::PolygonCollider2D>();
    c->SetPoints({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    c->isTrigger = trigger;
    return c;
}

TEST_F(ClickManagerTest, TriggerEntryReachesTheScripts) {
    auto* zone = Square("zone", 0, true);
    auto* listen = zone->gameObject()->AddComponent<ListenTrigger>();
    std::vector<std::string> entered;
    listen->triggerenter = [&](GameObject* go) { entered.push_back(go->name()); };
    auto* mover = Square("mover", 5, false);
    Step();
    EXPECT_TRUE(entered.empty());
    // The mover now spans 0.5 to 2.5 and overlaps the zone, which spans -1 to 1. Three frames of
    // staying inside must still count as one entry.
    mover->transform()->SetPosition({1.5f, 0, 0});
    Step(3);
    EXPECT_EQ(entered, (std::vector<std::string>{"mover"})) << "once per entry";
    // Leaves the zone for a frame, so that coming back counts as a new entry.
    mover->transform()->SetPosition({5, 0, 0});
    Step();
    mover->transform()->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(entered, (std::vector<std::string>{"mover", "mover"}));
    // With no callback set, a further entry must pass quietly and leave the list at two.
    listen->triggerenter = nullptr;
    mover->transform()->SetPosition({5, 0, 0});
    Step();
    mover->transform()->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(entered.size(), 2u);
}

} // namespace
