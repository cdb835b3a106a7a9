/*
 * Follows damage to people seated in a car. A driver shot in a moving car dies on the spot, while
 * in a car at rest he is kept at health 1 and told to fall out, with the kill booked at once.
 * Drowning and the learning of threats through a car use the same setup: a driver seated in the
 * fixture's car and the player on foot some way off. The kill and death counters are global, so
 * they are compared by difference.
 */
#include "frontend/Stats.h"
#include "peds/PedTypeTable.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/CarFixture.h"
#include "vehicles/automobile/Automobile.h"

namespace {

class PedDeathInCar : public test::CarFixture {
protected:
    PedDeathInCar() {
        car = AddCar(EntityStatus::Physics);
        Step(20);
        driver = AddPed({3.0f, 0.0f, 0.0f});
        // The objective names the car before the warp and is cleared after it, so an objective
        // found later was set by the damage.
        driver->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
        driver->WarpIntoVehicle(car);
        driver->SetObjective(ePedObjective::None);
        GetCurrentPlayerInfo().Reset();
        player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {20.0f, 0.0f, 0.0f});
    }
    ~PedDeathInCar() override { GetCurrentPlayerInfo().ped = nullptr; }

    CAutomobile* car = nullptr;
    CPed* driver = nullptr;
    CPlayerPed* player = nullptr;
};

TEST_F(PedDeathInCar, ADriverKilledInAMovingCarDiesAndIsBookedOnce) {
    ASSERT_TRUE(driver->inVehicle);
    // Speed and flag are changed together, so that the car does not pass for one at rest.
    car->moveSpeed = {0.0f, 0.3f, 0.0f};
    car->flags.Clear(EntityFlag::AtRest);
    const int32_t kills = gStats.peopleKilledByPlayer;
    EXPECT_TRUE(driver->ApplyWeaponDamage(player, WeaponType::Colt45, HitPart::Torso, HitQuadrant::Front, 500.0f));
    EXPECT_EQ(driver->health, 0.0f);
    EXPECT_EQ(driver->state, ePedState::Dying);
    EXPECT_FALSE(driver->ApplyWeaponDamage(player, WeaponType::Colt45, HitPart::Torso, HitQuadrant::Front, 500.0f));
    EXPECT_EQ(gStats.peopleKilledByPlayer, kills + 1);
}

TEST_F(PedDeathInCar, ADriverKilledInACarAtRestClimbsOutToDieAndIsBookedOnce) {
    ASSERT_TRUE(driver->inVehicle);
    car->moveSpeed = {};
    ASSERT_TRUE(car->IsAtRest());
    const int32_t kills = gStats.peopleKilledByPlayer;
    // The first hit books the kill; the next two find him still at health 1 and must add nothing,
    // so three hits raise the count by one.
    for (int hit = 0; hit < 3; ++hit) {
        EXPECT_FALSE(driver->ApplyWeaponDamage(player, WeaponType::Colt45, HitPart::Torso, HitQuadrant::Front, 500.0f));
        EXPECT_EQ(driver->health, 1.0f);
    }
    EXPECT_EQ(driver->objective.current, ePedObjective::FallOutOfVehicle);
    // Dying outside books nothing, so the kill is counted now, and once.
    EXPECT_EQ(gStats.peopleKilledByPlayer, kills + 1);
}

TEST_F(PedDeathInCar, AFollowerLearnsFromHisLeadersCarButNotFromHisLeader) {
    driver->pedType = ePedType::Gang1;
    CPed* follower = AddPed({3.0f, 4.0f, 0.0f});
    follower->pedType = ePedType::Gang2;
    follower->leader = driver;
    // From an empty mask, the bit can come only from the calls below. The same driver is behind
    // both: passed directly, as the follower's leader, he teaches nothing, but passing his car
    // sets the bit of his ped type.
    follower->threat.mask = 0;
    const uint32_t gang = CPedTypeTable::Get(ePedType::Gang1).relationBit;

    follower->LearnThreatFrom(driver);
    EXPECT_EQ(follower->threat.mask & gang, 0u);
    follower->LearnThreatFrom(car);
    EXPECT_NE(follower->threat.mask & gang, 0u);
}

TEST_F(PedDeathInCar, ThePlayerDrownsInHisCarOnlyOnceItHasTakenHimIntoTheWater) {
    CAutomobile* own = AddCar(EntityStatus::Physics, {0.0f, 20.0f, 0.0f});
    player->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, own);
    player->WarpIntoVehicle(own);
    player->SetObjective(ePedObjective::None);
    ASSERT_TRUE(player->inVehicle);
    player->armour = 50.0f;
    // He sits in a car but is not yet marked as floating, so even 500 points of drowning are
    // ignored.
    EXPECT_FALSE(player->ApplyWeaponDamage(nullptr, WeaponType::Drowning, HitPart::None, HitQuadrant::Front, 500.0f));
    EXPECT_EQ(player->health, 100.0f);

    // The sinking car marks whoever sits in it as in the water.
    player->flags.Set(EntityFlag::Floating);
    const int32_t deaths = gStats.timesDied;
    EXPECT_TRUE(player->ApplyWeaponDamage(nullptr, WeaponType::Drowning, HitPart::None, HitQuadrant::Front, 500.0f));
    EXPECT_EQ(player->health, 0.0f);
    // Drowning goes past the armour: health falls to 0 while the 50 points stay.
    EXPECT_EQ(player->armour, 50.0f);
    EXPECT_EQ(player->state, ePedState::Dying);
    EXPECT_EQ(own->status, EntityStatus::Wrecked);
    // The death counts once, when the player record learns of it.
    EXPECT_EQ(gStats.timesDied, deaths);
    GetCurrentPlayerInfo().SetKilled();
    EXPECT_EQ(gStats.timesDied, deaths + 1);
}

} // namespace
