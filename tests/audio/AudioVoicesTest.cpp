// Items, groups, pick modes, fades and the two voice kinds, on the manual clock.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AudioSupport.h"
#include "engine/scene/GameObject.h"

namespace kalvora::test {
namespace {

using Kalvora::AudioEliminationMode;

class AudioVoices : public AudioFixture {};

// The cases share one running clock, so each play time is an offset from the moment its case
// begins. Every case gets a fresh item with a single 5 s clip. That is longer than any case runs,
// so a voice drops out of the counts only when it is stopped.
TEST_F(AudioVoices, AdmissionFollowsIntervalsCountsAndGroups) {
    // Each case: the item (and group) set-up, then plays at given times with the expected
    // outcome; `between` runs after each play.
    struct Play {
        // Seconds after the case's base time, not absolute time.
        double at;
        // Whether Play should hand back a real voice; a refused play yields one for which Real is
        // false.
        bool admitted;
        // Optional; it runs after the checks of its own play, so what it does affects only the
        // plays that follow.
        std::function<void()> after = {};
    };
    struct Case {
        const char* name;
        std::function<void(AudioItem&)> setup;
        std::vector<Play> plays;
    };
    // Admitted voices of the current case, in play order, so front() is the oldest one. It is
    // cleared before each case.
    std::vector<std::shared_ptr<IAudioPlayer>> held;
    std::shared_ptr<AudioItem> item;
    // Stopping alone is not enough: the frame after it lets the voice be retired. In "maxCount 2"
    // this takes the count from 2 to 1 after the refusal at 0.3, and so the play at 0.5 is
    // admitted.
    auto stopFirstAndRetire = [&] {
        held.front()->Stop();
        Step();
    };
    // The uptime case has to stay first, while base is still 0: with an interval of 3 and no
    // earlier play, 1.0 is refused and 3.0 admitted. In the 0.5 case, 1.3 comes too soon after the
    // play at 1.0, and 1.6 is far enough from it because the refusal at 1.3 did not restart the
    // interval.
    const std::vector<Case> cases = {
        {"interval longer than the uptime",
         [](AudioItem& i) { i.interval = 3; },
         {{1.0, false}, {3.0, true}}},
        {"interval 0.5", [](AudioItem& i) { i.interval = 0.5f; }, {{1.0, true}, {1.3, false}, {1.6, true}}},
        {"maxCount 2",
         [](AudioItem& i) { i.maxCount = 2; },
         {{0.1, true}, {0.2, true}, {0.3, false, stopFirstAndRetire}, {0.5, true}}},
        {"group SkipCurrentAudio at 1",
         [](AudioItem& i) {
             // The elimination mode is left at its default, which refuses the newcomer instead of
             // stopping a voice: the one from 0.1 still fills the single place at 0.2.
             i.audioGroup = engine::ScriptableObject::CreateInstance<AudioGroup>();
             i.audioGroup->maxCount = 1;
         },
         {{0.1, true}, {0.2, false}}},
        {"ShuffleLoop plays nothing but moves the time",
         [](AudioItem& i) {
             i.playMode = PlayMode::ShuffleLoop;
             i.interval = 0.5f;
         },
         {{1.0, false}, {1.2, false}, {1.6, false}}},
        {"no sub-items", [](AudioItem& i) { i.subItems.clear(); }, {{0.1, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        held.clear();
        item = Item(c.name, {Sub(Clip("loop", 5))});
        c.setup(*item);
        const double base = Now();
        for (const auto& p : c.plays) {
            RunTo(base + p.at);
            // Read before the call, since an admitted Play overwrites it.
            const float before = item->lastPlayTime();
            auto voice = AudioManager::Play(item.get());
            EXPECT_EQ(Real(voice), p.admitted) << "at " << p.at;
            if (p.admitted) {
                EXPECT_FLOAT_EQ(item->lastPlayTime(), float(Now()));
                held.push_back(voice);
            } else if (item->playMode != PlayMode::ShuffleLoop) {
                EXPECT_EQ(item->lastPlayTime(), before) << "a refusal changes no time";
            }
            if (p.after) p.after();
        }
        if (item->playMode == PlayMode::ShuffleLoop) {
            EXPECT_EQ(item->playingCount(), 0);
            // RunTo stops on a whole frame, so the play asked for at 1.6 happens at 1.625. The
            // item keeps that time although no voice came of the call.
            EXPECT_NEAR(item->lastPlayTime(), base + 1.625, 1e-3) << "each call moved the time";
        }
        // Ends the 5 s voices so that none runs on into the next case; the counts of item and
        // group fall to 0 once the frame has passed.
        AudioManager::StopAll();
        Step();
        EXPECT_EQ(item->playingCount(), 0);
        if (item->audioGroup) {
            EXPECT_EQ(item->audioGroup->playingCount(), 0);
        }
    }
}

// The limit of 1 bounds the voices that are not being pushed out. A newcomer is admitted at once
// while its victim fades for 1 s, so the group's count may exceed maxCount for that long.
TEST_F(AudioVoices, StopByLeftTimeStopsTheVoiceWithLeastTimeAndCountsBothDuringTheFade) {
    auto group = engine::ScriptableObject::CreateInstance<AudioGroup>();
    group->maxCount = 1;
    group->eliminationMode = AudioEliminationMode::StopByLeftTime;
    auto item = Item("hit", {Sub(Clip("c", 4), 0, 1)});
    item->audioGroup = group;
    Step();
    auto first = AudioManager::Play(item.get());
    RunTo(0.5);
    // At 0.5 the first voice has about 3.5 s of its 4 s clip left and the new one all 4 s, so the
    // first is the victim.
    auto second = AudioManager::Play(item.get());
    ASSERT_TRUE(Real(first) && Real(second));
    EXPECT_TRUE(Voice(first)->fadeSource().IsFadingOut());
    EXPECT_FALSE(Voice(second)->fadeSource().IsFadingOut());
    EXPECT_EQ(group->playingCount(), 2) << "the fading voice still counts";
    EXPECT_EQ(item->playingCount(), 2);
    RunTo(0.75);
    // Must be read before the third play, which moves it. The restarted fade runs from 0.75 to
    // 1.75, so the voice is gone by 2.0.
    const float firstFade = Voice(first)->fadeSource().fadeOutStart();
    auto third = AudioManager::Play(item.get());
    ASSERT_TRUE(Real(third));
    EXPECT_GT(Voice(first)->fadeSource().fadeOutStart(), firstFade) << "picked again: its fade restarts";
    EXPECT_FALSE(Voice(second)->fadeSource().IsFadingOut());
    EXPECT_EQ(group->playingCount(), 3);
    RunTo(2.0);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying() && third->IsPlaying());
    EXPECT_EQ(group->playingCount(), 2) << "the faded voice was retired";
    EXPECT_EQ(group->voiceCount(), 2u);

    // Equal time left: the earlier voice of the set is the victim.
    auto tied = engine::ScriptableObject::CreateInstance<AudioGroup>();
    tied->maxCount = 2;
    tied->eliminationMode = AudioEliminationMode::StopByLeftTime;
    auto same = Item("same", {Sub(Clip("c", 4), 0, 1)});
    same->audioGroup = tied;
    auto a = AudioManager::Play(same.get());
    auto b = AudioManager::Play(same.get());
    // Both earlier voices began in the same frame and have the full 4 s left, so only their order
    // in the group can decide.
    ASSERT_TRUE(Real(AudioManager::Play(same.get())));
    EXPECT_TRUE(Voice(a)->fadeSource().IsFadingOut());
    EXPECT_FALSE(Voice(b)->fadeSource().IsFadingOut());
}

TEST_F(AudioVoices, PickModesChooseAsTheirRulesSay) {
    AudioManager::CheckInstance();
    auto* pool = AudioManager::SourcePool();
    // Makes a voice directly from the item, without going through Play, so neither interval nor
    // counts can refuse it and hundreds of picks fit in one frame. The clip name is copied before
    // the voice is finished, because finishing gives the source back to the pool.
    auto pickName = [&](AudioItem& item) -> std::string {
        auto voice = item.CreateVoice(pool);
        auto* source = SourceOf(voice);
        std::string name = source && source->clip() ? source->clip()->name() : "";
        voice->FinshAudio();
        return name;
    };
    // RandomPick: weights 0, 0, 0 uniform; 1, 3 three in four.
    auto uniform = Item("u", {Sub(Clip("a", 1)), Sub(Clip("b", 1)), Sub(Clip("c", 1))}, PlayMode::RandomPick);
    std::map<std::string, int> counts;
    for (int i = 0; i < 600; ++i)
        ++counts[pickName(*uniform)];
    // 600 picks over three equal clips give 200 each. The standard deviation is about 11.5, so a
    // margin of 50 leaves chance failures very rare.
    for (const char* n : {"a", "b", "c"})
        EXPECT_NEAR(counts[n], 200, 50) << n;
    auto weighted = Item("w", {Sub(Clip("a", 1)), Sub(Clip("b", 1))}, PlayMode::RandomPick);
    weighted->subItems[0].weight = 1;
    weighted->subItems[1].weight = 3;
    // The names "a" and "b" were already counted for the uniform item.
    counts.clear();
    for (int i = 0; i < 800; ++i)
        ++counts[pickName(*weighted)];
    // 800 picks at 3 out of 4 give 600, with a standard deviation of about 12.
    EXPECT_NEAR(counts["b"], 600, 50);

    // ShufflePick: every run of three from a reshuffle holds each once; a new count rebuilds.
    auto shuffled =
        Item("s", {Sub(Clip("a", 1)), Sub(Clip("b", 1)), Sub(Clip("c", 1))}, PlayMode::ShufflePick);
    for (int run = 0; run < 5; ++run) {
        std::set<std::string> seen;
        for (int i = 0; i < 3; ++i)
            seen.insert(pickName(*shuffled));
        EXPECT_EQ(seen.size(), 3u) << "run " << run;
    }
    // The 15 picks so far are five complete runs, so the next pick starts a new one. The order
    // built for three entries no longer fits four sub-items, and the following four picks must
    // each be different.
    shuffled->subItems.push_back(Sub(Clip("d", 1)));
    std::set<std::string> seen;
    for (int i = 0; i < 4; ++i)
        seen.insert(pickName(*shuffled));
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(shuffled->sequence.size(), 4u);

    // SequencePick after the list shrank below the pick index: sub-item 0.
    auto sequence = Item("q", {Sub(Clip("a", 1)), Sub(Clip("b", 1)), Sub(Clip("c", 1))});
    EXPECT_EQ(pickName(*sequence), "a");
    EXPECT_EQ(pickName(*sequence), "b");
    // After "a" and "b" the next index is 2, which is past the end of a list of two. The pick
    // falls back to "a" and goes on from there: "b", then "a" again.
    sequence->subItems.resize(2);
    EXPECT_EQ(pickName(*sequence), "a");
    EXPECT_EQ(pickName(*sequence), "b");
    EXPECT_EQ(pickName(*sequence), "a");
    EXPECT_EQ(sequence->playingCount(), 0) << "every voice was retired";
}

TEST_F(AudioVoices, FadesRunOnRealTimeFromThePlayCall) {
    ASSERT_EQ(Now(), 0.0) << "the first frame begins at real time 0";
    // A play and a stop at real time 0 fade like any other.
    auto atZero = Item("zero", {Sub(Clip("z", 10), 1, 1)});
    atZero->subItems[0].volume = 0.8f;
    auto zero = AudioManager::Play(atZero.get());
    auto stopped = AudioManager::Play(atZero.get());
    stopped->Stop();
    // 0 is a valid start time here, so the check is for at least 0, not for more than 0.
    EXPECT_GE(Voice(zero)->fadeSource().fadeInStart(), 0.0f);
    EXPECT_TRUE(Voice(stopped)->fadeSource().IsFadingOut());

    // Delay 1 s with a fade-in of 2 s: silent for 1 s, then at half volume, full at 2 s.
    auto delayed = Item("delayed", {Sub(Clip("d", 10), 2, 1.5f, 1)});
    delayed->subItems[0].volume = 0.8f;
    auto late = AudioManager::Play(delayed.get());
    // Kept apart from the voice, so that the source can still be inspected after the voice has
    // been retired.
    auto* source = SourceOf(late);
    RunTo(0.5);
    EXPECT_NEAR(SourceOf(zero)->volume(), 0.4f, 1e-4) << "half way through the fade-in from 0";
    // The voice is also half way through its fade-in at this point, yet the two fades do not
    // multiply: that would give 0.8 x 0.5 x 0.5 = 0.2.
    EXPECT_NEAR(SourceOf(stopped)->volume(), 0.4f, 1e-4) << "half way through the fade-out from 0";
    RunTo(1.0);
    EXPECT_EQ(source->time(), 0.0f) << "still in its delay";
    EXPECT_TRUE(late->IsPlaying()) << "playing through the delay";
    // The fade-in is counted from the play call, not from the clip's start: 1 s of 2 s gives half
    // of 0.8 before the clip has moved at all.
    EXPECT_NEAR(source->volume(), 0.4f, 1e-4);
    EXPECT_FALSE(stopped->IsPlaying()) << "the fade-out from 0 ended the voice";
    RunTo(1.5);
    EXPECT_NEAR(source->time(), 0.5f, 1e-4) << "the clip moves once the delay is over";
    RunTo(2.0);
    EXPECT_NEAR(source->volume(), 0.8f, 1e-4);

    // A fade-out of 1.5 s at time scale 0.
    engine::Time::SetTimeScale(0);
    const double t0 = Now();
    late->Stop();
    RunTo(t0 + 0.75);
    EXPECT_NEAR(source->volume(), 0.4f, 1e-3);
    RunTo(t0 + 1.5);
    EXPECT_FALSE(late->IsPlaying());
    // One more frame, after which the source is back in the pool under its idle name.
    Step();
    EXPECT_EQ(source->gameObject()->name(), "Free Audio Source");
    EXPECT_EQ(Voice(late)->LeftTime(), 0.0f) << "a retired voice has no time left";
    engine::Time::SetTimeScale(1);
}

TEST_F(AudioVoices, ASequenceVoicePlaysItsClipsInTurnAndEndsOnlyAfterStop) {
    auto item = Item(
        "seq", {Sub(Clip("c0", 1), 0, 0.25f), Sub(Clip("c1", 1), 0, 0.25f), Sub(Clip("c2", 1), 0, 0.25f)},
        PlayMode::SequenceLoop);
    auto voice = AudioManager::Play(item.get());
    auto* seq = dynamic_cast<Kalvora::AudioSequenceController*>(voice.get());
    ASSERT_NE(seq, nullptr);
    auto* source = seq->source();
    bool finished = false;
    auto* host = engine::GameObject::Create("host")->AddComponent<engine::Behaviour>();
    // The lambda captures nothing and takes what it needs as parameters. Parameters are copied
    // into the coroutine's frame, whereas captures would die with the temporary lambda while the
    // routine is still suspended.
    host->StartCoroutine([](std::shared_ptr<IAudioPlayer> p, bool* done) -> engine::Routine {
        co_await p->WaitFinish();
        *done = true;
    }(voice, &finished));
    std::vector<int> order{seq->current()};
    bool fadingBefore = false;
    while (order.size() < 5) {
        // Sampled before the step, because the step that moves to the next clip may also replace
        // the fade that was running.
        fadingBefore = seq->fadeSource().IsFadingOut();
        Step();
        if (seq->current() != order.back()) {
            order.push_back(seq->current());
            EXPECT_TRUE(fadingBefore) << "each fade starts before its clip's end";
        }
        // Keeps the loop from running forever if the sequence gets stuck; four changes of a 1 s
        // clip take well under 10 s.
        ASSERT_LT(Now(), 10.0);
        ASSERT_TRUE(voice->IsPlaying());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
    std::vector<std::string> clips;
    // The whole sequence plays on one source, so that source's record shows every clip start in
    // order, and a clip started twice would show up.
    for (const auto& e : source->recorder().Events())
        if (e.kind == engine::AudioSourceEvent::Kind::Start) clips.push_back(e.clip);
    EXPECT_EQ(clips, (std::vector<std::string>{"c0", "c1", "c2", "c0", "c1"}));
    EXPECT_FALSE(finished) << "a sequence runs until stopped";
    voice->Stop();
    EXPECT_EQ(Voice(voice)->LeftTime(), 0.0f);
    // 0.5 s covers the 0.25 s fade-out that the stop began, plus the frames needed to end the
    // voice and resume the waiting routine.
    RunTo(Now() + 0.5);
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_TRUE(finished);

    // One sub-item: a single looping voice.
    auto one = Item("one", {Sub(Clip("c", 1))}, PlayMode::SequenceLoop);
    auto looping = AudioManager::Play(one.get());
    ASSERT_NE(dynamic_cast<Kalvora::AudioSubItemController*>(looping.get()), nullptr);
    EXPECT_TRUE(SourceOf(looping)->loop());
    // Three times the clip's length, so the voice can still be playing only because its source
    // loops.
    RunTo(Now() + 3);
    EXPECT_TRUE(looping->IsPlaying());
}

TEST_F(AudioVoices, ASequenceGoesOnAfterItsFadeLetGoAndStartsOneSubItemPerUpdate) {
    // Pitch 0.5: the fade-out, counted in clip seconds, ends in real time before the clip.
    auto slow =
        Item("slow", {Sub(Clip("a", 1), 0, 0.25f), Sub(Clip("b", 1), 0, 0.25f)}, PlayMode::SequenceLoop);
    // At half speed the 1 s clip takes 2 s. The fade starts with 0.25 clip seconds left, at 1.5 s,
    // and is over at 1.75 s, which leaves the sequence 0.25 s without a fade before it moves on.
    for (auto& s : slow->subItems)
        s.pitch = 0.5f;
    auto voice = AudioManager::Play(slow.get());
    auto* seq = dynamic_cast<Kalvora::AudioSequenceController*>(voice.get());
    ASSERT_NE(seq, nullptr);
    RunTo(2.0);
    EXPECT_EQ(seq->current(), 1) << "the next sub-item started on the voice's own source";
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_EQ(seq->fadeSource().source(), seq->source());

    // Clipless sub-items: at most one start per update, never a loop inside one frame.
    auto silent = Item("silent", {AudioSubItem(), AudioSubItem(), AudioSubItem()}, PlayMode::SequenceLoop);
    auto quiet = AudioManager::Play(silent.get());
    auto* q = dynamic_cast<Kalvora::AudioSequenceController*>(quiet.get());
    ASSERT_NE(q, nullptr);
    int last = q->current(), advanced = 0;
    for (int frame = 0; frame < 12; ++frame) {
        Step();
        // Distance moved around the ring of three: from 2 to 0 is (0 - 2 + 3) % 3 = 1.
        const int moved = (q->current() - last + 3) % 3;
        EXPECT_LE(moved, 1);
        advanced += moved;
        last = q->current();
    }
    // More than three moves in 12 frames means that the sequence has wrapped around at least once.
    EXPECT_GT(advanced, 3);
    EXPECT_TRUE(quiet->IsPlaying());
    quiet->Stop();
    Step(2);
    EXPECT_FALSE(quiet->IsPlaying());
}

TEST_F(AudioVoices, AnUnloadedItemsVoicesLiveOnAndLeaveTheGroupTheyJoined) {
    auto group = engine::ScriptableObject::CreateInstance<AudioGroup>();
    group->maxCount = 1; // SkipCurrentAudio: a dead voice left behind would refuse plays for good
    auto gone = Item("gone", {Sub(Clip("g", 5))});
    gone->audioGroup = group;
    auto kept = Item("kept", {Sub(Clip("k", 5))});
    kept->audioGroup = group;
    auto seqItem = Item("seq", {Sub(Clip("s0", 0.25f)), Sub(Clip("s1", 0.25f))}, PlayMode::SequenceLoop);

    auto voice = AudioManager::Play(gone.get());
    auto sequence = AudioManager::Play(seqItem.get());
    ASSERT_TRUE(Real(voice) && Real(sequence));
    // Destroying the items and then dropping the test's own references leaves the voices to manage
    // without them.
    engine::Object::DestroyImmediate(gone.get());
    engine::Object::DestroyImmediate(seqItem.get());
    gone.reset();
    seqItem.reset();
    // Each clip lasts 0.25 s, so the sequence has to move on several times after its item was
    // destroyed.
    RunTo(1.0);
    EXPECT_TRUE(sequence->IsPlaying()) << "the sequence goes on over the unloaded item's sub-items";
    voice->Stop();
    sequence->Stop();
    Step();
    EXPECT_EQ(group->playingCount(), 0) << "the voice left the group it joined";
    EXPECT_TRUE(Real(AudioManager::Play(kept.get()))) << "the group admits again";
}

TEST_F(AudioVoices, ARetiredHandleIsSilentAndItsLateStopTouchesNoOtherVoice) {
    auto a = Item("a", {Sub(Clip("a", 0.25f))});
    auto b = Item("b", {Sub(Clip("b", 5))});
    auto first = AudioManager::Play(a.get());
    auto* source = SourceOf(first);
    RunTo(0.5);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_EQ(Voice(first)->LeftTime(), 0.0f);
    auto second = AudioManager::Play(b.get());
    // The risk under test: the old handle and the new voice have now both used this source, so a
    // late Stop through the old handle must not reach it.
    EXPECT_EQ(SourceOf(second), source) << "the pool handed the same source on";
    first->Stop();
    Step();
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_EQ(source->gameObject()->name(), "b");
    // The null voice: silent, no wait object, nothing to stop.
    auto null = Kalvora::NullAudioController::Instance();
    EXPECT_FALSE(null->IsPlaying());
    EXPECT_EQ(null->WaitFinish(), nullptr);
    EXPECT_EQ(null->LeftTime(), 0.0f);
}

} // namespace
} // namespace kalvora::test
