/*
 * Drives the frame loop of the current world and owns the lists that loop walks: behaviours,
 * pending starts, services, resumable tasks, timed destroys and the graveyard. Step advances the
 * clocks and then runs the phases, raising phaseSeq_ between them so that a waiting task can tell
 * whether a later phase has come. Hooks may change these lists while they are walked, so loops go
 * by index, removals leave holes or marks, and the iterating_ and servicesRunning_ counters hold
 * back compaction until the outermost walk ends.
 */
#include "engine/runtime/World.h"

#include <algorithm>
#include <cassert>

#include "engine/runtime/Application.h"
#include "engine/runtime/TriggerPassHook.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"

namespace engine {

namespace {
World* g_world = nullptr;
// More fixed steps than this in one frame are dropped (a long stall must not spiral).
constexpr int kMaxFixedStepsPerFrame = 8;
} // namespace

// Takes the creating thread as the main thread. The clock must not be null, as it is read here;
// Create fills in a ManualClock beforehand.
World::World(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)), mainThread_(std::this_thread::get_id()) {
    time.realStart = clock_->Now();
}

// Defined here because the header only forward-declares SceneManager, and the unique_ptr needs the
// full type to delete it.
World::~World() = default;

World& World::Create(std::shared_ptr<Clock> clock) {
    if (g_world) Destroy();
    if (!clock) clock = std::make_shared<ManualClock>();
    g_world = new World(std::move(clock));
    g_world->scenes_ = std::make_unique<SceneManager>();
    return *g_world;
}

// Tears down while g_world still points at this world, so hooks and destructors that run on the
// way can still reach World::Current. Scenes go first, then leftover tasks, then the graveyard
// that both may have filled.
void World::Destroy() {
    if (!g_world) return;
    World* w = g_world;
    w->scenes_->DestroyAll();
    for (auto& c : w->coroutines_)
        w->EndCoroutine(*c);
    w->coroutines_.clear();
    // Freeing objects may free more (their destructors let go of others).
    while (!w->graveyard_.empty()) {
        // Moving the list out lets destructors append to graveyard_ without touching the vector
        // being cleared; the loop then picks up what they added.
        auto dead = std::move(w->graveyard_);
        w->graveyard_.clear();
        dead.clear();
    }
    w->scenes_.reset();
    g_world = nullptr;
    delete w;
}

World& World::Current() {
    if (!g_world) throw InvalidOperationException("No engine world exists");
    return *g_world;
}
World* World::TryCurrent() {
    return g_world;
}

// Null when the world runs on another kind of clock, in which case Step does not advance it.
ManualClock* World::manualClock() const {
    return dynamic_cast<ManualClock*>(clock_.get());
}

void AssertMainThread() {
#ifndef NDEBUG
    if (auto* w = World::TryCurrent())
        assert(w->IsMainThread() && "engine object touched off the main thread");
#endif
}

int World::AddService(FramePhase phase, std::function<void()> step) {
    services_.push_back({nextServiceId_, phase, std::move(step)});
    return nextServiceId_++;
}
// Marks the service and erases it only when no service is running, so a step can remove itself or
// another without upsetting the index and reference held in RunServices.
void World::RemoveService(int id) {
    for (auto& s : services_)
        if (s.id == id) s.removed = true;
    if (servicesRunning_ == 0) std::erase_if(services_, [](auto& s) { return s.removed; });
}

// The size is reread each turn, so a service that a running step adds for this phase still runs in
// this pass. The counter covers nested calls: the outermost one erases the marked services.
void World::RunServices(FramePhase phase) {
    ++servicesRunning_;
    for (size_t i = 0; i < services_.size(); ++i) {
        Service& service = services_[i];
        if (service.phase != phase || service.removed || !service.step) continue;
        lifecycle::Guard(nullptr, service.step);
    }
    --servicesRunning_;
    if (servicesRunning_ == 0) std::erase_if(services_, [](auto& s) { return s.removed; });
}

