/*
 * Turns requests such as follow, go to a point, empty the car or stop chasing into new values in a
 * vehicle's drivingAI record, its flags and its occupants' objectives. The police choices read the
 * player's wanted level afresh on each call. The goto orders build on one another and may be
 * repeated, because the mission already set tells a repeat from a new order. Siren handling works
 * outwards instead: one vehicle scans the pool and changes the drivers ahead of it.
 */
#include "traffic/DrivingAI.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "peds/Ped.h"
#include "peds/SpeechPhrase.h"
#include "peds/objectives/PedObjective.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/modelinfo/FixedModels.h"
#include "traffic/DrivingSupport.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace driving;

// Orders that others give to computer drivers, and the way that traffic makes for a siren.

namespace {

constexpr uint32_t kFirstLeaveDelayMs = 100;
constexpr int kLeaveDelayStep = 200;
constexpr float kSirenClearSpeed = 0.1f;
constexpr float kSirenHeightBand = 5.0f;
constexpr float kSirenRange = 20.0f;
// The reach grows with the siren vehicle's speed: at 0.4 it is 20 + 45 * 0.4 = 38 units.
constexpr float kSirenRangePerSpeed = 45.0f;
constexpr float kSirenMovingSpeed = 0.05f;
constexpr float kSirenAheadShare = 0.8f;
constexpr float kSirenSameWay = 0.7f;
constexpr uint32_t kSirenReactMs = 2000;
constexpr float kRetargetDistance = 2.0f; ///< A new point closer than this to the old one on both axes is ignored.
constexpr int kGotoCruise = 20;
constexpr int kGotoAndLeaveCruise = 10;
constexpr int kFollowMinCruise = 7;
constexpr int kFollowCruise = 6;
/// Chance out of 100, by wanted level, that a pursuer blocks the player instead of ramming him.
constexpr std::array<int, 7> kBlockChance = {0, 10, 25, 40, 50, 60, 70};
/// Police cruise speeds at wanted levels 3 to 6, as multiples of the handling's top speed.
constexpr std::array<float, 4> kPoliceTopSpeedFactors = {54.0f, 72.0f, 75.0f, 78.0f};
constexpr float kPlayerStillSpeed = 0.07f;
constexpr float kPlayerStillRange = 30.0f;
constexpr int kPlayerStillCruise = 10;

} // namespace

// Rolls anew on each call, so two calls at one level can differ. At level 3 a roll below 40 blocks
// and any other rams; level 0 has no chance of blocking. The clamp keeps the table index within 0
// to 6.
eDrivingMission CDrivingAI::PursuitMission() {
    const int level = std::clamp(WantedLevel(), 0, static_cast<int>(kBlockChance.size()) - 1);
    return Random_Below(100) < kBlockChance[static_cast<size_t>(level)] ? eDrivingMission::BlockPlayerByRoad
                                                                        : eDrivingMission::RamPlayerByRoad;
}

eDrivingMission CDrivingAI::PoliceBoatMission() {
    const int level = WantedLevel();
    return level >= 2 && level <= 6 ? eDrivingMission::PoliceBoatChase : eDrivingMission::BlockPlayerByRoad;
}

// The speed rule is a floor: a cruise speed of 3 becomes 6, while 7 or more is kept.
void CDrivingAI::SetFollowTarget(CVehicle& vehicle, CEntity* entity) {
    CDrivingAI& ai = vehicle.drivingAI;
    ai.targetEntity = entity;
    ai.mission = eDrivingMission::FollowByRoad;
    vehicle.vehicleFlags.Set(VehicleFlag::EngineOn); // Driven from now on, the car runs its engine.
    if (ai.cruiseSpeed < kFollowMinCruise) {
        ai.cruiseSpeed = kFollowCruise;
    }
}

// Under a goto mission only the target may change, and only if the point moved more than 2 units
// on one axis: from (100, 50), a point at (101.5, 51.9) is ignored and (102.5, 50) is taken. Any
// other mission is replaced by a full new order. The distance returned is to the point passed in,
// even when it was ignored.
float CDrivingAI::SetGotoCoords(CVehicle& vehicle, const CVector& point) {
    CDrivingAI& ai = vehicle.drivingAI;
    if (IsAnyOf(ai.mission, eDrivingMission::GotoPointByRoad, eDrivingMission::GotoPointDirect)) {
        if (std::abs(point.x - ai.target.x) > kRetargetDistance ||
            std::abs(point.y - ai.target.y) > kRetargetDistance) {
            ai.target = point;
        }
    } else {
        ai.style = eDrivingStyle::Avoiding;
        ai.tempAction = eTempAction::None;
        ai.cruiseSpeed = kGotoCruise;
        ai.stuckTimer = CFrameTimer::gameTime;
        vehicle.status = EntityStatus::Physics;
        ai.mission =
            SetRouteToPoint(vehicle, point) == 0 ? eDrivingMission::GotoPointByRoad : eDrivingMission::GotoPointDirect;
    }
    return Distance2D(vehicle.GetPosition(), point);
}

