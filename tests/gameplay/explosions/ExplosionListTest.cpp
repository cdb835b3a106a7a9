/*
 * Checks the fixed table of explosions: what each kind starts with, how blasts wait, push, grow
 * and expire, and how they are searched and removed. The table, the clock and the fires are
 * global, so the fixture sets the clock to 10000 and empties the table before each test, and
 * clears blasts and fires after it. Tests add blasts, move time on with Advance, which runs one
 * update, and read the slots directly. In an empty table the first blast takes slot 0, which is
 * why that slot is the one looked at.
 */
#include "gameplay/weapons/ExplosionList.h"
#include "base/FrameTimer.h"
#include "effects/water/WaterSurface.h"
#include "gameplay/Fires.h"
#include "support/TestWorld.h"
#include "world/objects/Object.h"

#include <gtest/gtest.h>

namespace {

using sample::CollisionShape;

class Explosions : public testing::Test {
protected:
    Explosions() {
        CFrameTimer::gameTime = 10000;
        CExplosionList::Init();
    }
    // The members outlive this body, so the table lets go of its blasts while the world and its
    // objects still exist.
    ~Explosions() override {
        CExplosionList::Init();
        CFires::ExtinguishInRadius({}, 10000.0f);
    }

    /// A loose post resting at the point, which any push sets moving.
    CObject* AddPost(const CVector& position) {
        auto* object = new CObject;
        object->flags.Set(EntityFlag::AtRest);
        return world.Place(object, post, position);
    }

    // Looks at every slot, so the count does not depend on the active ones lying together.
    static int CountActive() {
        int count = 0;
        for (int index = 0; index < CExplosionList::kMaxExplosions; ++index) {
            count += CExplosionList::Get(index).IsActive() ? 1 : 0;
        }
        return count;
    }

    // The clock moves before the update, so the update sees the new time. One call is one frame
    // however many milliseconds it covers, and the unsigned sum wraps past the clock's end.
    static void Advance(uint32_t ms) {
        CFrameTimer::gameTime += ms;
        ++CFrameTimer::frameCounter;
        CExplosionList::Update();
    }

    test::TestWorld world;
    // Must stay below the world, since members are set up in order of declaration and this one
    // adds its model to it.
    int post = world.AddModel(CollisionShape().AddBox({-0.1f, -0.1f, -1.5f}, {0.1f, 0.1f, 1.5f}));
};

struct KindCase {
    eExplosionType kind;
    bool big;
    float radius;
    float force;
    float lifetimeMs;
};

} // namespace

TEST_F(Explosions, EachKindStartsWithItsRadiusForceAndLifetime) {
    const KindCase cases[] = {
        {eExplosionType::GrenadeBlast, false, 9, 300, 750},
        {eExplosionType::GrenadeBlast, true, 18, 600, 750},
        {eExplosionType::RocketBlast, false, 10, 300, 750},
        {eExplosionType::CarBlast, false, 9, 300, 4250},
        {eExplosionType::LargeAircraftBlast, false, 12, 500, 750},
        {eExplosionType::BarrelBlast, false, 7, 150, 750},
        {eExplosionType::SmallBlast, false, 8, 50, 750},
        // A kind that only the script can ask for behaves as the last one.
        {static_cast<eExplosionType>(14), false, 8, 50, 750},
    };
    for (const KindCase& test : cases) {
        CExplosionList::Init();
        ASSERT_TRUE(CExplosionList::Add(nullptr, nullptr, test.kind, {100, 100, 0}, 0, true, test.big));
        const CExplosion& explosion = CExplosionList::Get(0);
        // Read before any update, so no growth is included. The big grenade has twice the radius
        // and force, 18 for 9 and 600 for 300, but the same lifetime.
        EXPECT_EQ(explosion.radius, test.radius) << static_cast<int>(test.kind);
        EXPECT_EQ(explosion.force, test.force) << static_cast<int>(test.kind);
        EXPECT_EQ(explosion.endTime, 10000.0f + test.lifetimeMs) << static_cast<int>(test.kind);
        EXPECT_EQ(explosion.expansion, 0.5f);
    }
}

