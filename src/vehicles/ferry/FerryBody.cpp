// One ferry: placed on the route from the schedule, turned end for end at the stops, rocking on the
// water, with its ramps, wake and lights.
#include "vehicles/Ferry.h"

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/OwnerKey.h"
#include "effects/particles/ParticlePool.h"
#include "effects/sky/CoronaList.h"
#include "effects/water/WaterSurface.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneMatrix.h"
#include "streaming/modelinfo/ElementGroupModelInfo.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "vehicles/HandlingTable.h"
#include "vehicles/path/PathMotion.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMass = 100000000.0f;
constexpr float kAirResistance = 0.9994f;
constexpr float kElasticity = 0.05f;
constexpr float kLookAhead = 20.0f; ///< From the rear point to the front point on the route.
constexpr uint32_t kFarStepEvery = 16;
constexpr float kFarSquared = 1000000.0f; ///< 1000 units.
// The root is about 0.039 units per sixtieth of a second, or 2.3 units per second.
constexpr float kMovingSpeedSquared = 0.0015f;
// In radians for each update, so a turn of half a circle takes about 3140 updates.
constexpr float kTurnPerFrame = 0.001f;
constexpr float kMaxRoll = 0.05f;
// StepRamps multiplies the time left by 0.0001, the inverse of this value, so both have to change
// together.
constexpr uint32_t kRampMoveMs = 10000;
constexpr float kWakeSpeed = 0.05f;
constexpr float kWakeLife = 900.0f;
constexpr float kWakeAtLength = 0.85f;

// Sounds.
constexpr int32_t kArrivalHornSample = 50;
constexpr int32_t kRampHornSample = 184;
constexpr float kHornRange = 200.0f;

// Lights.
constexpr int kFrontLeftKey = 10;
constexpr int kFrontRightKey = 11;
constexpr int kRearLeftKey = 12;
constexpr int kRearRightKey = 13;
constexpr float kLightDistance = 80.0f;
constexpr float kFlareDistance = 35.0f;
constexpr uint8_t kNoFlare = 0;
constexpr uint8_t kLampFlare = 2; ///< The second flare set, seen when a lamp points at the camera.

// The mask keeps the index within the two entries for the ferries.
float RouteDistance(const CFerry& ferry) {
    return CFerry::GetSystem()->distance[static_cast<size_t>(ferry.ferryIndex & 1)];
}

float RouteSpeed(const CFerry& ferry) {
    return CFerry::GetSystem()->speed[static_cast<size_t>(ferry.ferryIndex & 1)];
}

// Reads the route as a closed loop. Segment k runs from point k to the next one, and the last
// segment leads back to point 0 and ends at loopLength. The route must have at least one point.
struct RouteWalk {
    const FerryRoute& route;

    float Start(int segment) const { return route.points[static_cast<size_t>(segment)].distanceFromStart; }
    float End(int segment) const {
        return segment + 1 < route.pointCount ? route.points[static_cast<size_t>(segment + 1)].distanceFromStart
                                              : route.loopLength;
    }
    int Next(int segment) const { return segment + 1 < route.pointCount ? segment + 1 : 0; }
    float Wrap(float distance) const {
        // Written as a negated test so that a loop length that is not a number is caught too. On a
        // loop of 1000 a distance of -5 becomes 995.
        if (!(route.loopLength > 0.0f) || !std::isfinite(distance)) {
            return 0.0f;
        }
        const float wrapped = std::fmod(distance, route.loopLength);
        return wrapped < 0.0f ? wrapped + route.loopLength : wrapped;
    }
    /// At most one lap, so a distance off the loop cannot hold the walk.
    int Find(float distance, int segment) const {
        segment = std::clamp(segment, 0, route.pointCount - 1);
        for (int step = 0; step < route.pointCount; ++step) {
            if (distance >= Start(segment) && distance <= End(segment)) {
                break;
            }
            segment = Next(segment);
        }
        return segment;
    }
    /// The segment's length along the loop; the closing segment wraps past the end.
    float Span(int segment) const {
        const float span = End(segment) - Start(segment);
        return span < 0.0f ? span + route.loopLength : span;
    }
    CVector PointAt(int segment, float distance) const {
        const CVector& from = route.points[static_cast<size_t>(segment)].position;
        const float span = Span(segment);
        // With a start at 100 and a span of 40, distance 110 lies a quarter of the way along. Two
        // points at the same distance give 0 rather than a division by zero.
        const float fraction = span > 0.0f ? (distance - Start(segment)) / span : 0.0f;
        return from + (route.points[static_cast<size_t>(Next(segment))].position - from) * fraction;
    }
    /// How far a point on the segment moves for each unit run along the route.
    CVector SlopeOf(int segment) const {
        const CVector& from = route.points[static_cast<size_t>(segment)].position;
        const float span = Span(segment);
        return span > 0.0f ? (route.points[static_cast<size_t>(Next(segment))].position - from) / span : CVector();
    }
};

