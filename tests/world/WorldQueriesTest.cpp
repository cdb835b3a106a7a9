/*
 * Checks the grid's line, sphere, range, height and path queries, partly against a plain loop over
 * the scenery and partly against small scenes worked out by hand. The loop calls the collision
 * tests directly and knows nothing of sectors, so a disagreement points at the way the grid picks
 * its candidates. The fixture's contact and hit are reused from one query to the next, so each
 * query has to set hit afresh, also on a miss.
 */
#include "base/Random.h"
#include "support/TestWorld.h"
#include "world/Pools.h"
#include "world/collision/CollisionTests.h"
#include "world/objects/Object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using sample::CollisionShape;

// Names the same kinds of entity that AllScenery gathers. The two must change together, or the
// comparisons below no longer cover the same set.
constexpr CWorldFilter kScenery = {.buildings = true, .dummies = true};

class WorldQueries : public testing::Test {
protected:
    // Reads the pools, not the sector lists, so an entity the grid failed to link is still in the
    // result.
    static std::vector<CEntity*> AllScenery() {
        std::vector<CEntity*> all;
        for (CEntity* building : *CPools::BuildingPool) {
            all.push_back(building);
        }
        for (CEntity* dummy : *CPools::DummyPool) {
            all.push_back(dummy);
        }
        return all;
    }
    static CVector InTown() { return {Random_Between(-130, 130), Random_Between(-130, 130), Random_Between(-1, 14)}; }
    CObject* AddObject(int model, const CVector& position) { return world.Place(new CObject, model, position); }

    test::TestWorld world;
    CCollisionContact contact;
    CEntity* hit = nullptr;
};

} // namespace

TEST_F(WorldQueries, SegmentsAgreeWithATestOfEveryEntity) {
    world.AddStreets();
    const std::vector<CEntity*> all = AllScenery();
    int blocked = 0;
    for (int i = 0; i < 3000; ++i) {
        CCollisionLine line = {InTown(), InTown()};
        // Every other line is cut to a tenth, so that both short lines and ones that cross many
        // sectors are tried.
        if (i % 2 == 0) {
            line.end = line.start + (line.end - line.start) * 0.1f;
        }
        // Makes some lines run exactly along an axis, with no change in x for even i and none in y
        // for odd i: 14 keeps x, 7 keeps y. A walk through sectors must not divide by that zero.
        if (i % 7 == 0) {
            line.end[i % 2] = line.start[i % 2];
        }
        bool touches = false;
        // The nearest hit is kept as a fraction of the line, so 1 is its end and stands for no hit
        // yet. The value carries over from entity to entity, and only a nearer hit replaces it.
        float best = 1;
        CCollisionContact expected;
        for (const CEntity* entity : all) {
            touches |= CCollisionTests::LineHitsModel(line, entity->matrix, entity->GetColModel());
            CCollisionTests::LineModelNearestHit(line, entity->matrix, entity->GetColModel(), expected, best);
        }
        ASSERT_EQ(CWorldGrid::TestLineOfSight(line.start, line.end, kScenery), !touches) << i;
        ASSERT_EQ(CWorldGrid::FindFirstHitOnLine(line.start, line.end, contact, hit, kScenery), best < 1) << i;
        // Points are compared, not entities, because two entities may be hit at the same spot.
        ASSERT_TRUE(hit == nullptr || Distance(contact.point, expected.point) < 1e-3f) << i;
        blocked += touches;
    }
    // Between a fifth and four fifths of the lines must be blocked, otherwise agreement would say
    // little about one of the two answers.
    EXPECT_GT(blocked, 600);
    EXPECT_LT(blocked, 2400);
}

TEST_F(WorldQueries, SpheresAndRangesAgreeWithATestOfEveryEntity) {
    world.AddStreets();
    const std::vector<CEntity*> all = AllScenery();
    // The object only lends its collision model. It is neither in the list made above nor covered
    // by kScenery, so its place at the origin changes no result.
    const CCollisionModel& ball = AddObject(world.AddModel(CollisionShape().AddSphere({}, 1)), {})->GetColModel();
    // Room for every entity, so the counts below are not cut short by a full buffer.
    std::vector<CEntity*> found(all.size());
    int touching = 0;
    for (int i = 0; i < 2000; ++i) {
        const CVector centre = InTown();
        const float radius = Random_Between(0, 60);
        bool touches = false;
        int inRange = 0;
        for (const CEntity* entity : all) {
            // Fresh for each entity, so contacts with earlier ones cannot use up its room.
            CContactBuffer contacts;
            // Counts positions strictly inside the radius and leaves height out, to match
            // horizontalOnly below.
            inRange += Distance2D(entity->GetPosition(), centre) < radius;
            touches |= entity->BoundingSphereNearPoint(centre, 1) &&
                       CCollisionTests::ModelVsModel(CMatrix::Translation(centre), ball, entity->matrix,
                                                     entity->GetColModel(), contacts) > 0;
        }
        ASSERT_EQ(CWorldGrid::FindEntityTouchingSphere(centre, 1, nullptr, kScenery) != nullptr, touches) << i;
        ASSERT_EQ(CWorldGrid::CollectEntitiesNearPoint(
                      centre, radius, {.buildings = true, .dummies = true, .horizontalOnly = true}, found),
                  inRange);
        touching += touches;
    }
    EXPECT_GT(touching, 200);
}

