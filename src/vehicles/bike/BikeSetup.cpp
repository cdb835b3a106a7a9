// Building a bike from its model: its record, its part frames and the four lines under its wheels.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "render/scene/SceneFrame.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/HandlingTable.h"
#include "vehicles/automobile/CarFrames.h"
#include "vehicles/bike/Bike.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a model number into a bike ready to ride. The constructor works in a needed order:
// SetModelIndex collects the part frames, then the handling records are looked up, the constants
// are copied and the ride state is cleared, and only then are the suspension lines laid, since
// they need both frames and handling. The lines and bounds live in the model's collision data, so
// work on them reaches beyond the one bike. Later calls find, turn or copy parts through the same
// frame table, in which a missing part is null.
constexpr float kComHeight = 0.1f;
constexpr float kBodyElasticity = 0.05f;
// With a wheel size of 0.6 the two lines of a wheel stand 0.15 ahead of and behind its centre.
constexpr float kLineOffset = 0.25f; ///< Of the wheel size, ahead of and behind each wheel's centre.

// Models not listed keep the group passed in, so the constructor's assignment leaves their default
// as it was.
AnimGroupId RiderGroupOf(int model, AnimGroupId current) {
    switch (model) {
    case FixedModel::SportBike:
        return AnimGroupId::BikeStandard;
    case FixedModel::ScooterA:
    case FixedModel::ScooterB:
    case FixedModel::ScooterC:
        return AnimGroupId::BikeScooter;
    case FixedModel::DirtBikeA:
    case FixedModel::DirtBikeB:
        return AnimGroupId::BikeDirt;
    case FixedModel::CruiserBikeA:
    case FixedModel::CruiserBikeB:
    case FixedModel::CruiserBikeC:
        return AnimGroupId::BikeCruiser;
    default:
        return current;
    }
}

void CollectPartFrames(CBike& bike, SceneFrame* parent) {
    parent->ForAllChildren([&bike](SceneFrame* frame) {
        // Id 0 marks no part, and the upper bound keeps a foreign id from writing past the table.
        // If an id occurs twice, the frame visited later wins, so a child beats its parent.
        if (frame->partId > 0 && frame->partId < BikePart::Count) {
            bike.partFrames[frame->partId] = frame;
        }
        CollectPartFrames(bike, frame);
    });
}

void TakePhysicalConstants(CBike& bike) {
    const CHandlingData& handling = *bike.handling;
    bike.mass = handling.mass;
    bike.turnMass = handling.turnMass;
    // The handling record's height is ignored; x and y come from it, but the bike's centre of mass
    // sits at 0.1.
    bike.centreOfMass = {handling.centreOfMass.x, handling.centreOfMass.y, kComHeight};
    // Values above 0.01 are taken as multipliers, so 5.0 becomes 0.0025. Smaller ones are used as
    // the resistance itself.
    bike.airResistance = handling.dragMultiplier > 0.01f ? handling.dragMultiplier * 0.0005f : handling.dragMultiplier;
    bike.elasticity = kBodyElasticity;
    bike.buoyancy = handling.buoyancyConstant;
}

void ClearRideState(CBike& bike) {
    bike.steerAngle = bike.gasPedal = bike.brakePedal = 0.0f;
    bike.forkSteerAngle = bike.drawnLeanAngle = bike.leanAngle = bike.leanInput = 0.0f;
    bike.fireCulprit = nullptr;
    for (int line = 0; line < CWheeledVehicle::kNumLines; ++line) {
        bike.wheelGroundEntity[line] = nullptr;
    }
    bike.wheelGroundOffset = {};
    bike.wheelSkidKind = {};
    bike.skidTrailActive = {};
    bike.wheelOnSoftGround = {};
    bike.wheelRotation = {};
    bike.wheelSpinRate = {};
    bike.tyreStatus = {};
    bike.wheelState = {};
    bike.splashSoundPlayed = false;
    bike.wheelsOnGround = bike.rearOnGround = bike.prevRearOnGround = 0;
    // Springs start at 1, not 0: with no wheel on the ground they are fully extended. Teleport
    // restores the same value.
    bike.springRatio.fill(1.0f);
    bike.prevSpringRatio.fill(1.0f);
    bike.wheelContactTimer = {};
    bike.rearGripRecovery = 1.0f;
    bike.brakeWobblePhase = 0.0f;
    bike.heightAboveRoad = 0.0f;
    bike.tractionScale = 1.0f;
    // The flags are cleared one by one so that the others stay; the constructor deals with
    // `KeepsPaint` and `HadDriver` itself.
    for (const BikeFlag flag : {BikeFlag::RidersCannotDrown, BikeFlag::BeingMounted, BikeFlag::OnStand,
                                BikeFlag::TuckBoost, BikeFlag::OnFire, BikeFlag::OneWheelPose}) {
        bike.bikeFlags.Clear(flag);
    }
}

