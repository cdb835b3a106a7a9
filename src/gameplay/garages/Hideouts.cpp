// The player's hideouts: cars left inside become records when the door shuts, and cars again before it opens.

#include "gameplay/garages/GarageSystem.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/FrameTimer.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/text/Text.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/Boat.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr ResourceFlags kStoredModelRequest{ResourceFlag::Wanted};
// Used by StoreCarsInside: a car with its centre in the garage is still not recorded if
// IsEntityNotInside reports it at this margin.
constexpr float kStickOutMargin = 1.0f;
constexpr float kFullMessageDoorReach = 5.0f;
constexpr uint32_t kFullMessageGapMs = 18000;
constexpr float kWakeInVehicle = 100.0f;  ///< Squared distance at which a closed hideout wakes for a driver.
constexpr float kWakeOnFoot = 7.84f;      ///< The same on foot: 2.8 units.
// Each closing distance lies beyond the matching wake distance, 15 units against 10 for a driver
// and 3.2 against 2.8 on foot. A player who lingers at the edge therefore doesn't make the door
// open and close in turn.
constexpr float kCloseInVehicle = 225.0f; ///< An open hideout closes beyond 15 units of a driver.
constexpr float kCloseOnFoot = 10.24f;    ///< 3.2 units on foot.
// Squared, so 70 units. Beyond it, a car in the doorway no longer keeps the hideout open.
constexpr float kForgetDistance = 4900.0f;
constexpr float kMaxTraction = 10.0f;

/// Proof bits in stored-flag order.
constexpr std::array<EntityFlag, 5> kProofFlags = {EntityFlag::BulletProof, EntityFlag::FireProof,
                                                   EntityFlag::ExplosionProof, EntityFlag::CollisionProof,
                                                   EntityFlag::MeleeProof};

// The enumerators are bit positions, not masks: position 6 gives 64.
uint32_t Bit(StoredCarFlag flag) {
    return 1u << static_cast<uint32_t>(flag);
}

bool CarriesBomb(const CVehicle& vehicle) {
    const CWheeledVehicle* wheeled = vehicle.AsWheeled();
    return wheeled != nullptr && wheeled->bombType != eBombType::None;
}

// A bomb or mission ownership normally keeps a vehicle out of the records, and StorableInGarage
// overrides both.
bool MayBeStored(const CVehicle& vehicle) {
    return (!CarriesBomb(vehicle) && vehicle.creationType != eVehicleCreationType::Mission) ||
           vehicle.stateFlags.Test(VehicleStateFlag::StorableInGarage);
}

// The entry in progress is cancelled and the grid entry removed while the object still exists. The
// reference is dead on return, so callers must not touch the vehicle again.
void DeleteFromWorld(CVehicle& vehicle) {
    GetCurrentPlayerInfo().CancelVehicleEntry(&vehicle);
    CWorldGrid::RemoveEntity(&vehicle);
    delete &vehicle;
}

// `records` must point to a full row of kCarsPerHideout entries. Gaps are fine, because each entry
// is tested.
int CountFilled(const CStoredCar* records) {
    return static_cast<int>(std::count_if(records, records + CGarageSystem::kCarsPerHideout,
                                          [](const CStoredCar& car) { return !car.IsEmpty(); }));
}

// Returns a vehicle that is not yet in the world grid and belongs to the caller. A model that is
// neither bike nor boat is built as an automobile, so the caller must have checked that it is a
// vehicle at all.
CVehicle* NewVehicleOfModel(int model, eVehicleCreationType creation) {
    if (CModelInfoStore::IsBikeModel(model)) {
        auto* bike = new CBike(model, creation);
        if (bike != nullptr) {
            bike->bikeFlags.Set(BikeFlag::OnStand);
        }
        return bike;
    }
    if (CModelInfoStore::IsBoatModel(model)) {
        return new CBoat(model, creation);
    }
    return new CAutomobile(model, creation);
}

// Both masses are worked out from the handling data, not from the current values, so repeated
// calls don't compound. A handling mass of 1500 gives 4500 when heavy and 1500 again when not.
// Without handling data only the flag changes.
void SetHeavy(CVehicle& vehicle, bool heavy) {
    const float massFactor = heavy ? 3.0f : 1.0f;
    const float turnFactor = heavy ? 5.0f : 1.0f;
    if (heavy) {
        vehicle.physicsFlags.Set(PhysicsFlag::Heavy);
    } else {
        vehicle.physicsFlags.Clear(PhysicsFlag::Heavy);
    }
    if (vehicle.handling != nullptr) {
        vehicle.mass = vehicle.handling->GetMass() * massFactor;
        vehicle.turnMass = vehicle.handling->GetTurnMass() * turnFactor;
    }
}

float FiniteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

} // namespace

// Copies what a rebuilt car needs and leaves the vehicle itself untouched. Health and damage are
// not among the fields, so a car that went in dented is built anew when it comes out.
void CStoredCar::Store(const CVehicle& vehicle) {
    model = vehicle.modelIndex;
    position = vehicle.GetPosition();
    forward = vehicle.GetForward();
    primaryColour = vehicle.primaryColour;
    secondaryColour = vehicle.secondaryColour;
    radioStation = vehicle.radioStation;
    extraComponent1 = vehicle.extraComponent1;
    extraComponent2 = vehicle.extraComponent2;
    // The default for vehicles that are neither car nor bike, such as boats; the branches below
    // replace it.
    tractionScale = 1.0f;
    flags = 0;
    // The array index is the bit number, so FireProof at index 1 is stored as 2. Flags are written
    // to the save as they are, so reordering kProofFlags would give cars in existing saves the
    // wrong proofs.
    for (size_t i = 0; i < kProofFlags.size(); ++i) {
        flags |= vehicle.flags.Test(kProofFlags[i]) ? 1u << i : 0u;
    }
    flags |= vehicle.stateFlags.Test(VehicleStateFlag::TyresProof) ? Bit(StoredCarFlag::TyresProof) : 0u;
    flags |= vehicle.vehicleFlags.Test(VehicleFlag::Armoured) ? Bit(StoredCarFlag::Armoured) : 0u;
    flags |= vehicle.physicsFlags.Test(PhysicsFlag::Heavy) ? Bit(StoredCarFlag::Heavy) : 0u;
    flags |= vehicle.stateFlags.Test(VehicleStateFlag::StorableInGarage) ? Bit(StoredCarFlag::StorableMission) : 0u;
    if (const CAutomobile* car = vehicle.AsCar()) {
        tractionScale = car->tractionScale;
        flags |= car->autoFlags.Test(AutoFlag::KeepsPaint) ? Bit(StoredCarFlag::KeepsPaint) : 0u;
        flags |= car->bombType != eBombType::None ? Bit(StoredCarFlag::CarriesBomb) : 0u;
        flags |= car->autoFlags.Test(AutoFlag::UpsideDownProof) ? Bit(StoredCarFlag::UpsideDownProof) : 0u;
    } else if (const CBike* bike = vehicle.AsBike()) {
        tractionScale = bike->tractionScale;
        flags |= bike->bikeFlags.Test(BikeFlag::KeepsPaint) ? Bit(StoredCarFlag::KeepsPaint) : 0u;
    }
}

