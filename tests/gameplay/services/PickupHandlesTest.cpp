/*
 * Exercises the pickup table through its handles, the ring of collected pickups, the timers and
 * the clearing of an area. A handle joins a slot with the generation of its occupant, so it stops
 * matching once the slot has been given to another pickup. The tests write the static records
 * directly and then call the system, which the fixture resets before each of them.
 */
#include "gameplay/pickups/PickupSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace {

using PS = CPickupSystem;

// Puts the slot in the low 16 bits and the generation in the high 16: slot 5 of generation 7 gives
// 7 x 65,536 + 5 = 458,757. The shift is done unsigned because a generation from 0x8000 up reaches
// the sign bit. The slot has to fit in 16 bits, or it would spill into the generation.
int32_t HandleOf(int slot, uint16_t generation) {
    return slot | static_cast<int32_t>(static_cast<uint32_t>(generation) << 16);
}

class PickupHandlesTest : public testing::Test {
protected:
    void SetUp() override { PS::Init(); }

    test::TestWorld world;
};

TEST_F(PickupHandlesTest, HandlesOutsideTheTableOrOfAnEarlierOccupantFindNothing) {
    CPickup& pickup = PS::pickups[5];
    pickup.type = ePickupType::Revenue;
    pickup.generation = 7;
    pickup.revenue = 25.0f;
    EXPECT_EQ(PS::IndexFromHandle(HandleOf(5, 7)), 5);
    EXPECT_EQ(PS::GetRevenue(HandleOf(5, 7)), 25.0f);
    // The first differs from the live handle in its generation alone; the fourth has the live
    // generation but another slot.
    const int32_t handles[] = {HandleOf(5, 6), HandleOf(65'535, 1), HandleOf(336, 1), HandleOf(400, 7), PS::kNoHandle};
    for (const int32_t handle : handles) {
        EXPECT_EQ(PS::IndexFromHandle(handle), -1) << std::hex << handle;
        EXPECT_EQ(PS::GetRevenue(handle), 0.0f);
        // Both calls must do nothing for such a handle. The checks after the loop would otherwise
        // find 99 in slot 5, or an empty record.
        PS::SetRevenue(handle, 99.0f);
        PS::RemoveByHandle(handle);
        EXPECT_FALSE(PS::WasCollected(handle));
    }
    EXPECT_EQ(pickup.revenue, 25.0f);
    EXPECT_EQ(pickup.type, ePickupType::Revenue);
}

TEST_F(PickupHandlesTest, ACollectionIsReportedOnceAndTheRingKeepsTheLastTwenty) {
    // 25 entries go into a ring of 20, so 20 to 24 overwrite 0 to 4 and number 5 is the oldest one
    // left.
    for (int i = 0; i < 25; ++i) {
        PS::collected[PS::collectedIndex] = HandleOf(i, 1);
        PS::collectedIndex = static_cast<uint16_t>((PS::collectedIndex + 1) % PS::kNumCollected);
    }
    EXPECT_FALSE(PS::WasCollected(HandleOf(4, 1))) << "overwritten";
    EXPECT_TRUE(PS::WasCollected(HandleOf(5, 1)));
    // The same question as just before: a positive answer uses up the entry.
    EXPECT_FALSE(PS::WasCollected(HandleOf(5, 1)));
    EXPECT_TRUE(PS::WasCollected(HandleOf(24, 1)));
}

TEST_F(PickupHandlesTest, ModelsThatAreNoWeaponsGiveWeaponTypeNoneAndMakeNoPickup) {
    // Three ways of being no weapon: a negative index, a number with no model added for it, and a
    // real model that no weapon uses.
    EXPECT_EQ(PS::WeaponTypeOfModel(-1), 0);
    EXPECT_EQ(PS::WeaponTypeOfModel(test::TestWorld::kFirstModel + 500), 0);
    const int plain = world.AddModel({}, "Money");
    EXPECT_EQ(PS::WeaponTypeOfModel(plain), 0);
    EXPECT_EQ(PS::GeneratePickup({}, -1, static_cast<uint8_t>(ePickupType::TimedDrop), 5, 0, false, nullptr),
              PS::kNoHandle);
    EXPECT_EQ(PS::ModelForWeapon(-1), -1);
    EXPECT_EQ(PS::ModelForWeapon(37), -1);
}

TEST_F(PickupHandlesTest, AnEightCharacterMessageKeyIsReadWithItsLength) {
    CPickup pickup;
    // Copies eight characters and no terminator, so the key cannot be read as an ordinary C
    // string. The ninth element of the buffer below is there for the terminator.
    std::memcpy(pickup.messageKey, "PROP_12L", 8);
    char key[9] = {};
    pickup.CopyMessageKey(key);
    EXPECT_STREQ(key, "PROP_12L");
}

TEST_F(PickupHandlesTest, AgeingLowersEveryTimerButRevenuesAndStopsAtZero) {
    PS::pickups[0] = {};
    PS::pickups[0].type = ePickupType::StreetRespawn;
    PS::pickups[0].timer = 800'000;
    PS::pickups[1] = {};
    PS::pickups[1].type = ePickupType::Cash;
    PS::pickups[1].timer = 5'000;
    PS::pickups[2] = {};
    PS::pickups[2].type = ePickupType::Revenue;
    PS::pickups[2].timer = 5'000;
    // 800,000 - 720,000 leaves 80,000. The 5,000 of the cash is less than the step and has to stop
    // at 0, since an unsigned subtraction would wrap round to a huge time. The revenue pickup
    // keeps its 5,000.
    PS::AgeTimers(720'000);
    EXPECT_EQ(PS::pickups[0].timer, 80'000u);
    EXPECT_EQ(PS::pickups[1].timer, 0u);
    EXPECT_EQ(PS::pickups[2].timer, 5'000u);
}

TEST_F(PickupHandlesTest, ClearingAnAreaTakesOnlyMoneyAndShortDropsStrictlyInsideItsRadius) {
    struct Lying {
        ePickupType type;
        CVector position;
    };
    // From the centre (10, 20, 30): 3D distances 2, 4 (straight up), 5 and 2.
    const Lying lying[] = {{ePickupType::Cash, {12, 20, 30}},
                           {ePickupType::TimedDrop, {10, 20, 34}},
                           {ePickupType::Cash, {13, 24, 30}},
                           {ePickupType::LongTimedDrop, {10, 22, 30}}};
    struct Case {
        float radius;
        bool taken[4];
    };
    // The negative radius guards against comparing squares alone: -5 squared is 25, which would
    // take the first two.
    const Case cases[] = {
        {5.0f, {true, true, false, false}}, // exactly 5 away is not closer; kind 5 is never taken
        {5.01f, {true, true, true, false}},
        {3.0f, {true, false, false, false}}, // the one above is 4 away in 3D, not 0 as on the map
        {-5.0f, {false, false, false, false}},
    };
    for (const Case& test : cases) {
        for (size_t i = 0; i < std::size(lying); ++i) {
            // The removal of the previous case has emptied some of these slots, so all four are
            // laid out anew.
            PS::pickups[i] = {};
            PS::pickups[i].type = lying[i].type;
            PS::pickups[i].position = lying[i].position;
        }
        PS::RemoveInRadius({10, 20, 30}, test.radius);
        for (size_t i = 0; i < std::size(lying); ++i) {
            EXPECT_EQ(PS::pickups[i].type == ePickupType::None, test.taken[i]) << test.radius << " " << i;
        }
    }
}

} // namespace
