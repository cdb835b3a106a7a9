/*
 * Follows a player's weapons from the script command to the slot in use and the model in his hand.
 * The fixture fills a weapon table with just three usable types, loads it and then creates the
 * player, and tests issue script lines against that one player. Before the hand is judged, the
 * player's own weapon choice runs for a frame, so a pick has to survive it to count.
 */
#include "control/Pad.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneElement.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/ModelFixture.h"
#include "support/PedFixture.h"
#include "support/ScriptRunner.h"

#include <gmock/gmock.h>

namespace {

constexpr int kPistolSlot = 3;
constexpr int kPistolModel = 4801;
constexpr int kUziModel = 4802;

class WeaponSlotCommandsTest : public test::PedFixture {
protected:
    WeaponSlotCommandsTest() {
        // All entries are blanked first, leaving the types set up below as the ones with a slot.
        // Without a model, the tests also need no weapon models unless they add them.
        for (CWeaponDataEntry& entry : tables.singlePlayer) {
            entry.modelId = -1;
            entry.slot = kNoWeaponSlot;
        }
        for (const auto& [type, slot] :
             {std::pair(WeaponType::Unarmed, kUnarmedSlot), std::pair(WeaponType::Colt45, kPistolSlot),
              std::pair(WeaponType::Uzi, kDriveBySlot)}) {
            CWeaponDataEntry& entry = tables.singlePlayer[static_cast<size_t>(type)];
            entry.slot = slot;
            entry.clipSize = 10;
        }
        // The table has to be in place before the player is created and given weapons.
        CWeaponData::Load(&tables);
        Run("CreatePlayer 0 0 0 0 player");
    }
    ~WeaponSlotCommandsTest() override {
        // `tables` is destroyed along with the fixture, so a table with static lifetime is loaded
        // in its place and stays valid for whatever runs afterwards.
        static WeaponTables fresh;
        CWeaponData::Load(&fresh);
    }

    void Run(const std::string& source) {
        script.Start("global player \n" + source);
        script.Step();
    }

    /// After a frame of the player's own weapon choice, which must leave the script's pick in his hand.
    static int CurrentSlot() {
        CPlayerPed* player = GetCurrentPlayerPed();
        // Runs the choice that a normal frame would make, so calling this function can itself
        // change the player's state.
        player->UpdateWeaponChoice(CPad::Player());
        return player->weapons.currentSlot;
    }

    WeaponTables tables;
    test::ScriptRunner script{bundle};
};

TEST_F(WeaponSlotCommandsTest, AGivenWeaponIsInHandAndTheScriptPicksByType) {
    ASSERT_NE(GetCurrentPlayerPed(), nullptr);
    Run("GivePlayerWeapon 0 17 30 \n GivePlayerWeapon 0 23 60");
    // Type 17 is the pistol and 23 the drive-by weapon. The one given last is in hand, while the
    // first keeps its slot and its 30 rounds.
    EXPECT_EQ(CurrentSlot(), kDriveBySlot);
    EXPECT_EQ(GetCurrentPlayerPed()->weapons.slots[kPistolSlot].ammoTotal, 30);

    // The order matters, as each case starts from the slot that the one before it left. Type 19
    // expects the pistol slot only because 17 was picked just before.
    const std::pair<std::string, int> cases[] = {
        {"17", kPistolSlot},  // held
        {"19", kPistolSlot},  // not held: nothing changes
        {"0", kUnarmedSlot},  // the fists
        {"23", kDriveBySlot}, // held
    };
    for (const auto& [type, slot] : cases) {
        Run("SetPlayerCurrentWeapon 0 " + type);
        EXPECT_EQ(CurrentSlot(), slot) << type;
    }
}

TEST_F(WeaponSlotCommandsTest, TheHandHoldsTheModelOfTheWeaponThatTheScriptPicks) {
    for (const auto& [type, model] :
         {std::pair(WeaponType::Colt45, kPistolModel), std::pair(WeaponType::Uzi, kUziModel)}) {
        SceneElement* element = test::NewElement();
        element->modelIndex = static_cast<int16_t>(model); // As streaming marks it.
        CModelInfoStore::AddWeaponModel(model)->SetLodElement(0, element);
        tables.singlePlayer[static_cast<size_t>(type)].modelId = model;
    }
    // The constructor loaded the table with no models in it, so it is loaded again now that two
    // entries have one.
    CWeaponData::Load(&tables);

    // These steps also build on each other: the second swaps the model that the first put in the
    // hand, and -1 at the end stands for an empty hand.
    const std::pair<std::string, int> steps[] = {
        {"GivePlayerWeapon 0 17 30", kPistolModel},    // into an empty hand
        {"GivePlayerWeapon 0 23 60", kUziModel},       // in place of the pistol
        {"SetPlayerCurrentWeapon 0 17", kPistolModel}, // back to the pistol
        {"SetPlayerCurrentWeapon 0 0", -1},            // the fists
    };
    for (const auto& [line, model] : steps) {
        Run(line);
        // Called for its effect, the frame of weapon choice; the slot it returns is not needed
        // here.
        CurrentSlot();
        EXPECT_EQ(GetCurrentPlayerPed()->weapons.handModel, model) << line;
    }
}

TEST_F(WeaponSlotCommandsTest, AWeaponTypeOutsideTheTableIsIgnored) {
    // The values lie on both sides of the table, one of them far beyond it. Neither giving the
    // weapon nor setting its ammo may move the player off his fists.
    for (const std::string type : {"37", "-1", "100000"}) {
        Run("GivePlayerWeapon 0 " + type + " 30 \n SetPlayerAmmo 0 " + type + " 5");
        EXPECT_EQ(CurrentSlot(), kUnarmedSlot) << type;
    }
    // Setting ammo replaces the amount, so 30 becomes 5 and not 35. The line for type 40 comes
    // last to show that it does not touch the pistol's 5.
    Run("GivePlayerWeapon 0 17 30 \n SetPlayerAmmo 0 17 5 \n SetPlayerAmmo 0 40 9");
    EXPECT_EQ(GetCurrentPlayerPed()->weapons.slots[kPistolSlot].ammoTotal, 5);
}

} // namespace
