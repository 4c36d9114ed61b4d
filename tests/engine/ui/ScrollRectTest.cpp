/*
 * Checks how a scroll view turns positions, velocities, drags, wheel turns and scrollbar values
 * into movement of its content. The fixture builds one view with an oversized content and records
 * every value-changed event with its frame number. A test writes through a setter or a pointer
 * handler, runs frames with Step, and compares the content's anchored position, the velocity or
 * the events with numbers worked out by hand. Inertia, elastic return and events need a frame to
 * pass, whereas setters and drag handlers move the content at once. The last test covers the
 * listener list alone, without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "UITestSupport.h"
#include "engine/data/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

using namespace engine;

namespace {

// A power of two, so it is exact in a float and 32 steps add up to exactly one second.
constexpr float kDt = 1.0f / 32.0f;

// A 200 x 100 view in the middle of the screen with a centred 600 x 400 content: the hidden
// ranges are 400 and 300.
class ScrollRectTest : public kalvora::test::UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        canvas = MakeCanvas();
        view = UI("View", canvas->gameObject());
        RT(view)->SetSizeDelta({200, 100});
        contentObject = UI("Content", view);
        RT(contentObject)->SetSizeDelta({600, 400});
        // Settings not written here keep their defaults, and the tests lean on them: elastic
        // movement, inertia on, both axes on and a deceleration rate of 0.135.
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = RT(contentObject);
        scroll->onValueChanged.AddListener([this](Vector2 v) {
            events.push_back(v);
            eventFrames.push_back(Time::frameCount());
        });
    }
    RectTransform* content() { return RT(contentObject); }
    // The content's rectangle measured from the view's lower-left corner. Corner 0 is the lower
    // left and corner 2 the upper right, so xMin 0 means the left edges coincide.
    Rect ContentInView() {
        Vector3 c[4];
        content()->GetWorldCorners(c);
        Vector3 v[4];
        RT(view)->GetWorldCorners(v);
        return Rect(c[0].x - v[0].x, c[0].y - v[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
    }
    PointerEventData Pointer(Vector2 screen) {
        PointerEventData e;
        e.position = screen;
        return e;
    }
    Canvas* canvas = nullptr;
    GameObject* view = nullptr;
    GameObject* contentObject = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Vector2> events;
    // Filled in step with events: the same index belongs to the same call.
    std::vector<int> eventFrames;
};

TEST_F(ScrollRectTest, NormalizedPositionMovesACentredContentByTheTable) {
    struct Case {
        // With ranges of 400 and 300, n = 0.25 gives x = 200 - 100 = 100 and y = 150 - 75 = 75.
        // The last row shows that the setter does not clamp: 200 - 1.5 x 400 = -400.
        float n;
        float anchoredX, anchoredY; // range / 2 - n x range
    } cases[] = {{0, 200, 150}, {0.25f, 100, 75}, {0.5f, 0, 0}, {1, -200, -150}, {1.5f, -400, -300}};
    for (const Case& c : cases) {
        scroll->SetNormalizedPosition({c.n, c.n});
        kalvora::test::ExpectNear(content()->anchoredPosition(), {c.anchoredX, c.anchoredY});
        kalvora::test::ExpectNear(scroll->normalizedPosition(), {c.n, c.n});
    }
    // x = 0 shows the left end, y = 0 the bottom end; 1 the right and top ends.
    scroll->SetNormalizedPosition({0, 0});
    // At n = 0 the content's centre is at x = 200 and its half width is 300, so its left edge is
    // at -100, where the 200 wide view begins.
    EXPECT_NEAR(ContentInView().xMin(), 0, 1e-3);
    EXPECT_NEAR(ContentInView().yMin(), 0, 1e-3);
    scroll->SetHorizontalNormalizedPosition(1);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(ContentInView().xMax(), 200, 1e-3);
    EXPECT_NEAR(ContentInView().yMax(), 100, 1e-3);
}

TEST_F(ScrollRectTest, AnAxisNotLongerThanTheViewReadsZeroAndDoesNotMove) {
    // The sizes cover an axis equal to the view, one shorter, and an empty content. The hidden
    // range is then zero or negative, and dividing by it could give infinity or NaN, hence the
    // isfinite check below.
    for (Vector2 size : {Vector2{200, 50}, Vector2{120, 100}, Vector2{0, 0}}) {
        content()->SetSizeDelta(size);
        content()->SetAnchoredPosition({3, 4});
        kalvora::test::ExpectNear(scroll->normalizedPosition(), {0, 0});
        scroll->SetNormalizedPosition({0.7f, 0.3f});
        kalvora::test::ExpectNear(content()->anchoredPosition(), {3, 4});
        EXPECT_TRUE(std::isfinite(scroll->normalizedPosition().x) &&
                    std::isfinite(scroll->normalizedPosition().y));
    }
    // One long axis still scrolls while the other stays put.
    content()->SetSizeDelta({600, 50});
    scroll->SetNormalizedPosition({0, 0.9f});
    // y keeps the 4 written in the loop, since 50 is shorter than the view's 100; x goes to its
    // left end, 400 / 2.
    kalvora::test::ExpectNear(content()->anchoredPosition(), {200, 4});
}

TEST_F(ScrollRectTest, NonFiniteWritesAreRefusedAndLoggedOnce) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    scroll->SetNormalizedPosition({0.25f, 0.25f});
    scroll->SetVelocity({10, 20});
    const Vector2 before = content()->anchoredPosition();
    // One bad component refuses the whole vector: y stays 20 here, and in the next call the valid
    // 0.5 is not applied either.
    scroll->SetVelocity({nan, 0});
    scroll->SetNormalizedPosition({inf, 0.5f});
    scroll->SetVerticalNormalizedPosition(nan);
    kalvora::test::ExpectNear(scroll->velocity(), {10, 20});
    kalvora::test::ExpectNear(content()->anchoredPosition(), before);
    int refusals = 0;
    for (const auto& line : LogLines())
        refusals += line.find("refused a non-finite") != std::string::npos;
    // Three writes through three different setters were refused, yet one line is logged.
    EXPECT_EQ(refusals, 1);
}

TEST_F(ScrollRectTest, AFlingDecaysByTheDecelerationRatePerSecond) {
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    Step(); // started
    scroll->SetVelocity({0, 800});
    float v = 800, y = 0;
    for (int frame = 0; frame < 200; ++frame) {
        Step(1, kDt);
        // Same order as the scroll rect: decay first, cut speeds below 1 to zero, then move by the
        // new velocity. Moving before the decay would put y off from the first frame.
        v *= std::pow(0.135f, kDt);
        if (std::fabs(v) < 1) v = 0;
        y += v * kDt;
        ASSERT_NEAR(scroll->velocity().y, v, 1e-2) << frame;
        ASSERT_NEAR(content()->anchoredPosition().y, y, 1e-2) << frame;
    }
    // After one second the velocity is the rate times the start; it comes to rest.
    EXPECT_EQ(scroll->velocity().y, 0);
    EXPECT_EQ(content()->anchoredPosition().x, 0);
    Step(1, kDt);
    EXPECT_NEAR(content()->anchoredPosition().y, y, 1e-3);
}

TEST_F(ScrollRectTest, OneSecondOfInertiaKeepsTheRate) {
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    Step();
    scroll->SetVelocity({400, 0});
    Step(32, kDt);
    EXPECT_NEAR(scroll->velocity().x, 400 * 0.135f, 1e-2);
    // Without inertia the next frame drops the remaining velocity at once instead of letting it
    // decay.
    scroll->inertia = false;
    Step();
    EXPECT_EQ(scroll->velocity().x, 0);
}

TEST_F(ScrollRectTest, ElasticContentReturnsExponentially) {
    Step();
    content()->SetAnchoredPosition({0, 200}); // 50 past the top bound (150)
    Step(1, kDt);
    // The overshoot shrinks by exp(-dt / 0.1): 50 becomes about 36.6 after one frame, so the
    // content is at about 186.6.
    float over = 50 * std::exp(-kDt / 0.1f);
    EXPECT_NEAR(content()->anchoredPosition().y, 150 + over, 1e-3);
    // The return moves the position directly and does not build up velocity.
    EXPECT_EQ(scroll->velocity().y, 0);
    Step(40, kDt);
    // Decay alone would still leave about 0.00014 after these 41 frames, so the exact comparison
    // holds because the last bit is snapped to the bound.
    EXPECT_EQ(content()->anchoredPosition().y, 150); // landed exactly
    // A shorter content rests with its pivot's share of the gap: centred here.
    content()->SetSizeDelta({100, 60});
    content()->SetAnchoredPosition({30, -10});
    Step(60, kDt);
    kalvora::test::ExpectNear(content()->anchoredPosition(), {0, 0});
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsBound) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Step();
    // The first three frames would move about 88, 83 and 78 units, together past the 200
    // available, so the bound is met in the third. Meeting it also clears the velocity.
    scroll->SetVelocity({-3000, 0});
    Step(10, kDt);
    EXPECT_NEAR(content()->anchoredPosition().x, -200, 1e-3);
    EXPECT_EQ(scroll->velocity().x, 0);
    // A drag past the bound holds at the bound.
    PointerEventData e = Pointer({640, 360});
    scroll->OnBeginDrag(e);
    // 260 down, where 150 can be reached.
    e.position = {640, 100};
    scroll->OnDrag(e);
    EXPECT_NEAR(content()->anchoredPosition().y, -150, 1e-3);
    scroll->OnEndDrag(e);
}

TEST_F(ScrollRectTest, DragMovesTheContentAndDerivesTheVelocity) {
    Step();
    PointerEventData e = Pointer({640, 360});
    scroll->OnInitializePotentialDrag(e);
    scroll->OnBeginDrag(e);
    EXPECT_TRUE(scroll->dragging());
    for (int i = 1; i <= 40; ++i) {
        // Two units a frame at 32 frames a second make 64 units a second. The drag comes before
        // the Step, so that the frame's update sees the movement it derives the velocity from.
        e.position = {640, 360 + 2.0f * i};
        scroll->OnDrag(e);
        Step(1, kDt);
    }
    // 80 up, within the bounds; the velocity tends to the drag's 64 units per second.
    kalvora::test::ExpectNear(content()->anchoredPosition(), {0, 80});
    EXPECT_NEAR(scroll->velocity().y, 64, 1);
    // Elastic overstretch: 150 reachable, 100 beyond is shown as 100 x 100 / (100 + 100).
    e.position = {640, 360 + 250};
    scroll->OnDrag(e);
    EXPECT_NEAR(content()->anchoredPosition().y, 150 + 50, 1e-3);
    scroll->OnEndDrag(e);
    EXPECT_FALSE(scroll->dragging());
    // A horizontal-only view ignores the vertical part of a drag.
    scroll->vertical = false;
    content()->SetAnchoredPosition({0, 0});
    e.position = {640, 360};
    // Beginning again takes the pointer and the content's present position as the new origin;
    // without it the offset would still be measured from the first drag.
    scroll->OnBeginDrag(e);
    e.position = {600, 400};
    scroll->OnDrag(e);
    kalvora::test::ExpectNear(content()->anchoredPosition(), {-40, 0});
}

TEST_F(ScrollRectTest, TheWheelMovesTheContentBySensitivity) {
    struct Case {
        bool horizontal, vertical;
        Vector2 wheel;
        Vector2 moved;
    } cases[] = {
        {true, true, {0, 2}, {0, -6}},   // wheel up shows what is above
        {true, true, {1, 0}, {3, 0}},    //
        {false, true, {4, 1}, {0, -12}}, // a vertical view takes the larger axis
        {true, false, {1, 4}, {12, 0}},
    };
    scroll->scrollSensitivity = 3;
    for (const Case& c : cases) {
        scroll->horizontal = c.horizontal;
        scroll->vertical = c.vertical;
        content()->SetAnchoredPosition({0, 0});
        PointerEventData e = Pointer({640, 360});
        e.scrollDelta = c.wheel;
        scroll->OnScroll(e);
        kalvora::test::ExpectNear(content()->anchoredPosition(), c.moved);
    }
    // Clamped: held at the bound.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    PointerEventData e = Pointer({640, 360});
    // The last case left the view horizontal only. -1000 x 3 lies far beyond the range, so x stops
    // at -200.
    e.scrollDelta = {-1000, 0};
    scroll->OnScroll(e);
    EXPECT_NEAR(content()->anchoredPosition().x, -200, 1e-3);
}

TEST_F(ScrollRectTest, ValueChangedOncePerFrameInTheLateUpdateNeverInASetter) {
    Step(); // first look: raised once
    ASSERT_EQ(events.size(), 1u);
    Step(3);
    EXPECT_EQ(events.size(), 1u); // nothing changed
    scroll->SetNormalizedPosition({0.25f, 0.5f});
    scroll->SetHorizontalNormalizedPosition(0.75f);
    EXPECT_EQ(events.size(), 1u); // not inside the setter
    Step();
    ASSERT_EQ(events.size(), 2u);
    // Two writes before the frame give one event with the final state: x from the second write, y
    // from the first.
    kalvora::test::ExpectNear(events[1], {0.75f, 0.5f});
    EXPECT_EQ(eventFrames[1], Time::frameCount());
    // Content and view bounds changes count, too.
    content()->SetSizeDelta({800, 400});
    Step();
    RT(view)->SetSizeDelta({300, 100});
    Step();
    // Each size change alters the normalized position or the bounds, and each had its own frame,
    // so two more events follow.
    EXPECT_EQ(events.size(), 4u);
    // A listener that writes the position (a loop wrap) gets the result next frame, once.
    int wraps = 0;
    scroll->onValueChanged.AddListener([&](Vector2 v) {
        // The wrap target 0.25 fails this test, so the event that the write causes does not wrap
        // again.
        if (v.x > 0.5f) {
            ++wraps;
            // Writing a normalized position that moves the content stops that axis, so a loop wrap
            // has to save the velocity and put it back to keep a fling going.
            const Vector2 saved = scroll->velocity();
            scroll->SetHorizontalNormalizedPosition(0.25f);
            scroll->SetVelocity(saved);
        }
    });
    scroll->SetHorizontalNormalizedPosition(0.9f);
    // Clears the values but not eventFrames, so the two lists no longer share indices from here
    // on.
    events.clear();
    Step();
    EXPECT_EQ(wraps, 1);
    ASSERT_EQ(events.size(), 1u);
    Step(2);
    // Of these two frames one reports the wrapped position and the other is quiet.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NEAR(events[1].x, 0.25f, 1e-4);
}

TEST_F(ScrollRectTest, ANormalizedWriteDuringAFlingStopsThatAxis) {
    Step();
    scroll->SetVelocity({300, 300});
    Step(2, kDt);
    // Two frames of fling have carried the content off the centre, so writing 0.5 really moves it,
    // and that is what stops the axis.
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_EQ(scroll->velocity().x, 0);
    EXPECT_GT(scroll->velocity().y, 0);
    // Saved and restored around the write, the fling goes on.
    const Vector2 saved = scroll->velocity();
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(scroll->velocity().y, 0);
    scroll->SetVelocity(saved);
    const float y = content()->anchoredPosition().y;
    Step(1, kDt);
    EXPECT_GT(content()->anchoredPosition().y, y);
    // A write that does not move the content keeps the velocity.
    scroll->SetVelocity({300, 0});
    // Writing back the value just read gives no movement, so the fling is left alone.
    scroll->SetHorizontalNormalizedPosition(scroll->horizontalNormalizedPosition());
    EXPECT_EQ(scroll->velocity().x, 300);
}

TEST_F(ScrollRectTest, ScrollbarsFollowAndDriveTheScrollRect) {
    auto* hbar = UI("HBar", canvas->gameObject())->AddComponent<Scrollbar>();
    auto* handle = UI("Handle", hbar->gameObject());
    hbar->SetHandleRect(RT(handle));
    int barEvents = 0;
    hbar->onValueChanged.AddListener([&](float) { ++barEvents; });
    scroll->SetHorizontalScrollbar(hbar);
    scroll->SetNormalizedPosition({0.5f, 0});
    Step();
    // The size is the visible share of the content: view width over content width.
    EXPECT_NEAR(hbar->size(), 200.0f / 600.0f, 1e-5);
    EXPECT_NEAR(hbar->value(), 0.5f, 1e-5);
    EXPECT_EQ(barEvents, 0); // the owner's writes do not notify
    // The handle fills a third of the bar and travels over the other two thirds, so value 0.5 puts
    // it from 1/3 to 2/3.
    EXPECT_NEAR(RT(handle)->anchorMin().x, 0.5f * (1 - 1.0f / 3), 1e-5);
    EXPECT_NEAR(RT(handle)->anchorMax().x, 0.5f * (1 - 1.0f / 3) + 1.0f / 3, 1e-5);
    // Unlike the owner's write, this notifies, and the link carries the value to the scroll rect
    // at once, without a frame.
    hbar->SetValue(1);
    EXPECT_EQ(barEvents, 1);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-5);
    hbar->SetValue(1); // unchanged: nothing
    hbar->SetValue(7); // clamped to 1: unchanged
    EXPECT_EQ(barEvents, 1);
    // Unlinked, the bar no longer drives the content.
    scroll->SetHorizontalScrollbar(nullptr);
    hbar->SetValue(0);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-5);
    // Directions place the handle from their start edge.
    hbar->SetSize(0.25f);
    hbar->SetDirection(Scrollbar::Direction::TopToBottom);
    // Top to bottom, value 1 is the lower end: a handle a quarter long spans 0 to 0.25 on y.
    hbar->SetValueWithoutNotify(1);
    EXPECT_NEAR(RT(handle)->anchorMin().y, 0, 1e-6);
    EXPECT_NEAR(RT(handle)->anchorMax().y, 0.25f, 1e-6);
}

TEST_F(ScrollRectTest, AFingerDragThroughTheEventSystemFlingsTheContent) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas->gameObject()->AddComponent<GraphicRaycaster>();
    contentObject->AddComponent<Image>(); // hit; the drag goes up to the scroll rect
    // Lets the new components start before the first touch arrives.
    Step();
    ASSERT_TRUE(Input::InjectTouch(1, TouchPhase::Began, {640, 360}));
    Step();
    for (int i = 1; i <= 8; ++i) {
        // 12 units a frame, 96 in all. One touch event is injected per frame, so that each Step
        // handles one move.
        ASSERT_TRUE(Input::InjectTouch(1, TouchPhase::Moved, {640, 360 + 12.0f * float(i)}));
        Step(1, kDt);
    }
    EXPECT_TRUE(scroll->dragging());
    // The drag began past the threshold: the content follows the finger from there on.
    const float dragged = content()->anchoredPosition().y;
    // The part of the path spent reaching the threshold may be lost, so the content moves by at
    // most 96; the lower limit allows 36 for that loss.
    EXPECT_GT(dragged, 60);
    EXPECT_LE(dragged, 96);
    // Lifted where the last move ended, so the velocity checked below comes from the drag and not
    // from the release.
    ASSERT_TRUE(Input::InjectTouch(1, TouchPhase::Ended, {640, 360 + 96}));
    Step(1, kDt);
    EXPECT_FALSE(scroll->dragging());
    EXPECT_GT(scroll->velocity().y, 100);
    Step(4, kDt);
    EXPECT_GT(content()->anchoredPosition().y, dragged);
}

TEST_F(ScrollRectTest, InstantiateCopiesTheSettingsAndPointsAtTheCopiedParts) {
    // The bar is a child of the view and thus part of the copied tree, so the copy's reference can
    // point at its own bar.
    auto* bar = UI("Bar", view)->AddComponent<Scrollbar>();
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    scroll->SetVerticalScrollbar(bar);
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->decelerationRate = 0.5f;
    scroll->horizontal = false;
    GameObject* copy = Instantiate(view, canvas->transform(), false);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<ScrollRect>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->movementType, ScrollRect::MovementType::Clamped);
    EXPECT_EQ(copied->decelerationRate, 0.5f);
    EXPECT_FALSE(copied->horizontal);
    ASSERT_NE(copied->content.get(), nullptr);
    // Shows that the reference was redirected: the content hangs under the copy and not under the
    // original view.
    EXPECT_EQ(copied->content->gameObject()->transform()->parent(), copy->transform());
    Scrollbar* copiedBar = copied->verticalScrollbar().get();
    ASSERT_NE(copiedBar, nullptr);
    EXPECT_NE(copiedBar, bar);
    EXPECT_EQ(copiedBar->direction(), Scrollbar::Direction::BottomToTop);
    // The copy's bar drives the copy only.
    copiedBar->SetValue(1);
    EXPECT_NEAR(copied->verticalNormalizedPosition(), 1, 1e-5);
    // The original content is still centred, which reads as 0.5.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-5);
}

TEST(ValueChangedEventTest, ListenersMayAddAndRemoveWhileInvoked) {
    ValueChangedEvent<float> event;
    std::vector<int> calls;
    int self = 0;
    // The listener captures its id by reference because the id is known only once AddListener has
    // returned; by the time of the invoke it is set.
    self = event.AddListener([&](float) {
        calls.push_back(1);
        event.RemoveListener(self);
        event.AddListener([&](float) { calls.push_back(3); });
    });
    event.AddListener([&](float) { calls.push_back(2); });
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<int>{1, 2})); // the added one waits for the next invoke
    event.Invoke(0);
    // The first listener removed itself, so the second round runs 2 and then the one added during
    // the first round. As 1 ran once, there is a single 3.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(event.listenerCount(), 2);
    event.RemoveAllListeners();
    event.Invoke(0);
    EXPECT_EQ(calls.size(), 4u);
}

} // namespace