/// A model that came without lines gets four, to be made from its frames.
void GiveLinesIfNone(CCollisionModel& model) {
    if (model.lines.empty()) {
        model.lines.Allocate(CWheeledVehicle::kNumLines);
        for (CCollisionLine& line : model.lines) {
            line.Set({}, {});
        }
    }
    // Written even when the model brought its own lines. The mark makes the next
    // SetupSuspensionLines place them from the frames, so each newly built bike lays them afresh.
    model.lines[0].start.z = CBike::kLinesNotSetUp;
}

/// The frame's place in model space: its own local matrix and those of its parents up to the root, or up to
/// `stop` when that is one of them.
CVector PositionInModel(const SceneFrame* frame, const SceneFrame* stop = nullptr) {
    // Goes outward one parent at a time. A wheel at y 0.1 in an unturned fork at y 0.7 below the
    // root comes to 0.8. `frame` must not be null.
    CVector position = frame->localMatrix.position;
    for (const SceneFrame* parent = frame->parent; parent != nullptr && parent != stop; parent = parent->parent) {
        // Including the root would add the bike's place in the world to a position meant for the
        // model.
        if (parent->parent == nullptr) {
            break; // The root is the instance itself, placed in the world.
        }
        position = parent->localMatrix.TransformPoint(position);
    }
    return position;
}

} // namespace

CBike::CBike(int model, eVehicleCreationType creation) : CWheeledVehicle(eVehicleType::Bike, creation) {
    leanMatrix = CMatrix();
    groundNormal = {0.0f, 0.0f, 1.0f};
    // Upward normals give a level ground to anything that reads a contact before a wheel has
    // touched down.
    for (CCollisionContact& contact : wheelContacts) {
        contact = {.point = {0.0f, 0.0f, 0.0f, 1.0f}, .normal = {0.0f, 0.0f, 1.0f}};
    }
    riderAnimGroup = RiderGroupOf(model, riderAnimGroup);
    vehicleType = eVehicleType::Bike;
    engineFireTimer = 0.0f;
    burnoutInput = false;
    bikeFlags.Clear(BikeFlag::KeepsPaint);

    // Must come before the suspension lines are set up, which read the part frames filled in here.
    CBike::SetModelIndex(model);
    // Only a model that the game knows, with a filled record, gets a bike; the creators ask first.
    CVehicleModelInfo* info = CModelInfoStore::GetVehicle(model);
    // Without a record the first bike's handling is used, so the three handling pointers below are
    // set in either case.
    const int handlingId = info != nullptr ? info->handlingId : CHandlingTable::kFirstBikeId;
    handling = &gHandlingTable->records[handlingId];
    bikeHandling = &gHandlingTable->GetBikeRecord(handlingId);
    flyingHandling = &gHandlingTable->GetFlyingRecord(handlingId);
    if (info != nullptr) {
        info->ChooseVehicleColour(primaryColour, secondaryColour);
    }
    swingArmLength = 0.0f;
    forkPivotZ = 0.0f;
    // Kept as a slope, not an angle: a model angle of 30 degrees gives about 0.58 of travel along
    // per unit of height.
    forkRake = info != nullptr ? std::tan(DegToRad(info->bikeAngle)) : 0.0f;
    TakePhysicalConstants(*this);
    ClearRideState(*this);

    if (CCollisionModel* col = info != nullptr ? info->GetColModel() : nullptr) {
        GiveLinesIfNone(*col);
        // It fetches the model's record and the handling limits, so it runs only when a record was
        // found and the handling pointer is set.
        SetupSuspensionLines();
    }

    // The driving AI starts with no mission and clear flags of its own.
    drivingAI.stuckTimer = drivingAI.moveTimer = CFrameTimer::gameTime;
    numPassengers = 0;
    for (const VehicleFlag flag :
         {VehicleFlag::TwinRearDoors, VehicleFlag::Bus, VehicleFlag::HighCab, VehicleFlag::LowCar}) {
        vehicleFlags.Clear(flag);
    }
    bombType = eBombType::None;
    bikeFlags.Clear(BikeFlag::HadDriver);
    bombOwner = nullptr;
    flags.Clear(EntityFlag::PointMass);
    status = EntityStatus::Simple;
    flags.Set(EntityFlag::RecordsTouches);

    // The lean matrix starts as a copy of the plain one so that it can be read at once, while the
    // cleared flag marks it as still to be calculated.
    leanMatrixValid = false;
    leanMatrix = matrix;
    groundNormal = {0.0f, 0.0f, 1.0f};
    // A bike pointing straight up or down has no right-hand direction over level ground; the cross
    // product is then zero and x is used instead.
    groundRight = CrossProduct(GetForward(), groundNormal).NormalisedOr({1.0f, 0.0f, 0.0f});
}

