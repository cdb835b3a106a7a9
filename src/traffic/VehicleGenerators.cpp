// Parked cars, bikes and boats at the spots that the mission script names.

#include "traffic/VehicleGenerators.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "peds/player/PlayerInfo.h"
#include "render/renderer/OccluderSet.h"
#include "render/renderer/RenderVisibility.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/cutscene/Cutscene.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "traffic/TrafficManager.h"
#include "traffic/TrafficSpawnSupport.h"
#include "vehicles/Boat.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"
#include "world/collision/CollisionModel.h"

#include <array>
#include <cmath>

namespace {

constexpr uint32_t kFirstDelay = 1;          ///< Ms after being added before a generator is due.
constexpr uint32_t kRetryDelay = 4;          ///< Ms, after creating or being blocked.
constexpr uint32_t kPauseAfterTaken = 60000; ///< Ms before a taken vehicle is replaced.
constexpr float kRange = 140.0f;             ///< Units, times the camera's distance factor.
constexpr float kBoatRange = 210.0f;         ///< Units, for a boat spot in view.
constexpr float kEdgeBand = 20.0f;           ///< Units inside the range in which an unforced generator creates.
constexpr float kProbeTop = 1000.0f;
constexpr float kProbeBottom = -1000.0f;
constexpr float kBlockMargin = 1.0f; ///< Units added above and below what stands at the spot.
constexpr int kMaxBlockers = 8;
constexpr int kNumPhases = 4;
// The product of the random number and 25 lies below 100 x 2^29 as long as the random number stays
// below 2^31, so the shift can't give 100.
constexpr int kPercentShift = 29; ///< (random x 25) >> 29 is 0 to 99.

const CVehicleModelInfo* VehicleInfo(int model) {
    return CModelInfoStore::GetVehicle(model);
}

// Gives 0 when the model or its collision is absent, so a caller gets a sphere with no size, not a
// failure.
float BoundRadius(int model) {
    const CVehicleModelInfo* info = VehicleInfo(model);
    const CCollisionModel* col = info != nullptr ? info->GetColModel() : nullptr;
    return col != nullptr ? col->boundingSphere.radius : 0.0f;
}

int PercentRoll() {
    // The product outgrows 32 bits, hence the cast before multiplying. A random number of 2^30
    // gives 25 x 2^30, which shifts down to 50.
    return static_cast<int>((static_cast<int64_t>(Random_Next()) * 25) >> kPercentShift);
}

CVector SpotOf(const CVehicleGenerator& generator) {
    return {generator.x, generator.y, generator.z};
}

/// The model for this creation, or -1. A zone model is remembered as minus its index.
int ChooseModel(CVehicleGenerator& generator) {
    if (generator.model >= 0) {
        return generator.model;
    }
    // A zone generator keeps its last choice while that model stays loaded, so a car that vanished
    // untouched comes back as the same model. ProcessOne resets the choice once the player takes
    // the car.
    if (generator.model < CVehicleGenerator::kZoneModel && traffic::IsModelLoaded(-generator.model)) {
        return -generator.model;
    }
    // The zone is the one the player is in, not the one that holds the spot.
    const CPopulationInfo population = CZoneTable::GetPopulationInfoAt(GetCurrentPlayerPosition());
    const int model = CTrafficManager::PickModelFromGroup(CTrafficManager::PickCarClassWeighted(population));
    if (model < 0) {
        return -1;
    }
    // The minus sign keeps this a zone generator: a pick of 130 is stored as -130, and the next
    // creation turns it back into 130. The colours are cleared with it, so that PaintVehicle
    // records those of the new model and doesn't reuse the old ones.
    generator.model = -model;
    generator.colour1 = CVehicleGenerator::kRandomColour;
    generator.colour2 = CVehicleGenerator::kRandomColour;
    return model;
}

CVehicle* NewParkedBoat(const CVehicleGenerator& generator, int model, float& ground) {
    ground = generator.z <= CVehicleGenerator::kFindGroundZ ? CWorldGrid::GroundHeightAt(generator.x, generator.y)
                                                            : generator.z;
    CVehicle* boat = new CBoat(model, eVehicleCreationType::Parked);
    if (boat != nullptr) {
        // ProcessOne clears this flag again when the player takes the boat.
        boat->vehicleFlags.Set(VehicleFlag::ExtendedRange);
    }
    return boat;
}

// Finds the height to park at; false means that nothing can be created here. A spot with a real
// height searches downwards from it, so a car under a bridge stays under it. A spot at or below
// -100 takes what a probe from 1000 down to -1000 meets.
bool FindGround(const CVehicleGenerator& generator, float& ground) {
    if (generator.z > CVehicleGenerator::kFindGroundZ) {
        bool found = false;
        ground = CWorldGrid::GroundHeightBelow(SpotOf(generator), &found);
        return found;
    }
    CCollisionContact contact;
    CEntity* hit = nullptr;
    CWorldFilter filter;
    filter.buildings = true;
    if (!CWorldGrid::ProbeVertical({generator.x, generator.y, kProbeTop}, kProbeBottom, contact, hit, filter)) {
        return false;
    }
    ground = contact.point.z;
    return true;
}

CVehicle* NewParkedLandVehicle(const CVehicleGenerator& generator, int model, float& ground) {
    // The ground is settled before anything is allocated, so a failure here leaves no vehicle to
    // delete.
    if (!FindGround(generator, ground)) {
        return nullptr;
    }
    CVehicle* vehicle = nullptr;
    if (VehicleInfo(model)->vehicleType == eVehicleType::Bike) {
        auto* bike = new CBike(model, eVehicleCreationType::Parked);
        if (bike != nullptr) {
            bike->bikeFlags.Set(BikeFlag::OnStand);
        }
        vehicle = bike;
    } else {
        vehicle = new CAutomobile(model, eVehicleCreationType::Parked);
    }
    if (vehicle != nullptr) {
        vehicle->vehicleFlags.Clear(VehicleFlag::LightsOn);
    }
    return vehicle;
}

// Must run before ArmAlarmAndLocks, because it unlocks the doors and would undo a lock already
// set.
void Park(CVehicle& vehicle, const CVehicleGenerator& generator, float ground) {
    vehicle.flags.Clear(EntityFlag::AtRest);
    vehicle.vehicleFlags.Clear(VehicleFlag::EngineOn);
    // Heading 0 faces along +y and larger angles turn anticlockwise seen from above: at 90 degrees
    // c is 0 and s is 1, so forward is (-1, 0, 0) and right is (0, 1, 0).
    const float heading = DegToRad(generator.heading);
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    vehicle.matrix.right = {c, s, 0.0f};
    vehicle.matrix.forward = {-s, c, 0.0f};
    vehicle.matrix.up = {0.0f, 0.0f, 1.0f};
    // The position is the model's origin, not its underside, so the height above the base is added
    // to keep the vehicle from sinking into the ground.
    vehicle.SetPosition({generator.x, generator.y, ground + vehicle.HeightAboveBase()});
    vehicle.status = EntityStatus::Abandoned;
    vehicle.doorLock = eDoorLock::Unlocked;
    // Joins the world last, when its matrix and position are final.
    CWorldGrid::AddEntity(&vehicle);
}

void ArmAlarmAndLocks(CVehicle& vehicle, const CVehicleGenerator& generator) {
    // The roll runs from 0 to 99, so a chance of 0 never succeeds and 100 always does. Alarm and
    // lock are rolled separately, so a vehicle can get both, one or neither.
    if (PercentRoll() < generator.alarmChance) {
        vehicle.alarmTimer = CVehicle::kAlarmArmed;
    }
    if (PercentRoll() < generator.lockChance) {
        vehicle.doorLock = eDoorLock::Locked;
    }
}

void PaintVehicle(CVehicle& vehicle, CVehicleGenerator& generator) {
    // Both colours must be given; with just one set, the vehicle keeps the pair it was built with.
    if (generator.colour1 != CVehicleGenerator::kRandomColour &&
        generator.colour2 != CVehicleGenerator::kRandomColour) {
        vehicle.primaryColour = static_cast<uint8_t>(generator.colour1);
        vehicle.secondaryColour = static_cast<uint8_t>(generator.colour2);
    } else if (generator.model < 0) {
        // Remembers what a zone model came with, so that the same car has the same paint if it is
        // created again. A generator with a fixed model and random colours records nothing and may
        // differ each time.
        generator.colour1 = vehicle.primaryColour;
        generator.colour2 = vehicle.secondaryColour;
    }
}

/// The 2-D distance to the focus point, and whether that is within the spot's range.
bool InRange(const CVehicleGenerator& generator, int model, float& distance) {
    const CVector focus = GetPlayerFocusPoint(kCurrentPlayerIndex);
    // Written whatever the result, since ShouldCreate uses it for the edge test.
    distance = std::hypot(focus.x - generator.x, focus.y - generator.y);
    const float factor = gCamera.m_rawLodMultiplier;
    if (distance < kRange * factor) {
        return true;
    }
    // A boat is also allowed between 140 and 210 units (at a factor of 1), but only while its spot
    // is in view and not hidden. The radius of 0 tests the spot itself, not the hull.
    return model >= 0 && CModelInfoStore::IsBoatModel(model) && distance < kBoatRange * factor &&
           gCamera.SphereInView(SpotOf(generator), 0.0f) && !COccluderSet::IsSphereOccluded(SpotOf(generator), 0.0f);
}

bool IsApproaching(const CVehicleGenerator& generator) {
    const CVector focus = GetPlayerFocusPoint(kCurrentPlayerIndex);
    const CVector velocity = GetCurrentPlayerVelocity();
    // The dot product of the velocity with the line from the spot to the player is negative when
    // the player closes in. With the spot at x = 100, the player at 0 and a velocity of 10, it is
    // 10 x -100 = -1000. Standing still gives 0, which counts as approaching.
    return velocity.x * (focus.x - generator.x) + velocity.y * (focus.y - generator.y) <= 0.0f;
}

} // namespace

