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

#include "engine/support/Errors.h"

namespace Kalvora {

template <class F> class ListenerList;

template <class F> class ListenerNode {
public:
    F callback;

    // The node after this one; null for the last node and for a node no longer in a list.
    const std::shared_ptr<ListenerNode>& Next() const { return next_; }
    bool linked() const { return owner_ != nullptr; }
    const ListenerList<F>* owner() const { return owner_; }

    // Keeps the node and its callback while a walk holds it (from being read as a successor
    // until its call has returned), even when it leaves the list meanwhile.
    class Hold {
    public:
        Hold() = default;
        explicit Hold(std::shared_ptr<ListenerNode> node) : node_(std::move(node)) {
            if (node_) ++node_->holds_;
        }
        Hold(Hold&& other) noexcept : node_(std::move(other.node_)) {}
        Hold& operator=(Hold&& other) noexcept {
            if (this != &other) {
                Release();
                node_ = std::move(other.node_);
            }
            return *this;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { Release(); }

        ListenerNode* operator->() const { return node_.get(); }
        ListenerNode& operator*() const { return *node_; }
        explicit operator bool() const { return bool(node_); }
        const std::shared_ptr<ListenerNode>& ptr() const { return node_; }
        // The hold on the node after this one.
        Hold HoldNext() const { return Hold(node_->next_); }

    private:
        void Release() {
            if (!node_) return;
            if (--node_->holds_ == 0 && !node_->owner_) node_->callback = F();
            node_.reset();
        }
        std::shared_ptr<ListenerNode> node_;
    };

private:
    friend class ListenerList<F>;
    std::shared_ptr<ListenerNode> next_;
    ListenerNode* prev_ = nullptr;
    const ListenerList<F>* owner_ = nullptr;
    int holds_ = 0;
};

template <class F> class ListenerList {
public:
    using Node = ListenerNode<F>;
    using NodePtr = std::shared_ptr<Node>;

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    ~ListenerList() { Clear(); }

    const NodePtr& First() const { return head_; }
    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

    NodePtr AddLast(F callback) {
        auto node = std::make_shared<Node>();
        node->callback = std::move(callback);
        node->owner_ = this;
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
            throw engine::InvalidOperationException("The LinkedList node does not belong to current LinkedList.");
        NodePtr keep = node; // the list's own reference goes away below
        Unlink(*keep);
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
            Detach(*node);
            node = std::move(next);
        }
    }

private:
    void Unlink(Node& node) {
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
        Detach(node);
    }

    static void Detach(Node& node) {
        node.owner_ = nullptr;
        if (node.holds_ == 0) node.callback = F();
    }

    NodePtr head_;
    Node* tail_ = nullptr;
    std::size_t count_ = 0;
};

} // namespace Kalvora
