// Taking cover during a gunfight: a place around the player, or the side of a parked car away from the target.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "peds/Ped.h"
#include "peds/objectives/OnFootSteps.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

using onfoot::Between;
using onfoot::Duck;

namespace {

// Takes a ped in a gunfight through three stages kept in his flags: searching, walking to cover
// (`MovingToCover`) and sitting in it (`StaysPut`). `SeekCover` moves him from stage to stage and
// returns true while cover decides what he does, so that its caller leaves out the attack for that
// frame. A search tries the places around a player first and then a parked car.
// `objective.delayEnd` becomes the end of the stay once he has arrived, and
// `attack.nextCoverSearch` holds off the next search.
constexpr float kCoverSeekRadius = 1.0f;
constexpr float kCoverSide = 1.5f;
constexpr float kCoverSearchRange = 15.0f;
constexpr float kCoverStillSpeed = 0.02f;
constexpr int kMaxPedsInCover = 3;
constexpr float kCoverTurnRate = 15.0f;
constexpr float kLeaveCoverTurnRate = 10.0f;

void LeaveCover(CPed& ped) {
    ped.StopDucking(false);
    ped.pedFlags.Clear({PedFlag::StaysPut, PedFlag::CrouchesToShoot, PedFlag::MovingToCover});
    ped.headingRate = kLeaveCoverTurnRate;
    ped.attack.nextCoverSearch = CFrameTimer::gameTime + Between(20000, 29999);
    // Undoes the increment made in `ArriveInCover`. The test for a count above 0 keeps it from
    // dropping below 0.
    if (CVehicle* shelter = ped.attack.coverVehicle; shelter != nullptr && shelter->numPedsInCover > 0) {
        --shelter->numPedsInCover;
    }
}

void GoToCover(CPed& ped, const CVector& point) {
    ped.SetSeekPosition(point, kCoverSeekRadius);
    ped.headingRate = kCoverTurnRate;
    ped.ClearFightAndAim();
    ped.pedFlags.Set({PedFlag::Hurrying, PedFlag::MovingToCover});
    ped.objective.delayEnd = CFrameTimer::gameTime + 500;
}

/// One of the places around the player; false when none is free.
bool TakePlaceAroundPlayer(CPed& ped, CPlayerPed& player) {
    PlayerSurroundings& around = player.surroundings;
    for (int i = 0; i < kNumPlacesAroundPlayer; ++i) {
        // An x of exactly 0 marks a place as not in use. This first pass looks for a place he
        // already holds, so that he does not claim a second one.
        if (around.coverPoints[static_cast<size_t>(i)].x != 0.0f &&
            around.pursuers[static_cast<size_t>(i)].Get() == &ped) {
            const CVector& point = around.coverPoints[static_cast<size_t>(i)];
            if (ped.seek.point != point) {
                ped.SetSeekPosition(point, kCoverSeekRadius);
                ped.attack.nextAttackTime = CFrameTimer::gameTime + 6000;
                ped.pedFlags.Set(PedFlag::MovingToCover);
            }
            return true;
        }
    }
    for (int i = 0; i < kNumPlacesAroundPlayer; ++i) {
        if (around.coverPoints[static_cast<size_t>(i)].x != 0.0f && !around.pursuers[static_cast<size_t>(i)]) {
            around.pursuers[static_cast<size_t>(i)] = &ped;
            GoToCover(ped, around.coverPoints[static_cast<size_t>(i)]);
            return true;
        }
    }
    return false;
}

bool TakeCoverBehindCar(CPed& ped, const CPed& target) {
    CEntity* found[6] = {};
    const int count =
        CWorldGrid::CollectEntitiesNearPoint(ped.GetPosition(), kCoverSearchRange, {.vehicles = true}, found);
    CVehicle* best = nullptr;
    float bestDistance = kCoverSearchRange;
    for (int i = 0; i < count; ++i) {
        CVehicle* car = found[i]->AsVehicle();
        // A car that already shelters three peds is passed over, and so is one moving faster than
        // 0.02.
        if (!car->IsCar() || car->moveSpeed.Length() > kCoverStillSpeed || car->numPedsInCover >= kMaxPedsInCover ||
            car->vehicleFlags.TestAny({VehicleFlag::TwinRearDoors, VehicleFlag::Bus, VehicleFlag::HighCab})) {
            continue;
        }
        const float distance = Distance(car->GetPosition(), ped.GetPosition());
        if (distance < bestDistance) {
            best = car;
            bestDistance = distance;
        }
    }
    if (best == nullptr) {
        return false;
    }
    // Spreads the peds along the car by how many have already arrived: 0 for the first, 0.5 for
    // the second and -0.5 for the third.
    const float along = best->numPedsInCover == 2 ? -0.5f : (best->numPedsInCover == 1 ? 0.5f : 0.0f);
    const CVector left = best->matrix.TransformPoint({-kCoverSide, along, 0.0f});
    const CVector right = best->matrix.TransformPoint({kCoverSide, along, 0.0f});
    const bool leftFarther = Distance(left, target.GetPosition()) > Distance(right, target.GetPosition());
    CVector point = leftFarther ? left : right;
    // When something other than the ped himself touches the side away from the target, he goes to
    // the other side.
    if (CWorldGrid::FindEntityTouchingSphere(point, 0.5f, &ped, {.vehicles = true, .peds = true, .objects = true})) {
        point = leftFarther ? right : left;
    }
    GoToCover(ped, point);
    ped.attack.coverVehicle = best;
    if (best->vehicleFlags.Test(VehicleFlag::Pursuer)) {
        ped.objective.vehicle = best;
    }
    return true;
}

void ArriveInCover(CPed& ped, CPed& target) {
    ped.pedFlags.Set(PedFlag::StaysPut);
    ped.pedFlags.Clear(PedFlag::MovingToCover);
    // With the seek point zeroed, a place around the player that he still holds compares as
    // different in a later search, so he is sent to it again unless another step has set the point
    // meanwhile.
    ped.seek.point = {};
    if (CVehicle* shelter = ped.attack.coverVehicle) {
        ++shelter->numPedsInCover;
    }
    ped.GoIdle();
    ped.SetGait(ePedGait::Still);
    ped.SelectMoveAnim();
    ped.SetLookAtEntity(&target, true);
    ped.objective.delayEnd = CFrameTimer::gameTime + Between(3000, 5999);
    ped.pedFlags.Set(PedFlag::CrouchesToShoot);
    Duck(ped);
}

} // namespace