void CVehicleGenerators::Reset() {
    // The entries keep their old contents; Get refuses them while the count is 0, and Add
    // overwrites each one before use.
    numGenerators = 0;
    phase = 0;
    immediateCountdown = 0;
}

int CVehicleGenerators::Add(int model, int16_t colour1, int16_t colour2, uint8_t force, uint8_t alarmChance,
                            uint8_t lockChance, int16_t minDelay, int16_t maxDelay, float x, float y, float z,
                            float heading) {
    // A full table adds nothing; the caller is handed the last generator.
    if (numGenerators >= kMaxGenerators) {
        return kMaxGenerators - 1;
    }
    CVehicleGenerator& generator = generators[numGenerators];
    // Wipes what an earlier use of this slot left behind, such as a vehicle handle or the recently
    // used mark.
    generator = CVehicleGenerator{};
    generator.model = model;
    generator.x = x;
    generator.y = y;
    generator.z = z;
    generator.heading = heading;
    generator.colour1 = colour1;
    generator.colour2 = colour2;
    generator.force = force;
    generator.alarmChance = alarmChance;
    generator.lockChance = lockChance;
    generator.minDelay = minDelay;
    generator.maxDelay = maxDelay;
    generator.nextTime = CFrameTimer::gameTime + kFirstDelay;
    return numGenerators++;
}

