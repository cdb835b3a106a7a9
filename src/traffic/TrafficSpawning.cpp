// One random car a frame: where it may appear, what it is, and how it is set on its lane so that it drives on at once.

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/Cheats.h"
#include "control/camera/Camera.h"
#include "effects/water/WaterSurface.h"
#include "frontend/menus/Options.h"
#include "host/LevelState.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "render/renderer/RenderVisibility.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "traffic/DrivingSupport.h"
#include "traffic/RoadCurve.h"
#include "traffic/RoadGraph.h"
#include "traffic/TrafficManager.h"
#include "traffic/TrafficSpawnSupport.h"
#include "vehicles/Boat.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using traffic::ModelBoundRadius;

constexpr float kSteepCameraZ = -0.9f;
constexpr float kFastPlayer = 0.4f; ///< Units per step.
constexpr float kSlowPlayer = 0.1f;
constexpr float kRingUnits = 140.0f;
constexpr float kBehindRadius = 40.0f;
constexpr float kTopDownRadius = 55.0f;
constexpr float kNarrowDot = 0.85f;
constexpr float kWideDot = 0.707f;
constexpr float kDiagonal = 0.707f;
constexpr int kNoSpawnNode = 1024;
constexpr float kBoatRoom = 40.0f;
constexpr float kCarRoom = 10.0f;
constexpr float kGroundTestBack = 2.0f;
constexpr float kMaxGroundGap = 7.0f;
constexpr float kProbeTop = 1000.0f;
constexpr float kProbeBottom = -1000.0f;
constexpr float kUnseenRange = 60.0f;
constexpr float kUnseenBoatRange = 90.0f;
constexpr float kSeenInner = 130.0f;
constexpr float kSeenOuter = 190.0f;
constexpr float kSeenFromCamera = 105.0f;
constexpr float kClearAreaMargin = 20.0f;
constexpr float kBoatRangeFactor = 1.5f;
constexpr float kLongModel = 10.0f;
constexpr int kAggressiveBike = 20;
constexpr int kAggressiveBoat = 40;
constexpr int kAggressiveCar = 3;
constexpr int kAggressiveCruiseBonus = 10;
constexpr float kAccidentChance = 0.995f;
constexpr float kAccidentAhead = 6.0f;
constexpr int kSirenCarModel = 154;
constexpr int kMaxPoliceRetries = 4;
constexpr uint32_t kPoliceGapLevel3 = 5000;
constexpr uint32_t kPoliceGapLevel2 = 8000;
constexpr int kPassengerOdds = 8; ///< Each seat is taken with a chance of one in this.

/// Where the spawn-point search looks this frame.
struct SpawnRing {
    CVector2D direction{kDiagonal, kDiagonal};
    float radius = 0.0f;
    float dot = -1.0f;
    bool inFront = true;
    bool needsClearArea = false;
    float unit = 1.0f; ///< The distance unit g.
    bool steep = false;
};

// Null while there is no player ped; WantedLevel then reads as 0 and no police are forced.
CWantedState* Wanted() {
    CPlayerPed* player = GetCurrentPlayerPed();
    return player != nullptr ? &player->wanted : nullptr;
}

int WantedLevel() {
    const CWantedState* wanted = Wanted();
    return wanted != nullptr ? wanted->level : 0;
}

// Scales the spawn distances to the view. At a LOD multiplier of 1 the ring ahead lies at 0.585 *
// 140 = 81.9 units in the close vehicle view without wide screen, and at about 121 units with wide
// screen.
float DistanceUnit(bool inVehicle) {
    if (!gOptions.wideScreen) {
        return inVehicle && gCamera.ActiveMode() == eCamMode::CloseVehicle ? 0.585f : 0.65f;
    }
    return inVehicle ? 0.65f * 1.33333f : 0.866664f;
}

