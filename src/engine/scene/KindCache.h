#pragma once
// A dynamic_cast from Component to one derived class T, answered once per concrete type and
// then from a small table: walks that meet the same few component types many times (UI
// raycasts over thousands of objects) skip the run-time type search. T must derive from
// Component without virtual inheritance. The table grows once per new type, then allocates
// nothing.
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

template <class T> class KindCache {
  public:
    T* Cast(Component* c) {
        if (!c) return nullptr;
        const std::type_info* type = &typeid(*c);
        for (const Entry& e : entries_)
            if (e.type == type) return e.is ? static_cast<T*>(c) : nullptr;
        const bool is = dynamic_cast<T*>(c) != nullptr;
        entries_.push_back({type, is});
        return is ? static_cast<T*>(c) : nullptr;
    }
    const T* Cast(const Component* c) { return Cast(const_cast<Component*>(c)); }

  private:
    struct Entry {
        const std::type_info* type;
        bool is;
    };
    std::vector<Entry> entries_;
};

} // namespace engine
