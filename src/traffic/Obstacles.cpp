/*
 * Slows cars for what is ahead, makes peds react to them and finds headings round obstacles. The
 * speed limit and the ped warning walk the sectors under a square round the car and hand their
 * lists to the LimitFor methods, which lower one shared limit by reference and set flags on the
 * car's drivingAI. FindClearHeading makes a similar walk but pushes two candidate headings apart
 * instead. Each walk begins with a new scan code, and CWorldGrid::Stamp then lets an entity
 * through once, though it may be listed in several sectors.
 */
#include "traffic/DrivingAI.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Rect2D.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/ModelIndices.h"
#include "streaming/modelinfo/FixedModels.h"
#include "traffic/DrivingSupport.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace driving;

namespace {

constexpr float kScanHalfSize = 14.0f;     ///< Of the square in which a careful car looks for obstacles.
constexpr float kWarnHalfSize = 11.0f;     ///< Of the square in which any car warns people.
constexpr float kVehicleHeightBand = 5.0f; ///< Vehicles farther above or below are not in the way.
constexpr float kPedHeightBand = 4.0f;
constexpr float kObjectHeightBand = 8.0f;
constexpr float kContactHorizon = 1.5f;     ///< Seconds of predicted contact within which a car slows.
constexpr float kContactMargin = 0.2f;      ///< Seconds: contact sooner than this stops the car.
// Must follow kContactHorizon and kContactMargin: it maps contact times from 0.2 to 1.5 onto speed
// shares from 0 to 1.
constexpr float kContactSlope = 0.7692308f; ///< 1 / (1.5 - 0.2).
constexpr float kDeadlockContact = 0.5f;
constexpr int32_t kDeadlockMs = 15000;
constexpr float kFacingEachOther = -0.5f;
constexpr float kDeadlockSpeedShare = 0.2f;
constexpr uint32_t kGiveWayMs = 1000;
constexpr float kBikeWidthFactor = 1.6f;
constexpr float kPedNoticeSteps = 200.0f; ///< Steps of travel within which a ped ahead matters.
constexpr float kPedFarSteps = 50.0f;     ///< Beyond this many steps the car is still far.
constexpr float kToyCarSteps = 25.0f;
constexpr float kFastApproach = 0.3f; ///< Units per step.
constexpr float kSlowApproach = 0.1f;
constexpr float kPlayerNoticeRange = 3.0f; ///< Beyond the bumper.
constexpr uint32_t kLookHoldMs = 1500;
constexpr int32_t kFleeMs = 2000;
constexpr float kPedBrakeRange = 10.0f; ///< Gap below which a careful car slows for a ped.
constexpr float kPedStopRange = 2.0f;   ///< Gap below which it waits.
constexpr uint32_t kPedWaitMs = 3000;
constexpr float kNoWantedHeading = -9999.9f;
constexpr float kMinClearRange = 12.0f;
constexpr float kMinObstacleDistance = 1.0f;
constexpr float kClosingFactor = 110.0f;
constexpr float kUprightObject = 0.9f;
constexpr float kEqualTurns = 0.08f;
constexpr uint8_t kPedFleesFromPlayerCar = 1; ///< A ped's car-warning reaction.

/// Street furniture that the avoiding style steers round, and where its pole stands from the model's origin.
struct PoleOffset {
    ModelEntry model;
    float across; ///< Along the object's right vector.
    float along;  ///< Along its forward vector.
};

// The table is also the filter: an object whose model is not listed is not steered round. Zero
// offsets put the obstacle at the object's own position.
constexpr PoleOffset kPoles[] = {
    {ModelEntry::TrafficLight, 2.957f, 0.147f},
    {ModelEntry::LampPost1, 0.744f, 0.0f},
    {ModelEntry::LampPost2, 0.043f, 0.0f},
    {ModelEntry::LampPost3, 1.143f, 0.145f},
    {ModelEntry::DoubleStreetLight, 0.0f, -0.048f},
    {ModelEntry::Tree3, 0.0f, 0.0f},
    {ModelEntry::TreeA1, 0.0f, 0.0f},
    {ModelEntry::TreeB1, 0.0f, 0.0f},
    {ModelEntry::TreeA3, 0.0f, 0.0f},
    {ModelEntry::Tree1, 0.0f, 0.0f},
    {ModelEntry::TreeNew1, 0.0f, 0.0f},
    {ModelEntry::TreeNew5, 0.0f, 0.0f},
    {ModelEntry::TreeNew10, 0.0f, 0.0f},
    {ModelEntry::TreeNew9, 0.0f, 0.0f},
    {ModelEntry::TreeNew8, 0.0f, 0.0f},
    {ModelEntry::TreeNew3, 0.0f, 0.0f},
    {ModelEntry::TreeNew16, 0.0f, 0.0f},
    {ModelEntry::TreeNew17, 0.0f, 0.0f},
    {ModelEntry::TreeNew6, 0.0f, 0.0f},
};

const PoleOffset* PoleOf(int modelIndex) {
    for (const PoleOffset& pole : kPoles) {
        if (CModelIndices::Is(modelIndex, pole.model)) {
            return &pole;
        }
    }
    return nullptr;
}

/// Saturating, so that a car flung far off the map still scans the edge sectors.
int SectorOf(float coordinate) {
    // Sectors are 40 units wide, with coordinate 0 at the start of sector 50: 100 gives 52.5, so
    // sector 52.
    return std::clamp(SaturatingCast<int>(coordinate * 0.025f + 50.0f), 0, CWorldGrid::kSectorsPerSide - 1);
}

bool StrictlyInside(const CRect2D& area, const CVector& point) {
    return point.x > area.left && point.x < area.right && point.y > area.top && point.y < area.bottom;
}

/// Calls `visit(CSector&)` for every sector that the square covers, after starting a new scan.
template <class Visit>
void ForEachSectorIn(const CRect2D& area, Visit visit) {
    // Without a new code, entities stamped by an earlier scan would be passed over. For the same
    // reason the visitor must not start a scan of its own, or those already handled could be
    // accepted again.
    CWorldGrid::AdvanceScanCode();
    for (int row = SectorOf(area.top); row <= SectorOf(area.bottom); ++row) {
        for (int column = SectorOf(area.left); column <= SectorOf(area.right); ++column) {
            visit(CWorldGrid::GetSector(row, column));
        }
    }
}

CRect2D SquareAround(const CVector& centre, float halfSize) {
    return {centre.x - halfSize, centre.y - halfSize, centre.x + halfSize, centre.y + halfSize};
}

/// The span of times in [0, 1] at which `position + speed * t` lies in [low, high]; empty when `enter > exit`.
struct Span {
    float enter = 0.0f;
    float exit = 1.0f;
};

Span TimeWithin(float position, float speed, float low, float high) {
    if (speed == 0.0f) {
        return position >= low && position <= high ? Span{} : Span{1.0f, 0.0f};
    }
    float enter = (low - position) / speed;
    float exit = (high - position) / speed;
    if (enter > exit) {
        std::swap(enter, exit);
    }
    // From -5 at speed 10, the band from -2 to 2 is entered at 0.3 and left at 0.7. A band already
    // left gives an enter of 0 and a negative exit, which counts as empty.
    return {std::max(enter, 0.0f), std::min(exit, 1.0f)};
}

bool BothLongStill(const CVehicle& a, const CVehicle& b) {
    return Since(a.drivingAI.moveTimer) > kDeadlockMs && Since(b.drivingAI.moveTimer) > kDeadlockMs;
}

/// Two cars nose to nose for a long time: the one in the lower pool slot backs off the road and round.
void BreakDeadlock(CVehicle& other, CVehicle& car, float& limit, float speed) {
    // The index test lets just one of the two cars give way, so they do not both swerve at once.
    // Their forward vectors must be more than 120 degrees apart, and the other car must not be the
    // player's.
    if (!BothLongStill(car, other) || CPools::VehiclePool == nullptr ||
        CPools::VehiclePool->GetIndex(&car) >= CPools::VehiclePool->GetIndex(&other) ||
        &other == GetCurrentPlayerVehicle() || DotProduct(Forward2D(car), Forward2D(other)) >= kFacingEachOther) {
        return;
    }
    CDrivingAI& ai = car.drivingAI;
    // Raises the limit after the caller has lowered it, to at least a fifth of the full speed; a
    // vehicle examined later in the scan can still lower it.
    limit = std::max(limit, kDeadlockSpeedShare * speed);
    if (car.status == EntityStatus::Simple) {
        car.status = EntityStatus::Physics;
        ai.mission = eDrivingMission::Cruise;
        ai.tempAction = eTempAction::None;
        ai.stuckTimer = CFrameTimer::gameTime;
        ai.moveTimer = CFrameTimer::gameTime;
    }
    // While this style lasts, ObstacleLimitedSpeed returns the full speed with no scan.
    ai.style = eDrivingStyle::Avoiding;
    ai.tempActionEndTime = CFrameTimer::gameTime + kGiveWayMs;
}

bool IsSlowingStyle(eDrivingStyle style) {
    return IsAnyOf(style, eDrivingStyle::Careful, eDrivingStyle::Hurried, eDrivingStyle::CarefulIgnoresLights);
}

void ReactToCar(CPed& ped, CVehicle& car) {
    ped.StepAwayFromVehicle(&car, PedStepAway::IfAlert);
}

/// A ped far ahead of the car: the player stares it down; others flee a player who drives at them.
void NoticeFarCar(CPed& ped, CVehicle& car, float ahead, float front) {
    const bool drivenByPlayer = car.status == EntityStatus::Player;
    if (ped.state == ePedState::FleeFromEntity || !drivenByPlayer || ped.carWarningReaction != kPedFleesFromPlayerCar) {
        // Peds come here only when the gap is at least 50 steps of travel, so within 3 units of
        // the bumper the car must be doing under 0.06 units per step. A look still being held is
        // not restarted.
        if (ped.IsPlayer() && ahead < front + kPlayerNoticeRange && ped.IsAliveAndActive() &&
            HasPassed(ped.look.holdEnd)) {
            ped.IncreaseAggression(false);
            ped.SetLookAtEntity(&car, false);
            ped.HoldLook(kLookHoldMs);
        }
        return;
    }
    // A ped with its back to the car runs only if the horn is sounding.
    const bool facesCar = DotProduct2D(ped.GetForward(), car.GetPosition() - ped.GetPosition()) > 0.0f;
    if (facesCar || car.hornState > 0) {
        ped.SetFleeFromEntity(&car, kFleeMs);
        ped.SetGait(ePedGait::Run);
    }
}

void ReactToApproach(CPed& ped, CVehicle& car, float ahead, float front, float gap, float along, float side,
                     float halfWidth) {
    if (IsAnyOf(ped.state, ePedState::EvasiveStep, ePedState::EvasiveDive)) {
        return;
    }
    // Multiplying avoids dividing the gap by the speed to get the steps left. At 0.2 units per
    // step, a gap of 10 or more is far.
    if (gap >= kPedFarSteps * along) {
        NoticeFarCar(ped, car, ahead, front);
    } else if (car.modelIndex == FixedModel::ToyCar) {
        if (gap < kToyCarSteps * along) {
            ReactToCar(ped, car);
        }
    } else if (along > kFastApproach) {
        // The line between evading and stepping away lies 0.1 outside the car's side here, but 0.5
        // inside it for a slow car below. With a half width of 1, a ped 0.8 off the middle evades
        // a fast car and steps away from a slow one.
        side > halfWidth + 0.1f ? ReactToCar(ped, car) : ped.EvadeVehicle(&car, false);
    } else if (along > kSlowApproach) {
        side > halfWidth - 0.5f ? ReactToCar(ped, car) : ped.EvadeVehicle(&car, false);
    }
}

/// Pushes the two candidate headings out of an obstacle's window.
struct HeadingWindow {
    float left = 0.0f;
    float right = 0.0f;

