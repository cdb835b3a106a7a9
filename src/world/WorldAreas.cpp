/*
 * Applies sweeping changes to the world: clearing peds and vehicles, spreading fire and gas,
 * holding pursuers back from an area, dropping pointers to an entity and fitting dummies to the
 * ground or water. Most methods walk a whole pool and test each position, while the keep-out and
 * the effect emitters go through the sector lists. Vehicles that are cleared go through one helper
 * that takes their occupants with them. The methods keep no state of their own between calls.
 */
#include "base/FrameTimer.h"
#include "effects/marks/GroundShadows.h"
#include "effects/particles/EffectEmitters.h"
#include "effects/water/WaterSurface.h"
#include "gameplay/Fires.h"
#include "gameplay/pickups/PickupSystem.h"
#include "gameplay/weapons/ExplosionList.h"
#include "gameplay/weapons/ProjectileList.h"
#include "peds/CopPed.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "streaming/ModelIndices.h"
#include "streaming/modelinfo/FixedModels.h"
#include "traffic/TrafficManager.h"
#include "vehicles/WheeledVehicle.h"
#include "world/Dummy.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cmath>

namespace {

// The flat boxes reach this far above and below their centre, whatever their half size.
constexpr float kBoxHalfHeight = 5.0f;
constexpr float kFireSize = 0.8f;
constexpr int32_t kGasFleeMs = 10000;
constexpr float kGasDamage = 1.0f;
constexpr uint16_t kRemoteFuseMs = 500;

/// How far around a closing garage the police are held back, and for how long.
constexpr float kKeepOutMargin = 20.0f;
constexpr uint32_t kKeepOutWaitMs = 2000;

/// Street furniture looks for its ground from this far above where it was placed.
constexpr float kSettleLift = 2.0f;
/// The share of a buoy's height by which its origin lies under water.
constexpr float kBuoyDraught = 0.3f;

// With a half size of 3 the box measures 6 by 6 on the ground and 10 in height. An offset exactly
// equal to a limit is outside.
bool IsInFlatBox(const CEntity& entity, const CVector& centre, float halfSize) {
    const CVector offset = entity.GetPosition() - centre;
    return std::abs(offset.x) < halfSize && std::abs(offset.y) < halfSize && std::abs(offset.z) < kBoxHalfHeight;
}

// The gas uses this test as well as the fire, so peds in vehicles, burning peds and fireproof peds
// are spared both.
bool IsExposedToFire(const CPed& ped) {
    return ped.state != ePedState::Dead && !ped.inVehicle && ped.fire == nullptr &&
           !ped.flags.Test(EntityFlag::FireProof);
}

// Players and peds that are not disposable stay, whatever area the predicate describes.
template <class IsInArea>
void RemovePeds(IsInArea isInArea) {
    for (CPed* ped : *CPools::PedPool) {
        if (!ped->IsPlayer() && ped->IsDisposable() && isInArea(*ped)) {
            CPedPopulation::DestroyPed(ped);
        }
    }
}

// The occupants go without the player and disposable tests that RemovePeds makes, so a caller has
// to decide beforehand that the vehicle may go. Both callers ask IsRemovable first. The vehicle
// must not be used after this returns.
void RemoveWithOccupants(CVehicle& vehicle) {
    if (CPed* driver = vehicle.driver) {
        CPedPopulation::DestroyPed(driver);
        vehicle.driver = nullptr;
    }
    for (WatchedPtr<CPed>& seat : vehicle.passengers) {
        if (CPed* passenger = seat) {
            CPedPopulation::DestroyPed(passenger);
            seat = nullptr;
        }
    }
    // Seats and count are emptied together, so the vehicle holds no occupants by the time it is
    // destroyed.
    vehicle.numPassengers = 0;
    CTrafficManager::ForgetPlayerVehicle(&vehicle);
    CWorldGrid::DestroyEntity(&vehicle);
}

/// Whether a circle on the ground plane shares some area with the rectangle: its centre lies nearer than its
/// radius to the rectangle's closest point, so a circle just off a corner does not count.
bool CircleOverlaps(const CRect2D& area, float x, float y, float radius) {
    // Clamping gives the closest point of the rectangle. For an area from 0 to 10 on both axes, a
    // circle at (13, 14) has dx 3 and dy 4, a squared distance of 25: radius 6 overlaps, radius 5
    // does not. A centre inside gives 0 for both. The rectangle must have left <= right and top <=
    // bottom, as std::clamp demands.
    const float dx = x - std::clamp(x, area.left, area.right);
    const float dy = y - std::clamp(y, area.top, area.bottom);
    return dx * dx + dy * dy < radius * radius;
}

// Sphere centres are relative to the model, so each is taken through the vehicle's matrix first.
// Height plays no part, and a model without spheres never overlaps.
bool AnySphereOverlaps(const CVehicle& vehicle, const CRect2D& area) {
    return std::ranges::any_of(vehicle.GetColModel().spheres, [&](const CCollisionSphere& sphere) {
        const CVector centre = vehicle.matrix.TransformPoint(sphere.centre);
        return CircleOverlaps(area, centre.x, centre.y, sphere.radius);
    });
}

bool IsStrictlyInside(const CEntity& entity, const CRect2D& area) {
    const CVector& position = entity.GetPosition();
    return position.x > area.left && position.x < area.right && position.y > area.top && position.y < area.bottom;
}

/// Drops a speed that carries the entity towards `centre`; at the centre itself nothing is dropped.
float StopApproachX(float speed, float position, float centre) {
    // With the centre at 50 and the position at 60, a speed of -2 becomes 0 and a speed of 2 is
    // kept.
    const bool approaches = (centre < position && speed < 0.0f) || (centre > position && speed > 0.0f);
    return approaches ? 0.0f : speed;
}

/// Keeps only the part of a speed that leads away from `centre`; at the centre itself only a falling one.
float SpeedAwayFromY(float speed, float position, float centre) {
    return centre < position ? std::max(speed, 0.0f) : std::min(speed, 0.0f);
}

// Works in two rings. A pursuer on a chase mission whose position is within the margin is told to
// wait, and only one whose collision spheres already reach the area itself also loses its speed
// towards the middle. The player's current vehicle is exempt.
void HoldBackVehicle(CVehicle& vehicle, const CRect2D& area) {
    if (&vehicle == GetCurrentPlayerVehicle() || !IsStrictlyInside(vehicle, area.Grown(kKeepOutMargin)) ||
        !vehicle.vehicleFlags.Test(VehicleFlag::Pursuer) || !IsChaseMission(vehicle.drivingAI.mission)) {
        return;
    }
    vehicle.drivingAI.tempAction = eTempAction::Wait;
    // Each call that still finds the vehicle in the margin sets the end of the wait afresh, so
    // repeated calls keep it waiting.
    vehicle.drivingAI.tempActionEndTime = CFrameTimer::gameTime + kKeepOutWaitMs;
    if (AnySphereOverlaps(vehicle, area)) {
        vehicle.moveSpeed.x = StopApproachX(vehicle.moveSpeed.x, vehicle.GetPosition().x, area.Centre().x);
        vehicle.moveSpeed.y = SpeedAwayFromY(vehicle.moveSpeed.y, vehicle.GetPosition().y, area.Centre().y);
    }
}

bool IsAfterPlayer(const CPed& ped) {
    const CPed* player = GetCurrentPlayerPed();
    const PedObjectiveState& objective = ped.objective;
    // The null checks matter when there is no player or no player vehicle: an objective without a
    // target would otherwise compare equal to it.
    const bool targetsPlayer = (objective.ped != nullptr && objective.ped == player) ||
                               (objective.vehicle != nullptr && objective.vehicle == GetCurrentPlayerVehicle());
    // The player's own followers are left out, as are the player and peds that are dying or dead.
    return targetsPlayer && &ped != player && ped.leader != player && !ped.IsDyingOrDead() &&
           (objective.current == ePedObjective::AttackPedOnFoot ||
            objective.current == ePedObjective::AttackPedAnyMeans || objective.current == ePedObjective::EnterAsDriver);
}

// Tests the area without the margin, so a ped in the outer ring keeps its objective although its
// sector is visited.
void CallOffPed(CPed& ped, const CRect2D& area) {
    if (!IsStrictlyInside(ped, area) || !IsAfterPlayer(ped)) {
        return;
    }
    // A ped that is not active now has only its remembered objective and state cleared. Its
    // current objective stands, so a later call can still call it off once it is active.
    if (!ped.IsAliveAndActive()) {
        ped.objective.previous = ePedObjective::None;
        ped.storedState = ePedState::Idle;
        return;
    }
    if (ped.IsCop()) {
        // The cast relies on the IsCop test just made.
        static_cast<CCopPed&>(ped).LeavePursuit();
    } else {
        ped.GoIdle();
    }
    ped.SetObjective(ePedObjective::None);
}

// The buoy is not among these models; SettleDummiesOnGround handles it separately, by the water
// level.
bool StandsOnTheGround(int modelIndex) {
    using enum ModelEntry;
    return CModelIndices::IsAnyOf(
        modelIndex,
        {TrafficLight, LampPost1,     LampPost2,   LampPost3,    DoubleStreetLight, ParkingMeter, PhoneBooth,
         WasteBin,     Bin,           PostBox,     NewsStand,    TrafficCone,       Dumpster,     RoadworkBarrier,
         BusSign,      NoParkingSign, PhoneSign,   TaxiSign,     FishStall1,        FishStall2,   FishStall3,
         FishStall4,   BagelStand,    FireHydrant, BollardLight, ParkTable,         Tree1,        Tree3,
         TreeA1,       TreeA3,        TreeB1,      TreeNew1,     TreeNew5,          TreeNew9,     TreeNew10});
}

// Starting above the placed position lets the downward search find ground that lies up to 2 units
// over the dummy's origin.
CVector SettleProbeStart(const CDummy& dummy) {
    return dummy.GetPosition() + CVector(0.0f, 0.0f, kSettleLift);
}

// Moves the buoy only where there is a water level and no ground at or above it. With water at 6
// and a model 2 high, the origin goes to 6 - 0.3 * 2 = 5.4. Otherwise the buoy keeps its height.
void FloatBuoy(CDummy& buoy) {
    bool hasGround = false;
    const float ground = CWorldGrid::GroundHeightBelow(SettleProbeStart(buoy), &hasGround);
    float water = 0.0f;
    if (CWaterSurface::GetWaterLevelNoWaves(water, buoy.GetPosition().x, buoy.GetPosition().y) &&
        (!hasGround || ground < water)) {
        buoy.matrix.position.z = water - kBuoyDraught * buoy.GetColModel().boundingBox.Size().z;
    }
}

} // namespace

