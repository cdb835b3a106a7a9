/*
 * Tests commands whose effect lies outside the script: explosions, a vehicle's cannon, objects
 * held still, and the record of a passed mission. Run can wrap the same lines in a mission or
 * leave them in the launching script, because some commands act differently there. RunAt sets the
 * clock first, for commands that compare or store the game time. Results are read from the car,
 * the ped and the engine's static state.
 */
#include "base/FrameTimer.h"
#include "frontend/Stats.h"
#include "gameplay/weapons/ExplosionList.h"
#include "script/ScriptEngine.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "world/Pools.h"

#include <gmock/gmock.h>

#include <cstdio>

namespace {

class WorldEffectCommandsTest : public test::CarFixture {
protected:
    static constexpr uint32_t kFrameMs = 20;

    // The explosion list is static, so it is emptied for each test; the counts below rely on
    // starting from none.
    WorldEffectCommandsTest() { CExplosionList::Init(); }

    void Run(const std::string& lines, bool inMission = false) {
        const std::string handles = "SetVar car " + std::to_string(CPools::GetVehicleHandle(car)) + "\n SetVar ped " +
                                    std::to_string(CPools::GetPedHandle(ped)) + "\n";
        // In a mission the launching script ends itself and the job sets the handles again before
        // the given lines.
        script.Start("global car ped result \n" + handles +
                     (inMission ? "LoadAndLaunchMission job \n TerminateThisThread \n mission job \n" + handles : "") +
                     lines);
        // The first step launches the mission and the second runs its lines; without a mission,
        // one step is enough.
        script.Step(inMission ? 2 : 1);
    }

    /// The script's step moves the game clock on by one frame before the script runs.
    void RunAt(uint32_t gameTime, const std::string& lines) {
        // For a time of 10'000 the clock is set to 9'980, and the step's 20 ms bring it to the
        // value asked for. The time must be at least one frame, or the unsigned subtraction wraps
        // round.
        CFrameTimer::gameTime = gameTime - kFrameMs;
        Run(lines);
    }

    static int CountExplosions(bool withSound) {
        int count = 0;
        for (int index = 0; index < CExplosionList::kMaxExplosions; ++index) {
            const CExplosion& explosion = CExplosionList::Get(index);
            // The comparison binds before "and", so an entry counts when it is active and its
            // sound flag equals the one asked for.
            count += explosion.IsActive() && CExplosionList::GetSoundFlag(index) == withSound ? 1 : 0;
        }
        return count;
    }

    CAutomobile* car = AddCar(EntityStatus::Abandoned, {});
    CPed* ped = AddPed({10.0f, 0.0f, 0.0f});
    test::ScriptRunner script{bundle};
};

TEST_F(WorldEffectCommandsTest, TheSilentExplosionDiffersFromTheLoudOneOnlyInItsSound) {
    // Of the three kinds asked for, 3 makes an explosion while 12 and -1 make none, so one silent
    // entry is expected.
    Run("AddExplosionNoSound 30 0 0 3 \n AddExplosionNoSound 30 0 0 12 \n AddExplosionNoSound 30 0 0 -1");
    EXPECT_EQ(CountExplosions(false), 1);
    EXPECT_EQ(CountExplosions(true), 0);
    Run("AddExplosion 30 0 0 3");
    EXPECT_EQ(CountExplosions(true), 1);
    const CExplosion* loud = nullptr;
    const CExplosion* silent = nullptr;
    // The two explosions are told apart by their sound flag and not by index, so the test does not
    // depend on where the list puts them.
    for (int index = 0; index < CExplosionList::kMaxExplosions; ++index) {
        if (CExplosionList::Get(index).IsActive()) {
            (CExplosionList::GetSoundFlag(index) ? loud : silent) = &CExplosionList::Get(index);
        }
    }
    // This has to be an ASSERT, since the lines below follow both pointers.
    ASSERT_TRUE(loud != nullptr && silent != nullptr);
    EXPECT_EQ(loud->kind, silent->kind);
    EXPECT_EQ(loud->position.x, silent->position.x);
    EXPECT_EQ(loud->radius, silent->radius);
    EXPECT_EQ(loud->force, silent->force);
}

TEST_F(WorldEffectCommandsTest, TheCannonFiresAtMostOnceIn150Ms) {
    car->timeLastFired = 0;
    RunAt(10'000, "FireVehicleCannon car");
    EXPECT_EQ(car->timeLastFired, 10'000u);
    // Exactly 150 ms after the last shot is still too soon, and the stored time stays at 10'000.
    // One millisecond later, at 10'151, the cannon fires again.
    RunAt(10'150, "FireVehicleCannon car");
    EXPECT_EQ(car->timeLastFired, 10'000u);
    RunAt(10'151, "FireVehicleCannon car");
    EXPECT_EQ(car->timeLastFired, 10'151u);
}

TEST_F(WorldEffectCommandsTest, StaticThingsWaitOnlyInAMission) {
    Run("SetVehicleStatic car 1 \n SetPedStatic ped 1");
    EXPECT_FALSE(car->flags.Test(EntityFlag::WaitingForArea) || ped->flags.Test(EntityFlag::WaitingForArea));

    // The same two commands now run inside a mission and must set the flag that they left alone
    // above.
    Run("SetVehicleStatic car 1 \n SetPedStatic ped 1 \n SetVehicleFrozenStatic car 1", true);
    EXPECT_TRUE(car->flags.Test(EntityFlag::WaitingForArea));
    EXPECT_TRUE(ped->flags.Test(EntityFlag::WaitingForArea));
    EXPECT_TRUE(car->physicsFlags.Test(PhysicsFlag::Frozen) && car->physicsFlags.Test(PhysicsFlag::Immovable));
    EXPECT_FALSE(car->physicsFlags.Test(PhysicsFlag::NeverWaitsForArea));

    // Releasing is done outside a mission, and works there even though holding did not.
    Run("SetVehicleStatic car 0 \n SetVehicleFrozen car 0");
    EXPECT_FALSE(car->flags.Test(EntityFlag::WaitingForArea));
    EXPECT_TRUE(car->physicsFlags.Test(PhysicsFlag::NeverWaitsForArea));
    EXPECT_FALSE(car->physicsFlags.Test(PhysicsFlag::Frozen) || car->physicsFlags.Test(PhysicsFlag::Immovable));
}

TEST_F(WorldEffectCommandsTest, ASilentPassLeavesNoTitleAndAsksForNoSave) {
    // The old key serves as a marker: if the command wrote a title, the comparison at the end
    // would no longer match.
    std::snprintf(gStats.lastMissionPassed, sizeof(gStats.lastMissionPassed), "OLDKEY");
    const int32_t passed = gStats.missionsPassed;
    // Given a value other than zero so that the reset by the command can be seen.
    gStats.killsPending = 3;
    RunAt(4321, "RegisterMissionPassedSilently");
    EXPECT_EQ(gStats.missionsPassed, passed + 1);
    EXPECT_EQ(gStats.killsPending, 0);
    EXPECT_EQ(CScriptEngine::LastMissionPassedTime, 4321);
    EXPECT_STREQ(gStats.lastMissionPassed, "OLDKEY");
    EXPECT_FALSE(CScriptEngine::AutoSavePending);
}

} // namespace
