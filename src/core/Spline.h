#pragma once
// Splines a scene object can carry. Spline answers a world-space point, velocity and
// direction for t in [0, 1] and announces edits through ChangedEvent; BezierSpline is a
// chain of cubic curves whose joints are free, aligned or mirrored, optionally closed into a
// loop. Points are stored in the object's local space.
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/Field.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Kalvora {

// Argument-less listeners; a listener may add or remove listeners while it is called.
class SplineChangedEvent {
  public:
    using Listener = std::function<void()>;
    int Add(Listener listener) {
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    void Remove(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return;
            }
    }
    void Invoke() const {
        const auto snapshot = listeners_;
        for (const auto& entry : snapshot)
            entry.second();
    }
    int Count() const { return static_cast<int>(listeners_.size()); }

  private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

class Spline : public engine::Behaviour {
  public:
    SplineChangedEvent ChangedEvent;

    virtual engine::Vector3 GetPoint(float t) const = 0;
    virtual engine::Vector3 GetVelocity(float t) const = 0;
    virtual engine::Vector3 GetDirection(float t) const = 0;
};

// Curve formulas on local points.
class Bezier {
  public:
    static engine::Vector3 GetPoint(const engine::Vector3& p0, const engine::Vector3& p1,
                                    const engine::Vector3& p2, float t);
    // t is not clamped in the quadratic derivative.
    static engine::Vector3 GetFirstDerivative(const engine::Vector3& p0, const engine::Vector3& p1,
                                              const engine::Vector3& p2, float t);
    static engine::Vector3 GetPoint(const engine::Vector3& p0, const engine::Vector3& p1,
                                    const engine::Vector3& p2, const engine::Vector3& p3, float t);
    static engine::Vector3 GetFirstDerivative(const engine::Vector3& p0, const engine::Vector3& p1,
                                              const engine::Vector3& p2, const engine::Vector3& p3, float t);
};

enum class PointMode : int { Free = 0, Aligned = 1, Mirrored = 2 };
const std::vector<std::pair<std::string_view, int>>& KalvoraEnumNames(PointMode);

class BezierSpline : public Spline {
  public:
    // Starts in the reset state: one straight curve from (1, 0, 0) to (4, 0, 0).
    BezierSpline();

    // Serialized: 3k + 1 local control points for k curves (points 3i are the joints), one
    // mode per joint, and whether the last joint is tied to the first.
    std::vector<engine::Vector3> points;
    std::vector<PointMode> modes;
    bool loop = false;
    static void DeclareFields(engine::FieldList<BezierSpline>& f);

    bool Loop() const { return loop; }
    // Setting true ties the last joint (point and mode) to the first.
    void SetLoop(bool value);
    int ControlPointCount() const { return static_cast<int>(points.size()); }
    int CurveCount() const { return (ControlPointCount() - 1) / 3; }
    // Index errors raise IndexOutOfRangeException.
    engine::Vector3 GetControlPoint(int index) const;
    // Moving a joint moves its handles with it; then the joint's mode is enforced.
    void SetControlPoint(int index, const engine::Vector3& point);
    PointMode GetControlPointMode(int index) const;
    void SetControlPointMode(int index, PointMode mode);
    // Appends a curve of three points continuing the last direction, one unit apart.
    void AddCurve();
    // Back to the reset state (the loop flag is kept).
    void Reset();

    // World space; t outside [0, 1] is clamped. A spline without a whole curve answers its
    // first point (or the object's origin) and zero velocity.
    engine::Vector3 GetPoint(float t) const override;
    engine::Vector3 GetVelocity(float t) const override;
    engine::Vector3 GetDirection(float t) const override;

  private:
    // First point index of the curve t falls on, and t local to it.
    int SelectCurve(float& t) const;
    void EnforceMode(int index);
    void CheckIndex(int index) const;
    void CheckJointMode(int modeIndex) const;
    engine::Vector3 ToWorld(const engine::Vector3& local) const;
};

} // namespace Kalvora
