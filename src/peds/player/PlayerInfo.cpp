/*
 * Keeps the player's lasting record: it ends his turn when he dies, is arrested or fails, finds
 * the vehicle he could enter, and switches safe mode. The three ending calls act only in the
 * Playing state and go through EndLife, so the first to arrive wins and later ones change nothing.
 * FindVehicleInReach takes a boat underfoot at once, and otherwise has ChooseVehicleToEnter score
 * the vehicles in the sectors around him. The ped pointer can be null, and the two vehicle
 * choosers VehicleUnderfoot and ChooseVehicleToEnter rely on their caller to have checked it.
 */
#include "peds/player/PlayerInfo.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Pad.h"
#include "frontend/Stats.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/Text.h"
#include "gameplay/CarCranes.h"
#include "gameplay/Fires.h"
#include "gameplay/Rampage.h"
#include "gameplay/RemoteVehicle.h"
#include "gameplay/weapons/ExplosionList.h"
#include "gameplay/weapons/ProjectileList.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

#include <cmath>

namespace {

constexpr float kVehicleReach = 10.0f;
constexpr int kMissionResultStyle = 0;
constexpr int kPlayerFateStyle = 2;
constexpr float kWholeMap = 4000.0f;

constexpr EntityFlags kAllProofs = {EntityFlag::ExplosionProof, EntityFlag::BulletProof,
                                    EntityFlag::FireProof,      EntityFlag::CollisionProof,
                                    EntityFlag::MeleeProof,     EntityFlag::OnlyDamagedByPlayer};

/// Higher for a vehicle that is near and ahead; 0 for one that cannot be entered.
float ScoreVehicle(const CVehicle& vehicle, const CPed& ped) {
    // Anything but a bike must stand within about 72 degrees of upright, where the up vector's z
    // is 0.3. A bike lying on its side still counts.
    if (!vehicle.IsCollidable() || IsAnyOf(vehicle.status, EntityStatus::Wrecked, EntityStatus::TrainMoving) ||
        (!vehicle.IsBike() && vehicle.GetUp().z <= 0.3f)) {
        return 0.0f;
    }
    const CVector offset = vehicle.GetBoundCentre() - ped.GetPosition();
    const float distance = offset.Length2D();
    if (std::abs(offset.z) >= 2.0f || distance > kVehicleReach || CCarCranes::IsVehicleHeld(vehicle)) {
        return 0.0f;
    }
    const float turn = WrapRadiansClamped(offset.Heading() - ped.GetForward().Heading());
    // At 4 units dead ahead the score is 6 * 1 = 6. Directly behind, a turn of pi halves it to 3,
    // so a vehicle at his back must be much nearer to win.
    return (kVehicleReach - distance) * (1.0f - std::abs(turn) / kTwoPi);
}

void ScoreVehiclesInList(const CEntityList& list, const CPed& ped, float& bestScore, CVehicle*& best) {
    for (CEntity* entity : list) {
        if (entity->IsVehicle() && CWorldGrid::Stamp(*entity)) {
            // The comparison is strict, so a score of 0 never replaces the starting choice, and of
            // two equal scores the first found stays.
            if (const float score = ScoreVehicle(*entity->AsVehicle(), ped); score > bestScore) {
                bestScore = score;
                best = entity->AsVehicle();
            }
        }
    }
}

void EndLife(CPlayerInfo& player, ePlayerState state) {
    player.state = state;
    player.stateTime = CFrameTimer::gameTime;
    CRampage::Abort();
}

/// Not while the message of a passed or failed mission shows.
bool CanBeStopped(const CPlayerInfo& player) {
    return player.IsPlaying() && !CHudRenderer::IsBigMessageShowing(kMissionResultStyle);
}

void AnnounceEnd(CPlayerInfo& player, const char* key, uint32_t durationMs) {
    CScreenMessages::AddBigMessage(CText::LookupGlobal(key), durationMs, kPlayerFateStyle);
    if (player.ped != nullptr) {
        player.ped->pedFlags.Clear({PedFlag::KnockedIntoAir, PedFlag::KnockedOffBike});
    }
}

} // namespace

void CPlayerInfo::Reset() {
    if (specialCollisionVehicle) {
        specialCollisionVehicle->vehicleFlags.Clear(VehicleFlag::UsesPlayerCollisionModel);
    }
    // Whatever is not copied here returns to its default in the header, ped and money included. A
    // new field that must survive a reset needs its own line.
    CPlayerInfo fresh;
    fresh.specialCollisionModel = specialCollisionModel;
    fresh.savedOpaqueBytes = savedOpaqueBytes;
    fresh.vehicleInReach = vehicleInReach;
    *this = fresh;
}

