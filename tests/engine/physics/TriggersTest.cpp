// 3D trigger volumes: enter and exit pairing, the layer matrix and balanced exits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Triggers3D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Shared by the recorders of all objects, so the order of events between objects shows up in one
// list. It points at the fixture's lines from SetUp to TearDown.
std::vector<std::string>* journal = nullptr;

struct Recorder : Behaviour, ITriggerHandler {
    void OnTriggerEnter(Collider* other) override { Write("enter", other); }
    void OnTriggerExit(Collider* other) override { Write("exit", other); }
    // Writes "receiver event other". A collider that has been destroyed arrives as null and is
    // written as "(gone)".
    void Write(const char* what, Collider* other) {
        journal->push_back(name() + " " + what + " " + (other ? other->name() : std::string("(gone)")));
    }
};

class TriggersTest : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        journal = &lines;
        Physics::ResetLayerCollisionMatrix();
        auto* go = GameObject::Create("zone");
        auto* box = go->AddComponent<BoxCollider>();
        // The one trigger at the start: it stays at the origin and spans -1 to 1 on each axis,
        // while Body makes solid spheres.
        box->isTrigger = true;
        box->size = {2, 2, 2};
        go->AddComponent<Recorder>();
    }
    void TearDown() override {
        // The layer matrix is global state, so it is reset on both sides of a test.
        Physics::ResetLayerCollisionMatrix();
        journal = nullptr;
        EngineFixture::TearDown();
    }
    GameObject* Body(const std::string& name, Vector3 at, int layer = 0) {
        auto* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>();
        go->AddComponent<Recorder>();
        return go;
    }
    std::vector<std::string> lines;
};

TEST_F(TriggersTest, EnterAndExitPairPerCollider) {
    GameObject* a = Body("a", {0, 0, 0});
    GameObject* b = Body("b", {10, 0, 0});
    Step();
    // A pair tells both sides in the same step, the trigger first and then its visitor.
    EXPECT_EQ(lines, (std::vector<std::string>{"zone enter a", "a enter zone"}));
    lines.clear();
    b->transform()->SetPosition({1.4f, 0, 0}); // the sphere's edge touches the box
    Step(3);
    EXPECT_EQ(lines, (std::vector<std::string>{"zone enter b", "b enter zone"})) << "once, not per step";
    lines.clear();
    a->transform()->SetPosition({10, 0, 0});
    b->transform()->SetPosition({10, 0, 0});
    Step();
    // Pairs that end in the same step are reported in the order they began, a before b.
    EXPECT_EQ(lines, (std::vector<std::string>{"zone exit a", "a exit zone", "zone exit b", "b exit zone"}));
    EXPECT_EQ(Triggers3D::touchingPairs(), 0);
}

TEST_F(TriggersTest, TheLayerMatrixFiltersPairs) {
    // The pair is symmetric: set as (0, 8), it reads back as (8, 0). The zone is on layer 0, so
    // the ghost on layer 8 goes unnoticed.
    Physics::IgnoreLayerCollision(0, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 0));
    Body("ghost", {0, 0, 0}, 8);
    // Overlaps the ghost as well, but two solid colliders raise no trigger events.
    Body("solid", {0, 0.5f, 0}, 9);
    Step();
    EXPECT_EQ(lines, (std::vector<std::string>{"zone enter solid", "solid enter zone"}));
    // Two triggers never touch each other; the ghost still meets the solid's own layer.
    lines.clear();
    GameObject::Find("solid")->GetComponent<SphereCollider>()->isTrigger = true;
    Step();
    // Exits come before enters within a step: the zone loses the solid because both are now
    // triggers, then the solid, now a trigger, meets the ghost.
    EXPECT_EQ(lines, (std::vector<std::string>{"zone exit solid", "solid exit zone", "ghost enter solid",
                                               "solid enter ghost"}));
}

TEST_F(TriggersTest, DisabledDeactivatedAndDestroyedCollidersExitAtTheNextStep) {
    GameObject* a = Body("a", {0, 0, 0});
    GameObject* b = Body("b", {0, 0, 0});
    GameObject* c = Body("c", {0, 0, 0});
    Step();
    lines.clear();
    a->GetComponent<SphereCollider>()->SetEnabled(false);
    b->SetActive(false);
    // Switching off reports nothing by itself; the exits wait for the step that compares the pairs
    // again.
    EXPECT_TRUE(lines.empty());
    Step();
    EXPECT_EQ(lines, (std::vector<std::string>{"zone exit a", "a exit zone", "zone exit b", "b exit zone"}));
    lines.clear();
    Object::Destroy(c); // gone at the end of the next frame
    Step(2);
    // The zone alone reports: c's own recorder was destroyed with it, and the zone receives null
    // for the missing collider.
    EXPECT_EQ(lines, (std::vector<std::string>{"zone exit (gone)"}));
    EXPECT_EQ(Triggers3D::touchingPairs(), 0);
}

} // namespace
