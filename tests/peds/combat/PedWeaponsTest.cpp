/*
 * Checks what a ped does with his weapons: ammunition limits, which slot a type goes to, what is
 * selected, which model the hand holds and when the next attack or shot may come. The constructor
 * loads weapon tables in which just a few types have a slot, and the tests rely on those slots.
 * Slot contents are often set directly to reach a starting state, then changed through the ped's
 * methods. The frame time, weapon tables, models and player record are global; the destructor
 * loads fresh tables and drops the player pointer.
 */
#include "base/FrameTimer.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneElement.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/ModelFixture.h"
#include "support/PedFixture.h"

namespace {

// Slots 3 and 4 behave differently when a gun replaces another: in 3 the old rounds are lost, in 4
// they are added to the new ones.
constexpr int kPistolSlot = 3;
constexpr int kShotgunSlot = 4;
// Holds a loaded gun that SelectFirstUsableGun passes over.
constexpr int kSpareSlot = 7;
constexpr int kPistolModel = 4801;
constexpr int kUziModel = 4802;

class PedWeapons : public test::PedFixture {
protected:
    PedWeapons() {
        // Types not listed below keep no slot and no model, which is why the Katana is refused
        // later on.
        for (CWeaponDataEntry& entry : tables.singlePlayer) {
            entry.modelId = -1;
            entry.slot = kNoWeaponSlot;
        }
        // Colt45 and Python share a slot, as do the two shotguns, so that adding the second of a
        // pair replaces the first.
        for (const auto& [type, slot] :
             {std::pair(WeaponType::Unarmed, kUnarmedSlot), std::pair(WeaponType::Colt45, kPistolSlot),
              std::pair(WeaponType::Python, kPistolSlot), std::pair(WeaponType::Shotgun, kShotgunSlot),
              std::pair(WeaponType::Spas12Shotgun, kShotgunSlot), std::pair(WeaponType::Uzi, kDriveBySlot),
              std::pair(WeaponType::Tec9, kSpareSlot), std::pair(WeaponType::Detonator, 9)}) {
            CWeaponDataEntry& entry = tables.singlePlayer[static_cast<size_t>(type)];
            entry.slot = slot;
            entry.clipSize = 10;
            entry.fireType = type == WeaponType::Unarmed ? WeaponFireType::MELEE : WeaponFireType::INSTANT_HIT;
        }
        CWeaponData::Load(&tables);
    }
    /// Gives the two guns models that a hand can hold.
    void GiveModels() {
        for (const auto& [type, model] :
             {std::pair(WeaponType::Colt45, kPistolModel), std::pair(WeaponType::Uzi, kUziModel)}) {
            SceneElement* element = test::NewElement();
            element->modelIndex = static_cast<int16_t>(model); // As streaming marks it.
            CModelInfoStore::AddWeaponModel(model)->SetLodElement(0, element);
            tables.singlePlayer[static_cast<size_t>(type)].modelId = model;
        }
        // The models were entered after the constructor's load, so the tables are loaded once
        // more.
        CWeaponData::Load(&tables);
    }
    // Call it only after GiveModels, which registers both models.
    static int RefsOf(int model) { return CModelInfoStore::Get(model)->refCount; }

    ~PedWeapons() override {
        GetCurrentPlayerInfo().ped = nullptr;
        // The tables member is destroyed right after this body and before the base fixture's
        // teardown, so static ones take its place first.
        static WeaponTables fresh;
        CWeaponData::Load(&fresh);
    }

