/*
 * Takes the fire table through its life: fires on the ground, on peds and reserved for a script
 * are lit, weakened by water, ended by time and released. The table and the frame clock are static
 * state shared by the tests, so the fixture empties the table before and after each one and starts
 * the clock at 20000 ms. A test moves gameTime by hand and then calls TickAll, so expected end
 * times follow from that start, such as 26000 for a fire of six seconds.
 */
#include "gameplay/Fires.h"
#include "base/FrameTimer.h"
#include "gameplay/weapons/ExplosionList.h"
#include "peds/PedStats.h"
#include "support/PedFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr float kEverywhere = 100000.0f;

class Fires : public test::PedFixture {
protected:
    Fires() {
        CFrameTimer::gameTime = 20000;
        // The amounts expected below, such as 0.012 of strength per hosing or 1.2 of health per
        // tick, are written for this time step of 1.
        CFrameTimer::timeStep = 1.0f;
        Clear();
    }
    // Runs before the PedFixture part is torn down, so fires on peds go out while the fixture's
    // world is still there.
    ~Fires() override { Clear(); }

    /// Puts every fire out and gives every record its full strength back, which reuse alone does not.
    static void Clear() {
        // An extinguished script fire still holds its record, so putting fires out is not enough;
        // RemoveAllScriptFires then gives the reserved records back.
        CFires::ExtinguishInRadius({}, kEverywhere);
        CFires::RemoveAllScriptFires();
        for (int i = 0; i < CFires::kMaxFires; ++i) {
            CFires::Get(i).strength = 1.0f;
        }
    }
};

} // namespace

TEST_F(Fires, APedCatchesFireOnceRunsAndIsReleasedWhenItGoesOut) {
    CPed* ped = AddPed({5, 0, 0});
    CFire* fire = CFires::IgniteEntity(ped, nullptr, 0.8f);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(ped->fire, fire);
    EXPECT_EQ(ped->state, ePedState::OnFire);
    EXPECT_EQ(ped->gait, ePedGait::Sprint);
    // A ped's fire has no fixed life: lit at 20000, it lasts six seconds plus up to 999 ms, hence
    // a range instead of one value.
    EXPECT_GE(fire->endTime, 26000u);
    EXPECT_LE(fire->endTime, 26999u);
    // A ped that already burns is not lit again: the call returns null and the count stays at one.
    EXPECT_EQ(CFires::IgniteEntity(ped, nullptr, 0.8f), nullptr);
    EXPECT_EQ(CFires::NumActive(), 1);

    fire->PutOut();
    // Both links are cut, from the ped to its fire and from the fire to its ped, so neither is
    // left pointing at the other.
    EXPECT_EQ(ped->fire, nullptr);
    EXPECT_EQ(fire->burning.Get(), nullptr);
    EXPECT_EQ(CFires::NumActive(), 0);
    fire->PutOut(); // A second time changes nothing.
    EXPECT_EQ(CFires::NumActive(), 0);
}

TEST_F(Fires, AFireGoesOutWhenItsPedNoLongerPointsToIt) {
    CPed* ped = AddPed({5, 0, 0});
    CFire* fire = CFires::IgniteEntity(ped, nullptr, 0.8f);
    ASSERT_NE(fire, nullptr);
    // Cuts the link from the ped's side only. The fire still refers to the ped, and the next tick
    // finds that the ped does not point back.
    ped->fire = nullptr;
    CFires::TickAll();
    EXPECT_FALSE(fire->active);
}

