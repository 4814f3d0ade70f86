#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cordon::math {

namespace {

// Below this length product two directions have no meaningful angle.
constexpr double kEpsilonAngleSqr = 1e-15;
// Quaternions whose dot is within this of 1 are treated as the same rotation;
// acos loses all precision there anyway.
constexpr float kEpsilonSameRotation = 1e-6f;

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float cosTheta = glm::dot(a, b);
    // q and -q are the same rotation; flipping keeps the shorter arc.
    Quaternion end = b;
    if (cosTheta < 0) {
        end = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1 - kEpsilonSameRotation) {
        // sin(theta) ~ 0: the weights below would divide by it.
        return Normalize(a * (1 - t) + end * t);
    }
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize(a * wa + end * wb);
}

// [0, 360), folding the 360 that float rounding of a tiny negative angle gives.
float WrapDegrees(double degrees) {
    float r = Repeat(static_cast<float>(degrees), 360.0f);
    if (r >= 360.0f) r = 0.0f;
    return r + 0.0f;  // turns -0 into +0
}

}  // namespace

Vector3 Normalize(const Vector3& v) {
    const float mag = Magnitude(v);
    if (mag > kEpsilonNormalize) return v / mag;
    return Vector3(0.0f);
}

float Magnitude(const Vector3& v) { return glm::length(v); }

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }

// The usual formula: in a left-handed basis it already yields X x Y = Z, so
// only the reading of "which way is positive" differs from a right-handed one.
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }

float Angle(const Vector3& from, const Vector3& to) {
    // Double throughout: near 0 degrees acos is steep, and float rounding of
    // the squared lengths alone shifts small angles by a few hundredths.
    const glm::dvec3 a(from), b(to);
    const double lenProduct = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (lenProduct < kEpsilonAngleSqr) return 0.0f;
    const double dot = glm::dot(a, b);
    const double cosine = std::clamp(dot / lenProduct, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * (180.0 / 3.14159265358979323846));
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float unsignedAngle = Angle(from, to);
    const float side = Dot(axis, Cross(from, to));
    return side < 0 ? -unsignedAngle : unsignedAngle;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    const Vector3 diff = target - current;
    const float sqrDist = glm::dot(diff, diff);
    if (sqrDist == 0 || (maxDelta >= 0 && sqrDist <= maxDelta * maxDelta)) return target;
    // A negative maxDelta moves away from the target.
    return current + diff / std::sqrt(sqrDist) * maxDelta;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sqrMag = glm::dot(planeNormal, planeNormal);
    if (sqrMag < std::numeric_limits<float>::epsilon()) return v;
    return v - planeNormal * (glm::dot(v, planeNormal) / sqrMag);
}

float Clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

float LerpFloat(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float MoveTowardsFloat(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    // A negative maxDelta moves away from the target.
    return current + (target > current ? maxDelta : -maxDelta);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Returns `target` itself, not its wrapped twin, once within reach.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowardsFloat(current, current + delta, maxDelta);
}

float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

double RoundHalfEven(double v) {
    // Explicit rather than nearbyint, so a changed FP rounding mode cannot leak in.
    if (!std::isfinite(v)) return v;
    const double lower = std::floor(v);
    const double frac = v - lower;  // exact for every double
    double r;
    if (frac < 0.5) {
        r = lower;
    } else if (frac > 0.5) {
        r = lower + 1.0;
    } else {
        r = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    }
    // -0.4 and -0.5 round to -0, keeping the sign as the runtime does.
    return r == 0.0 ? std::copysign(0.0, v) : r;
}

int RoundToInt(float v) {
    const double r = RoundHalfEven(v);
    // Saturate rather than hit the undefined out-of-range conversion; NaN reads 0.
    if (std::isnan(r)) return 0;
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// glm's angle-axis is the right-handed formula; read in our left-handed basis
// it gives exactly the engine's senses: +Y turns +Z to +X, +X turns +Z to -Y,
// +Z turns +X to +Y.
Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 unit = Normalize(axis);
    if (unit == Vector3(0.0f)) return Identity();
    return glm::angleAxis(degrees * kDeg2Rad, unit);
}

Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, Up()) * AngleAxis(x, Right()) * AngleAxis(z, Forward());
}