// Each call picks one ring, and the frame counter spreads the choices over time. Above a speed of
// 0.4, three frames in four look far ahead along the motion and one looks 40 units behind. From
// 0.1 to 0.4 it is two and two. Below that, or on foot, the camera's heading is used and the two
// sides alternate.
SpawnRing ChooseRing() {
    SpawnRing ring;
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    ring.unit = DistanceUnit(vehicle != nullptr);
    const float far = ring.unit * kRingUnits * gCamera.m_rawLodMultiplier;
    const uint32_t frame = CFrameTimer::frameCounter;
    const float speed = vehicle != nullptr ? vehicle->moveSpeed.Length2D() : 0.0f;
    if (gCamera.m_matrix.forward.z < kSteepCameraZ) {
        // Members not named here return to their defaults, so the direction is the fixed diagonal
        // again and no clear area is asked for. The unit chosen above is replaced by 1.
        ring = {.radius = kTopDownRadius, .dot = -1.0f, .inFront = true, .unit = 1.0f, .steep = true};
    } else if (vehicle != nullptr && speed > kFastPlayer) {
        // Speed exceeds 0.4 here and is at least 0.1 in the next branch, so neither division can
        // be by zero.
        ring.direction = vehicle->moveSpeed.XY() / speed;
        const uint32_t phase = frame % 4;
        ring.inFront = phase != 3;
        ring.radius = phase == 3 ? kBehindRadius : far;
        ring.dot = phase >= 2 ? kWideDot : kNarrowDot;
    } else if (vehicle != nullptr && speed >= kSlowPlayer) {
        ring.direction = vehicle->moveSpeed.XY() / speed;
        const uint32_t phase = frame % 4;
        ring.inFront = phase <= 1;
        ring.radius = ring.inFront ? far : kBehindRadius;
        ring.dot = phase == 0 ? kNarrowDot : kWideDot;
    } else {
        ring.direction = gCamera.m_forward2D;
        ring.inFront = (frame & 1) == 0;
        ring.radius = ring.inFront ? far : kBehindRadius;
        ring.dot = kWideDot;
        // Makes IsAccepted turn down a place with another vehicle within the model's radius plus
        // 20 units.
        ring.needsClearArea = true;
    }
    return ring;
}

bool IsLoaded(int model) {
    return traffic::IsModelLoaded(model);
}

// Decides whether this attempt must be a police car. The caps on pursuing cars and officers hold
// at every wanted level, but the waiting time does not: level 2 waits more than 8000 ms since the
// last police spawn, level 3 more than 5000 ms, and level 4 and above not at all.
bool PoliceAreForced() {
    const CWantedState* wanted = Wanted();
    if (wanted == nullptr || wanted->level < 2 || CTrafficManager::numPursuers >= wanted->maxPoliceCars ||
        wanted->copsInPursuit >= wanted->maxCopsInPursuit || gCurrentArea != kOutdoorArea) {
        return false;
    }
    const uint32_t since = CFrameTimer::gameTime - CTrafficManager::lastPoliceSpawn;
    if (wanted->level >= 4) {
        return true;
    }
    return since > (wanted->level == 3 ? kPoliceGapLevel3 : kPoliceGapLevel2);
}

/// The model and class of this attempt, or -1.
int ChooseModel(const CPopulationInfo& population, eSpawnClass& spawnClass) {
    if (PoliceAreForced()) {
        spawnClass = eSpawnClass::Police;
        return CTrafficManager::PickPoliceModel();
    }
    int model = CTrafficManager::PickSpawnModel(population, spawnClass);
    // While the player is wanted, a police class drawn by chance is drawn again, leaving police
    // mainly to the forced path above. After four redraws the result stands, so a fifth police
    // draw in a row is kept.
    for (int retry = 0;
         retry < kMaxPoliceRetries && model >= 0 && spawnClass == eSpawnClass::Police && WantedLevel() > 0; ++retry) {
        model = CTrafficManager::PickSpawnModel(population, spawnClass);
    }
    return model;
}

