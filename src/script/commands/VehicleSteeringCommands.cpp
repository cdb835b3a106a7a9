// Orders for a vehicle's computer driver, and the switches of its steering.

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "peds/player/PlayerInfo.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "traffic/DrivingAI.h"
#include "vehicles/automobile/Automobile.h"

namespace {

/// The script's headings are measured from the y axis, the car's from the x axis.
constexpr float kScriptHeadingOffsetDegrees = 90.0f;

void SetDrivingFlag(CVehicle& vehicle, DrivingFlag flag, bool on) {
    vehicle.drivingAI.flags.Set(flag, on);
}

// The end is kept as an absolute game time, not as time remaining: 2000 ms given at game time
// 10000 ends at 12000. A second call overwrites both the action and its end, so orders do not
// queue.
void SetTempAction(CVehicle& vehicle, uint8_t action, uint32_t durationMs) {
    vehicle.drivingAI.tempAction = static_cast<eTempAction>(action);
    vehicle.drivingAI.tempActionEndTime = CFrameTimer::gameTime + durationMs;
}

/// Into 0 to 2 pi by one turn either way; a full turn itself stays.
void SetVehicleTargetHeading(CAutomobile& car, float degrees) {
    // Script heading 90 lies on the car's zero, and 180 becomes a quarter turn. Heading 0 gives
    // -90 degrees, which the branch below lifts to 270.
    float heading = DegToRad(degrees - kScriptHeadingOffsetDegrees);
    if (heading < 0.0f) {
        // One turn brings the result into range for script headings from -270 to 810 degrees; the
        // correction is not repeated for values beyond that.
        heading += kTwoPi;
    } else if (heading > kTwoPi) {
        heading -= kTwoPi;
    }
    car.SetTargetHeading(heading);
}

// The speed arrives as an unsigned byte and is handed on as a signed one, so values up to 127 keep
// their meaning.
void SetVehicleMission20Target(CAutomobile& car, uint8_t speed, GroundPoint point) {
    car.SetMission20Target(static_cast<int8_t>(speed), point);
}

// The point comes before the speed here, the reverse of SetVehicleMission20Target, while both car
// methods take the speed first.
void SetVehicleGoToPointMission22(CAutomobile& car, GroundPoint point, uint8_t speed) {
    car.SetMission22Target(static_cast<int8_t>(speed), point);
}

} // namespace

void AddVehicleSteeringCommands(ScriptCommandTable& table) {
    table.Add(1069, "SetVehicleAiFlag",
              [](CVehicle& vehicle, bool on) { SetDrivingFlag(vehicle, DrivingFlag::AvoidMarkedNodes, on); });
    // The switch is inverted: true clears KeepToFirstLane and false sets it, unlike the other flag
    // commands here.
    table.Add(1131, "SetVehicleAiFlag3",
              [](CVehicle& vehicle, bool on) { SetDrivingFlag(vehicle, DrivingFlag::KeepToFirstLane, !on); });
    table.Add(1218, "SetVehicleFlag2Bit5",
              [](CVehicle& vehicle, bool on) { vehicle.stateFlags.Set(VehicleStateFlag::InConvoy, on); });
    table.Add(1252, "SetVehicleFlag2Bit6",
              [](CVehicle& vehicle, bool on) { vehicle.stateFlags.Set(VehicleStateFlag::LevelFlight, on); });
    table.Add(1253, "SetVehicleChaseDistance",
              [](CVehicle& vehicle, uint8_t distance) { vehicle.drivingAI.targetRadius = distance; });
    table.Add(1168, "SetVehicleRouteSeed", [](CVehicle& vehicle, uint16_t seed) { vehicle.routeSeed = seed; });

    // The player's position is read once, when the command runs, so the point passed on is where
    // he stood at that moment.
    table.Add(1109, "SetVehicleRouteToPlayer",
              [](CVehicle& vehicle) { CDrivingAI::SetRouteToPoint(vehicle, GetCurrentPlayerPosition()); });
    table.Add(1124, "SetVehicleOccupantsObjective", CDrivingAI::MakeOccupantsLeave);
    table.Add(1148, "SetVehicleTempAction", SetTempAction);
    table.Add(1191, "SetVehicleMission20Target", SetVehicleMission20Target);
    table.Add(1237, "SetVehicleTargetHeading", SetVehicleTargetHeading);
    table.Add(1238, "ClearVehicleTargetHeading", [](CAutomobile& car) { car.ClearTargetHeading(); });
    table.Add(1239, "SetVehicleGoToPointMission22", SetVehicleGoToPointMission22);
}
