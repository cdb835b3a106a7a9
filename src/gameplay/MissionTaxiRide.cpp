// The taxi ride back to a failed mission: a taxi waits near the restart point and drives the player there.
#include "gameplay/MissionTaxiRide.h"

#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/Radar.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/Text.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/ClearPlace.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/BaseModelInfo.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "traffic/DrivingAI.h"
#include "traffic/TrafficManager.h"
#include "vehicles/automobile/Automobile.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>

namespace {

using Ride = CMissionTaxiRide;

constexpr float kPickupReach = 100.0f;      ///< The nearest pick-up point must lie closer than this.
constexpr float kServeRange = 200.0f;       ///< A taxi farther from the player gives up.
constexpr float kWholeTaxiHealth = 1000.0f; ///< A damaged taxi does not drive off.
constexpr uint32_t kPullAwayMs = 2500;
constexpr float kFadeOutSeconds = 2.5f;
constexpr uint32_t kTravelMs = 3000;
constexpr uint32_t kTitleMs = 4500;
constexpr int kTitleStyle = 6;
constexpr int kKeptBigMessageStyle = 2;
constexpr uint32_t kArrivalMs = 500;
constexpr float kFadeInSeconds = 1.5f;
constexpr float kArrivalPush = 0.4f; ///< Of the forward vector, per time step.
constexpr int8_t kDriveOnSpeed = 18;
constexpr int kPassengerSeatsChecked = 3;

float Radians(float degrees) {
    // The factor is pi / 180, so 90 degrees become about 1.5708.
    return degrees * 0.017453292f;
}

CPlayerPed* Player() {
    return GetCurrentPlayerPed();
}

/// The pad bit, the door flag and the police's blind eye go back whichever way the ride ends.
void GiveBackPlayer() {
    CPad::Player().DisableMask.Clear(PadDisabler::TaxiRide);
    if (CPlayerPed* player = Player()) {
        // The door flag is cleared without looking at holdsControls, because WaitForPlayer sets it
        // while the player is still walking to the taxi, before the ride holds anything.
        player->pedFlags.Clear(PedFlag::NoFrontDoor);
        // The override is withdrawn only if the ride set it. ReleaseTaxi also runs when no ride is
        // on, and must not then take away an override that was set for another reason.
        if (Ride::holdsControls) {
            player->wanted.overrides.Clear(WantedOverride::IgnoredByPolice);
        }
    }
    Ride::holdsControls = false;
}

/// The taxi goes to ordinary traffic and the ride is off.
void ReleaseTaxi() {
    if (CVehicle* taxi = Ride::taxi.Get()) {
        // Reverses the change of counts made in CreateTaxi. The test keeps the two totals balanced
        // if the taxi no longer counts as a mission car.
        if (taxi->creationType == eVehicleCreationType::Mission) {
            taxi->creationType = eVehicleCreationType::Random;
            --CTrafficManager::numMissionCars;
            ++CTrafficManager::numRandomCars;
        }
        CRadar::RemoveEntityBlips(BlipKind::Vehicle, CPools::GetVehicleHandle(taxi));
    }
    // The vehicle is only forgotten here, not deleted. A caller that wants it to drive away calls
    // DriveOn as well.
    Ride::taxi = nullptr;
    Ride::state = eTaxiRideState::Off;
    GiveBackPlayer();
}

void DriveOn(CVehicle& taxi) {
    // Without a driver the orders are left unchanged and the taxi stays where it is.
    if (taxi.driver) {
        taxi.drivingAI.mission = eDrivingMission::Cruise;
        taxi.drivingAI.cruiseSpeed = kDriveOnSpeed;
        CDrivingAI::StartRouteFromNearestNode(taxi);
    }
}

bool PlayerSitsInTaxi(const CVehicle& taxi) {
    const CPlayerPed* player = Player();
    // Only the passenger seats are searched, so a player at the wheel does not count as riding. A
    // missing player skips the loop and gives false.
    for (int seat = 0; seat < kPassengerSeatsChecked && player != nullptr; ++seat) {
        if (taxi.passengers[static_cast<size_t>(seat)].Get() == player) {
            return true;
        }
    }
    return false;
}

void RequestTaxiModel() {
    CResourceStreamer::RequestResource(FixedModel::MissionTaxi, ResourceFlags{ResourceFlag::Priority});
    CResourceStreamer::LoadAllRequested(false);
}

void SetHeading(CVehicle& vehicle, float degrees) {
    const float h = Radians(degrees);
    // Heading 0 faces along +y and angles grow counter-clockwise: 90 degrees give forward (-1, 0,
    // 0) and right (0, 1, 0). Pitch and roll are lost, which is why callers settle the vehicle on
    // the ground afterwards.
    vehicle.matrix.right = {std::cos(h), std::sin(h), 0.0f};
    vehicle.matrix.forward = {-std::sin(h), std::cos(h), 0.0f};
    vehicle.matrix.up = {0.0f, 0.0f, 1.0f};
}

void CreateTaxi() {
    if (!CResourceStreamer::IsLoaded(FixedModel::MissionTaxi)) {
        // The state stays ModelRequested, so the next Update comes back here and tries again until
        // the model is in memory.
        RequestTaxiModel();
        return;
    }
    auto* taxi = new CAutomobile(FixedModel::MissionTaxi, eVehicleCreationType::Random);
    if (taxi == nullptr) {
        ReleaseTaxi(); // A full pool: there is no ride.
        return;
    }
    // Heading and position come first: settling, the clearing of the spot and the entry in the
    // world grid all work from where the taxi stands.
    SetHeading(*taxi, Ride::pickup.heading);
    taxi->SetPosition(Ride::pickup.position);
    taxi->SettleOnGround();
    taxi->status = EntityStatus::Physics;
    // Holds the taxi at the pick-up point. DriveOn later replaces both the mission and the speed.
    taxi->drivingAI.mission = eDrivingMission::StoppedCrewOut;
    taxi->drivingAI.cruiseSpeed = 0;
    taxi->CreateDriver();
    // The taxi was constructed as random traffic, so changing its type by hand also means moving
    // it from one count to the other. ReleaseTaxi relies on this pairing.
    taxi->creationType = eVehicleCreationType::Mission;
    --CTrafficManager::numRandomCars;
    ++CTrafficManager::numMissionCars;
    RemoveEntitiesOverlapping(taxi->GetPosition(), *taxi);
    CWorldGrid::AddEntity(taxi);
    CRadar::AddEntityBlip(BlipKind::Vehicle, CPools::GetVehicleHandle(taxi), 0, BlipDisplay::Both);
    Ride::taxi = taxi;
    // Set only once the taxi is stored, since from this state on Update treats a null taxi as the
    // end of the ride.
    Ride::state = eTaxiRideState::Waiting;
}

void WaitForPlayer(CVehicle& taxi) {
    CPlayerPed* player = Player();
    // A missing player gives the objective None, so `entering` is false and the pointer is not
    // used below.
    const ePedObjective objective = player != nullptr ? player->objective.current : ePedObjective::None;
    const bool entering = objective == ePedObjective::EnterAsPassenger || objective == ePedObjective::EnterAsDriver;
    // Only an entry to the taxi itself becomes a ride; any other car is the player's to take.
    if (entering && player->objective.vehicle.Get() == &taxi) {
        player->pedFlags.Set(PedFlag::NoFrontDoor);
        // An attempt to take the wheel is turned into a passenger entry here. This is repeated on
        // each update for as long as the player is entering.
        player->SetObjectiveWithTarget(ePedObjective::EnterAsPassenger, &taxi);
        // Approaching the taxi is not enough: the ride takes the controls only when the player is
        // climbing into this very taxi and it has a driver.
        if (player->state == ePedState::GetIn && player->vehicle.Get() == &taxi && taxi.driver) {
            Ride::state = eTaxiRideState::PlayerAboard;
            // Tells GiveBackPlayer that the police override set below belongs to the ride and has
            // to be withdrawn.
            Ride::holdsControls = true;
            CPad::Player().DisableMask.Set(PadDisabler::TaxiRide);
            player->wanted.overrides.Set(WantedOverride::IgnoredByPolice);
        }
    }
    // Runs after boarding too, and may already have ended the ride. The distance matters only
    // while the taxi is still waiting.
    Ride::CheckAbort();
    if (Ride::state == eTaxiRideState::Waiting) {
        Ride::CheckDistance();
    }
}

void SetOff(CVehicle& taxi) {
    // PlayerAboard begins while the player is still climbing in, so this waits for him to reach a
    // seat. The taxi is checked in the meantime, because it can still fail.
    if (!PlayerSitsInTaxi(taxi)) {
        Ride::CheckAbort();
        return;
    }
    if (taxi.driver) {
        if (taxi.health >= kWholeTaxiHealth) {
            // The taxi pulls away as the screen goes dark.
            CDrivingAI::StartTempAction(taxi.drivingAI, eTempAction::GoStraight, kPullAwayMs);
            gCamera.SetFadeColour(0, 0, 0);
            gCamera.BeginFade(eFadeDirection::ToColour, kFadeOutSeconds);
            // The fade takes 2.5 s and the timer 3 s, which leaves about half a second of full
            // black before Travel moves the taxi.
            Ride::timer = CFrameTimer::gameTime + kTravelMs;
            CScreenMessages::AddBigMessage(CText::LookupGlobal("TAXI"), kTitleMs, kTitleStyle);
            CRadar::RemoveEntityBlips(BlipKind::Vehicle, CPools::GetVehicleHandle(&taxi));
            Ride::state = eTaxiRideState::Travelling;
        } else if (CPlayerPed* player = Player()) {
            // A damaged taxi sends the player out, and CheckAbort below, which uses the same
            // health limit, ends the ride in the same call.
            player->SetObjectiveWithTarget(ePedObjective::LeaveVehicle, &taxi);
        }
    }
    Ride::CheckAbort();
}

void Travel(CAutomobile& taxi) {
    if (CFrameTimer::gameTime <= Ride::timer) {
        return;
    }
    // Game time is held while the collision loads and the taxi is moved. Resume must follow on
    // every path, so an early return added in between has to call it first.
    CFrameTimer::Suspend();
    const CVector& point = Ride::destination.position;
    // Has to come before SettleOnGround, which needs the ground at the destination.
    CResourceStreamer::LoadCollisionAround(point);
    const CBaseModelInfo* info = CModelInfoStore::Get(taxi.modelIndex);
    const CCollisionModel* collision = info != nullptr ? info->GetColModel() : nullptr;
    // The length of the collision box along y, the forward axis: from -2.5 to 2.5 it is 5. Without
    // a collision model it is 0.
    const float extent = collision != nullptr ? collision->boundingBox.max.y - collision->boundingBox.min.y : 0.0f;
    RemoveEntitiesOverlapping(point, taxi);
    RemoveEntitiesOverlapping(point + taxi.matrix.forward * (2.0f * extent), taxi);
    taxi.Teleport(point);
    SetHeading(taxi, Ride::destination.heading);
    taxi.SettleOnGround();
    // Set after the heading, so that the taxi rolls in the direction it now faces. It replaces
    // whatever speed was left from pulling away; at 50 steps a second, 0.4 is 20 units a second.
    taxi.moveSpeed = taxi.matrix.forward * kArrivalPush;
    // Shorter than the 1.5 s fade, so the player starts to get out while the picture is still
    // coming back.
    Ride::timer = CFrameTimer::gameTime + kArrivalMs;
    CScreenMessages::ClearBigMessages();
    CHudRenderer::ClearBigMessagesExcept(kKeptBigMessageStyle, kKeptBigMessageStyle);
    gCamera.SetFadeColour(0, 0, 0);
    gCamera.BeginFade(eFadeDirection::ToPicture, kFadeInSeconds);
    CFrameTimer::Resume();
    Ride::state = eTaxiRideState::Arrived;
}

void Arrive(CVehicle& taxi) {
    if (CFrameTimer::gameTime <= Ride::timer) {
        return;
    }
    CPlayerInfo& info = GetCurrentPlayerInfo();
    // The fare never puts the player in debt: with 5 he pays 5 and is left with 0. Lack of money
    // does not stop the ride.
    info.money = std::max(0, info.money - Ride::kFare);
    if (CPlayerPed* player = Player()) {
        player->SetObjectiveWithTarget(ePedObjective::LeaveVehicle, &taxi);
        player->pedFlags.Clear(PedFlag::NoFrontDoor);
        // The police may notice the player again from here on, but the pad stays disabled until
        // LetOut sees the seat empty.
        player->wanted.overrides.Clear(WantedOverride::IgnoredByPolice);
    }
    Ride::state = eTaxiRideState::PlayerGettingOut;
}

void LetOut(CVehicle& taxi) {
    if (PlayerSitsInTaxi(taxi)) {
        return;
    }
    CPad::Player().DisableMask.Clear(PadDisabler::TaxiRide);
    // Gives the taxi its driving orders again before ReleaseTaxi drops the ride's hold on it and
    // sets the state to Off.
    DriveOn(taxi);
    ReleaseTaxi();
}

} // namespace

