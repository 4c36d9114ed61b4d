#pragma once
// Resumable tasks: C++20 coroutines hosted on a behaviour.
//
//   Routine Blink(Light* light) {
//       for (;;) { light->Toggle(); co_await WaitForSeconds{0.5f}; }
//   }
//   behaviour->StartCoroutine(Blink(light));
//
// Rules (docs/task-rules.md has the full list):
// - The first step runs inside StartCoroutine.
// - Waits: NextFrame (resumes in the next frame's task phase), WaitForSeconds (game time;
//   never while the time scale is 0), WaitForSecondsRealtime, WaitForEndOfFrame,
//   WaitForFixedUpdate, a wait object (CustomYieldInstruction, polled once per frame through
//   keepWaiting(); the poll at the yield itself counts for that frame, so a wait that is
//   already done lets the task go on at once), WaitUntil/WaitWhile (polled the same way),
//   another task (resumes in the task phase once the inner task has ended), or a nested
//   Routine (started on the same host, then awaited).
// - No wait resumes in the same frame phase it was entered in.
// - Tasks resume in the order they were started within one phase.
// - A task ends without resuming when stopped, when its host is destroyed or its object is
//   deactivated. An exception inside a step is logged at error severity and ends that task.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Behaviour;
class Coroutine;

// The engine's wait-object base: a task waits while keepWaiting() is true.
class CustomYieldInstruction {
  public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool keepWaiting() = 0;
};

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

enum class WaitKind { None, NextFrame, Seconds, Realtime, EndOfFrame, FixedUpdate, Object, Predicate, Task };

struct PendingWait {
    PendingWait() = default;
    explicit PendingWait(WaitKind k) : kind(k) {}
    WaitKind kind = WaitKind::None;
    double until = 0;
    std::shared_ptr<CustomYieldInstruction> object;
    std::function<bool()> predicate; // true while waiting
    std::shared_ptr<Coroutine> task;
    int frame = 0; // frame count when the wait began
    int phase = 0; // world phase sequence when the wait began
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // Marks a wait that the task phase decides on (no immediate resume).
    struct Awaiter {
        promise_type* promise;
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(Handle) const noexcept {}
        void await_resume() const noexcept {}
    };
    struct NestedAwaiter {
        std::coroutine_handle<promise_type> inner;
        promise_type* promise;
        bool await_ready();
        void await_suspend(Handle) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        PendingWait wait;
        std::exception_ptr error;
        Coroutine* owner = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(WaitForEndOfFrame);
        Awaiter await_transform(WaitForFixedUpdate);
        Awaiter await_transform(WaitUntil w);
        Awaiter await_transform(WaitWhile w);
        Awaiter await_transform(std::shared_ptr<CustomYieldInstruction> object);
        template <class T>
        requires std::is_base_of_v<CustomYieldInstruction, T>
            Awaiter await_transform(std::shared_ptr<T> object) {
            return await_transform(std::static_pointer_cast<CustomYieldInstruction>(std::move(object)));
        }
        Awaiter await_transform(std::shared_ptr<Coroutine> task);
        NestedAwaiter await_transform(Routine inner);
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    bool valid() const { return bool(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

  private:
    void Release() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The engine's handle of a started task.
class Coroutine {
  public:
    ~Coroutine();
    bool isDone() const { return done_; }
    Behaviour* host() const { return host_; }
    // Resetting a task is not supported (raises NotSupportedException).
    void Reset();

  private:
    friend class World;
    friend class Behaviour;
    friend struct Routine::NestedAwaiter;
    Routine::Handle handle_;
    Behaviour* host_ = nullptr;
    uint64_t order_ = 0;
    bool done_ = false;
    bool running_ = false;
    bool stopRequested_ = false;
};

} // namespace engine
