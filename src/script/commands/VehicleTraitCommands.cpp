// A vehicle's own switches, its model class, its gun, and a push that a ped gives it.

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/Ped.h"
#include "render/renderer/RenderVisibility.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Topics.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Boat.h"
#include "vehicles/automobile/Automobile.h"

namespace {

/// The cannon fires at most once in this many milliseconds of game time.
constexpr uint32_t kCannonIntervalMs = 150;
// Each shot loads a fresh slot with this many rounds, so the number is not a supply that runs down
// from one shot to the next.
constexpr int32_t kCannonRounds = 5000;
/// Below the nose, in the vehicle's own frame.
constexpr CVector kCannonMuzzle{0.0f, 4.8f, -1.3f};
constexpr CVector2D kCannonFlashDirection{0.0f, 0.1f};
constexpr float kCannonFlashSize = 0.025f;
/// A ped leaning on a vehicle presses it down by this much of its own weight, and by up to the extra more.
constexpr float kPushBase = 0.8f;
constexpr float kPushExtra = 0.4f;

void FireVehicleCannon(CVehicle& vehicle) {
    // A gap of exactly 150 ms is still refused, and 151 fires. A refused call returns before the
    // time is stored, so calling every frame does not push the next shot back.
    if (CFrameTimer::gameTime - vehicle.timeLastFired <= kCannonIntervalMs) {
        return;
    }
    // The cannon exists only for this call; the vehicle itself keeps nothing but the time of the
    // shot.
    CWeaponSlot cannon;
    cannon.Init(WeaponType::HeliCannon, kCannonRounds);
    // The muzzle is turned from the vehicle's frame into world space, then moved ahead by one step
    // of travel so that shot and flash keep up with a moving vehicle.
    const CVector muzzle = vehicle.matrix.TransformPoint(kCannonMuzzle) + vehicle.moveSpeed * CFrameTimer::timeStep;
    cannon.FireInstantHit(&vehicle, muzzle);
    AddGunfireParticle(&vehicle, muzzle, kCannonFlashDirection, kCannonFlashSize);
    CSoundFrontEnd::AddEntityEvent(vehicle.audioHandle, eSoundEvent::WeaponFired);
    vehicle.timeLastFired = CFrameTimer::gameTime;
}

void PushVehicleByPed(CVehicle& vehicle, CPed& ped) {
    // Negative because the force points down the z axis. With a random value of 0.5 the factor is
    // 0.8 + 0.2 = 1.0, so a ped of mass 70 presses with -70.
    const float press = -(kPushBase + kPushExtra * Random_Float()) * ped.mass;
    CVector offset = ped.GetPosition() - vehicle.GetPosition();
    // Dropping the height difference leaves only the horizontal distance as the lever, so the
    // vehicle dips towards the side where the ped stands.
    offset.z = 0.0f;
    vehicle.AddTurnForceAtPoint({0.0f, 0.0f, press}, offset);
    CSoundFrontEnd::AddEntityEvent(vehicle.audioHandle, eSoundEvent::SuspensionCreak);
}

// The owner is cleared together with the type, so no reference to whoever planted the bomb
// outlives it. Without a bomb the owner field is left as it is.
void RemoveVehicleBomb(CAutomobile& car) {
    if (car.bombType != eBombType::None) {
        car.bombType = eBombType::None;
        car.bombOwner = nullptr;
    }
}

// Both alpha settings of the render object receive the same value; changing only one would let
// them disagree.
void SetVehicleAlpha(CVehicle& vehicle, int32_t alpha) {
    CRenderVisibility::SetGroupAlpha(vehicle.renderObject, alpha);
    CRenderVisibility::SetAlpha(vehicle.renderObject, alpha);
}

// Both ends are included, and the test looks at nothing but the model index, so it relies on the
// models of a class having consecutive numbers.
template <int First, int Last>
bool IsVehicleModelIn(CVehicle& vehicle) {
    return vehicle.modelIndex >= First && vehicle.modelIndex <= Last;
}

} // namespace

void AddVehicleTraitCommands(ScriptCommandTable& table) {
    // The script says whether tyres can burst while the flag says that they are proof against it,
    // hence the negation.
    table.Add(1348, "SetVehicleTyresCanBurst",
              [](CVehicle& vehicle, bool on) { vehicle.stateFlags.Set(VehicleStateFlag::TyresProof, !on); });
    // This only sets the flag; the command has no operand to clear it again.
    table.Add(1385, "SetVehicleCrashing", [](CAutomobile& car) { car.autoFlags.Set(AutoFlag::Crashing); });
    table.Add(1433, "SetVehicleAlpha", SetVehicleAlpha);
    table.Add(1440, "RemoveVehicleBomb", RemoveVehicleBomb);
    // This switch belongs to the script engine as a whole and not to one vehicle, so it takes no
    // vehicle operand.
    table.Add(1399, "SetHornJumpModels", [](bool on) { CScriptEngine::hornJumpModelsOn = on; });

    table.Add(1350, "FireVehicleCannon", FireVehicleCannon);
    table.Add(1486, "PushVehicleByPed", PushVehicleByPed);

    table.Add(1456, "IsVehicleModelInRange130", IsVehicleModelIn<FixedModel::FirstCar, FixedModel::LastCar>);
    table.Add(1457, "IsVehicleModelInRange202", IsVehicleModelIn<FixedModel::FirstBike, FixedModel::LastBike>);
    table.Add(1458, "IsVehicleModel200Or201", IsVehicleModelIn<FixedModel::Airliner, FixedModel::PropellerPlane>);
    table.Add(1459, "IsVehicleModel198Or199", IsVehicleModelIn<FixedModel::CivilianHeli, FixedModel::PoliceHeli>);
    table.Add(1483, "IsBoatFloating", [](CBoat& boat) { return boat.waterFlags.Test(BoatWaterFlag::Floating); });
    table.Add(1484, "IsVehicleFlags3Bit4Set",
              [](CVehicle& vehicle) { return vehicle.vehicleFlags.Test(VehicleFlag::BeingTakenOver); });
}
