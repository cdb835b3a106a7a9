/*
 * Shadows are projected onto the collision shapes of a small test world, and the triangles that
 * come out are measured. Project is tested directly for area, height and the limit of its output.
 * The tests of stored shadows look into shadows::gShadows to see what the cache and the frame's
 * list hold. Time passes only when a test moves the game clock and calls UpdateCache and
 * UpdateTimed itself, so the order of these calls decides what a cached shadow goes through.
 */
#include "effects/marks/GroundShadows.h"
#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "effects/TimeCycle.h"
#include "effects/marks/GroundShadowsState.h"
#include "sample/writers/CollisionWriter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using sample::CollisionShape;

/// A street in an empty world, the camera above it, and the shadow tables empty.
class GroundShadows : public testing::Test {
protected:
    GroundShadows() {
        CFrameTimer::gameTime = 50000;
        gCamera.m_renderPosition = {0.0f, 0.0f, 10.0f};
        CGroundShadows::Init();
        shadows::gShadows.frameCount = 0; // The frame's list empties only when it is drawn.
    }
    ~GroundShadows() override {
        // The tables are static, so shadows left in them would be seen by the next test.
        CGroundShadows::Init();
        CFrameTimer::gameTime = savedTime;
        gCamera.m_renderPosition = savedEye;
    }

    static ShadowShape Square(const CVector& centre, float half) {
        // Front and side are half extents, so the square covers (2 x half) squared: 4 for a half
        // of 1. Depth is how far below the position the shadow still reaches ground.
        return {.texture = nullptr,
                .position = centre,
                .front = {0.0f, half},
                .side = {half, 0.0f},
                .colour = {255, 255, 255, 200},
                .depth = 4.5f};
    }

    std::vector<ShadowVertex> Project(const ShadowShape& shape) {
        std::vector<ShadowVertex> out(kShadowVertexArea);
        // The vector first offers the full room for vertices and is then cut to the number that
        // Project reports, which is 0 when no ground takes the shadow.
        out.resize(CGroundShadows::Project(shape, out));
        return out;
    }

    static float Area(const std::vector<ShadowVertex>& triangles) {
        float area = 0.0f;
        // Three vertices make a triangle, and its area is half the absolute cross product of two
        // edges in x and y, so winding and height do not count. Ground covered twice or left out
        // changes the sum.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const CVector2D a(triangles[i].x, triangles[i].y);
            const CVector2D b(triangles[i + 1].x, triangles[i + 1].y);
            const CVector2D c(triangles[i + 2].x, triangles[i + 2].y);
            area += 0.5f * std::fabs((b - a).x * (c - a).y - (b - a).y * (c - a).x);
        }
        return area;
    }

    test::TestWorld world;
    // Initialised before the constructor's body runs, so this keeps the time from before the
    // fixture changed it. The same holds for savedEye.
    uint32_t savedTime = CFrameTimer::gameTime;
    CVector savedEye = gCamera.GetPosition();
};

} // namespace

// A collision triangle faces up when it runs clockwise seen from above (its normal is (c - a) x (b - a)): only such
// ground takes a shadow, not the underside of a slab wound the other way.
TEST_F(GroundShadows, AShadowLiesOnGroundThatFacesUpOnly) {
    world.AddGround(20.0f);
    world.AddBuilding(CollisionShape()
                          .AddTriangle({30.0f, -2.0f, 0.0f}, {34.0f, -2.0f, 0.0f}, {30.0f, 2.0f, 0.0f})
                          .AddTriangle({34.0f, -2.0f, 0.0f}, {34.0f, 2.0f, 0.0f}, {30.0f, 2.0f, 0.0f}));
    const std::vector<ShadowVertex> shadow = Project(Square({0.0f, 0.0f, 1.0f}, 1.0f));
    ASSERT_FALSE(shadow.empty());
    EXPECT_NEAR(Area(shadow), 4.0f, 1e-3f);
    for (const ShadowVertex& vertex : shadow) {
        // The shadow lies 0.03 above the ground it is projected on.
        EXPECT_NEAR(vertex.z, 0.03f, 1e-5f);
        EXPECT_GE(vertex.u, 0.0f);
        EXPECT_LE(vertex.u, 1.0f);
    }
    // The square lies wholly over the slab, which spans x from 30 to 34. Its first triangle has c
    // - a = (0, 4) and b - a = (4, 0), so the normal's z is 0 x 0 - 4 x 4 = -16 and it faces down.
    EXPECT_TRUE(Project(Square({32.0f, 0.0f, 1.0f}, 1.0f)).empty());
}

