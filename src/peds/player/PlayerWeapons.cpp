// Choosing a weapon and pulling its trigger.

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "gameplay/Rampage.h"
#include "gameplay/weapons/TargetMarker.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/PedBehaviour.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimStore.h"
#include "vehicles/automobile/Automobile.h"
#include "world/Pools.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kThrownSlot = 2;
// One minute. ReadDuckButton normally ends the duck sooner, on a second press or when he sprints,
// jumps or goes to leave a vehicle.
constexpr uint32_t kDuckMs = 60'000;
constexpr float kGlobalAccuracy = 76.0f; ///< The accuracy of the weapons themselves, out of 100.
constexpr float kLockOnAccuracyBonus = 1.25f;
constexpr float kFullAccuracy = 100.0f;
constexpr int kBatSlot = 6;        ///< A bat kept in this slot counts as ammunition when a gun runs dry.
constexpr float kSwayKept = 0.94f; ///< For each time step of aimed fire.
// After a shot through a sight, the empty click comes this long after it, ms.
constexpr uint32_t kLaserClickMs = 333;
// Applies to each weapon fired through FireAimed that is not a LaserScope.
constexpr uint32_t kRifleClickMs = 266;

const CWeaponDataEntry& WeaponOf(const CPlayerPed& player) {
    return CWeaponData::Get(player.CurrentWeapon().type);
}

bool IsSelectable(const CWeaponSlot& slot) {
    return slot.type != WeaponType::Unarmed && slot.IsUsable();
}

/// The next slot that holds something in that direction; bare hands when the search comes round to them.
int8_t StepSlot(const CPlayerPed& player, int step) {
    int slot = player.weapons.currentSlot;
    do {
        // Adding the slot count keeps the remainder from going negative: a step of -1 from slot 0
        // lands on the last slot. The step is one slot at a time, so the walk must meet the
        // unarmed slot and cannot run for ever.
        slot = (slot + step + kNumWeaponSlots) % kNumWeaponSlots;
    } while (slot != kUnarmedSlot && !IsSelectable(player.weapons.slots[slot]));
    return static_cast<int8_t>(slot);
}

// Only writes down the wish in `selectedSlot`; UpdateWeaponChoice makes the change. Both steps
// start from the slot in hand, not from the one already wished for, so repeated presses during an
// attack do not add up, and with both buttons pressed the previous slot wins.
void CycleWeapon(CPlayerPed& player, const CPad& pad) {
    using enum eCamMode;
    const eCamMode mode = gCamera.ActiveMode();
    if (player.attack.target || player.targeting.waitForTargetButton || player.inVehicle ||
        player.CurrentWeapon().type == WeaponType::Detonator ||
        IsAnyOf(mode, Sniper, RocketLauncher, RifleFirstPerson, PhotoCamera)) {
        return;
    }
    if (pad.NextWeaponPressed() && !IsAnyOf(mode, MovingSniper, MovingRocketLauncher, MovingRifle)) {
        player.selectedSlot = StepSlot(player, 1);
    }
    if (pad.PrevWeaponPressed()) {
        player.selectedSlot = StepSlot(player, -1);
    }
}

/// The detonator is put away once there is nothing left for it to set off. Its ammunition is the cars that carry
/// his bombs.
void CheckDetonator(CPlayerPed& player) {
    // The caller must have made sure that the detonator is in hand, because its ammunition is
    // overwritten below.
    CWeaponSlot& detonator = player.CurrentWeapon();
    int numBombs = 0;
    for (CVehicle* vehicle : *CPools::VehiclePool) {
        CAutomobile* car = vehicle->AsCar();
        if (car == nullptr || car->bombOwner.Get() != &player) {
            continue;
        }
        // Only a car that could be damaged was blown up by his bomb; any other wreck still carries it.
        if (car->IsWrecked() && car->bombCulprit.Get() == &player && car->bombTimer == 0 &&
            car->vehicleFlags.Test(VehicleFlag::CanBeDamaged)) {
            // The car is cut off from him here; otherwise the same wreck would end the search
            // again whenever a detonator is next in hand.
            car->bombOwner = nullptr;
            car->bombCulprit = nullptr;
            car->bombType = eBombType::None;
            // One spent bomb is enough to put the detonator away: the count so far is dropped and
            // the remaining cars are not looked at.
            detonator.ammoTotal = 0;
            player.selectedSlot = kThrownSlot;
            return;
        }
        ++numBombs;
    }
    // Two cars with his bombs give an ammunition of 2, whatever the slot held before.
    detonator.ammoTotal = numBombs;
    if (detonator.ammoTotal == 0) {
        player.selectedSlot = kThrownSlot;
    }
}

