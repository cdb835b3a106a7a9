/*
 * Checks conversions, angles, matrices, quaternions, rectangles and colours against values worked
 * out by hand. The helpers at the top compare vectors within a tolerance, build a rotation from an
 * axis and an angle, and interpolate between two rotations. Several tests compute one result by
 * two routes, such as a quaternion and a matrix, so a changed sign or multiplication order in one
 * of them shows up. Edge inputs such as NaN, infinity and zero length have fixed results here that
 * callers may depend on.
 */
#include "base/Convert.h"
#include "base/MathUtil.h"
#include "base/Matrix.h"
#include "base/Quat.h"
#include "base/Rect2D.h"
#include "base/RgbaColour.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

void ExpectNear(const CVector& actual, const CVector& expected) {
    // A NaN in either vector fails as well, because the comparison with it is false.
    EXPECT_LT(Distance(actual, expected), 1e-5f) << actual.x << ", " << actual.y << ", " << actual.z;
}

CQuat Turn(const CVector& axis, float angle) {
    CQuat rotation;
    // SetFromAxisAngle gets a unit axis, so callers may write one as {1, 2, 3}.
    rotation.SetFromAxisAngle(axis.Normalised(), angle);
    return rotation;
}

CQuat Between(const CQuat& from, const CQuat& to, float t) {
    float angle = 0.0f;
    float factor = 0.0f;
    // Slerp needs the angle and factor worked out here for the same pair of rotations.
    CQuat::AngleBetween(from, to, angle, factor);
    CQuat result;
    result.Slerp(from, to, angle, factor, t);
    return result;
}

TEST(Convert, SaturatesInsteadOfOverflowing) {
    EXPECT_EQ(SaturatingCast<int32_t>(-2.9f), -2);
    // This float is 2^31, one more than INT32_MAX, and a plain cast of it would be undefined
    // behaviour.
    EXPECT_EQ(SaturatingCast<int32_t>(2147483648.0f), INT32_MAX);
    EXPECT_EQ(SaturatingCast<int32_t>(-kInfinity), INT32_MIN);
    EXPECT_EQ(SaturatingCast<int32_t>(kNan), 0);
    EXPECT_EQ(SaturatingCast<uint32_t>(-0.5f), 0u);
    EXPECT_EQ(SaturatingCast<uint64_t>(1e30), UINT64_MAX);
    EXPECT_EQ(SaturatingCast<uint8_t>(-3), 0);
    EXPECT_EQ(SaturatingCast<int16_t>(4000000000u), INT16_MAX);
    // The fraction is dropped first, then 257 - 256 = 1.
    EXPECT_EQ(WrappingCast<uint8_t>(257.5f), 1);
}

TEST(Angles, WrapIntoTheHalfOpenRange) {
    // The range includes -180 but not 180: 725 - 720 = 5 and -190 + 360 = 170. Infinity gives 0,
    // whereas NaN stays NaN.
    const std::pair<float, float> degrees[] = {{180, -180}, {-180, -180}, {725, 5}, {-190, 170}, {kInfinity, 0}};
    for (const auto& [angle, wrapped] : degrees) {
        EXPECT_EQ(WrapDegrees(angle), wrapped) << angle;
    }
    // Neighbouring floats at this size lie far more than a full turn apart, so only the bound can
    // be checked.
    EXPECT_LE(std::abs(WrapDegrees(1e30f)), 180.0f);
    EXPECT_TRUE(std::isnan(WrapDegrees(kNan)));

    // Large angles are limited before they are wrapped. Sixteen turns off 100 would leave about
    // -0.531, but the expected value is that of 25 less four turns: 25 - 25.1327 = -0.1327.
    const std::pair<float, float> radians[] = {{1, 1}, {kPi, -kPi}, {-4, 2.2831855f}, {100, -0.1327419f}};
    for (const auto& [angle, wrapped] : radians) {
        EXPECT_NEAR(WrapRadiansClamped(angle), wrapped, 1e-5f) << angle;
    }
}

TEST(Angles, OctantsRunClockwiseAndAreCentredOnTheirDirection) {
    for (int octant = 0; octant < 8; ++octant) {
        // A sector reaches 22.5 degrees to either side of its direction, so 22 is still just
        // inside.
        for (const float offCentre : {-22.0f, 0.0f, 22.0f}) {
            const float bearing = DegToRad(45.0f * static_cast<float>(octant) + offCentre);
            EXPECT_EQ(HeadingOctant(std::sin(bearing), std::cos(bearing)), octant) << offCentre;
        }
    }
    EXPECT_NEAR(HeadingDegBetween(0, 0, 1, 0), 90.0f, 1e-4f);
    // Zero degrees points along negative y here, unlike octant 0 above, which points along
    // positive y.
    EXPECT_EQ(HeadingDegBetween(0, 0, 0, -1), 0.0f);
}

