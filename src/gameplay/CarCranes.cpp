// The harbour cranes: finding them in the map, the script's activation, the queries and the ropes.

#include "gameplay/CarCranes.h"

#include "control/camera/Camera.h"
#include "display/Display.h"
#include "display/Shader.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"
#include "streaming/ModelIndices.h"
#include "vehicles/Vehicle.h"
#include "world/Building.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.283f;
constexpr float kActivationReach = 100.0f;
constexpr float kRopeViewReach = 300.0f;
constexpr float kNoPoint = -10000.0f;
constexpr float kHeavyPickupHeight = -0.951f;
constexpr float kCollectingPickupHeight = 10.7862f;
constexpr uint8_t kFullEmergencySet = 0x7F;
const CVector kArmTip(23.832f, 0.0f, 8.437f);

Display::Shader& LineShader() {
    // One shader is shared by all ropes. Init asks for it early, so that it is built before the
    // first rope is drawn.
    static Display::Shader shader;
    shader.BuildOnce("Line", "Line3DVs", "Line3DPs", "");
    return shader;
}

bool IsCraneModel(const CEntity& entity) {
    return CModelIndices::Is(entity.modelIndex, ModelEntry::CrusherCrane);
}

// The angle lies between 0 and kTwoPi, the range that WrapAngle keeps for the arm. A point
// straight below the base on the map gives -1.571, which becomes 4.712.
float AngleFromBase(const CVector& base, float x, float y) {
    float angle = std::atan2(y - base.y, x - base.x);
    if (angle < 0.0f) {
        angle += kTwoPi;
    }
    return angle;
}

/// The crane nearest to the point, less than 100 units away; null for none.
CCarCrane* FindNearestCrane(CVector2D point) {
    CCarCrane* best = nullptr;
    float bestDistance = kActivationReach;
    for (int i = 0; i < CCarCranes::numCranes; ++i) {
        CCarCrane& crane = CCarCranes::cranes[static_cast<size_t>(i)];
        if (crane.crane == nullptr) {
            continue;
        }
        const float distance = (crane.crane->GetPosition().XY() - point).Length();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &crane;
        }
    }
    return best;
}

void FindCranesInList(const CEntityList& list) {
    for (CEntity* entity : list) {
        // The model is tested first, so that only cranes are stamped. The stamp keeps a crane that
        // stands in several lists from being added twice.
        if (IsCraneModel(*entity) && CWorldGrid::Stamp(*entity)) {
            CCarCranes::AddCrane(*entity);
        }
    }
}

/// A car let go of by a new command gets its collisions back, so that it does not fall through the world.
void LetGoOfCar(CCarCrane& crane) {
    if (CVehicle* car = crane.car) {
        car->flags.Set(EntityFlag::Collidable);
    }
    crane.car = nullptr;
}

void DrawRope(const CCarCrane& crane) {
    // The tip is turned with the crane's matrix, so the rope's upper end follows the arm while its
    // lower end follows the swinging hook.
    const CVector tip = crane.crane->matrix.TransformPoint(kArmTip);
    const CVector& hook = crane.hookPosition;
    std::array<SceneVertex3D, 2> vertices = {SceneVertex3D{0.0f, 0.0f, {0, 0, 0, 127}, hook.x, hook.y, hook.z},
                                             SceneVertex3D{0.0f, 0.0f, {0, 0, 0, 127}, tip.x, tip.y, tip.z}};
    // When the transform fails nothing has been started, so there is nothing to draw or end.
    if (SceneImmediate3D::Transform(vertices)) {
        SceneImmediate3D::DrawLineStrip();
        SceneImmediate3D::End();
    }
}

} // namespace

// Searches the map only while no crane is known. Otherwise the known cranes stay in the table, go
// back to idle seeking and pass through CreateHook again; the emergency mask is left as it is.
void CCarCranes::Init() {
    LineShader();
    if (numCranes == 0) {
        emergencyMask = 0;
        // One scan code covers the sectors and the level lists below, so a crane found in both is
        // added once.
        CWorldGrid::AdvanceScanCode();
        CWorldGrid::ForEachSector(CWorldGrid::kAllSectors, [](CSector& sector) {
            FindCranesInList(sector[SectorList::Buildings]);
            FindCranesInList(sector[SectorList::BuildingsOverlap]);
        });
        for (int level = 0; level < CWorldGrid::kNumLevelLists; ++level) {
            FindCranesInList(CWorldGrid::GetLevelList(level));
        }
        return;
    }
    for (int i = 0; i < numCranes; ++i) {
        CCarCrane& crane = cranes[static_cast<size_t>(i)];
        crane.activity = 0;
        crane.state = eCraneState::Seeking;
        CreateHook(crane);
    }
}