/// A boat's model for a spawn on the water, or -1.
int ChooseBoatModel(const CPopulationInfo& population, eSpawnClass& spawnClass) {
    // The class changes to PoliceBoat even when no model is ready, but the -1 ends the attempt in
    // the caller. The request lets a later attempt find the model loaded.
    if (spawnClass == eSpawnClass::Police) {
        spawnClass = eSpawnClass::PoliceBoat;
        if (!IsLoaded(FixedModel::PoliceBoat)) {
            CResourceStreamer::RequestResource(FixedModel::PoliceBoat, {ResourceFlag::Wanted});
            return -1;
        }
        return FixedModel::PoliceBoat;
    }
    constexpr int kTries = 10;
    int model = -1;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // With a threshold of 300, draws of 0 to 299 give a leisure boat and the rest a worker
        // boat. The class is set anew on each try, so it matches the model that is returned.
        const bool leisure = Random_Scaled(1000) < population.boatThresholds[0];
        spawnClass = leisure ? eSpawnClass::LeisureBoat : eSpawnClass::WorkerBoat;
        model = CTrafficManager::PickModelFromGroup(leisure ? eVehicleClass::LeisureBoat : eVehicleClass::WorkerBoat);
        if (model >= 0 && IsLoaded(model)) {
            break;
        }
    }
    return model; // The last try keeps what it found; the spawn makes only a loaded model.
}

// Callers need only a yes or no, so room for two results is enough.
bool IsAreaOccupied(const CVector& centre, float radius, bool vehicles, bool peds) {
    std::array<CEntity*, 2> found{};
    CWorldFilter filter;
    filter.vehicles = vehicles;
    filter.peds = peds;
    return CWorldGrid::CollectEntitiesTouchingSphere(centre, radius, filter, found) > 0;
}

// The caller owns the result and must either hand it to the world grid or discard it. A model that
// is neither boat nor bike is made as an automobile.
CVehicle* NewTrafficVehicle(int model) {
    constexpr eVehicleCreationType kRandom = eVehicleCreationType::Random;
    if (CModelInfoStore::IsBoatModel(model)) {
        return new CBoat(model, kRandom);
    }
    if (CModelInfoStore::IsBikeModel(model)) {
        return new CBike(model, kRandom);
    }
    return new CAutomobile(model, kRandom);
}

// Length along the model's y axis. Without a collision model it is 0, which counts as a short
// vehicle.
float ModelLength(int model) {
    const CVehicleModelInfo* info = CModelInfoStore::GetVehicle(model);
    const CCollisionModel* col = info != nullptr ? info->GetColModel() : nullptr;
    return col != nullptr ? col->boundingBox.max.y - col->boundingBox.min.y : 0.0f;
}

// The fraction is dropped: 12 + 4 * 0.9 = 15.6 becomes 15.
int TruncatedSpeed(float low, float spread) {
    return static_cast<int>(low + spread * Random_Float());
}

// Must run before PlaceOnCurve, which works out the curve's duration from the current speed set
// here. The mission matters later too, as SetControlStatus reads it to choose between Simple and
// Physics for a police car.
void SetDrivingState(CVehicle& vehicle, eSpawnClass spawnClass) {
    CDrivingAI& ai = vehicle.drivingAI;
    ai.tempAction = eTempAction::None;
    if (spawnClass == eSpawnClass::PoliceBoat || spawnClass == eSpawnClass::Police) {
        vehicle.stateFlags.Set(VehicleStateFlag::CreatedAsPolice);
        if (spawnClass == eSpawnClass::PoliceBoat) {
            CDrivingAI::SetCruiseSpeed(ai, TruncatedSpeed(12.0f, 4.0f));
            ai.style = eDrivingStyle::Avoiding;
            ai.mission = CDrivingAI::PoliceBoatMission();
        } else if (WantedLevel() > 0) {
            CDrivingAI::SetCruiseSpeed(ai, CDrivingAI::PoliceCruiseSpeed(vehicle));
            ai.mission = CDrivingAI::PursuitMission();
            ai.style = eDrivingStyle::Avoiding;
            // A pursuing car starts at half its cruise speed. The early return keeps the
            // assignment below from raising it to the full value.
            ai.currentSpeed = static_cast<float>(ai.cruiseSpeed / 2);
            return;
        } else {
            CDrivingAI::SetCruiseSpeed(ai, TruncatedSpeed(12.0f, 4.0f));
            ai.mission = eDrivingMission::Cruise;
            ai.style = eDrivingStyle::Careful;
        }
        ai.currentSpeed = ai.cruiseSpeed;
        return;
    }
    int cruise = spawnClass == eSpawnClass::PoorFamily  ? TruncatedSpeed(7.0f, 3.0f)
                 : spawnClass == eSpawnClass::Executive ? TruncatedSpeed(12.0f, 6.0f)
                                                        : TruncatedSpeed(9.0f, 5.0f);
    // Long or big vehicles cruise at three quarters, in whole numbers: 13 becomes 39 / 4 = 9.
    if (ModelLength(vehicle.modelIndex) > kLongModel || spawnClass == eSpawnClass::Big) {
        cruise = cruise * 3 / 4;
    }
    CDrivingAI::SetCruiseSpeed(ai, cruise);
    ai.currentSpeed = ai.cruiseSpeed;
    ai.style = eDrivingStyle::Careful;
    ai.mission = eDrivingMission::Cruise;
}