float CDrivingAI::SetGotoCoordsAndLeave(CVehicle& vehicle, const CVector& point) {
    const float distance = SetGotoCoords(vehicle, point);
    vehicle.stateFlags.Set(VehicleStateFlag::LeaveOnArrival);
    // Has to follow SetGotoCoords, which sets 20 when it starts a new order.
    vehicle.drivingAI.cruiseSpeed = kGotoAndLeaveCruise;
    return distance;
}

// The driver is given no delay, while the passengers are staggered. Three of them wait 100 ms,
// then 300 to 499, then 500 to 898, as each adds 200 plus a random part below 200. An empty seat
// adds nothing.
void CDrivingAI::MakeOccupantsLeave(CVehicle& vehicle) {
    if (CPed* driver = vehicle.driver.Get()) {
        driver->SetObjectiveWithTarget(ePedObjective::LeaveVehicle, &vehicle);
        if (vehicle.modelIndex == FixedModel::Ambulance) {
            driver->RequestSpeech(SpeechPhrase::MedicArrives);
        }
    }
    uint32_t delay = kFirstLeaveDelayMs;
    for (const WatchedPtr<CPed>& seat : vehicle.Seats()) {
        if (CPed* passenger = seat.Get()) {
            passenger->SetObjectiveWithTarget(ePedObjective::LeaveVehicle, &vehicle);
            passenger->objective.delayEnd = CFrameTimer::gameTime + delay;
            delay += static_cast<uint32_t>(kLeaveDelayStep + Random_Below(kLeaveDelayStep));
        }
    }
}

void CDrivingAI::MakeOccupantsFlee(CVehicle& vehicle) {
    CPed* driver = vehicle.driver.Get();
    // A player at the wheel is passed over, so no objective is forced on him.
    if (driver != nullptr && !driver->IsPlayer()) {
        driver->SetObjective(ePedObjective::FleeFromSpot);
    }
    uint32_t delay = kFirstLeaveDelayMs;
    for (const WatchedPtr<CPed>& seat : vehicle.Seats()) {
        if (CPed* passenger = seat.Get()) {
            passenger->SetObjective(ePedObjective::FleeFromSpot);
            passenger->objective.delayEnd = CFrameTimer::gameTime + delay;
            delay += static_cast<uint32_t>(kLeaveDelayStep + Random_Below(kLeaveDelayStep));
        }
    }
}

void CDrivingAI::ClearWayForSiren(CVehicle& vehicle) {
    const float speed = vehicle.moveSpeed.Length2D();
    if (speed < kSirenClearSpeed || CPools::VehiclePool == nullptr) {
        return;
    }
    // The early return leaves a speed of at least 0.1, so this is a unit vector, as the projection
    // below requires.
    const CVector2D motion = vehicle.moveSpeed.XY() / speed;
    for (CVehicle* other : *CPools::VehiclePool) {
        CDrivingAI& ai = other->drivingAI;
        if (other == &vehicle || !IsAnyOf(other->vehicleType, eVehicleType::Car, eVehicleType::Bike) ||
            !IsAnyOf(other->status, EntityStatus::Simple, EntityStatus::Physics) ||
            other->creationType != eVehicleCreationType::Random ||
            other->vehicleFlags.TestAny(
                {VehicleFlag::Pursuer, VehicleFlag::AmbulanceOnDuty, VehicleFlag::FireEngineOnDuty}) ||
            ai.style == eDrivingStyle::Avoiding) {
            continue;
        }
        const CVector offset = other->GetPosition() - vehicle.GetPosition();
        const float distance = offset.Length2D();
        if (std::abs(offset.z) >= kSirenHeightBand || distance >= kSirenRange + kSirenRangePerSpeed * speed ||
            other->moveSpeed.Length2D() <= kSirenMovingSpeed) {
            continue;
        }
        // Distance along the siren vehicle's path; zero or less means level with it or behind.
        const float ahead = DotProduct(offset.XY(), motion);
        if (ahead <= 0.0f) {
            continue;
        }
        // Traffic going the same way pulls aside. With motion (0, 1) and offset (3, 10), ahead is
        // 10 and 0.8 of the distance is about 8.4, so the car is in the way; the cross product of
        // -3 puts it on the right, and it swerves right.
        if (ahead > kSirenAheadShare * distance && DotProduct(Forward2D(*other), motion) > kSirenSameWay) {
            if (!IsAnyOf(ai.tempAction, eTempAction::SwerveRight, eTempAction::SwerveLeft)) {
                const bool onRight = CrossProduct2D(motion, offset.XY()) < 0.0f;
                StartTempAction(ai, onRight ? eTempAction::SwerveRight : eTempAction::SwerveLeft, kSirenReactMs);
            }
            other->status = EntityStatus::Physics;
        } else if (DotProduct(other->moveSpeed.XY(), offset.XY()) < 0.0f && ai.tempAction != eTempAction::Wait) {
            // Oncoming and crossing cars wait only if their motion brings them nearer. One already
            // waiting is left alone, so repeated calls do not restart its action.
            StartTempAction(ai, eTempAction::Wait, kSirenReactMs);
        }
    }
}

