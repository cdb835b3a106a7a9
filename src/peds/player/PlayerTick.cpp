// The player record's step of each frame.

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "frontend/Stats.h"
#include "gameplay/MissionTaxiRide.h"
#include "host/LevelState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/renderer/AttributeZones.h"
#include "render/renderer/Renderer.h"
#include "streaming/ResourceStreamer.h"
#include "traffic/LiftBridge.h"
#include "traffic/RoadGraph.h"
#include "vehicles/automobile/Automobile.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint32_t kStuntGraceMs = 500;
constexpr uint8_t kOwnLevel = 255; ///< Keeps the player's vehicle through every change of level.

/// One kind of stunt: the run under way, the last one that counted, and the best so far.
struct Stunt {
    // The methods are const but write through the references, so the player's own runs and records
    // change.
    void Extend(const CVehicle& vehicle, float graceRecovery) const {
        const uint32_t stepMs = CFrameTimer::TimeStepMs();
        run.time += stepMs;
        run.distance += vehicle.distanceMoved;
        // Clean riding wins back used grace: with 100 ms used, a recovery of 0.2 and a step of 20
        // ms, 96 remain. The result can drop below 0, where the saturating cast holds it at 0.
        grace = SaturatingCast<uint32_t>(static_cast<float>(grace) - graceRecovery * static_cast<float>(stepMs));
    }

    void End() const {
        // A run that is too short leaves the last run and the records alone, but is cleared all
        // the same.
        if (run.time >= shortestMs) {
            last = run;
            // Whole seconds: 3900 ms count as 3. The best time and the best distance are kept
            // apart and may come from different runs.
            best.seconds = std::max(best.seconds, static_cast<int32_t>(run.time / 1000));
            best.distance = std::max(best.distance, run.distance);
        }
        run = {};
        grace = 0;
    }

    /// A short break does not end the run.
    void Interrupt() const {
        // Breaks add up across a run: in steps of 20 ms, 25 frames are forgiven and the next one
        // ends it. With no run under way this goes to End, which also clears the grace.
        if (run.time != 0 && grace < kStuntGraceMs) {
            grace += CFrameTimer::TimeStepMs();
        } else {
            End();
        }
    }

    StuntRun& run;
    StuntRun& last;
    StuntRecord& best;
    uint32_t& grace;
    uint32_t shortestMs = 0;
};

/// Both wheels of a pair hang free: their springs are fully out.
bool IsOff(const CWheeledVehicle& vehicle, int firstLine) {
    return vehicle.springRatio[firstLine] == 1.0f && vehicle.springRatio[firstLine + 1] == 1.0f;
}

// The front wheels decide first. With them up the bike is in a wheelie, or in the air when the
// rear is up as well; with them down a wheelie ends, and a stoppie is looked at once no wheelie is
// left to end. Both kinds share one grace counter.
void UpdateBikeStunts(PlayerStunts& stunts, const CWheeledVehicle& bike) {
    const Stunt wheelie{stunts.wheelie, stunts.lastWheelie, gStats.wheelie, stunts.grace, 3000};
    const Stunt stoppie{stunts.stoppie, stunts.lastStoppie, gStats.stoppie, stunts.grace, 2000};
    const bool hit = bike.damageImpulse != 0.0f;
    // After a hit, one rear spring fully out is enough to count the rear as off the ground.
    const bool rearOff = bike.springRatio[2] >= 1.0f && (bike.springRatio[3] >= 1.0f || hit);
    if (IsOff(bike, 0)) {
        if (rearOff) {
            // In the air the wheelie is on hold, so a short hop does not end it.
            wheelie.Interrupt();
        } else {
            wheelie.Extend(bike, 0.2f);
        }
    } else if (stunts.wheelie.time != 0) {
        wheelie.End();
    } else if (IsOff(bike, 2) && !hit) {
        stoppie.Extend(bike, 0.2f);
    } else {
        stoppie.Interrupt();
    }
}

