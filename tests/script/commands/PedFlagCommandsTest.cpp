/*
 * Switches ped flags by script and checks them on the ped, then covers follower counts, the
 * photograph test and the claiming of a cop. Each run declares its variables anew and looks up the
 * ped's handle again, while the ped keeps its flags between runs. Several tests rely on that, as
 * they run a command twice and compare the outcomes.
 */
#include "peds/CopPed.h"
#include "peds/population/PedPopulation.h"
#include "script/ScriptEngine.h"
#include "support/PedFixture.h"
#include "support/ScriptRunner.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PedFlagCommandsTest : public test::PedFixture {
protected:
    /// Runs the lines with `ped` naming the ped, then sets `held` to 1 when the last test held.
    bool Run(const std::string& lines) {
        // `held` stays 0 when the jump is taken. The return value matters only if the lines end
        // with a test; callers that run a plain command ignore it.
        script.Start("global ped held result \n SetVar ped " + std::to_string(CPools::GetPedHandle(ped)) + "\n" +
                     lines + "\n GotoIfFalse end \n SetVar held 1 \n end:");
        script.Step();
        return script.Int("held") == 1;
    }

    CPed* ped = AddPed({10.0f, 10.0f, 0.0f});
    test::ScriptRunner script{bundle};
};

TEST_F(PedFlagCommandsTest, FollowersAreCountedByTheirLeader) {
    Run("GetFollowerCount ped result");
    EXPECT_EQ(script.Int("result"), 0);
    // Setting the follower's own `leader` is enough to be counted; nothing has to be registered
    // with the leader.
    AddPed({12.0f, 10.0f, 0.0f})->leader = ped;
    AddPed({14.0f, 10.0f, 0.0f})->leader = ped;
    Run("GetFollowerCount ped result");
    EXPECT_EQ(script.Int("result"), 2);
}

TEST_F(PedFlagCommandsTest, APhotographIsReportedOnce) {
    ped->pedFlags.Set(PedFlag::Photographed);
    EXPECT_TRUE(Run("HasPedBeenPhotographed ped"));
    // Asking clears the flag, so the same question is false the second time.
    EXPECT_FALSE(Run("HasPedBeenPhotographed ped"));
}

TEST_F(PedFlagCommandsTest, SwitchesSetTheirFlagsAndTheInvertedOneClearsIt) {
    const struct {
        const char* command;
        PedFlag flag;
        bool setByOne;
    } cases[] = {
        {"SetPedFlagB", PedFlag::NoSpecialHits, false},
        {"SetPedFlagC", PedFlag::KillCountedApart, true},
        {"SetPedCanDrown", PedFlag::CanDrown, true},
        {"SetPedFlagA", PedFlag::UsesPathNodes, true},
    };
    for (const auto& each : cases) {
        Run(std::string(each.command) + " ped 1");
        EXPECT_EQ(ped->pedFlags.Test(each.flag), each.setByOne) << each.command;
        // For the inverted command this is the half that sets the flag: 0 turns NoSpecialHits on,
        // where 1 turned it off.
        Run(std::string(each.command) + " ped 0");
        EXPECT_EQ(ped->pedFlags.Test(each.flag), !each.setByOne) << each.command;
    }
}

TEST_F(PedFlagCommandsTest, ACopIsClaimedOnlyWhenTheSwitchOfItsModelIsOn) {
    CCopPed* cop = Place(new CCopPed(CopKind::Street), {11.0f, 11.0f, 0.0f});
    const std::string area = "ClaimRandomCopInArea 0 0 20 20 ";
    // The first of the five switches is the one for a street cop. With it off and the other four
    // on, the cop in the area is passed over and the result is -1.
    Run(area + "0 1 1 1 1 result");
    EXPECT_EQ(script.Int("result"), -1);
    EXPECT_EQ(cop->createdBy, ePedCreationType::Random);

    // The counter is static and may not start at 0, so the test compares it with its value before
    // the claim.
    const int32_t missionPeds = CPedPopulation::numMissionPeds;
    Run(area + "1 0 0 0 0 result");
    EXPECT_EQ(script.Int("result"), CPools::GetPedHandle(cop));
    EXPECT_EQ(cop->createdBy, ePedCreationType::Mission);
    EXPECT_EQ(CPedPopulation::numMissionPeds, missionPeds + 1);
    // An officer that the mission has already is not claimed again.
    Run(area + "1 0 0 0 0 result");
    EXPECT_EQ(script.Int("result"), -1);
}

} // namespace
