#pragma once
// A process-wide engine component on its own persistent scene object, named after the class
// ("AudioManager"), made on first use. Destroying the object clears the instance; the next
// Instance makes a new one. At application quit the instance's object is destroyed at once.
//
//   class AudioManager final : public ComponentSingleton<AudioManager> { ... };
//
// A derived class that overrides OnDestroy or OnApplicationQuit calls the base's version.
// Main thread only.
#include <string>
#include <typeinfo>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/support/Errors.h"

namespace Kalvora {

// The unqualified class name of a type: "Kalvora::AudioManager" -> "AudioManager".
std::string ShortTypeName(const std::type_info& type);

template <class T> class ComponentSingleton : public engine::Behaviour {
  public:
    static T* Instance() {
        CheckInstance();
        return instance_.get();
    }

    // True while an instance exists and is not destroyed; creates nothing.
    static bool InstanceExisted() { return bool(instance_); }

    static void CheckInstance() {
        if (instance_) return;
        if (creating_)
            throw engine::InvalidOperationException(
                "Component singleton instance read while it is being created");
        creating_ = true;
        T* component = nullptr;
        try {
            auto* object = engine::GameObject::Create(ShortTypeName(typeid(T)));
            component = object->AddComponent<T>();
            engine::Object::DontDestroyOnLoad(object);
        } catch (...) {
            creating_ = false;
            throw;
        }
        creating_ = false;
        instance_ = engine::Ref<T>(component);
    }

  protected:
    void OnDestroy() override { ClearInstance(); }
    void OnApplicationQuit() override { DestroyInstanceOnQuit(); }

    // Only the stored instance clears the field: a second component of T going away must
    // not orphan the first.
    void ClearInstance() {
        if (instance_.raw() == static_cast<T*>(this) || !instance_) instance_ = engine::Ref<T>();
    }
    void DestroyInstanceOnQuit() {
        if (T* live = instance_.get()) engine::Object::DestroyImmediate(live->gameObject());
    }

  private:
    static inline engine::Ref<T> instance_;
    static inline bool creating_ = false;
};

} // namespace Kalvora
