#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/ActorTriggers.h"
#include "actors/AnimatorBehaviours.h"
#include "actors/PrefabDataConfig.h"
#include "engine/data/Document.h"
#include "engine/data/Type.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/FrameworkFixture.h"

using engine::AnimatorStateInfo;

namespace {

std::vector<std::string>* journal = nullptr;
using List = std::vector<std::shared_ptr<ActorTriggerBase>>;

// Notes its init, its per-frame work and each firing with the frame and the target's name.
class ProbeTrigger : public ActorTriggerBase {
  public:
    explicit ProbeTrigger(std::string tag, std::string event = "go", float delayTime = 0)
        : tag(std::move(tag)) {
        eventName = std::move(event);
        delay = delayTime;
    }
    void Init(ActorTriggers* host, Kalvora::AnimatorEventDispatcher* dispatcher, IActorTarget* t) override {
        ActorTriggerBase::Init(host, dispatcher, t);
        if (journal) journal->push_back("init " + tag);
    }
    void UpdateTrigger() override {
        if (journal) journal->push_back("tick " + tag);
    }
    void OnEventTriggered(engine::Transform* source, engine::Transform* target,
                          const AnimatorStateInfo& s) override {
        fired.push_back(engine::Time::frameCount());
        sources.push_back(source);
        targetName = target ? target->gameObject()->name() : "none";
        lastState = s.shortNameHash;
    }
    void HostStopped() override { ++halted; }
    std::string tag;
    std::vector<int> fired;
    std::vector<engine::Transform*> sources;
    std::string targetName;
    int lastState = 0;
    int halted = 0;
};

class ActorTriggersTest : public kalvora::test::FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        journal = &log;
        actor = engine::GameObject::Create("actor");
        animator = actor->AddComponent<engine::Animator>();
        actor->SetActive(false); // the lists are in place before the host is created
        host = actor->AddComponent<ActorTriggers>();
    }
    void TearDown() override {
        journal = nullptr;
        FrameworkFixture::TearDown();
    }
    static std::shared_ptr<ProbeTrigger> Probe(std::string tag, std::string event = "go", float d = 0) {
        return std::make_shared<ProbeTrigger>(std::move(tag), std::move(event), d);
    }
    void Start() {
        actor->SetActive(true);
        dispatcher = actor->GetComponent<Kalvora::AnimatorEventDispatcher>();
    }
    void Raise(const std::string& name, int state = 0) {
        AnimatorStateInfo info;
        info.shortNameHash = state;
        Kalvora::AnimatorEventAction(name, "ignored").Fire(animator, info);
    }
    std::vector<std::string> log;
    engine::GameObject* actor = nullptr;
    engine::Animator* animator = nullptr;
    ActorTriggers* host = nullptr;
    Kalvora::AnimatorEventDispatcher* dispatcher = nullptr;
};

TEST_F(ActorTriggersTest, InitAndTickOrderOverTheSevenLists) {
    host->effects = List{Probe("effect1"), Probe("effect2")};
    host->halts = List{Probe("halt")};
    host->sounds = List{Probe("sound")};
    host->cameraShakes = List{Probe("shake")};
    host->cameraFOVs = List{Probe("fov")};
    host->sceneFades = List{Probe("fade")};
    host->footsteps = List{Probe("step")};
    Start();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"init effect1", "init effect2", "init halt", "init sound",
                                             "init shake", "init fov", "init fade", "init step"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"tick fov", "tick fade", "tick effect1", "tick effect2",
                                             "tick halt", "tick sound", "tick shake", "tick step"}));
}

TEST_F(ActorTriggersTest, FiringSwitchesAndData) {
    auto a = Probe("a"), b = Probe("b"), other = Probe("other", "Go");
    host->halts = List{a, b, other};
    host->effects = List{Probe("fx")};
    Start();
    auto* enemy = engine::GameObject::Create("enemy");
    host->SetTarget(enemy->transform());
    Raise("go", 7);
    EXPECT_EQ(a->fired.size(), 1u);
    EXPECT_EQ(a->sources[0], actor->transform());
    EXPECT_EQ(a->targetName, "enemy");
    EXPECT_EQ(a->lastState, 7);
    EXPECT_TRUE(other->fired.empty());
    EXPECT_EQ(a->Actor(), actor);
    EXPECT_EQ(a->GetActorTriggers(), host);

    host->SetEnableHalt(false);
    Raise("go");
    EXPECT_EQ(a->fired.size(), 1u); // events still arrive, each ignores them
    b->SetEnalbed(true);
    host->SetEnableHalt(false); // equal: nothing happens
    EXPECT_TRUE(b->Enalbed());
    EXPECT_FALSE(a->Enalbed());
    a->SetEnalbed(false);
    host->SetEnableHalt(true);
    EXPECT_TRUE(a->Enalbed() && b->Enalbed() && other->Enalbed());
    EXPECT_TRUE((*host->Effects())[0]->Enalbed()); // other lists untouched

    // A replaced array is not initialised: it hears nothing.
    auto fresh = Probe("fresh");
    fresh->SetData(*a);
    EXPECT_EQ(fresh->EventName(), "go");
    host->SetEffects(std::vector<std::shared_ptr<ActorTriggerBase>>{fresh});
    Raise("go");
    EXPECT_TRUE(fresh->fired.empty());
    EXPECT_EQ(fresh->GetActorTriggers(), nullptr);
    EXPECT_EQ(fresh->Actor(), nullptr);
}

