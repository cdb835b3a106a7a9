/*
 * Builds the player's ped, puts it back in order for a new life, and handles his weapons, targets
 * and the clearing of people and traffic around him. The constructor runs ResetForNewLife before
 * Create stores the ped in gPlayers, and the destructor takes that pointer out again.
 * RemoveFromWorld and AddToWorld touch only the world grid, so the ped and its record survive
 * between them. Slow motion and the screen effect act through the global frame timer and camera,
 * which is why the reset restores those as well.
 */
#include "peds/player/PlayerPed.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "gameplay/Fires.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/PedStats.h"
#include "peds/player/PlayerInfo.h"
#include "peds/population/PedPopulation.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "streaming/modelinfo/FixedModels.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <algorithm>

namespace {

constexpr int8_t kStartAggression = 50;
constexpr uint8_t kFullAccuracy = 100;
constexpr int kAimMarkerModel = FixedModel::LooseBodyPartA; ///< Built in, small, and never drawn.

// Making way for him.
constexpr uint32_t kFleeMs = 5000;
constexpr float kMakeWayRange = 15.0f;  ///< Traffic this near is moved.
constexpr float kPullAsideRange = 5.0f; ///< Nearer cars pull aside; farther ones wait.
constexpr uint32_t kWaitMs = 5000;
constexpr uint32_t kPullAsideMs = 2000;

void ResetAimMarker(CPlayerPed& ped) {
    WatchedPtr<CObject>& marker = ped.targeting.aimMarker;
    // The marker is made once and then reused for each later life. If none can be made it stays
    // null, and the next reset tries again.
    if (!marker) {
        marker = new CObject(kAimMarkerModel, false);
        if (!marker) {
            return;
        }
        marker->ownerKind = ObjectOwnerKind::Special;
        CWorldGrid::AddEntity(marker);
    }
    marker->matrix = ped.matrix;
    // It exists only as a position, so it must be neither seen nor bumped into.
    marker->flags.Clear({EntityFlag::Visible, EntityFlag::Collidable, EntityFlag::HasPreDrawEffects});
}

void SendAway(CPed& ped, CPlayerPed& player) {
    if (!ped.IsNotMissionPed() || ped.state == ePedState::InVehicle || ped.IsDyingOrDead()) {
        return;
    }
    // The order of the tests matters: a ped out of sight is simply destroyed, one with an
    // objective only loses it, and one without is sent walking away. A destroyed ped is not
    // touched again.
    if (!ped.IsOnScreen()) {
        CPedPopulation::DestroyPed(&ped);
    } else if (ped.objective.current != ePedObjective::None) {
        if (ped.IsEnteringVehicle()) {
            ped.AbortEnterVehicle();
        }
        ped.DropObjective();
    } else {
        ped.SetFleeFromEntity(&player, kFleeMs);
        ped.SetGait(ePedGait::Walk);
        ped.pedFlags.Set(PedFlag::UsesPathNodes);
    }
}

void SendAway(CVehicle& vehicle) {
    if (vehicle.creationType == eVehicleCreationType::Mission ||
        IsAnyOf(vehicle.status, EntityStatus::Player, EntityStatus::PlayerDisabled)) {
        return;
    }
    CDrivingAI& ai = vehicle.drivingAI;
    const CVector toPlayer = GetCurrentPlayerPosition() - vehicle.GetPosition();
    // The distance is compared squared, so the limit is 25. A car 8 units away gives 64 and waits
    // for five seconds; one at 3 units gives 9 and moves for two.
    if (toPlayer.LengthSquared() > Square(kPullAsideRange)) {
        ai.tempAction = eTempAction::Wait;
        ai.tempActionEndTime = CFrameTimer::gameTime + kWaitMs;
    } else {
        ai.tempAction =
            DotProduct2D(toPlayer, vehicle.GetForward()) > 0.0f ? eTempAction::Reverse : eTempAction::GoStraight;
        ai.tempActionEndTime = CFrameTimer::gameTime + kPullAsideMs;
    }
    // Kept last, since nothing here or in MakeWay uses the vehicle after the cull.
    CTrafficManager::CullOne(vehicle);
}

} // namespace

CPlayerPed::CPlayerPed() : CPed(ePedType::Player1) {
    // The model comes first because the reset works on the animations of its element group.
    SetModelIndex(FixedModel::Player);
    ResetForNewLife();
}

