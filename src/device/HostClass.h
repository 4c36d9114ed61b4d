#pragma once
// The lazily opened handle of one host class, as every device facade keeps it: opened by
// the first operation and kept for the process; a class that failed to open is not stored,
// so the next operation tries again. Main thread only; not locked.
#include <optional>

#include "engine/platform/JavaBridge.h"

namespace Kalvora {

class HostClass {
  public:
    explicit constexpr HostClass(const char* name) : name_(name) {}
    const engine::JavaClass& Get() {
        if (!class_) class_.emplace(name_); // raises ClassNotFoundException, storing nothing
        return *class_;
    }
    bool IsOpen() const { return class_.has_value(); }
    void ResetForTest() { class_.reset(); }

  private:
    const char* name_;
    std::optional<engine::JavaClass> class_;
};

} // namespace Kalvora