/// The incoming link: a random one of A's other car links. False when every link of A shares the outgoing one.
bool ChooseIncomingLink(CDrivingAI& ai, int nodeA) {
    const CRoadGraphData& data = CRoadGraph::Data();
    const CRoadGraphNode& node = data.nodes[nodeA];
    bool anyOther = false;
    for (int i = 0; i < node.NumLinks(); ++i) {
        // Looks for another link first, because the random draw below would never end if all of
        // them shared the outgoing one.
        anyOther = anyOther || data.linkCarLink[node.firstLink + i] != ai.outgoingLink;
    }
    if (!anyOther) {
        return false;
    }
    int slot = 0;
    do {
        slot = node.firstLink + Random_Below(node.NumLinks());
    } while (data.linkCarLink[slot] == ai.outgoingLink);
    const int far = data.links[slot] & CRoadGraphLink::kNodeMask;
    // A slot without a car link holds a negative value; it is raised to 0 so that the stored index
    // is never negative.
    ai.incomingLink = std::max<int>(data.linkCarLink[slot], 0);
    // The sign follows the node numbers in the direction of travel: from a lower to a higher node
    // is -1. Coming from node 12 into node 40 gives -1, the same convention as for the outgoing
    // direction in SpawnTrafficCar.
    ai.incomingDirection = far < nodeA ? -1 : 1;
    return true;
}

