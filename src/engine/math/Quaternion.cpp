/*
 * Builds rotations from angles, axes, directions or matrix columns, then composes, blends and
 * converts them back. LookRotation builds a basis for FromRotationColumns, or falls back to
 * FromToRotation, which uses AngleAxis for opposite directions. Slerp and Lerp clamp t and pass it
 * to their unclamped forms, and RotateTowards turns an angle limit into a t for SlerpUnclamped.
 * Normalize closes the blends and the basis conversion, turning degenerate results into the
 * identity.
 */
#include "engine/math/Quaternion.h"

#include <cstdio>

#include "engine/support/Console.h"
#include "engine/support/Errors.h"

namespace engine {

namespace {

// An angle in degrees wrapped into [0, 360), with no negative zero.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
    if (wrapped < 0.0) wrapped += 360.0;
    // Adding positive zero clears a negative zero, such as fmod leaves for -360.
    float result = static_cast<float>(wrapped) + 0.0f;
    // A double just under 360 can round up to 360 as a float, which would break the half-open
    // range.
    if (result >= 360.0f) result = 0.0f;
    return result;
}

} // namespace

float& Quaternion::operator[](int index) {
    switch (index) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    case 3:
        return w;
    default:
        throw IndexOutOfRangeException("Invalid Quaternion index!");
    }
}
float Quaternion::operator[](int index) const {
    return const_cast<Quaternion&>(*this)[index];
}

// The product is not renormalised, so rounding error can build up over long chains.
Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Uses the same expansion as Matrix4x4::Rotate, so the two must stay in step; q must be a unit
// quaternion.
Vector3 operator*(const Quaternion& q, const Vector3& p) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
            (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z,
            (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    const float hx = ex * Mathf::Deg2Rad * 0.5f, hy = ey * Mathf::Deg2Rad * 0.5f,
                hz = ez * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    const Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    const Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first, giving the order z, x, y. eulerAngles relies on this same
    // order.
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    // Read back from the rotation matrix R = Ry * Rx * Rz, in double near the poles.
    double qx = x, qy = y, qz = z, qw = w;
    const double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    // Dividing by the norm lets unnormalised quaternions through; a zero or non-finite one has no
    // rotation to read and gives zero angles.
    if (norm == 0.0 || !std::isfinite(norm)) return Vector3::zero;
    qx /= norm, qy /= norm, qz /= norm, qw /= norm;
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    // In this order m10 and m11 are cos x times the sine and cosine of z, so their length is |cos
    // x|, while m12 is -sin x. That keeps x within 90 degrees of level before wrapping: Euler(100,
    // 0, 0) reads back as (80, 180, 180), the same rotation.
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    const double rx = std::atan2(-m12, cosX);
    double ry, rz;
    if (cosX > 1e-6) {
        ry = std::atan2(m02, m22);
        rz = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: only y +/- z is defined; put it all on y.
        ry = std::atan2(-m20, m00);
        // Euler(90, 30, 10), for example, reads back as about (90, 20, 0).
        rz = 0.0;
    }
    const double toDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(rx * toDegrees), WrapDegrees(ry * toDegrees), WrapDegrees(rz * toDegrees)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = Normalize(*this);
    // Rounding can leave w slightly beyond 1, where acos would return NaN.
    const float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
    // cw is the cosine of half the angle, so s is its sine: w = 0.5 gives 120 degrees and s of
    // about 0.866. Near zero the axis can't be recovered by division, hence the fixed one below.
    const float s = std::sqrt(1.0f - cw * cw);
    axis = s < 1e-6f ? Vector3::right : Vector3(q.x / s, q.y / s, q.z / s);
}

std::string Quaternion::ToString() const {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f, %.1f, %.1f)", x, y, z, w);
    return buffer;
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const float length = axis.magnitude();
    // Written as a negated test so that a NaN length also yields the identity.
    if (!(length > Vector3::kEpsilon)) return identity;
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    // Dividing by the length here means the axis need not be a unit vector.
    const float s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::FromRotationColumns(const Vector3& c0, const Vector3& c1, const Vector3& c2) {
    const float m00 = c0.x, m10 = c0.y, m20 = c0.z;
    const float m01 = c1.x, m11 = c1.y, m21 = c1.z;
    const float m02 = c2.x, m12 = c2.y, m22 = c2.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by a component known to be well away from zero, with s equal to four
    // times that component. A half turn about x has diagonal (1, -1, -1) and trace -1, so the m00
    // branch gives s = 4 and q = (1, 0, 0, 0).
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) {
        Console::Log("Look rotation viewing vector is zero");
        return identity;
    }
    Vector3 r = Vector3::Cross(upwards, f);
    const float rLength = r.magnitude();
    // Upwards is zero, NaN or parallel to forward, so it can't fix the roll.
    if (!(rLength > 1e-6f)) return FromToRotation(Vector3::forward, f);
    r = r / rLength;
    // Up is rebuilt from f and r, so upwards need not be perpendicular to forward or of unit
    // length.
    return FromRotationColumns(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
    const float d = Vector3::Dot(a, b);
    // Near a half turn both the cross product and 1 + d approach zero, leaving nothing reliable to
    // normalise.
    if (d < -0.999999f) {
        // Opposite: half a turn about any axis perpendicular to from.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        // The first cross product vanishes when from lies along x, so the y axis takes over.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // For unit inputs this is the wanted quaternion times 2 cos(half angle), which Normalize
    // removes. Turning x onto y gives (0, 0, 1, 1), a quarter turn about z.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n == 0.0f) return {-q.x, -q.y, -q.z, q.w};
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped; the cap keeps
    // acos in its domain.
    const float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    // Angles below roughly 0.16 degrees are reported as exactly 0, which RotateTowards tests for.
    return d > 1.0f - kEpsilon ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float cosine = Dot(a, b);
    Quaternion end = b;
    // Negating b keeps its rotation but makes the blend follow the shorter arc.
    if (cosine < 0.0f) {
        cosine = -cosine;
        end = {-b.x, -b.y, -b.z, -b.w};
    }
    float wa, wb;
    // At small angles sin(theta) nears zero, so plain linear weights replace the division.
    if (cosine > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(cosine);
        const float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Normalize(
        {a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    // The sign goes into b's weight to take the shorter arc; unlike Slerp, the turning speed
    // varies with t.
    const float wa = 1.0f - t, wb = t * sign;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero and snaps onto the target.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. The cap prevents overshoot, while a
    // negative limit turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float length = std::sqrt(Dot(q, q));
    // The negated test also catches NaN, and the finite check catches components so large that
    // their squares overflow.
    if (!(length >= 1e-20f) || !std::isfinite(length)) return identity;
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

} // namespace engine