// Points are kept newest first, so the first timer that ends marks all older points as spent and
// its index becomes the count.
void AgeWake(FerryWake& wake) {
    const float step = CFrameTimer::timeStep;
    for (int k = 0; k < FerryWake::kMaxPoints; ++k) {
        float& timer = wake.timers[static_cast<size_t>(k)];
        if (timer <= 0.0f || timer <= step) {
            timer = 0.0f;
            wake.count = static_cast<uint16_t>(k);
            return;
        }
        timer -= step;
    }
}

void AddWake(FerryWake& wake, const CVector2D& point) {
    if (wake.count == 0) {
        wake.points[0] = point;
        wake.timers[0] = kWakeLife;
        wake.count = 1;
        return;
    }
    const int kept = std::min<int>(wake.count, FerryWake::kMaxPoints - 1);
    // Copies from the back to the front so that no point is overwritten before it has moved. When
    // the array is full, the oldest point falls off the end.
    for (int k = kept; k > 0; --k) {
        wake.points[static_cast<size_t>(k)] = wake.points[static_cast<size_t>(k - 1)];
        wake.timers[static_cast<size_t>(k)] = wake.timers[static_cast<size_t>(k - 1)];
    }
    wake.points[0] = point;
    wake.timers[0] = kWakeLife;
    wake.count = static_cast<uint16_t>(kept + 1);
}

struct RoutePlace {
    CVector ahead{};  ///< The point ahead on the route, where the far test is taken.
    CVector travel{}; ///< How far the ferry's middle moves for each unit that it runs along the route.
};

// Puts the ferry's middle halfway between a rear point at the scheduled distance and a front point
// 20 units on, which rounds off the corners of the route. It leaves the direction for
// TurnTowardsRoute, so it has to run first.
RoutePlace PlaceOnRoute(CFerry& ferry, const FerryRoute& route) {
    const RouteWalk walk{route};
    const float d = walk.Wrap(RouteDistance(ferry));
    // Kept in the ferry as the starting segment for the next search.
    ferry.routeSegment = static_cast<int16_t>(walk.Find(d, ferry.routeSegment));
    const CVector p = walk.PointAt(ferry.routeSegment, d);
    const float ahead = walk.Wrap(d + kLookAhead);
    const int aheadSegment = walk.Find(ahead, ferry.routeSegment);
    const CVector q = walk.PointAt(aheadSegment, ahead);
    ferry.matrix.position = (p + q) / 2.0f;
    const CVector& end = route.points[static_cast<size_t>(walk.Next(aheadSegment))].position;
    // Taking z from the current forward axis leaves the pitch out of the turn. The vector is not
    // of unit length; the user normalises it.
    ferry.pathDirection = {end.x - ferry.matrix.position.x, end.y - ferry.matrix.position.y, ferry.GetForward().z};
    // The middle lies halfway between the two points, so it moves at the mean of their two slopes.
    return {q, (walk.SlopeOf(ferry.routeSegment) + walk.SlopeOf(aheadSegment)) / 2.0f};
}

