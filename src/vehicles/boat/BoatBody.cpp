// A boat: making it, the player's controls, its wake, fire, explosion and drawing.
#include "vehicles/Boat.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/EffectDrawing.h"
#include "effects/marks/EffectShader.h"
#include "gameplay/Rampage.h"
#include "gameplay/weapons/ExplosionList.h"
#include "peds/player/PlayerInfo.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneMatrix.h"
#include "streaming/modelinfo/ElementGroupModelInfo.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/HandlingTable.h"
#include "vehicles/LoosePart.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cmath>

namespace {

// Sets a boat up from its handling record, turns pad input into throttle and rudder, and looks
// after its wake trail, its destruction and the drawing steps special to boats. SetModelIndex
// gathers the frames of the movable parts, which BeforeDraw spins and BlowUp throws off.
// AddWakePoint keeps the trail newest first, and FindWakeBoats picks boats near the camera that
// have one. Destruction marks the boat as scorched, which also ends its hull mask.
constexpr float kElasticity = 0.1f;
constexpr uint8_t kGunShots = 20;
constexpr float kBrakeFollow = 0.1f;
constexpr float kSteerFollow = 0.2f;
constexpr float kReverseShare = 0.3f; ///< Of the brake, as reverse throttle.
constexpr float kReverseFrom = 0.05f;
constexpr float kWakeLife = 150.0f;
constexpr float kWakeSpacing = 2.0f;
constexpr int kPlayerWakePoints = 31;
constexpr int kMissionWakePoints = 20;
constexpr int kOtherWakePoints = 15;
constexpr float kSpinPerStep = 0.02f;
constexpr uint32_t kSeenForMs = 3000;
constexpr float kWakeViewBehind = 15.0f;
constexpr float kWakeViewAhead = 100.0f;
constexpr float kWakeViewRange = 70.0f;

/// A quad inside the hull, in the boat's axes, that keeps the water from showing there.
struct HullMask {
    int model;
    // Two corners across one end, then two across the other, in the same left and right order.
    // DrawWaterMask's triangles share the diagonal from corner 1 to corner 2 and depend on this
    // order.
    std::array<CVector, 4> corners;
};

constexpr std::array<HullMask, 3> kHullMasks = {{
    {FixedModel::PoliceBoat,
     {{{-1.45f, 1.9f, 0.96f}, {1.45f, 1.9f, 0.96f}, {-1.45f, -3.75f, 0.96f}, {1.45f, -3.75f, 0.96f}}}},
    {FixedModel::WorkBoat,
     {{{-1.66f, -4.48f, 0.83f}, {1.66f, -4.48f, 0.83f}, {-1.9f, 2.83f, 1.0f}, {1.9f, 2.83f, 1.0f}}}},
    {FixedModel::SpeedBoat,
     {{{-1.15f, -1.29f, 0.93f}, {1.15f, -1.29f, 0.93f}, {-1.01f, -4.39f, 0.93f}, {1.01f, -4.39f, 0.93f}}}},
}};

// Walks the whole frame tree by calling itself on each child. Frames with a part number of 0 or
// outside the table are not stored, but their children are still searched.
void CollectPartFrames(CBoat& boat, SceneFrame* parent) {
    if (parent == nullptr) {
        return;
    }
    parent->ForAllChildren([&boat](SceneFrame* frame) {
        if (frame->partId > 0 && frame->partId < CBoat::kNumParts) {
            boat.partFrames[static_cast<size_t>(frame->partId)] = frame;
        }
        CollectPartFrames(boat, frame);
    });
}

// The number of old points that AddWakePoint keeps when it puts a new one in front, so a trail can
// hold one more than this.
int WakeLimit(const CBoat& boat) {
    if (boat.status == EntityStatus::Player) {
        return kPlayerWakePoints;
    }
    return boat.creationType == eVehicleCreationType::Mission ? kMissionWakePoints : kOtherWakePoints;
}

// Does nothing for a boat without the part, or when no loose object could be made.
void ThrowOffMovingPart(CBoat& boat) {
    constexpr uint32_t kPartLifeMs = 20000;
    SceneFrame* frame = boat.partFrames[CBoat::kMovingPart];
    if (frame == nullptr) {
        return;
    }
    CObject* part = ThrowOffPart(boat, frame, kPartLifeMs);
    if (part == nullptr) {
        return;
    }
    const bool upright = boat.GetUp().z > 0.0f;
    // The part keeps the boat's horizontal speed. An upright boat also throws it upwards; one that
    // is upside down gives no lift, since its up axis points at the water.
    part->moveSpeed = {boat.moveSpeed.x, boat.moveSpeed.y, upright ? 0.3f : 0.0f};
    part->turnSpeed = {0.5f, boat.turnSpeed.y * 2.0f, boat.turnSpeed.z * 2.0f};
    // A unit step away from the boat's centre, or none if the two positions coincide. On an
    // upright boat the up axis is added, which places the part higher as well.
    CVector away = (part->GetPosition() - boat.GetPosition()).NormalisedOr({});
    if (upright) {
        away += boat.GetUp();
    }
    part->matrix.position = boat.GetPosition() + away;
}

void TakeHandling(CBoat& boat, CVehicleModelInfo& info) {
    // These pointers lead into the shared handling table, so the boat doesn't own the records and
    // the table has to outlive it. The caller has checked that the table exists.
    boat.handling = &gHandlingTable->records[info.handlingId];
    boat.flyingHandling = &gHandlingTable->GetFlyingRecord(info.handlingId);
    boat.boatHandling = &gHandlingTable->GetBoatRecord(info.handlingId);
    info.ChooseVehicleColour(boat.primaryColour, boat.secondaryColour);
    const CHandlingData& handling = *boat.handling;
    boat.mass = handling.mass;
    boat.turnMass = handling.turnMass * 0.5f;
    boat.centreOfMass = handling.centreOfMass;
    // Larger drag figures are scaled down, so 2.0 becomes 0.001, while figures up to 0.01 are
    // taken as they are.
    boat.airResistance = handling.dragMultiplier > 0.01f ? handling.dragMultiplier * 0.0005f : handling.dragMultiplier;
    boat.elasticity = kElasticity;
    boat.buoyancy = handling.buoyancyConstant;
}

} // namespace

