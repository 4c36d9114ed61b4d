#pragma once
// A process-wide plain object made on first use with T's parameterless constructor.
//
//   class PrefabPool : public Singleton<PrefabPool> { ... };
//   PrefabPool::Instance().Load(id, ...);
//
// Main thread only: no lock. The instance lives for the rest of the process (it is never
// destroyed, so no static destructor can outlive it), except through ResetForTest.
#include "engine/support/Errors.h"

namespace Kalvora {

template <class T> class Singleton {
  public:
    Singleton() = default;

    static T& Instance() {
        if (!instance_) {
            // Reading Instance from T's own constructor would build objects without end.
            if (constructing_)
                throw engine::InvalidOperationException(
                    "Singleton instance read while it is being constructed");
            constructing_ = true;
            T* made = nullptr;
            try {
                made = new T();
            } catch (...) {
                constructing_ = false;
                throw;
            }
            constructing_ = false;
            instance_ = made;
        }
        return *instance_;
    }

    // Tests only: destroys the instance so the next Instance makes a new one.
    static void ResetForTest() {
        T* old = instance_;
        instance_ = nullptr;
        delete old;
    }
    static bool HasInstanceForTest() { return instance_ != nullptr; }

  private:
    static inline T* instance_ = nullptr;
    static inline bool constructing_ = false;
};

} // namespace Kalvora
