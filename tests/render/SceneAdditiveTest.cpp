// Additive scenes held by a component, and the detail-scene loader, over a fake level load.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "render/SceneAdditive.h"

using namespace Kalvora;
using Game::SceneAdditive;

namespace {

// The level loader is replaced by one that only queues requests. Nothing loads until a test calls
// Finish, which leaves room to disable or destroy the component between the request and its
// completion.
class SceneAdditiveTest : public kalvora::test::RenderFixture {
  protected:
    struct Request {
        AssetID id;
        // May be empty: the detail loader asks for a scene without a callback.
        std::function<void()> complete;
    };
    void SetUp() override {
        RenderFixture::SetUp();
        // The loader is a global reached by reference, and the replacement captures this fixture,
        // so the old one has to be put back in TearDown.
        saved_ = AdditiveLevelLoader();
        AdditiveLevelLoader() = [this](const AssetID& id, std::function<void()> complete) {
            requests.push_back({id, std::move(complete)});
        };
        engine::SceneManager::RegisterNamedScene("Town", [](engine::Scene&) {
            engine::GameObject::Create("townRoot");
            engine::GameObject::Create("townRoot2");
        });
    }
    void TearDown() override {
        engine::SceneManager::UnregisterNamedScene("Town");
        AdditiveLevelLoader() = saved_;
        RenderFixture::TearDown();
    }
    // Carries out request i: the scene loads (unless it fails), then the completion runs.
    void Finish(size_t i, bool ok = true) {
        // The step after LoadScene lets the scene come up before the completion looks for it. With
        // `ok` false the completion runs with no scene present, which is how a failed load looks
        // to the component.
        if (ok) {
            engine::SceneManager::LoadScene(SceneNameOf(requests[i].id), engine::LoadSceneMode::Additive);
            Step();
        }
        if (requests[i].complete) requests[i].complete();
    }
    SceneAdditive* Additive(const char* asset = "Town.unity") {
        auto* go = engine::GameObject::Create("holder");
        // The object is inactive while the component is added, so enabling happens only once
        // `sceneAsset` is set.
        go->SetActive(false);
        auto* a = go->AddComponent<SceneAdditive>();
        a->sceneAsset = AssetID("scenes", asset);
        go->SetActive(true);
        return a;
    }
    // Null when the scene is not loaded or has no roots; otherwise the first of its two roots.
    static engine::GameObject* TownRoot() {
        engine::Scene* town = engine::SceneManager::GetSceneByName("Town");
        return town && town->rootCount() ? town->GetRootGameObjects().front() : nullptr;
    }
    std::vector<Request> requests;

  private:
    AdditiveLevelLoad saved_;
};

TEST_F(SceneAdditiveTest, SceneNameDropsTheExtension) {
    for (const char* asset : {"Town.unity", "Town"})
        EXPECT_EQ(SceneNameOf(AssetID("b", asset)), "Town");
    // Only the full `.unity` ending is dropped; a near match stays part of the name.
    EXPECT_EQ(SceneNameOf(AssetID("b", "Town.unit")), "Town.unit");
}

TEST_F(SceneAdditiveTest, LoadsShowsHidesAndUnloads) {
    auto* a = Additive();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(a->loading);
    // Toggling during the load must not queue a second request.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(requests.size(), 1u);
    Finish(0);
    EXPECT_FALSE(a->loading);
    ASSERT_TRUE(a->scene.IsValid());
    EXPECT_EQ(a->scene.name(), "Town");
    EXPECT_TRUE(TownRoot()->activeSelf());
    a->SetEnabled(false);
    EXPECT_FALSE(TownRoot()->activeSelf());
    a->SetEnabled(true);
    EXPECT_TRUE(TownRoot()->activeSelf());
    EXPECT_EQ(requests.size(), 1u); // no reload
    // A copy of the handle, since the component holding the original is about to be destroyed.
    const engine::SceneHandle held = a->scene;
    engine::Object::DestroyImmediate(a->gameObject());
    EXPECT_TRUE(held.IsValid()); // unloaded at the next frame
    Step();
    EXPECT_FALSE(held.IsValid());
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Town"), nullptr);
}

TEST_F(SceneAdditiveTest, AlreadyLoadedUnderTheNameIsShownWithoutALoad) {
    // Both spellings give the scene name "Town". The second pass relies on the first having
    // unloaded the scene.
    for (const char* asset : {"Town", "Town.unity"}) {
        engine::SceneManager::LoadScene("Town", engine::LoadSceneMode::Additive);
        Step();
        // Hidden beforehand, so an active root shows that the component switched it on.
        TownRoot()->SetActive(false);
        auto* a = Additive(asset);
        EXPECT_TRUE(requests.empty());
        EXPECT_TRUE(TownRoot()->activeSelf());
        // Destroying the component unloads the scene even though it was loaded by someone else.
        engine::Object::DestroyImmediate(a->gameObject());
        Step();
        EXPECT_EQ(engine::SceneManager::GetSceneByName("Town"), nullptr);
    }
}

TEST_F(SceneAdditiveTest, DestroyedWhileLoadingUnloadsOnCompletion) {
    auto* a = Additive();
    engine::Object::DestroyImmediate(a->gameObject());
    Finish(0);
    // The completion still runs after its component is gone. The scene is present right after it
    // and disappears one frame later.
    EXPECT_NE(engine::SceneManager::GetSceneByName("Town"), nullptr);
    Step();
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Town"), nullptr);
}

TEST_F(SceneAdditiveTest, FailedLoadLeavesNoSceneAndTheNextEnableTriesAgain) {
    auto* a = Additive();
    Finish(0, false);
    EXPECT_FALSE(a->loading);
    EXPECT_FALSE(a->scene.IsValid());
    // The failure cleared `loading` and left no valid scene, so this new enable sends a second
    // request.
    a->SetEnabled(false);
    a->SetEnabled(true);
    ASSERT_EQ(requests.size(), 2u);
    Finish(1);
    EXPECT_TRUE(a->scene.IsValid());
}

TEST_F(SceneAdditiveTest, DetailsLoadOnceAndPrintTheirLine) {
    auto make = [] {
        auto* go = engine::GameObject::Create("details");
        go->SetActive(false);
        go->AddComponent<SceneDetails>()->detailScene = AssetID("scenes", "Town.unity");
        go->SetActive(true);
    };
    make();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(LogContains("False, False"));
    EXPECT_FALSE(requests[0].complete); // no callback
    Finish(0);
    // Clearing the log makes sure that the line found below comes from the second object, which
    // finds the scene already loaded.
    ClearLog();
    make();
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_TRUE(LogContains("True, True"));
    auto* go = engine::GameObject::Create("empty");
    go->AddComponent<SceneDetails>(); // an empty asset loads nothing
    EXPECT_EQ(requests.size(), 1u);
}

} // namespace