namespace {

constexpr uint8_t kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;

// Which per-frame hooks the behaviour's type overrides, so the frame calls no empty base
// hook. GCC reads the final overrider out of a bound member pointer; elsewhere every hook
// is called.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
struct PlainBehaviour final : Behaviour {};
// Compares the function each hook resolves to on this object with the one on a behaviour that
// overrides nothing. A type overriding Update and LateUpdate gives 2 | 4 = 6.
uint8_t OverriddenHooks(Behaviour* b) {
    static PlainBehaviour* const plain = new PlainBehaviour(); // never destroyed
    auto differs = [&](void (Behaviour::*hook)()) {
        return reinterpret_cast<void*>(b->*hook) != reinterpret_cast<void*>(plain->*hook);
    };
    return uint8_t((differs(&Behaviour::FixedUpdate) ? kFixedUpdateHook : 0) |
                   (differs(&Behaviour::Update) ? kUpdateHook : 0) |
                   (differs(&Behaviour::LateUpdate) ? kLateUpdateHook : 0));
}
#pragma GCC diagnostic pop
#else
uint8_t OverriddenHooks(Behaviour*) {
    return kFixedUpdateHook | kUpdateHook | kLateUpdateHook;
}
#endif

} // namespace

// Appends to the update list, so re-enabling moves a behaviour to the end. The entry of a
// behaviour that has not started gets due 0, which keeps Update and FixedUpdate away until
// RunStarts fills it in.
void World::RegisterBehaviour(Behaviour* b) {
    b->frameHooks_ = OverriddenHooks(b);
    b->registered_ = true;
    b->updateIndex_ = behaviours_.size();
    behaviours_.push_back({b, b->started_ ? b->frameHooks_ : uint8_t(0)});
    if (b->frameHooks_ & kLateUpdateHook) AddLate(b);
}

// Compaction needs both more than 64 holes and more than half the list empty: 100 entries compact
// at the 65th hole, 200 entries at the 101st.
void World::UnregisterBehaviour(Behaviour* b) {
    if (!b->registered_) return;
    b->registered_ = false;
    // The slot is blanked, not erased, because erasing would shift the updateIndex_ of later
    // behaviours and upset a loop in progress.
    if (b->updateIndex_ < behaviours_.size() && behaviours_[b->updateIndex_].behaviour == b) {
        behaviours_[b->updateIndex_] = {};
        ++holes_;
    }
    if (b->frameHooks_ & kLateUpdateHook) RemoveLate(b);
    if (b->startQueued_) {
        for (auto& p : pendingStarts_)
            if (p == b) p = nullptr;
        b->startQueued_ = false;
    }
    // Compacting on every removal would make mass destruction quadratic: wait for enough holes.
    if (holes_ > 64 && holes_ * 2 > behaviours_.size()) Compact();
}

// Slides live entries down in order and rewrites updateIndex_, which must match the slot for
// UnregisterBehaviour and RunStarts to find the entry. During a walk it does nothing, since moved
// entries could be skipped.
void World::Compact() {
    if (iterating_ > 0 || holes_ == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (!behaviours_[i].behaviour) continue;
        behaviours_[out] = behaviours_[i];
        behaviours_[out].behaviour->updateIndex_ = out;
        ++out;
    }
    behaviours_.resize(out);
    holes_ = 0;
}

void World::QueueStart(Behaviour* b) {
    b->startQueued_ = true;
    pendingStarts_.push_back(b);
}

// A behaviour queued by another's Start is appended and handled in this same pass, as the size is
// reread each turn.
void World::RunStarts() {
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* b = pendingStarts_[i];
        if (!b) continue;
        pendingStarts_[i] = nullptr;
        b->startQueued_ = false;
        if (!b->registered_ || b->started_) continue;
        // Set before the hook, so a Start that throws is not tried again. Filling in due first
        // also means that a Start which disables its own behaviour leaves a blank slot behind.
        b->started_ = true;
        behaviours_[b->updateIndex_].due = b->frameHooks_;
        lifecycle::Guard(b, [&] { b->Start(); });
    }
    pendingStarts_.clear();
}

