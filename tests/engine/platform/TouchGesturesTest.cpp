#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/TouchGestures.h"
#include "engine/runtime/Application.h"
#include "support/EngineFixture.h"

using engine::Gesture;
using engine::GestureEvent;
using engine::Input;
using engine::TouchGestures;
using engine::TouchPhase;

namespace {

class TouchGesturesTest : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const std::pair<GestureEvent, const char*> names[] = {
            {GestureEvent::TouchStart, "start"},
            {GestureEvent::TouchDown, "down"},
            {GestureEvent::TouchUp, "up"},
            {GestureEvent::SimpleTap, "tap"},
            {GestureEvent::SwipeStart, "swipe-start"},
            {GestureEvent::Swipe, "swipe"},
            {GestureEvent::SwipeEnd, "swipe-end"},
            {GestureEvent::Cancel, "cancel"},
            {GestureEvent::Pinch, "pinch"},
        };
        for (auto [event, name] : names)
            TouchGestures::Subscribe(event, [this, name = std::string(name)](const Gesture& g) {
                std::string s = name + "#" + std::to_string(g.fingerIndex);
                if (name.rfind("swipe", 0) == 0 || name == "up")
                    s += "(" + std::to_string(int(g.startPosition.x)) + "->" +
                         std::to_string(int(g.position.x)) + ")";
                if (name == "pinch") s += "(" + std::to_string(int(g.deltaPinch)) + ")";
                events.push_back(s);
            });
    }
    // Injects one touch event and runs the frame that applies it.
    void Touch(int finger, TouchPhase phase, float x, float y = 0) {
        ASSERT_TRUE(Input::InjectTouch(finger, phase, {x, y}));
        Step();
    }
    std::vector<std::string> events;
};

TEST_F(TouchGesturesTest, HoldThenReleaseWithoutMovingIsATap) {
    Touch(2, TouchPhase::Began, 50);
    Step(2);                         // held: stationary frames
    Touch(2, TouchPhase::Moved, 55); // below the swipe distance
    Touch(2, TouchPhase::Ended, 55);
    EXPECT_EQ(events,
              (std::vector<std::string>{"start#2", "down#2", "down#2", "down#2", "up#2(50->55)", "tap#2"}));
}

TEST_F(TouchGesturesTest, MovingPastTheDistanceStartsASwipeThatEndsOnRelease) {
    Touch(0, TouchPhase::Began, 100);
    Touch(0, TouchPhase::Moved, 120);
    Touch(0, TouchPhase::Moved, 140);
    Step(); // stationary: held, no swipe step
    Touch(0, TouchPhase::Ended, 140);
    EXPECT_EQ(events, (std::vector<std::string>{"start#0", "down#0", "swipe-start#0(100->120)",
                                                "swipe#0(100->120)", "down#0", "swipe#0(100->140)", "down#0",
                                                "up#0(100->140)", "swipe-end#0(100->140)"}));
}

TEST_F(TouchGesturesTest, CancelledTouchesAndFocusLossRaiseCancelWithoutEnds) {
    Touch(4, TouchPhase::Began, 10);
    Touch(4, TouchPhase::Moved, 40);
    Touch(4, TouchPhase::Canceled, 40);
    Touch(5, TouchPhase::Began, 10);
    events.clear();
    engine::Application::RaiseFocus(false);
    Step();
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"cancel#5"}));
}

TEST_F(TouchGesturesTest, TwoFingersPinchAsTheirDistanceChanges) {
    ASSERT_TRUE(Input::InjectTouch(0, TouchPhase::Began, {100, 0}));
    ASSERT_TRUE(Input::InjectTouch(1, TouchPhase::Began, {200, 0}));
    Step();
    events.clear();
    Touch(1, TouchPhase::Moved, 230);
    Step(); // no change, no pinch
    Touch(0, TouchPhase::Moved, 110);
    std::vector<std::string> pinches;
    for (const auto& e : events)
        if (e.rfind("pinch", 0) == 0) pinches.push_back(e);
    EXPECT_EQ(pinches, (std::vector<std::string>{"pinch#0(30)", "pinch#0(-10)"}));
}

TEST_F(TouchGesturesTest, HandlersMayUnsubscribeWhileEventsAreRaised) {
    int calls = 0, id = 0;
    id = TouchGestures::Subscribe(GestureEvent::TouchStart, [&](const Gesture&) {
        ++calls;
        TouchGestures::Unsubscribe(id);
    });
    Touch(0, TouchPhase::Began, 1);
    Touch(1, TouchPhase::Began, 2);
    EXPECT_EQ(calls, 1);
}

} // namespace
