// Small value types of the engine: vectors, quaternions, colours and an affine matrix.
// Colours are floats 0..1 (UI colours); Color32 is the four-byte paint colour.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hb::platform {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
};

// Equality is exact, component by component; approxEqual is the one that tolerates rounding.
// Division does not check for zero.
struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float length() const { return std::sqrt(sqrMagnitude()); }
  // A zero vector comes back as zero instead of dividing by its length.
  Vec3 normalized() const { float l = length(); return l > 0 ? *this / l : Vec3{}; }
  constexpr Vec2 xy() const { return {x, y}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters: x cross y gives z, and swapping the arguments flips the sign.
  static constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
  // A t outside 0..1 runs past the ends: from 0 to 10, t = 1.5 gives 15.
  static constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  // The engine's approximate equality: squared length of the difference below 1e-10.
  static constexpr bool approxEqual(Vec3 a, Vec3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

// The default is no rotation. rotate() and inverse() expect unit length. Equality compares
// components, so q and its negation differ although they turn a vector the same way.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr bool operator==(const Quat&) const = default;
  static constexpr Quat identity() { return {}; }
  // Rotation in degrees about x, then y, then z (applied z first, as engines usually do: Z·X·Y).
  static Quat euler(float xDeg, float yDeg, float zDeg);
  // Degrees from 0 up to 360, not always the angles given to euler(): x comes from an arcsine, so
  // euler(100, 0, 0) reads back as about (80, 180, 180), the same rotation.
  Vec3 eulerAngles() const;
  // The right-hand rotation is applied first, so a * b and b * a generally differ.
  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  Vec3 rotate(Vec3 v) const;
  // Negating the vector part inverts only a unit quaternion, as there is no division by the
  // squared length.
  constexpr Quat inverse() const { return {-x, -y, -z, w}; }
};

// The default is fully transparent, equal to clear(), while black() is opaque.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // Tints channel by channel, alpha included; white leaves the other colour unchanged.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
  // A UI colour becomes a paint colour channel by channel: clamp to 0..1, times 255, truncate
  // (so 0.5 gives 127, not 128).
  static Color32 fromColor(Color c) {
    // The clamp must precede the cast, because converting a float outside the byte's range is
    // undefined behaviour.
    auto ch = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
  }
  // Truncation is not undone: 0.5 stored as 127 returns as about 0.498.
  constexpr Color toColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

// Column-major 4x4 matrix for transforms and cameras; m[col][row].
struct Mat4 {
  // Each inner brace is a column, so the translation sits in m[3][0..2]. The default is the
  // identity.
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  // The right-hand matrix acts first, so a parent's matrix goes on the left of its child's.
  Mat4 operator*(const Mat4& o) const;
  Vec3 transformPoint(Vec3 p) const;
  // Leaves out the translation, as suits directions and offsets; transformPoint adds it.
  Vec3 transformVector(Vec3 v) const;
  // Expects a bottom row of 0, 0, 0, 1. The determinant shrinks with the product of the scales, so
  // a scale of 1e-7 on all three axes (1e-21) already yields the identity.
  Mat4 inverseAffine() const;
};

}  // namespace hb::platform
