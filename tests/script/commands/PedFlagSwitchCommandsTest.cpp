/*
 * Covers ped flag switches, the gang mask, the records of who damaged whom, tests of vehicle kind
 * and the command that makes a ped idle. The fixture puts a ped and two cars into the world, and
 * each run hands their current handles to a new script. Tests set up the state directly on these
 * entities, run one or two commands and read the entities or the returned `result`. Changes to the
 * entities last from one run to the next.
 */
#include "gameplay/weapons/WeaponType.h"
#include "script/ScriptEngine.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "world/Pools.h"

#include <gmock/gmock.h>

namespace {

class PedFlagSwitchCommandsTest : public test::CarFixture {
protected:
    /// Runs the lines with `ped` and `car` naming those two; `result` is 1 when the last test held.
    int32_t Run(const std::string& lines) {
        // Handles are looked up on every run and not once in the constructor, because a test may
        // fill in `attacker` later. A command that writes `result` itself has its value returned,
        // provided that no test held at the end to replace it with 1.
        script.Start("global ped car other attacker result \n SetVar attacker " +
                     std::to_string(CPools::GetPedHandle(attacker)) + "\n SetVar ped " +
                     std::to_string(CPools::GetPedHandle(ped)) + "\n SetVar car " +
                     std::to_string(CPools::GetVehicleHandle(car)) + "\n SetVar other " +
                     std::to_string(CPools::GetVehicleHandle(otherCar)) + "\n" + lines +
                     "\n GotoIfFalse end \n SetVar result 1 \n end:");
        script.Step();
        return script.Int("result");
    }

    CPed* ped = AddPed({5.0f, 0.0f, 0.0f});
    CPed* attacker = nullptr; ///< Named `attacker` in the script.
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {});
    CAutomobile* otherCar = AddCar(EntityStatus::Abandoned, {0.0f, 10.0f, 0.0f});
    test::ScriptRunner script{bundle};
};

TEST_F(PedFlagSwitchCommandsTest, SwitchesSetTheirFlagAndTheInvertedOnesClearIt) {
    struct Case {
        const char* command;
        PedFlag flag;
        bool setByOne;
    };
    const Case cases[] = {
        {"SetPedFlag88", PedFlag::StaysWhenJacked, true},
        {"SetPedFlag89Cleared", PedFlag::DoesNotJoinFights, false},
        {"SetPedFlag91", PedFlag::ExposedInVehicle, true},
        {"SetPedFlag96", PedFlag::ObjectsBlockView, true},
        {"SetPedFlag97", PedFlag::Untargetable, true},
        {"SetPedFlag98", PedFlag::DucksUnderThreat, true},
        {"SetPedFlag105Cleared", PedFlag::NoFrontDoor, false},
        {"SetPedFlag106", PedFlag::NoRearDoor, true},
        {"SetPedFlag83", PedFlag::PleadsWhenTrapped, true},
        {"SetPedFlags27And32", PedFlag::StaysPut, true},
    };
    for (const Case& c : cases) {
        // On comes before off, so each command has to move its flag both ways. For an inverted
        // command the comparison flips: with 0, (false == false) is true and the flag is expected
        // to be set.
        for (const int on : {1, 0}) {
            Run(std::string(c.command) + " ped " + std::to_string(on));
            EXPECT_EQ(ped->pedFlags.Test(c.flag), (on == 1) == c.setByOne) << c.command << " " << on;
        }
    }
    // The command says that tyres can burst while the flag says that they cannot, so 0 sets the
    // flag and 1 clears it.
    Run("SetVehicleTyresCanBurst car 0");
    EXPECT_TRUE(car->stateFlags.Test(VehicleStateFlag::TyresProof));
    Run("SetVehicleTyresCanBurst car 1");
    EXPECT_FALSE(car->stateFlags.Test(VehicleStateFlag::TyresProof));
}

TEST_F(PedFlagSwitchCommandsTest, TheGangMaskTakesOnlyTheBitsItHas) {
    ped->gangMask = 0;
    // Bit 35 lands on bit 3, 32 lower, which makes the mask 8.
    Run("SetPedGangMaskBit ped 35 1");
    EXPECT_EQ(ped->gangMask, 1u << 3);
    // Bit 20 leaves no trace in the mask, so clearing bit 3 brings it back to 0.
    Run("SetPedGangMaskBit ped 20 1 \n SetPedGangMaskBit ped 3 0");
    EXPECT_EQ(ped->gangMask, 0u);
}

