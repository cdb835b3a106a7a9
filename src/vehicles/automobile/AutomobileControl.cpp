// A car's step of each frame. The order of its stages matters: most read what an earlier one left.

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Cheats.h"
#include "control/camera/Camera.h"
#include "effects/scenery/WindBlownLitter.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/ScriptEngine.h"
#include "streaming/modelinfo/FixedModels.h"
#include "traffic/RoadGraph.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/automobile/CarControlStep.h"
#include "vehicles/automobile/CarFrames.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCatchUpWantedLevel = 4;
// Loaded into bombTimer once a driver appears in a car with an armed ignition bomb;
// UpdateBombTimer runs later in the same step unless it ends early.
constexpr uint16_t kIgnitionFuseMs = 1000;
constexpr float kWorldEdge = 1950.0f;
constexpr float kParkingSpeed = 0.005f;

// Clears the marks that hold for one step only. UpdateControl tests WarnedPeds and OnMovingGround
// further on, and what it finds there must have been set during this step.
void BeginStep(CAutomobile& car) {
    if (gCamera.m_wideScreenOn) {
        car.EndEmergencyDuty();
    }
    // The timer runs only while an action is pending, because the first test guards the decrement.
    // With a timer of 3 the action is dropped on the third step.
    if (car.pendingAction >= 0 && --car.pendingActionTimer == 0) {
        car.pendingAction = -1;
    }
    car.vehicleFlags.Clear(VehicleFlag::WarnedPeds);
    car.burnoutInput = false;
    car.autoFlags.Clear(AutoFlag::OnSlipperyGround);
    car.stateFlags.Clear(VehicleStateFlag::OnMovingGround);
}

// Chasers are helped only while the player is wanted at level 4 or more and moves faster than 0.3.
// A player at 0.45 with the chaser at 0.2 gives StrongBoost, as does a gap above 50; a player at
// 0.35 with the chaser 20 away gives Boost.
CatchUp DecideCatchUp(const CAutomobile& car) {
    const CPlayerPed* player = GetCurrentPlayerPed();
    if (IsChaseMission(car.drivingAI.mission) && player != nullptr && player->wanted.level >= kCatchUpWantedLevel &&
        GetCurrentPlayerVehicle() != &car) {
        const float playerSpeed = GetCurrentPlayerVelocity().Length();
        if (playerSpeed > 0.3f) {
            const bool farBehind = (playerSpeed > 0.4f && car.moveSpeed.Length() < 0.3f) ||
                                   Distance(car.GetPosition(), GetCurrentPlayerPosition()) > 50.0f;
            return farBehind ? CatchUp::StrongBoost : CatchUp::Boost;
        }
    }
    // Also reached by a chaser whose player is slow, so such a car ends with None unless it is a
    // toy.
    const bool loneToy = car.modelIndex == FixedModel::ToyCar && car.status != EntityStatus::RemoteControlled;
    return loneToy ? CatchUp::Boost : CatchUp::None;
}

bool ListensForAlarms(const CAutomobile& car) {
    return IsAnyOf(car.modelIndex, FixedModel::AgentCar, FixedModel::PoliceCar, FixedModel::TacticalVan,
                   FixedModel::CashVan, FixedModel::Tank, FixedModel::ArmyTruck) &&
           !IsAnyOf(car.status, EntityStatus::Player, EntityStatus::Abandoned, EntityStatus::Wrecked,
                    EntityStatus::RemoteControlled, EntityStatus::PlayerDisabled);
}

void UpdateOccupants(CAutomobile& car) {
    const bool hasDriver = car.driver != nullptr;
    // HadDriver still holds the answer of the previous step here, so the fuse starts only on the
    // step in which a driver appears. Setting the flag before this test would keep the bomb from
    // ever starting.
    if (hasDriver && !car.autoFlags.Test(AutoFlag::HadDriver) && car.bombType == eBombType::IgnitionArmed) {
        car.bombTimer = kIgnitionFuseMs;
        car.bombCulprit = car.bombOwner;
        CSoundFrontEnd::AddEntityEvent(car.audioHandle, eSoundEvent::IgnitionBombStarted);
    }
    car.autoFlags.Set(AutoFlag::HadDriver, hasDriver);

    if (car.IsOverturned() && car.IsUprightAndNearlyStill()) {
        car.ForEachOccupant([&car](CPed& ped) {
            if (!ped.IsPlayer() && !ped.pedFlags.Test(PedFlag::StaysWhenJacked)) {
                ped.SetObjectiveWithTarget(ePedObjective::LeaveVehicle, &car);
            }
        });
    }
}