CBoat::CBoat(int model, eVehicleCreationType creation) : CVehicle(eVehicleType::Boat, creation) {
    anchored = true;
    anchorHeading = kNoAnchorHeading;
    timeNextSiren = CFrameTimer::gameTime;
    SetModelIndex(model);
    // Handling is filled in just for a known vehicle model with the table in place.
    // ProcessPlayerControls and BlowUp read through the pointer, so they need a boat that got this
    // far.
    if (CVehicleModelInfo* info = CModelInfoStore::GetVehicle(model); info != nullptr && gHandlingTable != nullptr) {
        TakeHandling(*this, *info);
    }
    gasPedal = 0.0f;
    brakePedal = 0.0f;
    steerAngle = 0.0f;
    // The boat starts out as already afloat, with its flags and both submerged volumes in
    // agreement from the first step.
    waterFlags.Set({BoatWaterFlag::Floating, BoatWaterFlag::PropellerInWater});
    physicsFlags.Set(PhysicsFlag::InWater);
    flags.Set(EntityFlag::Floating);
    submergedVolume = 7.0f;
    prevSubmergedVolume = 7.0f;
    wakeCount = 0;
    gunShotsLeft = kGunShots;
}

void CBoat::SetModelIndex(int index) {
    CVehicle::SetModelIndex(index);
    // Old frame pointers belong to the previous model's render object and must not outlive it.
    // Without a render object they all stay null, which the users of the table check for.
    partFrames.fill(nullptr);
    if (renderObject != nullptr) {
        CollectPartFrames(*this, renderObject->GetFrame());
    }
}

void CBoat::GetComponentWorldPosition(int part, CVector& position) const {
    // For a number out of range or a part the model lacks, position is left untouched, so the
    // caller should give it a sensible value first.
    if (part >= 0 && part < kNumParts && partFrames[static_cast<size_t>(part)] != nullptr) {
        position = partFrames[static_cast<size_t>(part)]->GetWorldMatrix().position;
    }
}

void CBoat::Teleport(CVector position) {
    // The boat leaves the grid while its old position still holds and goes back in at the new one.
    // Moving it first would break the link between the position and the grid cells it is filed
    // under.
    CWorldGrid::RemoveEntity(this);
    // Replaces the whole matrix, so the old heading is lost along with the position.
    matrix = CMatrix();
    matrix.position = position;
    moveSpeed = {};
    turnSpeed = {};
    CWorldGrid::AddEntity(this);
}

