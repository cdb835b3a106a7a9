/*
 * Sets up and tears down what vehicles of all kinds share, and answers questions about their
 * model, attitude and surroundings. Construction draws a radio station and takes a sound entity;
 * SetModelIndex then settles what depends on the model, so it has to follow. The destructor hands
 * back the sound entity, map blips, occupants, fire and duty counts. The bomb, alarm and fade
 * steps each advance their own state once per call.
 */
#include "vehicles/Vehicle.h"

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "frontend/hud/Radar.h"
#include "gameplay/Fires.h"
#include "peds/Ped.h"
#include "render/renderer/RenderVisibility.h"
#include "render/scene/SceneGeometry.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "traffic/TrafficManager.h"
#include "vehicles/HandlingTable.h"
#include "vehicles/automobile/Automobile.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNumStations = RadioStation::UserTracks + 1;
constexpr float kOnSideUp = 0.1f; ///< The up vector's height is within this of 0 when it lies flat on a side.
constexpr float kRestSpeedSquared = 0.005f;
constexpr float kRestTurnSpeed = 0.01f;

/// Models with a fixed station; the others keep the one that they drew.
uint8_t StationOfModel(int model, uint8_t drawn) {
    if (IsCruiserBikeModel(model) || model == FixedModel::Gunship) {
        return RadioStation::Bikers;
    }
    return model == FixedModel::PlainVan || IsToyHeliModel(model) ? uint8_t{RadioStation::Off} : drawn;
}

// The flag is cleared together with the count, so a second call for the same vehicle changes
// nothing. That lets a duty end early and the destructor still call this.
void EndDuty(CVehicle& vehicle, VehicleFlag duty, int32_t& count) {
    if (vehicle.vehicleFlags.Test(duty)) {
        count = std::max(count - 1, 0);
        vehicle.vehicleFlags.Clear(duty);
    }
}

} // namespace

CVehicle::CVehicle(eVehicleType kind, eVehicleCreationType creation) : vehicleType(kind), creationType(creation) {
    drivingAI.stuckTimer = CFrameTimer::gameTime;
    drivingAI.moveTimer = CFrameTimer::gameTime;
    type = EntityType::Vehicle;
    CTrafficManager::OnCarRemoved(*this, false);

    audioHandle = CSoundFrontEnd::CreateEntity(eAudioEntityType::Physical, static_cast<CEntity*>(this));
    if (audioHandle >= 0) {
        CSoundFrontEnd::SetEntityActive(audioHandle, true);
    }
    // The first draw is thrown away, but it is part of the random sequence.
    Random_Next();
    radioStation = static_cast<uint8_t>(Random_Below(kNumStations));
}

CVehicle::~CVehicle() {
    alarmTimer = 0;
    if (audioHandle >= 0) {
        CSoundFrontEnd::DestroyEntity(audioHandle);
        audioHandle = kNoAudioEntity;
    }
    // The pool slot is given back by operator delete, which runs after this destructor, so the
    // handle can still be looked up here.
    CRadar::RemoveEntityBlips(BlipKind::Vehicle, CPools::GetVehicleHandle(this));
    ForEachOccupant([](CPed& ped) { ped.ScheduleRemoval(); });
    if (fire != nullptr) {
        fire->PutOut();
    }
    CTrafficManager::OnCarRemoved(*this, true);
    // Without this, a vehicle deleted while on duty would stay in the dispatch count.
    EndEmergencyDuty();
}

void CVehicle::EndEmergencyDuty() {
    EndDuty(*this, VehicleFlag::AmbulanceOnDuty, CTrafficManager::numAmbulancesOnDuty);
    EndDuty(*this, VehicleFlag::FireEngineOnDuty, CTrafficManager::numFireEnginesOnDuty);
}

bool CVehicle::CanBeBuilt(int model) {
    const CVehicleModelInfo* info = CModelInfoStore::GetVehicle(model);
    return info != nullptr && gHandlingTable != nullptr && gHandlingTable->IsFilled(info->handlingId);
}

void CVehicle::SetModelIndex(int index) {
    CEntity::SetModelIndex(index);
    // The colour block belongs to no particular vehicle, so the extras are copied right after the
    // base call, before another model can change them.
    const VehicleColourBlock& block = CVehicleModelInfo::GetColourBlock();
    extraComponent1 = static_cast<uint8_t>(block.chosenExtras[0]);
    extraComponent2 = static_cast<uint8_t>(block.chosenExtras[1]);
    // The clamp keeps the span that Seats() returns inside the passengers array, whatever the
    // model claims.
    maxPassengers = static_cast<uint8_t>(std::clamp(CVehicleModelInfo::GetMaxPassengers(index), 0, kMaxPassengers));
    radioStation = StationOfModel(index, radioStation);
}

CVehicleModelInfo& CVehicle::GetVehicleInfo() const {
    return *CModelInfoStore::GetVehicle(modelIndex);
}

