// Quaternion and matrix arithmetic for transforms.
#include "platform/core/Math.h"

namespace hb::platform {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// The axis must have unit length. Quaternions hold the half angle: 90 degrees about x gives about
// (0.707, 0, 0, 0.707).
Quat axisAngle(Vec3 axis, float rad) {
  float s = std::sin(rad / 2);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(rad / 2)};
}
}  // namespace

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
  Quat qx = axisAngle({1, 0, 0}, xDeg * kDegToRad);
  Quat qy = axisAngle({0, 1, 0}, yDeg * kDegToRad);
  Quat qz = axisAngle({0, 0, 1}, zDeg * kDegToRad);
  return qy * qx * qz;
}

Vec3 Quat::eulerAngles() const {
  // Inverse of euler() above (Y·X·Z order).
  float sinX = 2 * (w * x - y * z);
  // Rounding can push the sine slightly past 1, for which asin would return NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex = std::asin(sinX);
  float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
  float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
  auto deg = [](float r) { float d = r / kDegToRad; return d < 0 ? d + 360.0f : d; };
  return {deg(ex), deg(ey), deg(ez)};
}

// Two cross products replace the full q·v·q⁻¹ and give the same result for a unit quaternion. For
// 90 degrees about z and v = (1, 0, 0), t is (0, 1.414, 0), t * w is (0, 1, 0) and the last cross
// is (-1, 0, 0), which sum to (0, 1, 0).
Vec3 Quat::rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = Vec3::cross(u, v) * 2.0f;
  return v + t * w + Vec3::cross(u, t);
}

// The first three columns are the rotated axes, each stretched by its own scale factor, so a point
// is scaled, then rotated, then moved.
Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
  Mat4 out;
  Vec3 cx = r.rotate({1, 0, 0}) * s.x;
  Vec3 cy = r.rotate({0, 1, 0}) * s.y;
  Vec3 cz = r.rotate({0, 0, 1}) * s.z;
  out.m[0][0] = cx.x; out.m[0][1] = cx.y; out.m[0][2] = cx.z; out.m[0][3] = 0;
  out.m[1][0] = cy.x; out.m[1][1] = cy.y; out.m[1][2] = cy.z; out.m[1][3] = 0;
  out.m[2][0] = cz.x; out.m[2][1] = cz.y; out.m[2][2] = cz.z; out.m[2][3] = 0;
  out.m[3][0] = t.x;  out.m[3][1] = t.y;  out.m[3][2] = t.z;  out.m[3][3] = 1;
  return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k][r] * o.m[c][k];
      out.m[c][r] = s;
    }
  return out;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vec3 Mat4::transformVector(Vec3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::inverseAffine() const {
  // Inverse of the 3x3 part by cofactors, then the translation.
  float a = m[0][0], b = m[1][0], c = m[2][0];
  float d = m[0][1], e = m[1][1], f = m[2][1];
  float g = m[0][2], h = m[1][2], i = m[2][2];
  // Cofactors of the first row, used twice: for the determinant and as the first column of the
  // inverse.
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  Mat4 out;
  if (std::fabs(det) < 1e-20f) return out;  // degenerate (zero scale): identity, never NaN
  float inv = 1.0f / det;
  out.m[0][0] = A * inv; out.m[1][0] = -(b * i - c * h) * inv; out.m[2][0] = (b * f - c * e) * inv;
  out.m[0][1] = B * inv; out.m[1][1] = (a * i - c * g) * inv;  out.m[2][1] = -(a * f - c * d) * inv;
  out.m[0][2] = C * inv; out.m[1][2] = -(a * h - b * g) * inv; out.m[2][2] = (a * e - b * d) * inv;
  Vec3 t{m[3][0], m[3][1], m[3][2]};
  // The 3x3 part of the result must be complete here, since it carries the old translation back.
  // With scale 2 and translation 10, the inverse has scale 0.5 and translation -5.
  Vec3 it = out.transformVector(t);
  out.m[3][0] = -it.x; out.m[3][1] = -it.y; out.m[3][2] = -it.z;
  return out;
}

}  // namespace hb::platform