// Peds and vehicles are judged by distance on the ground plane, so those far above or below the
// centre go too. Peds on foot and vehicles have separate tests, but the occupants of a removed
// vehicle go with it even if they were spared on their own.
void CWorldGrid::ClearArea(const CVector& centre, float radius, bool alsoProjectiles) {
    const auto isNear = [&](const CEntity& entity) { return Distance2D(entity.GetPosition(), centre) < radius; };
    RemovePeds(isNear);
    for (CVehicle* vehicle : *CPools::VehiclePool) {
        // The script's hold does not protect a police car, which still has to be removable.
        const bool kept =
            vehicle->vehicleFlags.Test(VehicleFlag::KeptByScript) && vehicle->modelIndex != FixedModel::PoliceCar;
        if (isNear(*vehicle) && !kept && vehicle->IsRemovable()) {
            RemoveWithOccupants(*vehicle);
        }
    }
    CObject::RemoveTemporaryObjectsNear(centre, radius);
    CFires::ExtinguishInRadius(centre, radius);
    // Reaches the vehicles that were not removed above. This test uses the full distance, height
    // included, so it covers fewer of them than the ground-plane test.
    ExtinguishVehiclesInRadius(centre, radius);
    CExplosionList::RemoveInRadius(centre, radius);
    if (alsoProjectiles) {
        // Takes neither centre nor radius: the projectiles are not limited to the cleared area,
        // nor are the timed shadows.
        CProjectileList::RemoveAll();
        CGroundShadows::ClearTimedShadows();
    }
    CPickupSystem::RemoveInRadius(centre, radius);
}

