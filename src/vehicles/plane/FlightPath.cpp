// The airliners' circuit: the flight path, the distance profile of one circuit, and the three planes on it.
#include "vehicles/Plane.h"

#include "base/FrameTimer.h"
#include "base/Log.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/HandlingTable.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <memory>

namespace {

// Turns the game clock into a distance and a speed for each airliner on one closed path. Loading
// flags the ground points, finds where the path leaves and meets the ground, and builds from those
// two distances a five-stage profile of distance against time. InitPlanes makes the planes,
// loading the path first if there is none. UpdatePlanes then evaluates the profile for each plane
// and leaves the results in the shared manager, from which CPlane::UpdateControl places the
// bodies.
constexpr std::string_view kFlightPathFile = "Data\\PATHS\\FLIGHT.DAT";
constexpr float kGroundHeight = 14.0f; ///< Points below it are raised to it and count as on the ground.
constexpr float kRunLength = 600.0f;   ///< Of the take-off and the landing run.
constexpr float kTaxiSpeed = 5.0f;     ///< Units per second.
constexpr float kCruiseSpeed = 50.0f;
constexpr float kRunAcceleration = 1.03125f;
constexpr float kRunTime = 21.818182f; ///< Seconds of each run.
constexpr uint32_t kCircuitMs = 524288;
// A third of the circuit, 524288 / 3 rounded down, so that three planes are spread evenly over it.
constexpr uint32_t kPlaneSpacingMs = 174762;
constexpr float kMass = 100000000.0f;
constexpr float kAirResistance = 0.9994f;
constexpr float kElasticity = 0.05f;
constexpr float kHitRange = 5.0f;

std::unique_ptr<CFlightPathManager> gFlightPath;

} // namespace

// Needs at least one point. The flag is taken before the height is raised, since afterwards no
// point lies below the limit. Raising a point leaves its distance and the path's total length as
// they were loaded.
void CFlightPathManager::MarkGround() {
    CFlightPathManager& path = *this;
    for (PathPoint& point : path.points) {
        point.onGround = point.position.z < kGroundHeight;
        point.position.z = std::max(point.position.z, kGroundHeight);
    }
    // The path is closed, so the point before the first is the last one; a change of state across
    // the seam is found like any other. With several take-offs or touch-downs the last one found
    // is kept.
    bool wasOnGround = path.points.back().onGround;
    for (const PathPoint& point : path.points) {
        if (wasOnGround && !point.onGround) {
            path.takeOffDistance = point.distance;
        } else if (!wasOnGround && point.onGround) {
            path.touchDownDistance = point.distance;
        }
        wasOnGround = point.onGround;
    }
}

namespace {

void ForgetPlanes(CFlightPathManager& path) {
    for (WatchedPtr<CPlane>& plane : path.planes) {
        if (plane) {
            CWorldGrid::DestroyEntity(plane.Get());
        }
        plane = nullptr;
    }
}

CPlane* MakePlane(int index) {
    auto* plane = new CPlane(FixedModel::Airliner, eVehicleCreationType::Permanent);
    if (plane == nullptr) {
        return nullptr;
    }
    plane->matrix = CMatrix();
    plane->status = EntityStatus::Abandoned;
    plane->flags.Set(EntityFlag::Collidable);
    plane->vehicleFlags.Set(VehicleFlag::KeptByScript);
    plane->planeIndex = static_cast<uint16_t>(index);
    plane->pathSegment = 0;
    CWorldGrid::AddEntity(plane);
    return plane;
}

} // namespace

