/*
 * Plain float structs with their arithmetic inline, meant to be copied freely. Operators return
 * new values, apart from Vector3's +=, which changes its left side. Default member values make a
 * fresh vector zero, a quaternion the identity and a colour opaque black. Equality is exact,
 * component by component and without tolerance, so results of different calculations may differ in
 * the last bit. Declaration order matters: Vector3 converts from and to Vector2, and Quaternion
 * rotates with Vector3's cross product.
 */
#pragma once
// Small value types of the engine: vectors, quaternion, colour, rectangle.
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    Vector2() = default;
    Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    static Vector2 zero() { return {0, 0}; }
    static Vector2 one() { return {1, 1}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    Vector3() = default;
    Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vector2 can be passed wherever a Vector3 is expected, with z set to 0.
    // The conversion operator at the end of the struct goes the other way and drops z, so a round
    // trip through Vector2 loses it.
    Vector3(const Vector2& v) : x(v.x), y(v.y), z(0) {}
    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // The threshold keeps a near-zero length out of the division, which would give huge or NaN
    // components; such a vector yields zero, so callers can't count on length 1. For (3, 0, 4) the
    // magnitude is 5 and the result (0.6, 0, 0.8).
    Vector3 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector3{}; }
    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Operand order sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping them
    // gives (0, 0, -1).
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 zero() { return {0, 0, 0}; }
    static Vector3 one() { return {1, 1, 1}; }
    operator Vector2() const { return {x, y}; }
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    Vector4() = default;
    Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    Quaternion() = default;
    Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static Quaternion identity() { return {}; }
    // Not commutative: for unit quaternions, a * b turns a vector by b first and then by a.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(const Vector3& v) const {
        // v' = q v q^-1
        Vector3 u{x, y, z};
        // Shortcut for the full product, valid for unit quaternions. A quarter turn about z, (0,
        // 0, 0.707, 0.707), on (1, 0, 0) gives t = (0, 1.414, 0); adding t * w = (0, 1, 0) and
        // Cross(u, t) = (-1, 0, 0) to v leaves (0, 1, 0).
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // The conjugate, which equals the inverse when the quaternion has length 1; there is no
    // division by the squared length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // Compares components, not rotations: q and its negation turn a vector alike but are unequal
    // here.
    bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    // Rotation in degrees about z, then x, then y (the engine's Euler order).
    static Quaternion Euler(float ex, float ey, float ez);
    Vector3 eulerAngles() const;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    Color() = default;
    Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Rect() = default;
    Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Half open: the minimum edges belong to the rectangle and the maximum edges do not, so
    // rectangles side by side don't both claim a point on the shared edge. Rect(0, 0, 10, 10)
    // contains (0, 0) but not (10, 5). A zero or negative width or height contains nothing.
    bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

}  // namespace engine