// Stricter than ClearArea about what it takes: a vehicle held by the script stays even when it is
// a police car. The box limits height as well.
void CWorldGrid::RemoveVehiclesInBox(const CVector& min, const CVector& max) {
    const CBox3D box = {min, max};
    for (CVehicle* vehicle : *CPools::VehiclePool) {
        if (box.Contains(vehicle->GetPosition()) && !vehicle->vehicleFlags.Test(VehicleFlag::KeptByScript) &&
            vehicle->IsRemovable()) {
            RemoveWithOccupants(*vehicle);
        }
    }
}

void CWorldGrid::RemovePedsInBox(const CVector& min, const CVector& max) {
    const CBox3D box = {min, max};
    RemovePeds([&](const CPed& ped) { return box.Contains(ped.GetPosition()); });
}

void CWorldGrid::ExtinguishVehiclesInRadius(const CVector& centre, float radius) {
    for (CVehicle* vehicle : *CPools::VehiclePool) {
        if (Distance(vehicle->GetPosition(), centre) < radius) {
            vehicle->ExtinguishAndPatchUp();
        }
    }
}

void CWorldGrid::SetAllVehiclesDamageable(bool damageable) {
    for (CVehicle* vehicle : *CPools::VehiclePool) {
        vehicle->vehicleFlags.Set(VehicleFlag::CanBeDamaged, damageable);
    }
}

