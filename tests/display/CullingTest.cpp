/*
 * Places spheres and cubes around the planes of a view and compares the three-way result with the
 * expected one. View, object matrix and projection are shared state set through free functions,
 * and each check reads whatever was set last. The fixture therefore sets the view and the
 * projection before each of its tests, which may then replace them. It leaves the object matrix
 * alone, so an object-space test has to set one.
 */
#include "display/Culling.h"
#include "base/Matrix.h"

#include <gtest/gtest.h>

namespace {

using namespace Display;
using enum ECullResult;

struct SphereCase {
    CVector centre;
    float radius = 0.0f;
    ECullResult expected = Outside;
};

// The result is checked twice, as returned and as stored for GetLastSphereCullResult, so the two
// cannot drift apart.
void ExpectSpheres(std::initializer_list<SphereCase> cases, ECullSpace space = ECullSpace::World) {
    for (const SphereCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre.x << ", " << c.centre.y << ", " << c.centre.z);
        EXPECT_EQ(PerformSphereCullCheck(c.centre, c.radius, space), c.expected);
        EXPECT_EQ(GetLastSphereCullResult(), c.expected);
    }
}

ECullResult CheckCube(const CVector& centre, float half, ECullSpace space = ECullSpace::World) {
    const CVector reach(half, half, half);
    return PerformAABoundingBoxCullCheck(centre - reach, centre + reach, space);
}

class Culling : public testing::Test {
protected:
    Culling() {
        SetCullViewMatrix(CMatrix());
        // Tangent 1 and aspect 1 put the side planes where |x| or |y| equals the depth: at z = -50
        // the view ends at 50.
        SetCullPerspective(1.0f, 1.0f, 1.0f, 100.0f);
    }
};

TEST_F(Culling, SpheresAgainstAPerspectiveView) {
    ExpectSpheres({
        {{0, 0, -50}, 1, Inside},
        {{0, 0, -100.5f}, 1, Intersecting},
        {{0, 0, -102}, 1, Outside},
        {{0, 0, -0.5f}, 0.25f, Outside},
        {{50, 0, -50}, 1, Intersecting},
        // The side planes slant at 45 degrees, so a radius of 1 reaches 1.41 across.
        {{-51.3f, 0, -50}, 1, Intersecting},
        {{-51.5f, 0, -50}, 1, Outside},
        {{0, 51.5f, -50}, 1, Outside},
        {{0, -48.5f, -50}, 1, Inside},
    });
}

TEST_F(Culling, AWideViewKeepsSpheresThatItHolds) {
    SetCullPerspective(1.3f, 1.78f, 1.0f, 100.0f);
    EXPECT_NE(PerformSphereCullCheck({0, 0, -10}, 3, ECullSpace::World), Outside);
}

TEST_F(Culling, BoxesAgainstEveryPlane) {
    // The tangent is the vertical one and the aspect widens x: at depth 50 the view ends at y =
    // 0.5 * 50 = 25 and x = 25 * 2 = 50.
    SetCullPerspective(0.5f, 2.0f, 1.0f, 100.0f);
    EXPECT_EQ(CheckCube({0, 0, -50}, 1), Inside);
    EXPECT_EQ(CheckCube({0, 0, -99}, 1), Intersecting) << "touches the far plane from inside";
    for (const CVector& onPlane : {CVector(50, 0, -50), {-50, 0, -50}, {0, 25, -50}, {0, -25, -50}}) {
        EXPECT_EQ(CheckCube(onPlane, 1), Intersecting);
        EXPECT_EQ(CheckCube({onPlane.x * 1.1f, onPlane.y * 1.1f, onPlane.z}, 1), Outside);
        EXPECT_EQ(CheckCube({onPlane.x * 0.9f, onPlane.y * 0.9f, onPlane.z}, 1), Inside);
    }
    EXPECT_EQ(CheckCube({0, 0, -102}, 1), Outside);
    EXPECT_EQ(CheckCube({0, 0, -0.5f}, 0.25f), Outside);
}

TEST_F(Culling, FollowsATurnedAndMovedCamera) {
    // At (1000, 2000, 10), looking along +y with +z up.
    const CMatrix camera({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {1000, 2000, 10});
    // Culling takes the world-to-camera matrix, so the camera's own placement has to be inverted.
    SetCullViewMatrix(camera.InverseOrthonormal());
    ExpectSpheres({{{1000, 2050, 10}, 1, Inside}, {{1000, 1950, 10}, 1, Outside}, {{1000, 2050, 70}, 1, Outside}});
    EXPECT_EQ(CheckCube({1040, 2050, 10}, 1), Inside);
    EXPECT_EQ(CheckCube({1060, 2050, 10}, 1), Outside);
}

TEST_F(Culling, ObjectSpaceFollowsTheObjectAndTheView) {
    // Ten times as large, with its x axis pointing away from the camera.
    SetCullObjectMatrix(CMatrix({0, 0, -10}, {0, 10, 0}, {10, 0, 0}, {0, 0, -50}));
    // With the identity view this cube reaches z = -1, exactly the near plane, and touching counts
    // as Intersecting. The object matrix must not affect it.
    EXPECT_EQ(CheckCube({}, 1), Intersecting) << "a world-space check comes first";
    EXPECT_EQ(CheckCube({}, 1, ECullSpace::Object), Inside);
    EXPECT_EQ(CheckCube({5, 0, 0}, 1, ECullSpace::Object), Intersecting);
    EXPECT_EQ(CheckCube({6.5f, 0, 0}, 1, ECullSpace::Object), Outside);
    // The radius is scaled with the object: x = 5.5 lands at z = -105, and a radius of 10 reaches
    // back to -95, inside the far plane at 100.
    ExpectSpheres({{{5.5f, 0, 0}, 1, Intersecting}, {{6.5f, 0, 0}, 1, Outside}}, ECullSpace::Object);

    // The object now spans depths 40 to 60, so planes kept from the earlier object-space checks
    // would give the wrong answer.
    SetCullPerspective(1.0f, 1.0f, 1.0f, 30.0f);
    EXPECT_EQ(CheckCube({}, 1, ECullSpace::Object), Outside);
}

TEST_F(Culling, OrthographicViewAndBack) {
    SetCullOrthographic(35.0f, 1.0f, 1.0f, 100.0f);
    ExpectSpheres({
        {{17, 17, -2}, 1, Inside},
        {{20, 0, -50}, 3, Intersecting},
        {{20, 20, -50}, 3, Outside},
        {{0, 0, -102}, 3, Intersecting},
        {{0, 0, 3}, 3, Outside},
    });
    EXPECT_EQ(CheckCube({15, 15, -5}, 1), Inside);
    EXPECT_EQ(CheckCube({0, -19, -90}, 1), Outside);

    // The stored projection still holds the fixture's perspective values, because the orthographic
    // call does not overwrite them.
    const CullProjection stored = GetCullProjection();
    SetCullPerspective(stored.tangent, stored.aspect, stored.nearDistance, stored.farDistance);
    ExpectSpheres({{{17, 17, -2}, 1, Outside}, {{40, 0, -50}, 1, Inside}});
}

#ifndef NDEBUG
// Needs a build without NDEBUG. The expected text is the failed condition, so rewording that
// condition breaks this test.
TEST(CullingDeathTest, TheEndMarkerIsNoSpace) {
    EXPECT_DEATH(PerformSphereCullCheck({}, 1.0f, ECullSpace_MAX), "p_space != ECullSpace_MAX");
    EXPECT_DEATH(PerformAABoundingBoxCullCheck({}, {}, ECullSpace_MAX), "p_space != ECullSpace_MAX");
}
#endif

} // namespace