/// Sets the car in mid-curve; false when it cannot stand there.
bool PlaceOnCurve(CVehicle& vehicle, const RoadSpawnPoint& spawn, int laneCount, CVector& curvePoint,
                  CVector& curveVelocity) {
    CDrivingAI& ai = vehicle.drivingAI;
    const CVector a = CRoadGraph::NodePosition(spawn.node);
    const CVector b = CRoadGraph::NodePosition(spawn.neighbour);
    const uint8_t lane = static_cast<uint8_t>(Random_Below(laneCount));
    ai.incomingLane = ai.outgoingLane = lane;
    const float half = ModelLength(vehicle.modelIndex) * 0.5f + 1.0f;
    const float d = Distance(a.XY(), b.XY());
    // Keeps half the length plus one unit clear of both nodes. For a car 6 long on a link of 20,
    // half is 4 and the fraction stays within 0.2 to 0.8. On a link too short for that the bounds
    // would cross, which std::clamp does not allow, so the middle is taken.
    float fraction = d * 0.5f >= half ? std::clamp(spawn.fraction, half / d, 1.0f - half / d) : 0.5f;
    if (CRoadGraph::Data().nodes[spawn.node].NumLinks() <= 1 || !ChooseIncomingLink(ai, spawn.node)) {
        return false;
    }
    const CVector forward = (b - a).Length() > 0.0f ? (b - a).Normalised() : CVector(0.0f, 1.0f, 0.0f);
    vehicle.matrix.forward = forward;
    // Forward turned a quarter to the right in the plane: (0, 1) gives (1, 0). The matrix must be
    // set here because SetHeight and IsAccepted read it.
    vehicle.matrix.right = {forward.y, -forward.x, 0.0f};
    vehicle.matrix.up = {0.0f, 0.0f, 1.0f};

    const driving::LanePoint from = driving::LaneOf(ai.incomingLink, ai.incomingDirection, ai.incomingLane);
    const driving::LanePoint to = driving::LaneOf(ai.outgoingLink, ai.outgoingDirection, ai.outgoingLane);
    const CVector p0(from.position, 0.0f);
    const CVector p1(to.position, 0.0f);
    const CVector d0(from.direction, 0.0f);
    const CVector d1(to.direction, 0.0f);
    // The lower bound keeps a slow or standing car from giving a huge duration or a division by
    // zero.
    const float speed = std::max(ai.currentSpeed, driving::kMinCurveSpeed);
    ai.curveDuration =
        std::max(SaturatingCast<int32_t>(CRoadCurve::Length(p0, p1, d0, d1) * 1000.0f / speed), driving::kMinCurveMs);
    // The start time is set back so that the car is found part-way along. A fraction of 0.25 gives
    // 0.75 covered, and with a duration of 4000 ms the curve began 3000 ms ago.
    const float covered = 0.5f + fraction;
    ai.curveStartTime = CFrameTimer::gameTime - SaturatingCast<uint32_t>(covered * ai.curveDuration);
    CRoadCurve::PointOnCurve(p0, p1, d0, d1, static_cast<float>(ai.curveDuration), covered, curvePoint, curveVelocity);
    // The curve was computed flat at height 0, so the height is interpolated between the two nodes
    // instead.
    curvePoint.z = a.z + (b.z - a.z) * fraction;
    return true;
}

/// Sets the height from the water or the ground; false when there is neither.
bool SetHeight(CVehicle& vehicle, const CVector& curvePoint) {
    const CVector test = curvePoint - CVector(vehicle.GetForward().XY() * kGroundTestBack, 0.0f);
    if (vehicle.IsBoat()) {
        float level = 0.0f;
        if (!CWaterSurface::GetWaterLevel(level, false, test)) {
            return false;
        }
        // IsAccepted reads this flag for its longer boat ranges, and so does the removal of far
        // cars.
        vehicle.vehicleFlags.Set(VehicleFlag::ExtendedRange);
        vehicle.SetPosition({test.x, test.y, level});
        return true;
    }
    float ground = 0.0f;
    if (!traffic::NearestGroundHeight(test, ground)) {
        return false;
    }
    // A surface more than 7 units from the road's own height is taken to be another level, such as
    // a bridge or the ground beneath it.
    if (std::abs(ground - test.z) > kMaxGroundGap) {
        return false;
    }
    vehicle.SetPosition({test.x, test.y, ground + vehicle.GetHeightAboveRoad()});
    return true;
}

// Only a police car on a plain cruise starts as Simple; a pursuing one needs Physics.
// MakeAggressive may still change the status, so it has to come later.
void SetControlStatus(CVehicle& vehicle, eSpawnClass spawnClass) {
    if (spawnClass == eSpawnClass::PoliceBoat) {
        vehicle.SetIsPursuer(true);
        vehicle.status = EntityStatus::Physics;
    } else if (spawnClass == eSpawnClass::Police) {
        vehicle.SetIsPursuer(true);
        vehicle.status =
            vehicle.drivingAI.mission == eDrivingMission::Cruise ? EntityStatus::Simple : EntityStatus::Physics;
    } else {
        vehicle.status = vehicle.IsBoat() ? EntityStatus::Physics : EntityStatus::Simple;
    }
    CRenderVisibility::SetGroupAlpha(vehicle.renderObject, 0);
    CRenderVisibility::SetAlpha(vehicle.renderObject, 0);
}