    void Push(float heading, float halfAngle) {
        // The right candidate is only pushed to lower angles and the left one to higher. With both
        // at 0, an obstacle at 0.1 with a half angle of 0.3 leaves right at -0.2 and left at 0.4.
        if (std::abs(Wrap(heading - right)) < halfAngle) {
            right = Wrap(heading - halfAngle);
        }
        if (std::abs(Wrap(heading - left)) < halfAngle) {
            left = Wrap(heading + halfAngle);
        }
    }
};

bool InConvoyTogether(const CVehicle& a, const CVehicle& b) {
    return a.stateFlags.Test(VehicleStateFlag::InConvoy) && b.stateFlags.Test(VehicleStateFlag::InConvoy);
}

void AvoidVehicle(CVehicle& car, CVehicle& other, HeadingWindow& window) {
    const CDrivingAI& ai = car.drivingAI;
    // The vehicle that the mission is meant to hit or follow must not count as an obstacle, or the
    // car would steer away from its goal.
    if ((ai.mission == eDrivingMission::RamPlayerDirect && &other == GetCurrentPlayerVehicle()) ||
        (ai.mission == eDrivingMission::FollowDirect && ai.targetEntity.Get() == &other)) {
        return;
    }
    const CVector offset = other.GetPosition() - car.GetPosition();
    const float d = offset.Length2D();
    if (d < kMinObstacleDistance) {
        return;
    }
    const float closing = DotProduct(car.moveSpeed - other.moveSpeed, offset);
    // The dot product is the approach speed times the distance, so a vehicle that draws away is
    // passed over. At 10 units, with radii adding to 6, an approach at 0.01 gives 110 * 0.1 - 6 =
    // 5, below 10, and is ignored; 0.1 gives 104 and counts.
    if (d > kClosingFactor * closing - BoundingRadius(other) - BoundingRadius(car)) {
        return;
    }
    const float h = HeadingOf(offset.XY());
    const float relative = h - HeadingOf(car);
    const float size = 2.4f * HalfWidth(car) + 2.0f * (std::abs(FrontExtent(other) * std::sin(relative)) +
                                                       std::abs(HalfWidth(other) * std::cos(relative)));
    // Half the size over the distance approximates the half angle it covers: a size of 4 at 10
    // units gives 0.2 radians.
    window.Push(h, size / d * 0.5f);
}

/// A point obstacle of the given size at the point; one exactly at the car has no heading and is passed over.
void AvoidPoint(const CVehicle& car, const CVector& point, float size, HeadingWindow& window) {
    const CVector offset = point - car.GetPosition();
    const float d = offset.Length2D();
    if (d <= 0.0f) {
        return;
    }
    window.Push(HeadingOf(offset.XY()), size / d * 0.5f);
}

bool IgnoresPed(const CVehicle& car, const CPed& ped) {
    return ped.vehicle.Get() == &car || ped.objective.vehicle.Get() == &car ||
           (car.drivingAI.mission == eDrivingMission::RamPlayerDirect && ped.IsPlayer());
}

} // namespace