void CVehicle::SetComponentAlpha(SceneElement& element, uint8_t alpha) {
    if (SceneGeometry* geometry = element.GetGeometry()) {
        // The flag makes the material colour, and with it the alpha, count in drawing. The change
        // is made to the geometry's materials, so anything else that draws the same geometry
        // changes too.
        geometry->flags |= SceneGeometry::kFlagModulateColour;
        geometry->ForAllMaterials(
            [alpha](SceneMaterial* material) { material->SetColour(material->GetColour().WithAlpha(alpha)); });
    }
}

eHandlingClass CVehicle::GetHandlingClass() const {
    constexpr std::pair<HandlingFlag, eHandlingClass> kClasses[] = {{HandlingFlag::Bike, eHandlingClass::Bike},
                                                                    {HandlingFlag::Heli, eHandlingClass::Heli},
                                                                    {HandlingFlag::Plane, eHandlingClass::Plane},
                                                                    {HandlingFlag::Boat, eHandlingClass::Boat}};
    eHandlingClass result = eHandlingClass::Car;
    for (const auto& [flag, flagClass] : kClasses) {
        if (handling->Has(flag)) {
            // The first matching flag names the class and a further one makes it Mixed for good:
            // Heli alone gives Heli, Heli with Plane gives Mixed, and no flag leaves Car.
            result = result == eHandlingClass::Car ? flagClass : eHandlingClass::Mixed;
        }
    }
    return result;
}

bool CVehicle::IsSirenModel() const {
    using namespace FixedModel;
    return IsAnyOf(modelIndex, FireEngine, Ambulance, AgentCar, IceCreamVan, PoliceCar, TacticalVan, PoliceBoat);
}

bool CVehicle::IsPoliceModel() const {
    using namespace FixedModel;
    return IsAnyOf(modelIndex, AgentCar, PoliceCar, TacticalVan, Tank, ArmyTruck, PoliceBoat);
}

bool CVehicle::CanPassengersPanic() const {
    return !IsAnyOf(modelIndex, FixedModel::Ambulance, FixedModel::CityTaxi, FixedModel::MissionTaxi);
}

bool CVehicle::HasDriverOnly() const {
    const CVehicleModelInfo* info = CModelInfoStore::GetVehicle(modelIndex);
    return driver && numPassengers == 0 && !IsWrecked() && info != nullptr &&
           info->vehicleClass != eVehicleClass::Ignore;
}

bool CVehicle::HasClosedRoof() const {
    // Extra 0 in either slot closes an optional roof. Extras 1 and kNoExtra therefore mean an open
    // one, since kNoExtra is 255 and not 0.
    return !handling->Has(HandlingFlag::OptionalRoof) || extraComponent1 == 0 || extraComponent2 == 0;
}

bool CVehicle::CanPedsOpenDoors() const {
    using enum eDoorLock;
    return !IsAnyOf(doorLock, Locked, LockedWithPlayerIn, LockedUntilLeft, LockedButWeak);
}

bool CVehicle::IsUnlocked() const {
    // LockedButWeak passes here although CanPedsOpenDoors refuses it, so neither test can replace
    // the other.
    return IsAnyOf(doorLock, eDoorLock::None, eDoorLock::Unlocked, eDoorLock::LockedButWeak);
}

float CVehicle::GetHeightAboveRoad() const {
    // The box is relative to the origin, so a lowest point at -0.8 puts the origin 0.8 above the
    // road.
    return -GetColModel().boundingBox.min.z;
}

bool CVehicle::IsOverturned() const {
    // Within about 26 degrees of fully upside down.
    return GetUp().z <= -0.9f;
}

bool CVehicle::IsLyingOnSide() const {
    // The absolute value accepts either side, with the sideways axis within about 37 degrees of
    // vertical.
    return std::abs(GetRight().z) >= 0.8f;
}

bool CVehicle::IsAtRest(bool ignoreMoveSpeed) const {
    const float fastestTurn = std::max({std::abs(turnSpeed.x), std::abs(turnSpeed.y), std::abs(turnSpeed.z)});
    // Flat on its side, even a boat must be nearly still, and ignoreMoveSpeed has no effect. In
    // any other attitude a boat counts as at rest at once. The squared limit is a speed of about
    // 0.07 units per time step.
    if (std::abs(GetUp().z) <= kOnSideUp) {
        return moveSpeed.LengthSquared() < kRestSpeedSquared && fastestTurn < kRestTurnSpeed;
    }
    return IsBoat() ||
           ((ignoreMoveSpeed || moveSpeed.LengthSquared() <= kRestSpeedSquared) && fastestTurn <= kRestTurnSpeed);
}

bool CVehicle::IsUprightAndNearlyStill() const {
    // Both limits are 0.2 squared. A bike skips the tilt test, so one lying flat still passes.
    return (IsBike() || std::abs(GetUp().z) > kOnSideUp) && moveSpeed.LengthSquared() <= 0.04f &&
           turnSpeed.LengthSquared() <= 0.04f;
}