// Runs again each step, so a car gets its designed centre back as soon as the boost or cheat ends.
// The two lowering cases write z alone and leave x and y as they were.
void PlaceCentreOfMass(CAutomobile& car, CatchUp catchUp) {
    const CVector& designed = car.handling->centreOfMass;
    if (CCheats::strongGripOn || catchUp != CatchUp::None) {
        car.centreOfMass.z = car.suspensionTravel[0] * 0.3f - car.heightAboveRoad;
    } else if (car.handling->Has(HandlingFlag::AiLowersCentreOfMass) && car.status == EntityStatus::Physics) {
        // Two fifths of the way down to the bottom of the collision box: a designed z of -0.1 over
        // a box bottom of -0.6 gives -0.3.
        car.centreOfMass.z = Lerp(designed.z, car.GetActiveColModel().boundingBox.min.z, 0.4f);
    } else {
        car.centreOfMass = designed;
    }
}

void LookForPlaceToStop(CAutomobile& car) {
    // The seed spreads the search over the frames: a given car gets past this test on one frame in
    // 16, and cars with different seeds tend to probe on different frames.
    if (!car.stateFlags.Test(VehicleStateFlag::SeeksPlaceToStop) ||
        car.stateFlags.Test(VehicleStateFlag::LeaveOnArrival) || car.creationType == eVehicleCreationType::Mission ||
        car.drivingAI.mission != eDrivingMission::Cruise || (car.randomSeed + CFrameTimer::frameCounter) % 16 != 0 ||
        IsTaxiModel(car.modelIndex)) {
        return;
    }
    const CVector kerb = car.GetPosition() + car.GetForward() * 10.0f + car.GetRight() * 3.0f;
    CCollisionContact contact;
    CEntity* hit = nullptr;
    const CWorldFilter obstacles{.buildings = true, .vehicles = true, .peds = true, .objects = true};
    // The line starts inside the car, so a hit on the car itself does not count as an obstacle.
    if (!CWorldGrid::FindFirstHitOnLine(car.GetPosition(), kerb, contact, hit, obstacles) || hit == &car) {
        CDrivingAI::SetGotoCoordsAndLeave(car, kerb);
    }
}

/// Traffic that follows its lane without physics.
void RunOnRails(CAutomobile& car) {
    constexpr float kAssumedWheelRadius = 0.35f;
    CDrivingAI::Update(car);
    car.CPhysical::UpdateControl();
    CDrivingAI::UpdateSteering(car);

    car.wheelsOnGround = CarWheel::Count;
    // Must come before the next line, which overwrites the count being saved.
    car.prevDrivenWheelsOnGround = car.drivenWheelsOnGround;
    car.drivenWheelsOnGround = CarWheel::Count;
    car.handling->gearBox.ChooseGear(car.currentGear, car.drivingAI.currentSpeed / CFrameTimer::kStepsPerSecond);
    // One rolling step serves all the wheels, worked out from a fixed radius instead of each
    // wheel's own.
    const float turn =
        CVehicle::WheelRotationStep(eWheelState::Rolling, car.GetForward(), car.moveSpeed, kAssumedWheelRadius);
    for (float& rotation : car.wheelRotation) {
        rotation += turn;
    }
    car.HootIfBlocked();
    if (car.hornState > 0) {
        --car.hornState;
    }
    // UpdateControl returns straight after this function, so the flags that it clears near its end
    // have to be cleared here as well.
    car.stateFlags.Clear({VehicleStateFlag::CollisionTested, VehicleStateFlag::EngineRevving});
}

// True means that the car rests and UpdateControl may skip its physics. Only abandoned or wrecked
// cars that are not stuck qualify, and a helicopter whose rotor still turns passes false to
// ComeToRest.
bool TryToRest(CAutomobile& car) {
    if (!IsAnyOf(car.status, EntityStatus::Abandoned, EntityStatus::Wrecked) || car.flags.Test(EntityFlag::Stuck)) {
        return false;
    }
    const bool rotorTurns = car.handling->Has(HandlingFlag::Heli) && car.RotorSpeed() > 0.0f;
    return car.ComeToRest(!rotorTurns);
}

// Craft on these two missions skip RunPhysics, and with it the wheel forces, although their status
// may be Physics.
bool IsFlownByComputer(const CAutomobile& car) {
    return IsAnyOf(car.status, EntityStatus::Simple, EntityStatus::Physics) &&
           IsAnyOf(car.drivingAI.mission, eDrivingMission::HeliToPoint, eDrivingMission::PlaneToPoint);
}