bool CPed::SeekCover() {
    CPed* target = objective.ped;
    if (target == nullptr || attack.nextCoverSearch >= CFrameTimer::gameTime) {
        return false;
    }
    if (pedFlags.Test(PedFlag::StaysPut)) {
        // In cover, `delayEnd` is the end of the stay that `ArriveInCover` drew, 3 to 6 seconds
        // after he arrived.
        if (objective.delayEnd < CFrameTimer::gameTime) {
            LeaveCover(*this);
            return false;
        }
        SetLookAtEntity(target, true);
        if (!pedFlags.Test(PedFlag::Aiming)) {
            SetAimWeapon(target);
        }
        return true;
    }
    if (pedFlags.Test(PedFlag::MovingToCover)) {
        // A walk that ended short of the place, held up on the way, ends in cover where he stands: nothing else
        // would start him moving again.
        if (state != ePedState::SeekPosition || Distance2D(GetPosition(), seek.point) <= kCoverSeekRadius) {
            ArriveInCover(*this, *target);
        }
        return true;
    }
    StopDucking(false);
    pedFlags.Clear(PedFlag::CrouchesToShoot);
    // A delay that is still running puts off the search; false lets the caller go on with its own
    // checks.
    if (objective.delayEnd >= CFrameTimer::gameTime) {
        return false;
    }
    CPlayerPed* player = target->IsPlayer() ? static_cast<CPlayerPed*>(target) : nullptr;
    if ((player != nullptr && TakePlaceAroundPlayer(*this, *player)) || TakeCoverBehindCar(*this, *target)) {
        return true;
    }
    // Neither a place nor a car was found, so the next search waits 10 to 15 seconds. After a stay
    // in cover `LeaveCover` makes it 20 to 30.
    attack.nextCoverSearch = CFrameTimer::gameTime + Between(10000, 14999);
    pedFlags.Clear(PedFlag::MovingToCover);
    return false;
}