float CDrivingAI::ObstacleLimitedSpeed(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    const float full = static_cast<float>(ai.cruiseSpeed) * ai.speedMultiplier;
    if (IsAnyOf(ai.style, eDrivingStyle::Avoiding, eDrivingStyle::Reckless)) {
        // Returns before the scan, so for these styles no ped is warned here and WarnedPeds is not
        // set.
        return full;
    }
    float limit = full;
    const CRect2D area = SquareAround(vehicle.GetPosition(), kScanHalfSize);
    ForEachSectorIn(area, [&](CSector& sector) {
        LimitForVehicles(sector[SectorList::Vehicles], vehicle, limit, area, full);
        LimitForVehicles(sector[SectorList::VehiclesOverlap], vehicle, limit, area, full);
        LimitForPeds(sector[SectorList::Peds], vehicle, limit, area, full);
        LimitForPeds(sector[SectorList::PedsOverlap], vehicle, limit, area, full);
    });
    vehicle.vehicleFlags.Set(VehicleFlag::WarnedPeds);
    // A hurried car takes the mean: with a full speed of 20 and a limit of 0 it still gets 10.
    return ai.style == eDrivingStyle::Hurried ? (full + limit) * 0.5f : limit;
}

void CDrivingAI::LimitForVehicles(const CEntityList& list, CVehicle& vehicle, float& limit, const CRect2D& area,
                                  float speed) {
    for (CEntity* entity : list) {
        if (entity == &vehicle || !entity->IsVehicle() || !entity->IsCollidable() || !CWorldGrid::Stamp(*entity)) {
            continue;
        }
        auto& other = static_cast<CVehicle&>(*entity);
        const CVector centre = other.matrix.TransformPoint(other.GetColModel().boundingSphere.centre);
        if (StrictlyInside(area, centre) && std::abs(centre.z - vehicle.GetPosition().z) < kVehicleHeightBand) {
            LimitForVehicleAhead(other, vehicle, limit, speed);
        }
    }
}

