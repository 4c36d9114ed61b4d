#pragma once
// The base of data assets: plain objects outside every scene, configured by serialized fields.
// Awake and OnEnable run once the object is made (CreateInstance) or loaded (after its fields
// are read); OnDisable and OnDestroy run when it is destroyed or unloaded. An error thrown by a
// hook is logged and the caller goes on.
#include <memory>
#include <string_view>

#include "engine/data/Type.h"
#include "engine/scene/Object.h"

namespace engine {

class ScriptableObject : public Object {
  public:
    ScriptableObject();
    ~ScriptableObject() override;

    // A new instance with Awake and OnEnable run; null (and an error line) when `type` is not a
    // creatable ScriptableObject type.
    static std::shared_ptr<ScriptableObject> CreateInstance(const Type* type);
    static std::shared_ptr<ScriptableObject> CreateInstance(std::string_view typeName);
    template <class T> static std::shared_ptr<T> CreateInstance() {
        return std::dynamic_pointer_cast<T>(CreateInstance(Type::Of<T>()));
    }

    bool isEnabled() const { return enabled_; }
    // Runs Awake (once) and OnEnable; the loaders call it once the fields are in place.
    void NotifyLoaded();
    // Runs OnDisable when enabled (the object stays usable).
    void NotifyUnloaded();

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    bool DestroyNow() override;

  private:
    bool awoken_ = false;
    bool enabled_ = false;
};

} // namespace engine
