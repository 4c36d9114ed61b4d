#pragma once
// A doubly linked list of callbacks whose nodes double as removal handles. A node keeps its
// identity after it leaves the list: it then has no successor and belongs to no list, so a
// walk that has already read it as the successor calls it once more and stops there, and a
// second removal can be told apart from a first one.
//
// Walks read the successor before calling a node, so a callback may remove itself or append
// new nodes. A node's callback is released when the node leaves the list, or, when a walk
// holds the node at that moment, once the walk lets go of it.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/support/Errors.h"

namespace Kalvora {

template <class F> class ListenerList;

template <class F> class ListenerNode : public std::enable_shared_from_this<ListenerNode<F>> {
  public:
    F callback;

    // The node after this one; null for the last node and for a node no longer in a list.
    const std::shared_ptr<ListenerNode>& Next() const { return next_; }
    bool linked() const { return owner_ != nullptr; }
    const ListenerList<F>* owner() const { return owner_; }

    // Keeps the node and its callback while a walk holds it (from being read as a successor
    // until its call has returned), even when it leaves the list meanwhile. A hold is a plain
    // count, not a shared reference: a node that leaves its list while held is parked by the
    // list until the last hold lets go, so walks cost no atomic operations.
    class Hold {
      public:
        Hold() = default;
        explicit Hold(ListenerNode* node) : node_(node) {
            if (node_) ++node_->holds_;
        }
        explicit Hold(const std::shared_ptr<ListenerNode>& node) : Hold(node.get()) {}
        Hold(Hold&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
        Hold& operator=(Hold&& other) noexcept {
            if (this != &other) {
                Release();
                node_ = std::exchange(other.node_, nullptr);
            }
            return *this;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { Release(); }

        ListenerNode* operator->() const { return node_; }
        ListenerNode& operator*() const { return *node_; }
        explicit operator bool() const { return node_ != nullptr; }
        std::shared_ptr<ListenerNode> ptr() const { return node_ ? node_->shared_from_this() : nullptr; }
        // The hold on the node after this one.
        Hold HoldNext() const { return Hold(node_->next_.get()); }

      private:
        void Release() {
            ListenerNode* node = std::exchange(node_, nullptr);
            if (!node || --node->holds_ != 0 || node->owner_) return;
            node->callback = F();
            if (node->home_) {
                node->home_->Unpark(node); // may free the node
            } else {
                auto last = std::move(node->self_); // its list is gone: the node ends here
            }
        }
        ListenerNode* node_ = nullptr;
    };

  private:
    friend class ListenerList<F>;
    std::shared_ptr<ListenerNode> next_;
    ListenerNode* prev_ = nullptr;
    const ListenerList<F>* owner_ = nullptr;
    ListenerList<F>* home_ = nullptr;    // the list it was added to, for parking
    std::shared_ptr<ListenerNode> self_; // keeps a held node whose list was destroyed
    int holds_ = 0;
};

template <class F> class ListenerList {
  public:
    using Node = ListenerNode<F>;
    using NodePtr = std::shared_ptr<Node>;

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    ~ListenerList() {
        Clear();
        // Walks may still hold parked nodes (a callback destroyed the list): they own them now.
        for (auto& node : parked_) {
            node->home_ = nullptr;
            node->self_ = node;
        }
    }

    const NodePtr& First() const { return head_; }
    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

    NodePtr AddLast(F callback) {
        auto node = std::make_shared<Node>();
        node->callback = std::move(callback);
        node->owner_ = this;
        node->home_ = this;
        node->prev_ = tail_;
        if (tail_)
            tail_->next_ = node;
        else
            head_ = node;
        tail_ = node.get();
        ++count_;
        return node;
    }

    // Raises an invalid-operation error when the node is not in this list.
    void Remove(const NodePtr& node) {
        if (!node) throw engine::ArgumentNullException("Value cannot be null.\nParameter name: node");
        if (node->owner_ != this)
            throw engine::InvalidOperationException(
                "The LinkedList node does not belong to current LinkedList.");
        NodePtr keep = node; // the list's own reference goes away below
        Unlink(keep);
    }

    // Unlinks every node; handles given out earlier become stale. Iterative, so a long list
    // does not unwind recursively.
    void Clear() {
        NodePtr node = std::move(head_);
        head_.reset();
        tail_ = nullptr;
        count_ = 0;
        while (node) {
            NodePtr next = std::move(node->next_);
            node->next_.reset();
            node->prev_ = nullptr;
            Detach(node);
            node = std::move(next);
        }
    }

  private:
    void Unlink(const NodePtr& keep) {
        Node& node = *keep;
        NodePtr next = std::move(node.next_);
        node.next_.reset();
        if (next) next->prev_ = node.prev_;
        if (node.prev_) {
            node.prev_->next_ = next;
        } else {
            head_ = next;
        }
        if (tail_ == &node) tail_ = node.prev_;
        node.prev_ = nullptr;
        --count_;
        Detach(keep);
    }

    // A node leaving the list: its callback goes now, or once the walks holding it let go; a
    // held node is parked here so that it outlives its last hold.
    void Detach(const NodePtr& node) {
        node->owner_ = nullptr;
        if (node->holds_ == 0)
            node->callback = F();
        else
            parked_.push_back(node);
    }

    template <class> friend class ListenerNode;
    void Unpark(Node* node) {
        for (std::size_t i = 0; i < parked_.size(); ++i)
            if (parked_[i].get() == node) {
                NodePtr last = std::move(parked_[i]);
                parked_[i] = std::move(parked_.back());
                parked_.pop_back();
                return; // `last` may free the node here
            }
    }

    NodePtr head_;
    Node* tail_ = nullptr;
    std::size_t count_ = 0;
    std::vector<NodePtr> parked_;
};

} // namespace Kalvora
