#pragma once
// What the player reports at exit about the game session (with --report), beside the input
// events and the drawn graphics (PlayerReport.h): the actors' walks, the follow cameras, the
// sounds the recorder saw, the stand-in host's journal, the overlay and the recycling lists.
// Lines carrying wall-clock or memory figures begin with kMarked (docs/player.md).
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
class Graphic;
}

namespace kalvora::player {

// Every component of type T in the loaded scenes and then the persistent one, inactive
// objects included, in hierarchy order.
template <class T> std::vector<T*> AllOf() {
    std::vector<T*> found;
    auto scan = [&found](const engine::Scene* scene) {
        if (!scene) return;
        for (auto* root : scene->GetRootGameObjects())
            for (T* c : root->GetComponentsInChildren<T>(true))
                found.push_back(c);
    };
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        scan(engine::SceneManager::GetSceneAt(i));
    scan(engine::SceneManager::PersistentScene());
    return found;
}

// Put after "report: " in front of a line whose figures differ from run to run.
constexpr const char* kMarked = "~ ";

// Follows every MoveableObject's cell on the logic map, frame by frame.
class WalkTracker {
  public:
    WalkTracker();
    ~WalkTracker();
    // After each frame.
    void AfterFrame();
    // "actor: <name> from (x, y), cells walked N: (x, y) ...; final position (x, y, z)".
    std::vector<std::string> Lines() const;

  private:
    struct Walk;
    std::vector<std::unique_ptr<Walk>> walks_;
};

// The lines of everything but the walks, before the world is destroyed: cameras, sounds, host
// journal and notifications, overlay, lists.
std::vector<std::string> SessionReport();

// "list: <name> cells in use N (M shown)" per recycling scroller (ListReport.cpp: the UI
// layout headers do not mix with the immediate-mode GUI's).
std::vector<std::string> ListLines();

// True for a graphic whose text carries wall-clock or memory figures (a ShowFPS's text).
bool CarriesMeasuredFigures(const engine::Graphic* graphic);

} // namespace kalvora::player
