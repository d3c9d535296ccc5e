#pragma once
// Small maths helpers in the engine's conventions: angles in degrees where
// game code uses them, y up, forward = +z, right = +x.
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + Sign(target - cur) * maxDelta;
}
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Angle wrapped into [-180, 180).
inline float WrapAngle(float deg) {
  deg = std::fmod(deg + 180.0f, 360.0f);
  if (deg < 0) deg += 360.0f;
  return deg - 180.0f;
}
inline float DeltaAngle(float from, float to) { return WrapAngle(to - from); }
}  // namespace Mathf

namespace Quat {
// Rotation from Euler angles in degrees, applied z, then x, then y.
inline glm::quat Euler(float xDeg, float yDeg, float zDeg) {
  glm::quat qx = glm::angleAxis(xDeg * Mathf::Deg2Rad, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(yDeg * Mathf::Deg2Rad, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(zDeg * Mathf::Deg2Rad, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}
inline glm::quat Euler(const glm::vec3& deg) { return Euler(deg.x, deg.y, deg.z); }
inline glm::quat AngleAxis(float deg, const glm::vec3& axis) {
  return glm::angleAxis(deg * Mathf::Deg2Rad, glm::normalize(axis));
}
// Rotation that turns +z toward `forward` with +y as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// Euler angles in degrees (inverse of Euler), each in [0, 360).
glm::vec3 ToEuler(const glm::quat& q);
}  // namespace Quat