// Level 0 gives 12 to 15, with the min covering a random value of exactly 1. From level 3 the car
// matters: a top speed of 0.5 at level 4 gives 0.5 * 72 = 36, and missing handling gives 0.
int CDrivingAI::PoliceCruiseSpeed(const CVehicle& vehicle) {
    const int level = WantedLevel();
    switch (level) {
    case 0:
        return std::min(12 + static_cast<int>(4.0f * Random_Float()), 15);
    case 1:
        return 25;
    case 2:
        return 34;
    case 3:
    case 4:
    case 5:
    case 6: {
        const float top = vehicle.handling != nullptr ? vehicle.handling->gearBox.topSpeed : 0.0f;
        return SaturatingCast<int>(top * kPoliceTopSpeedFactors[static_cast<size_t>(level - 3)]);
    }
    default:
        return 0;
    }
}

// Levels 1 and 2 choose by distance, slower when nearer; other levels keep the old speed. The cap
// for a player standing still on foot applies at every level. On foot at level 2 and 25 units away
// the speed is 18, cut to 10 if he hardly moves.
void CDrivingAI::PoliceCruiseSpeedByDistance(CVehicle& vehicle) {
    struct Bands {
        float near;
        float far;
        std::array<int, 3> speeds;
    };
    // Levels 1 and 2; in a vehicle, then on foot.
    constexpr Bands kInVehicle[] = {{10.0f, 20.0f, {15, 22, 25}}, {10.0f, 20.0f, {27, 30, 34}}};
    constexpr Bands kOnFoot[] = {{20.0f, 40.0f, {5, 13, 25}}, {20.0f, 40.0f, {5, 18, 34}}};
    const int level = WantedLevel();
    const bool onFoot = GetCurrentPlayerVehicle() == nullptr;
    const float d = Distance(vehicle.GetPosition(), GetCurrentPlayerPosition());
    if (level == 1 || level == 2) {
        const Bands& bands = (onFoot ? kOnFoot : kInVehicle)[level - 1];
        const int band = d < bands.near ? 0 : (d < bands.far ? 1 : 2);
        vehicle.drivingAI.cruiseSpeed = static_cast<int8_t>(bands.speeds[static_cast<size_t>(band)]);
    }
    const CPed* player = PlayerPed();
    if (onFoot && player != nullptr && player->moveSpeed.Length() < kPlayerStillSpeed && d < kPlayerStillRange) {
        vehicle.drivingAI.cruiseSpeed =
            static_cast<int8_t>(std::min<int>(vehicle.drivingAI.cruiseSpeed, kPlayerStillCruise));
    }
}

// Any vehicle stops once everyone ignores the player; the police reasons count only for one
// flagged as a pursuer. Without a player the wanted level reads 0, so pursuers give up then too.
void CDrivingAI::CheckPursuitEnd(CVehicle& vehicle) {
    const bool policeCalledOff =
        IsPursuer(vehicle) && (WantedLevel() == 0 || PlayerIgnoredByPolice() || PlayerInNoPoliceZone());
    if (!PlayerIgnoredByEveryone() && !policeCalledOff) {
        return;
    }
    CDrivingAI& ai = vehicle.drivingAI;
    StartRouteFromNearestNode(vehicle);
    ai.mission = eDrivingMission::Cruise;
    ai.style = eDrivingStyle::Careful;
    vehicle.sirenOn = false;
    // Must come after the Cruise assignment, which it overrides.
    if (PlayerInNoPoliceZone()) {
        ai.mission = eDrivingMission::None;
    }
}

// Writes stuckTimer and leaves moveTimer as it is.
void CDrivingAI::StampMoveTimer(CVehicle& vehicle) {
    vehicle.drivingAI.stuckTimer = CFrameTimer::gameTime;
}

// Also drops the current mission and temporary action; style, cruise speed and target stay.
void CDrivingAI::ResetTimers(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    ai.mission = eDrivingMission::Cruise;
    ai.tempAction = eTempAction::None;
    ai.stuckTimer = CFrameTimer::gameTime;
    ai.moveTimer = CFrameTimer::gameTime;
}