// Turns the ferry onto the line of the route by whichever end is nearer, since it may run with
// either end leading. A ferry that points backwards along the route is therefore left as it is.
void TurnTowardsRoute(CFerry& ferry) {
    const CVector d = ferry.pathDirection.NormalisedOr({});
    const CVector f = ferry.GetForward();
    const float x = f.x * d.x + f.y * d.y + f.z * d.z;
    const float c = d.x * f.y - d.y * f.x;
    // Within about 2.6 degrees of the line, either way round, no turn is made, which keeps the
    // ferry from swinging to and fro.
    if (std::fabs(x) < 0.999f || std::fabs(x) > 1.001f) {
        float a = kTurnPerFrame;
        // A finished skip replaces the small step with one large angle. Clearing the request makes
        // that happen only once.
        if (ferry.skipRequest == eFerrySkip::Done) {
            ferry.skipRequest = eFerrySkip::None;
            const float turn = std::acos(std::clamp(x, -1.0f, 1.0f));
            a = f.x > 0.0f && d.x < 0.0f ? kPi - turn : turn;
        }
        // c tells on which side of the route the bow lies. The sign is chosen so that the bow
        // turns towards the route when x is positive and towards its opposite otherwise.
        if ((x > 0.0f && c < 0.0f) || (x <= 0.0f && c > 0.0f)) {
            a = -a;
        }
        const float cosA = std::cos(a);
        const float sinA = std::sin(a);
        ferry.matrix.forward = {f.x * cosA + f.y * sinA, -f.x * sinA + f.y * cosA, f.z};
    }
    // Rebuilding right from the world's vertical makes it level again, so the tilt that Rock gave
    // it in the last step does not add up.
    ferry.matrix.right = CrossProduct(ferry.GetForward(), {0.0f, 0.0f, 1.0f}).NormalisedOr({1.0f, 0.0f, 0.0f});
    ferry.matrix.up = CrossProduct(ferry.GetRight(), ferry.GetForward());
}

void SoundArrival(CFerry& ferry) {
    if (ferry.arrivalHornPlayed) {
        return;
    }
    // Set even when the camera is too far to hear the horn, so coming nearer during the stop does
    // not start it late. Leaving the stop clears it.
    ferry.arrivalHornPlayed = true;
    const float distance = (gCamera.GetPosition() - ferry.GetPosition()).Length();
    if (distance < kHornRange) {
        // Falls in a straight line from 127 at the ferry to 0 at 200 units; at 100 units it is 63.
        const auto volume = SaturatingCast<uint8_t>((kHornRange - distance) * 0.635f);
        CSoundFrontEnd::PlayStereoSample(kArrivalHornSample, 0, 1, 18000, volume, 50);
    }
}

/// The speed by which the ferry decides whether it is under way, leaves a wake and looks ahead, in units per sixtieth
/// of a second.
CVector ScheduleVelocity(const CFerry& ferry) {
    return ferry.GetForward() * ferry.currentSpeed;
}

// Uses currentSpeed, so the speed must be set first. A ferry that is slow away from a stop still
// counts as moving.
void UpdateStopState(CFerry& ferry) {
    if (ScheduleVelocity(ferry).LengthSquared() >= kMovingSpeedSquared || !ferry.nearStop) {
        ferry.status = EntityStatus::FerryMoving;
        ferry.isStopped = false;
        ferry.timeLastMoved = CFrameTimer::gameTime;
        ferry.arrivalHornPlayed = false;
    } else {
        ferry.status = EntityStatus::FerryStopped;
        ferry.isStopped = true;
        SoundArrival(ferry);
    }
}

// The position comes from the time left, not from added steps, so uneven frames do not matter.
// With 4000 ms left, closing ramps stand at 0.4 and opening ramps at 0.6. The end value is set
// once, and then the state changes so that nothing more is done.
void StepRamps(CFerry& ferry) {
    const uint32_t now = CFrameTimer::gameTime;
    if (ferry.rampState == eRampState::Closing) {
        if (now < ferry.rampEndTime) {
            ferry.SetRampsOpen(static_cast<float>(ferry.rampEndTime - now) * 0.0001f);
        } else {
            ferry.SetRampsOpen(0.0f);
            ferry.rampState = eRampState::Closed;
        }
    } else if (ferry.rampState == eRampState::Opening) {
        if (now < ferry.rampEndTime) {
            ferry.SetRampsOpen(1.0f - static_cast<float>(ferry.rampEndTime - now) * 0.0001f);
        } else {
            ferry.SetRampsOpen(1.0f);
            ferry.rampState = eRampState::Open;
        }
    }
}