TEST(Quadratic, GivesTheSmallerRootFirstOrNone) {
    float first = 0.0f;
    float second = 0.0f;
    // The discriminant is 9 - 8 = 1, so the roots are (3 - 1) / 2 and (3 + 1) / 2.
    ASSERT_TRUE(QuadraticRoots(first, second, 1, -3, 2));
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(second, 2.0f);
    EXPECT_FALSE(QuadraticRoots(first, second, 1, 0, 1));
    // A NaN discriminant must count as having no root.
    EXPECT_FALSE(QuadraticRoots(first, second, kNan, 0, 1));
}

TEST(Matrix, ComposesInnerFirstAndInverts) {
    CMatrix parent = CMatrix::Translation({10, 0, 0});
    parent.SetRotateZKeepPosition(kHalfPi);
    ExpectNear(parent.forward, {-1, 0, 0});
    ExpectNear(parent.forward, DirectionOfHeading(kHalfPi));

    // A quarter turn about x lifts (0, 1, 0) to (0, 0, 1); the child's offset then turns with the parent.
    const CMatrix placed = parent * CMatrix::Translation({2, 0, 0}) * CMatrix::RotationX(kHalfPi);
    // Step by step: (0, 1, 0) is turned to (0, 0, 1), moved to (2, 0, 1), turned by the parent to
    // (0, 2, 1) and moved to (10, 2, 1).
    ExpectNear(placed.TransformPoint({0, 1, 0}), {10, 2, 1});
    ExpectNear(placed.InverseTransformPoint({10, 2, 1}), {0, 1, 0});
    ExpectNear(placed.InverseOrthonormal().TransformPoint({10, 2, 1}), {0, 1, 0});
    ExpectNear(RotateVectorByTranspose({0, 0, 1}, placed), {0, 1, 0});
    // Scaled axes are no longer of unit length, so this takes the general inverse. The point comes
    // back as y = 1 / 4.
    ExpectNear((placed * CMatrix::Scaling(2, 4, 8)).Inverse().TransformPoint({10, 2, 1}), {0, 0.25f, 0});
    ExpectNear(CMatrix::RotationY(kHalfPi).RotateVector({0, 0, 1}), {1, 0, 0});
}

TEST(Matrix, TurningAboutTheVerticalReplacesTheAxesAndNothingElse) {
    CMatrix placement({2, 3, 4, 5}, {6, 7, 8, 9}, {1, 2, 3, 4}, {10, 20, 30, 1});
    placement.SetRotateZKeepPosition(0.0f);
    // Vectors compare by x, y and z, so the fourth components are checked one by one.
    EXPECT_EQ(placement.right, CVector(1, 0, 0));
    EXPECT_EQ(placement.forward, CVector(0, 1, 0));
    EXPECT_EQ(placement.up, CVector(0, 0, 1));
    EXPECT_EQ(placement.position, CVector(10, 20, 30));
    EXPECT_EQ((std::array{placement.right.w, placement.forward.w, placement.up.w, placement.position.w}),
              (std::array{5.0f, 9.0f, 4.0f, 1.0f}));
}

TEST(Matrix, OrthonormalisingKeepsTheForwardDirection) {
    // The old up vector has no influence: up is rebuilt from right and forward, (2, 0.5, 0) x (0,
    // 1, 0) = (0, 0, 2), and right then from forward and up. Deriving right from the old up would
    // give a slanted (1, 0, -1).
    CMatrix skewed({2, 0.5f, 0}, {0, 3, 0}, {1, 1, 1}, {});
    skewed.Orthonormalise();
    ExpectNear(skewed.right, {1, 0, 0});
    ExpectNear(skewed.forward, {0, 1, 0});
    ExpectNear(skewed.up, {0, 0, 1});
}

