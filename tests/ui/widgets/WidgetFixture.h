/*
 * Gives widget tests a clean start and short helpers for building UI objects and sending touches.
 * SetUp and TearDown both call Reset, so state left in static registries passes neither into a
 * test nor out of it.
 */
#pragma once
// A fresh framework world with a 1280 x 720 screen, empty UI registries and fresh shared state
// of the widgets.
#include <memory>
#include <string>

#include "assets/GameObjectPool.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/UIObject.h"
#include "support/FrameworkFixture.h"
#include "ui/OverrideOrder.h"
#include "ui/SafeAreaAdpater.h"

namespace kalvora::test {

class WidgetFixture : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Reset();
        engine::Screen::SetResolution(1280, 720);
    }
    void TearDown() override {
        // The widgets' shared state is cleared while the framework is still up, the reverse of the
        // order in SetUp.
        Reset();
        FrameworkFixture::TearDown();
    }
    static void Reset() {
        engine::CanvasUpdate::ResetForTest();
        engine::Camera::ResetForTest();
        OverrideOrderGroupMgr::ResetForTest();
        Kalvora::GameObjectPool::ResetForTest();
        SafeAreaAdpater::ResetSharedForTest();
    }
    // Gives null for an object with a plain Transform. Box uses the result unchecked, which relies
    // on CreateUIObject making a RectTransform.
    static engine::RectTransform* RT(engine::GameObject* go) {
        return dynamic_cast<engine::RectTransform*>(go->transform());
    }
    static engine::GameObject* UI(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine::CreateUIObject(name, parent ? parent->transform() : nullptr);
    }
    // A box of w x h at (x, y) from its parent's centre.
    static engine::GameObject* Box(const std::string& name, engine::GameObject* parent, float x, float y,
                                   float w, float h) {
        auto* go = UI(name, parent);
        RT(go)->SetAnchoredPosition({x, y});
        RT(go)->SetSizeDelta({w, h});
        return go;
    }
    static engine::Canvas* MakeCanvas(const std::string& name = "Canvas") {
        return UI(name)->AddComponent<engine::Canvas>();
    }
    // Screen pixels from the screen's centre.
    static engine::Vector2 At(float x, float y) { return {640 + x, 360 + y}; }
    // Each call costs one frame, which tests that count frames must include. A failed ASSERT
    // leaves only this helper, before its Step, and the calling test goes on.
    void Touch(int finger, engine::TouchPhase phase, float x, float y) {
        ASSERT_TRUE(engine::Input::InjectTouch(finger, phase, At(x, y)));
        Step();
    }
};

inline void ExpectNear(const engine::Vector2& a, const engine::Vector2& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}
inline void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace kalvora::test