CVehicleGenerator* CVehicleGenerators::Get(int generator) {
    return generator >= 0 && generator < numGenerators ? &generators[generator] : nullptr;
}

void CVehicleGenerators::Enable(int generator) {
    if (CVehicleGenerator* entry = Get(generator)) {
        entry->count = CVehicleGenerator::kUnlimited;
        // Replaces any longer wait, including the minute that follows a taken vehicle.
        entry->nextTime = CFrameTimer::gameTime + kRetryDelay;
    }
}

void CVehicleGenerators::Disable(int generator) {
    if (CVehicleGenerator* entry = Get(generator)) {
        // Only stops new creations. ProcessOne goes on following a vehicle that is already parked,
        // because it reads the count only when the spot is empty.
        entry->count = 0;
    }
}

void CVehicleGenerators::Update() {
    if (GetCurrentPlayerTrain() != nullptr || CutsceneRunning) {
        return;
    }
    // Each call handles a quarter of the table: phase 1 takes entries 1, 5, 9 and so on. A
    // generator is therefore looked at every fourth call that gets this far.
    phase = static_cast<uint8_t>((phase + 1) % kNumPhases);
    for (int i = phase; i < numGenerators; i += kNumPhases) {
        ProcessOne(generators[i]);
    }
    // Counted down after the loop, so the call that starts with 1 still creates at once. A
    // countdown of 4 thus reaches all four quarters once; it stands still on a train or in a
    // cutscene.
    if (immediateCountdown > 0) {
        --immediateCountdown;
    }
}

void CVehicleGenerators::ProcessOne(CVehicleGenerator& generator) {
    if (generator.vehicle == -1) {
        // The signed difference keeps working when the millisecond clock wraps: with a due time of
        // 4294967295 and a clock of 5 it is 6, so the generator is due.
        const bool due = immediateCountdown > 0 ||
                         static_cast<int32_t>(CFrameTimer::gameTime - generator.nextTime) >= 0 ||
                         generator.spawnNow != 0;
        // ShouldCreate comes last because it changes the generator. As it runs only when the
        // generator is due, the player's leaving the range is not noticed during the pause after a
        // taken vehicle.
        if (generator.count != 0 && due && ShouldCreate(generator)) {
            SpawnVehicle(generator);
        }
        return;
    }
    CVehicle* vehicle = CPools::GetVehicleFromHandle(generator.vehicle);
    // The vehicle was deleted elsewhere. The spot is merely freed, with no pause, and can be
    // filled on a later turn.
    if (vehicle == nullptr) {
        generator.vehicle = -1;
        return;
    }
    if (vehicle->status != EntityStatus::Player) {
        return;
    }
    // The player has the vehicle now, so the generator lets go of it and the spot counts as empty.
    generator.vehicle = -1;
    if (generator.spawnNow == 0) {
        // A minute on from when the car was made; the player must also leave the range and come back.
        generator.nextTime += kPauseAfterTaken;
        generator.recentlyUsed = 1;
    }
    vehicle->vehicleFlags.Clear(VehicleFlag::ExtendedRange);
    if (generator.model < 0) {
        generator.model = CVehicleGenerator::kZoneModel;
    }
}