// Builds the vehicle but doesn't put it in the world grid or clear the record; RestoreStoredCars
// does both. Null means "not now": the record is unchanged and the call can be repeated.
CVehicle* CStoredCar::Restore() const {
    // The model may not be in memory yet. Each failed attempt asks for it again, and the closed
    // hideout retries on later updates while the player stays near.
    CResourceStreamer::RequestResource(model, kStoredModelRequest);
    if (!CResourceStreamer::IsLoaded(model) || !CVehicle::CanBeBuilt(model)) {
        return nullptr;
    }
    VehicleColourBlock& colours = CVehicleModelInfo::GetColourBlock();
    // The extras are not constructor arguments but wait in the shared colour block, so this has to
    // come before the vehicle is built.
    colours.forcedExtras = {static_cast<int8_t>(extraComponent1), static_cast<int8_t>(extraComponent2)};
    const auto creation =
        HasFlag(StoredCarFlag::StorableMission) ? eVehicleCreationType::Mission : eVehicleCreationType::Random;
    CVehicle* vehicle = NewVehicleOfModel(model, creation);
    if (vehicle == nullptr) {
        return nullptr;
    }
    vehicle->SetPosition(position);
    vehicle->status = EntityStatus::Abandoned;
    vehicle->matrix.forward = forward;
    // Builds the side axis from the heading: forward (0, 1, 0) gives right (1, 0, 0), with up
    // along the world's z axis.
    vehicle->matrix.right = {forward.y, -forward.x, 0.0f};
    vehicle->matrix.up = {0.0f, 0.0f, 1.0f};
    vehicle->ClearDriver();
    vehicle->primaryColour = primaryColour;
    vehicle->secondaryColour = secondaryColour;
    vehicle->radioStation = radioStation;
    vehicle->vehicleFlags.Clear(VehicleFlag::RewardPending);
    // Cleared first so that the record alone decides; the stored flag sets it again further down.
    vehicle->vehicleFlags.Clear(VehicleFlag::Armoured);
    vehicle->vehicleFlags.Set(VehicleFlag::TheftReported);
    vehicle->doorLock = eDoorLock::Unlocked;
    // Such a car is created as a Mission vehicle, which MayBeStored refuses without this flag.
    // Leaving it out would let the car be stored once but not a second time.
    if (HasFlag(StoredCarFlag::StorableMission)) {
        vehicle->stateFlags.Set(VehicleStateFlag::StorableInGarage);
    }
    for (size_t i = 0; i < kProofFlags.size(); ++i) {
        if ((flags >> i & 1u) != 0) {
            vehicle->flags.Set(kProofFlags[i]);
        }
    }
    if (HasFlag(StoredCarFlag::TyresProof)) {
        vehicle->stateFlags.Set(VehicleStateFlag::TyresProof);
    }
    if (HasFlag(StoredCarFlag::Armoured)) {
        vehicle->vehicleFlags.Set(VehicleFlag::Armoured);
    }
    SetHeavy(*vehicle, HasFlag(StoredCarFlag::Heavy));
    if (CBike* bike = vehicle->AsBike()) {
        if (HasFlag(StoredCarFlag::KeepsPaint)) {
            bike->bikeFlags.Set(BikeFlag::KeepsPaint);
        }
        bike->tractionScale = tractionScale;
    } else if (CAutomobile* car = vehicle->AsCar()) {
        if (HasFlag(StoredCarFlag::KeepsPaint)) {
            car->autoFlags.Set(AutoFlag::KeepsPaint);
        }
        // The record has one bit for the bomb and not its type, so whichever type went in comes
        // back as Timer. MayBeStored lets a car with a bomb in only when it is StorableInGarage.
        if (HasFlag(StoredCarFlag::CarriesBomb)) {
            car->bombType = eBombType::Timer;
        }
        if (HasFlag(StoredCarFlag::UpsideDownProof)) {
            car->autoFlags.Set(AutoFlag::UpsideDownProof);
        }
        car->tractionScale = tractionScale;
    }
    return vehicle;
}

// The order and widths must match Read. The fields take 41 bytes, and three zero bytes bring the
// record to 44, a multiple of four.
void CStoredCar::Write(ByteWriter& out) const {
    out.WriteI32(model);
    out.WriteF32(position.x);
    out.WriteF32(position.y);
    out.WriteF32(position.z);
    out.WriteF32(forward.x);
    out.WriteF32(forward.y);
    out.WriteF32(forward.z);
    out.WriteF32(tractionScale);
    out.WriteU32(flags);
    out.WriteU8(primaryColour);
    out.WriteU8(secondaryColour);
    out.WriteU8(radioStation);
    out.WriteU8(extraComponent1);
    out.WriteU8(extraComponent2);
    out.WriteU8(0);
    out.WriteU8(0);
    out.WriteU8(0);
}

