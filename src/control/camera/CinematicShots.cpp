// The cinematic camera, which cuts between shots placed around the player's path.

#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "effects/water/WaterSurface.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <optional>
#include <span>

using namespace CameraMath;
using enum eCinematicShot;

namespace {

// PlaceOnBody turns this into a world position through the vehicle's matrix, for the player's car,
// a pursuer and a boat alike.
constexpr CVector kWheelOffset{-1.4f, -2.3f, 0.3f}; ///< In the vehicle's frame.
constexpr float kWheelNearClip = 0.6f;

// PlaceFixedShot checks the need before a shot starts. NoBoat is checked again while the shot
// runs, so boarding a boat ends it.
enum class Needs : uint8_t { Nothing, NoBoat, Vehicle };

/// What a shot's height is measured from.
enum class Footing : uint8_t {
    Player,
    Ground,
    PlayerOrRoof,   ///< From the player, but on top of whatever is overhead, and out of the water.
    PlayerOrGround, ///< From the player, but above the ground and out of the water.
};

/// A shot from a fixed point ahead of the player. Distances are in units.
struct FixedShot {
    eCinematicShot kind;
    Needs needs = Needs::Nothing;
    float ahead = 0.0f;
    // Measured square to the direction of travel, whatever `bearing` says; a negative value puts
    // the camera on the left.
    float toTheRight = 0.0f;
    float bearing = 0.0f; ///< Degrees; the point lies half-way between this turn and straight ahead.
    CVector2D shift{};    ///< In world axes.
    Footing footing = Footing::Player;
    float height = 0.0f;
    // Replaces `height` when the player is in a boat; without it `height` serves there too. Shots
    // with Footing::Ground ignore it.
    std::optional<float> boatHeight{};
    // Zero also switches off the range test at placement, though not the one made while the shot
    // runs.
    float nearest = 0.0f;  ///< The shot ends when the player comes closer.
    float farthest = 0.0f; ///< It ends when he is farther off and, unless `strictRange`, moving away.
    bool strictRange = false;
};

// Being in world axes, this displaces the camera by the same amount whichever way the player
// walks.
constexpr CVector2D kWalkShift{2.0f, 1.0f};

// clang-format off
constexpr FixedShot kFixedShots[] = {
    {.kind = Roadside, .needs = Needs::NoBoat, .ahead = 20.0f, .toTheRight = 3.0f, .footing = Footing::Ground,
     .height = 1.5f, .nearest = 2.5f, .farthest = 40.0f},
    {.kind = LowRoadside, .needs = Needs::NoBoat, .ahead = 16.0f, .toTheRight = 2.5f, .footing = Footing::Ground,
     .height = 0.5f, .nearest = 2.0f, .farthest = 29.0f},
    {.kind = Overhead, .ahead = 30.0f, .toTheRight = 8.0f, .height = 16.0f, .farthest = 48.0f},
    {.kind = RaisedRoadside, .needs = Needs::NoBoat, .ahead = 30.0f, .toTheRight = -6.0f, .footing = Footing::Ground,
     .height = 3.5f, .farthest = 38.0f},
    {.kind = WalkLow, .ahead = 15.0f, .shift = kWalkShift, .footing = Footing::Ground, .height = 0.5f,
     .farthest = 20.0f},
    {.kind = WalkClose, .ahead = 5.0f, .shift = kWalkShift, .height = 0.5f, .farthest = 8.0f},
    {.kind = WalkHigh, .ahead = 20.0f, .shift = kWalkShift, .height = 20.0f, .farthest = 25.0f},
    {.kind = WalkOverhead, .ahead = 5.0f, .shift = kWalkShift, .height = 10.5f, .farthest = 8.0f},
    {.kind = CraftAhead, .needs = Needs::Vehicle, .ahead = 34.0f, .height = 0.5f, .boatHeight = 1.5f,
     .nearest = 3.0f, .farthest = 44.0f},
    {.kind = CraftFromBelow, .needs = Needs::Vehicle, .ahead = 30.0f, .bearing = 60.0f,
     .footing = Footing::PlayerOrRoof, .height = -5.5f, .nearest = 3.0f, .farthest = 50.0f, .strictRange = true},
    {.kind = CraftBehind, .needs = Needs::Vehicle, .ahead = 25.0f, .bearing = 190.0f,
     .footing = Footing::PlayerOrRoof, .height = -1.0f, .nearest = 2.0f, .farthest = 50.0f},
    {.kind = CraftSteep, .ahead = 15.0f, .bearing = 145.0f, .footing = Footing::PlayerOrGround, .height = -23.0f,
     .boatHeight = 23.0f, .nearest = 1.0f, .farthest = 57.0f, .strictRange = true},
    {.kind = CraftClose, .ahead = 12.5f, .bearing = 28.0f, .footing = Footing::PlayerOrGround, .height = -1.0f,
     .boatHeight = 4.0f, .nearest = 2.0f, .farthest = 36.0f, .strictRange = true},
};
// clang-format on

constexpr eCinematicShot kVehicleSequence[] = {
    Wheel,    PursuerChase, Overhead,     Roadside,    Overhead, PursuerWheel,   LowRoadside,
    Overhead, PursuerWheel, PursuerChase, LowRoadside, Overhead, RaisedRoadside, Overhead,
};
constexpr eCinematicShot kBoatSequence[] = {CraftBody, CraftAhead, CraftFromBelow, CraftBehind, CraftSteep, CraftClose};

/// A shot that is possible now.
struct PlacedShot {
    // The default suits the shots of the table, for which PlaceFixedShot fills in nothing but
    // `source`.
    eCamMode mode = eCamMode::FixedPoint;
    CEntity* target = nullptr; ///< Null for the player.
    std::optional<CVector> source{};
};

// Null for the kinds without a row in the table, such as Wheel or Chase, which PlaceShot and
// ShotFinished handle by name.
const FixedShot* FindFixedShot(eCinematicShot kind) {
    const auto* found = std::find_if(std::begin(kFixedShots), std::end(kFixedShots),
                                     [kind](const FixedShot& shot) { return shot.kind == kind; });
    return found != std::end(kFixedShots) ? found : nullptr;
}

bool IsPlayerInBoat() {
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    return vehicle != nullptr && vehicle->IsBoat();
}

bool HasWheelsToFilm(const CVehicle& vehicle) {
    return !vehicle.IsBoat() && vehicle.modelIndex != FixedModel::Tank;
}

// Buildings alone count as obstructions here, so passing traffic does not rule out or end a shot.
bool IsLineClear(const CVector& from, const CVector& to) {
    return CWorldGrid::TestLineOfSight(from, to, {.buildings = true});
}

// Searches downwards from 5 units above the point, so that ground rising ahead of the player is
// still found, and then upwards from 5 units below it. Ground at 10 with a height of 1.5 gives
// 11.5. If both searches fail, the point's own height is returned without `height` added.
float HeightOnGround(const CVector& point, float height) {
    constexpr float kSearch = 5.0f;
    bool found = false;
    float ground = CWorldGrid::GroundHeightBelow(Raised(point, kSearch), &found);
    if (!found) {
        ground = CWorldGrid::CeilingHeightAbove(Raised(point, -kSearch), &found);
    }
    return found ? ground + height : point.z;
}

// `point` is a copy that carries the player's height on entry. The result is the finished z of the
// camera, which PlaceFixedShot needs before it can test the line of sight.
float HeightOfShot(const FixedShot& shot, CVector point) {
    if (shot.footing == Footing::Ground) {
        return HeightOnGround(point, shot.height);
    }
    // The sign may change with the craft: CraftSteep looks up from 23 units below an aircraft, but
    // down from 23 units above a boat, where there is water underneath.
    point.z += IsPlayerInBoat() ? shot.boatHeight.value_or(shot.height) : shot.height;
    if (shot.footing == Footing::Player) {
        return point.z;
    }
    constexpr float kAboveSurface = 0.5f;
    bool found = false;
    if (shot.footing == Footing::PlayerOrRoof) {
        // The search starts at the shot's own height, already offset from the player's. A surface
        // found overhead lifts the camera on top of it, and the water is then not consulted.
        const float roof = CWorldGrid::CeilingHeightAbove(point, &found);
        if (found) {
            return roof + kAboveSurface;
        }
    } else {
        const float ground = CWorldGrid::GroundHeightBelow(point, &found);
        if (found) {
            // Corrects a point that lies lower than the ground reported for it; otherwise the
            // point stays as it is.
            return ground > point.z ? ground + kAboveSurface : point.z;
        }
    }
    // Reached when no roof or ground was found. The camera is then kept at least 1 unit above the
    // still water level, if there is water at this place.
    float water = 0.0f;
    return CWaterSurface::GetWaterLevelNoWaves(water, point.x, point.y) ? std::max(point.z, water + 1.0f) : point.z;
}

bool IsOutOfRange(const FixedShot& shot, const CVector& source, float distance) {
    // Positive when the player's velocity points away from the camera. At 45 units from a Roadside
    // shot, whose `farthest` is 40, a player who is still approaching keeps the shot and one who
    // is leaving ends it. With `strictRange` both would end it.
    const bool leaving = DotProduct(GetCurrentPlayerVelocity(), GetCurrentPlayerPosition() - source) > 0.0f;
    return distance < shot.nearest || (distance > shot.farthest && (shot.strictRange || leaving));
}

std::optional<PlacedShot> PlaceFixedShot(const FixedShot& shot) {
    if ((shot.needs == Needs::NoBoat && IsPlayerInBoat()) ||
        (shot.needs == Needs::Vehicle && GetCurrentPlayerVehicle() == nullptr)) {
        return {};
    }
    const CVector player = GetCurrentPlayerPosition();
    const CVector travel = Flattened(GetCurrentPlayerVelocity());
    // The sum of two unit vectors points half-way between them, so a bearing of 60 puts the camera
    // 30 degrees off the direction of travel. The shorter way round counts: 190 equals -170 and
    // gives -85, not 95.
    const CVector direction = (travel + LevelDirection(HeadingOf(travel) + DegToRad(shot.bearing))).Normalised();
    CVector source =
        player + direction * shot.ahead + CrossProduct(travel, kWorldUp) * shot.toTheRight + CVector(shot.shift, 0.0f);
    // Must come before the line test and the distance, since both use the final height.
    source.z = HeightOfShot(shot, source);
    source.w = 1.0f;

    if (shot.kind != WalkLow && !IsLineClear(player, source)) {
        return {};
    }
    // Relies on the order of the enumerators: from CraftBody onwards the height counts as well.
    // CraftSteep, 15 units out and 23 up or down, measures about 27.5 before any correction for
    // the ground.
    const float distance = shot.kind >= CraftBody ? Distance(player, source) : Distance2D(player, source);
    // Prevents starting a shot that the running check would end at once.
    if (shot.nearest > 0.0f && IsOutOfRange(shot, source, distance)) {
        return {};
    }
    return PlacedShot{.source = source};
}

// Accepts null as "not possible", so that callers can pass on the result of a search unchecked.
std::optional<PlacedShot> PlaceOnBody(CVehicle* vehicle) {
    if (vehicle == nullptr) {
        return {};
    }
    const CVector source = vehicle->matrix.TransformPoint(kWheelOffset);
    // A wall beside the vehicle can stand between its centre and the lens, or swallow the lens.
    // Boats are let off this test.
    if (!vehicle->IsBoat() && !IsLineClear(vehicle->GetPosition(), source)) {
        return {};
    }
    return PlacedShot{eCamMode::OnVehicleBody, vehicle, source};
}

/// A police vehicle close on the player's tail.
CVehicle* FindPursuer(bool onlyUnderPhysics) {
    constexpr float kReach = 30.0f;
    // Cosine of the angle between the two forward directions: about 37 degrees at most, which
    // leaves out oncoming and crossing vehicles.
    constexpr float kLeastAlignment = 0.8f;

    const CVehicle* own = GetCurrentPlayerVehicle();
    if (own == nullptr || GetCurrentPlayerPed()->wanted.level < 1) {
        return nullptr;
    }
    for (CVehicle* other : CPools::VehiclePool->Descending()) {
        if (other == own || other->IsBoat() || !other->vehicleFlags.Test(VehicleFlag::Pursuer) ||
            (onlyUnderPhysics && other->status != EntityStatus::Physics)) {
            continue;
        }
        const CVector offset = other->GetPosition() - own->GetPosition();
        // The negative product means that the other vehicle is behind the player's.
        if (offset.Length() < kReach && DotProduct(offset, own->GetForward()) < 0.0f &&
            DotProduct(other->GetForward(), own->GetForward()) > kLeastAlignment) {
            return other;
        }
    }
    return nullptr;
}

// Works out whether the shot is possible and where it would stand, without changing the camera;
// RunCinematicShot applies the result. An empty result makes StepSequence try the next kind.
std::optional<PlacedShot> PlaceShot(eCinematicShot kind) {
    CVehicle* vehicle = GetCurrentPlayerVehicle();
    switch (kind) {
    case Wheel:
        return PlaceOnBody(vehicle != nullptr && HasWheelsToFilm(*vehicle) ? vehicle : nullptr);
    case CraftBody:
        return PlaceOnBody(vehicle);
    case PursuerWheel:
        return PlaceOnBody(FindPursuer(false));
    case PursuerChase:
        if (CVehicle* pursuer = IsPlayerInBoat() ? nullptr : FindPursuer(true)) {
            return PlacedShot{eCamMode::FollowVehicle, pursuer};
        }
        return {};
    case Seat:
        return PlacedShot{eCamMode::CloseVehicle};
    case Chase:
    case CraftChase:
        return PlacedShot{eCamMode::FollowVehicle};
    case WalkTopDown:
        return PlacedShot{eCamMode::TopDown};
    default:
        const FixedShot* shot = FindFixedShot(kind);
        return shot != nullptr ? PlaceFixedShot(*shot) : std::nullopt;
    }
}

bool IsFixedShotOver(CCamera& camera, const FixedShot& shot) {
    if (shot.needs == Needs::Vehicle && GetCurrentPlayerVehicle() == nullptr) {
        return false;
    }
    const CVector player = GetCurrentPlayerPosition();
    // The place that RunCinematicShot stored when the shot began. The camera stands still, so the
    // player's movement is what ends the shot.
    const CVector& source = camera.m_fixedSource;
    if ((shot.needs == Needs::NoBoat && IsPlayerInBoat()) || !IsLineClear(player, source)) {
        return true;
    }
    const float distance = shot.kind == CraftSteep ? Distance(player, source) : Distance2D(player, source);
    if (shot.kind == LowRoadside && distance < shot.nearest) {
        camera.SetNearClipOverride(std::max(distance * 0.5f, 0.05f));
    }
    return IsOutOfRange(shot, source, distance);
}

// Besides answering, sets the near clip for as long as the shot goes on, so it has to be asked
// each frame. `testLine` is false when the player has no vehicle; time alone then ends the shot.
bool IsBodyShotOver(CCamera& camera, bool testLine, bool timeIsUp) {
    const bool blocked = testLine && camera.m_target != nullptr &&
                         !IsLineClear(camera.m_target->GetPosition(), camera.ActiveView().source);
    if (blocked || timeIsUp) {
        return true;
    }
    camera.SetNearClipOverride(kWheelNearClip);
    return false;
}

/// Goes on with the running shot, or starts the next one that is possible. False when that leaves the fallback to be
/// started.
bool StepSequence(CCamera& camera, CShotSequenceState& state, std::span<const eCinematicShot> shots,
                  eCinematicShot fallback) {
    // `state.position` is negative before the first shot, an index into `shots` during one, and
    // equal to `count` while the fallback runs.
    const auto count = static_cast<int32_t>(shots.size());
    const bool running = camera.m_cinematicRunning && state.position >= 0;
    // `placed` starts out true if the running shot, or the fallback, may go on; everything below
    // is then skipped and the start time stays.
    bool placed =
        running && !camera.ShotFinished(state.position < count ? shots[state.position] : fallback, state.shotStartTime);
    camera.m_cinematicApplied |= !running;
    if (!placed) {
        const int32_t first = running ? state.position + 1 : 0;
        for (int32_t attempt = 0; attempt < count && !placed; ++attempt) {
            // Wraps round: after index 13 of the 14 vehicle shots, `first` is 14 and the search
            // resumes at 0. Each shot gets one attempt, the one just finished coming last.
            state.position = (first + attempt) % count;
            placed = camera.RunCinematicShot(shots[state.position]);
        }
        if (!placed) {
            // Marks the fallback as running, so that the next call asks ShotFinished about it and
            // not about an entry of the list.
            state.position = count;
        }
        // Also restarted for the fallback, whose time limit counts from here. When it expires, the
        // whole list is tried again.
        state.shotStartTime = CFrameTimer::gameTime;
    }
    camera.m_shotIndex = state.position;
    camera.m_cinematicRunning = true;
    return placed;
}

} // namespace

