#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AnimatorExtensions.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

using Kalvora::AnimatorEventDispatcher;
using Kalvora::AnimatorExtensions;

namespace {

using AnimatorExtensionsTest = kalvora::test::EngineFixture;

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
    EXPECT_EQ(go->GetComponent<AnimatorEventDispatcher>()->hideFlags(), engine::HideFlags::DontSave);
    engine::AnimatorStateInfo state;
    state.shortNameHash = 7;
    animator->RaiseStateEvent("exit", "done", state);
    animator->RaiseStateEvent("hit", "1");
    animator->RaiseStateEvent("other");
    exit.Dispose();
    animator->RaiseStateEvent("exit", "again");
    EXPECT_EQ(heard, (std::vector<std::string>{"exit:done:7", "hit:1"}));
    EXPECT_TRUE(AnimatorExtensions::ListenEvent(nullptr, "exit", nullptr).disposed());
}

} // namespace