void CDrivingAI::LimitForVehicleAhead(CVehicle& other, CVehicle& vehicle, float& limit, float speed) {
    const CVector2D f = Forward2D(vehicle);
    if (DotProduct((other.GetPosition() - vehicle.GetPosition()).XY(), f) < 0.0f) {
        return;
    }
    const CVector2D g = Forward2D(other);
    const CVector2D otherVelocity = other.moveSpeed.XY() * kStepsToSeconds;
    // Each car's corners are tried against the other's box, since either may be the first to
    // touch. The car is taken to move at its full speed even when halted, so an obstacle that
    // stopped it still counts.
    const float t1 = TimeToContact(other, vehicle, f, g, otherVelocity - f * speed);
    const float t2 = TimeToContact(vehicle, other, g, f, f * speed - otherVelocity);
    const float t = std::min(t1, t2);
    if (t >= 0.0f && t < kContactHorizon) {
        vehicle.drivingAI.flags.Set(DrivingFlag::SlowedForVehicle);
        // Contact in 0.85 seconds gives 0.65 * 0.769, half the speed; at 0.2 or sooner the limit
        // is 0.
        limit = std::min(limit, std::max((t - kContactMargin) * kContactSlope, 0.0f) * speed);
    }
    // Comes after the limit is lowered, as BreakDeadlock has to raise it.
    if (t < kDeadlockContact) {
        BreakDeadlock(other, vehicle, limit, speed);
    }
}