bool CCamera::RunCinematicShot(eCinematicShot kind) {
    // Placed first, so that an impossible shot leaves the camera untouched.
    const std::optional<PlacedShot> shot = PlaceShot(kind);
    if (!shot) {
        return false;
    }
    // Every shot clears the tilt and the zone camera's place; one that stands nowhere keeps the last fixed source.
    SetFixedSource(shot->source.value_or(m_fixedSource), {});
    // While a script holds the camera, its target, mode and shot kind are kept, yet the call still
    // reports success.
    if (m_requester != eCamRequester::Script) {
        SetTarget(shot->target, shot->mode, eCamTransition::Cut, eCamRequester::Game);
        m_shotKind = kind;
    }
    return true;
}

bool CCamera::ShotFinished(eCinematicShot kind, uint32_t startTime) {
    // Unsigned subtraction stays right when the game clock wraps round.
    const uint32_t elapsedMs = CFrameTimer::gameTime - startTime;
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    switch (kind) {
    case Wheel:
        return (vehicle != nullptr && !HasWheelsToFilm(*vehicle)) ||
               IsBodyShotOver(*this, vehicle != nullptr, elapsedMs > 5000);
    case PursuerWheel:
        return IsPlayerInBoat() || IsBodyShotOver(*this, true, elapsedMs > 1000);
    case CraftBody:
        return IsBodyShotOver(*this, vehicle != nullptr, elapsedMs > 8000);
    case PursuerChase:
        // After two seconds the pursuer's view lasts for as long as the player's vehicle can be
        // seen in it.
        return elapsedMs > 2000 && (vehicle == nullptr || !vehicle->IsOnScreen());
    case Seat:
    case Chase:
        return elapsedMs > 3000;
    case WalkTopDown:
    case CraftChase:
        return elapsedMs > 5000;
    default:
        const FixedShot* shot = FindFixedShot(kind);
        // Kinds without a rule of their own count as finished if they precede Wheel in the
        // enumeration; the others run on.
        return shot != nullptr ? IsFixedShotOver(*this, *shot) : kind < Wheel;
    }
}

// Meant to be called every frame: StepSequence keeps or changes the shot, and the chase view is
// started here when the list offers nothing.
void CCamera::RunVehicleSequence() {
    if (!StepSequence(*this, m_vehicleSequence, kVehicleSequence, Chase)) {
        RunCinematicShot(Chase);
    }
}

void CCamera::RunBoatSequence() {
    // The mode test avoids cutting to the chase view again when it is already showing.
    if (!StepSequence(*this, m_boatSequence, kBoatSequence, CraftChase) && ActiveMode() != eCamMode::FollowVehicle) {
        RunCinematicShot(CraftChase);
    }
}