/// Returns how fast the ground under the wheels moves, for the parking hold.
CarGroundMotion RunPhysics(CAutomobile& car, CatchUp catchUp, bool jumpsOnHorn) {
    // UpdateControl clears CollisionTested after the physics, so the flag tells whether the
    // overlap test has been done since then.
    if (!car.stateFlags.Test(VehicleStateFlag::CollisionTested)) {
        car.FreeFromOverlaps();
    }
    car.CPhysical::UpdateControl();
    car.UpdateInWater();
    const CarGroundMotion carrier = ApplyWheelForces(car, catchUp);
    SoundHornAndSiren(car, jumpsOnHorn);
    car.UpdateFlight();
    car.UpdateGunshipWeapons();
    return carrier;
}

void ClearWayIfSirenSounds(CAutomobile& car) {
    // No seed is added here, so all sounding sirens do this on the same frame, one in eight.
    if (car.sirenOn && CFrameTimer::frameCounter % 8 == 5 && car.IsSirenModel() &&
        car.modelIndex != FixedModel::IceCreamVan) {
        CDrivingAI::ClearWayForSiren(car);
    }
}

/// Beyond the edge of the map, speed and heading are mirrored to point back in.
void TurnBackAtWorldEdge(CAutomobile& car) {
    for (const int axis : {0, 1}) {
        const float place = car.GetPosition()[axis];
        if (std::abs(place) <= kWorldEdge) {
            continue;
        }
        // A positive product means that the car is moving further out. At x = -1960 with a speed
        // of -0.2 the product is positive and the speed becomes 0.2; on the next step the product
        // is negative, so a car still beyond the edge is not turned round again.
        if (car.moveSpeed[axis] * place > 0.0f) {
            car.moveSpeed[axis] = -car.moveSpeed[axis];
        }
        if (CVector forward = car.GetForward(); forward[axis] * place > 0.0f) {
            forward[axis] = -forward[axis];
            car.SetHeading(forward.Heading());
        }
    }
}

/// A car left idle and barely moving over the ground that it stands on is held to that ground: still on a road,
/// carried along on a moving deck.
void HoldStillWhenParked(CAutomobile& car, bool physicsRan, const CarGroundMotion& carrier) {
    if (car.physicsFlags.Test(PhysicsFlag::Immovable)) {
        car.moveSpeed = car.turnSpeed = car.moveFriction = car.turnFriction = {};
        return;
    }
    // Measured against the ground's own motion, so a car standing on a moving deck counts as
    // still.
    const CVector speed = car.moveSpeed - carrier.speed;
    const bool idle = (car.gasPedal == 0.0f && car.brakePedal == 0.0f) || car.IsWrecked();
    // Each axis is tested by itself: 0.004 on all three passes, though the length is about 0.0069.
    const bool creeping = std::max({std::abs(speed.x), std::abs(speed.y), std::abs(speed.z)}) < kParkingSpeed;
    // The player's own body pressing on the car lifts the hold; otherwise he could not shift a
    // parked car on foot.
    const bool pushed = car.damageImpulse > 0.0f && car.damageEntity && car.damageEntity == GetCurrentPlayerPed();
    // At least one spring ratio has to be below 1, so a car with all four at full stretch is not
    // held in the air.
    if (physicsRan && idle && creeping && !pushed && std::ranges::min(car.prevSpringRatio) < 1.0f) {
        car.moveSpeed = carrier.speed;
        car.turnSpeed.z = carrier.spin;
    }
}

void SwingLooseDoors(CAutomobile& car) {
    constexpr int kOrder[] = {CarDoor::FrontLeft, CarDoor::FrontRight, CarDoor::RearLeft,
                              CarDoor::RearRight, CarDoor::Bonnet,     CarDoor::Boot};
    const bool cockpitOnly = car.modelIndex == FixedModel::WingedCar;
    if (car.modelIndex == FixedModel::Tank || (!cockpitOnly && car.handling->Has(HandlingFlag::Heli))) {
        return;
    }
    // The front doors come first in kOrder, so taking two entries gives the winged car just those.
    // Reordering the list would change which doors it swings.
    for (const int door : std::span(kOrder).first(cockpitOnly ? 2 : std::size(kOrder))) {
        car.ProcessSwingingDoor(kDoorParts[door], door);
    }
}

float StartFlight(CAutomobile& craft, eDrivingMission mission, const CVector& point, int8_t speed, float turn) {
    craft.drivingAI.mission = mission;
    craft.drivingAI.target = point;
    craft.drivingAI.cruiseSpeed = speed;
    craft.status = EntityStatus::Physics;
    // Zero stands for a heading not chosen yet. Later calls change the target and speed but keep
    // the heading first worked out.
    if (craft.missionHeading == 0.0f) {
        const float heading = std::atan2(craft.GetForward().y, craft.GetForward().x);
        // Brought into one full turn: facing (0, -1) gives -pi/2, which becomes 3pi/2; a turn of
        // pi makes 5pi/2, and the wrap leaves pi/2.
        craft.missionHeading = (heading < 0.0f ? heading + kTwoPi : heading) + turn;
        if (craft.missionHeading > kTwoPi) {
            craft.missionHeading -= kTwoPi;
        }
    }
    return craft.missionHeading;
}

} // namespace

