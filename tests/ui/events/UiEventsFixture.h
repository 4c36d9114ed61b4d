#pragma once
// A UI world with an event system and one overlay canvas that takes raycasts; boxes are images
// placed from the screen centre, and clicks are injected pointer presses and releases.
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITestSupport.h"

namespace kalvora::test {

class UiEventsFixture : public UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = MakeCanvas("Canvas");
        canvas->gameObject()->AddComponent<engine::GraphicRaycaster>();
    }
    engine::GameObject* Box(const std::string& name, engine::GameObject* parent = nullptr, float x = 0,
                            float y = 0, float w = 100, float h = 100) {
        engine::GameObject* go = UI(name, parent ? parent : canvas->gameObject());
        RT(go)->SetAnchoredPosition({x, y});
        RT(go)->SetSizeDelta({w, h});
        go->AddComponent<engine::Image>();
        return go;
    }
    static engine::Vector2 At(float x, float y) { return {640 + x, 360 + y}; }
    void Click(float x = 0, float y = 0) {
        ASSERT_TRUE(engine::Input::InjectPointerDown(At(x, y)));
        Step();
        ASSERT_TRUE(engine::Input::InjectPointerUp(At(x, y)));
        Step();
    }
    engine::Canvas* canvas = nullptr;
};

} // namespace kalvora::test