// Clears only the linear speed. The driving mission is untouched, so this holds a vehicle for the
// moment and not for good.
void CWorldGrid::StopMarkedVehicles() {
    for (CVehicle* vehicle : *CPools::VehiclePool) {
        if (vehicle->vehicleFlags.Test(VehicleFlag::Pursuer)) {
            vehicle->moveSpeed = {};
        }
    }
}

void CWorldGrid::IgnitePedsInBox(CEntity* creator, const CVector& centre, float halfSize) {
    for (CPed* ped : *CPools::PedPool) {
        if (IsInFlatBox(*ped, centre, halfSize) && IsExposedToFire(*ped)) {
            CFires::IgniteEntity(ped, creator, kFireSize);
        }
    }
}

void CWorldGrid::GasPedsInBox(CEntity* creator, const CVector& centre, float halfSize) {
    for (CPed* ped : *CPools::PedPool) {
        if (!IsInFlatBox(*ped, centre, halfSize) || !IsExposedToFire(*ped)) {
            continue;
        }
        // The player takes the damage but keeps control instead of being made to flee.
        if (!ped->IsPlayer()) {
            ped->SetFleeFromPoint(centre.XY(), kGasFleeMs);
        }
        ped->ApplyWeaponDamage(creator, WeaponType::TearGas, HitPart::None, HitQuadrant::Front, kGasDamage);
    }
}

void CWorldGrid::IgniteVehiclesInBox(CEntity* creator, const CVector& centre, float halfSize) {
    for (CVehicle* vehicle : *CPools::VehiclePool) {
        if (IsInFlatBox(*vehicle, centre, halfSize) && !vehicle->IsWrecked() && vehicle->fire == nullptr &&
            !vehicle->flags.Test(EntityFlag::FireProof)) {
            CFires::IgniteEntity(vehicle, creator, kFireSize);
        }
    }
}

// Deals no damage here; it only records the flame thrower as the last weapon that hit the object.
void CWorldGrid::MarkObjectsBurntInBox(const CVector& centre, float halfSize) {
    for (CObject* object : *CPools::ObjectPool) {
        if (IsInFlatBox(*object, centre, halfSize)) {
            object->lastDamageWeapon = WeaponType::FlameThrower;
        }
    }
}

