#pragma once
// A fresh world with the GUI, the overlay's styles, the device provider and the profiler
// figures back at their defaults, an 800 x 600 screen, and helpers that read the repaint
// records and host the overlay's widgets in a GUI component.
#include <functional>
#include <string>
#include <vector>

#include "diagnostics/DiagnosticsStyles.h"
#include "diagnostics/DiagnosticsSystem.h"
#include "engine/gui/Gui.h"
#include "engine/platform/SystemInfo.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace kalvora::test {

class GuiProbe : public engine::GuiBehaviour {
  public:
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }
};

class DiagnosticsFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Reset();
        engine::Screen::SetResolution(800, 600);
        // The overlay lives in debug builds only; the tests drive it in every build kind (the ARM
        // suite is an optimised build) and set release behaviour where they test it.
        engine::Application::SetDebugBuild(true);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Reset();
    }
    static void Reset() {
        engine::GUI::ResetState();
        Kalvora::DiagnosticsStyles::Reset();
        engine::SystemInfo::Reset();
        engine::Profiler::Reset();
    }
    // A host made as scene data makes it: fields set before it wakes.
    Kalvora::DiagnosticsSystem* MakeHost(const std::function<void(Kalvora::DiagnosticsSystem&)>& setup = {}) {
        auto* go = engine::GameObject::Create("Diagnostics");
        go->SetActive(false);
        auto* host = go->AddComponent<Kalvora::DiagnosticsSystem>();
        if (setup) setup(*host);
        go->SetActive(true);
        return host;
    }
    // Draws `draw` inside a layout area covering the screen, on every pass.
    GuiProbe* Probe(std::function<void()> draw) {
        auto* p = engine::GameObject::Create("probe")->AddComponent<GuiProbe>();
        p->draw = [draw] {
            engine::GUILayout::BeginArea(engine::Rect(0, 0, 800, 600), engine::GUIStyle::none());
            draw();
            engine::GUILayout::EndArea();
        };
        return p;
    }
    std::vector<engine::GuiRecord> Records(engine::GuiRecordKind kind) const {
        std::vector<engine::GuiRecord> out;
        for (const auto& r : engine::GUI::recording())
            if (r.kind == kind) out.push_back(r);
        return out;
    }
    const engine::GuiRecord* Find(engine::GuiRecordKind kind, const std::string& text) {
        found_ = Records(kind);
        for (const auto& r : found_)
            if (r.text == text) return &r;
        return nullptr;
    }
    const engine::GuiRecord* FindStyle(const std::string& style) {
        found_ = engine::GUI::recording();
        for (const auto& r : found_)
            if (r.style == style) return &r;
        return nullptr;
    }
    void ClickRecord(const engine::GuiRecord& r) {
        driver.Click(engine::Vector2(r.rect.x + r.rect.width / 2, r.rect.y + r.rect.height / 2));
    }
    engine::GuiDriver driver{1.0f / 32.0f};

  private:
    std::vector<engine::GuiRecord> found_;
};

} // namespace kalvora::test
