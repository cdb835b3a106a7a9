/*
 * Puts dead peds on the static accident list and checks who gets a slot, who is offered to a medic
 * and when a slot comes free. Victim makes a ped that qualifies; the tests then spoil one
 * condition at a time or overfill the list. The ped's accidentSlot and the list's count are read
 * together, since both must agree.
 */
#include "traffic/AccidentList.h"
#include "support/PedFixture.h"
#include "world/WorldGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class AccidentListTest : public test::PedFixture {
protected:
    // The list is static; destroying the victims also frees their slots for the next test.
    ~AccidentListTest() override {
        for (CPed* ped : victims) {
            CWorldGrid::DestroyEntity(ped);
        }
    }

    CPed* Victim(const CVector& feet) {
        CPed* ped = AddPed(feet);
        ped->health = 0.0f;
        ped->pedFlags.Set(PedFlag::MedicsMayAttend);
        victims.push_back(ped);
        return ped;
    }

    std::vector<CPed*> victims;
};

TEST_F(AccidentListTest, OnlyTheReachableDeadAreListedAndTheNearestUntreatedIsOffered) {
    CPed* east = Victim({5, 0, 0});
    CPed* west = Victim({-5, 0, 0});
    CPed* mission = Victim({1, 1, 0});
    mission->createdBy = ePedCreationType::Mission;
    CPed* maimed = Victim({2, 1, 0});
    maimed->pedFlags.Set(PedFlag::HeadRemoved);
    CPed* seated = Victim({3, 1, 0});
    seated->inVehicle = true;
    CPed* swimming = Victim({4, 1, 0});
    swimming->physicsFlags.Set(PhysicsFlag::InWater);
    for (CPed* ped : victims) {
        CAccidentList::AddInjuredPed(ped);
    }
    // A ped that is already listed takes no second slot.
    CAccidentList::AddInjuredPed(east);
    EXPECT_EQ(CAccidentList::CountListed(), 2);
    EXPECT_NE(east->accidentSlot, nullptr);
    EXPECT_EQ(seated->accidentSlot, nullptr);
    EXPECT_TRUE(CAccidentList::AnyUnattended());

    // Equal distances: the lower slot. A medic 3 below a victim 5 away is too far down; 2 below is not.
    const float z = east->GetPosition().z;
    float distance = 0.0f;
    EXPECT_EQ(CAccidentList::ClosestUnattended({0, 0, z}, distance), east->accidentSlot);
    EXPECT_FLOAT_EQ(distance, 5.0f);
    east->accidentSlot->treatments = 1;
    EXPECT_EQ(CAccidentList::ClosestUnattended({0, 0, z}, distance), west->accidentSlot);
    west->accidentSlot->treatments = 1;
    // With one treatment each, the two are equal again and the lower slot wins.
    EXPECT_EQ(CAccidentList::ClosestUnattended({0, 0, z}, distance), east->accidentSlot);
    EXPECT_EQ(CAccidentList::ClosestUnattended({0, 0, z - 3.0f}, distance), nullptr);
    // When nobody is found, the distance is still written, as this large value.
    EXPECT_FLOAT_EQ(distance, 999999.0f);
    EXPECT_NE(CAccidentList::ClosestUnattended({0, 0, z - 2.0f}, distance), nullptr);

    // A deleted victim frees its slot.
    CWorldGrid::DestroyEntity(west);
    // Otherwise the destructor would destroy this ped a second time.
    std::erase(victims, west);
    EXPECT_EQ(CAccidentList::CountListed(), 1);
}

TEST_F(AccidentListTest, TheTwentyFirstVictimFindsNoSlot) {
    for (int i = 0; i < CAccidentList::kMaxAccidents + 1; ++i) {
        CAccidentList::AddInjuredPed(Victim({static_cast<float>(i), 10, 0}));
    }
    EXPECT_EQ(CAccidentList::CountListed(), CAccidentList::kMaxAccidents);
    // The last victim is turned away; nobody listed earlier is pushed out.
    EXPECT_EQ(victims.back()->accidentSlot, nullptr);
    EXPECT_EQ(CAccidentList::FindFreeSlot(), nullptr);
}

} // namespace