// A step can end early in two places: after RunOnRails for Simple cars, and when
// WaitsForMovingGround says so. Anything added below those returns is not run for such cars.
void CAutomobile::UpdateControl() {
    BeginStep(*this);
    const bool jumpsOnHorn =
        CScriptEngine::hornJumpModelsOn && status == EntityStatus::Player && IsTaxiModel(modelIndex);
    AddRotorWash();
    RecountPassengers();
    const CatchUp catchUp = DecideCatchUp(*this);
    if (vehicleFlags.Test(VehicleFlag::Bus)) {
        UpdateTimedDoors();
    }
    UpdateAlarmTimer();
    if (ListensForAlarms(*this)) {
        CheckAlarmForPolice();
    }
    UpdateOccupants(*this);
    CWindBlownLitter::StirNearVehicle(*this);
    UpdateFade();
    // Cleared before the driving code runs, so HootIfBlocked does not react to an obstacle from an
    // earlier step.
    drivingAI.flags.Clear({DrivingFlag::SlowedForVehicle, DrivingFlag::SlowedForPed});
    PlaceCentreOfMass(*this, catchUp);
    LookForPlaceToStop(*this);
    if (status == EntityStatus::Simple) {
        RunOnRails(*this);
        return;
    }
    const bool sliding = TakeDriverInput(*this);

    bool resting = TryToRest(*this);
    if (WaitsForMovingGround()) {
        return;
    }
    // A car on moving ground must keep its physics even if TryToRest has just put it to rest, or
    // it would not follow that ground.
    if (stateFlags.Test(VehicleStateFlag::OnMovingGround)) {
        restCounter = 0;
        resting = false;
    }

    // An impulse of zero makes ApplyCollisionDamage take the piece and impulse recorded on the
    // car, and also run its checks for fire and trains.
    ApplyCollisionDamage(VehiclePiece::Body, 0.0f);
    if (modelIndex == FixedModel::Tank) {
        UpdateTankTurret();
        CrushTouchedVehicles();
    } else if (jumpsOnHorn || CCheats::strongGripOn) {
        JumpOnHorn();
    }

    const bool physicsRuns = !resting && !IsFlownByComputer(*this);
    CarGroundMotion carrier;
    if (physicsRuns) {
        carrier = RunPhysics(*this, catchUp, jumpsOnHorn);
    } else {
        SkipPhysics();
        rearGripRecovery = 1.0f;
    }

    UpdateEngineFire();
    UpdateBombTimer();
    ClearWayIfSirenSounds(*this);
    FinishWheelContacts(*this, sliding);
    stateFlags.Clear({VehicleStateFlag::CollisionTested, VehicleStateFlag::EngineRevving});
    if (!vehicleFlags.Test(VehicleFlag::WarnedPeds) && !IsAircraft()) {
        CDrivingAI::WarnPedsAhead(*this);
    }
    TurnBackAtWorldEdge(*this);
    // Needs the carrier's motion from RunPhysics, and comes after the edge test so that the hold
    // has the last word on the speed of a parked car.
    HoldStillWhenParked(*this, physicsRuns, carrier);
    UpdateRotorsAndCrash();
    RollWheels(*this);
    SwingLooseDoors(*this);
}

// Relies on the flags that UpdateControl clears before the driving code. Cars on a link with
// traffic lights stay quiet, since waiting there is normal.
void CAutomobile::HootIfBlocked() {
    if (drivingAI.flags.TestAny({DrivingFlag::SlowedForVehicle, DrivingFlag::SlowedForPed}) &&
        !CRoadGraph::IsCarOnLightControlledLink(*this)) {
        UpdateRandomHorn();
    }
}

// Returns the heading kept for the flight, in radians. It starts half a turn away from where the
// craft faces, unlike in SetMission22Target, which adds no turn.
float CAutomobile::SetMission20Target(int8_t speed, const CVector& target) {
    return StartFlight(*this, eDrivingMission::HeliToPoint, target, speed, kPi);
}

float CAutomobile::SetMission22Target(int8_t speed, const CVector& target) {
    return StartFlight(*this, eDrivingMission::PlaneToPoint, target, speed, 0.0f);
}