void CBike::SetModelIndex(int index) {
    CVehicle::SetModelIndex(index);
    // Emptied before collecting, so no pointer to a frame of the former model stays behind.
    // Without a render object the whole table remains null.
    partFrames = {};
    if (renderObject != nullptr && renderObject->GetFrame() != nullptr) {
        CollectPartFrames(*this, renderObject->GetFrame());
    }
}

void CBike::SetupSuspensionLines() {
    const CVehicleModelInfo& info = GetVehicleInfo();
    CCollisionModel* model = info.GetColModel();
    // The loop writes four lines without further checks, so a model with fewer is left untouched.
    if (model == nullptr || model->lines.size() < static_cast<size_t>(kNumLines)) {
        return;
    }
    const float wheelSize = info.wheelScale;
    // True after GiveLinesIfNone has left its mark. Otherwise the lines keep their x and y, and
    // only their heights are rebuilt from the stored rest heights.
    const bool fromFrames = model->lines[0].start.z == kLinesNotSetUp;
    for (int line = 0; line < kNumLines; ++line) {
        const int wheel = line < 2 ? BikeWheel::Front : BikeWheel::Rear;
        CCollisionLine& probe = model->lines[line];
        CVector place{probe.start.x, probe.start.y, wheelRestHeight[wheel]};
        const SceneFrame* frame = partFrames[wheel == BikeWheel::Front ? BikePart::FrontWheel : BikePart::RearWheel];
        if (fromFrames && frame != nullptr) {
            place = PositionInModel(frame);
            // The even line goes ahead of the wheel's centre and the odd one behind it.
            place.y += (line % 2 == 0 ? kLineOffset : -kLineOffset) * wheelSize;
            if (line % 2 == 0) {
                wheelRestHeight[wheel] = place.z;
            }
            if (line == 2 && partFrames[BikePart::RearForks] != nullptr) {
                const CVector pivot = PositionInModel(partFrames[BikePart::RearForks]);
                swingArmLength = std::hypot(place.y - kLineOffset * wheelSize - pivot.y, place.z - pivot.z);
            }
        } else if (!fromFrames) {
            place.z = wheelRestHeight[wheel];
        }
        // The line ends half a wheel below the lowest wheel centre, where the tyre would touch.
        // With limits 0.2 and -0.15 and a wheel of 0.6 it runs from +0.2 to -0.45: travel 0.35,
        // length 0.65.
        probe.Set({place.x, place.y, place.z + handling->suspensionUpperLimit},
                  {place.x, place.y, place.z + handling->suspensionLowerLimit - 0.5f * wheelSize});
        suspensionTravel[line] = handling->suspensionUpperLimit - handling->suspensionLowerLimit;
        suspensionLineLength[line] = probe.start.z - probe.end.z;
    }
    if (fromFrames && partFrames[BikePart::FrontForks] != nullptr) {
        const CVector pivot = PositionInModel(partFrames[BikePart::FrontForks]);
        forkPivotY = pivot.y;
        forkPivotZ = pivot.z;
    }
    // The height at which the springs carry the resting bike. With the figures above, a force of 1
    // and a wheel at height 0, it is 0.75 * 0.35 + 0.3 - 0.2 = 0.3625. The suspension force must
    // not be zero.
    heightAboveRoad =
        (1.0f - 0.25f / handling->suspensionForce) * suspensionTravel[0] + 0.5f * wheelSize - model->lines[0].start.z;
    // Wheel centres for a bike at rest: half a wheel above the road, here 0.3 - 0.3625 = -0.0625
    // in model space.
    wheelHeight.fill(0.5f * wheelSize - heightAboveRoad);

    CBox3D& box = model->boundingBox;
    // The box must reach down to the line ends and the sphere must enclose the box, or a coarse
    // test could reject ground that the lines would touch. Both only ever grow.
    box.min.z = std::min(box.min.z, model->lines[0].end.z);
    model->boundingSphere.radius = std::max({model->boundingSphere.radius, box.min.Length(), box.max.Length()});
}