// Joins the stages so that distance and speed run on without a jump. In each run 21.818 s at 5
// units per second give 109.1 units and 1.03125 * 21.818² gives 490.9, together the 600 of
// kRunLength, while the speed changes by 2 * 1.03125 * 21.818 = 45, from 5 to 50 or back. Changing
// one of these constants means changing the others.
void CFlightPathManager::BuildProfile() {
    // A path without a take-off or a touch-down builds it from their -1 all the same.
    const float a = takeOffDistance;
    const float b = touchDownDistance;
    // With take-off at 1000, touch-down at 6000 and a length of 8000, taxiing ends at 80 s,
    // cruising starts at 101.8 s, landing starts at 201.8 s and the circuit ends at 503.6 s.
    const float c = (a - kRunLength) / kTaxiSpeed;
    const float cruise = c + kRunTime;
    const float t = cruise + (b - a) / kCruiseSpeed;
    using enum eProfileKind;
    profile = {{
        {Linear, 0.0f, 0.0f, kTaxiSpeed, 0.0f},
        {Quadratic, c, a - kRunLength, kTaxiSpeed, kRunAcceleration},
        {Linear, cruise, a, kCruiseSpeed, 0.0f},
        {Quadratic, t, b, kCruiseSpeed, -kRunAcceleration},
        {Linear, t + kRunTime, b + kRunLength, kTaxiSpeed, 0.0f},
    }};
    profileEnd = t + kRunTime + (totalLength - (b + kRunLength)) / kTaxiSpeed;
    cycleDuration = profileEnd;
}

// Takes x in profile seconds. The search relies on start times in rising order and falls back on
// the last stage when x lies beyond every start. An x equal to a start time still belongs to the
// stage before, which gives the same result because the stages meet there.
void CFlightPathManager::Evaluate(float x, float& distance, float& speed) const {
    size_t entry = profile.size() - 1;
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        if (profile[k + 1].startTime >= x) {
            entry = k;
            break;
        }
    }
    const FlightProfileEntry& current = profile[entry];
    const float s = x - current.startTime;
    switch (current.kind) {
    case eProfileKind::Constant:
        distance = current.startDistance;
        speed = 0.0f;
        break;
    case eProfileKind::Linear:
        distance = current.startDistance + current.speed * s;
        speed = current.speed;
        break;
    case eProfileKind::Quadratic:
        distance = current.startDistance + current.speed * s + current.acceleration * s * s;
        speed = current.speed + 2.0f * current.acceleration * s;
        break;
    }
}

CFlightPathManager* CPlane::GetFlightPath() {
    return gFlightPath.get();
}

// Takes ownership of a prepared manager and uses it as it is: the ground marks and the profile are
// not built for it here. If the file can't be read, an empty manager remains, and InitPlanes and
// UpdatePlanes do nothing while its point list is empty.
void CPlane::LoadFlightPath(CFlightPathManager* prepared) {
    if (prepared != nullptr) {
        gFlightPath.reset(prepared);
        return;
    }
    gFlightPath = std::make_unique<CFlightPathManager>();
    auto path = LoadPathPoints(kFlightPathFile, true);
    if (!path) {
        return;
    }
    CFlightPathManager& manager = *gFlightPath;
    manager.points = std::move(path->points);
    manager.totalLength = path->totalLength;
    manager.MarkGround();
    manager.BuildProfile();
}

void CPlane::InitPlanes() {
    if (!gFlightPath) {
        LoadFlightPath(nullptr);
    }
    // Planes from an earlier call go first, so that calling this again doesn't leave two sets in
    // the world.
    ForgetPlanes(*gFlightPath);
    if (gFlightPath->points.empty()) {
        return;
    }
    CResourceStreamer::RequestResource(FixedModel::Airliner, {});
    CResourceStreamer::LoadAllRequested(false);
    if (!CanBeBuilt(FixedModel::Airliner)) {
        LogError("model %d is no usable plane: no planes fly", static_cast<int>(FixedModel::Airliner));
        return;
    }
    for (int i = 0; i < CFlightPathManager::kNumPlanes; ++i) {
        CPlane* plane = MakePlane(i);
        if (plane == nullptr) {
            // The planes already made stay and fly; the remaining entries stay null, which
            // DrawMissedPlanes allows for.
            LogError("vehicle pool full: plane %d left out", i);
            return;
        }
        gFlightPath->planes[static_cast<size_t>(i)] = plane;
    }
}