TEST_F(Fires, WaterPutsAFreshFireOutAtTheThirtyFourthStepAndTheRecordsNextFiresStartAsWeak) {
    const CVector point(30, 30, 0);
    CFires::StartFire(point, 1.0f);
    // Each hosing takes 0.012. After 33 the fire has 1 - 0.396 = 0.604 left and still burns; the
    // 34th leaves 0.592 and puts it out, so the limit lies between the two.
    for (int step = 0; step < 33; ++step) {
        ASSERT_TRUE(CFires::HoseFiresInRadius(point, 1.0f));
    }
    float distance = 0.0f;
    // The pointer names a table record, not a single fire, so it can be followed below through
    // going out and being taken again.
    const CFire* fire = CFires::ClosestFire(point, distance);
    ASSERT_NE(fire, nullptr);
    EXPECT_NEAR(fire->strength, 1.0f - 33 * 0.012f, 1e-4f);
    EXPECT_TRUE(fire->hosed);
    // The hosing that puts the fire out still reports a hit; the one after it finds no active fire
    // and returns false.
    EXPECT_TRUE(CFires::HoseFiresInRadius(point, 1.0f));
    EXPECT_FALSE(fire->active);
    EXPECT_FALSE(CFires::HoseFiresInRadius(point, 1.0f));

    const float weakened = 1.0f - 34 * 0.012f;
    CFires::StartFire(point, 1.0f);
    EXPECT_TRUE(fire->active); // The same record, taken again, with the strength the water left it.
    EXPECT_NEAR(fire->strength, weakened, 1e-4f);
    // At 0.592 the new fire is already below the limit, so a single hosing ends it and leaves
    // 0.580.
    EXPECT_TRUE(CFires::HoseFiresInRadius(point, 1.0f));
    EXPECT_FALSE(fire->active);

    CPed* ped = AddPed(point);
    // A ped's fire takes the same record, so the weakness passes from ground fires to fires on
    // peds.
    ASSERT_EQ(CFires::IgniteEntity(ped, nullptr, 0.8f), fire);
    EXPECT_NEAR(fire->strength, weakened - 0.012f, 1e-4f);
}

TEST_F(Fires, HosedStrengthGrowsBackAndAGroundFireDiesAfterSixSeconds) {
    const CVector point(-30, 30, 0);
    CFires::StartFire(point, 1.0f);
    for (int step = 0; step < 10; ++step) {
        CFires::HoseFiresInRadius(point, 1.0f);
    }
    float distance = 0.0f;
    const CFire* fire = CFires::ClosestFire(point, distance);
    ASSERT_NE(fire, nullptr);
    CFires::TickAll();
    // Ten hosings leave 0.88 and one tick gives back 0.002, which makes 0.882.
    EXPECT_NEAR(fire->strength, 1.0f - 10 * 0.012f + 0.002f, 1e-4f);

    // Lit at 20000, the fire still burns at 25999 and is out at 26000: reaching the end time is
    // enough.
    CFrameTimer::gameTime += 5999;
    CFires::TickAll();
    EXPECT_TRUE(fire->active);
    CFrameTimer::gameTime += 1;
    CFires::TickAll();
    EXPECT_FALSE(fire->active);
}

TEST_F(Fires, ScriptFiresAreReservedUntilReleasedAndBadIndicesNameNone) {
    EXPECT_TRUE(CFires::IsScriptFireOut(-1));
    EXPECT_TRUE(CFires::IsScriptFireOut(CFires::kMaxFires));
    CFires::RemoveScriptFire(-1);
    CFires::RemoveScriptFire(CFires::kMaxFires);

    const int index = CFires::StartScriptFire({0, 50, 0}, nullptr, 0.8f);
    ASSERT_GE(index, 0);
    EXPECT_FALSE(CFires::IsScriptFireOut(index));
    CFrameTimer::gameTime += 60000; // Script fires never die by time.
    CFires::TickAll();
    EXPECT_FALSE(CFires::IsScriptFireOut(index));

    // Fire engines and firemen see none of them.
    float distance = 0.0f;
    EXPECT_EQ(CFires::ClosestFire({0, 50, 0}, distance), nullptr);
    // When nothing is found, the distance is overwritten with kNoFireDistance instead of keeping
    // its old value.
    EXPECT_EQ(distance, CFires::kNoFireDistance);
    EXPECT_EQ(CFires::FarthestFireInBand({0, 0, 0}, 10, 100), nullptr);

    CFires::ExtinguishInRadius({0, 50, 0}, 1.0f);
    EXPECT_TRUE(CFires::IsScriptFireOut(index));
    CFires::StartFire({0, 50, 0}, 1.0f);
    EXPECT_TRUE(CFires::IsScriptFireOut(index)); // Still held for the script.
    // Unlike extinguishing, this ends the reservation, so the record is free for other fires.
    CFires::RemoveScriptFire(index);
    EXPECT_FALSE(CFires::Get(index).script);
}