void CBike::Teleport(CVector position) {
    // Taken out while the old position still holds, because the grid files entities by where they
    // are, and put back once the new one is set.
    CWorldGrid::RemoveEntity(this);
    // A pure translation also drops the old rotation, so the bike arrives upright and facing +y.
    matrix = CMatrix::Translation(position);
    moveSpeed = turnSpeed = {};
    wheelRotation = {};
    wheelState = {};
    springRatio.fill(1.0f);
    wheelContactTimer = {};
    CWorldGrid::AddEntity(this);
}

bool CBike::BuildWheelCollisionModel(CCollisionModel& model) {
    constexpr struct {
        int part;
        uint8_t piece;
    } kWheels[] = {{BikePart::FrontWheel, VehiclePiece::WheelFrontLeft},
                   {BikePart::RearWheel, VehiclePiece::WheelRearLeft}};
    model.boundingSphere = GetColModel().boundingSphere;
    model.boundingBox = GetColModel().boundingBox;
    // Allocates only when the count differs, so a model passed in again reuses its spheres.
    if (model.spheres.size() != std::size(kWheels)) {
        model.spheres.Allocate(std::size(kWheels));
    }
    const SceneFrame* chassis = partFrames[BikePart::Chassis];
    for (size_t i = 0; i < std::size(kWheels); ++i) {
        const SceneFrame* frame = partFrames[kWheels[i].part];
        // Positions are relative to the chassis, or to the root if there is none. A missing wheel
        // still gets a sphere, at the origin, which keeps the count at two.
        model.spheres[i].Set(frame != nullptr ? PositionInModel(frame, chassis) : CVector(),
                             0.5f * GetVehicleInfo().wheelScale, SurfaceKind::Rubber, kWheels[i].piece);
    }
    return true;
}

bool CBike::HasComponent(int part) const {
    // The range is tested before the table is read, so any number may be asked for; 0 is not a
    // part.
    return part > 0 && part < BikePart::Count && partFrames[part] != nullptr;
}

void CBike::GetComponentWorldPosition(int part, CVector& position) const {
    // For a missing part `position` keeps what the caller put in it.
    if (HasComponent(part)) {
        position = partFrames[part]->GetWorldMatrix().position;
    }
}

void CBike::SetComponentRotation(int part, const CVector& degrees) {
    if (HasComponent(part)) {
        // Only the z angle is used, given in degrees and converted here.
        PoseFrame(partFrames[part], CMatrix::RotationZ(DegToRad(degrees.z)));
    }
}

void CBike::Fix() {
    vehicleFlags.Clear(VehicleFlag::LooksDamaged);
    bikeFlags.Clear(BikeFlag::OnFire);
    tyreStatus = {};
}
