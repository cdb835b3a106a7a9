/*
 * Drives a player ped with simulated pad input and checks whom he locks on to, which weapon slot
 * he falls back to, and how the rifle sight and the camera mode depend on each other.
 * PlayerTargeting prepares the weapon tables, the player and two other people; PlayerScope adds a
 * camera that runs after the world step. Tests write to the shared pad state, step the world and
 * then read the player's fields, so input must be set before the step that is to see it. The last
 * tests call the on-screen target search directly, without a simulated touch.
 */
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "frontend/text/ScreenSprite.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneCamera.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/ControlsFixture.h"
#include "support/PedFixture.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kPistolSlot = 3;
constexpr int kSmgSlot = 5;
constexpr float kPistolRange = 30.0f;

/// The player at the origin facing north with a pistol that locks on, and two people ahead of him.
class PlayerTargeting : public test::PedFixture {
protected:
    PlayerTargeting() {
        WeaponTable& table = tables.singlePlayer;
        // With each entry first made a melee weapon without flags, just the two guns set up below
        // can keep a target.
        for (CWeaponDataEntry& entry : table) {
            entry.fireType = WeaponFireType::MELEE;
            entry.flags = WeaponFlags::FromRaw(0);
        }
        for (const auto& [type, slot] :
             {std::pair(WeaponType::Colt45, kPistolSlot), std::pair(WeaponType::Uzi, kSmgSlot)}) {
            CWeaponDataEntry& gun = table[static_cast<size_t>(type)];
            gun.fireType = WeaponFireType::INSTANT_HIT;
            gun.range = kPistolRange;
            gun.clipSize = 10;
            gun.slot = slot;
            gun.flags = WeaponFlags::FromRaw(0);
            gun.flags.Set(WeaponFlag::KeepsTarget);
        }
        CWeaponData::Load(&tables);
        CPad::Player().ControlMode = PadControlMode::Standard;
        // A previous pad state left by an earlier test would otherwise affect how this test's
        // first presses are read.
        CPad::Player().OldState = {};

        GetCurrentPlayerInfo().Reset();
        player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {});
        Arm(kPistolSlot, WeaponType::Colt45, 20);
        // Five units behind the player and two above him, so the person at x = -2 is on the left
        // of the view and the one at x = 2 on the right. The tests that shift the target rely on
        // this.
        gCamera.m_renderPosition = {0.0f, -5.0f, 2.0f};
        left = AddPed({-2.0f, 8.0f, 0.0f});
        right = AddPed({2.0f, 8.0f, 0.0f});
        Step(5);
    }
    // The pad, the current player and the weapon data are global and outlive the fixture, so a
    // button left down or a pointer to this player would reach the next test.
    ~PlayerTargeting() override {
        pad = {};
        GetCurrentPlayerInfo().ped = nullptr;
        static WeaponTables fresh; // The fixture's tables go with it.
        CWeaponData::Load(&fresh);
    }

    /// Locking on needs the weapon's own range and flags, which the game takes from these tables.
    static bool WeaponTablesTaken() { return CWeaponData::Get(WeaponType::Colt45).range == kPistolRange; }

    // Puts a weapon in a slot without selecting it. The clip gets at most 10 rounds, the clip size
    // set in the constructor: a total of 20 gives a clip of 10, and a total of 0 an empty one.
    void Fill(int slot, WeaponType type, int32_t ammo) const {
        CWeaponSlot& weapon = player->weapons.slots[slot];
        weapon.type = type;
        weapon.ammoTotal = ammo;
        weapon.ammoInClip = std::min(ammo, 10);
    }

    // Sets the slot in use and the selected slot together, so that no weapon change is pending
    // when the test begins.
    void Arm(int slot, WeaponType type, int32_t ammo) const {
        Fill(slot, type, ammo);
        player->weapons.currentSlot = slot;
        player->selectedSlot = static_cast<int8_t>(slot);
    }

    /// Neither counts as a threat unless it goes for the player.
    void MakeNeutral() const {
        for (CPed* ped : {left, right}) {
            ped->pedFlags.Set(PedFlag::IgnoresPlayerAttacks);
        }
    }

    // Holds the button for one step and releases it for another, so that pressing it again counts
    // as a new press. Other buttons keep their state, which lets a test shift targets while target
    // is held.
    void Press(int16_t CPadState::*button) {
        pad.*button = CPadState::kButtonDown;
        Step();
        pad.*button = 0;
        Step();
    }

    WeaponTables tables;
    CPlayerPed* player = nullptr;
    CPed* left = nullptr;
    CPed* right = nullptr;
    // A reference to the global pad state, so what a test writes here is the game's input on the
    // next step.
    CPadState& pad = CPad::Player().NewState;
};