void Rock(CFerry& ferry) {
    const CVector normal = CWaterSurface::GetWaterNormal(ferry.GetPosition().x, ferry.GetPosition().y);
    // Follows 15 percent of the difference from the water's slope, up to 0.05 radians or about 2.9
    // degrees: a difference of 0.2 gives 0.03.
    const float roll = std::clamp((normal.x - ferry.GetUp().x) * 0.15f, -kMaxRoll, kMaxRoll);
    const CMatrix turn = CMatrix::RotationX(roll);
    const CVector position = ferry.matrix.position;
    ferry.matrix.right = turn.RotateVector(ferry.matrix.right);
    ferry.matrix.forward = turn.RotateVector(ferry.matrix.forward);
    ferry.matrix.up = turn.RotateVector(ferry.matrix.up);
    ferry.matrix.position = position;
}

void KeepModel(CFerry& ferry) {
    if (ferry.isFar) {
        return;
    }
    KeepFixedModel(ferry, FixedModel::Ferry);
}

void WakeAndMark(CFerry& ferry) {
    if (ferry.status != EntityStatus::FerryMoving) {
        return;
    }
    const float h = ferry.GetColModel().boundingBox.max.y;
    // Chooses the end of the hull for the wake from the direction along x, reversed for ferry 0.
    // Running towards +x, ferry 1 uses the end against its forward axis and ferry 0 the end along
    // it.
    float k = ferry.pathDirection.x > 0.0f ? -1.0f : 1.0f;
    if (ferry.ferryIndex == 0) {
        k = -k;
    }
    const CVector w = ferry.GetPosition() + ferry.GetForward() * (k * h);
    if (!ferry.isFar && ScheduleVelocity(ferry).Length2D() > kWakeSpeed) {
        const CVector wakePoint = ferry.GetPosition() + ferry.GetForward() * (k * kWakeAtLength * h);
        AddWake(CFerry::wakes[static_cast<size_t>(ferry.ferryIndex & 1)], wakePoint.XY());
    }
    MarkEntitiesAhead(ferry, (w + ScheduleVelocity(ferry) * CFrameTimer::timeStep).XY(), false);
}

// One signed angle becomes a range that includes zero: 190 degrees gives 0 to 190, and -190 gives
// -190 to 0.
CVehicleDoor Ramp(float openAngle) {
    return {.angleMax = std::max(openAngle, 0.0f), .angleMin = std::min(openAngle, 0.0f), .axis = eDoorAxis::Y};
}

void RegisterLight(OwnerKey key, const CVector& point, RgbaColour colour, float size, uint8_t flare) {
    CCoronaList::RegisterCorona({.owner = key,
                                 .colour = colour,
                                 .position = point,
                                 .flareType = flare,
                                 .size = size,
                                 .drawDistance = kLightDistance},
                                CoronaTexture::Round);
}

CVector WorldDummy(const CFerry& ferry, int position) {
    return ferry.matrix.TransformPoint(ferry.GetVehicleInfo().positions[static_cast<size_t>(position)]);
}

} // namespace

// The order matters for the parts: the model must be set before its frames can be collected. The
// body is made immovable because the schedule, not physics, places it.
CFerry::CFerry(int model, eVehicleCreationType creation) : CVehicle(eVehicleType::Ferry, creation) {
    pathDirection = {};
    ramps = {};
    arrivalHornPlayed = false;
    cycleTimer = 0;
    const CVehicleModelInfo* info = CModelInfoStore::GetVehicle(model);
    if (info != nullptr && gHandlingTable != nullptr) {
        handling = &gHandlingTable->records[info->handlingId];
    }
    CVehicle::SetModelIndex(model);
    partFrames.fill(nullptr);
    FillFrameArrayById(GetElementGroup(), partFrames);
    // Part numbers used here begin at 1, so the ramps are stored one lower, while partFrames is
    // indexed by the part number itself.
    ramps[FerryPart::FrontDoor - 1] = Ramp(kPi / 2.0f);
    ramps[FerryPart::FrontRamp - 1] = Ramp(DegToRad(-190.0f));
    ramps[FerryPart::BackDoor - 1] = Ramp(-kPi / 2.0f);
    ramps[FerryPart::BackRamp - 1] = Ramp(DegToRad(190.0f));
    mass = kMass;
    turnMass = kMass;
    airResistance = kAirResistance;
    elasticity = kElasticity;
    physicsFlags.Set({PhysicsFlag::Immovable, PhysicsFlag::FixedObstacle});
    isStopped = false;
    maxPassengers = 1;
    rampEndTime = CFrameTimer::gameTime;
    rampState = eRampState::Closed;
    nearStop = false;
    skipRequest = eFerrySkip::None;
    status = EntityStatus::FerryMoving;
    flags.Set(EntityFlag::Collidable);
    collisionMode = 0;
    ownColModel = info != nullptr ? info->GetColModel() : nullptr;
}