void ReplaceEmptyWeapon(CPlayerPed& player, const CPad& pad) {
    const CWeaponSlot& current = player.CurrentWeapon();
    const bool isDetonator = current.type == WeaponType::Detonator;
    // Melee weapons never run dry, since their ammunition means nothing here. A minigun with the
    // trigger held is kept in hand until the button is let go.
    const bool runDry = WeaponOf(player).fireType != WeaponFireType::MELEE && current.ammoTotal <= 0 &&
                        !(current.type == WeaponType::Minigun && pad.AttackValue() != 0);
    // A detonator that still has ammunition gets through as well, so that its count of cars is
    // taken afresh on each call. Looking through one of these sights puts the whole check off.
    if (!(runDry || (isDetonator && current.ammoTotal > 0)) ||
        IsAnyOf(gCamera.ActiveMode(), eCamMode::Sniper, eCamMode::RocketLauncher, eCamMode::RifleFirstPerson)) {
        return;
    }
    if (isDetonator) {
        CheckDetonator(player);
    } else {
        // The search only goes down. With slot 5 empty, slot 4 empty and slot 3 loaded, it passes
        // 4 and takes 3; a loaded slot 6 would not be found. The lower bound keeps the index
        // inside the array when he is already at the bottom.
        int slot = std::max(player.weapons.currentSlot - 1, kUnarmedSlot);
        while (slot != kUnarmedSlot && player.weapons.slots[slot].ammoTotal <= 0 &&
               !(slot == kBatSlot && player.weapons.slots[slot].type == WeaponType::BaseballBat)) {
            --slot;
        }
        player.selectedSlot = static_cast<int8_t>(slot);
    }
}

void ReadDuckButton(CPlayerPed& player, const CPad& pad) {
    if (!player.pedFlags.Test(PedFlag::Ducking)) {
        if (pad.NeverPressed() && player.gait != ePedGait::Sprint) {
            DuckFor(player, kDuckMs);
        }
    } else if (pad.NeverPressed() || pad.SprintHeld() || pad.JumpPressed() || pad.ExitVehiclePressed()) {
        player.StopDucking(true);
    }
}

/// `eCamMode::None` for a weapon without a sight of its own.
eCamMode ScopeOf(WeaponType weapon) {
    switch (weapon) {
    case WeaponType::SniperRifle:
    case WeaponType::LaserScope:
        return eCamMode::Sniper;
    case WeaponType::RocketLauncher:
        return eCamMode::RocketLauncher;
    case WeaponType::Camera:
        return eCamMode::PhotoCamera;
    default:
        return eCamMode::None;
    }
}

// Puts him into the aiming state that HoldScope later ends. He is brought to a stand first, with
// the walk cut and the idle pose blended in at a very high rate.
void RaiseScope(CPlayerPed& player, eCamMode scope) {
    gCamera.RequestPlayerMode(scope);
    player.moveBlend = 0.0f;
    CAnimStore::BlendAssoc(player.GetElementGroup(), player.animGroup, AnimId::Idle, 1000.0f);
    player.LeaveRoute();
    // Has to come before the state is overwritten, as HoldScope goes back to the stored state when
    // the sight is let go.
    player.StorePreviousState();
    player.state = ePedState::ScopeAim;
}

void AttackWithoutLock(CPlayerPed& player, const CPad& pad) {
    PlayerTargeting& targeting = player.targeting;
    const WeaponType type = player.CurrentWeapon().type;
    const CWeaponDataEntry& weapon = WeaponOf(player);
    // The sway starts from zero with each new attack and grows by the time step while the trigger
    // stays down. Three frames of 1.0 make 3.0; letting go or pressing again freezes it there
    // until the attack ends.
    if (player.state != ePedState::Attack) {
        targeting.aimSway = 0.0f;
        targeting.attackReleased = false;
    } else if (pad.AttackPressed()) {
        targeting.attackReleased = true;
    } else if (!targeting.attackReleased) {
        targeting.aimSway += CFrameTimer::timeStep;
    }
    if (type == WeaponType::Unarmed || weapon.flags.Test(WeaponFlag::UsedInFightStance)) {
        // A press at a run starts a single attack with the weapon; a slower press, or one during a
        // fight, goes to the fight moves, which also get how hard the button is pressed.
        if (pad.AttackPressed() && player.moveBlend >= 1.0f && player.state != ePedState::Fight) {
            player.StartAttack(nullptr);
        } else if (pad.AttackPressed()) {
            player.StartFight(static_cast<uint8_t>(pad.AttackValue()));
        }
        return;
    }
    // Guns ask for an attack on every call while the button is down. Melee weapons and the two
    // detonator types need a fresh press each time, so holding the button does not repeat them.
    const bool repeats =
        weapon.fireType != WeaponFireType::MELEE && !IsAnyOf(type, WeaponType::Detonator, WeaponType::DetonateGrenade);
    if (repeats || pad.AttackPressed()) {
        player.StartAttack(nullptr);
    }
}

