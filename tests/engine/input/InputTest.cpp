/*
 * Drives the engine's input queue from the outside: each test injects pointer, touch, key or GUI
 * key events, calls Step() to run a frame, then reads the queries. An injected event changes no
 * answer until the next Step(), and a device with several events waiting gives up one per frame,
 * so the number and placing of Step() calls decide what each expectation sees. Input is reached
 * through static calls, so the tests hold no input object of their own and take the frame loop and
 * the log from the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "support/EngineFixture.h"

using engine::GuiEventType;
using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

namespace {

using InputTest = kalvora::test::EngineFixture;

// What the mouse and key queries answer after each frame.
std::string Frame() {
    // Capitals stand for mouse button 0 and small letters for Return, each in the order down,
    // held, up. A dash means the query said no, so "DH- dh-" is the frame in which both were
    // pressed.
    std::string s;
    s += Input::GetMouseButtonDown(0) ? "D" : "-";
    s += Input::GetMouseButton(0) ? "H" : "-";
    s += Input::GetMouseButtonUp(0) ? "U" : "-";
    s += " ";
    s += Input::GetKeyDown(KeyCode::Return) ? "d" : "-";
    s += Input::GetKey(KeyCode::Return) ? "h" : "-";
    s += Input::GetKeyUp(KeyCode::Return) ? "u" : "-";
    return s;
}

TEST_F(InputTest, ThisFrameAnswersHoldForExactlyOneFrameAndEachDeviceTakesOneEventAFrame) {
    // A press and a release injected together arrive in two frames.
    ASSERT_TRUE(Input::InjectPointerDown({10, 20}));
    // Accepted although no frame has run: the check for a matching press counts the one still
    // waiting in the queue.
    ASSERT_TRUE(Input::InjectPointerUp({30, 40}));
    ASSERT_TRUE(Input::InjectKey(KeyCode::Return, true));
    EXPECT_EQ(Frame(), "--- ---"); // nothing before the next input phase
    std::vector<std::string> frames;
    std::vector<float> mouseX;
    for (int i = 0; i < 4; ++i) {
        // Releasing Return before the third Step() leaves the second frame with no key event,
        // which shows "h" without "d" while a key is merely held.
        if (i == 2) {
            ASSERT_TRUE(Input::InjectKey(KeyCode::Return, false));
        }
        Step();
        frames.push_back(Frame());
        mouseX.push_back(Input::mousePosition().x);
    }
    // Frame 1 takes the mouse press and the key press, frame 2 the mouse release, frame 3 the key
    // release. Held is already false in the frame that reports up. Frame 4 has no events, so the
    // up answers are gone too.
    EXPECT_EQ(frames, (std::vector<std::string>{"DH- dh-", "--U -h-", "--- --u", "--- ---"}));
    // The position follows the event applied in that frame, so 30 appears with the release, and it
    // stays there once the queue is empty.
    EXPECT_EQ(mouseX, (std::vector<float>{10, 30, 30, 30}));
    EXPECT_EQ(Input::pendingCount(), 0);
}

TEST_F(InputTest, BadInjectionsAreRefusedWithAWarningAndNeverQueued) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // These two valid events make the later repeats for finger 1 and key A duplicates, and they
    // are the two still pending at the end.
    ASSERT_TRUE(Input::InjectTouch(1, TouchPhase::Began, {5, 5}));
    ASSERT_TRUE(Input::InjectKey(KeyCode::A, true));
    struct Case {
        const char* name;
        bool accepted;
    };
    // The injections run here, while the array is built, in the order listed. Finger 7 shows that
    // a refused event leaves no trace: its move is still refused after its refused release.
    const Case cases[] = {
        {"NaN pointer", Input::InjectPointerDown({nan, 1})},
        {"infinite move", Input::InjectPointerMove({1, inf})},
        {"infinite touch", Input::InjectTouch(2, TouchPhase::Began, {-inf, 0})},
        {"unknown phase", Input::InjectTouch(1, TouchPhase(9), {1, 1})},
        {"touch up without down", Input::InjectTouch(7, TouchPhase::Ended, {1, 1})},
        {"touch move without down", Input::InjectTouch(7, TouchPhase::Moved, {1, 1})},
        {"second down of a finger", Input::InjectTouch(1, TouchPhase::Began, {1, 1})},
        {"pointer up without down", Input::InjectPointerUp({1, 1})},
        {"unknown button", Input::InjectPointerDown({1, 1}, 7)},
        {"key up without down", Input::InjectKey(KeyCode::B, false)},
        {"key down twice", Input::InjectKey(KeyCode::A, true)},
        {"unknown key", Input::InjectKey(KeyCode(5000), true)},
        {"unknown GUI key", Input::InjectGuiKey(GuiEventType::KeyUp, KeyCode::None)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(c.accepted) << c.name;
    EXPECT_EQ(Input::pendingCount(), 2);
    int warnings = 0;
    for (const auto& line : LogLines())
        warnings += line.find("Input refused: ") != std::string::npos;
    // Exactly one warning for each refused case, so neither a silent refusal nor a doubled message
    // would pass.
    EXPECT_EQ(warnings, int(std::size(cases)));
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    // The refused presses, NaN position and unknown button, must not have reached button 0.
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesAndLeaveTheFrameAfterTheyEnd) {
    Input::InjectTouch(3, TouchPhase::Began, {100, 100});
    Input::InjectTouch(5, TouchPhase::Began, {200, 200});
    Input::InjectTouch(3, TouchPhase::Moved, {110, 95});
    Input::InjectTouch(3, TouchPhase::Ended, {110, 95});
    std::vector<std::string> seen;
    // Fingers queue separately, so both touches begin in frame 1 while finger 3 needs three frames
    // for its three events. Finger 5 has no further event and reports phase 2 with no movement
    // from then on. The delta (10,-5) is the step from (100,100) to (110,95), and ending at the
    // same point gives (0,0).
    for (int i = 0; i < 4; ++i) {
        Step();
        std::string s;
        for (const auto& t : Input::touches())
            s += std::to_string(t.fingerId) + ":" + std::to_string(int(t.phase)) + "(" +
                 std::to_string(int(t.deltaPosition.x)) + "," + std::to_string(int(t.deltaPosition.y)) + ") ";
        seen.push_back(s);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3:0(0,0) 5:0(0,0) ", "3:1(10,-5) 5:2(0,0) ",
                                              "3:3(0,0) 5:2(0,0) ", "5:2(0,0) "}));
    // GetTouch takes a position in the current list, not a finger id. Finger 5 is the one touch
    // left, so index 0 finds it and index 1 throws.
    EXPECT_THROW(Input::GetTouch(1), std::exception);
    EXPECT_EQ(Input::GetTouch(0).position.x, 200);
}

TEST_F(InputTest, GuiKeyEventIsCurrentForOneFrame) {
    EXPECT_EQ(Input::currentGuiKeyEvent(), nullptr);
    Input::InjectGuiKey(GuiEventType::KeyUp, KeyCode::UpArrow);
    Input::InjectGuiKey(GuiEventType::KeyUp, KeyCode::Return);
    Step();
    ASSERT_NE(Input::currentGuiKeyEvent(), nullptr);
    EXPECT_EQ(Input::currentGuiKeyEvent()->keyCode, KeyCode::UpArrow);
    EXPECT_EQ(Input::currentGuiKeyEvent()->type, GuiEventType::KeyUp);
    // The second key waited in the queue; had both been applied in one frame, UpArrow would have
    // been lost.
    Step();
    ASSERT_NE(Input::currentGuiKeyEvent(), nullptr);
    EXPECT_EQ(Input::currentGuiKeyEvent()->keyCode, KeyCode::Return);
    Step();
    EXPECT_EQ(Input::currentGuiKeyEvent(), nullptr);
}

TEST_F(InputTest, StepsRunAfterTheEventsAreAppliedInTheirOrder) {
    std::vector<std::string> calls;
    // Registered first but given the higher order number, so it has to run after the step with
    // order 100.
    const int late =
        Input::AddInputStep(200, [&] { calls.push_back("late:" + std::to_string(Input::touchCount())); });
    Input::AddInputStep(100, [&] {
        calls.push_back("early:" + std::to_string(Input::touchCount()));
        // The size is 1 just on the very first call, so one extra step is added. Its order of 150
        // lies between the two running steps, yet it first runs in the next frame, because adding
        // a step does not change the pass under way.
        if (calls.size() == 1) Input::AddInputStep(150, [&] { calls.push_back("added"); });
    });
    Input::InjectTouch(0, TouchPhase::Began, {1, 1});
    Step();
    Input::RemoveInputStep(late);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"early:1", "late:1", "early:1", "added"}));
}

TEST_F(InputTest, LosingFocusCancelsEveryFingerThatIsDown) {
    Input::InjectTouch(0, TouchPhase::Began, {1, 1});
    Input::InjectTouch(1, TouchPhase::Began, {2, 2});
    Step();
    engine::Application::RaiseFocus(false);
    // The cancelled fingers are still listed for this one frame, so game code can see the Canceled
    // phase before they go.
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).position.x, 2); // stays where it was
    // A cancelled finger may go down again.
    EXPECT_TRUE(Input::InjectTouch(0, TouchPhase::Began, {3, 3}));
    Step();
    // Finger 1 has left after its Canceled frame; the one touch counted is the new press of finger
    // 0.
    EXPECT_EQ(Input::touchCount(), 1);
}

} // namespace
