#pragma once
// The engine world: scenes, objects, the update lists, time and resumable tasks of one run.
// Exactly one world is current; tests create a fresh one per test and destroy it after.
//
// One Step(dt) runs a whole frame in this fixed order (docs/frame-order.md):
//  1. a scene load requested last frame is carried out
//  2. clocks advance (frame count, game, unscaled and level time)
//  3. Input services
//  4. fixed steps: FixedUpdate on behaviours, the physics step (bodies, then contacts), the
//     trigger pass, then WaitForFixedUpdate tasks (per fixed step)
//  5. pending Start calls
//  6. Update on behaviours, in registration (enable) order
//  7. resumable tasks (next frame, timed waits, wait objects, predicates, inner tasks)
//     then Animation services (the animators' step)
//  8. LateUpdate on behaviours, in creation order (instance id)
//  9. Render services (per-camera steps)
// 10. end-of-frame tasks
// 11. deferred destroys that are due; destroyed objects are freed
// An exception from a hook is logged with its full text and the frame goes on.
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Time.h"

namespace engine {

class Object;
class GameObject;
class Behaviour;
class Component;
class Scene;
class SceneManager;

enum class FramePhase { Input, Animation, Render, EndOfFrame };

class World {
  public:
    // Creates the current world with the given clock (a ManualClock when none is given).
    static World& Create(std::shared_ptr<Clock> clock = nullptr);
    // Destroys every object (persistent ones included) and drops the world.
    static void Destroy();
    static World& Current();
    static World* TryCurrent();

    void Step(float dt);
    // Game time / real time sources.
    Clock& clock() const { return *clock_; }
    ManualClock* manualClock() const;

    // Engine services plug into the frame at a fixed phase; returns an id for removal.
    int AddService(FramePhase phase, std::function<void()> step);
    void RemoveService(int id);

    bool inFrame() const { return inFrame_; }
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

    SceneManager& scenes() const { return *scenes_; }

    // --- used by the object model ---
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    void QueueStart(Behaviour* b);
    void QueueDestroy(Object* object, float delay);
    void Graveyard(std::shared_ptr<Object> object);
    std::shared_ptr<Coroutine> StartCoroutine(Behaviour* host, Routine routine);
    void StopCoroutine(const std::shared_ptr<Coroutine>& c);
    void StopCoroutines(Behaviour* host);
    void ResumeNow(Coroutine& c);
    void ForEachLiveBehaviour(const std::function<void(Behaviour*)>& fn);
    uint64_t phaseSequence() const { return phaseSeq_; }

    // Time state (read through engine::Time).
    struct TimeState {
        double time = 0, unscaledTime = 0, levelStart = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        int frameCount = 0;
        float fixedDeltaTime = 0.02f;
        double fixedTime = 0;
        double realStart = 0;
    } time;

    // The physics step of each fixed step, after FixedUpdate; engine_physics installs it.
    std::function<void()> physicsStep;

    ~World();

  private:
    explicit World(std::shared_ptr<Clock> clock);
    template <void (Behaviour::*Hook)(), uint8_t kOverridden> void RunBehaviours();
    void RunStarts();
    void RunLateUpdates();
    void AddLate(Behaviour* b);
    void RemoveLate(Behaviour* b);
    void CompactLate();
    void RunTasks(WaitKind only);
    void RunDestroys();
    void RunServices(FramePhase phase);
    void Compact();
    bool Due(const Coroutine& c, WaitKind only) const;
    void EndCoroutine(Coroutine& c);

    std::shared_ptr<Clock> clock_;
    std::unique_ptr<SceneManager> scenes_;
    std::thread::id mainThread_;
    // Active and enabled behaviours in the order they were enabled; `due` holds the per-frame
    // hooks to call (the ones its type overrides, once it has started), 0 for a hole.
    struct UpdateEntry {
        Behaviour* behaviour = nullptr;
        uint8_t due = 0;
    };
    std::vector<UpdateEntry> behaviours_;
    size_t holes_ = 0;
    // Behaviours with a LateUpdate, by creation order (instance id); null for a hole.
    std::vector<std::pair<int, Behaviour*>> late_;
    size_t lateHoles_ = 0;
    std::vector<Behaviour*> lateAdded_;
    int iterating_ = 0;
    std::vector<Behaviour*> pendingStarts_;
    struct DelayedDestroy {
        std::weak_ptr<Object> object;
        double due;
    };
    std::vector<DelayedDestroy> destroys_;
    std::vector<std::shared_ptr<Object>> graveyard_;
    std::vector<std::shared_ptr<Coroutine>> coroutines_;
    uint64_t coroutineOrder_ = 0;
    uint64_t phaseSeq_ = 1;
    struct Service {
        int id;
        FramePhase phase;
        std::function<void()> step;
        bool removed = false;
    };
    // A deque: a service may add services while it runs without moving the one running.
    std::deque<Service> services_;
    int servicesRunning_ = 0;
    int nextServiceId_ = 1;
    bool inFrame_ = false;
};

// Debug builds check that engine objects are touched on the main thread.
void AssertMainThread();

} // namespace engine
