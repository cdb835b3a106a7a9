/*
 * Advances the world by one frame, mainly by sending the moving list through a fixed series of
 * passes: animation, control, collision, shifting and, last, following a carrier. Flags on the
 * entities link the passes: one marked as moved is left out of later collision and shift tries,
 * and one that stays blocked is marked stuck. Any step may delete its entity, so survival is
 * checked before the entity is used again. Around these passes the frame also steps fades, sorts
 * sounding vehicles and brings back what fell out of the world.
 */
#include "base/FrameTimer.h"
#include "frontend/hud/ScreenMessages.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "streaming/cutscene/Cutscene.h"
#include "traffic/RoadGraph.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <bit>
#include <cmath>

namespace {

constexpr int kRepeatCollisionPasses = 4;
/// The share of its speed that the player's wedged vehicle keeps per time step.
constexpr float kWedgedDamping = 0.707f;

// Peds are checked on frames 1, 9, 17 and vehicles on frames 5, 13, 21, so the two pool walks
// never share a frame.
constexpr uint32_t kRescuePeriod = 8;
constexpr uint32_t kPedRescueFrame = 1;
constexpr uint32_t kVehicleRescueFrame = 5;
constexpr float kFallenHeight = -100.0f;
constexpr float kPedRescueLift = 2.0f;
constexpr float kVehicleRescueLift = 3.0f;

constexpr int kMaxSoundingVehicles = 20;
// Filled from the front, nearest to the player first. The pointers are watched, so a vehicle
// deleted after the list was built reads as null.
std::array<WatchedPtr<CVehicle>, kMaxSoundingVehicles> soundingVehicles;

/// Calls `step(CPhysical&)` for each moving entity. A step may remove or delete any of them.
template <class Step>
void ForEachMoving(Step step) {
    for (CEntity* entity : CEntityListWalk(CWorldGrid::movingList)) {
        step(*static_cast<CPhysical*>(entity));
    }
}

/// Runs one of the entity's own steps; false when the entity did not outlive it.
bool Survives(CPhysical& entity, void (CEntity::*step)()) {
    // The watch turns null when the step deletes the entity. After a false result the caller's
    // reference is dangling and must not be touched.
    const WatchedPtr<CPhysical> watch = &entity;
    (entity.*step)();
    return watch != nullptr;
}

void ProcessCutsceneObjects() {
    for (CObject* object : Cutscene_GetObjects()) {
        // An object without sector memberships is not in the world, so it is not stepped.
        if (object != nullptr && !object->sectorLinks.IsEmpty()) {
            object->AdvanceAnimation();
            object->UpdateControl();
            object->MoveAndCollide();
            object->UpdateRenderFrame();
        }
    }
}

void Animate(CPhysical& entity) {
    if (!entity.flags.Test(EntityFlag::RemoveFromWorld)) {
        entity.AdvanceAnimation();
    }
}

void RemoveUnlessBeingDrawn(CPhysical& entity) {
    // An entity in the draw list keeps its removal flag and stays for now; a later control pass
    // tries again.
    if (entity.flags.Test(EntityFlag::InDrawList)) {
        return;
    }
    // The player's ped is only taken out of the world and not destroyed, unlike other peds.
    if (&entity == GetCurrentPlayerPed()) {
        CWorldGrid::RemoveEntity(&entity);
    } else if (entity.IsPed()) {
        CPedPopulation::DestroyPed(entity.AsPed());
    } else {
        CWorldGrid::DestroyEntity(&entity);
    }
}

// Removal goes ahead even when updates are held back. The order in the second condition matters:
// IsStatic is asked only if there was no update or the entity survived it. An entity at rest then
// leaves the moving list, and so the passes that follow.
void Control(CPhysical& entity, bool mayUpdate) {
    if (entity.flags.Test(EntityFlag::RemoveFromWorld)) {
        RemoveUnlessBeingDrawn(entity);
    } else if ((!mayUpdate || Survives(entity, &CEntity::UpdateControl)) && entity.IsStatic()) {
        entity.UnlinkFromMovingList();
    }
}

// The flag is up only during this pass, so that code run by UpdateControl can tell the two passes
// apart. Entities that did not postpone their control are skipped.
void RunSecondControlPass() {
    CWorldGrid::secondControlPass = true;
    ForEachMoving([](CPhysical& entity) {
        if (entity.flags.Test(EntityFlag::ControlPostponed)) {
            Control(entity, true);
        }
    });
    CWorldGrid::secondControlPass = false;
}

/// Gives an entity that has not moved yet another try; true when it is still where it was.
bool StaysInPlace(CPhysical& entity, void (CEntity::*step)()) {
    // False covers both an entity that has moved and one that is gone, so a caller may touch the
    // entity only after true.
    if (entity.flags.Test(EntityFlag::Moved) || !Survives(entity, step)) {
        return false;
    }
    entity.UpdateRenderFrame();
    return !entity.flags.Test(EntityFlag::Moved);
}

void RunCollisionPasses() {
    // Makes five passes, the first and four repeats. An entity blocked by another in one pass may
    // get through in the next, once the other has moved away.
    for (int pass = 0; pass <= kRepeatCollisionPasses; ++pass) {
        CWorldGrid::repeatCollisionPass = pass > 0;
        ForEachMoving([](CPhysical& entity) { StaysInPlace(entity, &CEntity::MoveAndCollide); });
    }
    ForEachMoving([](CPhysical& entity) {
        // Set ahead of the last try, so that the step already sees it, and again below if the try
        // fails, whatever the step did to the flag.
        if (!entity.flags.Test(EntityFlag::Moved)) {
            entity.flags.Set(EntityFlag::Stuck);
        }
        if (StaysInPlace(entity, &CEntity::MoveAndCollide)) {
            entity.flags.Set(EntityFlag::Stuck);
        }
    });
}

void RunShiftPass(bool isFinal) {
    CWorldGrid::finalShiftPass = isFinal;
    ForEachMoving([isFinal](CPhysical& entity) {
        if (!StaysInPlace(entity, &CEntity::DampAndShift)) {
            return;
        }
        entity.flags.Set(EntityFlag::Stuck);
        // The player is never left wedged: their vehicle creeps on through whatever holds it.
        if (isFinal && entity.status == EntityStatus::Player) {
            // The power makes the damping depend on elapsed time: a speed of 10 falls to 7.07 for
            // a time step of 1 and to about 5 for a time step of 2.
            entity.moveSpeed *= std::pow(kWedgedDamping, CFrameTimer::timeStep);
            entity.AdvancePosition();
            entity.AdvanceRotation();
        }
    });
}

// Needs a vehicle, which PlacePed has checked. The cases are tried in order, so a train comes
// before any entering or leaving, and sitting on the seat is what remains. An arrested ped is
// judged by its stored state, so being pulled out carries on during the arrest.
void PlaceAtVehicle(CPed& ped) {
    if (ped.vehicle->IsTrain()) {
        ped.UpdatePlayerTrainPhase();
    } else if (ped.IsEnteringVehicle()) {
        ped.UpdateEntryPhase();
    } else if (ped.state == ePedState::GetOut) {
        ped.UpdateLeavingVehicle();
    } else if ((ped.state == ePedState::Arrested ? ped.storedState : ped.state) == ePedState::PulledOut) {
        ped.UpdateBeingPulledOut();
    } else {
        ped.PlaceOnSeat();
    }
}

void PlacePed(CPed& ped) {
    // A seated ped goes along unless it is leaving a train; one on foot does so only while getting
    // in.
    const bool goesWithVehicle = ped.inVehicle ? ped.state != ePedState::LeaveTrain : ped.IsEnteringVehicle();
    if (!goesWithVehicle) {
        if (ped.attachment.entity != nullptr) {
            ped.UpdateAttachedPosition();
            ped.UpdateRenderFrame();
        }
    } else if (ped.vehicle == nullptr) {
        // The vehicle is gone, so the ped is put back on foot instead of being placed by a null
        // pointer.
        ped.inVehicle = false;
        ped.AbortEnterVehicle();
    } else {
        PlaceAtVehicle(ped);
        ped.UpdateRenderFrame();
    }
}

// Runs after the collision and shift passes, so that riders and attached objects take up the place
// their carrier reached in this frame.
void FollowCarrier(CPhysical& entity) {
    if (CPed* ped = entity.AsPed()) {
        PlacePed(*ped);
    } else if (CObject* object = entity.AsObject(); object != nullptr && object->attachedTo != nullptr) {
        object->UpdateAttachment();
        object->UpdateRenderFrame();
    }
}

/// Without a node the entity stays where it is.
void PutOnNearestNode(CPhysical& entity, RoadNetwork network, float lift) {
    const int node = CRoadGraph::FindNearestNode(entity.GetPosition(), network, CRoadGraph::kAnyDistance,
                                                 {.skipSwitchedOff = true, .skipAvoid = true});
    if (node >= 0) {
        entity.Teleport(CRoadGraph::NodePosition(node) + CVector(0.0f, 0.0f, lift));
        // Without this the speed gathered in the fall would carry on from the new place.
        entity.moveSpeed = {};
    }
}

// A scorched mission vehicle is not worth saving by itself, but it still is when the player uses
// it.
bool MustBeRescued(const CVehicle& vehicle) {
    return (vehicle.creationType == eVehicleCreationType::Mission && !vehicle.flags.Test(EntityFlag::Scorched)) ||
           &vehicle == GetCurrentPlayerVehicle() || (vehicle.driver != nullptr && vehicle.driver->IsPlayer());
}

/// False when the sector holds nothing that fades.
bool FadeSector(const CSector& sector) {
    // Buildings and extras are not looked at, so a sector holding only those counts as unoccupied.
    bool occupied = false;
    for (const SectorList list :
         {SectorList::Peds, SectorList::PedsOverlap, SectorList::Vehicles, SectorList::VehiclesOverlap,
          SectorList::Objects, SectorList::ObjectsOverlap, SectorList::Dummies, SectorList::DummiesOverlap}) {
        for (CEntity* entity : sector[list]) {
            entity->StepFade();
            occupied = true;
        }
    }
    return occupied;
}

} // namespace

