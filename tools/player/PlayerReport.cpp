/*
 * Feeds scripted input events to the engine frame by frame, noting the result of each as a text
 * line, and describes the UI graphics that hold a mesh. InputFeed keeps a cursor that only moves
 * forward, so BeforeFrame has to run ahead of the world step with rising frame numbers.
 * DrawnGraphicsReport reads live scene objects, so it needs the world to exist still.
 */
#include "PlayerReport.h"

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"

namespace kalvora::player {

void InputFeed::BeforeFrame(long frame) {
    using Kind = InputEvent::Kind;
    // Stops at the first event still ahead, so this relies on events in frame order: with frames
    // 3, 3, 7 a call for frame 3 injects two and leaves next_ at 2.
    for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
        const InputEvent& e = events_[next_];
        const engine::Vector2 at{e.x, e.y};
        bool ok = false;
        switch (e.kind) {
        case Kind::Down:
            ok = engine::Input::InjectPointerDown(at, e.button);
            break;
        case Kind::Move:
            ok = engine::Input::InjectPointerMove(at);
            break;
        case Kind::Up:
            ok = engine::Input::InjectPointerUp(at, e.button);
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            ok = engine::Input::InjectKey(static_cast<engine::KeyCode>(e.key), e.kind == Kind::KeyDown);
            break;
        }
        // The logged frame is that of the injection, so an overdue event shows the later one. A
        // refused event is used up as well and is not tried again.
        applied_.push_back("input: frame " + std::to_string(frame) + ": " + Describe(e) + " (line " +
                           std::to_string(e.line) + ")" + (ok ? "" : " refused"));
    }
}

namespace {

std::string Rgba(const engine::Color32& c) {
    char text[48];
    std::snprintf(text, sizeof text, "RGBA(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return text;
}

void ReportScene(const engine::Scene* scene, std::vector<std::string>& lines,
                 const std::function<bool(const engine::Graphic*)>& marked, const std::string& marker) {
    if (!scene) return;
    for (auto* root : scene->GetRootGameObjects()) {
        for (auto* graphic : root->GetComponentsInChildren<engine::Graphic>()) {
            const auto& drawn = graphic->canvasRenderer();
            // The empty check also protects front() and back() below, which need at least one
            // vertex.
            if (!graphic->isActiveAndEnabled() || drawn.vertices.empty() || drawn.cull) continue;
            lines.push_back((marked && marked(graphic) ? marker : std::string()) +
                            "graphic: " + graphic->gameObject()->name() + " vertices " +
                            std::to_string(drawn.vertices.size()) + " first " +
                            Rgba(drawn.vertices.front().color) + " last " +
                            Rgba(drawn.vertices.back().color));
        }
    }
}

} // namespace

std::vector<std::string> DrawnGraphicsReport(const std::function<bool(const engine::Graphic*)>& marked,
                                             const std::string& marker) {
    std::vector<std::string> lines;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        ReportScene(engine::SceneManager::GetSceneAt(i), lines, marked, marker);
    ReportScene(engine::SceneManager::PersistentScene(), lines, marked, marker);
    return lines;
}

} // namespace kalvora::player