void CFerry::SetModelIndex(int index) {
    CVehicle::SetModelIndex(index);
    // Clearing first leaves no pointer to a frame of the former model, and parts that the new
    // model lacks stay null.
    partFrames.fill(nullptr);
    FillFrameArrayById(GetElementGroup(), partFrames);
}

// Each step goes from place to heading, speed, stop state, ramps and rocking, and only then
// finishes the placed matrix. The wake and the marks ahead come last because they need the final
// position and status.
void CFerry::UpdateControl() {
    const FerrySystem* system = GetSystem();
    if (IsTransportFrozen() || system == nullptr || !system->route || system->route->pointCount == 0) {
        return;
    }
    // Done before the far test below, so wake points age in each frame even when the ferry itself
    // is not moved.
    AgeWake(wakes[static_cast<size_t>(ferryIndex & 1)]);
    // A far ferry moves once in 16 frames, and the index spreads the work: ferry 0 on frame 16,
    // ferry 1 on frame 15.
    if (isFar && (CFrameTimer::frameCounter + static_cast<uint32_t>(ferryIndex)) % kFarStepEvery != 0) {
        return;
    }
    const RoutePlace place = PlaceOnRoute(*this, *system->route);
    TurnTowardsRoute(*this);
    const float speed = RouteSpeed(*this);
    // The deck's own motion in a time step, along the route whichever end leads: what stands on it goes along.
    moveSpeed = place.travel * (speed / CFrameTimer::kStepsPerSecond);
    turnSpeed = {};
    // Same route speed in another unit than moveSpeed: 15 units per second become 0.25 here. The
    // stop test and the wake limit are tuned to this one.
    currentSpeed = speed / 60.0f;
    UpdateStopState(*this);
    // Takes effect from the next update on, except in KeepModel and WakeAndMark, which already use
    // the new value.
    isFar = (place.ahead - gCamera.GetPosition()).LengthSquared2D() >= kFarSquared;
    StepRamps(*this);
    Rock(*this);
    FinishPlacedStep(*this);
    KeepModel(*this);
    WakeAndMark(*this);
}

// Starts the ten seconds of movement; StepRamps does the rest. The end nearer to the player is
// opened, the front on a tie, and with no player the distance is taken from the world's origin.
void CFerry::OpenRamps() {
    rampEndTime = CFrameTimer::gameTime + kRampMoveMs;
    rampState = eRampState::Opening;
    const CPlayerPed* ped = GetCurrentPlayerPed();
    const CVector player = ped != nullptr ? ped->GetPosition() : CVector();
    const float front = (WorldDummy(*this, FerryPosition::Car1) - player).LengthSquared();
    const float back = (WorldDummy(*this, FerryPosition::Car4) - player).LengthSquared();
    rampSide = front <= back;
    CSoundFrontEnd::PlayStereoSample(kRampHornSample, 0, 1, 22050, 127, 20);
}

// Leaves rampSide alone, so the end that was opened is the one that closes.
void CFerry::CloseRamps() {
    rampEndTime = CFrameTimer::gameTime + kRampMoveMs;
    rampState = eRampState::Closing;
    CSoundFrontEnd::PlayStereoSample(kRampHornSample, 0, 1, 22050, 127, 20);
}

