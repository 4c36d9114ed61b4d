// The manager's plays, its voice list and the source pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace kalvora::test {
namespace {

// Adds access to the object under which free sources are parked. It is found by name below the
// manager, so renaming that child makes the lookup return null.
class AudioManagerPlay : public AudioFixture {
  protected:
    static engine::Transform* PoolParent() {
        return AudioManager::Instance()->transform()->Find("Audio Source Pool");
    }
};

TEST_F(AudioManagerPlay, TheNullVoiceIsKeptUntilTheNextUpdateThenDropped) {
    auto item = Item("i", {Sub(Clip("c", 1))});
    // With an interval of 10 s even this first play is answered with the null voice.
    item->interval = 10;
    auto voice = AudioManager::Play(item.get());
    EXPECT_FALSE(Real(voice));
    // The null voice enters the list like any other and is dropped by the next update because it
    // is not playing. A missing item, below, adds nothing at all.
    EXPECT_EQ(AudioManager::VoiceCount(), 1u);
    Step();
    EXPECT_EQ(AudioManager::VoiceCount(), 0u);
    EXPECT_FALSE(Real(AudioManager::Play(nullptr))) << "a missing item gives the null voice";
    EXPECT_TRUE(LogContains("the item is missing"));
    EXPECT_EQ(AudioManager::VoiceCount(), 0u) << "and adds nothing";
}

TEST_F(AudioManagerPlay, ARetiredSourceGoesBackToThePoolAndServesTheNextPlay) {
    auto shortItem = Item("short", {Sub(Clip("s", 0.25f))});
    auto longItem = Item("long", {Sub(Clip("l", 5))});
    auto ending = AudioManager::Play(shortItem.get(), engine::Vector3(1, 2, 3));
    auto staying = AudioManager::Play(longItem.get());
    // The raw pointer may be kept past the voice's end because the pool keeps the source object
    // and hands it out again.
    auto* source = SourceOf(ending);
    EXPECT_EQ(source->transform()->position(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(source->gameObject()->name(), "short");
    EXPECT_EQ(source->transform()->parent(), AudioManager::Instance()->transform());
    // The argument is a clock time, not a duration. At 0.5 s the 0.25 s clip is over and the 5 s
    // one still plays.
    RunTo(0.5);
    EXPECT_EQ(AudioManager::VoiceCount(), 1u);
    EXPECT_EQ(source->gameObject()->name(), "Free Audio Source");
    EXPECT_FALSE(source->gameObject()->activeSelf());
    EXPECT_EQ(source->transform()->parent(), PoolParent());
    EXPECT_EQ(source->clip(), nullptr);
    auto next = AudioManager::Play(longItem.get());
    // One source is free at this point, so the play must take that one and not create another.
    EXPECT_EQ(SourceOf(next), source);
    EXPECT_EQ(source->gameObject()->name(), "long");
    EXPECT_TRUE(source->gameObject()->activeSelf());
    // The recorder saw the first sound start and end.
    const auto events = source->recorder().Events();
    // Guards the indexing below. The recorder stays with the source across uses, so the events of
    // "s" come first and the start of "l" follows them.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0].kind, engine::AudioSourceEvent::Kind::Start);
    EXPECT_EQ(events[0].clip, "s");
    EXPECT_EQ(events[1].kind, engine::AudioSourceEvent::Kind::ClipEnd);
    EXPECT_EQ(events[2].clip, "l");
}

TEST_F(AudioManagerPlay, TenVoicesThenNoneThenTenMoreCreateNoObject) {
    auto item = Item("i", {Sub(Clip("c", 0.25f))});
    for (int i = 0; i < 10; ++i)
        AudioManager::PlayAndForget(item.get());
    auto* pool = AudioManager::SourcePool();
    // All ten plays start in one frame, so no source can be shared and ten are created.
    EXPECT_EQ(pool->created(), 10u);
    RunTo(0.5);
    EXPECT_EQ(AudioManager::VoiceCount(), 0u);
    EXPECT_EQ(pool->freeCount(), 10u);
    EXPECT_EQ(PoolParent()->childCount(), 10);
    for (int i = 0; i < 10; ++i)
        AudioManager::PlayAndForget(item.get());
    // created() counts over the pool's whole life. Still 10 after twenty plays means that the
    // second ten took only parked sources.
    EXPECT_EQ(pool->created(), 10u);
    EXPECT_EQ(pool->freeCount(), 0u);
}

TEST_F(AudioManagerPlay, StopAllFadesTheVoicesOutAndTheyAreRetiredOneByOne) {
    std::vector<std::shared_ptr<IAudioPlayer>> voices;
    // The clips last 10 s, so within this test only the fades of 0.25, 0.5 and 0.75 s can end a
    // voice.
    for (float fade : {0.25f, 0.5f, 0.75f}) {
        auto item = Item("f", {Sub(Clip("c", 10), 0, fade)});
        voices.push_back(AudioManager::Play(item.get()));
    }
    Step();
    AudioManager::StopAll();
    EXPECT_EQ(AudioManager::VoiceCount(), 3u) << "StopAll retires nobody itself";
    const double t0 = Now();
    std::vector<size_t> counts;
    // The times lie midway between the ends of the fades: at 0.375 s the first is over and two
    // remain. The extra 1/32 s gives the update one more frame to retire a voice.
    for (double t : {0.125, 0.375, 0.625, 0.875}) {
        RunTo(t0 + t + 1.0 / 32);
        counts.push_back(AudioManager::VoiceCount());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{3, 2, 1, 0}));
}

TEST_F(AudioManagerPlay, VoicesSurviveASceneChangeAndFollowTheirTransform) {
    engine::SceneManager::SetBuildScene(0, "Town",
                                        [](engine::Scene&) { engine::GameObject::Create("town"); });
    auto* actor = engine::GameObject::Create("actor");
    // The reference turns false once the object is destroyed. The raw pointer must not be used
    // after the scene change.
    engine::Ref<engine::GameObject> actorRef(actor);
    actor->transform()->SetPosition(engine::Vector3(1, 0, 2));
    auto item = Item("i", {Sub(Clip("c", 5))});
    auto voice = AudioManager::Play(item.get(), actor->transform());
    Step();
    const auto started = SourceOf(voice)->recorder().Events();
    ASSERT_FALSE(started.empty());
    // Read from the recorder, since the position at the start counts here, not the one after a
    // later update.
    EXPECT_EQ(started.front().worldPosition, engine::Vector3(1, 0, 2)) << "starts where its target is";
    actor->transform()->SetPosition(engine::Vector3(4, 0, 0));
    actor->transform()->SetLocalScale(engine::Vector3(2, 2, 2));
    Step();
    EXPECT_EQ(SourceOf(voice)->transform()->position(), engine::Vector3(4, 0, 0));
    EXPECT_EQ(SourceOf(voice)->transform()->localScale(), engine::Vector3(2, 2, 2));
    // Loading the scene destroys the actor but not the voice's source, which belongs to the
    // manager. With its target gone, the voice keeps its last position.
    engine::SceneManager::LoadScene(0);
    Step(2);
    EXPECT_FALSE(actorRef) << "the scene's objects went";
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_EQ(SourceOf(voice)->transform()->position(), engine::Vector3(4, 0, 0)) << "stays where it was";
}

} // namespace
} // namespace kalvora::test