CPlayerPed::~CPlayerPed() {
    DetachWeaponModel(-1);
    wanted.Reset();
    if (targeting.aimMarker) {
        CWorldGrid::DestroyEntity(targeting.aimMarker);
    }
    // The record holds a plain pointer, which would dangle if it were not cleared here.
    if (CPlayerInfo* info = GetPlayerInfoOfPed(this)) {
        info->ped = nullptr;
    }
}

void CPlayerPed::Create(int playerIndex) {
    auto* ped = new CPlayerPed;
    // An earlier ped in this slot is not deleted, so the slot should be free. The index is not
    // checked, and with kNumPlayers at 1 only 0 is valid.
    gPlayers[playerIndex].ped = ped;
    if (ped != nullptr) {
        CWorldGrid::AddEntity(ped);
        ped->attack.accuracy = kFullAccuracy;
    }
}

void CPlayerPed::RemoveFromWorld(int playerIndex) {
    if (CPlayerPed* ped = gPlayers[playerIndex].ped) {
        CWorldGrid::RemoveEntity(ped);
    }
}

void CPlayerPed::AddToWorld(int playerIndex) {
    if (CPlayerPed* ped = gPlayers[playerIndex].ped) {
        CWorldGrid::AddEntity(ped);
    }
}

void CPlayerPed::BadCarPickupHook(uint32_t) {}

void CPlayerPed::ResetForNewLife() {
    screenEffectFrames = 0;
    screenEffectFading = false;
    gCamera.m_screenFilter.ClearEffectAmount();
    // Here slow motion stops whether or not it has an end time, unlike in EndSlowMotion.
    slowMotionOn = false;
    slowMotionEnd = 0;
    CFrameTimer::timeScale = 1.0f;

    seek.entity = nullptr;
    seek.point = {};
    objective.current = ePedObjective::None;
    objective.previous = ePedObjective::None;
    ClearLookAt();
    flags.Set(EntityFlag::Collidable);
    pedFlags.Clear({PedFlag::GunRaised, PedFlag::DeathAnimPlaying});
    pedFlags.Set(PedFlag::DrawnInVehicle);
    if (fire != nullptr) {
        fire->PutOut();
    }
    RemoveAllAssocs(GetElementGroup());
    // Its animation was removed with the others just above, so the pointer must not outlive it.
    specialAnim = nullptr;
    LeaveRoute();
    state = ePedState::Idle;
    gait = ePedGait::Still;
    storedState = ePedState::None;
    animGroup = AnimGroupId::Player;
    moveBlend = 0.0f;
    selectedSlot = kUnarmedSlot;
    evadeFrames = 0;
    evadeFrom = nullptr;

    // Needs the state, gait, animation group and blend set above, and gives him movement
    // animations again after all were removed.
    UpdateMoveAnims();
    playerControl = true;
    if (pedStats != nullptr) {
        pedStats->aggression = kStartAggression;
    }
    attachment.entity = nullptr;
    attachment.attached = false;
    targeting.freeAim = false;
    ResetAimMarker(*this);
}

void CPlayerPed::ForceWantedLevel(int level) {
    wanted.SetLevel(level);
}

void CPlayerPed::RaiseWantedLevel(int level) {
    wanted.RaiseLevelTo(level);
}

void CPlayerPed::MakeWay() {
    // The list is refreshed first so that the loop acts on those around him now.
    RebuildNearbyPeds();
    for (CPed* ped : std::span(nearbyPeds).first(numNearbyPeds)) {
        if (ped != nullptr) {
            SendAway(*ped, *this);
        }
    }
    // The size of this array limits one call to six vehicles.
    std::array<CEntity*, 6> found{};
    const int count = CWorldGrid::CollectEntitiesNearPoint(GetPosition(), kMakeWayRange, {.vehicles = true}, found);
    for (CEntity* entity : std::span(found).first(count)) {
        SendAway(*entity->AsVehicle());
    }
}

void CPlayerPed::EndSlowMotion() {
    // Slow motion with an end time of 0 is left running, so a caller such as SetSafeMode cannot
    // cut it short.
    if (slowMotionOn && slowMotionEnd != 0) {
        slowMotionOn = false;
        slowMotionEnd = 0;
        CFrameTimer::timeScale = 1.0f;
    }
}