TEST_F(GroundShadows, AShadowFollowsAKerbAndASlope) {
    // A road at 0, a kerb at 0.25 from y = 1 on, and a ramp that rises by 1 over x from 10 to 12.
    world.AddBuilding(
        CollisionShape()
            .AddFloor({-5.0f, -5.0f}, {5.0f, 1.0f}, 0.0f)
            .AddFloor({-5.0f, 1.0f}, {5.0f, 5.0f}, 0.25f)
            .AddFloor({5.0f, -5.0f}, {10.0f, 5.0f}, 0.0f)
            .AddQuad({10.0f, -5.0f, 0.0f}, {10.0f, 5.0f, 0.0f}, {12.0f, 5.0f, 1.0f}, {12.0f, -5.0f, 1.0f}));
    // The square is centred on the edge of the kerb, so half of it falls on each level. Its area
    // seen from above must still be 4, with no gap or overlap at the edge.
    const std::vector<ShadowVertex> kerb = Project(Square({0.0f, 1.0f, 1.0f}, 1.0f));
    EXPECT_NEAR(Area(kerb), 4.0f, 1e-3f);
    for (const ShadowVertex& vertex : kerb) {
        // Vertices on the edge itself may belong to either level, so within 1e-4 of y = 1 the
        // height is compared with itself and passes.
        EXPECT_NEAR(vertex.z, vertex.y < 1.0f - 1e-4f ? 0.03f : vertex.y > 1.0f + 1e-4f ? 0.28f : vertex.z, 1e-4f);
    }
    const std::vector<ShadowVertex> ramp = Project(Square({11.0f, 0.0f, 1.5f}, 0.5f));
    EXPECT_NEAR(Area(ramp), 1.0f, 1e-3f);
    for (const ShadowVertex& vertex : ramp) {
        // The ramp rises 0.5 for each unit of x: at x = 11 the ground is at 0.5 and the shadow at
        // 0.53.
        EXPECT_NEAR(vertex.z, 0.5f * (vertex.x - 10.0f) + 0.03f, 1e-3f);
    }
}

TEST_F(GroundShadows, WallsAndBuildingsOutOfReachTakeNoShadow) {
    // Only vertical faces: two sides of a wall.
    world.AddBuilding(CollisionShape()
                          .AddQuad({-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 3.0f}, {-1.0f, 0.0f, 3.0f})
                          .AddQuad({1.0f, 0.1f, 0.0f}, {-1.0f, 0.1f, 0.0f}, {-1.0f, 0.1f, 3.0f}, {1.0f, 0.1f, 3.0f}));
    // Seen from above a vertical face has no area, so it gives no triangles.
    EXPECT_TRUE(Project(Square({0.0f, 0.0f, 1.0f}, 1.0f)).empty());
    // Ground further down than the shadow reaches.
    world.AddBuilding(CollisionShape().AddFloor({20.0f, -5.0f}, {30.0f, 5.0f}, -10.0f));
    // From a height of 1 a depth of 4.5 reaches down to -3.5, well short of the ground at -10.
    EXPECT_TRUE(Project(Square({25.0f, 0.0f, 1.0f}, 1.0f)).empty());
    // A building that refuses ordinary shadows takes only those with the wide filter.
    CBuilding* roof = world.AddBuilding(CollisionShape().AddFloor({40.0f, -5.0f}, {50.0f, 5.0f}, 0.0f));
    roof->flags.Set(EntityFlag::NoShadowsOnto);
    ShadowShape shape = Square({45.0f, 0.0f, 1.0f}, 1.0f);
    EXPECT_TRUE(Project(shape).empty());
    shape.wideFilter = true;
    EXPECT_FALSE(Project(shape).empty());
}

