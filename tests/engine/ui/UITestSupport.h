/*
 * Gives UI tests a common start: a fixture that resets the canvas update and camera state around
 * each test, short builders for UI objects and canvases, and tolerant vector comparisons. The
 * resets run after the base class's step in both SetUp and TearDown, so what that step leaves in
 * this static state is cleared as well.
 */
#pragma once
// A fresh world with a 1280 x 720 screen and empty UI registries.
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/UIObject.h"
#include "support/EngineFixture.h"

namespace kalvora::test {

class UIFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::CanvasUpdate::ResetForTest();
        engine::Camera::ResetForTest();
        engine::Screen::SetResolution(1280, 720);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::CanvasUpdate::ResetForTest();
        engine::Camera::ResetForTest();
    }
    // Gives null for an object whose transform is not a RectTransform.
    static engine::RectTransform* RT(engine::GameObject* go) {
        return dynamic_cast<engine::RectTransform*>(go->transform());
    }
    // Without a parent the object becomes a root.
    static engine::GameObject* UI(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine::CreateUIObject(name, parent ? parent->transform() : nullptr);
    }
    static engine::Canvas* MakeCanvas(const std::string& name = "Canvas") {
        return UI(name)->AddComponent<engine::Canvas>();
    }
};

// Compares each component on its own, so a failure names the axis that is off.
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