// Raises iterating_ so that hooks may enable or disable behaviours while slots stay put. A hole
// and an unstarted behaviour both have due 0, so one test skips either.
template <void (Behaviour::*Hook)(), uint8_t kOverridden> void World::RunBehaviours() {
    Compact();
    ++iterating_;
    // The entries say what is due without touching the behaviours that have nothing to run.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (!(behaviours_[i].due & kOverridden)) continue;
        Behaviour* b = behaviours_[i].behaviour;
        lifecycle::Guard(b, [b] { (b->*Hook)(); });
    }
    --iterating_;
    Compact();
}

// The late list is ordered by instance id, which grows with creation: re-enabling an old
// behaviour puts it back at its creation place. An id that is still in the list (a hole left
// by disabling) is reused in place; a new entry made while the list is iterated waits in
// lateAdded_ (it has not started, so it has nothing to run this frame).
namespace {
struct LateOrderLess {
    bool operator()(const std::pair<int, Behaviour*>& e, int order) const { return e.first < order; }
};
} // namespace

// Binary search by instance id. With ids 3, 7 and 9, disabling 7 leaves a hole that enabling it
// again refills, even during a walk, because no entry moves. A new id would shift entries, so
// during a walk it has to wait.
void World::AddLate(Behaviour* b) {
    const int order = b->GetInstanceID();
    auto it = std::lower_bound(late_.begin(), late_.end(), order, LateOrderLess{});
    if (it != late_.end() && it->first == order) {
        if (!it->second) --lateHoles_;
        it->second = b;
        return;
    }
    if (iterating_ > 0) {
        lateAdded_.push_back(b);
        return;
    }
    late_.insert(it, {order, b});
}

// A behaviour sits either in late_ or, if it was enabled during a walk, in lateAdded_; both are
// blanked in place.
void World::RemoveLate(Behaviour* b) {
    auto it = std::lower_bound(late_.begin(), late_.end(), b->GetInstanceID(), LateOrderLess{});
    if (it != late_.end() && it->second == b) {
        it->second = nullptr;
        ++lateHoles_;
        return;
    }
    for (auto& pending : lateAdded_)
        if (pending == b) pending = nullptr;
}

void World::CompactLate() {
    if (iterating_ > 0) return;
    if (lateHoles_ > 0) {
        std::erase_if(late_, [](const auto& e) { return e.second == nullptr; });
        lateHoles_ = 0;
    }
    if (lateAdded_.empty()) return;
    // Taken out first because AddLate works on the same members; with iterating_ at 0 it inserts
    // straight into late_.
    auto added = std::move(lateAdded_);
    lateAdded_.clear();
    for (Behaviour* b : added)
        if (b) AddLate(b);
}

// Unlike the update list, late entries carry no due mask, so started_ is tested here. The closing
// Compact catches up on holes in behaviours_ that could not be closed during the walk.
void World::RunLateUpdates() {
    CompactLate();
    ++iterating_;
    for (size_t i = 0; i < late_.size(); ++i) {
        Behaviour* b = late_[i].second;
        if (!b || !b->started_) continue;
        lifecycle::Guard(b, [b] { b->LateUpdate(); });
    }
    --iterating_;
    CompactLate();
    Compact();
}

// Visits behaviours that have not started as well. The callback may enable or disable behaviours;
// ones added during the walk are visited too.
void World::ForEachLiveBehaviour(const std::function<void(Behaviour*)>& fn) {
    ++iterating_;
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i].behaviour) fn(b);
    --iterating_;
    Compact();
}

// An object that no shared_ptr owns cannot be tracked by a weak reference, so it is destroyed at
// once. The negated test makes zero, negative and NaN delays all mean the end of this frame.
void World::QueueDestroy(Object* object, float delay) {
    auto weak = object->weak_from_this();
    if (weak.expired()) {
        Object::DestroyImmediate(object);
        return;
    }
    if (!(delay > 0)) object->destroyQueued_ = true;
    destroys_.push_back({weak, time.time + double(delay > 0 ? delay : 0)});
}

