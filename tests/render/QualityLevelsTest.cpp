// Quality levels: what applying a level writes, the change announcements, and the two
// components that follow the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/RenderSettings.h"
#include "engine/support/Errors.h"
#include "render/PostEffects.h"
#include "render/QualityConfig.h"

using engine::QualitySettings;
using Kalvora::QualityConfig;
using Kalvora::QualityLevel;

namespace {

class QualityLevelsTest : public kalvora::test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Level, overrides, listeners and recorded writes are static, so they are cleared on both
        // sides of every test.
        QualityConfig::ResetForTest();
        QualitySettings::ResetForTest();
    }
    void TearDown() override {
        QualityConfig::ResetForTest();
        QualitySettings::ResetForTest();
        RenderFixture::TearDown();
    }
    // Three records; record i has i + 10 pixel lights, and shadows i.
    static std::shared_ptr<QualityConfig> Config(bool load = true) {
        auto config = engine::New<QualityConfig>();
        for (int i = 0; i < 3; ++i) {
            QualityLevel level;
            level.name = i == 0 ? "low" : i == 1 ? "mid" : "high";
            level.pixelLightCount = 10 + i;
            level.shadows = i;
            config->levels.push_back(level);
        }
        // The load notice makes this the current configuration and applies the level already set,
        // which after a reset is 2.
        if (load) config->NotifyLoaded();
        return config;
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& w : QualitySettings::writes())
            names.push_back(w.name);
        return names;
    }
    // Grows by one for each registered listener and change, so calling Count twice in a test makes
    // each change count double.
    int calls = 0;
    QualityConfig::ListenNode Count() {
        // The node may be dropped by the caller: the list itself keeps the listener, and the node
        // is only needed to remove it.
        return QualityConfig::ListenQualityChanged([this] { ++calls; });
    }
};

TEST_F(QualityLevelsTest, ApplyingALevelWritesItsSettingsInStepOrder) {
    auto config = Config();
    EXPECT_EQ(QualityConfig::Instance(), config.get());
    ASSERT_EQ(QualitySettings::writes().size(), 24u); // level 2 applied on load
    // The position in this list matters, as tests read writes by index: 0 is pixelLightCount and
    // 15 is shadowCascade4Split.
    const std::vector<std::string> order = {"pixelLightCount",
                                            "masterTextureLimit",
                                            "anisotropicFiltering",
                                            "antiAliasing",
                                            "softParticles",
                                            "softVegetation",
                                            "realtimeReflectionProbes",
                                            "billboardsFaceCameraPosition",
                                            "shadows",
                                            "shadowResolution",
                                            "shadowProjection",
                                            "shadowDistance",
                                            "shadowNearPlaneOffset",
                                            "shadowCascades",
                                            "shadowCascade2Split",
                                            "shadowCascade4Split",
                                            "blendWeights",
                                            "vSyncCount",
                                            "lodBias",
                                            "maximumLODLevel",
                                            "particleRaycastBudget",
                                            "maxQueuedFrames",
                                            "asyncUploadBufferSize",
                                            "asyncUploadTimeSlice"};
    EXPECT_EQ(Names(), order);
    // Clears the writes made on load, so that the list below holds those of level 0 alone.
    QualitySettings::ResetForTest();
    Count();
    QualityConfig::SetQualityLevel(0);
    EXPECT_EQ(Names(), order);
    EXPECT_EQ(QualitySettings::writes()[0].value.x, 10.0f);
    // Config does not set this field, so the value checked is the default of a new record; the
    // same goes for the buffer size below.
    EXPECT_EQ(QualitySettings::writes()[15].value, engine::Vector3(0.067f, 0.2f, 0.467f));
    EXPECT_EQ(QualitySettings::values().asyncUploadBufferSize, 4);
    EXPECT_EQ(calls, 1);

    // The same level again: nothing, not even the callbacks.
    QualitySettings::ResetForTest();
    QualityConfig::SetQualityLevel(0);
    EXPECT_TRUE(QualitySettings::writes().empty());
    EXPECT_EQ(calls, 1);
}

