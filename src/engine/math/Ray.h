#pragma once
// A half-line from an origin along a unit direction (normalised on construction).
#include <string>

#include "engine/math/Vector.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward;

    constexpr Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(direction_.normalized()) {}

    void SetDirection(const Vector3& value) { direction = value.normalized(); }
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    std::string ToString() const { return "Origin: " + origin.ToString() + ", Dir: " + direction.ToString(); }
};

} // namespace engine