void ReadAttackButton(CPlayerPed& player, const CPad& pad) {
    if (pad.AttackValue() == 0) {
        if (player.state == ePedState::Attack) {
            player.targeting.attackReleased = true;
            player.pedFlags.Clear(PedFlag::KeepAttacking);
        }
        if (player.attachment.entity && gCamera.IsAimingModeRequested()) {
            player.SetAimWeapon(nullptr);
        }
        return;
    }
    if (player.gait == ePedGait::Sprint) {
        return;
    }
    if (player.targeting.freeAim) {
        player.pedFlags.Set(PedFlag::KeepAttacking);
    }
    // A weapon change is pending. Starting another attack would delay it further, because
    // UpdateWeaponChoice does not swap weapons in the Attack state.
    if (player.selectedSlot != player.weapons.currentSlot) {
        return;
    }
    if (player.attack.target && WeaponOf(player).fireType != WeaponFireType::MELEE) {
        player.StartAttack(player.attack.target);
        // Firing at a locked target steadies the aim: with a time step of 2, the factor is 0.94
        // squared, about 0.88, so a sway of 10 falls to 8.8. The power makes the loss independent
        // of the frame rate. If no attack came about, the sway is cleared.
        player.targeting.aimSway *=
            player.state == ePedState::Attack ? std::pow(kSwayKept, CFrameTimer::timeStep) : 0.0f;
    } else {
        AttackWithoutLock(player, pad);
    }
}

/// False for a scoped weapon whose view is not up yet, which can do nothing else.
bool UseWeapon(CPlayerPed& player, const CPad& pad) {
    // For a weapon that keeps its target this gives 1.25 * 76 = 95, just under the limit; the
    // others get the full 100.
    const float accuracy = WeaponOf(player).flags.Test(WeaponFlag::KeepsTarget)
                               ? std::min(kLockOnAccuracyBonus * kGlobalAccuracy, kFullAccuracy)
                               : kFullAccuracy;
    player.attack.accuracy = SaturatingCast<uint8_t>(accuracy);
    if (const eCamMode scope = ScopeOf(player.CurrentWeapon().type);
        scope != eCamMode::None && player.fire == nullptr) {
        // The sight goes up in place of a shot this frame. Returning false also makes
        // UpdateTargeting skip the lock and the turn towards a target.
        if (pad.TargetHeld() || gCamera.m_forcedAim) {
            RaiseScope(player, scope);
            return false;
        }
        if (!gCamera.IsAimingModeRequested()) {
            return false;
        }
    }
    ReadAttackButton(player, pad);
    const CPed* victim = player.attack.target ? player.attack.target->AsPed() : nullptr;
    // The chainsaw lets go of a victim whose health has run out; other weapons leave the lock
    // alone here.
    if (player.CurrentWeapon().type == WeaponType::Chainsaw && victim != nullptr && victim->health <= 0.0f) {
        player.StopTargeting();
    }
    return true;
}

/// False once the view is let go: he has released target, or the camera has gone back behind him. The camera
/// takes up the sight after the people have moved, so a sight raised by the targeting step is up by his next
/// frame; a mounted gun is taken up by the script before he moves, and keeps its view until he is let go of it.
bool HoldScope(CPlayerPed& player, const CPad& pad) {
    // More stamina means a steadier view: a stamina of 0 gives 0.55, and 100 gives 0.25.
    gCamera.m_scopeSway = 1.0f - 0.003f * (150.0f + player.stamina.current);
    ReadDuckButton(player, pad);
    if (player.attachment.entity || (pad.TargetHeld() && gCamera.ActiveMode() != eCamMode::FollowPed)) {
        return true;
    }
    player.RevertState();
    gCamera.ClearPlayerModeRequest();
    return false;
}

void FireFromShoulder(CPlayerPed& player) {
    // A point in his own space, 0.6 along the second axis and 1.0 up, turned into world space so
    // that it follows his heading.
    const CVector muzzle = player.matrix.TransformPoint({0.0f, 0.6f, 1.0f});
    player.CurrentWeapon().Fire(&player, &muzzle);
    // FireAimed measures the delay of the empty click from this time.
    player.lastAttackTime = CFrameTimer::gameTime;
}