bool CVehicleGenerators::ShouldCreate(CVehicleGenerator& generator) {
    const int model = generator.model >= 0 ? generator.model : -generator.model;
    float distance = 0.0f;
    // An undecided zone model is passed as -1; its negation, 1, would be taken for a real model
    // index.
    if (!InRange(generator, generator.model == CVehicleGenerator::kZoneModel ? -1 : model, distance)) {
        generator.recentlyUsed = 0;
        return false;
    }
    if (generator.spawnNow != 0) {
        // The request is used up here, before SpawnVehicle makes its own checks.
        generator.spawnNow = 0;
        return true;
    }
    if (immediateCountdown > 0) {
        return true;
    }
    // At a factor of 1 this is true from 120 units on, which keeps unforced vehicles from
    // appearing close to the player.
    const bool atEdge = distance >= kRange * gCamera.m_rawLodMultiplier - kEdgeBand;
    return generator.recentlyUsed == 0 && (atEdge || generator.force != 0) && IsApproaching(generator);
}

void CVehicleGenerators::SpawnVehicle(CVehicleGenerator& generator) {
    if (CTrafficManager::numParkedCars >= CTrafficManager::GetMaxParkedCars()) {
        return;
    }
    const int model = ChooseModel(generator);
    // IsSpotBlocked uses the model info without testing it, so this check must stay ahead of it.
    if (model < 0 || VehicleInfo(model) == nullptr) {
        return;
    }
    if (IsSpotBlocked(generator, model)) {
        generator.nextTime += kRetryDelay;
        return;
    }
    // A zone's model is already loaded when it is chosen; only a generator's own model may have to be read.
    if (generator.model >= 0) {
        CResourceStreamer::RequestResource(model, {ResourceFlag::Wanted, ResourceFlag::Priority});
    }
    // The due time is left alone here, so a generator whose model isn't loaded yet tries again on
    // its next turn.
    if (!traffic::IsModelLoaded(model) || !CVehicle::CanBeBuilt(model)) {
        return;
    }
    float ground = 0.0f;
    CVehicle* vehicle = CModelInfoStore::IsBoatModel(model) ? NewParkedBoat(generator, model, ground)
                                                            : NewParkedLandVehicle(generator, model, ground);
    if (vehicle == nullptr) {
        return;
    }
    Park(*vehicle, generator, ground);
    ArmAlarmAndLocks(*vehicle, generator);
    PaintVehicle(*vehicle, generator);
    CRenderVisibility::SetGroupAlpha(vehicle->renderObject, 0);
    // A handle, not a pointer, is kept because the vehicle can be deleted by others; ProcessOne
    // then gets null from the pool.
    generator.vehicle = CPools::GetVehicleHandle(vehicle);
    generator.nextTime = CFrameTimer::gameTime + kRetryDelay;
}

bool CVehicleGenerators::IsSpotBlocked(CVehicleGenerator& generator, int model) {
    const CVehicleModelInfo* info = VehicleInfo(model);
    const CCollisionModel* col = info->GetColModel();
    if (col == nullptr) {
        return false;
    }
    std::array<CEntity*, kMaxBlockers> found{};
    CWorldFilter filter;
    filter.vehicles = true;
    filter.peds = true;
    const int count = CWorldGrid::CollectEntitiesTouchingSphere(SpotOf(generator), BoundRadius(model), filter, found);
    // The sphere also touches things on other levels, so heights decide. A vehicle spanning 9.5 to
    // 11.5 isn't blocked by a car on a bridge whose underside is at 14.3, since 11.5 is below 14.3
    // - 1.
    const float bottom = generator.z + col->boundingBox.min.z;
    const float top = generator.z + col->boundingBox.max.z;
    for (int i = 0; i < count; ++i) {
        const CCollisionModel& other = found[i]->GetColModel();
        const float otherZ = found[i]->GetPosition().z;
        if (bottom < otherZ + other.boundingBox.max.z + kBlockMargin &&
            top > otherZ + other.boundingBox.min.z - kBlockMargin) {
            // Keeps the spot empty until the player has left the range, so that nothing appears in
            // plain sight once the obstacle moves off.
            generator.recentlyUsed = 1;
            return true;
        }
    }
    return false;
}
