#pragma once
// Work that engine services started on other threads (bundle file reads, HTTP transfers,
// network answers, host calls) and whose results the main thread picks up in a later frame.
// A stepped clock makes frames as fast as the CPU allows while this work runs on wall time,
// so a fixed-step run would otherwise see its loads arrive at different frames every time.
// The frame driver of such a run calls WaitBeforeFrame before each frame: it waits for all
// local work (up to a guard, then a warning) and for peer work (an answer a server owes)
// up to a short bound. Every member is thread-safe.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace engine {

enum class WorkKind {
    Local, // ends on its own: file reads, decoding
    Peer,  // ends when a peer answers: network requests
};

class PendingWork {
  public:
    // One piece of work that is raised while in flight. Raise and Clear may come from any
    // thread and count once however often they repeat; destruction clears. Each Raise is
    // numbered, so a worker can clear only what was raised before it began.
    class Slot {
      public:
        explicit Slot(WorkKind kind = WorkKind::Local) : kind_(kind) {}
        ~Slot() { Clear(); }
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

        void Raise();
        void Clear();
        bool raised() const { return (state_.load(std::memory_order_acquire) & 1) != 0; }

        // A worker callback takes this first thing: when it goes out of scope (the results
        // handed over) the slot clears, unless it was raised again meanwhile; that newer
        // work (a request sent after seeing these results) stays in flight.
        class ClearGuard {
          public:
            explicit ClearGuard(Slot& slot)
                : slot_(&slot), seen_(slot.state_.load(std::memory_order_acquire)) {}
            ~ClearGuard() { slot_->ClearIf(seen_); }
            ClearGuard(const ClearGuard&) = delete;
            ClearGuard& operator=(const ClearGuard&) = delete;

          private:
            Slot* slot_;
            uint64_t seen_;
        };
        [[nodiscard]] ClearGuard ClearOnExit() { return ClearGuard(*this); }

      private:
        void ClearIf(uint64_t seen);
        WorkKind kind_;
        std::atomic<uint64_t> state_{0}; // raise count << 1 | raised
    };

    // A raised slot that moves with the work (into a worker's closure); Done or destruction
    // ends it.
    class Ticket {
      public:
        Ticket() = default; // no work
        explicit Ticket(WorkKind kind);
        ~Ticket() { Done(); }
        Ticket(Ticket&& other) noexcept : kind_(other.kind_), held_(other.held_) { other.held_ = false; }
        Ticket& operator=(Ticket&& other) noexcept;
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        void Done();

      private:
        WorkKind kind_ = WorkKind::Local;
        bool held_ = false;
    };

    static int Count(WorkKind kind);

    struct WaitResult {
        bool localDone = true; // false: the guard ran out with local work still in flight
        bool peerDone = true;  // false: the bound ran out with an answer still owed
    };
    // Blocks until no local work is in flight, at most `localGuard` (then one warning on the
    // console), and then, while peer work is in flight, at most `peerBound` more.
    static WaitResult WaitBeforeFrame(std::chrono::milliseconds localGuard,
                                      std::chrono::milliseconds peerBound);

  private:
    static void Enter(WorkKind kind);
    static void Leave(WorkKind kind);
};

} // namespace engine