    WeaponTables tables;
    CPed* ped = AddPed();
};

TEST_F(PedWeapons, AmmoIsCappedAndTheShortBandIsTakenDown) {
    struct Case {
        int32_t held = 0;
        int32_t added = 0;
        int32_t total = 0;
    };
    // 0 + 15,000 falls in the band that is brought down to 9,999, while 30,000 lies above it and
    // stays. 10,000 + 95,000 is cut to the cap of 99,999. 99,999 + 2,147,483,647 does not fit in
    // 32 bits and must still give the cap, and 50 - 1,000 stops at 0.
    for (const Case& c : {Case{0, 15'000, 9'999}, Case{0, 30'000, 30'000}, Case{10'000, 95'000, 99'999},
                          Case{99'999, 2'147'483'647, 99'999}, Case{50, -1'000, 0}, Case{20, 5, 25}}) {
        ped->weapons.slots[kPistolSlot] = {};
        // Adding the gun with no rounds first makes the next AddWeapon a top-up of a gun already
        // held, which follows other rules than a fresh one.
        ped->AddWeapon(WeaponType::Colt45, 0);
        ped->weapons.slots[kPistolSlot].ammoTotal = c.held;
        ped->AddWeapon(WeaponType::Colt45, c.added);
        EXPECT_EQ(ped->weapons.slots[kPistolSlot].ammoTotal, c.total) << c.held << " + " << c.added;
        // The held amount is put back so that AddWeaponAmmo is tried from the same start and must
        // reach the same total.
        ped->weapons.slots[kPistolSlot].ammoTotal = c.held;
        ped->AddWeaponAmmo(WeaponType::Colt45, c.added);
        EXPECT_EQ(ped->weapons.slots[kPistolSlot].ammoTotal, c.total) << c.held << " + " << c.added;
    }
    // A fresh weapon keeps what it is given, within the cap.
    ped->weapons.slots[kPistolSlot] = {};
    // In an empty slot 15,000 stays as it is; as a top-up of an empty gun the same amount came to
    // 9,999.
    ped->AddWeapon(WeaponType::Colt45, 15'000);
    EXPECT_EQ(ped->weapons.slots[kPistolSlot].ammoTotal, 15'000);
}

TEST_F(PedWeapons, AnOutOfAmmoSlotComesBackOnlyWithRounds) {
    ped->AddWeapon(WeaponType::Colt45, 0);
    CWeaponSlot& pistol = ped->weapons.slots[kPistolSlot];
    pistol.state = WeaponState::OutOfAmmo;
    // Adding zero rounds must not make the slot ready, or an empty gun would count as usable
    // again.
    ped->AddWeaponAmmo(WeaponType::Colt45, 0);
    EXPECT_EQ(pistol.state, WeaponState::OutOfAmmo);
    ped->SetWeaponAmmo(WeaponType::Colt45, 12);
    EXPECT_EQ(pistol.state, WeaponState::Ready);
}

TEST_F(PedWeapons, TypesAndSlotsOutsideTheTablesAreIgnored) {
    ped->AddWeapon(WeaponType::Colt45, 5);
    // 50, 99 and -3 are no valid types, while the Katana is a valid type without a slot. AddWeapon
    // answers both kinds with kNoWeaponSlot, and the two ammo calls do nothing.
    EXPECT_EQ(ped->AddWeapon(static_cast<WeaponType>(50), 10), kNoWeaponSlot);
    EXPECT_EQ(ped->AddWeapon(WeaponType::Katana, 10), kNoWeaponSlot); // It has no slot in these tables.
    EXPECT_EQ(ped->AddWeapon(static_cast<WeaponType>(-3), 10), kNoWeaponSlot);
    ped->AddWeaponAmmo(static_cast<WeaponType>(99), 10);
    ped->SetWeaponAmmo(WeaponType::Katana, 10);
    // Going through the slots shows that no refused call wrote anywhere: the pistol is still there
    // and the others read as Unarmed, the mark of an empty slot.
    for (int slot = 0; slot < kNumWeaponSlots; ++slot) {
        const CWeaponSlot& held = ped->weapons.slots[slot];
        EXPECT_EQ(held.type, slot == kPistolSlot ? WeaponType::Colt45 : WeaponType::Unarmed) << slot;
    }
    ped->SelectWeaponSlot(kPistolSlot);
    // Values below and above the range leave the selection alone instead of falling back to the
    // unarmed slot.
    for (int bad : {-1, 10, 200}) {
        ped->SelectWeaponSlot(bad);
        EXPECT_EQ(ped->weapons.currentSlot, kPistolSlot);
    }
}

TEST_F(PedWeapons, ANewWeaponCarriesTheOldAmmoOnlyInTheMiddleSlots) {
    ped->AddWeapon(WeaponType::Colt45, 40);
    // The 40 rounds of the first pistol go with it, so the total is 6 and not 46.
    EXPECT_EQ(ped->AddWeapon(WeaponType::Python, 6), kPistolSlot);
    EXPECT_EQ(ped->weapons.slots[kPistolSlot].type, WeaponType::Python);
    EXPECT_EQ(ped->weapons.slots[kPistolSlot].ammoTotal, 6);

    ped->AddWeapon(WeaponType::Shotgun, 40);
    // Here the rounds are carried over: 40 + 6 = 46.
    ped->AddWeapon(WeaponType::Spas12Shotgun, 6);
    EXPECT_EQ(ped->weapons.slots[kShotgunSlot].ammoTotal, 46);
}

TEST_F(PedWeapons, OnlyDetonatorsGoWhenNotAllAreTaken) {
    ped->AddWeapon(WeaponType::Detonator, 1);
    ped->AddWeapon(WeaponType::Colt45, 30);
    ped->SelectWeaponSlot(kPistolSlot);
    // With false, the pistol keeps its rounds and stays selected. With true, the slots are emptied
    // and the selection has to move to the unarmed slot, as the pistol is gone.
    ped->RemoveAllWeapons(false);
    EXPECT_EQ(ped->weapons.slots[9].type, WeaponType::Unarmed);
    EXPECT_EQ(ped->weapons.slots[kPistolSlot].ammoTotal, 30);
    EXPECT_EQ(ped->weapons.currentSlot, kPistolSlot);
    ped->RemoveAllWeapons(true);
    EXPECT_EQ(ped->weapons.slots[kPistolSlot].type, WeaponType::Unarmed);
    EXPECT_EQ(ped->weapons.currentSlot, kUnarmedSlot);
}

TEST_F(PedWeapons, ThePlayerRidesWithHisDriveByGunAndGetsTheOldOneBack) {
    GetCurrentPlayerInfo().Reset();
    CPlayerPed* player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {4.0f, 0.0f, 0.0f});
    player->AddWeapon(WeaponType::Colt45, 30);
    player->AddWeapon(WeaponType::Uzi, 60);
    player->SelectWeaponSlot(kPistolSlot);
    // The second pass starts from what the first one restored, so it also shows that a ride leaves
    // nothing behind. Without leave to use vehicle weapons he rides unarmed, yet the pistol is
    // remembered just the same.
    for (const bool driveBy : {true, false}) {
        GetCurrentPlayerInfo().canUseVehicleWeapons = driveBy;
        player->StoreWeaponForVehicle();
        EXPECT_EQ(player->weapons.currentSlot, driveBy ? kDriveBySlot : kUnarmedSlot);
        EXPECT_EQ(player->weapons.stored, WeaponType::Colt45);
        player->RestoreWeaponAfterVehicle();
        EXPECT_EQ(player->weapons.currentSlot, kPistolSlot);
        // The player keeps a selected slot of his own beside the current one; the two have to
        // agree again after the ride.
        EXPECT_EQ(player->selectedSlot, kPistolSlot);
        EXPECT_EQ(player->weapons.stored, WeaponType::None);
    }
}

TEST_F(PedWeapons, TheHandLetsGoOnlyOfTheModelThatItHolds) {
    GiveModels();
    ped->AttachWeaponModel(kPistolModel);
    ASSERT_NE(ped->weapons.handInstance, nullptr);
    EXPECT_EQ(RefsOf(kPistolModel), 1);
    // Asking for a model that is not in the hand must change nothing; otherwise the pistol would
    // vanish or its reference count would no longer match what is held.
    ped->DetachWeaponModel(kUziModel);
    EXPECT_NE(ped->weapons.handInstance, nullptr);
    EXPECT_EQ(ped->weapons.handModel, kPistolModel);
    EXPECT_EQ(RefsOf(kPistolModel), 1);
    ped->DetachWeaponModel(kPistolModel);
    EXPECT_EQ(ped->weapons.handInstance, nullptr);
    EXPECT_EQ(ped->weapons.handModel, -1);
    EXPECT_EQ(RefsOf(kPistolModel), 0);
}

TEST_F(PedWeapons, ARideWithTheDriveByGunLeavesTheModelReferencesAsTheyWere) {
    GiveModels();
    GetCurrentPlayerInfo().Reset();
    CPlayerPed* player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {4.0f, 0.0f, 0.0f});
    player->AddWeapon(WeaponType::Colt45, 30);
    player->AddWeapon(WeaponType::Uzi, 60);
    player->SelectWeaponSlot(kPistolSlot);
    // Counted with the pistol already in the hand, so its own reference is part of the figure that
    // must come back.
    const int pistolRefs = RefsOf(kPistolModel);
    const int uziRefs = RefsOf(kUziModel);
    // The hand changes from pistol to Uzi and back. A reference not given up, or given up twice,
    // on either change would show in the two counts at the end.
    player->StoreWeaponForVehicle();
    EXPECT_EQ(player->weapons.handModel, kUziModel);
    player->RestoreWeaponAfterVehicle();
    EXPECT_EQ(player->weapons.handModel, kPistolModel);
    EXPECT_EQ(RefsOf(kPistolModel), pistolRefs);
    EXPECT_EQ(RefsOf(kUziModel), uziRefs);
}

TEST_F(PedWeapons, ADryGunmanTakesUpOnlyALoadedGunOfTheSwitchList) {
    ped->AddWeapon(WeaponType::Colt45, 0);
    ped->AddWeapon(WeaponType::Tec9, 50); // Loaded, but no gun to switch to.
    ped->AddWeapon(WeaponType::Uzi, 0);
    ped->SelectWeaponSlot(kPistolSlot);
    // No gun on the list has rounds, so he ends up unarmed and the call reports false. Once the
    // Uzi has 20 rounds, the same call finds it.
    EXPECT_FALSE(ped->SelectFirstUsableGun());
    EXPECT_EQ(ped->weapons.currentSlot, kUnarmedSlot);
    ped->SetWeaponAmmo(WeaponType::Uzi, 20);
    EXPECT_TRUE(ped->SelectFirstUsableGun());
    EXPECT_EQ(ped->weapons.currentSlot, kDriveBySlot);
}

TEST_F(PedWeapons, AnAttackDelayIsNotExtendedBeforeItHasPassed) {
    CFrameTimer::gameTime = 10'000;
    ped->DelayNextAttack(1'000);
    EXPECT_EQ(ped->attack.nextAttackTime, 11'000u);
    // 11,000 is still ahead at 10,000, so this call is ignored; otherwise the time would move to
    // 15,000.
    ped->DelayNextAttack(5'000);
    EXPECT_EQ(ped->attack.nextAttackTime, 11'000u);
    // A shot still to come holds the next attack back.
    CFrameTimer::gameTime = 12'000;
    ped->attack.nextShotTime = 12'500;
    // The delay runs from the later shot time, not from now: 12,500 + 1,000 = 13,500.
    ped->DelayNextAttack(1'000);
    EXPECT_EQ(ped->attack.nextAttackTime, 13'500u);
    ped->attack.attackInterval = 400;
    CFrameTimer::gameTime = 20'000;
    // His own interval of 400 takes the place of the 5,000 asked for, and less than 200 more may
    // be added, hence a range instead of one value.
    ped->DelayNextAttack(5'000);
    EXPECT_GE(ped->attack.nextAttackTime, 20'400u);
    EXPECT_LT(ped->attack.nextAttackTime, 20'600u);
}

TEST_F(PedWeapons, OnlyADuckedShooterWhoseLastShotIsPastWaitsHalfAsLongAgain) {
    // Each shot is timed from now, whether or not the last one's wait is over; the half again applies only when it
    // is over, the ped fires from the duck and has no interval of its own.
    struct Case {
        uint32_t previous;
        bool ducked;
        uint32_t ownInterval;
        uint32_t expected;
    };
    // In the first row 9,000 is past at 10,000, so 1,000 grows by half and gives 11,500. An own
    // interval of 300 merely takes away that half; it does not replace the delay, as it does for
    // attacks. In the last row a wait until 12,000 is even shortened to 11,000.
    for (const Case& c : {Case{9'000, true, 0, 11'500}, Case{10'500, true, 0, 11'000}, Case{9'000, false, 0, 11'000},
                          Case{9'000, true, 300, 11'000}, Case{12'000, false, 0, 11'000}}) {
        CFrameTimer::gameTime = 10'000;
        ped->attack.nextShotTime = c.previous;
        ped->attack.shotInterval = c.ownInterval;
        ped->pedFlags.Set(PedFlag::CrouchesToShoot, c.ducked);
        ped->DelayNextShot(1'000);
        EXPECT_EQ(ped->attack.nextShotTime, c.expected) << c.previous << " " << c.ducked << " " << c.ownInterval;
    }
}

} // namespace
