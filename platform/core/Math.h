#pragma once
// Vector and rotation maths in the conventions the game's numbers assume:
// Y up, left-handed (X right, Y up, Z forward), angles in degrees, Euler
// angles applied Z first, then X, then Y (q = Y * X * Z) and read back in
// [0, 360). glm does the arithmetic; only conventions live here.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cordon {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // careful: glm's constructor order is (w, x, y, z)

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace math {

inline constexpr float kEpsilonNormalize = 1e-5f;
inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

inline Vector3 Up() { return {0, 1, 0}; }
inline Vector3 Forward() { return {0, 0, 1}; }
inline Vector3 Right() { return {1, 0, 0}; }
inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

// Unit vector, or zero when the length is not above kEpsilonNormalize.
Vector3 Normalize(const Vector3& v);
float Magnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
// Left-handed cross product: Cross(Right, Up) == Forward.
Vector3 Cross(const Vector3& a, const Vector3& b);
// Angle in degrees between two directions, 0..180; 0 when either is (near) zero.
float Angle(const Vector3& from, const Vector3& to);
// Signed angle from `from` to `to` around `axis`, -180..180.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped to [0, 1]
// Steps at most maxDelta toward target without overshoot; a negative maxDelta
// moves away. Same for the float and angle forms.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float LerpFloat(float a, float b, float t);  // t clamped to [0, 1]
// Clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);
float MoveTowardsFloat(float current, float target, float maxDelta);
// Shortest difference between two angles in degrees, -180..180.
float DeltaAngle(float current, float target);
float MoveTowardsAngle(float current, float target, float maxDelta);
// t wrapped into [0, length], e.g. Repeat(-10, 360) == 350.
float Repeat(float t, float length);
// Rounds half to even (banker's rounding), as the runtime's Math.Round does.
double RoundHalfEven(double v);
int RoundToInt(float v);  // half to even

// Euler angles in degrees, applied Z, then X, then Y.
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
// The inverse of Euler: each component in [0, 360). At x = 90 or 270 only
// y and z together are defined: all of the turn is reported in y, z = 0.
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Shortest-arc rotation taking direction `from` onto `to`; identity if either
// is zero; opposite directions turn 180 degrees about the perpendicular
// axis nearest world up (about Right for vertical ones).
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Rotation whose forward (+Z) looks along `forward` with its up near `up`.
// A zero forward gives the identity; an `up` parallel to `forward` gives
// FromToRotation(Forward(), forward).
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up());
// t clamped to [0, 1]; shortest path.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Normalised linear blend, shortest path, t clamped: cheaper than Slerp, not
// constant speed.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
// Turns at most maxDegrees from `from` toward `to`; a negative step stays put.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
// Degrees, 0..180; rotations closer than about 0.16 degrees read as 0.
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion Inverse(const Quaternion& q);
Quaternion Normalize(const Quaternion& q);
Vector3 Rotate(const Quaternion& q, const Vector3& v);

}  // namespace math
}  // namespace cordon