void UpdateCarStunts(PlayerStunts& stunts, const CWheeledVehicle& car) {
    const Stunt twoWheels{stunts.twoWheels, stunts.lastTwoWheels, gStats.twoWheels, stunts.grace, 2000};
    // Counts while fewer than three wheels touch the ground, so driving on two wheels adds to it
    // too.
    stunts.airTime = car.wheelsOnGround < 3 ? stunts.airTime + CFrameTimer::TimeStepMs() : 0;
    const bool rightOff = IsOff(car, CarWheel::FrontRight);
    const bool leftDown = car.springRatio[CarWheel::FrontLeft] < 1.0f && car.springRatio[CarWheel::RearLeft] < 1.0f;
    // The run grows while the right pair is up, both left wheels are down and nothing has hit the
    // car. Other frames with a pair up use the grace, and with neither pair up the run ends.
    if (rightOff && leftDown && car.damageImpulse == 0.0f) {
        twoWheels.Extend(car, 0.5f);
    } else if (rightOff || IsOff(car, CarWheel::FrontLeft)) {
        twoWheels.Interrupt();
    } else {
        twoWheels.End();
    }
}

void UpdateStunts(PlayerStunts& stunts, const CVehicle* vehicle) {
    const bool inCar = vehicle != nullptr && vehicle->IsCar();
    const bool onBike = vehicle != nullptr && vehicle->IsBike();
    if (inCar) {
        UpdateCarStunts(stunts, *vehicle->AsWheeled());
    } else {
        // Leaving the vehicle drops a run without counting it, as End is not called.
        stunts.twoWheels.time = 0;
        stunts.airTime = 0;
    }
    if (onBike) {
        UpdateBikeStunts(stunts, *vehicle->AsWheeled());
    } else {
        stunts.wheelie.time = 0;
        stunts.stoppie.time = 0;
    }
    if (!inCar && !onBike) {
        stunts.grace = 0;
    }
}