TEST_F(QualityLevelsTest, LevelsWithoutARecordAreAnnouncedAndSwitchItemsOff) {
    auto config = Config();
    auto* camera = MakeCamera("cam");
    auto* post = camera->gameObject()->AddComponent<PostEffects>();
    // The combine shader is all the vignette needs to pass the support checks.
    post->combinePassShader = std::make_shared<engine::Shader>("Combine");
    auto* switches = camera->gameObject()->AddComponent<QualityControlPostEffects>();
    switches->bloomEnabledLevels = switches->vignetteEnabledLevels = {true, true, true};
    auto* active = engine::GameObject::Create("switch")->AddComponent<QualityControlActive>();
    auto* target = engine::GameObject::Create("target");
    // One flag per level, 0 to 2. Every flag is true, so the target can only go off because the
    // level has no entry.
    active->controls = {{engine::Ref<engine::Object>(target), {true, true, true}}};
    QualityConfig::SetQualityLevel(1);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_TRUE(post->EnableVignette());
    // One level past the last record and one below the first. Both are stored and announced
    // although there is nothing to apply.
    for (int level : {3, -1}) {
        SCOPED_TRACE(level);
        // Brings the items back on before each case, so that the checks below see them being
        // switched off.
        QualityConfig::SetQualityLevel(1);
        QualitySettings::ResetForTest();
        Count();
        QualityConfig::SetQualityLevel(level);
        EXPECT_EQ(QualityConfig::qualityLevel(), level);
        EXPECT_TRUE(QualitySettings::writes().empty());
        // The counter is not reset and the second round adds another listener, so the exact number
        // depends on the round: 1 after the first, 4 after the second.
        EXPECT_GE(calls, 1);
        EXPECT_FALSE(target->activeSelf());
        EXPECT_FALSE(post->EnableVignette());
        EXPECT_FALSE(post->EnableBloom());
    }
}

