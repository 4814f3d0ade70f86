/*
 * Pins down the conventions and edge cases of the math functions: axes and turning senses, Euler
 * order and read-back, quaternion blending, vector steps and rounding. The checks are mostly
 * tables of inputs with expected results, compared through three helpers that allow for float
 * error. Rotations are compared by what they do to the basis vectors, since one rotation has two
 * quaternions and many Euler triples. Where a result must be exact, such as a zero for degenerate
 * input, plain equality is used instead. The tests share no state and can run in any order.
 */
#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace cordon::math {
namespace {

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    // Compares the length of the difference, not each component. A NaN anywhere makes the
    // comparison false and so counts as a failure.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation, judged by where the basis lands (q and -q count as equal).
::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected, float tolerance = 1e-4f) {
    // A rotation is linear, so agreeing on three independent axes means agreeing on every vector.
    for (const Vector3& axis : {Right(), Up(), Forward()}) {
        auto result = Near(Rotate(actual, axis), Rotate(expected, axis), tolerance);
        if (!result) return result;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameAngles(const Vector3& actual, const Vector3& expected, float toleranceDeg = 2e-3f) {
    for (int i = 0; i < 3; ++i) {
        // Written as a negated range so that NaN fails as well. The upper end is excluded: a full
        // turn has to read back as 0, not 360.
        if (!(actual[i] >= 0.0f && actual[i] < 360.0f))
            return ::testing::AssertionFailure() << "component " << i << " = " << actual[i] << " outside [0, 360)";
        // Compared around the circle, so 359.999 and 0 differ by 0.001 and pass.
        if (std::fabs(DeltaAngle(actual[i], expected[i])) > toleranceDeg)
            return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                                 << expected.x << ", " << expected.y << ", " << expected.z << ")";
    }
    return ::testing::AssertionSuccess();
}

// The three products follow the cycle right, up, forward. Swapping the two arguments of a cross
// product flips its sign, so this also fixes the argument order.
TEST(MathAxes, CrossIsLeftHandedBasis) {
    EXPECT_TRUE(Near(Cross(Right(), Up()), Forward()));
    EXPECT_TRUE(Near(Cross(Up(), Forward()), Right()));
    EXPECT_TRUE(Near(Cross(Forward(), Right()), Up()));
}

TEST(MathAxes, RotationSensesAndEulerOrder) {
    struct Case {
        Quaternion q;
        Vector3 in, out;
    };
    // The last three rows fix the order. In Euler(90, 90, 0), X first takes up to forward, then Y
    // takes forward to right. With Y first, up would stay put and X would leave it at forward. The
    // zero axis row must give no rotation at all.
    const std::vector<Case> cases = {
        {Euler(0, 90, 0), Forward(), Right()},  // yaw turns +Z toward +X
        {Euler(90, 0, 0), Forward(), -Up()},    // pitch down
        {Euler(0, 0, 90), Right(), Up()},       // roll turns +X toward +Y
        {Euler(0, -90, 0), Forward(), -Right()},
        {Euler(0, 180, 0), Forward(), -Forward()},
        {AngleAxis(90, Up()), Forward(), Right()},
        {AngleAxis(90, {0, 5, 0}), Forward(), Right()},  // axis need not be unit
        {AngleAxis(90, Vector3(0)), Forward(), Forward()},
        // Order: Z first, then X, then Y. Each would differ under another order.
        {Euler(90, 90, 0), Up(), Right()},
        {Euler(0, 90, 90), Right(), Up()},
        {Euler(90, 0, 90), Right(), Forward()},
    };
    // The index goes into the message because a failed row is otherwise hard to tell from its
    // neighbours.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(Near(Rotate(cases[i].q, cases[i].in), cases[i].out)) << "case " << i;
}

TEST(MathEuler, RoundTripsInsideTheCanonicalRange) {
    // Each x here lies less than 90 degrees from level, as 350 or 271 do when counted downward
    // from 360. In that range one rotation has one triple, so the angles themselves can be
    // compared.
    const std::vector<Vector3> table = {
        {0, 0, 0},       {10, 20, 30},  {350, 0, 0},   {45, 200, 300}, {80, 359, 1},
        {300, 120, 240}, {271, 45, 90}, {89, 10, 350}, {0, 0.001f, 0}, {359.5f, 179, 181},
    };
    for (const Vector3& angles : table)
        EXPECT_TRUE(SameAngles(EulerAngles(Euler(angles)), angles)) << angles.x << ", " << angles.y << ", " << angles.z;
}

TEST(MathEuler, OutOfRangeInputReadsBackAsTheSameRotation) {
    const std::vector<Vector3> table = {
        {100, 0, 0}, {-30, -40, -50}, {720, 370, -370}, {180, 0, 0}, {135, 270, 45},
    };
    // These triples need not come back as the same numbers. Pitch 180, for instance, is the same
    // rotation as (0, 180, 180), so the check is on the range and on the rotation.
    for (const Vector3& angles : table) {
        const Vector3 back = EulerAngles(Euler(angles));
        EXPECT_TRUE(SameAngles(back, back));  // range check
        EXPECT_TRUE(SameRotation(Euler(back), Euler(angles))) << angles.x << ", " << angles.y << ", " << angles.z;
    }
    // Pitch 100 goes 10 degrees past straight down. The same pose is reached with pitch 80 after a
    // half turn in both y and z.
    EXPECT_TRUE(SameAngles(EulerAngles(Euler(100, 0, 0)), {80, 180, 180}));
}

TEST(MathEuler, GimbalLockPutsTheTurnIntoY) {
    struct Case {
        Vector3 in, out;
    };
    // At x = 90 the z turn acts as a negative yaw; at x = -90 as a positive one.
    const std::vector<Case> cases = {
        {{90, 30, 40}, {90, 350, 0}},
        {{270, 30, 40}, {270, 70, 0}},
        {{90, 0, 0}, {90, 0, 0}},
        {{-90, 0, 15}, {270, 15, 0}},
    };
    // With z read back as 0, y must carry both turns. At x = 90 that is 30 - 40 = -10, read as
    // 350; at x = 270 it is 30 + 40 = 70.
    for (const Case& c : cases) {
        const Vector3 back = EulerAngles(Euler(c.in));
        // The tolerance is 25 times the default, since angles read back at the lock carry more
        // float error. The rotation check below keeps its usual tolerance.
        EXPECT_TRUE(SameAngles(back, c.out, 0.05f)) << c.in.x << ", " << c.in.y << ", " << c.in.z;
        EXPECT_TRUE(SameRotation(Euler(back), Euler(c.in)));
    }
    // Just off the lock the split between y and z is ill-conditioned, but the
    // rotation must survive.
    EXPECT_TRUE(SameRotation(Euler(EulerAngles(Euler(89.999f, 10, 20))), Euler(89.999f, 10, 20), 1e-3f));
}

TEST(MathLookRotation, ForwardAlongDirectionUpInItsPlane) {
    struct Case {
        Vector3 forward, up;
    };
    // The rows include directions that are not unit length, one almost parallel to up, and an up
    // vector only 0.001 long: its direction counts, not its length.
    const std::vector<Case> cases = {
        {Forward(), Up()},      {Right(), Up()},      {-Forward(), Up()},           {{1, 1, 1}, Up()},
        {{0, -1, 0.01f}, Up()}, {Forward(), Right()}, {{3, 0, -4}, {0, 0.001f, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = LookRotation(c.forward, c.up);
        const Vector3 f = Normalize(c.forward);
        const Vector3 up = Rotate(q, Up());
        // A quaternion that is not unit length would scale what it rotates, or need normalizing by
        // each user.
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(Rotate(q, Forward()), f, 1e-4f));
        EXPECT_NEAR(Dot(up, f), 0.0f, 1e-4f);
        // The cross product points sideways, out of the plane through c.up and f. No component
        // along it means the resulting up lies in that plane.
        EXPECT_NEAR(Dot(up, Cross(c.up, f)), 0.0f, 1e-4f);  // no stray roll
        // An upside-down result would pass the checks above, so the sign is needed too.
        EXPECT_GT(Dot(up, c.up), 0.0f);
    }
    // With one argument, up is the world's up, so looking right is a plain yaw.
    EXPECT_TRUE(SameRotation(LookRotation(Right()), Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(LookRotation(-Forward()), Euler(0, 180, 0)));
    // Looking forward with right as up means turning +Y onto +X. Roll 90 turns +X toward +Y, so
    // this is the opposite turn, 270.
    EXPECT_TRUE(SameRotation(LookRotation(Forward(), Right()), Euler(0, 0, 270)));
}

TEST(MathLookRotation, DegenerateInputs) {
    EXPECT_TRUE(SameRotation(LookRotation(Vector3(0)), Identity()));
    // Too short to have a usable direction, so it is treated like the zero vector and not
    // normalized into +X.
    EXPECT_TRUE(SameRotation(LookRotation({1e-7f, 0, 0}), Identity()));
    // Forward parallel to up: shortest arc from +Z.
    EXPECT_TRUE(SameRotation(LookRotation(Up(), Up()), Euler(270, 0, 0)));
    // Looking straight down is pitch 90, by the sense fixed in RotationSensesAndEulerOrder.
    EXPECT_TRUE(SameRotation(LookRotation(-Up(), Up()), Euler(90, 0, 0)));
    // Without an up direction the roll is undefined, so only the forward direction is checked.
    EXPECT_TRUE(Near(Rotate(LookRotation(Right(), Vector3(0)), Forward()), Right()));
}

TEST(MathFromToRotation, MapsFromOntoTo) {
    // Opposite vectors are the hard rows: their cross product is zero, so it gives no axis to turn
    // about and one has to be chosen. Equal vectors must give no turn.
    const std::vector<std::pair<Vector3, Vector3>> cases = {
        {Forward(), Right()}, {Up(), {1, 2, 3}}, {Forward(), -Forward()}, {Up(), -Up()}, {{1, 1, 0}, {1, 1, 0}},
    };
    // Both sides are normalized because a rotation keeps length and can only match directions.
    for (const auto& [from, to] : cases)
        EXPECT_TRUE(Near(Rotate(FromToRotation(from, to), Normalize(from)), Normalize(to), 1e-4f));
    // Turning forward around keeps it upright.
    EXPECT_TRUE(Near(Rotate(FromToRotation(Forward(), -Forward()), Up()), Up(), 1e-4f));
}

TEST(MathQuaternion, SlerpAndLerp) {
    const Quaternion a = Identity();
    const Quaternion b = Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Slerp(a, b, 0.5f), Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Slerp(a, b, 0.25f), Euler(0, 22.5f, 0)));
    // A factor outside 0 to 1 is clamped to the nearer end, so nothing is extrapolated.
    EXPECT_TRUE(SameRotation(Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Slerp(a, b, -1.0f), a));
    // -b is the same rotation: still the short way.
    EXPECT_TRUE(SameRotation(Slerp(a, -b, 0.5f), Euler(0, 45, 0)));
    // 10 and 350 are 20 degrees apart through zero, so halfway is 0. Averaging the numbers would
    // give 180.
    EXPECT_TRUE(SameRotation(Slerp(Euler(0, 10, 0), Euler(0, 350, 0), 0.5f), Identity()));
    // Equal ends leave an angle of zero, where the usual slerp formula would divide by the sine of
    // zero.
    EXPECT_TRUE(SameRotation(Slerp(b, b, 0.3f), b));
    // At one half, a normalized blend lands on the same rotation as Slerp by symmetry. At other
    // factors the two differ, so 0.3 below is checked for length alone.
    EXPECT_TRUE(SameRotation(Lerp(a, b, 0.5f), Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Lerp(a, -b, 3.0f), b));
    // The straight blend of two unit quaternions is shorter than one, so the result has to be
    // normalized.
    EXPECT_NEAR(glm::length(Lerp(a, b, 0.3f)), 1.0f, 1e-6f);
}

TEST(MathQuaternion, AngleAndRotateTowards) {
    EXPECT_NEAR(Angle(Euler(0, 30, 0), Euler(0, 100, 0)), 70.0f, 1e-3f);
    EXPECT_NEAR(Angle(Identity(), Euler(180, 0, 0)), 180.0f, 1e-3f);
    // Negating a quaternion leaves its rotation unchanged, and the angle has to be exactly 0, not
    // merely small.
    EXPECT_EQ(Angle(Euler(0, 30, 0), -Euler(0, 30, 0)), 0.0f);

    const Quaternion to = Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(RotateTowards(Identity(), to, 30), Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(RotateTowards(Identity(), to, 120), to));  // no overshoot
    // A negative step stays put here, whereas MoveTowards on vectors moves away from its target.
    EXPECT_TRUE(SameRotation(RotateTowards(Identity(), to, -10), Identity()));
    EXPECT_TRUE(SameRotation(RotateTowards(to, to, 5), to));
    // Repeated steps arrive exactly, in ceil(angle / step) steps.
    Quaternion q = Identity();
    int steps = 0;
    // The limit of 100 makes a step that stops short of the target fail the count below instead of
    // looping forever.
    while (Angle(q, to) > 0 && steps < 100) {
        q = RotateTowards(q, to, 25);
        ++steps;
    }
    // The steps reach 25, 50, 75 and then 90, the last one cut to the 15 degrees that remain.
    EXPECT_EQ(steps, 4);
}

TEST(MathQuaternion, InverseAndNormalize) {
    const Quaternion q = Euler(10, 20, 30);
    EXPECT_TRUE(Near(Rotate(Inverse(q), Rotate(q, {1, 2, 3})), {1, 2, 3}, 1e-5f));
    EXPECT_TRUE(SameRotation(Normalize(q * 3.0f), q));
    // A zero quaternion has no direction to keep, so it becomes the identity and not NaN from a
    // division by zero.
    EXPECT_TRUE(SameRotation(Normalize(Quaternion(0, 0, 0, 0)), Identity()));
}

TEST(MathVector, NormalizeZeroesTinyVectors) {
    EXPECT_EQ(Normalize(Vector3(1e-6f, 0, 0)), Vector3(0));
    // A length of 1e-5 still counts as zero, while 2e-5 below keeps its direction, so the cutoff
    // lies between them.
    EXPECT_EQ(Normalize(Vector3(1e-5f, 0, 0)), Vector3(0));
    EXPECT_EQ(Normalize(Vector3(0)), Vector3(0));
    EXPECT_TRUE(Near(Normalize(Vector3(2e-5f, 0, 0)), Right()));
    EXPECT_TRUE(Near(Normalize(Vector3(3, 4, 0)), {0.6f, 0.8f, 0}));
}

TEST(MathVector, Angles) {
    EXPECT_NEAR(Angle(Forward(), Right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Angle(Forward(), -Forward()), 180.0f, 1e-4f);
    EXPECT_NEAR(Angle({2, 0, 0}, {1, 1, 0}), 45.0f, 1e-4f);
    // Small angles stay accurate; float arithmetic reads this one 2% low.
    EXPECT_NEAR(Angle(Right(), {1, 0.001f, 0}), 0.0572958f, 1e-5f);
    EXPECT_EQ(Angle(Vector3(0), Right()), 0.0f);
    // The vectors are perpendicular, but too short for their directions to count, so the answer is
    // 0 and not 90.
    EXPECT_EQ(Angle({1e-8f, 0, 0}, {0, 1e-8f, 0}), 0.0f);
    EXPECT_NEAR(SignedAngle(Forward(), Right(), Up()), 90.0f, 1e-4f);
    // The sign follows the turn about the given axis. Yaw takes forward to right, so the way back
    // is negative.
    EXPECT_NEAR(SignedAngle(Right(), Forward(), Up()), -90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(Forward(), -Up(), Right()), 90.0f, 1e-4f);  // pitch down is +
}

TEST(MathVector, StepsAndProjections) {
    EXPECT_TRUE(Near(MoveTowards(Vector3(0), {10, 0, 0}, 3), {3, 0, 0}));
    // The target is 5 away and the step is 10, so the move ends on the target.
    EXPECT_TRUE(Near(MoveTowards(Vector3(0), {0, 3, 4}, 10), {0, 3, 4}));
    // A negative step moves straight away from the target.
    EXPECT_TRUE(Near(MoveTowards(Vector3(0), {10, 0, 0}, -1), {-1, 0, 0}));
    EXPECT_TRUE(Near(Lerp(Vector3(0), {10, 0, 0}, 1.5f), {10, 0, 0}));
    EXPECT_TRUE(Near(Lerp(Vector3(0), {10, 0, 0}, 0.25f), {2.5f, 0, 0}));
    // The normal has length 5, and the result still loses exactly its y part, so the normal need
    // not be unit.
    EXPECT_TRUE(Near(ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
    // A zero normal defines no plane, so the vector comes back unchanged.
    EXPECT_TRUE(Near(ProjectOnPlane({1, 2, 3}, Vector3(0)), {1, 2, 3}));
    EXPECT_FLOAT_EQ(Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
}

TEST(MathScalar, InterpolationAndClamps) {
    // Equal ends would divide by zero, so the result is fixed at 0 whatever the value.
    EXPECT_EQ(InverseLerp(3, 3, 7), 0.0f);
    EXPECT_FLOAT_EQ(InverseLerp(0, 10, 5), 0.5f);
    // The ends may run downward: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_FLOAT_EQ(InverseLerp(10, 0, 2.5f), 0.75f);
    EXPECT_EQ(InverseLerp(0, 10, 20), 1.0f);
    EXPECT_EQ(LerpFloat(2, 4, -1), 2.0f);
    EXPECT_FLOAT_EQ(LerpFloat(2, 4, 0.5f), 3.0f);
    EXPECT_EQ(Clamp(5, 0, 3), 3.0f);
    EXPECT_EQ(Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(MoveTowardsFloat(0, 10, 4), 4.0f);
    EXPECT_EQ(MoveTowardsFloat(10, 0, 4), 6.0f);
    // The step of 4 is longer than the gap of 1, so it stops at the target.
    EXPECT_EQ(MoveTowardsFloat(0, 1, 4), 1.0f);
}

TEST(MathScalar, AngleWrapping) {
    struct Case {
        float current, target, delta;
    };
    // Results lie above -180 and up to 180. Exactly half a turn gives +180 in both directions, and
    // -540 from 0 is also half a turn once whole turns are removed.
    const std::vector<Case> cases = {
        {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {180, 0, 180},  {0, 190, -170},
        {720, 30, 30},  {-30, 30, 60}, {45, 45, 0},   {0, -540, 180},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << " -> " << c.target;

    // A negative value wraps up into the range, where a plain fmod would return -10.
    EXPECT_FLOAT_EQ(Repeat(-10, 360), 350.0f);
    EXPECT_FLOAT_EQ(Repeat(370, 360), 10.0f);
    // Three whole lengths leave 0, not 2.5: the upper end is outside the range.
    EXPECT_FLOAT_EQ(Repeat(7.5f, 2.5f), 0.0f);

    EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 5), 355.0f);  // through 360, not back
    EXPECT_FLOAT_EQ(MoveTowardsAngle(10, 350, 5), 5.0f);
    // The gap through 360 is 20, less than the step, so the result is the target as passed in, not
    // 370.
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 30), 10.0f);
}

TEST(MathScalar, RoundHalfEven) {
    struct Case {
        double in, out;
    };
    // Ties go to the even neighbour. The value just under 0.5 catches rounding by adding 0.5 and
    // flooring: that sum rounds to 1.0 in a double. Adding 0.5 to 2^52 + 1 would likewise end on
    // the next even number.
    const std::vector<Case> cases = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-1.5, -2},
        {-2.5, -2},
        {2.6, 3},
        {-2.6, -3},
        {2.4, 2},
        {0.49999999999999994, 0},
        {1e16 + 2, 1e16 + 2},
        {4503599627370497.0, 4503599627370497.0},  // 2^52 + 1: no fraction left
    };
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
    // Zero and minus zero compare equal, so the sign of the result has to be tested on its own.
    EXPECT_TRUE(std::signbit(RoundHalfEven(-0.5)));
    EXPECT_TRUE(std::signbit(RoundHalfEven(-0.2)));
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));

    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(3.5f), 4);
    EXPECT_EQ(RoundToInt(-3.5f), -4);
    EXPECT_EQ(RoundToInt(-0.5f), 0);
    // Converting a float outside int's range is undefined in C++, so the value must be held to the
    // limits before the conversion. NaN has no nearest limit and gives 0.
    EXPECT_EQ(RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace cordon::math
