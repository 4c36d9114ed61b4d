/*
 * Does the matrix arithmetic: checked element access, products, inversion, decomposition into
 * scale and rotation, and builders for transforms and projections. Indexed access ends in the
 * kElements table, and BadIndex throws for an index outside it. The matrix product, determinant
 * and inverse copy to glm::mat4 and compute there, while point transforms and builders use the
 * named fields directly. rotation depends on the signs lossyScale picks, and LookAt goes through
 * TRS, which starts from Rotate.
 */
#include "engine/math/Matrix4x4.h"

#include <cstdio>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/support/Errors.h"

namespace engine {

namespace {

// Column-major element order.
constexpr float Matrix4x4::*kElements[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
    &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};

// glm's sixteen-scalar constructor also takes column 0 first, so this order must stay the same as
// in kElements.
glm::mat4 ToGlm(const Matrix4x4& m) {
    return {m.m00, m.m10, m.m20, m.m30, m.m01, m.m11, m.m21, m.m31,
            m.m02, m.m12, m.m22, m.m32, m.m03, m.m13, m.m23, m.m33};
}

// glm indexes as g[column][row], so each braced group is one column.
Matrix4x4 FromGlm(const glm::mat4& g) {
    return {{g[0][0], g[0][1], g[0][2], g[0][3]},
            {g[1][0], g[1][1], g[1][2], g[1][3]},
            {g[2][0], g[2][1], g[2][2], g[2][3]},
            {g[3][0], g[3][1], g[3][2], g[3][3]}};
}

[[noreturn]] void BadIndex() {
    throw IndexOutOfRangeException("Invalid matrix index!");
}

} // namespace

float& Matrix4x4::operator[](int index) {
    if (index < 0 || index >= 16) BadIndex();
    // Index 6 selects m21, since 6 = row 2 + column 1 * 4.
    return this->*kElements[index];
}
float Matrix4x4::operator[](int index) const {
    // The cast only reuses the checked lookup; the element is read and returned by value, so
    // constants such as identity are not written.
    return const_cast<Matrix4x4&>(*this)[index];
}

float& Matrix4x4::operator()(int row, int column) {
    // Row and column are checked separately because a bad pair can still give a valid sum: (4, 0)
    // would land on index 4, which is m01.
    if (row < 0 || row >= 4 || column < 0 || column >= 4) BadIndex();
    return this->*kElements[row + column * 4];
}
float Matrix4x4::operator()(int row, int column) const {
    return const_cast<Matrix4x4&>(*this)(row, column);
}

Vector4 Matrix4x4::GetColumn(int index) const {
    const Matrix4x4& m = *this;
    return {m(0, index), m(1, index), m(2, index), m(3, index)};
}
Vector4 Matrix4x4::GetRow(int index) const {
    const Matrix4x4& m = *this;
    return {m(index, 0), m(index, 1), m(index, 2), m(index, 3)};
}
void Matrix4x4::SetColumn(int index, const Vector4& c) {
    Matrix4x4& m = *this;
    // The first access checks the index, so a bad one throws before any element has changed.
    m(0, index) = c.x, m(1, index) = c.y, m(2, index) = c.z, m(3, index) = c.w;
}
void Matrix4x4::SetRow(int index, const Vector4& r) {
    Matrix4x4& m = *this;
    m(index, 0) = r.x, m(index, 1) = r.y, m(index, 2) = r.z, m(index, 3) = r.w;
}

// With column vectors, (a * b) * v applies b first and then a.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    return FromGlm(ToGlm(a) * ToGlm(b));
}

Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
    return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
            m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
            m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
            m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c)
        if (a.GetColumn(c) != b.GetColumn(c)) return false;
    return true;
}

float Matrix4x4::determinant() const {
    return glm::determinant(ToGlm(*this));
}

Matrix4x4 Matrix4x4::inverse() const {
    const glm::mat4 g = ToGlm(*this);
    const float det = glm::determinant(g);
    // Only an exactly zero or non-finite determinant counts as singular; a tiny one is still
    // inverted. Scale(1, 0, 1) has determinant 0 and gives the zero matrix.
    if (det == 0.0f || !std::isfinite(det)) return zero;
    return FromGlm(glm::inverse(g));
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            t(column, row) = (*this)(row, column);
    return t;
}

// Exact comparison, unlike the approximate ==: a diagonal element of 1.0000001 already makes this
// false.
bool Matrix4x4::isIdentity() const {
    for (int i = 0; i < 16; ++i)
        if ((*this)[i] != identity[i]) return false;
    return true;
}

