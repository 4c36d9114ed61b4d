#pragma once
// Numbers from the scripts that are not finite never reach transforms, bodies or cameras: a
// binding passes them through AcceptFinite, which warns under the refusing class, naming the
// member, and tells the binding to drop the call.
#include <cmath>
#include <string>

#include "core/LogSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Kalvora {

inline bool IsFiniteArg(float v) {
    return std::isfinite(v);
}
inline bool IsFiniteArg(const engine::Vector2& v) {
    return IsFiniteArg(v.x) && IsFiniteArg(v.y);
}
inline bool IsFiniteArg(const engine::Vector3& v) {
    return IsFiniteArg(v.x) && IsFiniteArg(v.y) && IsFiniteArg(v.z);
}
inline bool IsFiniteArg(const engine::Quaternion& q) {
    return IsFiniteArg(q.x) && IsFiniteArg(q.y) && IsFiniteArg(q.z) && IsFiniteArg(q.w);
}

// True when every value is finite; otherwise warns and the caller drops the call.
template <class... T> bool AcceptFinite(const char* className, const char* member, const T&... values) {
    if ((IsFiniteArg(values) && ...)) return true;
    LogSystem::GetLogger(className)->LogWarning(std::string(className) + "." + member +
                                                ": a value that is not a finite number is refused");
    return false;
}

} // namespace Kalvora
