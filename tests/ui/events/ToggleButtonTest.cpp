// Toggle- and button-driven components and the listener helpers of buttons and toggles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiEventsFixture.h"
#include "audio/AudioManager.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Tween.h"
#include "ui/ButtonComponents.h"
#include "ui/ToggleComponents.h"

using namespace Kalvora;
using engine::GameObject;
using engine::Ref;

namespace {

class Toggles : public kalvora::test::UiEventsFixture {
  protected:
    // An inactive object with a toggle: components added to it are set up before they wake.
    GameObject* Holder(bool on = false) {
        // The toggle gets its starting state without a change event, so components added later
        // meet it as a given state and not as a change.
        GameObject* go = Box("Holder");
        go->SetActive(false);
        go->AddComponent<engine::Toggle>()->SetIsOnWithoutNotify(on);
        return go;
    }
    static engine::Toggle* ToggleOf(GameObject* go) { return go->GetComponent<engine::Toggle>(); }
    // The tests unpack this by structured binding, so the order of the members matters: holder,
    // target, group, activator.
    struct Fading {
        GameObject* holder;
        GameObject* target;
        engine::CanvasGroup* group;
        ToggleActivator* activator;
    };
    // An activator on, fading its one target over 0.25 s, settled after its fade-in.
    Fading FadingActivator() {
        GameObject* go = Holder(true);
        GameObject* target = UI("target");
        auto* group = target->AddComponent<engine::CanvasGroup>();
        auto* act = go->AddComponent<ToggleActivator>();
        act->transitionMode = TransitionModeEnum::Fade;
        act->transitionTime = 0.25f;
        act->actives = {Ref<GameObject>(target)};
        go->SetActive(true);
        // A fade of 0.25 s takes 8 frames in this fixture, so 12 frames are enough for the fade-in
        // to end.
        Step(12);
        return {go, target, group, act};
    }
};

// Takes the toggle from on to off and back on to tell the four lists apart. The first two follow
// the toggle in both directions, one of them inverted; the "only" lists act in one direction and
// ignore the other.
TEST_F(Toggles, ActivatorSwitchesItsListsAndLeavesTheOneWayListsAlone) {
    GameObject* go = Holder(true);
    GameObject *a = UI("a"), *d = UI("d"), *ao = UI("ao"), *dOnly = UI("do");
    auto* act = go->AddComponent<ToggleActivator>();
    act->actives = {Ref<GameObject>(a)};
    act->deactives = {Ref<GameObject>(d)};
    act->activesOnly = {Ref<GameObject>(ao)};
    act->deactivesOnly = {Ref<GameObject>(dOnly)};
    go->SetActive(true);
    Step(); // Start subscribes
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(d->activeSelf());
    EXPECT_TRUE(ao->activeSelf());
    ToggleOf(go)->SetIsOn(false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(d->activeSelf());
    EXPECT_TRUE(ao->activeSelf()) << "activesOnly is never hidden";
    EXPECT_FALSE(dOnly->activeSelf());
    ToggleOf(go)->SetIsOn(true);
    EXPECT_FALSE(dOnly->activeSelf()) << "deactivesOnly is never shown";
}

// Counts the frames between switching the toggle off and the target being hidden. A count of 0
// means it was hidden within SetIsOn itself; 8 frames for 0.25 s means that a frame lasts 1/32 s.
TEST_F(Toggles, ActivatorFadesThroughACanvasGroupAndSwitchesAtOnceWithoutOne) {
    struct Case {
        const char* name;
        bool group;
        float time;
        int framesToSwitch; // frames after the change until the object is hidden
        bool alphaTouched;
    };
    const Case cases[] = {{"no canvas group", false, 0.25f, 0, false},
                          {"time 0", true, 0.0f, 0, false},
                          {"fade of 0.25 s", true, 0.25f, 8, true}};
    for (const auto& c : cases) {
        GameObject* go = Holder(true);
        GameObject* target = UI(std::string("target ") + c.name);
        engine::CanvasGroup* group = c.group ? target->AddComponent<engine::CanvasGroup>() : nullptr;
        // 0.75 is neither end of a fade, so finding it unchanged later shows that no fade wrote to
        // the group.
        if (group) group->SetAlpha(0.75f);
        auto* act = go->AddComponent<ToggleActivator>();
        act->transitionMode = TransitionModeEnum::Fade;
        act->transitionTime = c.time;
        act->actives = {Ref<GameObject>(target)};
        go->SetActive(true);
        Step();
        if (group) group->SetAlpha(0.75f); // what the fade-in left aside
        Step(10);
        // Set once more after the fade-in has had time to end; from here only the fade-out can
        // change the value.
        if (group) group->SetAlpha(0.75f);
        ToggleOf(go)->SetIsOn(false);
        int frames = 0;
        // The cap ends the loop if the target is never hidden. The count of 20 then fails the
        // comparison, since the largest expected value is 8.
        while (target->activeSelf() && frames < 20) {
            Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToSwitch) << c.name;
        if (group) {
            EXPECT_EQ(group->alpha() != 0.75f, c.alphaTouched) << c.name;
            if (c.alphaTouched) {
                EXPECT_FLOAT_EQ(group->alpha(), 0.0f) << c.name;
            }
        }
        engine::Object::DestroyImmediate(go);
        engine::Object::DestroyImmediate(target);
    }
}

// Two fades overlap here. With 8 frames each, the fade-out ends at frame 8 and the fade-in,
// started 2 frames later, at frame 10. The check at frame 8 finds the target hidden by the first,
// and the one at frame 12 finds it shown again with full alpha.
TEST_F(Toggles, ActivatorChangeDuringAFadeLeavesItRunningAndTheLaterStateStays) {
    auto [go, target, group, act] = FadingActivator();
    ToggleOf(go)->SetIsOn(false); // fading out
    Step(2);
    ToggleOf(go)->SetIsOn(true); // fading in as well
    Step(6);
    EXPECT_FALSE(target->activeSelf()) << "the first fade ran to its end";
    Step(4);
    EXPECT_TRUE(target->activeSelf()) << "the later fade ends last";
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

// The time becomes 0 when the fade-out is 2 frames into its 8. The next frame must put alpha at
// its end value. The object's own state is looked at 8 frames after that, well past the original
// length of the fade.
TEST_F(Toggles, ActivatorFadeWhoseTimeDropsToZeroMidwayTakesItsTargetInsteadOfDividing) {
    auto [go, target, group, act] = FadingActivator();
    ToggleOf(go)->SetIsOn(false);
    Step(2);
    act->transitionTime = 0;
    Step();
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f) << "factor 1, not a division by 0";
    Step(8);
    EXPECT_FALSE(target->activeSelf()) << "the fade still ends when its time is used up";
}

TEST_F(Toggles, ColorHidesAClearGraphicAndStartsANewTransitionFromTheColourReached) {
    // The graphics are not the toggle's own target, whose tint the toggle itself writes.
    GameObject* go = Holder(false);
    auto* graphic = Box("check", go)->GetComponent<engine::Image>();
    // An alpha of 0 makes the colour for "off" fully clear. In that state the graphic must be
    // disabled, and it must be enabled again for the "on" colour.
    graphic->SetColor({1, 1, 1, 0});
    auto* color = go->AddComponent<ToggleColor>();
    color->graphic = Ref<engine::Graphic>(graphic);
    color->transitTime = 0;
    go->SetActive(true);
    EXPECT_FALSE(graphic->enabled()) << "off with a clear normal colour";
    ToggleOf(go)->SetIsOn(true);
    EXPECT_TRUE(graphic->enabled());
    ToggleOf(go)->SetIsOn(false);
    EXPECT_FALSE(graphic->enabled());

    GameObject* go2 = Holder(false);
    auto* g2 = Box("check", go2)->GetComponent<engine::Image>();
    g2->SetColor({0, 0, 0, 1});
    auto* c2 = go2->AddComponent<ToggleColor>();
    c2->graphic = Ref<engine::Graphic>(g2);
    c2->transitTime = 0.25f;
    go2->SetActive(true);
    ToggleOf(go2)->SetIsOn(true);
    Step(4);
    // Red goes from 0 to 1 in 8 frames, so 4 frames bring it to 0.5.
    EXPECT_FLOAT_EQ(g2->color().r, 0.5f);
    ToggleOf(go2)->SetIsOn(false);
    Step();
    // One frame of 8 back from 0.5 gives 0.5 - 0.5 / 8 = 0.4375. Had the way back started from the
    // full "on" colour, the value would be 0.875.
    EXPECT_FLOAT_EQ(g2->color().r, 0.4375f) << "from 0.5, an eighth of the way back";
    c2->transitTime = 0; // read on a later frame: the end at once, not a division by 0
    Step();
    EXPECT_FLOAT_EQ(g2->color().r, 0.0f);
    // A 0 / 0 would give NaN, which this check catches in a second channel.
    EXPECT_FALSE(std::isnan(g2->color().g));
}

// Puts three followers on one toggle: one locks another control, one sets an animator parameter
// and one swaps the sprite. The first and the last act on activation, while the animator's has to
// wait until the animator can be used.
TEST_F(Toggles, InteractableSpriteAndAnimatorFollowTheToggle) {
    GameObject* go = Holder(true);
    auto* other = UI("other")->AddComponent<engine::Button>();
    auto* inter = go->AddComponent<ToggleInteractable>();
    inter->deactives = {Ref<engine::Selectable>(other)};
    auto* anim = UI("anim")->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("open", engine::AnimatorControllerParameterType::Bool);
    controller->AddState(0, "Closed");
    anim->SetRuntimeAnimatorController(controller);
    // Disabled before the holder wakes, so ToggleAnimator meets an animator that is not ready yet.
    anim->SetEnabled(false);
    auto* ta = go->AddComponent<ToggleAnimator>();
    ta->animator = Ref<engine::Animator>(anim);
    ta->stateName = "open";
    auto sprite = std::make_shared<engine::Sprite>();
    auto* ts = go->AddComponent<UIToggleSprite>();
    ts->toggledSprite = sprite;
    go->SetActive(true);
    EXPECT_FALSE(other->interactable());
    EXPECT_EQ(go->GetComponent<engine::Image>()->sprite(), sprite.get());
    EXPECT_FALSE(anim->GetBool("open")) << "waits for the animator";
    Step(3);
    // The state changes silently while the animator is still off, so no event carries it. If
    // ToggleAnimator had kept the "on" it saw at activation, "open" would turn true once the
    // animator is enabled.
    ToggleOf(go)->SetIsOnWithoutNotify(false);
    anim->SetEnabled(true);
    Step(2);
    EXPECT_FALSE(anim->GetBool("open")) << "the toggle's state when the animator is ready";
    ToggleOf(go)->SetIsOn(true);
    EXPECT_TRUE(anim->GetBool("open"));
    ToggleOf(go)->SetIsOn(false);
    // The list named deactives is inverted: its control can be used while the toggle is off.
    EXPECT_TRUE(other->interactable());
    EXPECT_EQ(go->GetComponent<engine::Image>()->sprite(), nullptr);

    // Without a toggle: an assertion and nothing else; UIToggleSprite stays silent.
    ClearLog();
    // This object is already active, so the component looks for its toggle as soon as it is added
    // and the log can be read right away.
    UI("bare")->AddComponent<ToggleInteractable>();
    EXPECT_TRUE(LogContains("a toggle is needed"));
    ClearLog();
    UI("bare2")->AddComponent<UIToggleSprite>();
    EXPECT_TRUE(LogLines().empty());
}

// ButtonTransition writes a grey value for each state that ButtonEx announces: 7 when disabled and
// 99 when pressed, both set here, and 255 for the normal state, which the test leaves as the
// component has it. The button is made non-interactable before activation to show that the first
// state is applied on enabling too.
TEST_F(Toggles, ButtonExTellsOfAStateAfterItsTintAndTransitionWritesTheGrey) {
    GameObject* go = Box("Button");
    go->SetActive(false);
    auto* button = go->AddComponent<ButtonEx>();
    button->SetInteractable(false);
    auto* gray = go->AddComponent<UIGrayscale>();
    auto* transition = go->AddComponent<ButtonTransition>();
    transition->gryascale = Ref<UIGrayscale>(gray);
    transition->disabledGray = 7;
    transition->pressedGray = 99;
    go->SetActive(true);
    EXPECT_EQ(gray->GrayScale(), 7) << "not interactable when enabled";

    button->SetInteractable(true);
    EXPECT_EQ(gray->GrayScale(), 255);
    engine::Color tintAtPress;
    // Copies the colour at the moment the event fires. Reading it after the step would show the
    // tint but not that it came before the event.
    button->ToPressedEvent().Add([&] { tintAtPress = go->GetComponent<engine::Image>()->color(); });
    ASSERT_TRUE(engine::Input::InjectPointerDown(At(0, 0)));
    Step();
    EXPECT_EQ(gray->GrayScale(), 99);
    EXPECT_FLOAT_EQ(tintAtPress.r, button->colors.pressedColor.r) << "the event comes after the tint";
}

// The listener added as persistent survives SetClickListener, while "first", added in code, is
// dropped. For toggles, AddClickListener replaces the earlier listener in spite of its name: "one"
// never runs, and an empty listener leaves none behind.
TEST_F(Toggles, ClickListenersOfButtonsAndToggles) {
    GameObject* b = Box("B");
    auto* button = b->AddComponent<engine::Button>();
    std::vector<std::string> ran;
    button->onClick.AddPersistentListener([&] { ran.push_back("scene"); });
    ButtonExtensions::AddClickListener(button, [&] { ran.push_back("first"); });
    ButtonExtensions::SetClickListener(button, [&] { ran.push_back("set"); });
    Click();
    EXPECT_EQ(ran, (std::vector<std::string>{"scene", "set"}));

    ran.clear();
    // Both boxes are clicked at the same place, so the button is taken out of the way before the
    // toggle is tried.
    b->SetActive(false);
    GameObject* t = Box("T");
    auto* toggle = t->AddComponent<engine::Toggle>();
    ToggleExtensions::AddClickListener(toggle, [&](engine::PointerEventData&) { ran.push_back("one"); });
    ToggleExtensions::AddClickListener(toggle, [&](engine::PointerEventData&) { ran.push_back("two"); });
    ToggleExtensions::AddValueChangedListener(toggle, [&](bool on) { ran.push_back(on ? "on" : "off"); });
    Click();
    // The toggle changes its value first, so "on" comes before the click listener's "two".
    EXPECT_EQ(ran, (std::vector<std::string>{"on", "two"}));
    ToggleExtensions::AddClickListener(toggle, {});
    EXPECT_EQ(t->GetComponent<ToggleClickHandler>()->ListenerCount(), 0u) << "null only clears";
}

TEST_F(Toggles, ActivatorSoundAndScaleOnClicks) {
    GameObject* go = Box("B");
    go->SetActive(false);
    go->AddComponent<engine::Button>();
    GameObject* flag = UI("flag");
    go->AddComponent<ButtonActivator>()->objects = {Ref<GameObject>(flag)};
    auto* sound = go->AddComponent<ClickSound>();
    auto* scale = go->AddComponent<ButtonClickScale>();
    go->SetActive(true);
    Click();
    // The existence of the manager serves as the probe for sound: the click without an asset must
    // not create it, and the click with one must.
    EXPECT_FALSE(Kalvora::AudioManager::InstanceExisted()) << "an empty identity plays nothing";
    sound->audioAsset = AssetID("sfx", "click");
    Click();
    EXPECT_TRUE(Kalvora::AudioManager::InstanceExisted())
        << "the click played the address through the manager";
    // The flag starts active; the first click hides it and the second shows it again.
    EXPECT_TRUE(flag->activeSelf()) << "flipped twice";

    ASSERT_TRUE(engine::Input::InjectPointerDown(At(0, 0)));
    // At 1/32 s a frame, 0.2 s is 6.4 frames, so the 7th frame completes the growth and the 8th is
    // the spare one.
    Step(8); // 0.2 s and a frame
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.1f);
    ASSERT_TRUE(engine::Input::InjectPointerUp(At(0, 0)));
    Step(3);
    EXPECT_GT(go->transform()->localScale().x, 1.0f);
    // After 3 frames the way back is still under way, as the check above shows. The scale of 1
    // must therefore come from disabling, not from the animation reaching its end.
    scale->SetEnabled(false);
    EXPECT_FLOAT_EQ(go->transform()->localScale().z, 1.0f) << "at once on disable";
}

// Builds on the toggle fixture with a row whose single entry can be expanded and collapsed. Half
// the normal width is the distance of the slide, and alpha is derived from how far the slide has
// come.
class Shrink : public Toggles {
  protected:
    struct Row {
        GameObject* holder;
        ShrinkButton* shrink;
        GameObject* entry;
        GameObject* move;
        GameObject* dot;
        engine::CanvasGroup* group;
    };
    // All fields are set while the holder is inactive, so the button wakes with its final values.
    // Its own start work comes with the first step afterwards, which the tests take themselves.
    Row Make(int normalWidth, bool on) {
        Row r{};
        r.holder = Holder(on);
        r.entry = UI("entry", canvas->gameObject());
        r.group = r.entry->AddComponent<engine::CanvasGroup>();
        r.move = UI("move", r.entry);
        r.dot = UI("dot", r.entry);
        r.shrink = r.holder->AddComponent<ShrinkButton>();
        r.shrink->normalWidth = normalWidth;
        r.shrink->spaceing = 4;
        r.shrink->changeTime = 0.25f;
        r.shrink->redPoint = Ref<GameObject>(UI("rowDot"));
        // The members of the record are given by position: the entry that is resized, the part
        // inside it that slides, and its dot.
        r.shrink->transList = {{Ref<GameObject>(r.entry), Ref<GameObject>(r.move), Ref<GameObject>(r.dot)}};
        r.holder->SetActive(true);
        return r;
    }
    static float X(GameObject* go) { return RT(go)->anchoredPosition().x; }
};

// With a width of 101 the slide runs from 0 to -50, because 101 / 2 is an integer division. Alpha
// is the distance over 50, so a slide at -25 gives 0.5. Checking it frame by frame shows that
// alpha uses the slide of the same frame and not that of the one before.
TEST_F(Shrink, ExpandSlidesToHalfTheWidthWithAlphaFromTheSlide) {
    Row r = Make(101, false);
    Step(); // Start: collapse at once
    Step(10);
    ToggleOf(r.holder)->SetIsOn(true);
    bool finite = true;
    for (int i = 0; i < 10; ++i) {
        Step();
        // While the row resizes, alpha is the slide's distance over 50, of the same frame.
        if (i < 8) {
            EXPECT_FLOAT_EQ(r.group->alpha(), std::fabs(X(r.move)) / 50.0f) << i;
        }
        // Collected over all the frames, since a NaN midway could be overwritten by a good value
        // before the end.
        finite = finite && std::isfinite(r.group->alpha());
    }
    EXPECT_FLOAT_EQ(X(r.move), -50.0f) << "101 / 2 truncates to 50";
    EXPECT_FLOAT_EQ(r.group->alpha(), 1.0f) << "alpha 1 once the slide is at 50";
    // The entry itself gets the full 101; only the slide uses the truncated half.
    EXPECT_FLOAT_EQ(RT(r.entry)->sizeDelta().x, 101.0f);
    EXPECT_TRUE(finite);
    EXPECT_TRUE(r.move->activeSelf());
}

// All three widths give a half of 0, as -1 / 2 and 1 / 2 both truncate towards zero. The distance
// over that half would be a division by zero, so alpha must be 1 instead.
TEST_F(Shrink, ANarrowRowTakesAlphaOneInsteadOfDividingByZero) {
    for (int width : {-1, 0, 1}) {
        Row r = Make(width, false);
        Step();
        ToggleOf(r.holder)->SetIsOn(true);
        Step(3);
        EXPECT_FLOAT_EQ(r.group->alpha(), 1.0f) << width;
    }
}

TEST_F(Shrink, CollapseHidesTheSlidingPartsOnlyOnCompletionAndTheRedPointFollowsExpanding) {
    Row r = Make(100, true);
    Step(12);
    // The entry's dot is shown and the row's hidden by hand, so that any later change to the row's
    // dot must come from the button.
    r.dot->SetActive(true);
    r.shrink->redPoint->SetActive(false);
    ToggleOf(r.holder)->SetIsOn(false);
    // Half of the 8 frames, so the collapse is still running; the 6 frames further down take it
    // past its end.
    Step(4);
    EXPECT_TRUE(r.move->activeSelf()) << "still sliding";
    EXPECT_FALSE(r.shrink->redPoint->activeSelf()) << "collapsing leaves the row's dot as it was";
    Step(6);
    EXPECT_FALSE(r.move->activeSelf());
    // The collapsed width is minus the spacing of 4 set in Make, not 0.
    EXPECT_EQ(RT(r.entry)->sizeDelta().x, -4.0f);

    ToggleOf(r.holder)->SetIsOn(true);
    // One change starts two tweens for the single entry of the list.
    EXPECT_EQ(r.shrink->RunningTweenCount(), 2u) << "each change clears the tweens before it";
    EXPECT_TRUE(r.shrink->redPoint->activeSelf()) << "an entry shows its dot";
    EXPECT_EQ(r.shrink->GetRedPoint(), 1);
    Step(12);
    ToggleOf(r.holder)->SetIsOn(false);
    Step(2);
    // Cleared 2 frames into the collapse. Hiding the sliding part belongs to its completion, so
    // the part must still be active 12 frames later.
    r.shrink->ClearTween();
    EXPECT_EQ(r.shrink->RunningTweenCount(), 0u);
    Step(12);
    EXPECT_TRUE(r.move->activeSelf()) << "a cleared collapse never completes";
    r.dot->SetActive(false);
    // The result follows the entry's own dot: 1 while it was shown, 0 once it is hidden.
    EXPECT_EQ(r.shrink->GetRedPoint(), 0);
}

} // namespace