Vector3 Matrix4x4::lossyScale() const {
    const Vector3 c0{m00, m10, m20}, c1{m01, m11, m21}, c2{m02, m12, m22};
    // A negative triple product means the columns form a mirrored basis. The mirrored axis can't
    // be recovered, so x takes the sign: Scale(2, -3, 4) reads back as (-2, 3, 4), and two
    // negative factors cancel out.
    const float sign = Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0.0f ? -1.0f : 1.0f;
    return {c0.magnitude() * sign, c1.magnitude(), c2.magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    // Dividing by the signed scale undoes a mirroring as well, leaving the proper rotation basis
    // that FromRotationColumns expects.
    const Vector3 scale = lossyScale();
    auto column = [](float a, float b, float c, float s) {
        // An axis scaled to zero has no direction left, so its column becomes zero instead of NaN.
        return s != 0.0f ? Vector3(a / s, b / s, c / s) : Vector3::zero;
    };
    return Quaternion::FromRotationColumns(column(m00, m10, m20, scale.x), column(m01, m11, m21, scale.y),
                                           column(m02, m12, m22, scale.z));
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector3 r{m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
                    m20 * p.x + m21 * p.y + m22 * p.z + m23};
    // The bottom row gives the divisor, which must not be zero. For a Perspective matrix it is
    // -p.z, so a point at z = -2 is scaled by 0.5.
    const float w = 1.0f / (m30 * p.x + m31 * p.y + m32 * p.z + m33);
    return r * w;
}

// Ignores the bottom row, so it agrees with MultiplyPoint only where that row works out to 1, as
// it does for TRS matrices.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

// Leaves out the fourth column, so translation has no effect on directions; the result keeps the
// scale and is not normalised.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
            m20 * v.x + m21 * v.y + m22 * v.z};
}

std::string Matrix4x4::ToString() const {
    std::string text;
    // Room for the largest floats: 46 characters each with sign and decimals, plus tabs, newline
    // and terminator, come to 189.
    char line[200];
    for (int row = 0; row < 4; ++row) {
        const Vector4 r = GetRow(row);
        std::snprintf(line, sizeof line, "%.5f\t%.5f\t%.5f\t%.5f\n", r.x, r.y, r.z, r.w);
        text += line;
    }
    return text;
}

// Expands a unit quaternion into its matrix; q is not normalised here, so another length would
// distort the result. A quarter turn about y has yy = wy = 1, which sends z onto x and x onto -z.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m = identity;
    m.m00 = 1.0f - (yy + zz), m.m10 = xy + wz, m.m20 = xz - wy;
    m.m01 = xy - wz, m.m11 = 1.0f - (xx + zz), m.m21 = yz + wx;
    m.m02 = xz + wy, m.m12 = yz - wx, m.m22 = 1.0f - (xx + yy);
    return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 m = identity;
    m.m03 = v.x, m.m13 = v.y, m.m23 = v.z;
    return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 m = identity;
    m.m00 = s.x, m.m11 = s.y, m.m22 = s.z;
    return m;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 m = Rotate(rotation);
    // Scaling the columns equals multiplying by Scale on the right, without a full product. With
    // scale 2, no rotation and position (5, 0, 0), the point (1, 0, 0) ends at x = 7.
    m.m00 *= scale.x, m.m10 *= scale.x, m.m20 *= scale.x;
    m.m01 *= scale.y, m.m11 *= scale.y, m.m21 *= scale.y;
    m.m02 *= scale.z, m.m12 *= scale.z, m.m22 *= scale.z;
    m.m03 = position.x, m.m13 = position.y, m.m23 = position.z;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    const float cotangent = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    const float depth = zNear - zFar;
    // Starts from zeros, not identity, because m33 must stay 0 for w to be exactly -z. With near 1
    // and far 3, m22 is -2 and m23 is -3, so z = -1 maps to -1 and z = -3 maps to 3 / 3 = 1.
    Matrix4x4 m;
    m.m00 = cotangent / aspect;
    m.m11 = cotangent;
    m.m22 = (zFar + zNear) / depth;
    m.m23 = 2.0f * zNear * zFar / depth;
    m.m32 = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // The bottom row stays (0, 0, 0, 1), so there is no perspective divide. Opposite bounds must
    // differ; left 0 and right 10 give m00 = 0.2 and m03 = -1, mapping x = 0 to -1 and x = 10 to
    // 1.
    Matrix4x4 m = identity;
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

} // namespace engine