void CPlayerPed::ForgetAttacker(CPed* attacker) {
    for (WatchedPtr<CPed>& holder : surroundings.attackers) {
        if (holder.Get() == attacker) {
            holder = nullptr;
        }
    }
    // Written whether or not he was found in a place, so the attacker must not be null; -1 marks
    // him as having no place.
    attacker->attack.placeAroundPlayer = -1;
}

bool CPlayerPed::CanTakeWeapon(WeaponType weapon, bool sameOnly) const {
    const int slot = CWeaponData::Get(weapon).slot;
    // A weapon without a valid slot is accepted, as are an empty slot, which holds Unarmed, and a
    // second one of the same weapon.
    if (slot < 0 || slot >= kNumWeaponSlots || IsAnyOf(weapons.slots[slot].type, WeaponType::Unarmed, weapon)) {
        return true;
    }
    // The slot holds a different weapon here. While he fires from slot 3, another weapon for slot
    // 3 is refused, but one for slot 2 may replace what is there.
    return !sameOnly && !(IsAnyOf(state, ePedState::Attack, ePedState::AimGun) && slot == weapons.currentSlot);
}

void CPlayerPed::ChangeWeapon(WeaponType weapon) {
    // The scope view is left before the new weapon is selected, so that it does not stay up for a
    // weapon that has none.
    if (state == ePedState::ScopeAim) {
        RevertState();
        gCamera.ClearPlayerModeRequest();
    }
    SelectWeapon(weapon);
    selectedSlot = static_cast<int8_t>(weapons.currentSlot);
    CWeaponSlot& slot = CurrentWeapon();
    const CWeaponDataEntry& data = CWeaponData::Get(slot.type);
    // The total includes the clip, so nothing is subtracted: with a clip size of 30, a total of
    // 100 loads 30 and a total of 20 loads 20.
    slot.ammoInClip = std::min(slot.ammoTotal, data.clipSize);
    if (!data.flags.Test(WeaponFlag::KeepsTarget)) {
        StopTargeting();
    }
    // A rifle that was being held on its target is let down.
    const bool bomber = CWeaponData::Get(WeaponType::SniperRifle).flags.Test(WeaponFlag::UsesBomberAnim);
    // The animation is chosen from the sniper rifle's own data, not from the new weapon's. Setting
    // it playing lets a held pose run to its end, where it fades out.
    if (CAnimAssoc* aim = FindAssocById(GetElementGroup(), bomber ? AnimId::Bomber : AnimId::WeaponFire)) {
        aim->flags.Set({AssocFlag::Playing, AssocFlag::FadeOutAtEnd});
    }
}

void CPlayerPed::EndAimViewIfAiming() {
    // Only the camera request is dropped; his state stays ScopeAim, whereas ChangeWeapon also
    // reverts it.
    if (state == ePedState::ScopeAim) {
        gCamera.ClearPlayerModeRequest();
    }
}

void CPlayerPed::AddTargetObject(int32_t objectHandle) {
    for (int32_t& entry : targeting.extraTargets) {
        // A handle that no longer leads to an object counts as free. When every entry is still in
        // use, the new object is dropped without notice.
        if (CPools::GetObjectFromHandle(entry) == nullptr) {
            entry = objectHandle;
            return;
        }
    }
}

void CPlayerPed::AddObjectSlot(int32_t objectHandle) {
    for (int32_t& entry : recordedObjects) {
        if (entry == 0 || CPools::GetObjectFromHandle(entry) == nullptr) {
            entry = objectHandle;
            return;
        }
    }
}

void CPed::IncreaseAggression(bool provoked) {
    constexpr int8_t kCalmLimit = 52;
    constexpr int8_t kProvokedLimit = 55;
    constexpr int8_t kSpent = 46;
    // From 50, five provoked calls reach 55 and the sixth drops him to 46, from where nine more
    // bring him back to 55. Unprovoked calls stop at 52 and never lower the value. pedStats must
    // not be null here.
    if (pedStats->aggression < (provoked ? kProvokedLimit : kCalmLimit)) {
        ++pedStats->aggression;
    } else if (provoked) {
        pedStats->aggression = kSpent;
    }
}