// The last word on a placed vehicle, which must have its position, speed and ExtendedRange flag by
// now. It checks the distance from the player, then free room, then whether the two are drawing
// closer.
bool IsAccepted(CVehicle& vehicle, const SpawnRing& ring) {
    const CVector focus = GetPlayerFocusPoint(kCurrentPlayerIndex);
    const CVector& position = vehicle.GetPosition();
    const float distance = Distance(position.XY(), focus.XY());
    const bool onWater = vehicle.IsBoat() && vehicle.vehicleFlags.Test(VehicleFlag::ExtendedRange);
    const float scale = gCamera.m_rawLodMultiplier * ring.unit;
    if (!vehicle.IsOnScreen()) {
        // Out of sight, near is wanted: at most 60 units, or 90 for a boat. Under a steep camera
        // this limit is dropped, and the branch for visible places refuses them all.
        if (distance > (onWater ? kUnseenBoatRange : kUnseenRange) && !ring.steep) {
            return false;
        }
    } else if (ring.steep || distance < scale * kSeenInner ||
               distance > scale * kSeenOuter * (onWater ? kBoatRangeFactor : 1.0f) ||
               Distance(position.XY(), gCamera.GetPosition().XY()) < scale * kSeenFromCamera) {
        return false;
    }
    if (ring.needsClearArea &&
        IsAreaOccupied(position, ModelBoundRadius(vehicle.modelIndex) + kClearAreaMargin, true, false)) {
        return false;
    }
    const CSphere3D& sphere = vehicle.GetColModel().boundingSphere;
    // Tests the real bounding sphere at the final place. The earlier test in SpawnTrafficCar used
    // a fixed radius around the spawn point, before the model was set on its lane.
    if (IsAreaOccupied(vehicle.matrix.TransformPoint(sphere.centre), sphere.radius, true, true)) {
        return false;
    }
    // A negative dot product means the gap is shrinking. A car 100 units ahead at 0.2 with the
    // player at 0.5 gives 100 * -0.3 = -30 and is kept; the same car 50 units behind gives -50 *
    // -0.3 = 15 and is refused. Equal velocities give 0 and are refused too.
    const CVector2D away = position.XY() - focus.XY();
    const CVector2D closing = vehicle.moveSpeed.XY() - GetCurrentPlayerVelocity().XY();
    return away.x * closing.x + away.y * closing.y < 0.0f;
}

void AddCrew(CVehicle& vehicle, eSpawnClass spawnClass) {
    if (spawnClass == eSpawnClass::Police || spawnClass == eSpawnClass::PoliceBoat) {
        CTrafficManager::CreateServiceCrew(vehicle);
        return;
    }
    vehicle.CreateDriver();
    const CBaseModelInfo* info = vehicle.GetModelInfo();
    const bool van = info != nullptr && info->GetAnimFileIndex() == traffic::VanAnimFile();
    bool seated = false;
    for (int seat = 0; seat < vehicle.maxPassengers; ++seat) {
        // Every seat is drawn for, but a van takes one passenger at most.
        if (Random_Below(kPassengerOdds) != 0 || (van && seated)) {
            continue;
        }
        seated = true;
        // The flag and the counter go together, and neither is touched when no ped could be made.
        if (CPed* passenger = vehicle.CreatePassenger(seat)) {
            passenger->pedFlags.Set(PedFlag::TrafficPassenger);
            ++CPedPopulation::counts.trafficPassengers;
        }
    }
}

// Compares a draw of 0 to 127 with the threshold: 3 in 128 for cars, 20 for bikes and 40 for
// boats, unless the cheat makes it certain. It adds to the cruise speed already set, so it must
// follow SetDrivingState.
void MakeAggressive(CVehicle& vehicle) {
    const int threshold = vehicle.IsBike() ? kAggressiveBike : vehicle.IsBoat() ? kAggressiveBoat : kAggressiveCar;
    if (CCheats::aggressiveTraffic || (Random_Next() & 127) < threshold) {
        CDrivingAI& ai = vehicle.drivingAI;
        vehicle.status = EntityStatus::Physics;
        ai.style = eDrivingStyle::Avoiding;
        CDrivingAI::SetCruiseSpeed(ai, ai.cruiseSpeed + kAggressiveCruiseBonus);
    }
}

