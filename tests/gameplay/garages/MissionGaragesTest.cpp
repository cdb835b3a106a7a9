#include "control/Pad.h"
#include "gameplay/garages/GarageSystem.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/CarFixture.h"

namespace {

/// A drop-off 8 by 12 about the origin, open, with its target car parked in the middle and the player on foot south
/// of its door.
class DropOff : public test::CarFixture {
protected:
    DropOff() {
        CGarageSystem::numGarages = 0;
        CGarageSystem::garages.fill({});
        CGarageSystem::garageSound = 0; // No sound entity is made here.
        CGarageSystem::AddGarage({-4.0f, -6.0f, 0.0f}, 4.0f, -6.0f, -4.0f, 6.0f, 4.0f, eGarageType::MissionDropOff);
        target = AddCar(EntityStatus::Physics);
        garage.targetCar = target;
        garage.state = eGarageState::Open;
        garage.doorTravel = 1.0f;
        garage.doorPosition = 1.0f;
        GetCurrentPlayerInfo().Reset();
        player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {0.0f, -20.0f, 0.0f});
    }
    ~DropOff() override {
        GetCurrentPlayerInfo().ped = nullptr;
        CPad::PadByIndex(0).DisableMask.Clear(PadDisabler::Garage);
        CGarageSystem::garageSound = CGarageSystem::kNoSound;
        CGarageSystem::numGarages = 0;
    }
    /// Puts the player that far south of the door's edge.
    void StandSouthOfTheDoor(float distance) {
        player->SetPosition({0.0f, -6.0f - distance, player->GetPosition().z});
        player->UpdateRenderFrame();
    }

    CGarage& garage = CGarageSystem::garages[0];
    CAutomobile* target = nullptr;
    CPlayerPed* player = nullptr;
};

TEST_F(DropOff, ClosesOnlyOnceThePlayerIsClearAndReopensForHimInTheDoorway) {
    ASSERT_TRUE(garage.IsEntityInside(*target, 0.0f));
    // Within the margin of 2: the door stays up.
    StandSouthOfTheDoor(1.5f);
    garage.UpdateMissionGarage();
    EXPECT_EQ(garage.state, eGarageState::Open);

    StandSouthOfTheDoor(3.5f);
    garage.UpdateMissionGarage();
    ASSERT_EQ(garage.state, eGarageState::Closing);
    EXPECT_FALSE(garage.closeEmpty);
    EXPECT_FALSE(CPad::PadByIndex(0).ControlsEnabled());
    garage.UpdateMissionGarage();
    EXPECT_EQ(garage.state, eGarageState::Closing);
    EXPECT_LT(garage.doorPosition, 1.0f);

    // Back within 1 unit of the doorway: it opens again, and the player may move.
    StandSouthOfTheDoor(0.5f);
    garage.UpdateMissionGarage();
    EXPECT_EQ(garage.state, eGarageState::Opening);
    EXPECT_TRUE(CPad::PadByIndex(0).ControlsEnabled());
}

TEST_F(DropOff, TakesItsTargetAwayWhenTheDoorIsDown) {
    const WatchedPtr<CVehicle> car = target;
    StandSouthOfTheDoor(3.5f);
    garage.UpdateMissionGarage();
    ASSERT_EQ(garage.state, eGarageState::Closing);
    garage.doorPosition = 0.01f;
    garage.UpdateMissionGarage();
    EXPECT_EQ(garage.state, eGarageState::CarKept);
    EXPECT_EQ(car.Get(), nullptr);
    EXPECT_EQ(garage.targetCar.Get(), nullptr);
    EXPECT_TRUE(CPad::PadByIndex(0).ControlsEnabled());
    EXPECT_TRUE(CGarageSystem::IsCarKept(0));
}

} // namespace