TEST_F(Explosions, AFullTableRefusesTheFortyNinthAndSlotsFreeAtTheirEnd) {
    for (int index = 0; index < CExplosionList::kMaxExplosions; ++index) {
        ASSERT_TRUE(CExplosionList::Add(nullptr, nullptr, eExplosionType::MineBlast, {300, 300, 0}));
    }
    EXPECT_FALSE(CExplosionList::Add(nullptr, nullptr, eExplosionType::MineBlast, {300, 300, 0}));
    EXPECT_EQ(CountActive(), CExplosionList::kMaxExplosions);

    Advance(749); // 1 ms is left.
    EXPECT_EQ(CountActive(), CExplosionList::kMaxExplosions);
    // Although 749 ms went by, there was one update, so the radius grew by the expansion of 0.5
    // just once: growth goes by frames.
    EXPECT_EQ(CExplosionList::Get(0).radius, 10.5f); // One time step of growth.
    // The clock now stands exactly at the end time, 10000 + 750, and that is enough to free the
    // slot.
    Advance(1);
    EXPECT_EQ(CountActive(), 0);
}

TEST_F(Explosions, ADelayedBlastPushesOnlyOnceItsDelayHasPassed) {
    CObject* near = AddPost({2, 0, 0});
    ASSERT_TRUE(CExplosionList::Add(nullptr, nullptr, eExplosionType::BarrelBlast, {}, 100));
    const CExplosion& explosion = CExplosionList::Get(0);
    // The delay comes on top of the lifetime, so a late blast still lasts its full 750 ms.
    EXPECT_EQ(explosion.endTime, 10000.0f + 100 + 750);
    EXPECT_TRUE(near->IsStatic());

    // The clock reads 10100, the very moment the delay ends; the push needs a clock past it, and
    // until then the blast does not grow either.
    Advance(100); // Not yet earlier than now.
    EXPECT_TRUE(near->IsStatic());
    EXPECT_EQ(explosion.radius, 7.0f);
    Advance(1);
    EXPECT_FALSE(near->IsStatic());
    // Zero marks the delay as used up, so later updates treat this as an ordinary blast.
    EXPECT_EQ(explosion.delayTime, 0u);
    EXPECT_EQ(explosion.radius, 7.0f); // The update that pushes does nothing else.
}

TEST_F(Explosions, ALongBlastOutlivesTwoHundredAndFiftyFiveShortFrames) {
    ASSERT_TRUE(CExplosionList::Add(nullptr, nullptr, eExplosionType::CarBlast, {}));
    // At 60 frames a second the counter would pass 255 long before 4,250 ms.
    for (int frame = 0; frame < 300; ++frame) {
        Advance(10);
    }
    EXPECT_TRUE(CExplosionList::Get(0).IsActive());
    // 300 updates of 10 ms make 3,000 ms of the 4,250. The counter has to stop at its top: a byte
    // that wrapped would read 44, and the blast's end must not hang on it.
    EXPECT_EQ(CExplosionList::Get(0).counter, 255);
    // 426 updates in all bring the time to 4,260 ms, just past the lifetime.
    for (int frame = 0; frame < 126; ++frame) {
        Advance(10);
    }
    EXPECT_FALSE(CExplosionList::Get(0).IsActive());
}

TEST_F(Explosions, AMolotovFizzlesInShallowWaterAndBurnsBelowIt) {
    static const WaterMap sea; // Water at height 0 everywhere.
    CWaterSurface::Init(&sea);
    world.AddGround(20, {0, 0, -3});
    world.AddGround(20, {100, 0, -7});

    const int firesBefore = CFires::NumActive();
    // The ground here is 3 below the water, and the refused blast takes no slot. At the second
    // spot the ground is 7 below; there the blast is accepted, drops from -6 to the ground at -7
    // and lights one fire.
    EXPECT_FALSE(CExplosionList::Add(nullptr, nullptr, eExplosionType::MolotovBurst, {0, 0, -2}));
    EXPECT_EQ(CountActive(), 0);
    EXPECT_TRUE(CExplosionList::Add(nullptr, nullptr, eExplosionType::MolotovBurst, {100, 0, -6}));
    EXPECT_EQ(CExplosionList::Get(0).position.z, -7.0f);
    EXPECT_EQ(CFires::NumActive(), firesBefore + 1);
    // Takes away the sea, which is global state, so that later tests do not run under water.
    CWaterSurface::Init();
}

