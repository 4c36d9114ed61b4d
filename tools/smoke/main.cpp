// Runs the engine's smoke scene headless: a few frames of a spinning object and a resumable
// task, printed to the console. The full player replaces it as the main job.
#include <cstdio>

#include "common/ToolCli.h"

#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"
#include "engine/text/Format.h"

using namespace engine;

namespace {
class Spinner : public Behaviour {
  public:
    // Scaling by the frame time keeps the rate at 90 degrees per second whatever the step; at
    // main's 1/32 s step, each update adds 2.8125 degrees of yaw.
    void Update() override { transform()->Rotate(Vector3{0, 90.0f * Time::deltaTime(), 0}); }
};

class Reporter : public Behaviour {
  public:
    void Start() override { StartCoroutine(Report()); }
    Routine Report() {
        for (int i = 0; i < 4; ++i) {
            co_await WaitForSeconds{0.25f};
            // Looked up by name on each pass, so the string must match the one passed to
            // GameObject::Create in main.
            auto* spinner = GameObject::Find("Spinner");
            Console::Log(Format("t={0:F2}s frame {1}: spinner yaw {2:F1}", Time::time(), Time::frameCount(),
                                spinner->transform()->eulerAngles().y));
        }
        Console::Log("smoke scene done");
    }
};
} // namespace

int main(int argc, char** argv) {
    CLI::App app("Runs the engine's smoke scene headless: 40 frames, printed to the console.",
                 "kalvora-smoke");
    kalvora::tools::Configure(app);
    auto outcome = kalvora::tools::Parse(app, argc, argv);
    // Returns before World::Create, so this path has no world to destroy.
    if (!outcome.run) return kalvora::tools::Finish(outcome);
    Console::SetEcho(true);
    World::Create();
    // Index 0 ties this builder to the LoadScene(0) call below; change both together.
    SceneManager::SetBuildScene(0, "Smoke", [](Scene&) {
        GameObject::Create("Spinner")->AddComponent<Spinner>();
        GameObject::Create("Reporter")->AddComponent<Reporter>();
    });
    SceneManager::LoadScene(0);
    // 40 steps of 1/32 s simulate 1.25 s, which covers the four 0.25 s waits in Report (1 s in
    // total). Fewer steps or longer waits could end the run before its last line is logged.
    for (int i = 0; i < 40; ++i)
        World::Current().Step(1.0f / 32.0f);
    World::Destroy();
    return 0;
}