TEST_F(PedFlagSwitchCommandsTest, WhoDamagedWhomCountsTheAttackersVehicle) {
    // Has to be assigned before the first run, which turns `attacker` into a handle for the
    // script.
    CPed* driver = attacker = AddPed({0.0f, 5.0f, 0.0f});
    // Seats the driver by hand. Car and ped each hold a link to the other, and the flag and the
    // state have to agree with them.
    car->SetDriver(driver);
    driver->vehicle = car;
    driver->inVehicle = true;
    driver->state = ePedState::InVehicle;
    // Only the car is recorded as the damager. The attacker is still blamed because he is in it,
    // and the other car is not.
    ped->injuries.lastDamager = car;
    EXPECT_EQ(Run("HasPedBeenDamagedByPed ped attacker"), 1);
    EXPECT_EQ(Run("HasPedBeenDamagedByVehicle ped car"), 1);
    EXPECT_EQ(Run("HasPedBeenDamagedByVehicle ped other"), 0);
    Run("ClearPedLastDamager ped");
    EXPECT_EQ(Run("HasPedBeenDamagedByVehicle ped car"), 0);

    otherCar->lastDamager = car;
    EXPECT_EQ(Run("HasVehicleBeenDamagedByVehicle other car"), 1);
    EXPECT_EQ(Run("HasVehicleBeenDamagedByPed other attacker"), 1);
    EXPECT_EQ(Run("GetAndClearVehicleLastDamagerVehicle other result"), CPools::GetVehicleHandle(car));
    EXPECT_EQ(otherCar->lastDamager.Get(), nullptr);
    EXPECT_EQ(Run("GetAndClearVehicleLastDamagerVehicle other result"), -1);
    // A ped is no vehicle, so the answer is -1, yet the record is cleared all the same.
    otherCar->lastDamager = ped;
    EXPECT_EQ(Run("GetAndClearVehicleLastDamagerVehicle other result"), -1);
    EXPECT_EQ(otherCar->lastDamager.Get(), nullptr);
}

TEST_F(PedFlagSwitchCommandsTest, KindAndModelTestsAreFalseForOtherVehicles) {
    EXPECT_EQ(Run("IsVehicleModelInRange130 car"), 1);
    EXPECT_EQ(Run("IsVehicleModelInRange202 car"), 0);
    EXPECT_EQ(Run("IsBoatFloating car"), 0);
    EXPECT_EQ(Run("DoesVehicleExist car"), 1);
    EXPECT_EQ(Run("DoesPedExist ped"), 1);
    // 7 is not the handle of a ped here, so the test is false.
    EXPECT_EQ(Run("DoesPedExist 7"), 0);
    EXPECT_EQ(Run("IsPedInPoliceVehicle ped"), 0);
    car->bombType = eBombType::Timer;
    car->bombOwner = ped;
    // Removing the bomb has to drop its owner along with its type.
    Run("RemoveVehicleBomb car \n SetVehicleCrashing car");
    EXPECT_EQ(car->bombType, eBombType::None);
    EXPECT_EQ(car->bombOwner.Get(), nullptr);
    EXPECT_TRUE(car->autoFlags.Test(AutoFlag::Crashing));
}

TEST_F(PedFlagSwitchCommandsTest, IdleNowStopsAPedUnlessItAimsOrRides) {
    // Each pair is the state before the command and the state expected after it; the last two must
    // come through unchanged.
    const std::pair<ePedState, ePedState> cases[] = {{ePedState::Wander, ePedState::Idle},
                                                     {ePedState::FollowRoute, ePedState::Idle},
                                                     {ePedState::AimGun, ePedState::AimGun},
                                                     {ePedState::InVehicle, ePedState::InVehicle}};
    for (const auto& [before, after] : cases) {
        // State, gait and wait are set anew for each case, since the ped is shared and the case
        // before may have changed them.
        ped->state = before;
        ped->gait = ePedGait::Run;
        ped->waitEnd = 900'000;
        Run("SetPedIdleNow ped");
        EXPECT_EQ(ped->state, after) << static_cast<int>(before);
        // One comparison checks both directions: a ped that became idle stands still, and one that
        // aims or rides keeps running.
        EXPECT_EQ(ped->gait == ePedGait::Still, after == ePedState::Idle) << static_cast<int>(before);
        if (after == ePedState::Idle) {
            EXPECT_NE(ped->FindAnim(AnimId::Idle), nullptr);
            // The wait set above must have been cut short, or the ped would still be held by it.
            EXPECT_LT(ped->waitEnd, 900'000u);
        }
    }
}

} // namespace
