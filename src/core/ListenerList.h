#pragma once
// An ordered list of callbacks whose nodes double as removal handles, stored as slots in
// fixed-size chunks, so a walk reads callbacks from contiguous memory and a slot never moves
// while a walk may be calling it (appending adds a chunk; it never relocates one).
//
// A removed slot becomes a tombstone: its node leaves the list (a second removal can be told
// apart from a first) and walks skip it. Tombstones are compacted away when no walk is
// running and enough of them have gathered; compaction moves slots and renumbers their nodes.
//
// Walks behave as over a linked list whose removed nodes lose their successor: a walk reads
// the successor before calling a node, so a callback may remove itself or append new nodes
// (reached in the same walk unless the caller was the last node); when a callback removes
// the node already read as its successor, that node is called once more and the walk stops
// there. A node's callback is released when the node leaves the list, or, when a walk holds
// the node at that moment (calling it, or having read it as the successor), once the walk
// lets go of it. A list must outlive the walks over it.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/support/Errors.h"

namespace Kalvora {

template <class F> class ListenerList;

template <class F> class ListenerNode {
  public:
    bool linked() const { return owner_ != nullptr; }
    const ListenerList<F>* owner() const { return owner_; }

  private:
    friend class ListenerList<F>;
    ListenerList<F>* owner_ = nullptr;
    std::size_t index_ = 0;
    std::shared_ptr<ListenerNode> self_; // the list's reference while the node is in it
};

template <class F> class ListenerList {
  public:
    using Node = ListenerNode<F>;
    using NodePtr = std::shared_ptr<Node>;
    static constexpr std::size_t kChunkBits = 8;
    static constexpr std::size_t kChunk = std::size_t(1) << kChunkBits;

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    ~ListenerList() { Clear(); }

    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    // Slots in use, tombstones included (for tests of compaction).
    std::size_t SlotCount() const { return size_; }

    NodePtr AddLast(F callback) {
        Pin();
        auto node = std::make_shared<Node>();
        if (size_ == chunks_.size() * kChunk) chunks_.push_back(std::make_unique<Slot[]>(kChunk));
        Slot& slot = At(size_);
        slot.callback = std::move(callback);
        slot.node = node.get();
        node->owner_ = this;
        node->index_ = size_;
        node->self_ = node;
        ++size_;
        ++count_;
        return node;
    }

    // Raises an invalid-operation error when the node is not in this list.
    void Remove(const NodePtr& node) {
        if (!node) throw engine::ArgumentNullException("Value cannot be null.\nParameter name: node");
        if (node->owner_ != this)
            throw engine::InvalidOperationException(
                "The LinkedList node does not belong to current LinkedList.");
        Unlink(node->index_);
        CompactIfIdle();
    }

    // Unlinks every node; handles given out earlier become stale.
    void Clear() {
        for (std::size_t i = 0; i < size_; ++i)
            if (At(i).node) Unlink(i);
        CompactIfIdle();
    }

    // Calls `call(callback)` for each node in order. An error of a call ends the walk and
    // propagates.
    template <class Call> void Walk(Call&& call) {
        auto none = [](const F&) {};
        Run<false>(call, none);
    }
    // As Walk, but an error of a call is handed to `failed(callback)` inside its catch block;
    // then the node is removed if it is still in the list and the walk goes on. Errors of
    // `failed` end the walk and propagate.
    template <class Call, class Failed> void Walk(Call&& call, Failed&& failed) { Run<true>(call, failed); }

  private:
    struct Slot {
        F callback;
        Node* node = nullptr; // null for a tombstone
    };
    static constexpr std::size_t kNone = ~std::size_t(0);
    static constexpr std::size_t kUnread = kNone - 1; // the successor is not read yet

    // A running walk's place, chained on the stack so nested walks see each other's holds.
    // A walk reads its successor lazily: the first change to the list during a call reads it
    // for every walk (Pin), so it is the successor as it stood before the call.
    struct Cursor {
        explicit Cursor(ListenerList& list) : list(list), outer(list.walks_) { list.walks_ = this; }
        ~Cursor() {
            list.walks_ = outer;
            // Ended early by an error: let go of what this walk still holds.
            const std::size_t held[2] = {current, next};
            current = next = kNone;
            for (std::size_t i : held)
                if (i < list.size_) list.Let(i);
            list.CompactIfIdle();
        }
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;
        ListenerList& list;
        Cursor* outer;
        std::size_t current = kNone;
        std::size_t next = kNone;
    };

    Slot& At(std::size_t i) const { return chunks_[i >> kChunkBits][i & (kChunk - 1)]; }

    std::size_t NextLive(std::size_t i) const {
        for (; i < size_; ++i)
            if (At(i).node) [[likely]]
                return i;
        return kNone;
    }

    void Pin() {
        for (Cursor* c = walks_; c; c = c->outer)
            if (c->current != kNone && c->next == kUnread) c->next = NextLive(c->current + 1);
    }

    bool Held(std::size_t i) const {
        for (const Cursor* c = walks_; c; c = c->outer)
            if (c->current == i || c->next == i) return true;
        return false;
    }

    void Unlink(std::size_t i) {
        Pin();
        Slot& slot = At(i);
        Node* node = std::exchange(slot.node, nullptr);
        node->owner_ = nullptr;
        --count_;
        ++tombs_;
        auto last = std::move(node->self_); // may free the node once this returns
        if (!Held(i)) Release(slot);
    }

    // A tombstone a walk lets go of: its callback goes once no walk holds it.
    void Let(std::size_t i) {
        if (!At(i).node && !Held(i)) Release(At(i));
    }

    // Destroyed outside the slot: a callback's destructor may touch the list again.
    static void Release(Slot& slot) {
        if (slot.callback) {
            [[maybe_unused]] F gone = std::exchange(slot.callback, F());
        }
    }

    template <bool kCatch, class Call, class Failed> void Run(Call& call, Failed& failed) {
        if (count_ == 0) return;
        Cursor cursor(*this);
        std::size_t i = NextLive(0);
        while (i != kNone) {
            bool changed;
            bool threw = false;
            if constexpr (kCatch) {
                try {
                    changed = CallRun(cursor, i, call);
                } catch (...) {
                    i = cursor.current;
                    failed(At(i).callback);
                    changed = threw = true;
                }
            } else {
                changed = CallRun(cursor, i, call);
            }
            cursor.current = kNone;
            if (!changed) { // the run ended at a chunk end, a tombstone or the list end
                i = NextLive(i);
                continue;
            }
            if (cursor.next == kUnread) cursor.next = NextLive(i + 1);
            if (threw && At(i).node) Unlink(i);
            Let(i);
            i = cursor.next;
        }
    }

    // Calls the run of live slots from `i` within its chunk, by pointer, while no call changes
    // the list (a change reads the successor: cursor.next is no longer unread). Returns true
    // with `i` at the slot whose call changed the list, or false with `i` past the run. Kept
    // out of line: inside the caller's try block the compiler keeps the index in memory.
    template <class Call> [[gnu::noinline]] bool CallRun(Cursor& cursor, std::size_t& i, Call& call) {
        Slot* p = &At(i);
        const std::size_t limit = std::min(size_, (i | (kChunk - 1)) + 1);
        // A tombstone here was removed after being read as the successor: it has none.
        cursor.next = p->node ? kUnread : kNone;
        for (std::size_t k = i;;) {
            cursor.current = k;
            call(p->callback);
            if (cursor.next != kUnread) [[unlikely]] {
                i = k;
                return true;
            }
            ++k;
            ++p;
            if (k == limit || !p->node) [[unlikely]] {
                i = k;
                return false;
            }
        }
    }

    // Between walks: drops trailing tombstones, and compacts once a quarter of the slots are
    // tombstones, so a walk skips few of them and removal stays O(1) amortised.
    void CompactIfIdle() {
        if (walks_ || tombs_ == 0) return;
        while (size_ > 0 && !At(size_ - 1).node) {
            --size_;
            --tombs_;
        }
        if (tombs_ * 4 < size_ || tombs_ == 0) return;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            Slot& slot = At(i);
            if (!slot.node) continue;
            if (kept != i) {
                Slot& to = At(kept);
                to.callback = std::move(slot.callback);
                slot.callback = F();
                to.node = std::exchange(slot.node, nullptr);
                to.node->index_ = kept;
            }
            ++kept;
        }
        size_ = kept;
        tombs_ = 0;
    }

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::size_t size_ = 0;  // slots in use: live ones and tombstones
    std::size_t count_ = 0; // live slots
    std::size_t tombs_ = 0;
    Cursor* walks_ = nullptr;
};

} // namespace Kalvora