void MaybeStopForAccident(CVehicle& vehicle) {
    // The constant is the chance that nothing happens, so about one draw in 200 goes on. Pursuing
    // cars and vehicles other than cars are left out.
    if (Random_Float() < kAccidentChance || !vehicle.IsCar() || vehicle.vehicleFlags.Test(VehicleFlag::Pursuer)) {
        return;
    }
    const CVector ahead = vehicle.GetPosition() + vehicle.GetForward() * kAccidentAhead;
    if (CPedPopulation::SpawnAccidentVictim(ahead, &vehicle) == nullptr) {
        return;
    }
    // Reached only when a victim was really placed, so a failed spawn leaves the car driving as
    // before.
    CDrivingAI::SetCruiseSpeed(vehicle.drivingAI, 0);
    vehicle.moveSpeed = {};
    vehicle.ForEachOccupant([&vehicle](CPed& ped) {
        ped.SetObjectiveWithTarget(ePedObjective::LeaveVehicle, &vehicle);
        ped.vehicle = &vehicle;
    });
}

/// Deletes a vehicle that did not fit; its counters go with it.
void Discard(CVehicle* vehicle) {
    delete vehicle;
}

} // namespace

// Probes from the point up to height 1000 and down to -1000, against buildings only. `ground` is
// left untouched when both probes miss.
bool traffic::NearestGroundHeight(const CVector& point, float& ground) {
    CWorldFilter filter;
    filter.buildings = true;
    CCollisionContact above;
    CCollisionContact below;
    CEntity* hit = nullptr;
    const bool up = CWorldGrid::ProbeVertical(point, kProbeTop, above, hit, filter);
    const bool down = CWorldGrid::ProbeVertical(point, kProbeBottom, below, hit, filter);
    if (!up && !down) {
        return false;
    }
    ground = down ? below.point.z : above.point.z;
    // The upper surface wins only when strictly nearer. For a point at 10 with surfaces at 7 and
    // 12 the answer is 12; with 8 and 12 it stays 8.
    if (up && down && std::abs(above.point.z - point.z) < std::abs(below.point.z - point.z)) {
        ground = above.point.z;
    }
    return true;
}