void CMissionTaxiRide::Init() {
    state = eTaxiRideState::Off;
    // Only forgets the taxi. Unlike Abort, this leaves the traffic counts, the radar blip and the
    // player's flags alone, so it does not replace Abort for a ride in progress.
    taxi = nullptr;
    pickup = {};
    destination = {};
    pickupPoints.fill({});
    numPickupPoints = 0;
    armedDestination = {};
    armed = false;
    holdsControls = false;
}

void CMissionTaxiRide::AddPickupPoint(const CVector& position, float heading) {
    if (numPickupPoints >= kMaxPickupPoints) {
        return;
    }
    pickupPoints[static_cast<size_t>(numPickupPoints)] = {position, heading};
    ++numPickupPoints;
}

void CMissionTaxiRide::Arm(const CVector& position, float heading) {
    // A second call before the restart replaces the first destination.
    armedDestination = {position, heading};
    armed = true;
}

void CMissionTaxiRide::Disarm() {
    armed = false;
}

void CMissionTaxiRide::StartAfterRestart() {
    if (armed && numPickupPoints > 0) {
        // Distances are measured from where the player is now, so this must be called after he has
        // been put at the restart point.
        const CVector from = GetCurrentPlayerPosition();
        int best = 0;
        float bestSq = DistanceSquared(pickupPoints[0].position, from);
        for (int i = 1; i < numPickupPoints; ++i) {
            const float distanceSq = DistanceSquared(pickupPoints[static_cast<size_t>(i)].position, from);
            // On equal distances the point that was added first is kept.
            if (distanceSq < bestSq) {
                best = i;
                bestSq = distanceSq;
            }
        }
        // Squares are compared, so the limit is 10,000. A point exactly 100 units away is already
        // too far, and then no ride starts.
        if (bestSq < kPickupReach * kPickupReach) {
            const TaxiRidePoint& point = pickupPoints[static_cast<size_t>(best)];
            Start(point.position, armedDestination.position, point.heading, armedDestination.heading);
        }
    }
    // Arming lasts for one restart, even when no pick-up point was near enough. The next ride
    // needs a new call to Arm.
    armed = false;
}