void World::RunDestroys() {
    for (size_t i = 0; i < destroys_.size();) {
        if (destroys_[i].due > time.time) {
            ++i;
            continue;
        }
        auto object = destroys_[i].object.lock();
        // Erased before the destroy call, since OnDestroy hooks may queue more entries and
        // reallocate the vector. The index stays, because the next entry has moved into this slot.
        destroys_.erase(destroys_.begin() + long(i));
        if (object) Object::DestroyImmediate(object.get());
    }
}

// Keeps a reference to a destroyed object so that hooks still on the call stack do not lose the
// memory under them.
void World::Graveyard(std::shared_ptr<Object> object) {
    graveyard_.push_back(std::move(object));
}

// Takes over the routine's handle and runs the first step before returning, so the returned task
// may already be done. An invalid routine gives null.
std::shared_ptr<Coroutine> World::StartCoroutine(Behaviour* host, Routine routine) {
    if (!routine.valid()) return nullptr;
    auto c = std::make_shared<Coroutine>();
    c->handle_ = routine.release();
    c->host_ = host;
    c->order_ = ++coroutineOrder_;
    c->handle_.promise().owner = c.get();
    // Listed before its first step, so that a StopCoroutines call made inside that step finds it.
    coroutines_.push_back(c);
    ResumeNow(*c);
    return c;
}

// Runs one step, up to the next suspension, then ends the task or stamps its new wait. The caller
// must hold a reference, because the step may drop others.
void World::ResumeNow(Coroutine& c) {
    if (c.done_ || !c.handle_) return;
    auto& promise = c.handle_.promise();
    promise.wait = PendingWait{};
    c.running_ = true;
    c.handle_.resume();
    c.running_ = false;
    if (promise.error) {
        // Copied out because EndCoroutine destroys the promise that holds it. Logging comes before
        // that call, which also clears host_.
        auto error = promise.error;
        promise.error = nullptr;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Console::LogException(e, c.host_);
        } catch (...) {
            Console::LogError("Unknown error in a resumable task", c.host_);
        }
        EndCoroutine(c);
        return;
    }
    // A stop asked for by the task's own step was put off by EndCoroutine and is carried out here,
    // now that the frame is suspended.
    if (c.stopRequested_ || c.handle_.done()) {
        EndCoroutine(c);
        return;
    }
    // Stamped after the step, so Due measures from the moment of suspension and a task cannot
    // resume twice in one phase.
    promise.wait.frame = time.frameCount;
    promise.wait.phase = int(phaseSeq_);
}

// Can be called repeatedly. A running coroutine frame must not be destroyed, so in that case the
// stop is just noted for ResumeNow.
void World::EndCoroutine(Coroutine& c) {
    if (c.done_) return;
    if (c.running_) {
        c.stopRequested_ = true;
        return;
    }
    c.done_ = true;
    // The handle is cleared before destroy, as destructors in the coroutine frame may call back
    // into this task.
    auto handle = std::exchange(c.handle_, {});
    c.host_ = nullptr;
    if (handle) handle.destroy();
}

void World::StopCoroutine(const std::shared_ptr<Coroutine>& c) {
    if (c) EndCoroutine(*c);
}

void World::StopCoroutines(Behaviour* host) {
    for (size_t i = 0; i < coroutines_.size(); ++i) {
        // A copy of the pointer, because destructors run by EndCoroutine may start tasks and
        // reallocate the list.
        auto c = coroutines_[i];
        if (c->host_ == host && !c->done_) EndCoroutine(*c);
    }
}