// Makes at most one attempt and gives up at the first test that fails; the next call starts
// afresh. Tests that need no vehicle come first, and from its creation until it joins the grid
// every failure has to discard it.
void CTrafficManager::SpawnTrafficCar() {
    const CVector focus = GetPlayerFocusPoint(kCurrentPlayerIndex);
    const CPopulationInfo population = CZoneTable::GetPopulationInfoAt(focus);
    CPlayerInfo& player = GetCurrentPlayerInfo();
    player.localTrafficDensity = SaturatingCast<uint16_t>(population.carDensity * player.densityFactor);

    // The budget limits random cars alone, while the total also counts pursuing, mission and
    // parked cars and the emergency vehicles on duty.
    const float budget = player.localTrafficDensity * densityMultiplier * kBudgetFactor;
    const int total =
        numRandomCars + numPursuers + numMissionCars + numParkedCars + numAmbulancesOnDuty + numFireEnginesOnDuty;
    if (static_cast<float>(numRandomCars) >= budget || total >= kTotalVehicleLimit) {
        return;
    }
    eSpawnClass spawnClass = eSpawnClass::Normal;
    int model = ChooseModel(population, spawnClass);
    if (model < 0) {
        return;
    }
    const SpawnRing ring = ChooseRing();
    RoadSpawnPoint spawn;
    // The class has to be known before the search, because police hunting a wanted player may also
    // use switched-off nodes.
    const bool allowSwitchedOff = spawnClass == eSpawnClass::Police && WantedLevel() > 0;
    if (!CRoadGraph::FindCarSpawnOnRing(ring.inFront, spawn, allowSwitchedOff, focus.x, focus.y, ring.direction.x,
                                        ring.direction.y, ring.radius, ring.dot) ||
        spawn.node == kNoSpawnNode || spawn.neighbour == kNoSpawnNode || spawn.node < 0 || spawn.neighbour < 0) {
        return;
    }
    const CRoadGraphData& data = CRoadGraph::Data();
    const CRoadGraphNode& a = data.nodes[spawn.node];
    // The lower of the two rates decides. A rate of 7 passes for draws 0 to 7, half the time; 15
    // always passes, and 0 still passes one time in sixteen.
    if (std::min(a.spawnRate, data.nodes[spawn.neighbour].spawnRate) < Random_Below(16)) {
        return;
    }
    // Nodes of the second network lie on the water, so the road model chosen above is replaced;
    // its class only decides whether a police boat is wanted.
    const bool boat = a.Has(RoadNodeFlag::SecondNetwork);
    if (boat) {
        model = ChooseBoatModel(population, spawnClass);
        if (model < 0) {
            return;
        }
    }
    // Only a loaded model with a collision model can be made: the police fall-back and the last model try need
    // not be loaded.
    if (!IsLoaded(model) || !traffic::HasCollisionModel(model) ||
        IsAreaOccupied(spawn.position, boat ? kBoatRoom : kCarRoom, true, true) ||
        (!boat && !CRoadGraph::IsRouteShort(focus, RoadNetwork::Cars, spawn.position))) {
        return;
    }
    const int link = CRoadGraph::FindLink(spawn.node, spawn.neighbour);
    const int carLink = link >= 0 ? data.linkCarLink[link] : -1;
    if (carLink < 0) {
        return;
    }
    const CRoadCarLink& record = data.carLinks[carLink];
    // The link's record stores lanes for both directions, and the node it names tells which count
    // applies to travel towards the neighbour. No lanes that way means no car.
    const int laneCount = record.node == spawn.neighbour ? record.LanesA() : record.LanesB();
    if (laneCount == 0) {
        return;
    }
    CVehicle* vehicle = NewTrafficVehicle(model);
    if (vehicle == nullptr) {
        return;
    }
    // The route is filled in before the driving state and the curve, since ChooseIncomingLink
    // compares against outgoingLink.
    CDrivingAI& ai = vehicle->drivingAI;
    ai.previousNode = 0;
    ai.currentNode = spawn.node;
    ai.nextNode = spawn.neighbour;
    ai.outgoingLink = carLink;
    ai.outgoingDirection = spawn.node < spawn.neighbour ? -1 : 1;
    SetDrivingState(*vehicle, spawnClass);
    if (model == kSirenCarModel) {
        vehicle->sirenOn = true;
    }
    CVector point;
    CVector velocity;
    // The order matters: SetHeight uses the point and the orientation that PlaceOnCurve leaves
    // behind.
    if (!PlaceOnCurve(*vehicle, spawn, laneCount, point, velocity) || !SetHeight(*vehicle, point)) {
        Discard(vehicle);
        return;
    }
    // Turns units per second into units per step. IsAccepted compares this speed with the
    // player's, so it has to be set first.
    vehicle->moveSpeed = velocity / driving::kStepsToSeconds;
    SetControlStatus(*vehicle, spawnClass);
    if (!IsAccepted(*vehicle, ring)) {
        Discard(vehicle);
        return;
    }
    if (CVehicleModelInfo* info = CModelInfoStore::GetVehicle(model)) {
        info->ChooseVehicleColour(vehicle->primaryColour, vehicle->secondaryColour);
    }
    // Added only after IsAccepted, whose search for nearby vehicles would otherwise find this one.
    // From here on the vehicle belongs to the world and is no longer discarded.
    CWorldGrid::AddEntity(vehicle);
    AddCrew(*vehicle, spawnClass);
    MakeAggressive(*vehicle);
    // Restarts the waiting time that PoliceAreForced checks. On the water the class has become
    // PoliceBoat, so boats do not restart it.
    if (spawnClass == eSpawnClass::Police) {
        lastPoliceSpawn = CFrameTimer::gameTime;
    }
    // Comes last because it needs the crew aboard to send them out, and because its cruise speed
    // of 0 would be raised again by MakeAggressive.
    MaybeStopForAccident(*vehicle);
}