// Works in the frame of b, which stands still while a moves, so relative must be a's velocity
// minus b's. Neither car is taken to turn. The result lies between 0 and 1, and 1 also comes back
// when no corner enters.
float CDrivingAI::TimeToContact(const CVehicle& a, const CVehicle& b, const CVector2D& forwardB,
                                const CVector2D& forwardA, const CVector2D& relative) {
    const CVector2D rightB(forwardB.y, -forwardB.x);
    const CVector2D rightA(forwardA.y, -forwardA.x);
    const float halfWidthB = HalfWidth(b);
    const float rearB = RearExtent(b);
    const float frontB = FrontExtent(b);
    const float acrossSpeed = DotProduct(relative, rightB);
    const float alongSpeed = DotProduct(relative, forwardB);
    // RearExtent is a signed position along the forward vector, not a length, so it serves
    // unchanged as the low bound for b and for the rear corners of a.
    const float lengths[] = {FrontExtent(a), RearExtent(a)};
    const float sides[] = {HalfWidth(a), -HalfWidth(a)};
    float first = 1.0f;
    for (const float length : lengths) {
        for (const float side : sides) {
            const CVector2D corner = a.GetPosition().XY() + forwardA * length + rightA * side - b.GetPosition().XY();
            const Span across = TimeWithin(DotProduct(corner, rightB), acrossSpeed, -halfWidthB, halfWidthB);
            const Span along = TimeWithin(DotProduct(corner, forwardB), alongSpeed, rearB, frontB);
            const float entry = std::max(across.enter, along.enter);
            // A corner is in the box only while both spans hold. Across from 0.2 to 0.6 and along
            // from 0.4 to 1 gives entry at 0.4; had across ended at 0.3, it would miss.
            if (entry < across.exit && entry < along.exit) {
                first = std::min(first, entry);
            }
        }
    }
    return first;
}