// Tells whether the pass named by `only` may resume this task. End-of-frame and fixed-update waits
// belong to their own passes; the other kinds are tested in the NextFrame pass.
bool World::Due(const Coroutine& c, WaitKind only) const {
    const PendingWait& w = c.handle_.promise().wait;
    bool earlierPhase = uint64_t(w.phase) < phaseSeq_;
    bool earlierFrame = w.frame < time.frameCount;
    switch (w.kind) {
    case WaitKind::EndOfFrame:
        return only == WaitKind::EndOfFrame && earlierPhase;
    case WaitKind::FixedUpdate:
        return only == WaitKind::FixedUpdate && earlierPhase;
    default:
        break;
    }
    if (only != WaitKind::NextFrame) return false;
    switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame:
        return earlierFrame;
    case WaitKind::Seconds:
        return earlierFrame && time.time >= w.until;
    case WaitKind::Realtime:
        return earlierFrame && Time::realtimeSinceStartupAsDouble() >= w.until;
    case WaitKind::Object:
        return earlierFrame && (!w.object || !w.object->keepWaiting());
    case WaitKind::Predicate:
        return earlierFrame && (!w.predicate || !w.predicate());
    case WaitKind::Task:
        // Compares phases, not frames: a task that began waiting during Update can go on in the
        // same frame's task pass if the inner task is done by then.
        return earlierPhase && (!w.task || w.task->isDone());
    default:
        return false;
    }
}

void World::RunTasks(WaitKind only) {
    ++iterating_;
    for (size_t i = 0; i < coroutines_.size(); ++i) {
        auto c = coroutines_[i];
        if (c->done_ || c->running_ || !c->handle_) continue;
        bool due = false;
        // Wait objects and predicates are foreign code and may throw; due then stays false and the
        // task is left waiting.
        lifecycle::Guard(c->host_, [&] { due = Due(*c, only); });
        if (due) ResumeNow(*c);
    }
    --iterating_;
    // Nested passes leave finished tasks in place, so that the indices of the outer loop stay
    // right.
    if (iterating_ == 0) std::erase_if(coroutines_, [](auto& c) { return c->done_; });
}

// Runs one frame. Negative dt counts as 0. Game time and the fixed steps follow timeScale, while
// unscaledTime does not.
void World::Step(float dt) {
    AssertMainThread();
    if (dt < 0) dt = 0;
    inFrame_ = true;
    scenes_->CarryOutPendingLoad();
    if (auto* manual = manualClock()) manual->Advance(dt);
    time.frameCount++;
    time.unscaledDeltaTime = dt;
    time.unscaledTime += dt;
    time.deltaTime = dt * time.timeScale;
    time.time += double(time.deltaTime);

    ++phaseSeq_;
    RunServices(FramePhase::Input);
    ++phaseSeq_;
    RunStarts();
    int fixedSteps = 0;
    // Starting from zero with a fixed step of 0.02, a dt of 0.05 runs two steps and leaves about
    // 0.01 for later frames. A dt of 1 runs eight, then moves fixedTime up to time and drops the
    // rest.
    while (time.fixedTime + double(time.fixedDeltaTime) <= time.time) {
        if (++fixedSteps > kMaxFixedStepsPerFrame) {
            time.fixedTime = time.time;
            break;
        }
        time.fixedTime += double(time.fixedDeltaTime);
        ++phaseSeq_;
        RunBehaviours<&Behaviour::FixedUpdate, kFixedUpdateHook>();
        if (physicsStep) physicsStep();
        TriggerPassHook::Run();
        ++phaseSeq_;
        RunTasks(WaitKind::FixedUpdate);
    }
    ++phaseSeq_;
    RunBehaviours<&Behaviour::Update, kUpdateHook>();
    ++phaseSeq_;
    RunTasks(WaitKind::NextFrame);
    ++phaseSeq_;
    RunServices(FramePhase::Animation);
    ++phaseSeq_;
    RunLateUpdates();
    ++phaseSeq_;
    RunServices(FramePhase::Render);
    ++phaseSeq_;
    RunTasks(WaitKind::EndOfFrame);
    RunServices(FramePhase::EndOfFrame);
    // Comes after the last hooks of the frame, so an object destroyed without delay still takes
    // part in the rest of its frame.
    RunDestroys();
    while (!graveyard_.empty()) {
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
    inFrame_ = false;
}

} // namespace engine
