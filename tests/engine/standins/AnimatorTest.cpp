/*
 * Drives animators through the engine's frame loop and checks what their state behaviours are
 * told, and when. The fixture builds one controller, and the probes and the phase marker append
 * text lines to one log through the journal pointer, so a test can compare the order of calls as a
 * list of strings. One Step is 1/32 s of game time; an animator enters its default states on its
 * first step and starts to advance on the next. The last test puts the legacy clip player and the
 * particle system on the same clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Set by the fixture for the length of a test and null otherwise. It is a global because the
// behaviours hold no reference to the fixture.
std::vector<std::string>* journal = nullptr;

// Records every call with the layer, the state's short hash and its normalised time.
class Probe : public StateMachineBehaviourOf<Probe> {
  public:
    explicit Probe(std::string tag) : tag(std::move(tag)) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int layer) override { Note("enter", s, layer); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int layer) override {
        Note("update", s, layer);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int layer) override { Note("exit", s, layer); }
    void Note(const char* what, const AnimatorStateInfo& s, int layer) {
        // Counted even without a journal, so a test can look at one instance's calls apart from
        // the shared log.
        ++calls;
        if (journal)
            journal->push_back(tag + " " + what + " " + std::to_string(layer) + " " +
                               std::to_string(s.normalizedTime));
    }
    std::string tag;
    int calls = 0;
};

// Brackets the animator's lines: whatever is logged between the two marks of a frame ran after
// Update and before LateUpdate. There is no null check here, so the journal must be set while this
// is stepped.
class PhaseMark : public Behaviour {
  public:
    void Update() override { journal->push_back("update phase"); }
    void LateUpdate() override { journal->push_back("late update phase"); }
};

// The controller has two layers: the base layer that is there from the start, with a looping 2 s
// Idle and a 0.5 s Hit that plays once, and Upper at weight 0.25. Idle is added first, and layer 0
// starts in it.
class AnimatorTest : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        journal = &log;
        controller = std::make_shared<AnimatorController>();
        controller->AddParameter("speed", AnimatorControllerParameterType::Float).defaultFloat = 0.5f;
        controller->AddParameter("combo", AnimatorControllerParameterType::Int).defaultInt = 2;
        controller->AddParameter("armed", AnimatorControllerParameterType::Bool);
        controller->AddParameter("attack", AnimatorControllerParameterType::Trigger);
        auto& idle = controller->AddState(0, "Idle", 2.f, true);
        idle.tag = "calm";
        // Last use of this reference before the next AddState, so it does not matter whether
        // adding a state moves the earlier ones.
        idle.behaviours.push_back(std::make_shared<Probe>("idle"));
        auto& hit = controller->AddState(0, "Hit", 0.5f, false);
        hit.behaviours.push_back(std::make_shared<Probe>("hit"));
        controller->AddLayer("Upper").defaultWeight = 0.25f;
        controller->AddState(1, "Wave", 1.f);
    }
    void TearDown() override {
        // Cleared before the base teardown, so a probe called from there on writes nothing.
        journal = nullptr;
        EngineFixture::TearDown();
    }
    Animator* Make() {
        auto* a = GameObject::Create("actor")->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(controller);
        return a;
    }
    std::shared_ptr<AnimatorController> controller;
    std::vector<std::string> log;
};

// Pins literal values, negative ones included, so a change to the hash shows up here. A state's
// short name and its full path hash differently.
TEST_F(AnimatorTest, NameHashIsFixed) {
    EXPECT_EQ(Animator::StringToHash("Idle"), 1168775091);
    EXPECT_EQ(Animator::StringToHash("Base Layer.Idle"), -853148385);
    EXPECT_EQ(Animator::StringToHash(""), -2128831035);
}

TEST_F(AnimatorTest, ParametersByHashAndNameWithTheirTypes) {
    auto* a = Make();
    ASSERT_EQ(a->parameterCount(), 4);
    // Numeric values of Float, Int, Bool and Trigger, in the order SetUp adds them.
    const int types[] = {1, 3, 4, 9};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(static_cast<int>(a->parameters()[size_t(i)].type), types[i]);
        EXPECT_EQ(a->parameters()[size_t(i)].nameHash,
                  Animator::StringToHash(a->parameters()[size_t(i)].name));
    }
    EXPECT_EQ(a->GetFloat("speed"), 0.5f);
    EXPECT_EQ(a->GetInteger(Animator::StringToHash("combo")), 2);
    a->SetBool("armed", true);
    a->SetInteger("armed", 7); // another type: not written
    a->SetFloat("missing", 1);
    EXPECT_TRUE(a->GetBool("armed"));
    // Reading through the wrong type gives 0, although the bool under that name is true.
    EXPECT_EQ(a->GetInteger("armed"), 0);
    a->SetTrigger("attack");
    EXPECT_TRUE(a->IsTriggerSet(Animator::StringToHash("attack")));
    a->ResetTrigger("attack");
    EXPECT_FALSE(a->IsTriggerSet(Animator::StringToHash("attack")));
}

TEST_F(AnimatorTest, UpdatePhaseRunsBehavioursBetweenUpdateAndLateUpdate) {
    auto* a = Make();
    a->gameObject()->AddComponent<PhaseMark>();
    EXPECT_FALSE(a->isInitialized());
    Step(); // enters the default states
    EXPECT_TRUE(a->isInitialized());
    // The entering step adds no time. Each later one adds 1/32 s over Idle's 2 s, giving 0.015625
    // and then 0.03125.
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"update phase", "idle enter 0 0.000000", "late update phase",
                                             "update phase", "idle update 0 0.015625", "late update phase",
                                             "update phase", "idle update 0 0.031250", "late update phase"}));
    auto info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Idle"));
    EXPECT_TRUE(info.IsTag("calm"));
    EXPECT_EQ(info.length, 2.f);
    EXPECT_TRUE(info.loop);
    EXPECT_EQ(a->layerCount(), 2);
    EXPECT_EQ(a->GetLayerWeight(0), 1.f);
    EXPECT_EQ(a->GetLayerWeight(1), 0.25f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Upper.Wave"));

    log.clear();
    a->Play("Hit", 0, 0.5f);
    a->SetSpeed(2);
    Step(3);
    // Exit and enter at the next update, then 1/32 s at speed 2 over 0.5 s per step.
    EXPECT_EQ(log[1], "idle exit 0 0.031250");
    EXPECT_EQ(log[2], "hit enter 0 0.500000");
    // The first step logs four lines, with exit and enter between its two phase marks, so the
    // second step's update is at index 5: 0.5 + 0.125.
    EXPECT_EQ(log[5], "hit update 0 0.625000");
    Step(8); // past the end of a state that does not loop: the time keeps growing
    // The third step reached 0.75, and eight more of 0.125 make 1.75.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.75f);
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).loop);

    // An unknown hash is reported in the log and leaves Hit playing, as the step below shows.
    a->Play(Animator::StringToHash("Nowhere"));
    EXPECT_TRUE(LogContains("State could not be found"));
    log.clear();
    a->Play("Hit"); // already current, default time: nothing changes
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"update phase", "hit update 0 1.875000", "late update phase"}));
}

TEST_F(AnimatorTest, BehavioursAreInstancedPerAnimatorAndDisableRestores) {
    auto* a = Make();
    auto* b = Make();
    Step(2);
    auto probesA = a->GetBehaviours<Probe>();
    auto probesB = b->GetBehaviours<Probe>();
    // Both states have their probe already, though Hit was not entered yet.
    ASSERT_EQ(probesA.size(), 2u);
    EXPECT_NE(probesA[0], probesB[0]);
    EXPECT_EQ(probesA[0]->calls, 2); // enter, update
    // The controller's own probe serves as the pattern for the instances and gets no calls itself.
    EXPECT_EQ(std::static_pointer_cast<const Probe>(controller->layers[0].states[0].behaviours[0])->calls, 0);

    a->SetInteger("combo", 9);
    a->SetTrigger("attack");
    a->Play("Hit");
    Step();
    // Disabling ends the state machine, and enabling brings back the parameter defaults: combo is
    // 2 again and the trigger is cleared.
    a->SetEnabled(false);
    EXPECT_FALSE(a->isInitialized());
    a->SetEnabled(true);
    EXPECT_EQ(a->GetInteger("combo"), 2);
    EXPECT_FALSE(a->IsTriggerSet(Animator::StringToHash("attack")));
    log.clear();
    Step();
    // b first now (a was enabled again after it); a starts its state machine again, no exit.
    EXPECT_EQ(log, (std::vector<std::string>{"idle update 0 0.046875", "idle enter 0 0.000000"}));
}

TEST_F(AnimatorTest, LegacyAnimationAndParticles) {
    auto* go = GameObject::Create("fx");
    auto* anim = go->AddComponent<Animation>();
    EXPECT_FALSE(anim->Play()); // no default clip
    anim->SetClip(std::make_shared<AnimationClip>("spin", 1.f));
    // The component was added before it had a clip, so it is switched off and on to run its
    // automatic start again.
    anim->SetEnabled(false);
    anim->SetEnabled(true); // plays automatically
    EXPECT_TRUE(anim->isPlaying());
    (*anim)["spin"]->speed = 2;
    Step(4);
    // Four steps of 1/32 s at speed 2.
    EXPECT_FLOAT_EQ((*anim)["spin"]->time, 0.25f);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    // Looking up an unknown name gives null and does not create an entry to play.
    EXPECT_EQ((*anim)["none"], nullptr);

    auto* child = GameObject::Create("child");
    child->transform()->SetParent(go->transform());
    auto* p = go->AddComponent<ParticleSystem>();
    auto* sub = child->AddComponent<ParticleSystem>();
    p->SetSimulationSpeed(2);
    Step(2);
    // Two steps of 1/32 s at simulation speed 2.
    EXPECT_FLOAT_EQ(p->time(), 0.125f);
    p->Pause(false); // itself only
    EXPECT_TRUE(p->isPaused());
    EXPECT_FALSE(sub->isPaused());
    Step();
    EXPECT_FLOAT_EQ(p->time(), 0.125f);
    // Play after a pause goes on from 0.125 instead of starting over, which the 0.1875 below
    // relies on: one more step adds 0.0625.
    p->Play(false);
    p->Stop(false, ParticleSystemStopBehavior::StopEmitting);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying()); // the live particles die out on the running clock
    Step();
    EXPECT_FLOAT_EQ(p->time(), 0.1875f);
}

} // namespace