TEST_F(GroundShadows, AProjectionStopsAtTheLastWholePolygonThatFits) {
    // A fine grid of ground: a big shadow over it makes far more than the output holds.
    CollisionShape grid;
    // The grid has 40 x 40 cells of 0.5, and the shadow's 18 x 18 square covers 36 x 36 = 1,296 of
    // them.
    for (int row = -20; row < 20; ++row) {
        for (int column = -20; column < 20; ++column) {
            grid.AddFloor({column * 0.5f, row * 0.5f}, {(column + 1) * 0.5f, (row + 1) * 0.5f}, 0.0f);
        }
    }
    world.AddBuilding(grid);
    // The 16 vertices past the span carry a u of -7, a mark that no projection should overwrite.
    std::vector<ShadowVertex> out(kShadowVertexArea + 16, ShadowVertex{.u = -7.0f});
    const size_t written =
        CGroundShadows::Project(Square({0.0f, 0.0f, 1.0f}, 9.0f), std::span(out).first(kShadowVertexArea));
    // A polygon is written whole or not at all, so some room may be left over at the end; the test
    // allows for less than 3 x 7 = 21 vertices.
    EXPECT_GT(written, kShadowVertexArea - 3 * 7);
    EXPECT_LE(written, kShadowVertexArea);
    EXPECT_EQ(written % 3, 0u);
    EXPECT_EQ(out[kShadowVertexArea].u, -7.0f);
}

TEST_F(GroundShadows, ABloodPoolKeepsItsStrengthThenFadesOverItsLastQuarter) {
    world.AddGround(20.0f);
    ShadowShape pool = Square({2.0f, 0.0f, 0.5f}, 0.5f);
    pool.colour = {200, 40, 40, 240};
    CGroundShadows::AddTimedShadow(pool, 8000);
    const auto stored = [] {
        const auto& cache = shadows::gShadows.cache;
        // Only one shadow is stored in this test, so the first slot with polygons is the pool. If
        // there is none, the result has alpha 0.
        const auto slot = std::find_if(cache.begin(), cache.end(),
                                       [](const shadows::CachedShadow& s) { return s.polygons != nullptr; });
        return slot == cache.end() ? RgbaColour{0, 0, 0, 0} : slot->shape.colour;
    };
    // Elapsed time, and the share of the colour that is left, worked out from 1 + (6000 - t) / 2000.
    const struct {
        uint32_t elapsed;
        float share;
    } kAges[] = {{0, 1.0f}, {5990, 1.0f}, {6000, 1.0f}, {7000, 0.5f}, {7500, 0.25f}, {7990, 0.005f}};
    const uint32_t start = CFrameTimer::gameTime;
    for (const auto& age : kAges) {
        CFrameTimer::gameTime = start + age.elapsed;
        // The cache is swept first, and UpdateTimed then stores the pool again with its new
        // colour. A shadow that is not stored again is lost in a later sweep.
        CGroundShadows::UpdateCache();
        CGroundShadows::UpdateTimed();
        const RgbaColour colour = stored();
        // Colour and alpha fade together: at 7000 ms the share is 1 - 1000 / 2000 = 0.5, which
        // leaves an alpha of 120 and a red of 100.
        EXPECT_NEAR(colour.alpha, 240 * age.share, 1.0f) << age.elapsed;
        EXPECT_NEAR(colour.red, 200 * age.share, 1.0f) << age.elapsed;
    }
    CFrameTimer::gameTime = start + 8000;
    // The slot still counts as stored by the last round, so this sweep keeps it. UpdateTimed no
    // longer stores the expired pool, and the sweep after it empties the slot.
    CGroundShadows::UpdateCache();
    CGroundShadows::UpdateTimed();
    CGroundShadows::UpdateCache();
    EXPECT_EQ(stored().alpha, 0);
}