void CFerry::SetRampsOpen(float ratio) {
    if (renderObject == nullptr) {
        return;
    }
    const int door = rampSide ? FerryPart::FrontDoor : FerryPart::BackDoor;
    // Relies on each ramp having the part number right after its door, so both swing with the same
    // ratio.
    for (const int part : {door, door + 1}) {
        CVehicleDoor& ramp = ramps[static_cast<size_t>(part - 1)];
        ramp.Open(ratio);
        SceneFrame* frame = partFrames[static_cast<size_t>(part)];
        if (frame == nullptr) {
            continue;
        }
        const float cosA = std::cos(ramp.angle);
        const float sinA = std::sin(ramp.angle);
        SceneMatrix& local = frame->localMatrix;
        // Turns the part about its own x axis: an angle of zero gives the unmoved axes. Only the
        // axes are written, so the hinge stays in its place.
        local.right = {1.0f, 0.0f, 0.0f};
        local.up = {0.0f, cosA, sinA};
        local.at = {0.0f, -sinA, cosA};
        // Without this mark the scene would keep using the matrix worked out from the old angles.
        frame->MarkDirty();
    }
}

// Gives a world position for end 0 or 1, but the point in the model's own space for another end. A
// car slot outside 0 to 3 falls back to the model's origin.
CVector CFerry::GetBoardingPoint(eBoardingPoint kind, int end, int carSlot) const {
    CVector point{0.0f, 0.0f, 0.0f, 1.0f};
    const CVehicleModelInfo& info = GetVehicleInfo();
    if (kind == eBoardingPoint::OnFoot) {
        point = info.positions[FerryPosition::PedPoint];
    } else if (kind == eBoardingPoint::Car && carSlot >= 0 && carSlot <= 3) {
        point = info.positions[static_cast<size_t>(FerryPosition::Car1 + carSlot)];
    }
    // The ends are numbered the other way round for ferry 1, so callers can use the same end
    // number for both.
    if (ferryIndex == 1) {
        end = end == 0 ? 1 : 0;
    }
    if (end == 0) {
        return matrix.TransformPoint(point);
    }
    if (end == 1) {
        // The far end is the same point after half a turn about the vertical: (2, 10, 1) becomes
        // (-2, -10, 1).
        return matrix.TransformPoint({-point.x, -point.y, point.z});
    }
    return point;
}

void CFerry::BeforeDraw() {
    const CVehicleModelInfo& info = GetVehicleInfo();
    if ((Random_Next() & 1) != 0) {
        CParticlePool::AddParticle(eParticleType::ChimneySmoke, WorldDummy(*this, FerryPosition::Chimney),
                                   {0.0f, 0.0f, 0.2f});
    }
    const CVector fromCamera = GetPosition() - gCamera.GetPosition();
    // The cosine between the bow and the line from the camera to the ferry; it is negative when
    // the bow points towards the camera, and only then are the front lamps lit.
    const float u = DotProduct(GetForward(), fromCamera.NormalisedOr({}));
    if (u < 0.0f) {
        // Lamps grow brighter and larger as the bow turns to the camera: at -0.5 the grey is 102
        // and the size 1.5, at -1 they are 153 and 2.
        const auto grey = SaturatingCast<uint8_t>(51.0f - 102.0f * u);
        // The flare needs the camera within 35 units and within about 26 degrees of the bow's
        // direction.
        const uint8_t flare = fromCamera.Length() < kFlareDistance && u < -0.9f ? kLampFlare : kNoFlare;
        const CVector light = info.positions[FerryPosition::FrontLight];
        RegisterLight(OwnerKeyOf(this, kFrontRightKey), matrix.TransformPoint(light), {grey, grey, grey, 255}, 1.0f - u,
                      flare);
        RegisterLight(OwnerKeyOf(this, kFrontLeftKey), matrix.TransformPoint({-light.x, light.y, light.z}),
                      {grey, grey, grey, 255}, 1.0f - u, flare);
    }
    const CVector rear = info.positions[FerryPosition::RearLight];
    RegisterLight(OwnerKeyOf(this, kRearRightKey), matrix.TransformPoint(rear), {255, 0, 0, 255}, 1.0f, kNoFlare);
    RegisterLight(OwnerKeyOf(this, kRearLeftKey), matrix.TransformPoint({-rear.x, rear.y, rear.z}), {255, 0, 0, 255},
                  1.0f, kNoFlare);
}

void CFerry::Draw() {
    drawnThisFrame = true;
    CEntity::Draw();
}