void CBoat::ProcessPlayerControls(int pad) {
    controlPad = static_cast<uint8_t>(std::min(pad, 3));
    CPad& controls = CPad::PadByIndex(controlPad);
    const float brake = static_cast<float>(controls.BrakeValue()) / 255.0f;
    const float throttle = static_cast<float>(controls.AccelerateValue()) / 255.0f;
    // Pressing both pedals cancels them at once, without the gradual follow used below.
    if (brake > 0.0f && throttle > 0.0f) {
        boatGas = 0.0f;
        boatBrakeInput = 0.0f;
    } else {
        // The brake input covers a tenth of the remaining gap at each call: full brake from rest
        // gives 0.1, then 0.19. From 0.05 it drives the boat in reverse, up to a throttle of -0.3.
        // Once a full brake is let go, the input needs 29 calls to drop below 0.05 and hand over
        // to the throttle.
        boatBrakeInput = std::clamp(boatBrakeInput + (brake - boatBrakeInput) * kBrakeFollow, 0.0f, 1.0f);
        if (boatBrakeInput >= kReverseFrom) {
            boatGas = -kReverseShare * boatBrakeInput;
        } else {
            boatBrakeInput = 0.0f;
            boatGas = throttle;
        }
    }
    const float stick = -static_cast<float>(controls.SteerX()) / 128.0f;
    boatSteerInput = std::clamp(boatSteerInput + (stick - boatSteerInput) * kSteerFollow, -1.0f, 1.0f);
    // Squaring with the sign kept makes small movements finer: half input gives a quarter of the
    // lock, full input all of it.
    steerAngle = DegToRad(handling->steeringLock) * boatSteerInput * std::fabs(boatSteerInput);
    gasPedal = boatGas;
}

void CBoat::AddWakePoint(const CVector& position) {
    // The newest point has run out, so the old trail is dropped and a new one begins with a single
    // point.
    if (wakeTimers[0] <= 0.0f) {
        wakePoints[0] = position.XY();
        wakeTimers[0] = kWakeLife;
        wakeCount = 1;
        return;
    }
    // Measured from the newest point on the water plane, so a boat that is still or creeping
    // doesn't fill its trail with points on one spot.
    if ((position.XY() - wakePoints[0]).Length() <= kWakeSpacing) {
        return;
    }
    const int kept = std::min<int>(wakeCount, WakeLimit(*this));
    // Goes from the back so that no point is overwritten before it has been moved. With 3 points,
    // 2 goes to 3, 1 to 2 and 0 to 1, and the count becomes 4. At a limit of 15 the last slot is
    // 15, the oldest point falls out and the count stays at 16. Both arrays need room for the
    // player's slot 31.
    for (int k = kept; k > 0; --k) {
        wakePoints[static_cast<size_t>(k)] = wakePoints[static_cast<size_t>(k - 1)];
        wakeTimers[static_cast<size_t>(k)] = wakeTimers[static_cast<size_t>(k - 1)];
    }
    wakePoints[0] = position.XY();
    wakeTimers[0] = kWakeLife;
    wakeCount = static_cast<uint16_t>(std::min(kept + 1, kMaxWakePoints));
}

void CBoat::BlowUp(CEntity* culprit) {
    // A boat that is already wrecked is turned away, so it can't explode or be counted as a kill
    // twice.
    if (!vehicleFlags.Test(VehicleFlag::CanBeDamaged) || IsWrecked()) {
        return;
    }
    moveSpeed.z += 0.13f;
    status = EntityStatus::Wrecked;
    flags.Set(EntityFlag::Scorched);
    health = 0.0f;
    bombTimer = 0;
    gCamera.ShakeAt(0.7f, GetPosition());
    KillOccupants();
    // The wreck keeps a third of its handling's buoyancy, so a constant of 9 would leave 3.
    buoyancy = handling->buoyancyConstant / 3.0f;
    vehicleFlags.Clear({VehicleFlag::EngineOn, VehicleFlag::LightsOn});
    SetIsPursuer(false);
    CExplosionList::Add(this, culprit, eExplosionType::BoatBlast, GetPosition());
    CRampage::RegisterVehicleKill(*this);
    ThrowOffMovingPart(*this);
}