void CWorldGrid::ProcessFrame() {
    if (cutsceneOnly) {
        ProcessCutsceneObjects();
        return;
    }
    ForEachMoving(Animate);
    BuildSoundingVehicleList();
    // During a cutscene only the entities that ask for it are updated; the others still go through
    // removal and the check for rest.
    ForEachMoving([](CPhysical& entity) { Control(entity, !CutsceneRunning || entity.UpdatesDuringCutscene()); });
    StepFades();
    RunSecondControlPass();
    RunCollisionPasses();
    RunShiftPass(false);
    RunShiftPass(true);
    ForEachMoving(FollowCarrier);

    CScreenMessages::Process();
    if (GetCurrentPlayerPed() != nullptr) {
        GetCurrentPlayerInfo().Tick();
    }
    const uint32_t phase = CFrameTimer::frameCounter % kRescuePeriod;
    if (phase == kVehicleRescueFrame) {
        RescueFallenVehicles();
    } else if (phase == kPedRescueFrame) {
        RescueFallenPeds();
    }
}

void CWorldGrid::StepFades() {
    for (size_t word = 0; word < s_occupied.size(); ++word) {
        // Works on a copy of the word and drops its lowest set bit each round: binary 1010 gives
        // bit 1, then bit 3, then ends. Clearing a bit in `s_occupied` therefore does not disturb
        // the loop.
        for (uint64_t bits = s_occupied[word]; bits != 0; bits &= bits - 1) {
            const int bit = std::countr_zero(bits);
            if (!FadeSector(s_data->sectors[word * kSectorsPerWord + bit])) {
                // An emptied sector is skipped from the next frame on, until CSectorLinks::Link
                // marks it occupied again.
                s_occupied[word] &= ~(uint64_t{1} << bit);
            }
        }
    }
}

