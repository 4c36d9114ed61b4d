#pragma once
// World click handling as the scripts see it. A ground-click delegate reaches the scripts as a
// delegate object: the one a script made, or, once several listen, a host-made handle that
// carries the combination (it comes back as that combination when a script passes it on).
// The hit record reaches a listener as a host object holding a copy of the hit.
#include "actors/ClickManager.h"
#include "script_api/LuaBindCall.h"

namespace Kalvora {

template <> struct LuaDelegateOf<ClickManager::ClickGroundDelegate> {
    static ClickManager::ClickGroundDelegate Make(const LuaDelegate& d);
};

// The hit as a script value; the collider is held by handle, so a kept record never dangles.
struct RaycastHitRecord {
    engine::Vector3 point;
    engine::Vector3 normal;
    float distance = 0;
    engine::Ref<engine::Collider> collider;
    std::string ToString() const;
};

struct ClickManagerWrap {
    static constexpr const char* kScriptName = "ClickManager";
    static constexpr const char* kFullName = "ClickManager";
    static void Register(LuaState& state);
};

struct ClickableObjectWrap {
    static constexpr const char* kScriptName = "ClickableObject";
    static constexpr const char* kFullName = "ClickableObject";
    static void Register(LuaState& state);
};

} // namespace Kalvora