TEST_F(WorldQueries, HeightsHaveTheirOwnDefaultsOverNothing) {
    // Starts as true so that the query has to write false itself.
    bool found = true;
    EXPECT_EQ(CWorldGrid::GroundHeightAt(5, 5), 20);
    EXPECT_EQ(CWorldGrid::GroundHeightBelow({5, 5, 5}, &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(CWorldGrid::CeilingHeightAbove({5, 5, 5}), 20);

    world.AddGround(50, {0, 0, 2});
    world.AddBlock({0, 0, 8}, {10, 10, 9}, SurfaceKind::Glass);
    // The glass slab lies between 8 and 9 above ground at 2. Looking down from the top gives 9,
    // looking down from 5 gives 2, and looking up from 5 gives 8.
    EXPECT_NEAR(CWorldGrid::GroundHeightAt(5, 4), 9, 1e-3f);
    EXPECT_NEAR(CWorldGrid::GroundHeightBelow({5, 4, 5}, &found), 2, 1e-3f);
    EXPECT_TRUE(found);
    EXPECT_NEAR(CWorldGrid::CeilingHeightAbove({5, 4, 5}), 8, 1e-3f);
    ASSERT_TRUE(
        CWorldGrid::ProbeVertical({5, 4, 20}, 0, contact, hit, {.buildings = true, .ignoreGlassAndMesh = true}));
    EXPECT_EQ(contact.surfaceB, SurfaceKind::Road);
}

TEST_F(WorldQueries, OptionsLeaveOutWhatTheyName) {
    CObject* pole = AddObject(world.AddModel(CollisionShape().AddSphere({}, 1)), {10, 10, 0});
    // Returns true when the filter lets the pole interrupt the line from x 5 to 15, and requires
    // the sphere query to agree. The pole covers x 9 to 11, so both queries touch it.
    const auto blocks = [&](const CWorldFilter& filter) {
        const bool inSight = !CWorldGrid::TestLineOfSight({5, 10, 0}, {15, 10, 0}, filter);
        EXPECT_EQ(CWorldGrid::FindEntityTouchingSphere({11, 10, 0}, 0.5f, nullptr, filter) != nullptr, inSight);
        return inSight;
    };
    EXPECT_TRUE(blocks({.objects = true}));
    EXPECT_FALSE(blocks({.buildings = true, .vehicles = true, .peds = true, .dummies = true}));
    EXPECT_EQ(CWorldGrid::FindEntityTouchingSphere({11, 10, 0}, 0.5f, pole, {.objects = true}), nullptr);
    {
        const CLineOptionsScope outer({.ignoreEntity = pole});
        // The inner scope names another option and must leave the outer one in force, or the pole
        // would block again.
        const CLineOptionsScope inner({.hitDeadPeds = true});
        EXPECT_FALSE(blocks({.objects = true}));
    }
    EXPECT_FALSE(blocks({.objects = true, .onlySolidObjects = true}));
    pole->lineOfSightClass = CObject::kSolidSightClass;
    EXPECT_TRUE(blocks({.objects = true, .onlySolidObjects = true}));

    // From here on the changes to the pole add up. Upright it still blocks, and tilted by 0.9
    // radians it counts as fallen.
    pole->objectFlags.Set(ObjectFlag::SpecialFurniture);
    EXPECT_TRUE(blocks({.objects = true, .skipFallenPoles = true}));
    pole->matrix.SetRotateXKeepPosition(0.9f);
    EXPECT_FALSE(blocks({.objects = true, .skipFallenPoles = true}));
    pole->flags.Clear(EntityFlag::Collidable);
    // The filter no longer skips fallen poles, so only the cleared flag can explain the miss.
    EXPECT_FALSE(blocks({.objects = true}));
}

TEST_F(WorldQueries, OnlySightLinesMayLeaveTheMap) {
    world.AddBlock({1980, 0, 0}, {1990, 30, 9});
    // The line starts far outside the map and comes in at a slant. At x 1990 its y is about 13.8,
    // inside the block's 0 to 30, so the view is blocked.
    EXPECT_FALSE(CWorldGrid::TestLineOfSight({9000, 700, 1}, {1900, 5, 1}, kScenery));
    // A start at 2000 already counts as outside, and this query then reports no hit although the
    // block lies in the way.
    EXPECT_FALSE(CWorldGrid::FindFirstHitOnLine({2000, 10, 1}, {1900, 10, 1}, contact, hit, kScenery));
}

TEST_F(WorldQueries, RangesWidenByTheBoundingRadiusAndStopWhenFull) {
    const int ball = world.AddModel(CollisionShape().AddSphere({}, 1));
    for (int i = 0; i < 5; ++i) {
        // The balls stand at x 10, 14, 18, 22 and 26, and only the one at 14 is owned by the
        // system.
        AddObject(ball, {10.0f + static_cast<float>(i) * 4, 10, 0})->ownerKind =
            i == 1 ? ObjectOwnerKind::System : ObjectOwnerKind::World;
    }
    const CWorldFilter objects = {.objects = true};
    std::array<CEntity*, 8> found = {};
    EXPECT_EQ(CWorldGrid::CollectEntitiesNearPoint({10, 10, 0}, 99, objects, std::span(found).first(2)), 2);
    // The slot after the two that were offered must stay untouched.
    EXPECT_EQ(found[2], nullptr);
    // The ball at 18 is exactly 8 away and the limit is strict, so it is left out. The next query
    // adds the ball's radius: 7.5 plus 1 reaches beyond 8 and takes it in.
    EXPECT_EQ(CWorldGrid::CollectEntitiesNearPoint({10, 10, 0}, 8, objects, found), 2);
    EXPECT_EQ(CWorldGrid::CollectEntitiesTouchingSphere({10, 10, 0}, 7.5f, objects, found), 3);
    EXPECT_EQ(CWorldGrid::CollectEntitiesOfModelNearPoint(ball + 1, {10, 10, 0}, 99, objects, found), 0);
    // Widened by 1 the box covers x 10 to 18 and y up to 10, which takes in the first three balls
    // exactly at its edges.
    EXPECT_EQ(CWorldGrid::CollectEntitiesInBox({11, 0, 0}, {17, 9, 0}, objects, found), 3);
    EXPECT_EQ(CWorldGrid::CollectMissionEntitiesInBox({11, 0, 0}, {17, 9, 0}, objects, found), 1);

    // A box that is long in y lies along the row once it is turned a quarter.
    const CBox3D lane = {{-1, -10, -1}, {1, 0, 1}};
    const auto inLane = [&](float angle) {
        return CWorldGrid::CollectEntitiesInRotatedBox(lane, CMatrix::RotationZ(angle), {10, 10, 0}, {0, 0, 30, 30},
                                                       objects, found);
    };
    EXPECT_EQ(inLane(0), 1);
    // The turned box covers x 10 to 20 and y 9 to 11. That holds the balls at 10, 14 and 18, while
    // the one at 22 misses it even with its radius.
    EXPECT_EQ(inLane(1.5708f), 3);
}

TEST_F(WorldQueries, AWalkEndsAtAWallADropOrAGap) {
    // Builds a near block with its top at 10 and a far one of the given height and start, and
    // returns a walk along them one unit above the near top. Lanes are 2 wide and 10 apart, so
    // they do not disturb each other. The walk keeps y by value because it outlives this call.
    const auto lane = [&](float y, float farHeight, float farStart) {
        world.AddBlock({0, y - 1, 9}, {5.2f, y + 1, 10});
        world.AddBlock({farStart, y - 1, 0}, {12, y + 1, farHeight});
        return [y](int steps) { return CWorldGrid::IsGroundPathClear({1, y, 11}, {11, y, 11}, steps, 1); };
    };
    EXPECT_TRUE(lane(0, 10.4f, 5)(20));
    EXPECT_TRUE(lane(10, 9.6f, 5)(20));
    // A change of 0.4 up or down can be walked, a drop of 0.7 cannot.
    EXPECT_FALSE(lane(20, 9.3f, 5)(20));
    // The wall is higher than the path, so it stops the walk even with no steps to probe the
    // ground.
    EXPECT_FALSE(lane(30, 12, 5)(0));
    const auto gap = lane(40, 10, 7.5f);
    // The ground is missing from 5.2 to 7.5. Twenty steps over ten units land in the gap, while
    // four are coarse enough to pass over it, so the step count decides how narrow a gap is
    // noticed.
    EXPECT_FALSE(gap(20));
    EXPECT_TRUE(gap(4));
    // Uses the first lane again. Its ground stays at 10 while the path climbs by 2, so the end is
    // out of reach on foot.
    EXPECT_FALSE(CWorldGrid::IsGroundPathClear({1, 0, 11}, {3, 0, 13}, 5, 1));
}
