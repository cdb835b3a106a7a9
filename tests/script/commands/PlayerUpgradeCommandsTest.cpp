/*
 * Runs player upgrade commands from a script and reads the outcome from the player record, the ped
 * and the HUD. The constructor creates player 0 and keeps his ped. Run starts a new script with a
 * fresh `result`, but the game state carries over, so the order of the calls inside a test
 * matters.
 */
#include "frontend/hud/HudRenderer.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/ScriptEngine.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "world/ZoneTable.h"

#include <gmock/gmock.h>

namespace {

class PlayerUpgradeCommandsTest : public test::CarFixture {
protected:
    PlayerUpgradeCommandsTest() {
        Run("CreatePlayer 0 0 0 0 result");
        player = GetCurrentPlayerPed();
    }

    void Run(const std::string& lines) {
        script.Start("global result \n " + lines);
        script.Step();
    }

    test::ScriptRunner script{bundle};
    CPlayerPed* player = nullptr;
};

TEST_F(PlayerUpgradeCommandsTest, RaisedLimitsWrapAsBytes) {
    struct Case {
        int start;
        const char* amount;
        int expected;
    };
    // The sum keeps its low byte: 100 + 200 = 300 gives 44, and 100 - 150 = -50 gives 206. The
    // extremes follow the same rule: 2147483647 ends in 255, so 1 becomes 256 and wraps to 0,
    // while -2147483648 ends in 0 and leaves 1 as it was.
    const Case cases[] = {{100, "50", 150}, {100, "200", 44},     {255, "1", 0},        {100, "-150", 206},
                          {30, "-30", 0},   {1, "2147483647", 0}, {1, "-2147483648", 1}};
    ASSERT_NE(player, nullptr);
    for (const Case& c : cases) {
        for (const bool armour : {false, true}) {
            CPlayerInfo& info = gPlayers[0];
            // A reference to the chosen limit lets one table serve both commands.
            uint8_t& limit = armour ? info.maxArmour : info.maxHealth;
            limit = static_cast<uint8_t>(c.start);
            Run(std::string(armour ? "AddPlayerMaxArmour 0 " : "AddPlayerMaxHealth 0 ") + c.amount);
            EXPECT_EQ(limit, c.expected) << c.start << " " << c.amount;
            // The ped's current value is filled to the new limit, even where wrapping made that
            // limit smaller.
            EXPECT_EQ(armour ? player->armour : player->health, static_cast<float>(c.expected));
            EXPECT_EQ(CHudRenderer::flashingElement, armour ? HudElement::ArmourBar : HudElement::HealthBar);
        }
    }
}

TEST_F(PlayerUpgradeCommandsTest, TheCarGunIsGivenOnlyToASeatedPlayer) {
    ASSERT_NE(player, nullptr);
    const auto gun = static_cast<size_t>(CPed::GetWeaponSlot(WeaponType::Uzi));
    // The slot number indexes the array below, so it is checked first.
    ASSERT_LT(gun, player->weapons.slots.size());
    Run("GivePlayerVehicleUzi 0 100");
    EXPECT_EQ(player->weapons.slots[gun].type, WeaponType::Unarmed);

    CAutomobile* car = AddCar(EntityStatus::Player, {20.0f, 0.0f, 0.0f});
    // The pointer and the flag are both set by hand, as no enter-car step runs here.
    player->vehicle = car;
    player->inVehicle = true;
    Run("GivePlayerVehicleUzi 0 100");
    EXPECT_EQ(player->weapons.slots[gun].type, WeaponType::Uzi);
    EXPECT_EQ(player->weapons.slots[gun].ammoTotal, 100);
    EXPECT_EQ(player->CurrentWeapon().type, WeaponType::Uzi);
    // Ammunition is raised to the amount given, not added: 60 leaves 100 alone, and 250 lifts it
    // to 250.
    Run("GivePlayerVehicleUzi 0 60");
    EXPECT_EQ(player->weapons.slots[gun].ammoTotal, 100);
    Run("GivePlayerVehicleUzi 0 250");
    EXPECT_EQ(player->weapons.slots[gun].ammoTotal, 250);
}

TEST_F(PlayerUpgradeCommandsTest, ThePopulationZoneIsThatOfTheVehicleHeSitsIn) {
    ASSERT_NE(player, nullptr);
    // The zone's edge runs between his seat and the car's centre.
    CZoneTable::CreateZone("docks", ZoneType::Population, 0, {-50.0f, -50.0f, -50.0f}, {10.0f, 50.0f, 50.0f});
    // The zone ends at x = 10, so the player at 9 is inside and the car at 12 is outside.
    CAutomobile* car = AddCar(EntityStatus::Player, {12.0f, 0.0f, 0.0f});
    player->SetPosition({9.0f, 0.0f, car->GetPosition().z});
    const auto inDocks = [this] {
        // The zone was created as "docks", so this also shows that the case of the name does not
        // matter.
        Run("SetVar result 0 \n IsPlayerInPopulationZone 0 \"DOCKS\" \n GotoIfFalse end \n SetVar result 1 \n end:");
        return script.Int("result") == 1;
    };
    EXPECT_TRUE(inDocks());
    player->vehicle = car;
    player->inVehicle = true;
    EXPECT_FALSE(inDocks());
    // The places are now swapped, with the car at 8 inside and the player at 11 outside, so a
    // check on the player's own position would give the wrong answer.
    car->SetPosition({8.0f, 0.0f, car->GetPosition().z});
    player->SetPosition({11.0f, 0.0f, car->GetPosition().z});
    EXPECT_TRUE(inDocks());
}

TEST_F(PlayerUpgradeCommandsTest, APlayerThatDoesNotExistIsLeftAlone) {
    const uint8_t health = gPlayers[0].maxHealth;
    // The last SetVar shows that the script ran on past the bad indices.
    Run("AddPlayerMaxHealth 7 20 \n AddPlayerMaxHealth -1 20 \n SetPlayerFireProof 9 1 \n SetVar result 1");
    EXPECT_EQ(gPlayers[0].maxHealth, health);
    EXPECT_EQ(script.Int("result"), 1);
}

} // namespace