TEST(Matrix, AttachmentSurvivesAssignmentAndSparesTheFourthColumn) {
    std::array<float, 16> platform = {1, 0, 0, 91, 0, 1, 0, 92, 0, 0, 1, 93, 4, 5, 6, 94};
    CMatrix placement;
    placement.Attach(static_cast<float*>(std::calloc(16, sizeof(float))), true); // Leaks unless the next one frees it.
    placement.Attach(platform.data());
    EXPECT_EQ(placement.position, CVector(4, 5, 6));
    // A copy takes the values but not the attachment, so two matrices never share one attached
    // block this way.
    EXPECT_EQ(CMatrix(placement).GetAttached(), nullptr);

    placement = CMatrix({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {7, 8, 9});
    // Assignment changes the matrix and leaves it attached; this call carries the values to the
    // array. The fourth float of each row, 91 to 94, must survive it.
    placement.WriteAttached();
    EXPECT_EQ(platform, (std::array<float, 16>{0, 1, 0, 91, -1, 0, 0, 92, 0, 0, 1, 93, 7, 8, 9, 94}));
}

TEST(Quat, AgreesWithMatrices) {
    // GetMatrix replaces the axes only, so the position set here has to remain.
    CMatrix matrix = CMatrix::Translation({1, 2, 3});
    Turn({0, 0, 1}, kHalfPi).GetMatrix(matrix);
    ExpectNear(matrix.right, {0, 1, 0});
    EXPECT_EQ(matrix.position, CVector(1, 2, 3));

    (Turn({0, 0, 1}, 0.7f) * Turn({1, 0, 0}, 0.3f) * Turn({0, 1, 0}, -1.1f)).GetMatrix(matrix);
    ExpectNear(matrix.RotateVector({1, 2, 3}), CMatrix::Rotation(0.3f, -1.1f, 0.7f).RotateVector({1, 2, 3}));

    // One case for each component being the largest.
    for (const CQuat& rotation :
         {Turn({1, 2, 3}, 0.5f), Turn({5, 1, 2}, 3.0f), Turn({1, 5, 2}, 3.0f), Turn({1, 2, 5}, 3.0f)}) {
        rotation.GetMatrix(matrix);
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
        // An angle of 3 makes w small, about 0.07, which lets an axis component be the largest.
        EXPECT_NEAR(std::abs(CQuat::FromMatrix(matrix).Dot(rotation)), 1.0f, 1e-5f);
    }
}

TEST(Quat, SlerpTakesTheShorterArcAndNeverGivesNan) {
    const CVector up(0, 0, 1);
    EXPECT_NEAR(Between({}, Turn(up, 2.0f), 0.25f).Dot(Turn(up, 0.5f)), 1.0f, 1e-5f);
    // The long way round is about 4.28 radians, so the path runs 2 radians backwards and its
    // middle is at -1.
    EXPECT_NEAR(Between({}, Turn(up, kTwoPi - 2.0f), 0.5f).Dot(Turn(up, -1.0f)), 1.0f, 1e-5f);
    // The angle between these is zero, where dividing by its sine would give NaN. The next line
    // does the same with the identity's negative.
    EXPECT_EQ(Between({}, {}, 0.5f), CQuat());
    EXPECT_EQ(Between({}, {0, 0, 0, -1}, 0.5f), CQuat());

    CQuat zero(0, 0, 0, 0);
    zero.Normalise();
    EXPECT_EQ(zero, CQuat());
}

TEST(Rect, GrowsFromEmptyAroundPoints) {
    CRect2D bounds;
    // An empty rectangle must let the first point set all four edges, even a point that does not
    // lie around the origin.
    bounds.SetEmpty();
    EXPECT_FALSE(bounds.Contains(0, 0));
    bounds.Include(5, -2);
    bounds.Include(-1, 7);
    EXPECT_EQ(bounds, CRect2D(-1, -2, 5, 7));
    EXPECT_EQ(bounds.bottom, 7.0f);
}

TEST(Colour, ConvertsToAndFromHsv) {
    // One hue from each 60 degree sector. Channels are cut, not rounded, so 127.5 becomes 127, and
    // the alpha of 9 must come through unchanged.
    const std::pair<CVector, RgbaColour> cases[] = {
        {{0, 1, 1}, {255, 0, 0, 9}},     {{90, 1, 1}, {127, 255, 0, 9}},  {{150, 1, 1}, {0, 255, 127, 9}},
        {{210, 1, 1}, {0, 127, 255, 9}}, {{270, 1, 1}, {127, 0, 255, 9}}, {{300, 0.5f, 1}, {255, 127, 255, 9}},
    };
    for (const auto& [hsv, rgb] : cases) {
        RgbaColour colour(0, 0, 0, 9);
        colour.FromHsv(hsv);
        EXPECT_EQ(colour, rgb) << hsv.x;
        // The cut to 127 shifts the way back a little, hence the tolerances.
        EXPECT_NEAR(rgb.ToHsv().x, hsv.x, 0.5f);
        EXPECT_NEAR(rgb.ToHsv().y, hsv.y, 0.01f);
    }
    RgbaColour pastTheCircle;
    pastTheCircle.FromHsv({360, 1, 1});
    EXPECT_EQ(pastTheCircle, RgbaColour(255, 0, 255, 0)) << "a hue of 360 falls into the last sector";

    // Black reports a hue of -1 and any other grey NaN, so callers must check before they use x as
    // an angle.
    EXPECT_EQ(RgbaColour(0, 0, 0).ToHsv(), CVector(-1, 0, 0));
    const CVector grey = RgbaColour(51, 51, 51).ToHsv();
    EXPECT_TRUE(std::isnan(grey.x)) << "a grey has no hue";
    EXPECT_EQ(grey.y, 0.0f);
    EXPECT_FLOAT_EQ(grey.z, 0.2f);
}

} // namespace