void CDrivingAI::LimitForPeds(const CEntityList& list, CVehicle& vehicle, float& limit, const CRect2D& area,
                              float speed) {
    CDrivingAI& ai = vehicle.drivingAI;
    const float front = FrontExtent(vehicle);
    const float along = DotProduct(vehicle.GetForward(), vehicle.moveSpeed);
    const float halfWidth = HalfWidth(vehicle) * (vehicle.IsBike() ? kBikeWidthFactor : 1.0f);
    for (CEntity* entity : list) {
        if (!entity->IsPed() || !entity->IsCollidable() || !CWorldGrid::Stamp(*entity)) {
            continue;
        }
        auto& ped = static_cast<CPed&>(*entity);
        const CVector offset = ped.GetPosition() - vehicle.GetPosition();
        if (!StrictlyInside(area, ped.GetPosition()) || std::abs(offset.z) >= kPedHeightBand) {
            continue;
        }
        const float ahead = DotProduct(offset, vehicle.GetForward());
        const float gap = ahead - front;
        const float side = std::abs(DotProduct(offset, vehicle.GetRight()));
        // The first test leaves a gap above 0, so the second also rejects a car that stands or
        // reverses. What follows can rely on along being positive.
        if (ahead <= front || gap >= kPedNoticeSteps * along || side > halfWidth + 0.5f) {
            continue;
        }
        // Peds react whatever the driving style; only the braking below depends on it.
        ReactToApproach(ped, vehicle, ahead, front, gap, along, side, halfWidth);
        if (gap < kPedBrakeRange && IsSlowingStyle(ai.style)) {
            // A gap of 6 allows half the speed, and 1 or less none.
            limit = std::min(limit, speed * 0.1f * std::max(gap - 1.0f, 0.0f));
            ai.flags.Set(DrivingFlag::SlowedForPed);
            if (gap < kPedStopRange) {
                StartTempAction(ai, eTempAction::Wait, kPedWaitMs);
            }
        }
    }
}

// Uses LimitForPeds for its effect on the peds: the lowered limit is dropped and SlowedForPed is
// put back as it was, so the warning does not pass for braking. A Wait started there for a braking
// style does stand.
void CDrivingAI::WarnPedsAhead(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    const bool slowedForPed = ai.flags.Test(DrivingFlag::SlowedForPed);
    float limit = static_cast<float>(ai.cruiseSpeed);
    const CRect2D area = SquareAround(vehicle.GetPosition(), kWarnHalfSize);
    ForEachSectorIn(area, [&](CSector& sector) {
        LimitForPeds(sector[SectorList::Peds], vehicle, limit, area, static_cast<float>(ai.cruiseSpeed));
        LimitForPeds(sector[SectorList::PedsOverlap], vehicle, limit, area, static_cast<float>(ai.cruiseSpeed));
    });
    ai.flags.Set(DrivingFlag::SlowedForPed, slowedForPed);
    vehicle.vehicleFlags.Set(VehicleFlag::WarnedPeds);
}