void CWorldGrid::TriggerRemoteCarBombs(CPed* ped) {
    for (CVehicle* vehicle : *CPools::VehiclePool) {
        CWheeledVehicle* car = vehicle->IsCar() ? vehicle->AsWheeled() : nullptr;
        // A timer at 0 or above the fuse is set to 500 ms, so 3000 becomes 500. One already at 200
        // is left alone, so triggering again cannot delay a blast.
        if (car != nullptr && car->bombType == eBombType::Remote && car->bombOwner == ped &&
            (car->bombTimer == 0 || car->bombTimer > kRemoteFuseMs)) {
            car->bombTimer = kRemoteFuseMs;
            car->bombCulprit = ped;
        }
    }
    CProjectileList::DetonateRemote(CProjectileList::kEveryDetonator);
}

// The new scan code has to come before the walk. An entity that spans several sectors stands in
// several lists, and its stamp makes sure that it is handled once per call.
void CWorldGrid::KeepTrafficOutOfArea(float minX, float minY, float maxX, float maxY) {
    AdvanceScanCode();
    const CRect2D area(minX, minY, maxX, maxY);
    // The sectors are chosen by the grown area because HoldBackVehicle reacts to vehicles in the
    // margin too.
    const CRect2D around = area.Grown(kKeepOutMargin);
    ForEachSector(CSectorRange::Within(around.left, around.top, around.right, around.bottom), [&](CSector& sector) {
        for (const SectorList list :
             {SectorList::Vehicles, SectorList::VehiclesOverlap, SectorList::Peds, SectorList::PedsOverlap}) {
            for (CEntity* entity : CEntityListWalk(sector[list])) {
                if (!Stamp(*entity)) {
                    continue;
                }
                // The four lists above hold only vehicles and peds, so whatever is not a vehicle
                // can be taken as a ped.
                if (entity->IsVehicle()) {
                    HoldBackVehicle(*entity->AsVehicle(), area);
                } else {
                    CallOffPed(*entity->AsPed(), area);
                }
            }
        }
    });
}

// Drops the pointers that peds, vehicles and objects hold to the entity as something touched,
// stood on or met by a wheel. A ped passed in is skipped itself, so its own records stay as they
// are.
void CWorldGrid::ForgetEntityInPools(CEntity* entity) {
    for (CPed* ped : *CPools::PedPool) {
        if (ped != entity) {
            ped->ForgetTouchedEntity(entity);
            if (ped->ground.entity == entity) {
                ped->ground.entity = nullptr;
            }
        }
    }
    for (CVehicle* vehicle : *CPools::VehiclePool) {
        vehicle->ForgetTouchedEntity(entity);
        vehicle->ForgetWheelContact(entity);
    }
    for (CObject* object : *CPools::ObjectPool) {
        object->ForgetTouchedEntity(entity);
    }
}

void CWorldGrid::SettleDummiesOnGround() {
    for (CDummy* dummy : CPools::DummyPool->Descending()) {
        if (StandsOnTheGround(dummy->modelIndex)) {
            // The ground height plus the height of the origin above the base puts the base on the
            // ground: ground at 10 and 1.5 above the base give 11.5.
            dummy->matrix.position.z = GroundHeightBelow(SettleProbeStart(*dummy)) + dummy->HeightAboveBase();
            dummy->UpdateRenderFrame();
        } else if (CModelIndices::Is(dummy->modelIndex, ModelEntry::Buoy)) {
            FloatBuoy(*dummy);
        }
    }
}

void CWorldGrid::CreateModelEffectEmitters() {
    ForEachSector(kAllSectors, [](const CSector& sector) {
        // Only the plain lists are read. An entity is in just one of them, so its emitters are
        // created once; the overlap lists would repeat it for each further sector.
        for (const SectorList list : {SectorList::Buildings, SectorList::Dummies}) {
            for (CEntity* entity : sector[list]) {
                CEffectEmitters::CreateFromModelEffects(*entity);
            }
        }
    });
}
