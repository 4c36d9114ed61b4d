#pragma once
// A 4x4 float matrix, column-major like the engine's: mRC is row R, column C, and memory
// holds column 0 (m00, m10, m20, m30) first. Points are column vectors: M * v.
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct Matrix4x4 {
    float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
    float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
    float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
    float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m00(c0.x), m10(c0.y), m20(c0.z), m30(c0.w), m01(c1.x), m11(c1.y), m21(c1.z), m31(c1.w), m02(c2.x),
          m12(c2.y), m22(c2.z), m32(c2.w), m03(c3.x), m13(c3.y), m23(c3.z), m33(c3.w) {}

    static const Matrix4x4 identity, zero;

    // Element by row and column, or by column-major index 0..15; throws
    // IndexOutOfRangeException outside.
    float& operator()(int row, int column);
    float operator()(int row, int column) const;
    float& operator[](int index);
    float operator[](int index) const;

    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, const Vector4& column);
    void SetRow(int index, const Vector4& row);
    Vector3 GetPosition() const { return {m03, m13, m23}; }

    // The inverse; the zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const;
    // Rotation part of a TRS matrix (scale divided out of the columns).
    Quaternion rotation() const;
    // Column lengths of the upper 3x3, signed negative on x for a mirrored matrix.
    Vector3 lossyScale() const;

    Vector3 MultiplyPoint(const Vector3& point) const;    // full projective transform
    Vector3 MultiplyPoint3x4(const Vector3& point) const; // affine transform, no divide
    Vector3 MultiplyVector(const Vector3& vector) const;  // rotation and scale only
    void SetTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
        *this = TRS(position, rotation, scale);
    }
    std::string ToString() const; // four rows of "%.5f" separated by tabs

    // Translate * Rotate * Scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& offset);
    static Matrix4x4 Scale(const Vector3& scale);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    // OpenGL-style projections (clip z in -1..1); fov is the vertical field of view in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // The transform placing an object at `from` looking at `to` (not a view matrix).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
    static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }
    static float Determinant(const Matrix4x4& m) { return m.determinant(); }
};

inline constexpr Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, const Vector4& v);
// Approximate, column by column (the vectors' ==).
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

} // namespace engine