void CPlane::UpdatePlanes() {
    if (!gFlightPath || gFlightPath->points.empty()) {
        return;
    }
    CFlightPathManager& path = *gFlightPath;
    for (int i = 0; i < CFlightPathManager::kNumPlanes; ++i) {
        const auto index = static_cast<size_t>(i);
        // The place in the circuit comes from the clock alone, so no error adds up from step to
        // step. The circuit is 2^19 ms and divides 2^32, so the sum may overflow without making a
        // plane jump.
        const uint32_t inCircuit = (CFrameTimer::gameTime + static_cast<uint32_t>(i) * kPlaneSpacingMs) % kCircuitMs;
        const float x = path.cycleDuration * static_cast<float>(inCircuit) / static_cast<float>(kCircuitMs);
        float distance = 0.0f;
        float speed = 0.0f;
        path.Evaluate(x, distance, speed);
        // Saved before it is overwritten, because SoundLanding compares the two to notice the
        // touch-down. A second update at the same game time would make them equal and lose the
        // crossing.
        path.prevPlaneDistance[index] = path.planeDistance[index];
        path.planeDistance[index] = distance;
        // The profile is stretched to fit the fixed circuit, so its speed is scaled as well: with
        // a cycle of 503.6 s, 50 becomes 50 * 503.6 * 1000 / 524288, about 48 units per real
        // second.
        path.planeSpeed[index] = speed * path.cycleDuration * 1000.0f / static_cast<float>(kCircuitMs);
    }
}

void CPlane::DrawMissedPlanes() {
    if (!gFlightPath) {
        return;
    }
    // A plane that the view's lists missed is drawn late, so that every plane is drawn every frame.
    for (WatchedPtr<CPlane>& plane : gFlightPath->planes) {
        if (plane && !plane->drawnThisFrame) {
            plane->Draw();
        }
    }
    // Cleared in a second pass, since Draw sets the mark again for the planes drawn late above.
    for (WatchedPtr<CPlane>& plane : gFlightPath->planes) {
        if (plane) {
            plane->drawnThisFrame = false;
        }
    }
}

// Takes at most one plane per call, the first match from the highest slot down. A plane already
// hit is passed over, so its crime is reported once.
bool CPlane::TestShotHitsPlane(const CVector& point) {
    // Only the propeller plane can be brought down, and the circuit flies airliners alone.
    for (int32_t slot = CPools::VehiclePool->GetCapacity() - 1; slot >= 1; --slot) {
        CVehicle* vehicle = CPools::VehiclePool->GetAt(slot);
        CPlane* plane = vehicle != nullptr ? vehicle->AsPlane() : nullptr;
        if (plane == nullptr || plane->modelIndex != FixedModel::PropellerPlane || plane->hit ||
            (plane->GetPosition() - point).Length() >= kHitRange) {
            continue;
        }
        plane->hit = true;
        plane->frameHit = CFrameTimer::frameCounter;
        if (CPlayerPed* player = GetCurrentPlayerPed()) {
            player->wanted.AddCrime(CrimeType::DestroyPlane, plane->GetPosition(), plane);
        }
        return true;
    }
    return false;
}

CPlane::CPlane(int model, eVehicleCreationType creation) : CVehicle(eVehicleType::Plane, creation) {
    handling = HandlingOfModel(model);
    SetModelIndex(model);
    mass = kMass;
    turnMass = kMass;
    airResistance = kAirResistance;
    elasticity = kElasticity;
    // The body is placed from the path each step and not by forces, hence these flags together
    // with the very large mass.
    physicsFlags.Set({PhysicsFlag::Immovable, PhysicsFlag::FixedObstacle});
    hit = false;
}