// All 44 bytes are consumed before anything is checked, so a rejected record still leaves the
// reader at the start of the next one.
void CStoredCar::Read(ByteReader& in) {
    model = in.ReadI32();
    position.x = in.ReadF32();
    position.y = in.ReadF32();
    position.z = in.ReadF32();
    forward.x = in.ReadF32();
    forward.y = in.ReadF32();
    forward.z = in.ReadF32();
    tractionScale = in.ReadF32();
    flags = in.ReadU32();
    primaryColour = in.ReadU8();
    secondaryColour = in.ReadU8();
    radioStation = in.ReadU8();
    extraComponent1 = in.ReadU8();
    extraComponent2 = in.ReadU8();
    in.Skip(3);
    // Zero skips the lookup because an empty record has no model to find. Any other number must
    // name a known vehicle, or the record is emptied before Restore could try to build it.
    if (model != 0 && CModelInfoStore::GetVehicle(model) == nullptr) {
        Clear();
        return;
    }
    // A save that comes from outside may hold anything: keep the car on the map and its numbers finite.
    position = {std::clamp(FiniteOr(position.x, 0.0f), -CWorldGrid::kHalfExtent, CWorldGrid::kHalfExtent),
                std::clamp(FiniteOr(position.y, 0.0f), -CWorldGrid::kHalfExtent, CWorldGrid::kHalfExtent),
                std::clamp(FiniteOr(position.z, 0.0f), -CWorldGrid::kHalfExtent, CWorldGrid::kHalfExtent)};
    // A direction that can't be normalised becomes (0, 1, 0), because Restore uses it directly as
    // a matrix axis.
    forward = CVector(FiniteOr(forward.x, 0.0f), FiniteOr(forward.y, 1.0f), FiniteOr(forward.z, 0.0f))
                  .NormalisedOr({0.0f, 1.0f, 0.0f});
    // FiniteOr has to run before the clamp, since std::clamp passes NaN through. A stored 250
    // becomes 10, -2 becomes 0 and NaN becomes 1.
    tractionScale = std::clamp(FiniteOr(tractionScale, 1.0f), 0.0f, kMaxTraction);
    for (uint8_t* extra : {&extraComponent1, &extraComponent2}) {
        if (*extra >= CVehicleModelInfo::kMaxExtras) {
            *extra = CVehicle::kNoExtra;
        }
    }
}

// Clears the garage of storable cars, whether or not each one gets a record. A car inside that
// finds no room, or fails the margin test, is deleted like the rest.
void CGarage::StoreCarsInside(CStoredCar* records, int limit) const {
    if (CPools::VehiclePool == nullptr) {
        return;
    }
    const int room = std::min(limit, CGarageSystem::kCarsPerHideout);
    for (CVehicle* vehicle : CFixedPool<CVehicle>::DescendingWalk{*CPools::VehiclePool}) {
        if (!IsPointInside(vehicle->GetPosition())) {
            continue;
        }
        // Tested before MayBeStored, so wrecks of mission vehicles are removed too.
        if (vehicle->IsWrecked()) {
            DeleteFromWorld(*vehicle);
            continue;
        }
        // These vehicles stay in the world behind the closed door.
        if (!MayBeStored(*vehicle)) {
            continue;
        }
        // Records already filled, say by a door that the script opened without restoring them, are kept.
        if (CountFilled(records) < room && !IsEntityNotInside(*vehicle, kStickOutMargin)) {
            // Since the count is below `room`, which is at most kCarsPerHideout, an empty entry
            // must exist and the result can be dereferenced.
            const auto empty = std::find_if(records, records + CGarageSystem::kCarsPerHideout,
                                            [](const CStoredCar& car) { return car.IsEmpty(); });
            empty->Store(*vehicle);
        }
        DeleteFromWorld(*vehicle);
    }
}

// Returns true once no record is left, which includes a hideout that had none. A record is cleared
// only after its car is in the world, so a partial success can be repeated without losing or
// doubling a car.
bool CGarage::RestoreStoredCars(CStoredCar* records) {
    for (int i = 0; i < CGarageSystem::kCarsPerHideout; ++i) {
        CStoredCar& record = records[i];
        if (record.IsEmpty()) {
            continue;
        }
        if (CVehicle* vehicle = record.Restore()) {
            CWorldGrid::AddEntity(vehicle);
            record.Clear();
        }
    }
    return CountFilled(records) == 0;
}

// Shuts the hideout at once, without the check for the player that the gradual closing makes. The
// cars that fit become records before those sticking out are removed.
void CGarage::CloseHideoutNow() {
    if (!IsHideout() || state == eGarageState::Closed) {
        return;
    }
    state = eGarageState::Closed;
    StoreCarsInside(CGarageSystem::storedCars[static_cast<size_t>(HideoutSlot())].data(),
                    CGarageSystem::kCarsPerHideout);
    RemoveCarsStickingOut();
    doorPosition = 0.0f;
    PlaceDoors();
}

