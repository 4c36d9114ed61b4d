/*
 * Drives a UIJoystick with injected touches and checks what it reports and where it puts its
 * thumb, background and root. Make builds a joystick for one mode and hooks its callbacks so that
 * each call appends a string to the shared list calls, which lets a test compare order and
 * arguments together. Touch, from the base fixture, injects one touch phase and runs one frame.
 * Make ends with a frame of its own, so the joystick is running before the first touch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "ui/UIJoystick.h"

using engine::GameObject;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

class JoystickTest : public kalvora::test::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        canvas = MakeCanvas();
    }
    // Fixed: the joystick's own object is its 200 x 200 root at the screen's centre, with the
    // direct children "thumb" and "bg". Dynamic: a full-screen joystick whose root sits at
    // (-400, -200) with the thumb and bg inside it.
    UIJoystick* Make(UIJoystick::JoystickMode mode, bool autoFade = false, bool withBg = true,
                     bool withRoot = true) {
        GameObject* host = mode == UIJoystick::JoystickMode::Fixed
                               ? Box("joy", canvas->gameObject(), 0, 0, 200, 200)
                               : Box("joy", canvas->gameObject(), 0, 0, 1280, 720);
        // In Fixed mode host and root are one object. In Dynamic mode the root is a child, so it
        // can move or be hidden while the host that carries the joystick stays active.
        root = mode == UIJoystick::JoystickMode::Fixed ? host : Box("root", host, -400, -200, 200, 200);
        // Fixed mode leaves the joystick's thumb and bg fields unset and depends on these child
        // names; Dynamic mode uses other names and assigns the fields below.
        thumb = Box(mode == UIJoystick::JoystickMode::Fixed ? "thumb" : "knob", root, 0, 0, 40, 40);
        bg = withBg ? Box(mode == UIJoystick::JoystickMode::Fixed ? "bg" : "ring", root, 0, 0, 200, 200)
                    : nullptr;
        // Adding the component to an inactive object holds back its start-up until
        // SetActive(true), when the mode, references and callbacks are in place. On an active
        // object it would start with default settings.
        host->SetActive(false);
        auto* j = host->AddComponent<UIJoystick>();
        j->mode = mode;
        j->isAutoFade = autoFade;
        j->rotateBG = true;
        j->eventInterval = 0.25f;
        if (withRoot) j->visibleRoot = root;
        if (mode == UIJoystick::JoystickMode::Dynamic) {
            j->thumb = RT(thumb);
            if (bg) j->bg = RT(bg);
        }
        j->OnDragBegin = [this](float x, float y) { Record("begin", x, y); };
        j->OnDragUpdate = [this](float x, float y) { Record("update", x, y); };
        j->OnDragEnd = [this](float x, float y) { Record("end", x, y); };
        j->OnIsTouched = [this](bool t, int f) {
            calls.push_back(std::string(t ? "touched#" : "released#") + std::to_string(f));
        };
        host->SetActive(true);
        Step();
        return j;
    }
    void Record(const char* what, float x, float y) {
        // Rounding keeps small float errors out of the string comparisons: 47.9996 and 48.0002
        // both print as 48.
        calls.push_back(std::string(what) + "(" + std::to_string(int(std::lround(x))) + "," +
                        std::to_string(int(std::lround(y))) + ")");
    }
    engine::Canvas* canvas = nullptr;
    // These point at the objects of the latest Make call; bg is null when that joystick was built
    // without a background.
    GameObject* root = nullptr;
    GameObject* thumb = nullptr;
    GameObject* bg = nullptr;
    std::vector<std::string> calls;
};

using Strings = std::vector<std::string>;

// The finger is 500 units out at (300, 400), but the thumb stops at a length of 80, so the offset
// is scaled by 80/500 to (48, 64) and keeps its direction. The background turns to that direction
// plus 90 degrees: atan2(64, 48) is 53.13, which gives 143.13.
TEST_F(JoystickTest, FixedThumbIsClampedToTheRadiusAndTurnsTheBackground) {
    auto* j = Make(UIJoystick::JoystickMode::Fixed);
    Touch(0, TouchPhase::Began, 0, 0);
    EXPECT_EQ(calls, (Strings{"touched#0", "begin(0,0)"}));
    Touch(0, TouchPhase::Moved, 300, 400);
    kalvora::test::ExpectNear(thumb->transform()->localPosition(), Vector3(48, 64, 0));
    kalvora::test::ExpectNear(j->offset(), Vector2(48, 64));
    EXPECT_NEAR(bg->transform()->localEulerAngles().z, 143.13f, 0.01f);
    Touch(0, TouchPhase::Ended, 300, 400);
    EXPECT_EQ(calls.back(), "released#-1");
    // The end event comes just before the release and still carries the last clamped offset,
    // although the thumb is back at rest when the same frame is over.
    EXPECT_EQ(calls[calls.size() - 2], "end(48,64)");
    // Released: the thumb and the background go back to rest after the frame's updates.
    kalvora::test::ExpectNear(thumb->transform()->localPosition(), Vector3());
    EXPECT_NEAR(bg->transform()->localEulerAngles().z, 0, 1e-3);
    EXPECT_FALSE(j->isTouched());
    EXPECT_EQ(j->fingerIndex(), -1);
}

TEST_F(JoystickTest, FixedTouchStartingOutsideTheRootIsIgnoredToItsEnd) {
    Make(UIJoystick::JoystickMode::Fixed);
    // The decision falls at Began and holds for the whole touch of that finger. The root covers
    // -100 to 100 on both axes, so x = 300 misses it.
    Touch(0, TouchPhase::Began, 300, 0); // outside the 200 x 200 root
    Touch(0, TouchPhase::Moved, 0, 0);   // held inside later: still not taken
    Step(10);
    Touch(0, TouchPhase::Ended, 0, 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(JoystickTest, UpdatesEveryIntervalOfGameTimeFromOneIntervalAfterTheBegin) {
    Make(UIJoystick::JoystickMode::Fixed); // interval 0.25 s = 8 frames
    Touch(0, TouchPhase::Began, 0, 0);
    Touch(0, TouchPhase::Moved, 30, 0);
    // Began ran the frame of the begin event and Moved the first one after it, so these six make
    // seven. The next Step is the eighth and completes the 0.25 s.
    Step(6);
    EXPECT_EQ(calls, (Strings{"touched#0", "begin(0,0)"}));
    Step();
    EXPECT_EQ(calls.back(), "update(30,0)");
    Step(7);
    EXPECT_EQ(calls.size(), 3u);
    Step();
    EXPECT_EQ(calls.size(), 4u);
    engine::Time::SetTimeScale(0);
    // At normal speed 40 frames would bring five more updates.
    Step(40);
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(calls.size(), 4u); // game time stood still
}

TEST_F(JoystickTest, ASecondFingerChangesNothing) {
    auto* j = Make(UIJoystick::JoystickMode::Fixed);
    Touch(0, TouchPhase::Began, 0, 0);
    Touch(0, TouchPhase::Moved, 20, 10);
    calls.clear();
    // Finger 1 goes down inside the root, so it is refused because finger 0 holds the joystick and
    // not because of its position.
    Touch(1, TouchPhase::Began, 10, 10);
    Touch(1, TouchPhase::Moved, -50, -50);
    Touch(1, TouchPhase::Ended, -50, -50);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(j->fingerIndex(), 0);
    kalvora::test::ExpectNear(j->offset(), Vector2(20, 10));
}

TEST_F(JoystickTest, DynamicSwipeMovesTheRootToItsStartAndBackHome) {
    auto* j = Make(UIJoystick::JoystickMode::Dynamic);
    Touch(0, TouchPhase::Began, 100, 50);
    EXPECT_TRUE(calls.empty()); // a touch is not a swipe yet
    Touch(0, TouchPhase::Moved, 130, 50);
    // The root lands where the finger went down, not where the swipe was recognised. That is why
    // the offset is already (30, 0) while the begin event reports (0, 0).
    kalvora::test::ExpectNear(root->transform()->localPosition(), Vector3(100, 50, 0));
    EXPECT_EQ(calls, (Strings{"touched#0", "begin(0,0)"}));
    kalvora::test::ExpectNear(j->offset(), Vector2(30, 0));
    Touch(0, TouchPhase::Ended, 130, 50);
    EXPECT_EQ(calls.back(), "released#-1");
    kalvora::test::ExpectNear(root->transform()->localPosition(), Vector3(-400, -200, 0));
}

TEST_F(JoystickTest, AutoFadeAndCancelWithoutEndOrReturnHome) {
    Make(UIJoystick::JoystickMode::Dynamic, true);
    EXPECT_FALSE(root->activeSelf()); // hidden from creation
    Touch(0, TouchPhase::Began, 100, 50);
    Touch(0, TouchPhase::Moved, 130, 50);
    EXPECT_TRUE(root->activeSelf());
    Touch(0, TouchPhase::Ended, 130, 50);
    EXPECT_FALSE(root->activeSelf());

    Touch(0, TouchPhase::Began, -100, 0);
    Touch(0, TouchPhase::Moved, -150, 0);
    EXPECT_TRUE(root->activeSelf());
    calls.clear();
    Touch(0, TouchPhase::Canceled, -150, 0);
    EXPECT_EQ(calls, (Strings{"released#-1"})); // no end event
    EXPECT_FALSE(root->activeSelf());
    kalvora::test::ExpectNear(root->transform()->localPosition(), Vector3(-100, 0, 0)); // not moved home
}

TEST_F(JoystickTest, ActiveSceneChangeWhileTouchedReleasesWithoutEnd) {
    Make(UIJoystick::JoystickMode::Fixed);
    engine::SceneManager::RegisterNamedScene("other", [](engine::Scene&) {});
    // Additive loading keeps the joystick's own scene loaded, so the release below comes from the
    // change of active scene and not from an unload.
    engine::SceneManager::LoadScene("other", engine::LoadSceneMode::Additive);
    Step();
    Touch(0, TouchPhase::Began, 0, 0);
    calls.clear();
    ASSERT_TRUE(engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName("other")));
    // No frame runs after SetActiveScene, so the release has to happen inside that call.
    EXPECT_EQ(calls, (Strings{"released#-1"}));
    engine::SceneManager::UnregisterNamedScene("other");
}

TEST_F(JoystickTest, MissingBackgroundOrRootFailNowhere) {
    auto* j = Make(UIJoystick::JoystickMode::Fixed, false, /*withBg=*/false);
    Touch(0, TouchPhase::Began, 0, 0);
    Touch(0, TouchPhase::Moved, 300, 400);
    kalvora::test::ExpectNear(thumb->transform()->localPosition(),
                              Vector3(48, 64, 0)); // the thumb still moves
    Touch(0, TouchPhase::Ended, 300, 400);
    EXPECT_FALSE(j->isTouched());

    engine::Object::Destroy(j->gameObject());
    // Destroy is deferred; this frame removes the first joystick so that it cannot answer the
    // touches meant for the second.
    Step();
    calls.clear();
    Make(UIJoystick::JoystickMode::Dynamic, true, true, /*withRoot=*/false);
    Touch(0, TouchPhase::Began, 100, 50);
    Touch(0, TouchPhase::Moved, 130, 50);
    Touch(0, TouchPhase::Ended, 130, 50);
    EXPECT_TRUE(calls.empty()); // a begin without a root is ignored
    EXPECT_TRUE(ErrorLines().empty());
}

} // namespace