/// A weapon still reloading refuses, and is tried again once the reload time has passed.
void FireUnlessReloading(CPlayerPed& player) {
    CWeaponSlot& weapon = player.CurrentWeapon();
    if (weapon.state == WeaponState::Reloading) {
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::SniperRefused);
        // Both callers wait for the game time to pass the timer, so the refusal sounds once per
        // reload time and not on every frame.
        weapon.timer = CFrameTimer::gameTime + WeaponOf(player).reloadTime;
    } else {
        FireFromShoulder(player);
    }
}

// The start of the interval is left out and its end included, so consecutive frames never report
// the same time twice. With frames at 1000 and 1033, a time of 1000 belongs to the earlier frame
// and 1033 to this one.
bool PassedThisFrame(uint32_t time) {
    return CFrameTimer::previousGameTime < time && time <= CFrameTimer::gameTime;
}

} // namespace

void CPlayerPed::UpdateWeaponChoice(CPad& pad) {
    if (CRampage::IsRunning() || attachment.entity) {
        return;
    }
    CycleWeapon(*this, pad);
    ReplaceEmptyWeapon(*this, pad);
    // During an attack, a fight or aiming the wish simply stays in `selectedSlot` and is carried
    // out on a later call.
    if (selectedSlot != weapons.currentSlot &&
        !IsAnyOf(state, ePedState::Attack, ePedState::Fight, ePedState::AimGun)) {
        // Must precede the change, while the current weapon is still the old one whose animations
        // have to go.
        BlendOutWeaponAnims(CurrentWeapon().type, -1000.0f);
        ChangeWeapon(weapons.slots[selectedSlot].type);
    }
}

void CPlayerPed::UpdateTargeting(CPad& pad) {
    bool targetPressed = pad.TargetPressed();
    // When the countdown arrives at 1, a target button that is merely held counts as newly
    // pressed. From 3 that happens on the second call; the next one brings the counter to 0, where
    // it rests.
    if (targeting.shiftFrames != 0 && --targeting.shiftFrames == 1) {
        targetPressed |= pad.TargetHeld();
    }
    // He had a target and the pointer has since become null, so the marker and the aiming pose
    // that belonged to it are removed.
    if (targeting.hasTarget && !attack.target) {
        CTargetMarker::Clear();
        ClearFightAndAim();
    }
    ReadDuckButton(*this, pad);
    // In free aim without the target button UseWeapon is not called at all, and the attack button
    // goes unread here.
    if ((!targeting.freeAim || pad.TargetHeld()) && !UseWeapon(*this, pad)) {
        return;
    }
    UpdateLock(pad, targetPressed);
    FaceTarget();
}

void CPlayerPed::FireScoped(CPad& pad) {
    if (!HoldScope(*this, pad)) {
        return;
    }
    CWeaponSlot& weapon = CurrentWeapon();
    // Holding the button keeps firing, each time the timer has passed. The sound for the end of
    // firing comes once, in the frame in which the timer runs out with no shot following.
    if (pad.AttackValue() != 0 && CFrameTimer::gameTime > weapon.timer) {
        FireUnlessReloading(*this);
    } else if (PassedThisFrame(weapon.timer)) {
        CSoundFrontEnd::AddEntityEvent(audioHandle, eSoundEvent::FiringStopped, static_cast<float>(weapon.type));
    }
    weapon.Update(audioHandle, nullptr);
}

void CPlayerPed::FireAimed(CPad& pad) {
    if (!HoldScope(*this, pad)) {
        return;
    }
    CWeaponSlot& weapon = CurrentWeapon();
    // True for the sniper rifle and the LaserScope, which share one sight. Under a fixed camera
    // these two make no click.
    const bool isRifle = ScopeOf(weapon.type) == eCamMode::Sniper;
    // One press gives one shot, unlike FireScoped. An empty weapon is refused first, before its
    // timer is considered. The click counts from the last shot: one fired at 5000 clicks at 5266,
    // or at 5333 with a LaserScope.
    if (pad.AttackPressed() && !weapon.IsUsable()) {
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::SniperRefused);
    } else if (pad.AttackPressed() && CFrameTimer::gameTime > weapon.timer) {
        FireUnlessReloading(*this);
    } else if (PassedThisFrame(lastAttackTime +
                               (weapon.type == WeaponType::LaserScope ? kLaserClickMs : kRifleClickMs)) &&
               !(isRifle && gCamera.ActiveMode() == eCamMode::FixedPoint)) {
        CSoundFrontEnd::AddEntityEvent(audioHandle, eSoundEvent::FiringStopped, static_cast<float>(weapon.type));
    }
    weapon.Update(audioHandle, nullptr);
}