void CountUpMoney(CPlayerInfo& player) {
    constexpr struct {
        // From a gap of 1500 the display moves by 123 a frame until the gap is 1000 or less, then
        // by 42, and by 1 from 50 down. Each step is smaller than the gap it needs, so the display
        // cannot overshoot.
        int64_t above, step;
    } kSteps[] = {{100'000, 12'345}, {10'000, 1234}, {1000, 123}, {50, 42}, {0, 1}};
    // Worked out in 64 bits, because the difference of two 32-bit amounts can overflow.
    const int64_t gap = int64_t{player.money} - player.displayedMoney;
    for (const auto& row : kSteps) {
        if (std::abs(gap) > row.above) {
            player.displayedMoney = static_cast<int32_t>(player.displayedMoney + (gap > 0 ? row.step : -row.step));
            return;
        }
    }
}

void UpdateDensityFactor(CPlayerInfo& player) {
    if (CFrameTimer::frameCounter % 16 == 0) {
        player.densityFactor = CRoadGraph::LocalFactor(player.GetPosition());
    }
    // This runs in each frame, so between measurements the factor closes in on 1: a measured 1.4
    // is stored as 1.24 and becomes 1.144 in the next frame. A measured 2.0 would give 1.6 and is
    // held at 1.45.
    player.densityFactor = std::clamp(0.6f * (player.densityFactor - 1.0f) + 1.0f, 0.5f, 1.45f);
}

void EnterVehicle(CPlayerInfo& player) {
    CPlayerPed& ped = *player.ped;
    // The boat he stands on comes before any other vehicle. Even when it is wrecked or has tipped
    // too far to be taken, the search ends here.
    if (CVehicle* deck = player.VehicleUnderfoot(); deck != nullptr && deck->IsBoat()) {
        ped.pedFlags.Set(PedFlag::OnBoat);
        if (!deck->IsWrecked() && deck->GetUp().z > 0.3f) {
            ped.SetSeekEmptyVehicle(deck);
        }
        return;
    }
    CVehicle* vehicle = player.ChooseVehicleToEnter();
    if (vehicle == nullptr) {
        return;
    }
    // Comes before the test for fighting, so a target or an attack does not keep him off a train.
    if (vehicle->status == EntityStatus::TrainStopped) {
        ped.SetObjectiveWithTarget(ePedObjective::EnterAsPassenger, vehicle);
    } else if (ped.attack.target || IsAnyOf(ped.state, ePedState::Attack, ePedState::AimGun, ePedState::KnockedDown)) {
        return;
    } else if (!vehicle->IsBoat()) {
        vehicle->vehicleFlags.Set(VehicleFlag::PlayerAboutToDrive);
        ped.SetObjectiveWithTarget(ePedObjective::EnterAsDriver, vehicle);
    } else if (!vehicle->driver) {
        // A boat has no door to walk to: he takes it at once, provided that nobody is driving it.
        ped.doorId = eVehicleDoorId::None;
        ped.ArriveAtVehicleDoor(vehicle);
    }
}

void LeaveVehicle(CPlayerPed& ped, CVehicle& vehicle) {
    constexpr float kStepOutSpeed = 0.1f;
    constexpr uint32_t kStopForPassengerMs = 1000;
    // Checked before everything else, so even a slow or stopped vehicle keeps him in while its
    // bridge deck rises or its doors are locked this way.
    if ((vehicle.groundEntity && CLiftBridge::IsDeckModelRising(vehicle.groundEntity->modelIndex)) ||
        vehicle.doorLock == eDoorLock::LockedWithPlayerIn) {
        return;
    }
    // Boats are left at once, at any speed, without the objective that the others use.
    if (vehicle.IsBoat()) {
        ped.StepOutOfVehicle(&vehicle);
        ped.pedFlags.Set(PedFlag::MayClimbAshore);
        return;
    }
    if (IsAnyOf(vehicle.status, EntityStatus::Wrecked, EntityStatus::TrainMoving)) {
        return;
    }
    const bool bailsOut = vehicle.IsBike()
                              ? vehicle.IsMovingWithFrontSeatFree()
                              : vehicle.IsCar() && vehicle.IsDriver(&ped) && vehicle.IsUprightAndMovingModerately();
    // Too fast to step out, and not a case for bailing out. When somebody else drives, the driver
    // is told to wait for a second, and the player gets out on a later use of the button, once the
    // speed is below 0.1.
    if (!bailsOut && vehicle.moveSpeed.LengthSquared() >= Square(kStepOutSpeed)) {
        if (vehicle.status != EntityStatus::Player && !CMissionTaxiRide::IsRideTaxi(vehicle)) {
            vehicle.drivingAI.tempAction = eTempAction::Wait;
            vehicle.drivingAI.tempActionEndTime = CFrameTimer::gameTime + kStopForPassengerMs;
        }
    } else if (!vehicle.physicsFlags.Test(PhysicsFlag::InWater)) {
        ped.SetObjectiveWithTarget(ePedObjective::LeaveVehicle, &vehicle);
    }
}

void ReadEnterButton(CPlayerInfo& player) {
    using enum ePedState;
    CPlayerPed& ped = *player.ped;
    const CPad& pad = CPad::Player();
    CVehicle* vehicle = ped.OccupiedVehicle();
    // Once seated he needs a fresh press, so that a button still held from getting in does not get
    // him straight out again.
    const bool needsPress = vehicle != nullptr && ped.pedFlags.Test(PedFlag::Seated);
    if (!(needsPress ? pad.ExitVehiclePressed() : pad.ExitVehicleHeld()) ||
        IsAnyOf(ped.state, ScopeAim, OtherScopeAim, PhoneCall, PulledOut)) {
        return;
    }
    // In a vehicle that somebody is taking over, a fresh press looks for another; a held one still gets him out.
    const bool mayEnter = vehicle == nullptr || vehicle->vehicleFlags.Test(VehicleFlag::BeingTakenOver);
    if (mayEnter && pad.ExitVehiclePressed()) {
        EnterVehicle(player);
    } else if (vehicle != nullptr && !player.remoteVehicle) {
        LeaveVehicle(ped, *vehicle);
    }
}

void FadeBlack(eFadeDirection direction) {
    gCamera.SetFadeColour(0, 0, 0);
    gCamera.BeginFade(direction, 1.0f);
}

/// The player may be far from where the remote vehicle ended, so his surroundings are loaded behind the fade.
void ReturnCameraToPlayer() {
    gCamera.RestoreWithJumpCut();
    FadeBlack(eFadeDirection::ToPicture);
    // The camera takes its new place before the models in view are asked for, and the loading
    // comes after the request, so that it covers what he will see.
    gCamera.Tick();
    CFrameTimer::StorePreviousTime();
    CRenderer::RequestModelsInView();
    CResourceStreamer::LoadAllRequested(false);
    CFrameTimer::Update();
}

void FinishRemoteControl(CPlayerInfo& player) {
    constexpr uint32_t kFadeAtMs = 1000;
    constexpr uint32_t kEndAtMs = 2000;
    PlayerRemoteEnd& end = player.remoteEnd;
    if (!end.running) {
        return;
    }
    const bool movesCamera = player.IsPlaying() && end.restoresCamera;
    const uint32_t elapsed = CFrameTimer::gameTime - end.startTime;
    // The second half picks out the one frame that crosses the mark, such as from 990 to 1010 ms;
    // without it the fade would start anew in each later frame.
    if (movesCamera && elapsed >= kFadeAtMs && CFrameTimer::previousGameTime - end.startTime < kFadeAtMs) {
        FadeBlack(eFadeDirection::ToColour);
    }
    // Everything below runs once: clearing the running flag makes later calls return at the top.
    if (elapsed <= kEndAtMs) {
        return;
    }
    if (movesCamera) {
        ReturnCameraToPlayer();
    }
    end.running = false;
    if (player.remoteVehicle) {
        // The vehicle is marked for removal and not deleted here; the pointer is dropped along
        // with it.
        player.remoteVehicle->flags.Set(EntityFlag::RemoveFromWorld);
        player.remoteVehicle = nullptr;
    }
    if (CVehicle* vehicle = player.ped != nullptr ? player.ped->OccupiedVehicle() : nullptr) {
        // Control goes back to the vehicle he is sitting in, even when the camera was not moved.
        vehicle->status = EntityStatus::Player;
    }
}

void IgniteIfOverturned(CPlayerInfo& player, CVehicle* vehicle) {
    if (CFrameTimer::frameCounter % 32 != 0) {
        return;
    }
    // One check that finds it upright, moving, in water or gone starts the count again, so the
    // vehicle has to lie there through all of them.
    if (vehicle == nullptr || !(vehicle->IsCar() || vehicle->IsBoat()) || vehicle->GetUp().z >= 0.0f ||
        vehicle->moveSpeed.Length() >= 0.05f || vehicle->physicsFlags.Test(PhysicsFlag::InWater)) {
        player.upsideDownCounter = 0;
        return;
    }
    // Tilted beyond 120 degrees it counts double: 2, 4, 6, 8 passes the limit at the fourth check,
    // against the seventh for a lesser tilt. Checks are 32 frames apart.
    player.upsideDownCounter += vehicle->GetUp().z < -0.5f ? 2 : 1;
    if (player.upsideDownCounter > 6 && vehicle->vehicleFlags.Test(VehicleFlag::CanBeDamaged)) {
        // The minimum keeps a vehicle that is already worse off from gaining health.
        vehicle->health = std::min(vehicle->health, CVehicle::kBurningHealth - 1.0f);
        if (CAutomobile* car = vehicle->AsCar()) {
            car->damageState.SetEngineStatus(EngineStatus::Burning);
            // With the culprit cleared, the fire is laid to nobody.
            car->fireCulprit = nullptr;
        }
    }
}

void TravelIn(CVehicle& vehicle) {
    vehicle.level = kOwnLevel;
    for (CPed* passenger : vehicle.passengers) {
        if (passenger != nullptr) {
            // Passengers have to stay through a change of level as the vehicle does.
            passenger->level = kEveryLevel;
        }
    }
    switch (vehicle.GetHandlingClass()) {
    case eHandlingClass::Car:
        gStats.distanceByCar += vehicle.distanceMoved;
        break;
    case eHandlingClass::Bike:
        gStats.distanceByBike += vehicle.distanceMoved;
        break;
    case eHandlingClass::Boat:
        gStats.distanceByBoat += vehicle.distanceMoved;
        break;
    case eHandlingClass::Plane:
        gStats.distanceFlown += vehicle.distanceMoved;
        break;
    default:
        break;
    }
    if (vehicle.numTouched == 0) {
        CPad::StopVibration(0);
    }
}

/// Whether the player has been keeping out of the police's way, as last checked.
struct Hiding {
    // These outlast a chase: a new one begins with the last results and keeps them until the next
    // check.
    CVector position;
    bool stayedPut = false;
    bool awayFromRoads = false;
} hiding;

void UpdateChaseValue(CPlayerInfo& player) {
    constexpr float kTargets[CWantedState::kMaxWantedLevel] = {31.0f, 62.0f, 125.0f, 250.0f, 500.0f, 1000.0f};
    constexpr uint32_t kHidingCheckMs = 20'000;
    // Level 0 returns early, which keeps the index level - 1 within the table.
    const int level = player.ped->wanted.level;
    if (level == 0) {
        player.chaseValue = 0.0f;
        return;
    }
    // True in the frame that crosses a multiple of 20 seconds: from 19,990 to 20,010 ms the
    // quotient goes from 0 to 1.
    if (CFrameTimer::gameTime / kHidingCheckMs != CFrameTimer::previousGameTime / kHidingCheckMs) {
        const CVector position = player.GetPosition();
        // The right side is complete before the assignment, so the distance is measured from the
        // position of the check before. A negative node means that no road for cars is within 60
        // units.
        hiding = {position, Distance(position, hiding.position) < 10.0f,
                  CRoadGraph::FindNearestNode(position, RoadNetwork::Cars, 60.0f, {.skipSwitchedOff = true}) < 0};
    }
    // Moves a small part of the way to the target of the current level: from 0 at level 1, with a
    // time step of 1, it gains 31 * 0.0001 = 0.0031. The nearer it gets, the slower it grows.
    const float change = CFrameTimer::timeStep * 0.0001f * (kTargets[level - 1] - player.chaseValue);
    // The zones are those at the player, as for the police cars' own pursuit rules.
    const bool hidden = hiding.stayedPut || hiding.awayFromRoads || CAttributeZones::IsPlayerInNoPoliceZone() ||
                        gCurrentArea != kOutdoorArea || CAttributeZones::IsPlayerInPoliceOnFootZone();
    // Hiding stops the value from rising, but not from falling after the wanted level has dropped.
    if (change < 0.0f || !hidden) {
        player.chaseValue += change;
    }
    gStats.bestChaseValue = std::max(gStats.bestChaseValue, player.chaseValue);
}

} // namespace

void CPlayerInfo::Tick() {
    // Before the script has created his ped only the steps that need no ped run.
    CVehicle* vehicle = ped != nullptr ? ped->OccupiedVehicle() : nullptr;
    UpdateStunts(stunts, vehicle);
    CountUpMoney(*this);
    UpdateDensityFactor(*this);
    if (ped != nullptr) {
        ReadEnterButton(*this);
    }
    FinishRemoteControl(*this);
    // Asked again, because the button may just have put him into a vehicle or taken him out of
    // one.
    vehicle = ped != nullptr ? ped->OccupiedVehicle() : nullptr;
    IgniteIfOverturned(*this, vehicle);
    if (vehicle != nullptr) {
        TravelIn(*vehicle);
    } else if (ped != nullptr) {
        gStats.distanceOnFoot += ped->distanceMoved;
    }
    if (ped != nullptr) {
        UpdateChaseValue(*this);
    }
    // The limit comes after the count-up, so both amounts are within it when the step ends.
    money = std::min(money, kMaxMoney);
    displayedMoney = std::min(displayedMoney, kMaxMoney);
}
