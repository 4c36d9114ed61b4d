/*
 * Checks how animator events reach their listeners and how clips are looked up by name.
 * Subscribing puts an AnimatorEventDispatcher on the animator's own object if there is none yet.
 * Events raised by the animator or fired through an AnimatorEventAction go to that dispatcher,
 * which calls the listeners of exactly that name in the order they subscribed. A listener stays
 * until its handle is disposed, a one-shot wait until its first event. Each test builds its own
 * objects, and the event tests compare the recorded calls with the expected order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AnimatorExtensions.h"
#include "engine/runtime/Coroutine.h"
#include "engine/scene/GameObject.h"
#include "support/FrameworkFixture.h"

using engine::AnimatorStateInfo;
using Kalvora::AnimatorEventAction;
using Kalvora::AnimatorEventDispatcher;
using Kalvora::AnimatorExtensions;

namespace {

using AnimatorExtensionsTest = kalvora::test::FrameworkFixture;

TEST_F(AnimatorExtensionsTest, ListenersHearTheirEventNameUntilTheirHandleIsDisposed) {
    auto* go = engine::GameObject::Create("fx");
    auto* animator = go->AddComponent<engine::Animator>();
    std::vector<std::string> heard;
    auto exit = AnimatorExtensions::ListenEvent(
        animator, "exit", [&](const std::string& p, const engine::AnimatorStateInfo& s) {
            heard.push_back("exit:" + p + ":" + std::to_string(s.shortNameHash));
        });
    auto hit = AnimatorExtensions::ListenEvent(
        animator, "hit",
        [&](const std::string& p, const engine::AnimatorStateInfo&) { heard.push_back("hit:" + p); });
    ASSERT_EQ(go->GetComponents<AnimatorEventDispatcher>().size(), 1u); // one dispatcher per animator
    // The dispatcher is added at run time for the subscriptions, so it is marked to stay out of
    // saved scenes.
    EXPECT_EQ(go->GetComponent<AnimatorEventDispatcher>()->hideFlags(), engine::HideFlags::DontSave);
    engine::AnimatorStateInfo state;
    state.shortNameHash = 7;
    animator->RaiseStateEvent("exit", "done", state);
    animator->RaiseStateEvent("hit", "1");
    // Nobody listens for this name: the event is dropped without an error and leaves no trace in
    // `heard`.
    animator->RaiseStateEvent("other");
    exit.Dispose();
    animator->RaiseStateEvent("exit", "again");
    EXPECT_EQ(heard, (std::vector<std::string>{"exit:done:7", "hit:1"}));
    // Without an animator there is nothing to subscribe to. The caller still gets a handle, one
    // that counts as disposed already.
    EXPECT_TRUE(AnimatorExtensions::ListenEvent(nullptr, "exit", nullptr).disposed());
}

TEST_F(AnimatorExtensionsTest, ActionsReachListenersOfTheirExactNameWithTheirParameter) {
    auto* animator = engine::GameObject::Create("actor")->AddComponent<engine::Animator>();
    AnimatorEventAction hitA("Hit", "a"), hitB("Hit", "b"), lower("hit", "c");
    hitA.Fire(animator, {}); // no dispatcher yet: dropped, and none is added
    EXPECT_EQ(animator->GetComponent<AnimatorEventDispatcher>(), nullptr);
    std::vector<std::string> heard;
    // `tag` is captured by value because the listener outlives this call and its parameter;
    // `heard` belongs to the test and can be captured by reference.
    auto listen = [&](const std::string& tag) {
        return AnimatorExtensions::ListenEvent(
            animator, "Hit", [&heard, tag](const std::string& p, const AnimatorStateInfo& s) {
                heard.push_back(tag + p + std::to_string(s.shortNameHash));
            });
    };
    auto first = listen("1:");
    auto second = listen("2:");
    AnimatorStateInfo state;
    state.shortNameHash = 5;
    hitA.Fire(animator, state);
    lower.Fire(animator, state); // names are case-sensitive
    // An empty state has hash 0, hence "b0", where the first action's state gave "a5". Each action
    // brings its own parameter to the same two listeners.
    hitB.Fire(animator, {});
    EXPECT_EQ(heard, (std::vector<std::string>{"1:a5", "2:a5", "1:b0", "2:b0"}));
    first.Dispose();
    first.Dispose(); // the second time does nothing
    heard.clear();
    hitA.Fire(animator, {});
    EXPECT_EQ(heard, (std::vector<std::string>{"2:a0"}));
}

TEST_F(AnimatorExtensionsTest, DisposingDuringDeliveryAndAThrowingListener) {
    auto* animator = engine::GameObject::Create("actor")->AddComponent<engine::Animator>();
    std::vector<std::string> heard;
    // Declared ahead of the listeners because the first one captures both by reference. They are
    // assigned before any event is dispatched, so the callback finds valid handles.
    Kalvora::SignalHandle self, later;
    self = AnimatorExtensions::ListenEvent(animator, "e", [&](const std::string&, const AnimatorStateInfo&) {
        heard.push_back("self");
        self.Dispose();
        later.Dispose(); // the listener after it is freed before its turn
    });
    later = AnimatorExtensions::ListenEvent(
        animator, "e", [&](const std::string&, const AnimatorStateInfo&) { heard.push_back("later"); });
    auto last = AnimatorExtensions::ListenEvent(
        animator, "e", [&](const std::string&, const AnimatorStateInfo&) { heard.push_back("last"); });
    auto* dispatcher = animator->GetComponent<AnimatorEventDispatcher>();
    dispatcher->DispatchEvent("e", "", {});
    dispatcher->DispatchEvent("e", "", {});
    // "later" was read as the successor before "self" ran: it is called once more (its node is
    // held by the walk, never freed under it) and that delivery ends there; the next reaches
    // only "last".
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "later", "last"}));

    heard.clear();
    auto thrower =
        AnimatorExtensions::ListenEvent(animator, "t", [](const std::string&, const AnimatorStateInfo&) {
            throw std::runtime_error("listener failed");
        });
    // Subscribed behind the thrower, so it would be reached only if the delivery went on past the
    // exception. Fire passes that exception on to its caller.
    auto after = AnimatorExtensions::ListenEvent(
        animator, "t", [&](const std::string&, const AnimatorStateInfo&) { heard.push_back("after"); });
    EXPECT_THROW(AnimatorEventAction("t", "").Fire(animator, {}), std::runtime_error);
    EXPECT_TRUE(heard.empty()); // the delivery stopped at the throw
}

TEST_F(AnimatorExtensionsTest, OneShotWaits) {
    auto* animator = engine::GameObject::Create("actor")->AddComponent<engine::Animator>();
    std::vector<std::string> heard;
    // The returned handle is not needed: the wait removes itself when its event arrives.
    AnimatorExtensions::WaitEvent(
        animator, "end", [&](const std::string& p, const AnimatorStateInfo&) { heard.push_back(p); });
    AnimatorExtensions::WaitEvent(animator, "end", nullptr); // logged, nothing subscribed
    EXPECT_TRUE(LogContains("WaitEvent end: the completion callback is null"));
    auto keep =
        AnimatorExtensions::ListenEvent(animator, "end", [&](const std::string& p, const AnimatorStateInfo&) {
            heard.push_back("keep" + p);
        });
    AnimatorEventAction first("end", "1"), second("end", "2");
    first.Fire(animator, {});
    // No frame passes between the two events, so the one-shot must be gone as soon as it has been
    // called, not at the end of the frame. It hears "1" only, while the lasting listener hears
    // both.
    second.Fire(animator, {}); // the same frame
    EXPECT_EQ(heard, (std::vector<std::string>{"1", "keep1", "keep2"}));

    // The wait object subscribes at the call: an event before the task yields it still counts.
    auto wait = AnimatorExtensions::WaitEvent(animator, "ready");
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->keepWaiting());
    AnimatorEventAction("ready", "").Fire(animator, {});
    bool resumed = false;
    auto* host = engine::GameObject::Create("host")->AddComponent<engine::Animator>();
    // The routine captures nothing: the wait object is copied into its frame as a parameter, and
    // `done` refers to a local of the test that is still alive when it is set.
    host->StartCoroutine(
        [](std::shared_ptr<engine::CustomYieldInstruction> w, bool& done) -> engine::Routine {
            co_await w;
            done = true;
        }(wait, resumed));
    // No frame is stepped here. The event has already ended the wait, so the routine runs straight
    // through its co_await inside StartCoroutine.
    EXPECT_TRUE(resumed);
    // The dispatcher sits on the animator that was waited on, not on the host that runs the
    // routine.
    EXPECT_EQ(animator->GetComponent<AnimatorEventDispatcher>()->gameObject(), animator->gameObject());
}

TEST_F(AnimatorExtensionsTest, AnimationClipsByName) {
    auto* animator = engine::GameObject::Create("actor")->AddComponent<engine::Animator>();
    EXPECT_EQ(AnimatorExtensions::GetAnimationClip(animator, "run"), nullptr); // no controller
    auto controller = std::make_shared<engine::AnimatorController>();
    auto run = std::make_shared<engine::AnimationClip>("run", 1.f);
    controller->clips = {std::make_shared<engine::AnimationClip>("idle", 2.f), run};
    controller->AddState(0, "Idle");
    animator->SetRuntimeAnimatorController(controller);
    EXPECT_EQ(AnimatorExtensions::GetAnimationClip(animator, "run"), run);
    EXPECT_EQ(AnimatorExtensions::GetAnimationClip(animator, "Run"), nullptr);
    auto over = std::make_shared<engine::AnimatorOverrideController>();
    over->runtimeAnimatorController = controller;
    auto sprint = std::make_shared<engine::AnimationClip>("sprint", 0.5f);
    // Overrides are keyed by the name of the base clip: asking for "run" now gives the clip called
    // "sprint", while "idle" has no entry and still comes from the base controller.
    over->overrides["run"] = sprint;
    animator->SetRuntimeAnimatorController(over);
    EXPECT_EQ(AnimatorExtensions::GetAnimationClip(animator, "run"), sprint);
    EXPECT_EQ(AnimatorExtensions::GetAnimationClip(animator, "idle")->name, "idle");
    EXPECT_EQ(AnimatorExtensions::GetAnimationClip(animator, "missing"), nullptr);
    EXPECT_EQ(animator->layerCount(), 1); // the override runs its base's state machine
}

} // namespace