void CCarCranes::AddCrane(CEntity& entity) {
    // The position is copied first because the new matrix wipes it out. This happens before the
    // check for a full table, so a crane that finds no room is straightened too.
    const CVector position = entity.GetPosition();
    entity.matrix = CMatrix();
    entity.SetPosition(position);
    if (numCranes >= kMaxCranes) {
        return;
    }
    const int index = numCranes;
    CCarCrane& crane = cranes[static_cast<size_t>(index)];
    crane = {};
    crane.crane = &entity;
    // Each crane starts one radian further round than the one before. Index 7 would pass a full
    // turn, so it starts at 0.717.
    crane.armAngle = index > 6 ? static_cast<float>(index) - kTwoPi : static_cast<float>(index);
    crane.hookDistance = 20.0f;
    crane.hookHeight = 20.0f;
    crane.nextSearch = 0;
    crane.state = eCraneState::Seeking;
    crane.activity = 0;
    CreateHook(crane);
    ++numCranes;
}

// Makes the visible magnet, but only for a crane of the right model at a positive y. The others
// keep a null hook, which PlaceHook and RenderRopes pass over, while their arm and hook position
// are still computed.
void CCarCranes::CreateHook(CCarCrane& crane) {
    if (crane.crane == nullptr || !IsCraneModel(*crane.crane) || crane.crane->GetPosition().y <= 0.0f) {
        return;
    }
    const int model = CModelIndices::Get(ModelEntry::Magnet);
    auto* hook = model >= 0 ? new CObject(model, true) : nullptr;
    if (hook == nullptr) {
        return; // A full object pool leaves the crane without a hook.
    }
    hook->ownerKind = ObjectOwnerKind::System;
    // The magnet is moved by PlaceHook alone: without collisions it does not push the car below
    // it, and without gravity it does not fall between updates.
    hook->flags.Clear(EntityFlag::Collidable);
    hook->flags.Set(EntityFlag::ExplosionProof);
    hook->physicsFlags.Clear(PhysicsFlag::Gravity);
    crane.hook = hook;
    const CVector& base = crane.crane->GetPosition();
    // The hook starts at rest under the arm, by the same formula as HookTarget, so it does not
    // swing at first.
    crane.hookRestPoint = {base.x + crane.hookDistance * std::cos(crane.armAngle),
                           base.y + crane.hookDistance * std::sin(crane.armAngle), crane.hookHeight};
    crane.hookPosition = crane.hookRestPoint;
    CWorldGrid::AddEntity(hook);
    PlaceHook(crane);
}