void CMissionTaxiRide::Start(const CVector& pickupPosition, const CVector& destinationPosition, float pickupHeading,
                             float destinationHeading) {
    // Ends an earlier ride before its data is overwritten. It must come before the new state is
    // set, because it sets the state to Off.
    ReleaseTaxi();
    pickup = {pickupPosition, pickupHeading};
    destination = {destinationPosition, destinationHeading};
    state = eTaxiRideState::ModelRequested;
    RequestTaxiModel();
}

void CMissionTaxiRide::Abort() {
    ReleaseTaxi();
}

void CMissionTaxiRide::Update() {
    if (state == eTaxiRideState::Off) {
        return;
    }
    // Handled before the null test below, because in this state there is no taxi yet and a null
    // pointer is normal.
    if (state == eTaxiRideState::ModelRequested) {
        CreateTaxi();
        return;
    }
    CVehicle* vehicle = taxi.Get();
    if (vehicle == nullptr) {
        ReleaseTaxi(); // The taxi was removed under the ride.
        return;
    }
    // One step is taken per call: a handler that changes the state has the new one acted on at the
    // next Update. Once the taxi is travelling, damage no longer ends the ride, only the loss of
    // the vehicle.
    switch (state) {
    case eTaxiRideState::Waiting:
        WaitForPlayer(*vehicle);
        break;
    case eTaxiRideState::PlayerAboard:
        SetOff(*vehicle);
        break;
    case eTaxiRideState::Travelling:
        // The cast holds because CreateTaxi stores a CAutomobile.
        Travel(static_cast<CAutomobile&>(*vehicle));
        break;
    case eTaxiRideState::Arrived:
        Arrive(*vehicle);
        break;
    case eTaxiRideState::PlayerGettingOut:
        LetOut(*vehicle);
        break;
    default:
        break;
    }
}