CVehicle* CPlayerInfo::VehicleUnderfoot() const {
    return ped->ground.entity ? ped->ground.entity->AsVehicle() : nullptr;
}

CVehicle* CPlayerInfo::ChooseVehicleToEnter() const {
    // The vehicle underfoot starts with a score of 0, so it is the fallback, and any vehicle that
    // scores above 0 displaces it.
    CVehicle* best = VehicleUnderfoot();
    float bestScore = 0.0f;
    const CVector& at = ped->GetPosition();
    // A new scan code must come before the walk, because Stamp uses it to pass a vehicle listed in
    // several sectors just once.
    CWorldGrid::AdvanceScanCode();
    CWorldGrid::ForEachSector(
        CSectorRange::Within(at.x - kVehicleReach, at.y - kVehicleReach, at.x + kVehicleReach, at.y + kVehicleReach),
        [&](CSector& sector) {
            ScoreVehiclesInList(sector[SectorList::Vehicles], *ped, bestScore, best);
            ScoreVehiclesInList(sector[SectorList::VehiclesOverlap], *ped, bestScore, best);
        });
    return best;
}

bool CPlayerInfo::FindVehicleInReach() {
    // Cleared first, so that each failing path below leaves null rather than the previous find.
    vehicleInReach = nullptr;
    if (ped == nullptr) {
        return false;
    }
    if (CVehicle* deck = VehicleUnderfoot(); deck != nullptr && deck->IsBoat()) {
        vehicleInReach = deck;
        return true;
    }
    CVehicle* best = ChooseVehicleToEnter();
    if (best == nullptr || (best->IsBoat() && best->driver && best->status != EntityStatus::TrainStopped)) {
        return false;
    }
    vehicleInReach = best;
    return true;
}

void CPlayerInfo::SetKilled() {
    if (CanBeStopped(*this)) {
        EndLife(*this, ePlayerState::Killed);
        AnnounceEnd(*this, "DEAD", 4000);
        ++gStats.timesDied;
    }
}

void CPlayerInfo::SetArrested() {
    if (CanBeStopped(*this)) {
        arrestLineState = ArrestLineState::Undecided;
        EndLife(*this, ePlayerState::Arrested);
        AnnounceEnd(*this, "ARREST", 5000);
        ++gStats.timesArrested;
    }
}

void CPlayerInfo::SetFailedByScript() {
    // Unlike death and arrest, this goes through while a mission result shows, and it adds no
    // message or statistic.
    if (IsPlaying()) {
        EndLife(*this, ePlayerState::FailedByScript);
    }
}

void CPlayerInfo::SetSafeMode(bool on) {
    if (ped == nullptr) {
        return;
    }
    ped->wanted.overrides.Set(WantedOverride::IgnoredByEveryone, on);
    CPad::Player().DisableMask.Set(PadDisabler::SafeMode, on);
    ped->playerControl = !on;
    if (on) {
        CWorldGrid::StopMarkedVehicles();
        CPad::StopVibration(0);
        ped->flags.Set(kAllProofs);
        // This ends only slow motion that has an end time; see CPlayerPed::EndSlowMotion.
        ped->EndSlowMotion();
        CancelVehicleEntry();
        CFires::ExtinguishInRadius(ped->GetPosition(), kWholeMap);
        CExplosionList::RemoveInRadius(ped->GetPosition(), kWholeMap);
        CWorldGrid::ExtinguishVehiclesInRadius(ped->GetPosition(), kWholeMap);
        CProjectileList::RemoveAll();
    } else {
        // The six proofs go as one group, whoever set them, so a script that wants one of them
        // afterwards must set it again.
        ped->flags.Clear(kAllProofs);
    }
    CWorldGrid::SetAllVehiclesDamageable(!on);
}

void CPlayerInfo::CancelVehicleEntry(const CVehicle* vehicle) {
    if (ped == nullptr) {
        return;
    }
    if ((vehicle == nullptr || vehicle == ped->vehicle.Get()) && ped->IsEnteringVehicle()) {
        ped->AbortEnterVehicle();
    }
    if (IsAnyOf(ped->objective.current, ePedObjective::EnterAsPassenger, ePedObjective::EnterAsDriver)) {
        ped->DropObjective();
    }
}

void CPlayerInfo::BlowUpRemoteVehicle(bool blowUp) {
    // Held in a local so that the explosion below does not depend on what End leaves in
    // remoteVehicle.
    CVehicle* vehicle = remoteVehicle;
    if (vehicle == nullptr || vehicle->flags.Test(EntityFlag::RemoveFromWorld)) {
        return;
    }
    CRemoteVehicle::End(blowUp);
    if (blowUp) {
        vehicle->BlowUp(ped);
    }
}