TEST_F(PlayerTargeting, HoldingTargetLocksTheThreatAndShiftMovesToTheOther) {
    if (!WeaponTablesTaken()) {
        GTEST_SKIP() << "the game does not take weapon tables yet";
    }
    MakeNeutral();
    // Both people were placed equally far from the player, so it is this threat and not distance
    // that must decide the first lock.
    right->SetTargetEntity(player);
    pad.RightShoulder1 = CPadState::kButtonDown;
    Step(2);
    ASSERT_EQ(player->attack.target.Get(), right);
    EXPECT_TRUE(player->targeting.hasTarget);

    // The other one lies to the left as the camera sees it.
    Press(&CPadState::DPadLeft);
    EXPECT_EQ(player->attack.target.Get(), left);
    Press(&CPadState::DPadRight);
    EXPECT_EQ(player->attack.target.Get(), right);

    // Letting go drops the target and holds back a new one for six frames.
    pad.RightShoulder1 = 0;
    Step();
    EXPECT_FALSE(player->attack.target);
    pad.RightShoulder1 = CPadState::kButtonDown;
    // Four steps after pressing again there must be no target, and after six there must be one.
    // This brackets the end of the delay without fixing the exact frame.
    Step(4);
    EXPECT_FALSE(player->attack.target);
    Step(2);
    EXPECT_TRUE(player->attack.target);
}

TEST_F(PlayerTargeting, NobodyOutOfRangeOrBehindIsLockedOn) {
    if (!WeaponTablesTaken()) {
        GTEST_SKIP() << "the game does not take weapon tables yet";
    }
    // At 31 units the first is one unit beyond the pistol's range of 30. The second is well within
    // range at 5 units but stands behind the player, so each is ruled out for a different reason.
    left->Teleport({0.0f, kPistolRange + 1.0f, kPedFeetOffset});
    right->Teleport({0.0f, -5.0f, kPedFeetOffset});
    pad.RightShoulder1 = CPadState::kButtonDown;
    Step(3);
    EXPECT_FALSE(player->attack.target);
}

TEST_F(PlayerTargeting, ADeadTargetGivesWayToTheNextOneAlongOrEndsTheLock) {
    if (!WeaponTablesTaken()) {
        GTEST_SKIP() << "the game does not take weapon tables yet";
    }
    MakeNeutral();
    left->SetTargetEntity(player);
    pad.RightShoulder1 = CPadState::kButtonDown;
    Step(2);
    ASSERT_EQ(player->attack.target.Get(), left);
    // The state is set directly, without damage or an event, so the lock has to notice the death
    // by looking at its target on the next step.
    left->state = ePedState::Dead;
    Step();
    // The right one is no threat, but he is the one left alive, so the lock passes to him while
    // the button simply stays down.
    EXPECT_EQ(player->attack.target.Get(), right);
    right->state = ePedState::Dead;
    Step();
    EXPECT_FALSE(player->attack.target);
}

