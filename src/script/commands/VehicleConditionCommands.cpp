// A vehicle's state as the script tests and sets it: its model and kind, how it lies, its alarm, locks, colours,
// weight, bomb, passengers and what can harm it.

#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/ScriptQueries.h"
#include "script/commands/Topics.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/HandlingData.h"
#include "vehicles/automobile/Automobile.h"
#include "world/Pools.h"

namespace {

/// The z of the up vector at which a vehicle counts as lying on its roof.
constexpr float kUpsideDownUpZ = -0.97f;
/// The script's heavy vehicles weigh this many times what their handling says.
constexpr float kHeavyMassFactor = 3.0f;
constexpr float kHeavyTurnMassFactor = 5.0f;
/// The bomb type takes the low three bits of the operand.
constexpr int32_t kBombTypeMask = 7;

void SetVehicleHeavy(CVehicle& vehicle, bool heavy) {
    vehicle.physicsFlags.Set(PhysicsFlag::Heavy, heavy);
    if (vehicle.handling == nullptr) {
        return;
    }
    vehicle.mass = vehicle.handling->GetMass() * (heavy ? kHeavyMassFactor : 1.0f);
    vehicle.turnMass = vehicle.handling->GetTurnMass() * (heavy ? kHeavyTurnMassFactor : 1.0f);
}

void ExplodeVehicle(CVehicle& vehicle) {
    vehicle.vehicleFlags.Set(VehicleFlag::CanBeDamaged);
    vehicle.BlowUp(nullptr);
}

void ArmVehicleBomb(CWheeledVehicle& vehicle, int32_t type) {
    vehicle.bombType = static_cast<eBombType>(type & kBombTypeMask);
    vehicle.bombOwner = GetCurrentPlayerPed();
}

bool IsVehicleTaxi(CVehicle& vehicle) {
    const int32_t model = vehicle.modelIndex;
    return model == FixedModel::CityTaxi || model == FixedModel::MissionTaxi || model == FixedModel::PrivateTaxi;
}

/// The entity's five protections, in the script's order.
void SetProofs(CPhysical& entity, bool bullets, bool fire, bool explosions, bool collisions, bool melee) {
    entity.flags.Set(EntityFlag::BulletProof, bullets);
    entity.flags.Set(EntityFlag::FireProof, fire);
    entity.flags.Set(EntityFlag::ExplosionProof, explosions);
    entity.flags.Set(EntityFlag::CollisionProof, collisions);
    entity.flags.Set(EntityFlag::MeleeProof, melee);
}

void AddUpsideDownWatch(CVehicle& vehicle) {
    CScriptEngine::AddUpsideDownCar(CPools::GetVehicleHandle(&vehicle));
}

} // namespace

void AddVehicleConditionCommands(ScriptCommandTable& table) {
    table.Add(316, "IsVehicleModel", [](CVehicle& vehicle, int32_t model) { return vehicle.modelIndex == model; });
    table.Add(666, "IsVehicleTaxi", IsVehicleTaxi);
    table.Add(673, "IsVehicleBoat",
              [](CVehicle& vehicle) { return vehicle.GetHandlingClass() == eHandlingClass::Boat; });

    table.Add(404, "IsVehicleUpsideDownLong", CScriptEngine::IsCarUpsideDownLong);
    table.Add(405, "AddUpsideDownWatch", AddUpsideDownWatch);
    table.Add(406, "RemoveUpsideDownWatch", CScriptEngine::RemoveUpsideDownCar);
    table.Add(505, "IsVehicleUpsideDown", [](CVehicle& vehicle) { return vehicle.GetUp().z <= kUpsideDownUpZ; });
    table.Add(530, "IsVehicleUpright", [](CVehicle& vehicle) { return vehicle.GetUp().z >= 0.0f; });
    table.Add(454, "IsVehicleStopped", [](CVehicle& vehicle) { return IsVehicleStill(vehicle); });
    table.Add(504, "IsVehicleUntouched", [](CVehicle& vehicle) { return vehicle.numTouched == 0; });

    table.Add(332, "ArmVehicleAlarm", [](CVehicle& vehicle) { vehicle.alarmTimer = CVehicle::kAlarmArmed; });
    table.Add(527, "LockVehicleDoors", [](CVehicle& vehicle, eDoorLock lock) { vehicle.doorLock = lock; });
    table.Add(528, "ExplodeVehicle", ExplodeVehicle);
    table.Add(497, "SetVehicleHeavy", SetVehicleHeavy);
    table.Add(558, "CHANGE_CAR_COLOUR", [](CVehicle& vehicle, uint8_t colour1, uint8_t colour2) {
        vehicle.primaryColour = colour1;
        vehicle.secondaryColour = colour2;
    });
    table.Add(539, "SetTaxiLight", [](CAutomobile& car, bool on) { car.SetRoofSignLight(on); });
    // Resprayable means that a respray garage may change the colours.
    table.Add(665, "SetVehicleResprayable",
              [](CAutomobile& car, bool on) { car.autoFlags.Set(AutoFlag::KeepsPaint, !on); });

    table.Add(549, "IsVehicleBombFitted", [](CWheeledVehicle& vehicle) { return vehicle.bombType != eBombType::None; });
    table.Add(557, "IsVehicleBombType",
              [](CWheeledVehicle& vehicle, int32_t type) { return static_cast<int32_t>(vehicle.bombType) == type; });
    table.Add(583, "ArmVehicleBomb", ArmVehicleBomb);

    table.Add(494, "GetNumberOfPassengers", [](CVehicle& vehicle, int32_t& count) { count = vehicle.numPassengers; });
    table.Add(495, "GetMaximumPassengers", [](CVehicle& vehicle, int32_t& count) { count = vehicle.maxPassengers; });

    table.Add(687, "SetVehicleOnlyDamagedByPlayer",
              [](CVehicle& vehicle, bool on) { vehicle.flags.Set(EntityFlag::OnlyDamagedByPlayer, on); });
    table.Add(689, "SetVehicleProofs",
              [](CVehicle& vehicle, bool bullets, bool fire, bool explosions, bool collisions, bool melee) {
                  SetProofs(vehicle, bullets, fire, explosions, collisions, melee);
              });
    table.Add(686, "SetPedOnlyDamagedByPlayer",
              [](CPed& ped, bool on) { ped.flags.Set(EntityFlag::OnlyDamagedByPlayer, on); });
    table.Add(688, "SetPedProofs",
              [](CPed& ped, bool bullets, bool fire, bool explosions, bool collisions, bool melee) {
                  SetProofs(ped, bullets, fire, explosions, collisions, melee);
              });
}