TEST_F(ActorTriggersTest, DelayedFiringsRunOnGameTime) {
    auto t = Probe("t", "go", 0.3f);
    host->sounds = List{t};
    Start();
    const int start = engine::Time::frameCount();
    Raise("go");
    Step(9);
    EXPECT_TRUE(t->fired.empty());
    Step();
    EXPECT_EQ(t->fired, std::vector<int>{start + 10}); // 10/32 s >= 0.3 s
    EXPECT_FALSE(t->targetName.empty());

    engine::Time::SetTimeScale(0.5f); // a hit-stop's slowed time stretches the wait
    t->fired.clear();
    const int slow = engine::Time::frameCount();
    Raise("go");
    Step(5);
    Raise("go"); // a second event within the delay: its own firing
    Step(14);
    EXPECT_TRUE(t->fired.empty());
    Step(6);
    EXPECT_EQ(t->fired, (std::vector<int>{slow + 20, slow + 25}));
    engine::Time::SetTimeScale(1);

    t->fired.clear();
    t->StopDelayTrigger(); // nothing pending: nothing happens
    Raise("go");
    Step(9);
    t->StopDelayTrigger();
    EXPECT_FALSE(t->HasPendingFiring());
    Step(4);
    EXPECT_TRUE(t->fired.empty());

    Raise("go");
    actor->SetActive(false); // deactivated when the delay ends: nothing
    Step(12);
    actor->SetActive(true);
    Raise("go");
    engine::Object::DestroyImmediate(actor); // the source is gone: never touched
    Step(12);
    EXPECT_TRUE(t->fired.empty());
}

TEST_F(ActorTriggersTest, DisablingTheHostEndsHitStops) {
    auto halt = Probe("halt");
    host->halts = List{halt};
    Start();
    engine::Time::SetTimeScale(0.1f);
    actor->SetActive(false);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(halt->halted, 1);

    auto* plain = engine::GameObject::Create("plain")->AddComponent<ActorTriggers>();
    engine::Time::SetTimeScale(0.1f);
    plain->SetEnabled(false); // no halt triggers: the time scale is not touched
    EXPECT_EQ(engine::Time::timeScale(), 0.1f);
    engine::Time::SetTimeScale(1);
}

TEST_F(ActorTriggersTest, TimelineEventOverridesNamedTimes) {
    auto controller = std::make_shared<engine::AnimatorController>();
    auto timeline = std::make_shared<Kalvora::AnimatorTimelineBehaviour>();
    timeline->timelineEvents = {{0.5f, {"hit", ""}}, {0.7f, {"land", ""}}};
    controller->AddState(0, "Attack").behaviours = {timeline};
    animator->SetRuntimeAnimatorController(controller);
    auto* over = actor->AddComponent<ActorTimelineEvent>();
    over->eventTimes = {{"hit", 0.25f}, {"unused", 0.9f}};
    Start();
    auto events = [&] {
        return animator->GetBehaviours<Kalvora::AnimatorTimelineBehaviour>()[0]->TimelineEvents();
    };
    EXPECT_EQ(events()[0].NormalizedTime(), 0.25f);
    EXPECT_EQ(events()[1].NormalizedTime(), 0.7f);
    EXPECT_EQ(timeline->timelineEvents[0].NormalizedTime(), 0.5f); // the controller's template is untouched

    over->eventTimes = {{"land", 0.1f}, {"hit", 0.6f}, {"land", 0.2f}};
    over->RefreshEventTimeline();
    EXPECT_TRUE(LogContains("the event name land is given more than once"));
    EXPECT_EQ(events()[1].NormalizedTime(), 0.7f); // nothing replaced
    EXPECT_EQ(events()[0].NormalizedTime(), 0.25f);
}

class ConfigHolder : public engine::Behaviour {
  public:
    PrefabDataConfig config;
    static void DeclareFields(engine::FieldList<ConfigHolder>& f) { f.Add("config", &ConfigHolder::config); }
};

TEST_F(ActorTriggersTest, InertRecordsLoadWithTheirDefaults) {
    PrefabDataConfig fresh;
    EXPECT_TRUE(fresh.projectiles.empty() && fresh.hurts.empty() && fresh.TimeLineList.empty());
    EXPECT_TRUE(fresh.beHurtEffecct.IsEmpty());
    EXPECT_EQ(fresh.beHurtNodeName, "");
    EXPECT_EQ(fresh.blinkFadeOut, 0.f);
    auto root =
        engine::LoadTemplate(R"({"kalvora": "template", "version": 1, "root": {"name": "cfg", "components": [
        {"type": "ConfigHolder", "fields": {"config": {
            "hurtEffectName": "burn",
            "hurts": [{"Action": "slash", "HurtRotation": 1, "HitCount": 3}],
            "halts": [{"haltFreeDaley": 0.5}],
            "sceneFades": [{"fadeColor": {"colorA": 1}}]}}}]}})",
                             "config");
    ASSERT_NE(root, nullptr);
    const auto& c = root->GetComponent<ConfigHolder>()->config;
    EXPECT_EQ(c.hurtEffectName, "burn");
    ASSERT_EQ(c.hurts.size(), 1u);
    EXPECT_EQ(c.hurts[0].HurtRotation, HurtRotationEnum::HitDirection);
    EXPECT_EQ(c.hurts[0].HurtPosition, HurtPositionEnum::Root);
    EXPECT_EQ(c.hurts[0].HitCount, 3);
    EXPECT_EQ(c.halts[0].haltFreeDaley, 0.5f);
    EXPECT_EQ(c.sceneFades[0].fadeColor.colorA, 1.f);
    EXPECT_EQ(c.sceneFades[0].fadeColor.colorR, 0.f);
    EXPECT_TRUE(c.effects.empty());
}

} // namespace

KALVORA_TYPE(ConfigHolder, "", engine::Behaviour);