float CDrivingAI::FindClearHeading(CVehicle& vehicle, const CEntity* ignore, float wanted, float current) {
    // Both candidates start at the wanted heading, so with nothing in the way that heading is the
    // result.
    HeadingWindow window{wanted, wanted};
    if (wanted != kNoWantedHeading) {
        // The range is 12 units at rest, 18 at a speed of 0.2, and stays at 24 from 0.4 on.
        const float range = std::min(vehicle.moveSpeed.Length2D() * 2.5f + 1.0f, 2.0f) * kMinClearRange;
        const CRect2D area = SquareAround(vehicle.GetPosition(), range);
        const float z = vehicle.GetPosition().z;
        const float halfWidth = HalfWidth(vehicle);
        const auto near = [&](const CVector& point, float band) {
            return StrictlyInside(area, point) && std::abs(point.z - z) < band;
        };
        const auto visitVehicles = [&](const CEntityList& list) {
            for (CEntity* entity : list) {
                if (entity == ignore || entity == &vehicle || !entity->IsVehicle() || !entity->IsCollidable() ||
                    !CWorldGrid::Stamp(*entity)) {
                    continue;
                }
                auto& other = static_cast<CVehicle&>(*entity);
                const CVector centre = other.matrix.TransformPoint(other.GetColModel().boundingSphere.centre);
                if (near(centre, kPedHeightBand) && !InConvoyTogether(vehicle, other)) {
                    AvoidVehicle(vehicle, other, window);
                }
            }
        };
        const auto visitPeds = [&](const CEntityList& list) {
            for (CEntity* entity : list) {
                if (entity == ignore || !entity->IsPed() || !entity->IsCollidable() || !CWorldGrid::Stamp(*entity)) {
                    continue;
                }
                const auto& ped = static_cast<const CPed&>(*entity);
                if (near(ped.GetPosition(), kPedHeightBand) && !IgnoresPed(vehicle, ped)) {
                    AvoidPoint(vehicle, ped.GetPosition(), 2.4f * halfWidth + 0.8f, window);
                }
            }
        };
        const auto visitObjects = [&](const CEntityList& list) {
            for (CEntity* entity : list) {
                if (!entity->IsObject() || !entity->IsCollidable() || !CWorldGrid::Stamp(*entity)) {
                    continue;
                }
                const PoleOffset* pole = PoleOf(entity->modelIndex);
                // An object leaning more than about 26 degrees, such as a lamp post knocked over,
                // is ignored.
                if (pole == nullptr || !near(entity->GetPosition(), kObjectHeightBand) ||
                    entity->GetUp().z <= kUprightObject) {
                    continue;
                }
                // The obstacle is the pole itself, which for a traffic light stands almost 3 units
                // to the right of the object's position.
                const CVector point =
                    entity->GetPosition() + entity->GetRight() * pole->across + entity->GetForward() * pole->along;
                AvoidPoint(vehicle, point, 2.4f * halfWidth + 0.3f, window);
            }
        };
        ForEachSectorIn(area, [&](CSector& sector) {
            visitVehicles(sector[SectorList::Vehicles]);
            visitVehicles(sector[SectorList::VehiclesOverlap]);
            visitPeds(sector[SectorList::Peds]);
            visitPeds(sector[SectorList::PedsOverlap]);
            visitObjects(sector[SectorList::Objects]);
            visitObjects(sector[SectorList::ObjectsOverlap]);
        });
    }
    // Halfway from wanted to current by the shorter arc: 1.0 and 0.6 give 0.8. Measuring from here
    // favours the side to which the car already points.
    const float middle = wanted + 0.5f * Wrap(current - wanted);
    const float toRight = std::abs(Wrap(window.right - middle));
    const float toLeft = std::abs(Wrap(window.left - middle));
    // When both ways round lie more than a quarter turn off, the car keeps to the middle course
    // rather than turn back.
    if (toRight > kHalfPi && toLeft > kHalfPi) {
        return middle;
    }
    // Differences under 0.08 go to the left even if the right is slightly nearer, so a car facing
    // an obstacle squarely does not switch sides from call to call.
    return std::abs(toRight - toLeft) < kEqualTurns || toRight >= toLeft ? window.left : window.right;
}