TEST_F(PlayerTargeting, AWeaponThatRunsDryGivesWayToTheNextSlotDownWithAmmunition) {
    constexpr int kBatSlot = 6;
    struct Held {
        int slot;
        WeaponType type;
        int32_t ammo;
    };
    // One case: the slot of the gun that has run dry, what else he carries and the slot he must
    // choose.
    struct Case {
        const char* what;
        int emptyGunSlot;
        std::vector<Held> others;
        int chosen;
    };
    // The search runs downwards from the empty gun. A bat needs no ammunition but counts only in
    // its own slot, 6: with the gun in 5 and a bat in 4, the pistol in 3 is chosen, while with the
    // gun in 7 the bat in 6 comes before the pistol. If nothing is found he is left with his
    // fists.
    const Case cases[] = {
        {"a loaded pistol below", kSmgSlot, {{kPistolSlot, WeaponType::Colt45, 20}}, kPistolSlot},
        {"nothing below", kSmgSlot, {}, kUnarmedSlot},
        {"a bat out of its own slot",
         kSmgSlot,
         {{4, WeaponType::BaseballBat, 0}, {kPistolSlot, WeaponType::Colt45, 20}},
         kPistolSlot},
        {"a bat in its own slot",
         7,
         {{kBatSlot, WeaponType::BaseballBat, 0}, {kPistolSlot, WeaponType::Colt45, 20}},
         kBatSlot},
    };
    for (const Case& test : cases) {
        // Weapons from the previous case would otherwise still be there to choose.
        player->weapons.slots = {};
        for (const Held& other : test.others) {
            Fill(other.slot, other.type, other.ammo);
        }
        Arm(test.emptyGunSlot, WeaponType::Uzi, 0);
        // While he fires the choice is only noted; the change waits until the attack is over.
        player->state = ePedState::Attack;
        Step();
        EXPECT_EQ(player->selectedSlot, test.chosen) << test.what;
        player->state = ePedState::Idle;
    }
}

TEST_F(PlayerTargeting, NextAndPreviousWeaponSkipEmptySlotsAndComeRoundToFists) {
    if (!WeaponTablesTaken()) {
        GTEST_SKIP() << "the game does not take weapon tables yet";
    }
    player->weapons.slots = {};
    Fill(kPistolSlot, WeaponType::Colt45, 20);
    // Slot 9 is empty and no weapon lies above it, so the next weapon from here has to wrap round
    // to the fists.
    player->weapons.currentSlot = 9;
    player->selectedSlot = 9;
    player->state = ePedState::Attack;
    Press(&CPadState::DPadRight);
    EXPECT_EQ(player->selectedSlot, kUnarmedSlot);
    // The attack state holds back the real change, so the test itself brings the slot in use up to
    // the selected one. The second press then has to pass over the empty slots to reach the
    // pistol.
    player->weapons.currentSlot = kUnarmedSlot;
    Press(&CPadState::DPadRight);
    EXPECT_EQ(player->selectedSlot, kPistolSlot);
}

/// The same, with a rifle in his hands and the camera framing the scene after the people have moved, as in the game.
class PlayerScope : public PlayerTargeting {
protected:
    static constexpr int kRifleSlot = 8;

    PlayerScope() {
        lens = SceneCamera::CreateWithFrame();
        gCamera.ResetAll();
        gCamera.BindRenderCamera(lens);
        Arm(kRifleSlot, WeaponType::SniperRifle, 10);
    }
    // The global camera is replaced before the lens it was bound to is destroyed.
    ~PlayerScope() override {
        gCamera.ClearPlayerModeRequest();
        gCamera = CCamera();
        SceneCamera::Destroy(lens);
    }

    // The world steps before the camera, so the camera can answer in the same frame a mode the
    // player has just asked for. The pad is copied last, so a button still down in the next frame
    // reads as held and not as newly pressed.
    void Frame(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) {
            Step();
            gCamera.Tick();
            CPad::Player().OldState = pad;
        }
    }

    SceneCamera* lens = nullptr;
};

