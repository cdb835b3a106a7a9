/*
 * Checks how weapon hits change a car's health and engine, and that a blast wrecks it only after a
 * delay.
 */
#include "support/CarFixture.h"

namespace {

using VehicleWeaponDamage = test::CarFixture;

TEST_F(VehicleWeaponDamage, LightsTheEngineButSparesThePlayersBurningCar) {
    CAutomobile* car = AddCar(EntityStatus::Player);
    car->health = 260.0f;
    car->flags.Set(EntityFlag::FireProof);
    car->TakeWeaponDamage(nullptr, WeaponType::FlameThrower, {}, 20.0f);
    EXPECT_EQ(car->health, 260.0f);
    // The first shot takes 260 to 240 and sets the engine alight. The second finds the player's
    // car burning and takes nothing, so both passes expect 240.
    for (int shot = 0; shot < 2; ++shot) {
        car->TakeWeaponDamage(nullptr, WeaponType::Colt45, {}, 20.0f);
        EXPECT_EQ(car->health, 240.0f);
    }
    EXPECT_EQ(car->damageState.GetEngineStatus(), EngineStatus::Burning);
}

TEST_F(VehicleWeaponDamage, ABlastSetsACarOffAfterADelay) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned);
    car->TakeWeaponDamage(nullptr, WeaponType::Explosion, {}, 2000.0f);
    Step(50);
    EXPECT_FALSE(car->IsWrecked());
    EXPECT_TRUE(StepUntil([car] { return car->IsWrecked(); }, 150));
}

} // namespace