TEST_F(QualityLevelsTest, ALevelSetWithoutConfigurationIsAppliedOnLoad) {
    Count();
    // With no configuration the level is still stored and announced; only the writes have to wait.
    QualityConfig::SetQualityLevel(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(QualitySettings::writes().empty());
    auto config = Config();
    ASSERT_EQ(QualitySettings::writes().size(), 24u);
    // Record 1 has 10 + 1 lights, so loading applied the level set earlier and not the starting
    // one.
    EXPECT_EQ(QualitySettings::values().pixelLightCount, 11);
}

TEST_F(QualityLevelsTest, OverrideShadowQuality) {
    auto config = Config();
    QualitySettings::ResetForTest();
    // The arguments are the level and its shadow value. Level 2 is the current one, so it is
    // applied again in full, all 24 writes, with 0 in place of the record's own 2.
    QualityConfig::SetOverrideShadowQuality(2, 0);
    ASSERT_EQ(QualitySettings::writes().size(), 24u);
    EXPECT_EQ(QualitySettings::values().shadows, 0);
    // The override is kept apart from the record, which is what lets -1 bring the 2 back.
    EXPECT_EQ(config->levels[2].shadows, 2);
    QualityConfig::SetOverrideShadowQuality(2, -1);
    EXPECT_EQ(QualitySettings::values().shadows, 2);

    // Another level: kept until that level is applied. Out of range: nothing.
    QualitySettings::ResetForTest();
    QualityConfig::SetOverrideShadowQuality(1, 0);
    QualityConfig::SetOverrideShadowQuality(-1, 0);
    QualityConfig::SetOverrideShadowQuality(3, 0);
    EXPECT_TRUE(QualitySettings::writes().empty());
    QualityConfig::SetQualityLevel(1);
    // The record for level 1 says 1, so a 0 can only come from the override stored before the
    // level was applied.
    EXPECT_EQ(QualitySettings::values().shadows, 0);
}

TEST_F(QualityLevelsTest, ControlActiveFollowsTheLevelUnlessOverridden) {
    auto config = Config();
    auto* active = engine::GameObject::Create("switch")->AddComponent<QualityControlActive>();
    auto* go = engine::GameObject::Create("object");
    auto* behaviour = engine::GameObject::Create("holder")->AddComponent<engine::Light>();
    auto* gone = engine::GameObject::Create("gone");
    // A game object is switched by its active state and a component by its enabled flag. The flags
    // of the two are opposite, so each level turns one on and the other off.
    active->controls = {{engine::Ref<engine::Object>(gone), {true}},
                        {engine::Ref<engine::Object>(go), {true, false}},
                        {engine::Ref<engine::Object>(behaviour), {false, true}}};
    // The entry of the destroyed object comes first in the list, so this also shows that it is
    // passed over without an error and the entries behind it are still handled.
    engine::Object::DestroyImmediate(gone);
    QualityConfig::SetQualityLevel(0);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_FALSE(behaviour->enabled());
    EXPECT_TRUE(ErrorLines().empty());

    active->SetOverrideLevel(1);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(behaviour->enabled());
    // Real level changes, but the component keeps following its override. Only the reset makes it
    // take up level 0 again.
    QualityConfig::SetQualityLevel(2);
    QualityConfig::SetQualityLevel(0);
    EXPECT_FALSE(go->activeSelf());
    active->ResetOverrideLevel();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(active->overrideLevel(), -1);

    // Equal levels: the reset changes nothing but clears the override.
    active->SetOverrideLevel(0);
    // Changed by hand to make a second application visible: if the reset applied level 0 again,
    // the object would come back on.
    go->SetActive(false);
    active->ResetOverrideLevel();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(active->overrideLevel(), -1);

    // Destroyed, the component leaves the list.
    const size_t before = QualityConfig::listenerCount();
    engine::Object::DestroyImmediate(active);
    EXPECT_EQ(QualityConfig::listenerCount(), before - 1);
}

TEST_F(QualityLevelsTest, ListenersOutliveConfigurations) {
    Count();
    auto first = Config();
    QualityConfig::ClearInstance();
    EXPECT_EQ(QualityConfig::Instance(), nullptr);
    QualityConfig::SetQualityLevel(0);
    // One call for one change: loading a configuration applies a level but announces nothing.
    EXPECT_EQ(calls, 1);
    auto second = Config();
    EXPECT_EQ(QualityConfig::Instance(), second.get());
    // The listener was registered before either configuration existed, and still hears a change
    // made under the second.
    QualityConfig::SetQualityLevel(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(QualitySettings::values().pixelLightCount, 11);
}

TEST_F(QualityLevelsTest, ChangingTheListDuringAnAnnouncementEndsItAtTheWriter) {
    std::vector<std::string> trace;
    QualityConfig::ListenNode self;
    // The node exists only once this call returns, so the callback captures the variable by
    // reference and reads it when it runs.
    self = QualityConfig::ListenQualityChanged([&] {
        trace.push_back("self");
        QualityConfig::UnlistenQualtiy(self);
    });
    QualityConfig::ListenQualityChanged([&] { trace.push_back("after"); });
    // The walk notices the changed list when it moves on from the callback, so "after" is not
    // reached and the caller gets the exception.
    EXPECT_THROW(QualityConfig::SetQualityLevel(0), engine::InvalidOperationException);
    EXPECT_EQ(trace, std::vector<std::string>{"self"});
    // The level is stored before the announcement starts, so it stands even though the walk
    // failed. The removal stands too, as the next change shows.
    EXPECT_EQ(QualityConfig::qualityLevel(), 0);
    QualityConfig::SetQualityLevel(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"self", "after"}));
    // Removing again, or a node of no list, does nothing.
    QualityConfig::UnlistenQualtiy(self);
    QualityConfig::UnlistenQualtiy(nullptr);
    QualityConfig::CallbackList other;
    // The node belongs to another list, which must keep it: a node is removed only from the
    // quality list.
    QualityConfig::UnlistenQualtiy(other.AddLast([] {}));
    EXPECT_EQ(other.Count(), 1u);
    EXPECT_EQ(QualityConfig::listenerCount(), 1u);

    // An addition during an announcement stands; a failing callback ends the walk too.
    QualityConfig::ListenQualityChanged([&] {
        trace.push_back("adder");
        QualityConfig::ListenQualityChanged([] {});
    });
    EXPECT_THROW(QualityConfig::SetQualityLevel(2), engine::InvalidOperationException);
    // The listeners are "after", "adder" and the empty one just added. The adder was last in the
    // list when it ran, so a change made by the final callback also ends in the exception.
    EXPECT_EQ(QualityConfig::listenerCount(), 3u);
    trace.clear();
    QualityConfig::ResetForTest();
    // Exceptions from a callback reach the caller of SetQualityLevel with their own type, and
    // listeners further back are not called.
    QualityConfig::ListenQualityChanged([] { throw engine::ArgumentException("boom"); });
    QualityConfig::ListenQualityChanged([&] { trace.push_back("late"); });
    EXPECT_THROW(QualityConfig::SetQualityLevel(0), engine::ArgumentException);
    EXPECT_TRUE(trace.empty());
}

TEST_F(QualityLevelsTest, GetLevelByIndexAndName) {
    auto config = Config();
    // Gives index 3 the same name as index 0, and the changed light count tells the two apart.
    // Pointers into the list are taken only after this, since growing it can move the records.
    config->levels.push_back(config->levels[0]);
    config->levels.back().pixelLightCount = 99;
    EXPECT_EQ(config->GetLevelCount(), 4);
    // The first of two equal names wins, and the result points at the record in the list, not at a
    // copy.
    EXPECT_EQ(config->GetLevel("low"), &config->levels[0]);
    EXPECT_EQ(config->GetLevel("none"), nullptr);
    EXPECT_EQ(config->GetLevel(1)->Name(), "mid");
    // An index outside 0 to 3 throws, while an unknown name gives null, so callers handle the two
    // lookups differently.
    EXPECT_THROW(config->GetLevel(4), engine::IndexOutOfRangeException);
    EXPECT_THROW(config->GetLevel(-1), engine::IndexOutOfRangeException);
}

} // namespace