namespace {

void UpdateClosedHideout(CGarage& garage, CStoredCar* records, float distance) {
    const CPlayerPed* player = GetCurrentPlayerPed();
    if (player == nullptr) {
        return;
    }
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    // Squared distances: at 6 units the value is 36, which wakes the hideout for a driver but not
    // for a player on foot.
    if (distance >= kWakeOnFoot && (distance >= kWakeInVehicle || vehicle == nullptr)) {
        return;
    }
    // Only a driver is turned away by a full hideout, since he would bring one car too many. On
    // foot the player gets past this and can fetch a car.
    if (vehicle != nullptr && CountFilled(records) >= std::min<int>(garage.capacity, CGarageSystem::kCarsPerHideout)) {
        // The unsigned difference stays right when the millisecond clock wraps round.
        const uint32_t now = CFrameTimer::gameTime;
        if (garage.door1 != nullptr &&
            (vehicle->GetPosition().XY() - garage.door1->GetPosition().XY()).Length() < kFullMessageDoorReach &&
            now - CGarageSystem::lastFullMessageTime > kFullMessageGapMs) {
            CHudRenderer::SetHelpMessage(CText::LookupGlobal("GA_21"), false, false);
            CGarageSystem::lastFullMessageTime = now;
        }
        return;
    }
    // The door stays shut until each record has become a car, so the player doesn't see cars
    // appear. While a model is still loading, the state is left Closed and the next update tries
    // again.
    if (CGarage::RestoreStoredCars(records)) {
        garage.state = eGarageState::Opening;
    }
}

void UpdateOpenHideout(CGarage& garage, float distance) {
    const CVehicle* playerVehicle = GetCurrentPlayerVehicle();
    if ((distance > kCloseInVehicle || (distance > kCloseOnFoot && playerVehicle == nullptr)) &&
        !garage.AnyCarStickingOut()) {
        garage.state = eGarageState::Closing;
    } else if (playerVehicle != nullptr && CPools::VehiclePool != nullptr) {
        // Counts the cars already inside apart from the player's own. With room for two and two
        // parked, the door shuts in front of a third.
        int inside = 0;
        for (CVehicle* vehicle : *CPools::VehiclePool) {
            inside += vehicle != playerVehicle && garage.IsPointInside(vehicle->GetPosition()) ? 1 : 0;
        }
        if (inside >= std::min<int>(garage.capacity, CGarageSystem::kCarsPerHideout)) {
            garage.state = eGarageState::Closing;
        }
    }
    // At this range the doorway no longer has to be clear: cars sticking out are removed instead
    // of blocking the door.
    if (distance > kForgetDistance) {
        garage.state = eGarageState::Closing;
        garage.RemoveCarsStickingOut();
    }
}

void UpdateClosingHideout(CGarage& garage, CStoredCar* records) {
    const bool shut = garage.StepClose(garage.ClosingSpeed());
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    // The cast gives both branches a common type, as CVehicle and CPlayerPed pointers have none of
    // their own.
    const CEntity* player = vehicle != nullptr ? static_cast<const CEntity*>(vehicle) : GetCurrentPlayerPed();
    // Comes before the `shut` branch, so even on the frame the door reaches the ground a player
    // who isn't outside reopens it. Otherwise his own car could be stored and deleted under him.
    if (player != nullptr && !garage.IsEntityOutside(*player, 0.0f)) {
        garage.state = eGarageState::Opening;
    } else if (shut) {
        CGarageSystem::PlayDoorSound(false);
        garage.state = eGarageState::Closed;
        garage.StoreCarsInside(records, CGarageSystem::kCarsPerHideout);
    }
    garage.PlaceDoors();
}

} // namespace

// Call it for hideouts only, because HideoutSlot indexes the records unchecked. The cycle is
// Closed, Opening, Open, Closing: records turn into cars before Closed is left, and cars turn into
// records as it is entered again.
void CGarage::UpdateHideout() {
    CStoredCar* records = CGarageSystem::storedCars[static_cast<size_t>(HideoutSlot())].data();
    // The value is squared, as are the thresholds it is compared with.
    const float distance = SquaredDistanceToRectangle(GetCurrentPlayerPosition());
    switch (state) {
    case eGarageState::Closed:
        UpdateClosedHideout(*this, records, distance);
        break;
    case eGarageState::Open:
        UpdateOpenHideout(*this, distance);
        break;
    case eGarageState::Closing:
        UpdateClosingHideout(*this, records);
        break;
    case eGarageState::Opening:
        StepOpen(OpeningSpeed());
        break;
    default:
        break;
    }
}