void CBoat::BeforeDraw() {
    if ((modelIndex == FixedModel::WorkBoat || modelIndex == FixedModel::PoliceBoat) &&
        partFrames[kMovingPart] != nullptr) {
        SceneFrame* frame = partFrames[kMovingPart];
        // The new rotation replaces the whole local matrix, so the part's place on the boat is
        // kept aside and put back. Otherwise it would jump to its parent's origin.
        const CVector place = frame->localMatrix.position;
        frame->localMatrix = SceneMatrix::From(CMatrix::RotationZ(partSpinAngle));
        frame->localMatrix.position = place;
        frame->MarkDirty();
        partSpinAngle += CFrameTimer::timeStep * kSpinPerStep;
    }
}

void CBoat::Draw() {
    // The colours go to the model's info, not to this boat, so they have to be set just before
    // each draw.
    GetVehicleInfo().SetVehicleColour(primaryColour, secondaryColour);
    timeVisibleUntil = CFrameTimer::gameTime + kSeenForMs;
    CEntity::Draw();
}

void CBoat::DrawWaterMask() {
    // A blown up boat has this flag from BlowUp and gets no mask.
    if (flags.Test(EntityFlag::Scorched)) {
        return;
    }
    // Models without an entry in the table draw nothing here.
    const auto mask = std::ranges::find(kHullMasks, static_cast<int>(modelIndex), &HullMask::model);
    if (mask == kHullMasks.end()) {
        return;
    }
    std::array<SceneVertex3D, 4> vertices{};
    for (size_t k = 0; k < vertices.size(); ++k) {
        const CVector& corner = mask->corners[k];
        vertices[k] = {0.0f, 0.0f, {127, 127, 127, 0}, corner.x, corner.y, corner.z};
    }
    constexpr std::array<uint16_t, 6> kTriangles = {0, 2, 1, 1, 2, 3};
    // The shader in use is whatever drew last, the water's or, when there was no water to draw, a screen sprite's,
    // which would read these world vertices as screen ones.
    UseWorldEffectShader(false);
    // The depth test and depth writes stay off, as the water pass sets them for the masks.
    BeginEffectStates({.blend = EffectBlend::Alpha, .depthTest = false, .depthWrite = false});
    BindEffectTexture(nullptr);
    // The corners are in the boat's own axes, and this places them in the world with its present
    // position and tilt.
    const SceneMatrix placement = SceneMatrix::From(matrix);
    if (SceneImmediate3D::Transform(vertices, &placement)) {
        SceneImmediate3D::DrawIndexed(ScenePrimitive::TriangleList, kTriangles);
        SceneImmediate3D::End();
    }
}

// Returns the chosen boats in the order they were found, with null in the unused places, so the
// caller has to check each entry.
std::array<CBoat*, CBoat::kMaxWakeBoats> CBoat::FindWakeBoats() {
    std::array<CBoat*, kMaxWakeBoats> found{};
    size_t count = 0;
    const CVector camera = gCamera.GetPosition();
    // The view direction is flattened to the ground. A camera looking straight up or down has no
    // such direction and falls back to +y.
    const CVector2D view = gCamera.m_matrix.forward.XY().NormalisedOr({0.0f, 1.0f});
    const CVehicle* playerVehicle = GetCurrentPlayerVehicle();
    const auto distanceTo = [&camera](const CBoat* boat) { return (boat->GetPosition() - camera).Length2D(); };
    for (int32_t slot = CPools::VehiclePool->GetCapacity() - 1; slot >= 1; --slot) {
        CVehicle* vehicle = CPools::VehiclePool->GetAt(slot);
        CBoat* boat = vehicle != nullptr ? vehicle->AsBoat() : nullptr;
        if (boat == nullptr || boat->wakeCount == 0) {
            continue;
        }
        const CVector2D offset = boat->GetPosition().XY() - camera.XY();
        // The distance along the view, negative behind the camera. A boat 20 units straight behind
        // is left out, one 20 units ahead is kept, and the 15 units allowed behind let a wake that
        // reaches into view still be drawn.
        const float along = offset.x * view.x + offset.y * view.y;
        if (along < -kWakeViewBehind || along > kWakeViewAhead || offset.Length() > kWakeViewRange) {
            continue;
        }
        // Past this point the array is full and has no null entries, which the distance comparison
        // below relies on when it reads their positions.
        if (count < found.size()) {
            found[count++] = boat;
            continue;
        }
        const auto nearest = std::ranges::min_element(found, {}, distanceTo);
        if (distanceTo(boat) < distanceTo(*nearest) || boat == playerVehicle) {
            *nearest = boat;
        }
    }
    return found;
}