TEST_F(Fires, AFullTableRefusesEveryKindOfFire) {
    for (int index = 0; index < CFires::kMaxFires; ++index) {
        // A cleared table hands out its records in index order, so each call must return the
        // loop's own index.
        ASSERT_EQ(CFires::StartScriptFire({static_cast<float>(index), 80, 0}, nullptr, 0.8f), index);
    }
    EXPECT_EQ(CFires::StartScriptFire({0, 90, 0}, nullptr, 0.8f), CFires::kNoScriptFire);
    CFires::StartFire({0, 90, 0}, 1.0f);
    EXPECT_EQ(CFires::NumActive(), CFires::kMaxFires);
    EXPECT_EQ(CFires::IgniteEntity(AddPed({0, 90, 0}), nullptr, 0.8f), nullptr);
}

TEST_F(Fires, TheFarthestFireInTheBandIsChosenOnTheGround) {
    CFires::StartFire({12, 0, 50}, 1.0f); // Height does not count.
    CFires::StartFire({20, 0, 0}, 1.0f);
    CFires::StartFire({40, 0, 0}, 1.0f); // Beyond the band.
    const CFire* farthest = CFires::FarthestFireInBand({}, 10, 35);
    ASSERT_NE(farthest, nullptr);
    EXPECT_EQ(farthest->position.x, 20.0f);
    float distance = 0.0f;
    const CFire* closest = CFires::ClosestFire({}, distance);
    ASSERT_NE(closest, nullptr);
    // With height counted, the first fire would be about 51 units away and the one at 20 the
    // closest; 12 shows that only x and y are measured.
    EXPECT_EQ(distance, 12.0f);
}

TEST_F(Fires, AMolotovLeavesASixSecondGroundFireAndSetsPedsWithinSixUnitsAlight) {
    CExplosionList::Init();
    CPed* near = AddPed({4, 0, 0});
    CPed* far = AddPed({7, 0, 0});
    ASSERT_TRUE(CExplosionList::Add(nullptr, nullptr, eExplosionType::MolotovBurst, {0, 0, 0.5f}));
    ASSERT_EQ(CFires::NumActive(), 1);
    float distance = 0.0f;
    const CFire* ground = CFires::ClosestFire({}, distance);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->position.z, 0.0f); // Dropped onto the ground below.
    EXPECT_EQ(ground->endTime, 26000u);

    // Adding the explosion lit only the ground fire. Peds catch fire in the list's Update: the one
    // at 4 units does, the one at 7 does not.
    CFrameTimer::gameTime += 20;
    CExplosionList::Update();
    EXPECT_NE(near->fire, nullptr);
    EXPECT_EQ(far->fire, nullptr);
    CExplosionList::Init();
}

TEST_F(Fires, ABurningPedLosesHealthEachStepAndStopsFleeingWhenItGoesOut) {
    CPed* ped = AddPed({-5, 0, 0});
    ped->health = 100.0f;
    CFire* fire = CFires::IgniteEntity(ped, nullptr, 0.8f);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(ped->flee.endTime, 30000u);
    CFires::TickAll();
    EXPECT_NEAR(ped->health, 100.0f - 1.2f * ped->pedStats->damageFactor, 1e-4f);
    fire->PutOut();
    // Fleeing was set to last 10 s, but the fire lasts less than 7 s. PutOut has to clear the end
    // time, or the ped would run on without a fire.
    EXPECT_EQ(ped->flee.endTime, 0u);
}

TEST_F(Fires, AGroundFireLastsItsSixSecondsAcrossTheClocksWrap) {
    // The end lies 6000 ms on, which wraps to 4999 in 32 bits. A plain comparison of now with the
    // end would put the fire out at its first tick.
    CFrameTimer::gameTime = 0xFFFFFFFFu - 1000;
    CFires::StartFire({60, 60, 0}, 1.0f);
    float distance = 0.0f;
    const CFire* fire = CFires::ClosestFire({60, 60, 0}, distance);
    ASSERT_NE(fire, nullptr);
    CFrameTimer::gameTime += 20; // Before the wrap the end's number is the smaller one.
    CFires::TickAll();
    EXPECT_TRUE(fire->active);
    CFrameTimer::gameTime += 3000; // After it, the end lies 3 s ahead.
    CFires::TickAll();
    EXPECT_TRUE(fire->active);
    // 20 + 3000 + 2980 = 6000, so the clock now stands exactly at the wrapped end, 4999.
    CFrameTimer::gameTime += 2980;
    CFires::TickAll();
    EXPECT_FALSE(fire->active);
}