Vector3 EulerAngles(const Quaternion& q) {
    // Work in double from the rotation matrix R = Ry * Rx * Rz, whose entries
    // give: R12 = -sin x, R10 = cos x sin z, R11 = cos x cos z,
    // R02 = sin y cos x, R22 = cos y cos x.
    const double len = std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (len == 0) return Vector3(0.0f);
    const double w = q.w / len, x = q.x / len, y = q.y / len, z = q.z / len;
    const double r12 = 2 * (y * z - w * x);
    const double r10 = 2 * (x * y + w * z);
    const double r11 = 1 - 2 * (x * x + z * z);
    const double cosX = std::hypot(r10, r11);
    const double kRad2DegD = 180.0 / 3.14159265358979323846;
    const double ax = std::atan2(-r12, cosX) * kRad2DegD;

    double ay, az;
    // Gimbal lock (x = +-90): y and z turn about the same world axis, so only
    // their sum is defined. All of it goes to y; read it from R's first column,
    // which with z = 0 is (cos y, 0, -sin y).
    if (cosX < 1e-5) {
        const double r00 = 1 - 2 * (y * y + z * z);
        const double r20 = 2 * (x * z - w * y);
        ay = std::atan2(-r20, r00) * kRad2DegD;
        az = 0;
    } else {
        const double r02 = 2 * (x * z + w * y);
        const double r22 = 1 - 2 * (x * x + y * y);
        ay = std::atan2(r02, r22) * kRad2DegD;
        az = std::atan2(r10, r11) * kRad2DegD;
    }
    return {WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az)};
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Normalize(from);
    const Vector3 b = Normalize(to);
    if (a == Vector3(0.0f) || b == Vector3(0.0f)) return Identity();
    const float cosine = Dot(a, b);
    if (cosine < -1 + kEpsilonSameRotation) {
        // Opposite: any axis perpendicular to `a` will do. Take the one nearest
        // world up, so a forward turned around stays upright; a vertical `a`
        // flips about Right.
        Vector3 axis = Up() - a * Dot(a, Up());
        if (Dot(axis, axis) < 1e-6f) axis = Right();
        return AngleAxis(180.0f, axis);
    }
    // Half-angle form: (1 + cos, a x b) normalised is the shortest arc.
    const Vector3 c = Cross(a, b);
    return Normalize(Quaternion(1 + cosine, c.x, c.y, c.z));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Normalize(forward);
    if (f == Vector3(0.0f)) return Identity();
    const Vector3 right = Cross(up, f);
    // Up parallel to forward (sin < 1e-5, or up zero) leaves the roll undefined.
    if (Dot(right, right) <= 1e-10f * Dot(up, up)) return FromToRotation(Forward(), f);
    // glm's normalize, not ours: a short `up` gives a short but valid `right`.
    const Vector3 r = glm::normalize(right);
    const Vector3 u = Cross(f, r);
    return Normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    const float s = Clamp01(t);
    const Quaternion end = glm::dot(a, b) < 0 ? -b : b;
    return Normalize(a * (1 - s) + end * s);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0) return to;
    // Clamped at 0 as well: a negative step stays at `from` instead of turning away.
    return SlerpUnclamped(from, to, Clamp01(maxDegrees / angle));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    const float dot = std::fabs(glm::dot(a, b));
    if (dot > 1 - kEpsilonSameRotation) return 0.0f;
    return std::acos(std::min(dot, 1.0f)) * 2.0f * kRad2Deg;
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

Quaternion Normalize(const Quaternion& q) {
    const float len = glm::length(q);
    if (len < std::numeric_limits<float>::epsilon()) return Identity();
    return q / len;
}

Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

}  // namespace cordon::math
