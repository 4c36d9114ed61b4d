/*
 * Checks the animator helper components: timed and state-bound events, trigger resets, parameter
 * groups, synchronizers and state preservation. The timeline test calls the behaviour's enter and
 * update methods by hand, so it controls the exact times; the others build a controller and let
 * Step run the frames. Much of what they verify is order, such as which frame a value arrives in
 * or which behaviour still runs after a failure, so the number and place of the Step calls are
 * part of each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "actors/AnimatorBehaviours.h"
#include "actors/AnimatorComponents.h"
#include "core/AnimatorExtensions.h"
#include "engine/scene/GameObject.h"
#include "support/FrameworkFixture.h"

using namespace Kalvora;
using engine::Animator;
using engine::AnimatorStateInfo;
using Type = engine::AnimatorControllerParameterType;

namespace {

class AnimatorBehavioursTest : public kalvora::test::FrameworkFixture {
  protected:
    Animator* MakeAnimator(std::shared_ptr<engine::AnimatorController> controller = nullptr) {
        auto* a = engine::GameObject::Create("actor")->AddComponent<Animator>();
        if (controller) a->SetRuntimeAnimatorController(std::move(controller));
        return a;
    }
    // Each delivery is stored as event name plus parameter, so "start" with "1" reads "start1".
    std::vector<std::string> heard;
    std::vector<SignalHandle> handles;
    void Listen(Animator* a, const std::string& name) {
        handles.push_back(AnimatorExtensions::ListenEvent(
            a, name,
            [this, name](const std::string& p, const AnimatorStateInfo&) { heard.push_back(name + p); }));
    }
};

TEST_F(AnimatorBehavioursTest, TimedEventsFireOncePerLoop) {
    // A marker in the frame list, not a time; the loop below turns it into another OnStateEnter
    // call.
    constexpr float kEnter = -100; // a state enter in the sequence
    struct Case {
        float at;
        std::vector<float> frames;
        std::vector<float> firedAt;
    };
    // The whole part of a time counts finished loops and the fraction is the place in the current
    // one. With the event at 0.5, 0.6 passes it in loop 0 and 1.7 in loop 1, while 1.2 comes too
    // early in its loop. An event at 1.5 is never reached, since a fraction stays below 1, and one
    // at -0.2 is due on the first update of each loop.
    const Case cases[] = {
        {0.5f, {0.4f, 0.6f, 1.2f, 1.7f}, {0.6f, 1.7f}},
        {0.5f, {0.4f, 1.3f, 1.4f, 1.5f}, {1.3f, 1.5f}}, // the first loop's point was skipped
        {0.5f, {0.4f, 1.6f}, {1.6f, 1.6f}},             // missed and reached in one update
        {1.5f, {0.2f, 0.8f, 1.6f, 2.9f}, {}},
        {-0.2f, {0.1f, 0.5f, 1.1f, 1.4f, 2.05f}, {0.1f, 1.1f, 2.05f}},
        {0.1f, {0.2f, 0.3f, kEnter, 0.2f}, {0.2f, 0.2f}}, // re-entry resets
        {0.5f, {2.6f, 2.7f}, {2.6f, 2.6f}},               // entered late: one missed loop counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "event at " << c.at << ", first frame " << c.frames[0]);
        // A new animator, listener and behaviour for each case keep one sequence's loop state out
        // of the next.
        auto* animator = MakeAnimator();
        std::vector<float> fired;
        float now = 0;
        auto handle = AnimatorExtensions::ListenEvent(animator, "beat",
                                                      [&](const std::string& p, const AnimatorStateInfo& s) {
                                                          EXPECT_EQ(p, "x");
                                                          // Exact comparison is intended: the listener must
                                                          // receive the very state info given to
                                                          // OnStateUpdate, so now has to be set before that
                                                          // call.
                                                          EXPECT_EQ(s.normalizedTime, now);
                                                          fired.push_back(now);
                                                      });
        AnimatorTimelineBehaviour behaviour;
        behaviour.timelineEvents.emplace_back(c.at, AnimatorEventAction("beat", "x"));
        behaviour.OnStateEnter(*animator, {}, 0);
        for (float t : c.frames) {
            if (t == kEnter) {
                behaviour.OnStateEnter(*animator, {}, 0);
                continue;
            }
            now = t;
            AnimatorStateInfo info;
            info.normalizedTime = t;
            behaviour.OnStateUpdate(*animator, info, 0);
        }
        EXPECT_EQ(fired, c.firedAt);
    }
}

TEST_F(AnimatorBehavioursTest, StateActionsAndTriggerResetsThroughTheAnimatorUpdate) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("attack", Type::Trigger);
    controller->AddParameter("dodge", Type::Trigger);
    auto events = std::make_shared<AnimatorStateBehaviour>();
    events->enterActions = {{"start", "1"}, {"start", "2"}, {"fx", "spark"}};
    events->exitActions = {{"end", ""}};
    auto resets = std::make_shared<AnimatorResetBehaviour>();
    resets->enterResets = {"attack"};
    resets->exitResets = {"dodge"};
    auto& idle = controller->AddState(0, "Idle");
    // The order matters for the end of the test, where events fails and resets, listed after it,
    // must still run.
    idle.behaviours = {events, resets};
    controller->AddState(0, "Run");
    auto* a = MakeAnimator(controller);
    for (const char* name : {"start", "fx", "end"})
        Listen(a, name);
    // Both triggers are set before Idle is entered, so the checks can tell the enter reset, which
    // clears only attack, from the exit reset, which clears dodge once Run takes over.
    a->SetTrigger("attack");
    a->SetTrigger("dodge");
    Step(); // enters Idle
    EXPECT_EQ(heard, (std::vector<std::string>{"start1", "start2", "fxspark"}));
    EXPECT_FALSE(a->IsTriggerSet(Animator::StringToHash("attack")));
    EXPECT_TRUE(a->IsTriggerSet(Animator::StringToHash("dodge")));
    a->Play("Run");
    Step();
    // The exit action has an empty parameter, so the stored text is the bare name.
    EXPECT_EQ(heard.back(), "end");
    EXPECT_FALSE(a->IsTriggerSet(Animator::StringToHash("dodge")));
    EXPECT_TRUE(resets->enterResets.size() == 1); // the template keeps its names; instances hash them

    // A listener that throws stops that delivery; the engine logs it at the behaviour's call.
    handles.push_back(
        AnimatorExtensions::ListenEvent(a, "start", [](const std::string&, const AnimatorStateInfo&) {
            throw std::runtime_error("listener failed");
        }));
    heard.clear();
    // The first enter cleared this trigger; it is set again so that the final check proves a
    // second reset.
    a->SetTrigger("attack");
    a->Play("Idle");
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"start1"})); // the rest of that enter call is lost
    EXPECT_TRUE(LogContains("listener failed"));
    EXPECT_FALSE(a->IsTriggerSet(Animator::StringToHash("attack"))); // the next behaviour still ran
}

TEST_F(AnimatorBehavioursTest, ParameterGroupWaitsForTheAnimatorAndSynchronizerCopies) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("armed", Type::Bool);
    controller->AddParameter("combo", Type::Int);
    controller->AddParameter("blend", Type::Float);
    controller->AddParameter("attack", Type::Trigger);
    controller->AddState(0, "Idle");
    auto* a = MakeAnimator(controller);
    a->SetTrigger("attack");
    auto* group = engine::GameObject::Create("setup")->AddComponent<AnimatorParameterGroup>();
    auto param = [](const char* name, Type type) {
        AnimatorParameter p;
        p.Name = name;
        // The hash is filled in by hand here, next to the name.
        p.ID = Animator::StringToHash(name);
        p.ParameterType = type;
        return p;
    };
    group->parameters = {param("armed", Type::Bool), param("combo", Type::Int), param("blend", Type::Float),
                         param("attack", Type::Trigger)};
    group->parameters[0].BooleanValue = true;
    group->parameters[1].IntegerValue = 4;
    group->parameters[2].FloatValue = 0.75f;
    group->parameters[3].BooleanValue = false; // resets the trigger
    group->animator = a;
    // The group must hold its values back for as long as its target has not initialised, so three
    // frames pass without a change.
    a->SetEnabled(false); // not initialised until it runs
    Step(3);
    EXPECT_FALSE(a->GetBool("armed"));
    a->SetEnabled(true);
    // Set again just before the animator starts, so that finding it cleared two frames later shows
    // the group's false value at work.
    a->SetTrigger("attack");
    Step(); // the animator initialises in this frame's animator phase, after the group's check
    EXPECT_FALSE(a->GetBool("armed"));
    Step();
    EXPECT_TRUE(a->GetBool("armed"));
    EXPECT_EQ(a->GetInteger("combo"), 4);
    EXPECT_EQ(a->GetFloat("blend"), 0.75f);
    EXPECT_FALSE(a->IsTriggerSet(Animator::StringToHash("attack")));

    auto* mirrorGo = engine::GameObject::Create("mirror");
    auto* mirror = mirrorGo->AddComponent<Animator>();
    mirror->SetRuntimeAnimatorController(controller);
    auto* sync = mirrorGo->AddComponent<AnimatorSynchronizer>();
    EXPECT_EQ(sync->Source(), nullptr);
    Step(); // no source: nothing
    sync->SetSource(a);
    // The source already has armed set, so a false on the mirror means that the late list was
    // ignored, not that there was nothing to copy.
    sync->booleanParams = {"armed"}; // read at creation only
    Step();
    EXPECT_FALSE(mirror->GetBool("armed"));
    auto* sync2Go = engine::GameObject::Create("mirror2");
    auto* mirror2 = sync2Go->AddComponent<Animator>();
    mirror2->SetRuntimeAnimatorController(controller);
    // Switched off before the component is added, so the name lists can be filled before it reads
    // them. The first synchronizer, added to an active object, got its list too late.
    sync2Go->SetActive(false);
    auto* sync2 = sync2Go->AddComponent<AnimatorSynchronizer>();
    sync2->booleanParams = {"armed"};
    sync2->integerParams = {"combo"};
    sync2->floatParams = {"blend"};
    sync2->SetSource(a);
    sync2Go->SetActive(true);
    Step();
    EXPECT_TRUE(mirror2->GetBool("armed"));
    EXPECT_EQ(mirror2->GetInteger("combo"), 4);
    // A change after the first copy must arrive as well, which shows that the synchronizer copies
    // repeatedly and not just once.
    a->SetFloat("blend", 0.25f);
    Step();
    EXPECT_EQ(mirror2->GetFloat("blend"), 0.25f);
}

TEST_F(AnimatorBehavioursTest, PreserveKeepsValuesAndStatesButNotTriggers) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("combo", Type::Int);
    controller->AddParameter("attack", Type::Trigger);
    controller->AddState(0, "Idle");
    controller->AddState(0, "Run");
    auto* a = MakeAnimator(controller);
    a->gameObject()->AddComponent<PreserveAnimatorOnDisable>();
    Step(); // the preserve component fetches the animator at its start
    a->SetInteger("combo", 3);
    // The controller has no transition that would use up the trigger, so its absence later comes
    // from switching the object off and on.
    a->SetTrigger("attack");
    // Run is not the state the animator starts in, so finding it after reactivation proves a
    // restore and not a plain restart.
    a->Play("Run");
    Step(2);
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    // The integer is expected back as soon as the object is active; the state is checked only
    // after another frame.
    EXPECT_EQ(a->GetInteger("combo"), 3);
    EXPECT_FALSE(a->IsTriggerSet(Animator::StringToHash("attack")));
    Step();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    // The saved states must be used up by the restore, so that they can't be applied a second
    // time.
    EXPECT_TRUE(a->gameObject()->GetComponent<PreserveAnimatorOnDisable>()->savedStates().empty());
}

} // namespace