void CMissionTaxiRide::CheckAbort() {
    CVehicle* vehicle = taxi.Get();
    if (vehicle == nullptr) {
        ReleaseTaxi();
        return;
    }
    const CPed* driver = vehicle->driver.Get();
    // A driver who is missing, burning, dying, dead, pulled out or falling out cannot serve.
    const bool driverServes = driver != nullptr && driver->state != ePedState::OnFire &&
                              driver->state != ePedState::Dying && driver->state != ePedState::Dead &&
                              driver->state != ePedState::PulledOut &&
                              driver->objective.current != ePedObjective::FallOutOfVehicle;
    // Health must still be the full 1000, so even slight damage, such as 999, ends the ride.
    if (driverServes && vehicle->health >= kWholeTaxiHealth && !vehicle->flags.Test(EntityFlag::Scorched)) {
        return;
    }
    // An entry under way is called off first, so that the player does not go on boarding a taxi
    // that is about to leave.
    GetCurrentPlayerInfo().CancelVehicleEntry(vehicle);
    DriveOn(*vehicle);
    ReleaseTaxi();
    // A taxi that cannot serve lets the police see the player again, whether or not he had boarded.
    if (CPlayerPed* player = Player()) {
        player->wanted.overrides.Clear(WantedOverride::IgnoredByPolice);
    }
}

void CMissionTaxiRide::CheckDistance() {
    CVehicle* vehicle = taxi.Get();
    if (vehicle == nullptr) {
        ReleaseTaxi();
        return;
    }
    // The limit in squares is 40,000; at exactly 200 units the taxi still waits. WaitForPlayer
    // calls this only before boarding.
    if (DistanceSquared(vehicle->GetPosition(), GetCurrentPlayerPosition()) > kServeRange * kServeRange) {
        DriveOn(*vehicle);
        ReleaseTaxi();
    }
}

bool CMissionTaxiRide::IsRideTaxi(const CVehicle& vehicle) {
    // False for every vehicle when there is no taxi, since the address of a reference is never
    // null.
    return taxi.Get() == &vehicle;
}