TEST_F(GroundShadows, ACachedShadowIsProjectedAgainOnlyWhenItsOwnerMoves) {
    world.AddGround(20.0f);
    const ShadowShape shape = Square({0.0f, 0.0f, 1.0f}, 1.0f);
    ASSERT_TRUE(CGroundShadows::StoreShadow(7, shape, {.moveTolerance = 0.5f}));
    const ShadowVertex* first = shadows::gShadows.cache[0].polygons;
    ShadowShape nudged = shape;
    nudged.position.x += 0.3f;
    CGroundShadows::StoreShadow(7, nudged, {.moveTolerance = 0.5f});
    // A move of 0.3 is within the tolerance of 0.5, so the same polygons stay and the stored
    // position remains 0.
    EXPECT_EQ(shadows::gShadows.cache[0].polygons, first);
    EXPECT_EQ(shadows::gShadows.cache[0].shape.position.x, 0.0f);
    // The second step brings the shadow to 0.6 from the stored position, although it is again only
    // 0.3 from the last call. Measured from call to call, a slow owner would leave its shadow
    // behind.
    nudged.position.x += 0.3f;
    CGroundShadows::StoreShadow(7, nudged, {.moveTolerance = 0.5f});
    EXPECT_NEAR(shadows::gShadows.cache[0].shape.position.x, 0.6f, 1e-6f);
    // A frame without a store drops it.
    CGroundShadows::UpdateCache();
    CGroundShadows::UpdateCache();
    EXPECT_EQ(shadows::gShadows.cache[0].polygons, nullptr);
    // Over nothing the store fails and keeps no slot.
    EXPECT_FALSE(CGroundShadows::StoreShadow(8, Square({90.0f, 0.0f, 1.0f}, 1.0f), {}));
    // An owner of 0 marks the slot as free.
    EXPECT_EQ(shadows::gShadows.cache[0].owner, 0u);
}

TEST_F(GroundShadows, AFrameHoldsFortyEightShadows) {
    for (int i = 0; i < 49; ++i) {
        CGroundShadows::StoreLightShadow(Square({static_cast<float>(i), 0.0f, 1.0f}, 1.0f));
    }
    EXPECT_EQ(shadows::gShadows.frameCount, 48);
    // The list keeps the first 48, x from 0 to 47, and the forty-ninth is dropped without
    // overwriting one. No ground is needed, as these shadows are only listed here.
    EXPECT_EQ(shadows::gShadows.frame[47].shape.position.x, 47.0f);
}

TEST_F(GroundShadows, ShadowVectorsPointAwayFromTheSun) {
    const SunShadowVectors vectors = CGroundShadows::CalcShadowVectors({3.0f, 4.0f, 5.0f});
    // |(3, 4)| = 5: front = -(3, 4) x (1 + 1/5) x 0.5, side = (-4, 3) / 5 x 0.5, back = -(3, 4) x 0.5.
    EXPECT_NEAR(vectors.front.x, -1.8f, 1e-5f);
    EXPECT_NEAR(vectors.front.y, -2.4f, 1e-5f);
    // The side vector stands at right angles to the sun's direction, as -4 x 3 + 3 x 4 = 0, and
    // its length is 0.5.
    EXPECT_NEAR(vectors.side.x, -0.4f, 1e-5f);
    EXPECT_NEAR(vectors.side.y, 0.3f, 1e-5f);
    // Back lacks the factor of 1.2 that lengthens front: 3 x 0.5 = 1.5 against 1.8.
    EXPECT_NEAR(vectors.back.x, -1.5f, 1e-5f);
    EXPECT_NEAR(vectors.back.y, -2.0f, 1e-5f);
}