void CWorldGrid::BuildSoundingVehicleList() {
    soundingVehicles.fill(nullptr);
    const CPed* player = GetCurrentPlayerPed();
    if (player == nullptr) {
        return;
    }
    const CVehicle* playerVehicle = GetCurrentPlayerVehicle();
    const auto distanceOf = [&](const CVehicle* vehicle) {
        return Distance2D(vehicle->GetPosition(), player->GetPosition());
    };
    int count = 0;
    for (CEntity* entity : movingList) {
        CVehicle* vehicle = entity->AsVehicle();
        if (vehicle == nullptr || vehicle == playerVehicle || !(vehicle->sirenOn || vehicle->IsAlarmSounding())) {
            continue;
        }
        int place = count;
        // Insertion by distance: with 10 and 30 in the list, a vehicle at 20 moves the 30 to slot
        // 2 and takes slot 1.
        for (; place > 0 && distanceOf(vehicle) < distanceOf(soundingVehicles[place - 1]); --place) {
            soundingVehicles[place] = soundingVehicles[place - 1];
        }
        soundingVehicles[place] = vehicle;
        // Stopping at the limit keeps `place` inside the array on every round.
        if (++count == kMaxSoundingVehicles) {
            break;
        }
    }
}

// Null for an index out of range, an unused slot or a vehicle deleted since.
CVehicle* CWorldGrid::GetSoundingVehicle(int index) {
    return index >= 0 && index < kMaxSoundingVehicles ? soundingVehicles[index].Get() : nullptr;
}

void CWorldGrid::RescueFallenPeds() {
    for (CPed* ped : CPools::PedPool->Descending()) {
        if (!(ped->GetPosition().z < kFallenHeight)) {
            continue;
        }
        // Random peds are expendable and are destroyed; the player and all others return to the
        // nearest ped node.
        if (ped->createdBy == ePedCreationType::Random && !ped->IsPlayer()) {
            CPedPopulation::DestroyPed(ped);
        } else {
            PutOnNearestNode(*ped, RoadNetwork::Peds, kPedRescueLift);
        }
    }
}

void CWorldGrid::RescueFallenVehicles() {
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        if (!(vehicle->GetPosition().z < kFallenHeight)) {
            continue;
        }
        if (MustBeRescued(*vehicle)) {
            // Vehicles that match neither branch, such as a scorched mission vehicle without the
            // player, are left where they are.
            PutOnNearestNode(*vehicle, RoadNetwork::Cars, kVehicleRescueLift);
        } else if (vehicle->creationType == eVehicleCreationType::Random ||
                   vehicle->creationType == eVehicleCreationType::Parked) {
            DestroyEntity(vehicle);
        }
    }
}