bool CVehicle::IsUprightAndMovingModerately() const {
    const float speedSquared = moveSpeed.LengthSquared();
    // The band is about 0.32 to 0.71 units per time step, and the tilt may reach about 72 degrees.
    return GetUp().z >= 0.3f && speedSquared >= 0.1f && speedSquared <= 0.5f;
}

bool CVehicle::IsMovingWithFrontSeatFree() const {
    return !passengers[0] && moveSpeed.LengthSquared() >= 0.07f;
}

bool CVehicle::IsPointInsideBounds(const CVector& point, float margin) const {
    // The point is taken into the vehicle's own axes first, because the box is aligned to those
    // and not to the world.
    return GetColModel().boundingBox.Overlaps(matrix.InverseTransformPoint(point), margin);
}

bool CVehicle::IsSpaceAheadClear() {
    constexpr float kClearance = 3.0f;
    const CVector ahead = GetPosition() + GetForward() * (GetColModel().boundingBox.Size().y / 2.0f + kClearance);
    CCollisionContact contact;
    CEntity* hit = nullptr;
    // The line runs inwards from ahead, so meeting this vehicle first means that nothing stands
    // between. With a box 5 units long it starts 5.5 units from the position.
    return !CWorldGrid::FindFirstHitOnLine(ahead, GetPosition(), contact, hit, {.buildings = true, .vehicles = true}) ||
           hit == this;
}

bool CVehicle::IsRemovable() const {
    // A mission ped holds the vehicle wherever he is in his states; any other ped does so unless
    // he is seated or dead. Empty seats hold nothing.
    const auto isKept = [](const CPed* ped) {
        return ped != nullptr &&
               (!ped->IsNotMissionPed() || !IsAnyOf(ped->state, ePedState::InVehicle, ePedState::Dead));
    };
    return numGettingIn == 0 && doorsGettingOut == 0 && !isKept(driver) &&
           std::none_of(passengers.begin(), passengers.end(), isKept) &&
           !IsAnyOf(creationType, eVehicleCreationType::Mission, eVehicleCreationType::Permanent);
}

bool CVehicle::IsPresentInWorld(const CVehicle* vehicle) {
    // The handle is checked before the pointer is followed. Planes count as present even without
    // sector links.
    return CPools::GetVehicleHandle(vehicle) >= 0 &&
           (vehicle->vehicleType == eVehicleType::Plane || !vehicle->sectorLinks.IsEmpty());
}

void CVehicle::SetIsPursuer(bool pursuer) {
    // Only a real change moves the count, so repeating a call does not count the vehicle twice.
    if (pursuer != vehicleFlags.Test(VehicleFlag::Pursuer)) {
        vehicleFlags.Set(VehicleFlag::Pursuer, pursuer);
        CTrafficManager::numPursuers += pursuer ? 1 : -1;
    }
}

void CVehicle::UpdateBombTimer() {
    constexpr float kFuseMsPerStep = 16.666666f;
    constexpr int kTickMs = 512;
    if (bombTimer == 0) {
        return;
    }
    const int before = bombTimer;
    // Saturation stops the fuse at exactly 0 when a step is longer than what is left, so the test
    // below cannot be jumped over.
    bombTimer = SaturatingCast<uint16_t>(before - SaturatingCast<uint16_t>(CFrameTimer::timeStep * kFuseMsPerStep));
    // A tick sounds when the time left crosses a multiple of 512 ms: from 1030 to 1014 the
    // quotient drops from 2 to 1.
    if (IsCar() && AsCar()->bombType == eBombType::TimerArmed && before / kTickMs != bombTimer / kTickMs) {
        CSoundFrontEnd::AddEntityEvent(audioHandle, eSoundEvent::BombTick);
    }
    if (bombTimer == 0) {
        BlowUp(bombCulprit);
    }
}

void CVehicle::UpdateAlarmTimer() {
    // An armed alarm is waiting, not running. Counting its marker down would turn it into a
    // sounding alarm of about 65 seconds.
    if (alarmTimer == 0 || alarmTimer == kAlarmArmed) {
        return;
    }
    const uint32_t elapsed = CFrameTimer::TimeStepMs();
    // Comparing before subtracting keeps a long frame from wrapping the unsigned timer round to a
    // large value.
    if (alarmTimer < elapsed) {
        alarmTimer = 0;
        hornState = 0;
    } else {
        alarmTimer = static_cast<uint16_t>(alarmTimer - elapsed);
    }
}

void CVehicle::UpdateFade() {
    // These are steps per call, not per unit of time: fading out from 255 takes 32 calls and
    // fading in from 0 takes 16. Saturation holds the alpha at either end.
    const int change = vehicleFlags.Test(VehicleFlag::FadingOut) ? -8 : 16;
    CRenderVisibility::SetGroupAlpha(renderObject,
                                     SaturatingCast<uint8_t>(CRenderVisibility::GetGroupAlpha(renderObject) + change));
}