TEST_F(PlayerScope, TheSightStaysUpWhileTargetIsHeldAndEndsOnReleaseOrWithTheCameraBehindHim) {
    pad.RightShoulder1 = CPadState::kButtonDown;
    Frame();
    ASSERT_EQ(player->state, ePedState::ScopeAim);
    EXPECT_EQ(gCamera.ActiveMode(), eCamMode::Sniper);
    // From the second frame on the button is held rather than newly pressed, and the sight must
    // survive that.
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
        ASSERT_EQ(player->state, ePedState::ScopeAim) << frame;
        ASSERT_EQ(gCamera.m_playerMode, eCamMode::Sniper) << frame;
    }

    // The camera is put back behind him while he still holds target.
    gCamera.ActiveView().mode = eCamMode::FollowPed;
    // A bare step, without the camera's tick, lets the player meet the changed mode before the
    // camera can alter it again.
    Step();
    EXPECT_EQ(player->state, ePedState::Idle);
    EXPECT_EQ(gCamera.m_playerMode, eCamMode::None);

    // Still holding target, he raises the sight again; letting go ends it.
    Frame(2);
    ASSERT_EQ(player->state, ePedState::ScopeAim);
    pad.RightShoulder1 = 0;
    Frame();
    EXPECT_EQ(player->state, ePedState::Idle);
    EXPECT_EQ(gCamera.m_playerMode, eCamMode::None);
    EXPECT_EQ(gCamera.ActiveMode(), eCamMode::FollowPed);
}

TEST_F(PlayerScope, AMountedGunTakenUpBeforeTheCameraMovesKeepsItsView) {
    auto* mount = new CObject(FixedModel::LooseBodyPartA, false);
    mount->SetPosition({0.0f, 3.0f, 1.0f});
    CWorldGrid::AddEntity(mount);
    Frame();
    // The script mounts him between the camera's frames: the camera still looks from behind him.
    ASSERT_EQ(player->AttachToEntity(mount, {0.0f, -1.0f, 0.0f}, PedAttachSide::Front, WeaponType::Uzi, kPi), mount);
    ASSERT_EQ(gCamera.ActiveMode(), eCamMode::FollowPed);
    // In this frame the player steps first and still finds the camera behind him. He must not take
    // that as the end of his aim, as he does with the rifle in the test above; the camera then
    // moves to the gun's view.
    Frame();
    EXPECT_EQ(player->state, ePedState::ScopeAim);
    EXPECT_EQ(gCamera.ActiveMode(), eCamMode::MountedGun);
    Frame(5);
    EXPECT_EQ(player->state, ePedState::ScopeAim) << "without target held";
    // He is detached first because the mount he is attached to is destroyed next.
    player->DetachFromEntity();
    CWorldGrid::DestroyEntity(mount);
}

} // namespace

namespace {

using PlayerTouchTargeting = test::ControlsFixture;

TEST_F(PlayerTouchTargeting, ATouchOnNobodyLetsTheTouchControlsDropTheLock) {
    ASSERT_TRUE(ped->targeting.aimMarker);
    ped->SetTargetEntity(ped->targeting.aimMarker);
    controls.lockOnTouched = true;
    // The search finds nobody at the middle of the screen and reports false, and as a result both
    // the lock and the touch flag must be cleared.
    EXPECT_FALSE(ped->FindTargetOnScreen(false, kVirtualScreenWidth / 2.0f, kVirtualScreenHeight / 2.0f));
    EXPECT_FALSE(ped->attack.target);
    EXPECT_FALSE(controls.lockOnTouched);
}

TEST_F(PlayerTouchTargeting, InFreeAimATouchOnNobodyKeepsTheMarkerAndSquaresTheView) {
    ASSERT_TRUE(ped->targeting.aimMarker);
    ped->targeting.freeAim = true;
    ped->SetTargetEntity(ped->targeting.aimMarker);
    controls.lockOnTouched = true;
    gCamera.m_freeLookAngle = 0.5f;
    // The same touch as in the test above, but with free aim on it must leave the target and the
    // touch flag alone and turn the look angle from 0.5 back to 0.
    EXPECT_FALSE(ped->FindTargetOnScreen(false, kVirtualScreenWidth / 2.0f, kVirtualScreenHeight / 2.0f));
    EXPECT_EQ(ped->attack.target.Get(), ped->targeting.aimMarker.Get());
    EXPECT_TRUE(controls.lockOnTouched);
    EXPECT_EQ(gCamera.m_freeLookAngle, 0.0f);
    // A failed EXPECT does not end the test, so the global angle is put back here whatever the
    // result was.
    gCamera.m_freeLookAngle = 0.0f;
}

} // namespace
