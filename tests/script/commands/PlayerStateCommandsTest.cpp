/*
 * Checks script conditions about the player by setting his fields directly and asking a script.
 * The constructor creates player 0 through a script, and Holds then starts a fresh script for each
 * question. The player outlives those scripts, so a field set by a test stays set until the test
 * changes it.
 */
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/PedFixture.h"
#include "support/ScriptRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PlayerStateCommandsTest : public test::PedFixture {
protected:
    PlayerStateCommandsTest() {
        script.Start("global player \n CreatePlayer 0 10 10 0 player");
        script.Step();
        player = GetCurrentPlayerPed();
    }

    /// Sets `held` to 1 when the test holds.
    bool Holds(const std::string& test) {
        // A false condition jumps to `end`, past the SetVar, and leaves `held` at 0.
        script.Start("global held \n" + test + "\n GotoIfFalse end \n SetVar held 1 \n end:");
        script.Step();
        return script.Int("held") == 1;
    }

    test::ScriptRunner script{bundle};
    // The tests assert this before use, since it depends on the constructor's script having
    // created the player.
    CPlayerPed* player = nullptr;
};

TEST_F(PlayerStateCommandsTest, ThePlayerIsInControlOnFootOrDrivingButNotInTheStatesThatHoldHim) {
    ASSERT_NE(player, nullptr);
    const std::pair<ePedState, bool> cases[] = {
        {ePedState::Idle, true},          {ePedState::PhoneCall, true}, {ePedState::Roam, false},
        {ePedState::StandInGroup, false}, {ePedState::Jump, false},     {ePedState::EvasiveDive, false},
        {ePedState::BoardTrain, false},   {ePedState::Arrested, false}, {ePedState::DeployStinger, true},
        {ePedState::InVehicle, true},
    };
    for (const auto& [state, inControl] : cases) {
        player->state = state;
        EXPECT_EQ(Holds("IsPlayerInControl 0"), inControl) << static_cast<int>(state);
    }
    // Idle passed in the table above, so the Landing flag alone explains the refusal.
    player->state = ePedState::Idle;
    player->pedFlags.Set(PedFlag::Landing);
    EXPECT_FALSE(Holds("IsPlayerInControl 0"));
    // Cleared so that zero health is the one thing left to refuse control.
    player->pedFlags.Clear(PedFlag::Landing);
    player->health = 0.0f;
    EXPECT_FALSE(Holds("IsPlayerInControl 0"));
    // Driving does not ask after his health.
    player->state = ePedState::InVehicle;
    EXPECT_TRUE(Holds("IsPlayerInControl 0"));
    // Only player 0 was created, so index 1 has no player to be in control.
    EXPECT_FALSE(Holds("IsPlayerInControl 1"));
}

TEST_F(PlayerStateCommandsTest, TheModelIsNamedInEitherCase) {
    ASSERT_NE(player, nullptr);
    CModelInfoStore::Get(player->modelIndex)->SetName("Hero");
    EXPECT_TRUE(Holds("IsPlayerModel 0 \"hero\""));
    EXPECT_TRUE(Holds("IsPlayerModel 0 \"HERO\""));
    // A longer name with the same beginning fails, so the match covers the whole name.
    EXPECT_FALSE(Holds("IsPlayerModel 0 \"HEROINE\""));
    EXPECT_FALSE(Holds("IsPlayerModel 1 \"HERO\""));
}

} // namespace