void CCarCranes::PlaceHook(CCarCrane& crane) {
    CObject* hook = crane.hook;
    if (hook == nullptr) {
        return;
    }
    // The axes are fixed, so the magnet does not turn with the arm.
    hook->matrix = CMatrix({0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, crane.hookPosition);
    hook->UpdateRenderFrame();
    // The hook may have crossed into another sector, and its place in the sector lists has to
    // follow.
    hook->RelinkIntoSectors();
}

// Gives the nearest crane a new job and drops whatever it was doing. Without a crane in reach the
// command has no effect.
void CCarCranes::ActivateCrane(CraneMode mode, CVector2D point, CVector2D corner1, CVector2D corner2,
                               const CVector& drop, float dropHeading) {
    // A coordinate of -10000 or less means that no point was given; the crane nearest to the drop
    // point is then used.
    const bool pointGiven = point.x > kNoPoint && point.y > kNoPoint;
    CCarCrane* found = FindNearestCrane(pointGiven ? point : drop.XY());
    if (found == nullptr) {
        return;
    }
    CCarCrane& crane = *found;
    const CVector& base = crane.crane->GetPosition();
    // The corners may come in any order: x values of 30 and 10 give a box from 10 to 30. IsInBox
    // would find nothing in a box whose limits were swapped.
    crane.boxMinX = std::min(corner1.x, corner2.x);
    crane.boxMaxX = std::max(corner1.x, corner2.x);
    crane.boxMinY = std::min(corner1.y, corner2.y);
    crane.boxMaxY = std::max(corner1.y, corner2.y);
    crane.dropPoint = drop;
    crane.dropHeading = dropHeading;
    crane.activity = 1;
    // The old car must be released before the crane seeks again, since a seeking crane simply
    // overwrites its car.
    LetGoOfCar(crane);
    crane.delivered = 0;
    crane.heavy = mode == CraneMode::Heavy;
    crane.collecting = mode == CraneMode::Collecting;
    // With no pause pending, the search starts as soon as the arm is above the box.
    crane.nextSearch = 0;
    crane.state = eCraneState::Seeking;
    crane.waitForPlayer = crane.collecting;
    const float centreX = (crane.boxMinX + crane.boxMaxX) * 0.5f;
    const float centreY = (crane.boxMinY + crane.boxMaxY) * 0.5f;
    // Heavy and collecting cranes use fixed heights; the others take the ground under the middle
    // of the box.
    crane.pickupHeight = crane.heavy        ? kHeavyPickupHeight
                         : crane.collecting ? kCollectingPickupHeight
                                            : CWorldGrid::GroundHeightAt(centreX, centreY);
    // Both ends of the trip are stored as angle and distance from the base, which is what
    // MoveArmTowards works with. A box centred 30 and 40 units from the base gives a reach of 50.
    crane.pickupAngle = AngleFromBase(base, centreX, centreY);
    crane.dropAngle = AngleFromBase(base, drop.x, drop.y);
    crane.pickupDistance = CVector2D(centreX - base.x, centreY - base.y).Length();
    crane.dropDistance = CVector2D(drop.x - base.x, drop.y - base.y).Length();
    crane.dropHeight = drop.z;
}

void CCarCranes::DeactivateCrane(CVector2D point) {
    if (CCarCrane* crane = FindNearestCrane(point)) {
        // The crane goes on seeking (activity 2 is handled as 1). A car it held is let go and made solid again:
        // back at seeking nothing would set it down, and it would hang in the air without collision.
        crane->activity = 2;
        crane->state = eCraneState::Seeking;
        LetGoOfCar(*crane);
    }
}

// Lifting does not count here, unlike in IsVehicleHeld, and the crane must stand less than 100
// units from the point.
bool CCarCranes::IsCarDelivering(const CVehicle& vehicle, CVector2D point) {
    for (int i = 0; i < numCranes; ++i) {
        const CCarCrane& crane = cranes[static_cast<size_t>(i)];
        if (crane.crane != nullptr && (crane.crane->GetPosition().XY() - point).Length() < kActivationReach &&
            crane.car.Get() == &vehicle &&
            (crane.state == eCraneState::Carrying || crane.state == eCraneState::LoweringAtDrop)) {
            return true;
        }
    }
    return false;
}

bool CCarCranes::IsEmergencySetComplete() {
    // The mask drops bits outside the set before the comparison, so they cannot affect the answer.
    return (emergencyMask & kFullEmergencySet) == kFullEmergencySet;
}

bool CCarCranes::IsVehicleHeld(const CVehicle& vehicle) {
    // Only the first numCranes entries are in use, so the search ends there.
    return std::any_of(cranes.begin(), cranes.begin() + numCranes, [&](const CCarCrane& crane) {
        return crane.car.Get() == &vehicle &&
               (crane.state == eCraneState::Carrying || crane.state == eCraneState::Lifting ||
                crane.state == eCraneState::LoweringAtDrop);
    });
}

// The state is not looked at, so a car counts from the moment a crane picks it, while the hook is
// still on its way down.
bool CCarCranes::IsCarOnCrane(const CVehicle& vehicle) {
    return std::any_of(cranes.begin(), cranes.begin() + numCranes,
                       [&](const CCarCrane& crane) { return crane.car.Get() == &vehicle; });
}

void CCarCranes::UpdateAll() {
    const CVector& camera = gCamera.GetPosition();
    for (int i = 0; i < numCranes; ++i) {
        CCarCrane& crane = cranes[static_cast<size_t>(i)];
        if (crane.crane == nullptr) {
            continue;
        }
        const CVector& base = crane.crane->GetPosition();
        // A heavy crane is updated wherever the camera is. Any other crane stops where it is once
        // the camera is 300 units away on either axis, and resumes its state when it is updated
        // again.
        if (crane.heavy ||
            (std::abs(base.x - camera.x) < kRopeViewReach && std::abs(base.y - camera.y) < kRopeViewReach)) {
            UpdateCrane(crane);
        }
    }
}

// Sets up shader, matrices and blending once for all the ropes. The ropes are black at about half
// opacity, so they need the alpha blend.
void CCarCranes::RenderRopes() {
    LineShader().Apply();
    Display::SetSceneConstant(Display::EVertexConstant::View, gSceneViewMatrix.Data(), 16);
    Display::SetSceneConstant(Display::EVertexConstant::Projection, gSceneProjectionMatrix.Data(), 16);
    SceneRenderState::Set(SceneState::DepthWrite, 1u);
    SceneRenderState::Set(SceneState::DepthTest, 1u);
    SceneRenderState::Set(SceneState::BlendEnable, 1u);
    SceneRenderState::Set(SceneState::SrcBlend, SceneBlend::SrcAlpha);
    SceneRenderState::Set(SceneState::DestBlend, SceneBlend::InvSrcAlpha);
    SceneRenderState::SetTexture(nullptr);
    const CVector& camera = gCamera.GetPosition();
    for (int i = 0; i < numCranes; ++i) {
        const CCarCrane& crane = cranes[static_cast<size_t>(i)];
        if (crane.crane == nullptr || crane.hook == nullptr) {
            continue;
        }
        const CVector& base = crane.crane->GetPosition();
        // Here the distance limit holds for heavy cranes as well, though UpdateAll keeps them
        // moving beyond it.
        if (std::abs(base.x - camera.x) < kRopeViewReach && std::abs(base.y - camera.y) < kRopeViewReach) {
            DrawRope(crane);
        }
    }
}
