// UtilGame.PrefabLoad and the screen loaders over it.
#include <gtest/gtest.h>

#include "assets/UIPrefabLoader.h"
#include "assets/loaders/LoadersTestSupport.h"
#include "engine/scene/Transform.h"
#include "host/UtilGame.h"

namespace {

using Kalvora::AssetID;
using kalvora::test::LoadersFixture;

// Loads templates through the prefab pool and checks that each request yields one instance, that
// waiting callbacks run once, and that references return to the pool. UtilGame::PrefabLoad is
// tested on its own first, then the sync and async screen loaders, which start loading when their
// host is enabled and hang the instance under it. The pool is one shared object, so tests destroy
// what they made and step frames before they expect a count of 0.
class PrefabLoaderTest : public LoadersFixture {
  protected:
    static int PrefabRefs(const std::string& asset) {
        // The result is 0 both for an entry nobody holds and for no entry at all, so a 0 does not
        // say whether the template is still in the pool.
        auto& pool = Kalvora::PrefabPool::Instance();
        auto entry = pool.FindEntry(pool.Normalise(AssetID("prefabs", asset)));
        return entry ? entry->ReferenceCount() : 0;
    }
    // Frees everything the instances still hold (their references go back through the
    // release lists at the end of a pass).
    void DestroyAndSettle(engine::GameObject* go) {
        engine::Object::Destroy(go);
        Step(3);
    }
};

TEST_F(PrefabLoaderTest, PrefabLoadHandsOneInstanceWithoutCloneAndGivesTheLoadReferenceBack) {
    for (bool sync : {true, false}) {
        SCOPED_TRACE(sync ? "sync" : "async");
        std::vector<engine::GameObject*> got;
        UtilGame::PrefabLoad(
            "prefabs", "p0", [&](engine::GameObject* go) { got.push_back(go); }, sync);
        // Waits for the first callback, then runs one more frame so that a wrongly repeated one
        // would be counted too.
        ASSERT_TRUE(StepFor([&] { return !got.empty(); }));
        Step();
        ASSERT_EQ(got.size(), 1u);
        ASSERT_NE(got[0], nullptr);
        // The request said "p0" and the pool's entry is "p0.prefab", while the instance carries
        // the template's own name with no clone suffix.
        EXPECT_EQ(got[0]->name(), "P0");
        EXPECT_EQ(PrefabRefs("p0.prefab"), 1) << "only the instance's own reference";
        DestroyAndSettle(got[0]);
        EXPECT_EQ(PrefabRefs("p0.prefab"), 0);
    }

    std::vector<engine::GameObject*> got;
    ClearLog();
    // A load that fails still calls back, with null, so a caller is not left waiting; it also logs
    // exactly one error line.
    UtilGame::PrefabLoad(
        "prefabs", "nope", [&](engine::GameObject* go) { got.push_back(go); }, false);
    ASSERT_TRUE(StepFor([&] { return !got.empty(); }));
    EXPECT_EQ(got[0], nullptr);
    int lines = 0;
    for (const auto& l : ErrorLines())
        lines += l.find("PrefabLoad:Load fail bundleName: prefabs, fileName: nope") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// The two forms as the table rows of the tests below.
struct Form {
    const char* name;
    bool sync;
};
const Form kForms[] = {{"async", false}, {"sync", true}};

// The host should be inactive when this is called, so that its first enabling comes after the
// identity is set. The sync form takes the identity as a plain field, the async form through a
// setter.
UIPrefabLoader* MakeScreenLoader(engine::GameObject* host, bool sync, const AssetID& id) {
    if (sync) {
        auto* l = host->AddComponent<UIPrefabLoaderSync>();
        l->prefab = id;
        return l;
    }
    auto* l = host->AddComponent<UIPrefabLoaderAsync>();
    l->SetPrefab(id);
    return l;
}

TEST_F(PrefabLoaderTest, EnablingWhileLoadingStartsOneLoadAndWaitsGetTheInstance) {
    for (const auto& form : kForms) {
        SCOPED_TRACE(form.name);
        auto* host = engine::CreateUIObject("Screen");
        host->SetActive(false);
        auto* loader = MakeScreenLoader(host, form.sync, AssetID("prefabs", "p2"));
        std::vector<engine::GameObject*> first, second;
        loader->Wait([&](engine::GameObject* go) { first.push_back(go); });
        loader->Wait([&](engine::GameObject* go) { second.push_back(go); }); // replaces the first

        // Off and on again within one frame enables the loader a second time before any frame has
        // run. The three extra frames below give a second load time to show up as a second child.
        host->SetActive(true);
        host->SetActive(false);
        host->SetActive(true);
        ASSERT_TRUE(StepFor([&] { return loader->Instance() != nullptr; }));
        Step(3);
        EXPECT_EQ(host->transform()->childCount(), 1) << "one load, one instance";
        EXPECT_EQ(loader->Instance()->transform()->parent(), host->transform());
        EXPECT_EQ(loader->Instance()->name(), "P2");
        EXPECT_TRUE(first.empty());
        ASSERT_EQ(second.size(), 1u);
        EXPECT_EQ(second[0], loader->Instance());

        // With an instance, Wait answers at once and enabling again loads nothing.
        engine::GameObject* now = nullptr;
        loader->Wait([&](engine::GameObject* go) { now = go; });
        EXPECT_EQ(now, loader->Instance());
        // With the instance already there, another enabling must leave one child and one
        // reference, the instance's own, which drops to 0 once the host is destroyed.
        host->SetActive(false);
        host->SetActive(true);
        Step(3);
        EXPECT_EQ(host->transform()->childCount(), 1);
        EXPECT_EQ(PrefabRefs("p2.prefab"), 1);
        DestroyAndSettle(host);
        EXPECT_EQ(PrefabRefs("p2.prefab"), 0);
    }
}

TEST_F(PrefabLoaderTest, AFailedTemplateCallsBackWithNullAndTheNextEnablingTriesAgain) {
    for (const auto& form : kForms) {
        SCOPED_TRACE(form.name);
        auto* host = engine::CreateUIObject("Screen");
        host->SetActive(false);
        auto* loader = MakeScreenLoader(host, form.sync, AssetID("prefabs", "missing"));
        int calls = 0;
        // Starts as a pointer that is not null, so finding null later proves that the callback
        // wrote it.
        engine::GameObject* got = host;
        loader->Wait([&](engine::GameObject* go) {
            ++calls;
            got = go;
        });
        // Cleared for each form, so the count of failure lines below starts at zero and reaches 2
        // only if both enablings tried to load.
        ClearLog();
        host->SetActive(true);
        ASSERT_TRUE(StepFor([&] { return calls == 1; }));
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(loader->Instance(), nullptr);
        EXPECT_FALSE(loader->IsLoading());

        host->SetActive(false);
        host->SetActive(true);
        ASSERT_TRUE(StepFor([&] {
            int lines = 0;
            for (const auto& l : ErrorLines())
                lines += l.find("PrefabLoad:Load fail") != std::string::npos;
            return lines == 2;
        }));
        EXPECT_EQ(calls, 1) << "the waiting callback is called once";
        engine::Object::Destroy(host);
        Step();
    }
}

} // namespace

namespace {

TEST_F(PrefabLoaderTest, AnInstanceArrivingForADestroyedLoaderIsDestroyedToo) {
    auto* host = engine::CreateUIObject("Screen");
    auto* loader = host->AddComponent<UIPrefabLoaderAsync>();
    loader->SetPrefab(AssetID("prefabs", "p3"));
    // The component was added to an active host, so its identity came after the first enabling.
    // Toggling the host enables it again with the identity in place.
    host->SetActive(false);
    host->SetActive(true);
    ASSERT_TRUE(loader->IsLoading()) << "the load must still run for this test";
    engine::Object::Destroy(host);
    auto& pool = Kalvora::PrefabPool::Instance();
    // The loader is gone with its host and cannot be asked, so the wait goes by the pool: nothing
    // queued and nothing loading means the late arrival has been dealt with.
    ASSERT_TRUE(StepFor([&] { return pool.LoadingCount() == 0 && pool.QueuedCount() == 0; }));
    Step(3);
    EXPECT_EQ(engine::GameObject::Find("P3"), nullptr);
    EXPECT_EQ(PrefabRefs("p3.prefab"), 0);
}

} // namespace