TEST_F(Explosions, BoxQueriesIncludeTheirBoundsAndRemovalIsByDistance) {
    ASSERT_TRUE(CExplosionList::Add(nullptr, nullptr, eExplosionType::RocketBlast, {10, 20, 30}));
    ASSERT_TRUE(CExplosionList::Add(nullptr, nullptr, eExplosionType::MineBlast, {50, 20, 30}));
    EXPECT_TRUE(CExplosionList::AnyOfTypeInBox(eExplosionType::RocketBlast, {10, 20, 30}, {11, 21, 31}));
    // The box holds both blasts, so only the kind can rule them out.
    EXPECT_FALSE(CExplosionList::AnyOfTypeInBox(eExplosionType::GrenadeBlast, {0, 0, 0}, {100, 100, 100}));
    EXPECT_FALSE(CExplosionList::AnyOfTypeInBox(eExplosionType::RocketBlast, {10.1f, 20, 30}, {11, 21, 31}));

    CExplosionList::RemoveInRadius({10, 20, 35}, 5.0f); // Exactly 5 away: not closer than the radius.
    EXPECT_EQ(CountActive(), 2);
    // The blast lies at the very centre, at distance 0. Comparing squares alone would turn -5 into
    // 25 and remove it.
    CExplosionList::RemoveInRadius({10, 20, 30}, -5.0f); // Nothing is closer than a negative radius.
    EXPECT_EQ(CountActive(), 2);
    CExplosionList::RemoveInRadius({10, 20, 35}, 5.01f);
    EXPECT_EQ(CountActive(), 1);
    // A box without any size still finds the blast at its point, and shows that the mine is the
    // one left.
    EXPECT_TRUE(CExplosionList::AnyOfTypeInBox(eExplosionType::MineBlast, {50, 20, 30}, {50, 20, 30}));
}

TEST_F(Explosions, TheCreatorAndVictimAreForgottenWhenTheyAreDestroyed) {
    CObject* barrel = AddPost({200, 0, 0});
    CObject* thrower = AddPost({205, 0, 0});
    ASSERT_TRUE(CExplosionList::Add(barrel, thrower, eExplosionType::BarrelBlast, {200, 0, 0}, 100));
    CWorldGrid::DestroyEntity(barrel);
    CWorldGrid::DestroyEntity(thrower);
    EXPECT_EQ(CExplosionList::Get(0).victim.Get(), nullptr);
    EXPECT_EQ(CExplosionList::Get(0).creator.Get(), nullptr);
    Advance(200); // The delayed push runs without them.
    EXPECT_EQ(CExplosionList::Get(0).delayTime, 0u);
}

TEST_F(Explosions, ADelayThatRunsAcrossTheClocksWrapStillWaits) {
    CObject* near = AddPost({2, 0, 0});
    // The clock starts at 4294967255, so the delay of 100 wraps round to 59. A plain comparison
    // would take 59 as long past and push at once; the difference between the two, taken with the
    // wrap, is still 80 after the first step. The second step brings the clock to 60, one past the
    // moment.
    CFrameTimer::gameTime = 0xFFFFFFFFu - 40;
    ASSERT_TRUE(CExplosionList::Add(nullptr, nullptr, eExplosionType::BarrelBlast, {}, 100));
    Advance(20); // Still 80 ms to wait, though the moment's number is smaller than now.
    EXPECT_TRUE(near->IsStatic());
    Advance(81);
    EXPECT_FALSE(near->IsStatic());
}
