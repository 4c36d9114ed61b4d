/*
 * Evaluates Bezier curves and keeps a spline's control points consistent while it is edited. An
 * edit to a point or mode is written first, EnforceMode then adjusts the opposite handle where the
 * mode asks for it, and ChangedEvent comes last so that listeners see the finished state. For
 * queries, SelectCurve turns the spline's t into a first point and a t within that curve, Bezier
 * computes in local space, and ToWorld converts the result.
 */
#include "core/Spline.h"

#include "engine/data/Type.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/support/Errors.h"

KALVORA_TYPE(Kalvora::Spline, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::BezierSpline, "Kalvora", Kalvora::Spline);

namespace Kalvora {

using engine::Mathf;

const std::vector<std::pair<std::string_view, int>>& KalvoraEnumNames(PointMode) {
    static const std::vector<std::pair<std::string_view, int>> names = {
        {"Free", 0}, {"Aligned", 1}, {"Mirrored", 2}};
    return names;
}

void BezierSpline::DeclareFields(engine::FieldList<BezierSpline>& f) {
    f.Add("points", &BezierSpline::points)
        .Add("modes", &BezierSpline::modes)
        .Add("loop", &BezierSpline::loop);
}
using engine::Vector3;

Vector3 Bezier::GetPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t) {
    t = Mathf::Clamp01(t);
    const float u = 1.0f - t;
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

Vector3 Bezier::GetFirstDerivative(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t) {
    return 2.0f * (1.0f - t) * (p1 - p0) + 2.0f * t * (p2 - p1);
}

Vector3 Bezier::GetPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                         float t) {
    t = Mathf::Clamp01(t);
    const float u = 1.0f - t;
    // The four weights sum to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125, which puts the
    // middle of the reset curve at x = 2.5.
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

Vector3 Bezier::GetFirstDerivative(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                   float t) {
    t = Mathf::Clamp01(t);
    const float u = 1.0f - t;
    return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

BezierSpline::BezierSpline()
    : points{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, modes{PointMode::Free, PointMode::Free} {}

void BezierSpline::Reset() {
    points = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    modes = {PointMode::Free, PointMode::Free};
    ChangedEvent.Invoke();
}

void BezierSpline::CheckIndex(int index) const {
    if (index < 0 || index >= ControlPointCount())
        throw engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
}

void BezierSpline::CheckJointMode(int modeIndex) const {
    if (modeIndex < 0 || modeIndex >= static_cast<int>(modes.size()))
        throw engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
}

void BezierSpline::SetLoop(bool value) {
    // Set before SetControlPoint, which reads the flag to pick its looping branch. Giving point 0
    // its own value makes the delta zero, so the handles stay put and the last point of a whole
    // curve lands on the first.
    loop = value;
    if (value && !points.empty() && !modes.empty()) {
        modes.back() = modes.front();
        SetControlPoint(0, points[0]);
    }
}

Vector3 BezierSpline::GetControlPoint(int index) const {
    CheckIndex(index);
    return points[static_cast<size_t>(index)];
}

void BezierSpline::SetControlPoint(int index, const Vector3& point) {
    CheckIndex(index);
    // A point shares the mode of its nearest joint: indices 2, 3 and 4 all map to mode 1. Both
    // checks come before the first write, so a bad index changes nothing.
    CheckJointMode((index + 1) / 3);
    const int count = ControlPointCount();
    auto at = [&](int i) -> Vector3& { return points[static_cast<size_t>(i)]; };
    if (index % 3 == 0) {
        const Vector3 delta = point - at(index);
        // The first and last points act as one joint here, so moving either carries the handles on
        // both sides: with seven points, moving 0 also shifts 1 and 5 and sets 6.
        if (loop && count >= 4) {
            if (index == 0) {
                at(1) += delta;
                at(count - 2) += delta;
                at(count - 1) = point;
            } else if (index == count - 1) {
                at(0) = point;
                at(1) += delta;
                at(index - 1) += delta;
            } else {
                at(index - 1) += delta;
                at(index + 1) += delta;
            }
        } else {
            if (index > 0) at(index - 1) += delta;
            if (index + 1 < count) at(index + 1) += delta;
        }
    }
    at(index) = point;
    EnforceMode(index);
    ChangedEvent.Invoke();
}

PointMode BezierSpline::GetControlPointMode(int index) const {
    const int m = (index + 1) / 3;
    CheckIndex(index);
    CheckJointMode(m);
    return modes[static_cast<size_t>(m)];
}

void BezierSpline::SetControlPointMode(int index, PointMode mode) {
    CheckIndex(index);
    const int m = (index + 1) / 3;
    CheckJointMode(m);
    modes[static_cast<size_t>(m)] = mode;
    // The two end joints of a loop coincide, so a mode set on one is copied to the other.
    if (loop) {
        if (m == 0)
            modes.back() = mode;
        else if (m == static_cast<int>(modes.size()) - 1)
            modes.front() = mode;
    }
    EnforceMode(index);
    ChangedEvent.Invoke();
}

void BezierSpline::EnforceMode(int index) {
    const int m = (index + 1) / 3;
    const int last = static_cast<int>(modes.size()) - 1;
    if (m < 0 || m > last) return;
    const PointMode mode = modes[static_cast<size_t>(m)];
    // Only the inner joints of a looping spline are constrained.
    if (mode == PointMode::Free || m == 0 || !loop || m == last) return;
    const int joint = 3 * m;
    if (joint + 1 >= ControlPointCount()) return;
    int fixedIndex, enforcedIndex;
    // The handle on the edited side stays and the opposite one follows. For joint 3, index 2 or 3
    // keeps point 2 and moves 4, while index 4 keeps 4 and moves 2.
    if (index <= joint) {
        fixedIndex = joint - 1;
        enforcedIndex = joint + 1;
    } else {
        fixedIndex = joint + 1;
        enforcedIndex = joint - 1;
    }
    const Vector3 middle = points[static_cast<size_t>(joint)];
    Vector3 tangent = middle - points[static_cast<size_t>(fixedIndex)];
    // Mirrored uses the fixed handle's full offset; Aligned takes only its direction and keeps the
    // other handle's own distance from the joint.
    if (mode == PointMode::Aligned)
        tangent =
            tangent.normalized() * Vector3::Distance(middle, points[static_cast<size_t>(enforcedIndex)]);
    points[static_cast<size_t>(enforcedIndex)] = middle + tangent;
}

void BezierSpline::AddCurve() {
    if (points.empty()) points.push_back(Vector3::zero);
    if (modes.empty()) modes.push_back(PointMode::Free);
    // Copied by value because the push_back calls below may reallocate `points`. From the reset
    // state d is (1, 0, 0), which adds points at x = 5, 6 and 7; a lone point gives a zero d, so
    // the three new points coincide with it.
    const Vector3 last = points.back();
    const Vector3 d = points.size() >= 2 ? (last - points[points.size() - 2]).normalized() : Vector3::zero;
    points.push_back(last + d);
    points.push_back(last + 2.0f * d);
    points.push_back(last + 3.0f * d);
    modes.push_back(modes.back());
    EnforceMode(ControlPointCount() - 4);
    if (loop) {
        points.back() = points.front();
        modes.back() = modes.front();
        EnforceMode(0);
    }
    ChangedEvent.Invoke();
}

int BezierSpline::SelectCurve(float& t) const {
    // Handled apart because scaling t = 1 would select a curve past the last one. Below 1, with
    // two curves, t = 0.75 scales to 1.5, which returns point 3 and leaves t = 0.5.
    if (t >= 1.0f) {
        t = 1.0f;
        return ControlPointCount() - 4;
    }
    t = Mathf::Clamp01(t) * static_cast<float>(CurveCount());
    const int i = engine::SaturatingCast<int>(t);
    t -= static_cast<float>(i);
    return 3 * i;
}

Vector3 BezierSpline::ToWorld(const Vector3& local) const {
    const engine::Transform* t = transform();
    return t ? t->TransformPoint(local) : local;
}

Vector3 BezierSpline::GetPoint(float t) const {
    if (CurveCount() < 1) return ToWorld(points.empty() ? Vector3::zero : points.front());
    const auto i = static_cast<size_t>(SelectCurve(t));
    return ToWorld(Bezier::GetPoint(points[i], points[i + 1], points[i + 2], points[i + 3], t));
}

Vector3 BezierSpline::GetVelocity(float t) const {
    if (CurveCount() < 1) return Vector3::zero;
    const auto i = static_cast<size_t>(SelectCurve(t));
    // Subtracting the transformed origin cancels the object's position, which must not affect a
    // velocity. The result is per unit of the selected curve's own t.
    return ToWorld(Bezier::GetFirstDerivative(points[i], points[i + 1], points[i + 2], points[i + 3], t)) -
           ToWorld(Vector3::zero);
}

Vector3 BezierSpline::GetDirection(float t) const {
    return GetVelocity(t).normalized();
}

} // namespace Kalvora
