// Building a car from its model, placing it, and finding what it touches.

#include "vehicles/automobile/Automobile.h"

#include "base/MathUtil.h"
#include "base/Random.h"
#include "peds/player/PlayerInfo.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/HandlingTable.h"
#include "vehicles/automobile/CarFrames.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"
#include "world/collision/CollisionTests.h"

#include <algorithm>
#include <cmath>

namespace {

// Sets up a car from its model and handling record, stands it in the world and works out what it
// touches. The constructor fills the frame table first and then the handling pointer, which the
// helpers for doors, physics and suspension read. Suspension building turns the handling limits
// into one vertical line per wheel, a ride height, and changes to the collision model shared by
// cars of that model. Collision tests later shorten the springs along those lines, and the before
// and after values show which wheels found ground. Placement on a road relies on the same ride
// height.
constexpr float kBodyElasticity = 0.05f;

void CollectPartFrames(CAutomobile& car, SceneFrame* parent) {
    // Walks the whole tree below `parent`, but does not record `parent` itself. Part id 0 and ids
    // outside the table are skipped, though their children are still visited. If two frames carry
    // the same id, the one visited later stays in the table.
    parent->ForAllChildren([&car](SceneFrame* frame) {
        if (frame->partId > 0 && frame->partId < CarPart::Count) {
            car.partFrames[frame->partId] = frame;
        }
        CollectPartFrames(car, frame);
    });
}

void CopyBodyStyle(CAutomobile& car) {
    car.vehicleFlags.Set(VehicleFlag::TwinRearDoors, car.handling->Has(HandlingFlag::TwinRearDoors));
    car.vehicleFlags.Set(VehicleFlag::Bus, car.handling->Has(HandlingFlag::Bus));
    car.vehicleFlags.Set(VehicleFlag::HighCab, car.handling->Has(HandlingFlag::HighCab));
    car.vehicleFlags.Set(VehicleFlag::LowCar, car.handling->Has(HandlingFlag::LowCar));
}

/// A part that is shut at 0 and open at `halfTurns` times pi.
CVehicleDoor Hinge(float halfTurns, uint8_t direction, eDoorAxis axis) {
    // One of the two limits is 0, and the sign of `halfTurns` decides which. Hinge(-0.3f) gives a
    // minimum of about -0.94 radians and a maximum of 0.
    const float open = halfTurns * kPi;
    return {.angleMax = std::max(open, 0.0f), .angleMin = std::min(open, 0.0f), .direction = direction, .axis = axis};
}

void HangDoors(CAutomobile& car) {
    const CHandlingData& handling = *car.handling;
    car.doors[CarDoor::Bonnet] = Hinge(handling.Has(HandlingFlag::BonnetOpensForwards) ? -0.3f : 0.3f, 1, eDoorAxis::X);
    // The hanging boot is tested first, so it wins if a record also has the upward flag. The
    // openings come to -72 degrees when hanging, 90 when upward and -54 otherwise.
    car.doors[CarDoor::Boot] =
        handling.Has(HandlingFlag::BootHangsDown)
            ? Hinge(-0.4f, 0, eDoorAxis::X)
            : Hinge(handling.Has(HandlingFlag::BootOpensUpwards) ? 0.5f : -0.3f, 1, eDoorAxis::X);

    const float front = handling.Has(HandlingFlag::Bus) ? 0.5f : 0.4f;
    // Left doors open to negative angles and right doors to positive ones, so each pair is
    // mirrored: 72 degrees normally, 90 for a bus.
    car.doors[CarDoor::FrontLeft] = Hinge(-front, 0, eDoorAxis::Z);
    car.doors[CarDoor::FrontRight] = Hinge(front, 1, eDoorAxis::Z);

    const bool van = handling.Has(HandlingFlag::TwinRearDoors);
    const float rear = van ? 0.5f : 0.4f;
    // Twin rear doors keep the signs of their sides but swap the direction values, giving left 1
    // and right 0 where ordinary rear doors have 0 and 1.
    car.doors[CarDoor::RearLeft] = Hinge(-rear, van ? 1 : 0, eDoorAxis::Z);
    car.doors[CarDoor::RearRight] = Hinge(rear, van ? 0 : 1, eDoorAxis::Z);
}

void TakePhysicalConstants(CAutomobile& car) {
    const CHandlingData& handling = *car.handling;
    car.mass = handling.mass;
    car.turnMass = handling.turnMass;
    car.centreOfMass = handling.centreOfMass;
    // Two scales are accepted. A multiplier above 0.01 is scaled down, so 2.0 becomes 0.001, while
    // one of 0.01 or less is used unchanged as the resistance itself.
    car.airResistance = handling.dragMultiplier > 0.01f ? handling.dragMultiplier * 0.0005f : handling.dragMultiplier;
    car.elasticity = kBodyElasticity;
    car.buoyancy = handling.buoyancyConstant;
}

void FitSpecialModel(CAutomobile& car) {
    if (car.modelIndex == FixedModel::Gunship) {
        HideFirstElement(car.partFrames[CarPart::WheelRearLeft]);
        HideFirstElement(car.partFrames[CarPart::WheelRearRight]);
    }
    if (car.modelIndex == FixedModel::WingedCar) {
        // Its one nose wheel is the right-hand one, moved to the middle.
        SceneFrame* left = car.partFrames[CarPart::WheelFrontLeft];
        SceneFrame* right = car.partFrames[CarPart::WheelFrontRight];
        HideFirstElement(left);
        if (left != nullptr && right != nullptr) {
            const CVector& leftPlace = left->localMatrix.position;
            // Adding the left wheel's x cancels the right wheel's own: with wheels at -0.8 and 0.8
            // the sum is 0.8 - 0.8 + 0.1 = 0.1. This is added to the present position, so running
            // it twice on the same frames would move the wheel twice.
            right->localMatrix.position += {leftPlace.x + 0.1f, 0.0f, leftPlace.z};
            right->MarkDirty();
        }
    }
    if (car.handling->Has(HandlingFlag::Heli)) {
        for (const int part : kWheelParts) {
            HideFirstElement(car.partFrames[part]);
        }
    }
    if (car.modelIndex == FixedModel::Tank) {
        car.flags.Set({EntityFlag::ExplosionProof, EntityFlag::BulletProof});
    }
}

// Raises spheres that reach below `lowest`, a height in model space, until their bottoms rest on
// it. With `lowest` at -0.5, a sphere at height -0.2 with radius 0.6 reaches down to -0.8. Its
// radius becomes max(0.3, 0.4) = 0.4 and its centre moves to -0.1.
void LiftSpheres(CCollisionModel& model, float lowest) {
    constexpr float kMinRadius = 0.4f;
    for (CCollisionSphere& sphere : model.spheres) {
        if (sphere.centre.z - sphere.radius >= lowest) {
            continue;
        }
        // A sphere that is already at or under the minimum radius keeps its size and is only moved
        // up. The minimum also covers a centre below `lowest`, where the difference would be
        // negative.
        if (sphere.radius > kMinRadius) {
            sphere.radius = std::max(sphere.centre.z - lowest, kMinRadius);
        }
        sphere.centre.z = sphere.radius + lowest;
    }
}

/// The collision model is shared by all cars of the model, so nothing here may add up from car to car.
void FitLinesToModel(const CAutomobile& car, CCollisionModel& model, std::span<const CCollisionLine> lines) {
    // Has to be read before the assignment below, which fills the list and so marks the model as
    // fitted.
    const bool firstCar = model.lines.empty();
    model.lines.Assign(lines);
    CBox3D& box = model.boundingBox;
    // Taking the minimum, and the maximum for the radius below, makes a repeat with the same lines
    // change nothing. The first wheel's line stands for all of them here.
    box.min.z = std::min(box.min.z, lines[0].end.z);
    model.boundingSphere.radius = std::max({model.boundingSphere.radius, box.min.Length(), box.max.Length()});
    // Comes after the general radius so that the fixed sizes replace it. They are plain
    // assignments, so further toy cars leave the same values.
    if (car.modelIndex == FixedModel::ToyCar) {
        model.boundingSphere.radius = 2.0f;
        for (CCollisionSphere& sphere : model.spheres) {
            sphere.radius = 0.3f;
        }
    }
    // In model space the road lies at minus the ride height, so this keeps the spheres 0.25 above
    // it. A ride height of 0.75 gives a lowest level of -0.5.
    if (firstCar && car.handling->Has(HandlingFlag::LiftCollisionSpheres)) {
        LiftSpheres(model, 0.25f - car.heightAboveRoad);
    }
}

/// Notes what the wheels whose springs have just been shortened stand on, and returns how many they are.
int RecordWheelHits(CAutomobile& car, CEntity& ground, const CAutomobile::PerWheel<float>& ratiosBefore) {
    int count = 0;
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        // A ratio of 1 is a fully extended spring. A wheel counts only if this test made its
        // spring shorter than before: 0.8 to 0.6 counts, 0.8 to 0.8 does not. Ground met later
        // therefore replaces an earlier find only by pushing the wheel up further.
        if (car.springRatio[wheel] >= std::min(ratiosBefore[wheel], 1.0f)) {
            continue;
        }
        // Objects and vehicles can move, so the contact is kept per wheel as an offset from their
        // position. A building is noted once for the whole car.
        if (ground.IsObject() || ground.IsVehicle()) {
            car.wheelGroundEntity[wheel] = &ground;
            car.wheelGroundOffset[wheel] = car.wheelContacts[wheel].point - ground.GetPosition();
        } else if (ground.IsBuilding()) {
            car.groundEntity = &ground;
        }
        car.groundSurface = car.wheelContacts[wheel].surfaceB;
        ++count;
    }
    return count;
}

float RoadHeightAt(CAutomobile& car, const CVector& point, float fallback) {
    constexpr float kProbeReach = 5.0f;
    CCollisionContact contact;
    CEntity* road = nullptr;
    // Looks from 5 units above the point to 5 below it, at buildings only. On a miss the fallback
    // height is returned and the ground entity stays as it was.
    if (!CWorldGrid::ProbeVertical({point.XY(), point.z + kProbeReach}, point.z - kProbeReach, contact, road,
                                   {.buildings = true})) {
        return fallback;
    }
    car.groundEntity = road;
    return contact.point.z;
}

bool HasWheelInside(const CAutomobile& other, const CAutomobile& car) {
    const CVehicleModelInfo& info = other.GetVehicleInfo();
    // A quarter of the wheel scale is half the wheel's radius, so a scale of 0.7 gives a margin of
    // 0.175 around the hub.
    const float margin = 0.25f * info.wheelScale;
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        // A wheel with a fully extended spring bears on nothing and is passed over. For a car in
        // the simple state the spring ratio is ignored and all its wheels are tried.
        if (other.prevSpringRatio[wheel] >= 1.0f && other.status != EntityStatus::Simple) {
            continue;
        }
        // Goes from the other car's model space through the world into this car's, where the
        // bounding box is aligned with the axes.
        const CVector hub = car.matrix.InverseTransformPoint(other.matrix.TransformPoint(info.GetWheelPosition(wheel)));
        if (car.GetColModel().boundingBox.Overlaps(hub, margin)) {
            return true;
        }
    }
    return false;
}

} // namespace

// The order matters: the model index gives the handling id, the handling record feeds the helpers
// that follow, and the final fitting of special models needs the frames that `SetModelIndex`
// collected.
CAutomobile::CAutomobile(int model, eVehicleCreationType creation) : CWheeledVehicle(eVehicleType::Car, creation) {
    CAutomobile::SetModelIndex(model);
    CVehicleModelInfo& info = GetVehicleInfo();
    handling = &gHandlingTable->records[info.handlingId];
    flyingHandling = &gHandlingTable->GetFlyingRecord(info.handlingId);
    info.ChooseVehicleColour(primaryColour, secondaryColour);
    CopyBodyStyle(*this);
    HangDoors(*this);
    ResetDamageState();
    for (float& jitter : doorJitter) {
        jitter = Random_Float() * 0.3f - 0.15f;
    }
    TakePhysicalConstants(*this);
    BuildSuspensionLines();

    status = EntityStatus::Simple;
    flags.Set(EntityFlag::RecordsTouches);
    // Only a plain unlocked state is replaced, so any other lock state that the car already has is
    // kept.
    if (doorLock == eDoorLock::Unlocked &&
        IsAnyOf(model, FixedModel::PoliceCar, FixedModel::TacticalVan, FixedModel::Tank)) {
        doorLock = eDoorLock::LockedUntilLeft;
    }
    FitSpecialModel(*this);
}

void CAutomobile::SetModelIndex(int index) {
    CVehicle::SetModelIndex(index);
    // Collecting writes only the parts it finds, so without this a part missing from the new model
    // would still point at a frame of the old one.
    partFrames = {};
    if (renderObject != nullptr && renderObject->GetFrame() != nullptr) {
        CollectPartFrames(*this, renderObject->GetFrame());
    }
}

void CAutomobile::DestroyInstance() {
    // The table points into the render object's frame tree, so it is emptied before the base class
    // takes the instance down.
    partFrames = {};
    CVehicle::DestroyInstance();
}

void CAutomobile::BuildSuspensionLines() {
    const CVehicleModelInfo& info = GetVehicleInfo();
    const float wheelRadius = info.wheelScale * 0.5f;
    PerWheel<CCollisionLine> lines;
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        const CVector hub = info.GetWheelPosition(wheel);
        // The line runs from the spring's upper limit to the bottom of the wheel at its lower
        // limit. With the hub at 0, limits of 0.3 and -0.15 and a radius of 0.35, it goes from 0.3
        // to -0.5. The travel is then 0.45 and the line length 0.8, longer by the radius.
        lines[wheel].Set({hub.XY(), hub.z + handling->suspensionUpperLimit},
                         {hub.XY(), hub.z + handling->suspensionLowerLimit - wheelRadius});
        suspensionTravel[wheel] = handling->suspensionUpperLimit - handling->suspensionLowerLimit;
        suspensionLineLength[wheel] = lines[wheel].start.z - lines[wheel].end.z;
    }
    // Each spring carries a quarter of the weight.
    heightAboveRoad = wheelRadius - lines[0].start.z + suspensionTravel[0] * (1.0f - 0.25f / handling->suspensionForce);
    // Gives the wheel centre at rest in model space. With those example limits and a suspension
    // force of 1, a quarter of the travel is pressed in, the ride height is 0.35 - 0.3 + 0.45 *
    // 0.75 = 0.3875, and the wheel sits at -0.0375. The force is a divisor and must not be 0.
    wheelHeight.fill(wheelRadius - heightAboveRoad);
    if (CCollisionModel* model = info.GetColModel()) {
        FitLinesToModel(*this, *model, lines);
    }
}

const CCollisionModel& CAutomobile::GetActiveColModel() const {
    const CCollisionModel* special = GetCurrentPlayerInfo().specialCollisionModel.get();
    return special != nullptr && vehicleFlags.Test(VehicleFlag::UsesPlayerCollisionModel) ? *special : GetColModel();
}

void CAutomobile::Teleport(CVector position) {
    // The car leaves the grid before its matrix changes and joins again once the new position is
    // set, so it is not filed under a place it has left.
    CWorldGrid::RemoveEntity(this);
    // Replaces the whole matrix, so the old heading and tilt are lost along with the position.
    matrix = CMatrix::Translation(position);
    moveSpeed = turnSpeed = {};
    springRatio.fill(1.0f);
    wheelContactTimer = {};
    wheelRotation = {};
    wheelState = {};
    CWorldGrid::AddEntity(this);
}

void CAutomobile::SettleOnGround() {
    const CBox3D& box = GetColModel().boundingBox;
    // Only the horizontal heading is kept. A car that points straight up or down has none, and is
    // turned to face along positive y.
    const CVector2D ahead = GetForward().XY().NormalisedOr({0.0f, 1.0f});
    const CVector front = GetPosition() + CVector(ahead * box.max.y, 0.0f);
    const CVector back = GetPosition() + CVector(ahead * box.min.y, 0.0f);
    // Each end falls back on its own last known ground height. The rear probe runs second, so if
    // both hit, the rear one decides the ground entity.
    const float frontHeight = RoadHeightAt(*this, front, frontGroundHeight);
    const float backHeight = RoadHeightAt(*this, back, rearGroundHeight);
    // A front end 1 unit higher over a box 4 units long gives atan2(1, 4), about 14 degrees nose
    // up.
    const float pitch = std::atan2(frontHeight - backHeight, box.max.y - box.min.y);
    // The right axis stays level, so the car is pitched to the road but never rolled.
    matrix.right = {ahead.y, -ahead.x, 0.0f};
    matrix.forward = {ahead * std::cos(pitch), std::sin(pitch)};
    matrix.up = CrossProduct(matrix.right, matrix.forward);
    matrix.position = {(front + back).XY() * 0.5f, (frontHeight + backHeight) * 0.5f + GetHeightAboveRoad()};
}

int CAutomobile::CollideWithEntity(CEntity& other, CContactBuffer& contacts) {
    if (status != EntityStatus::Simple) {
        stateFlags.Set(VehicleStateFlag::CollisionTested);
    }
    // With no lines passed on, the springs stay untouched and no wheel hit can be recorded,
    // leaving only the body to be tested.
    const bool skipsWheels = physicsFlags.TestAny({PhysicsFlag::PairExcluded, PhysicsFlag::BeingShifted}) ||
                             other.IsPed() || (other.IsVehicle() && modelIndex == FixedModel::WingedCar);
    const size_t numLines = skipsWheels ? 0 : kNumLines;
    // Must be copied before the test, which writes the new ratios into `springRatio`.
    const PerWheel<float> ratiosBefore = springRatio;
    const int numContacts =
        CCollisionTests::ModelVsModel(matrix, GetActiveColModel(), other.matrix, other.GetColModel(), contacts,
                                      {wheelContacts.data(), numLines}, {springRatio.data(), numLines});
    // The wheel check stands first because it also records the ground. In the other order, a body
    // contact would end the condition early and skip that.
    if (RecordWheelHits(*this, other, ratiosBefore) == 0 && numContacts == 0) {
        return 0;
    }

    RecordCollisionWith(other);
    CPhysical* body = other.AsPhysical();
    if (body != nullptr) {
        body->RecordCollisionWith(*this);
    }
    const bool fixed = other.IsBuilding() || (other.IsObject() && body->physicsFlags.Test(PhysicsFlag::Immovable));
    // Needs a body contact, so a car that merely stands on a building with its wheels is not
    // marked. In that case the touch is recorded on both sides but 0 is returned.
    if (numContacts > 0 && fixed) {
        flags.Set(EntityFlag::TouchingStatic);
    }
    return numContacts;
}

bool CAutomobile::BuildWheelCollisionModel(CCollisionModel& model) {
    // The four ordinary wheels come first, so a four-wheeled car simply uses the first four rows.
    // Middle wheels report hits as the rear wheel on their side.
    constexpr struct {
        int part;
        uint8_t piece;
    } kWheels[] = {
        {CarPart::WheelFrontLeft, VehiclePiece::WheelFrontLeft},
        {CarPart::WheelRearLeft, VehiclePiece::WheelRearLeft},
        {CarPart::WheelFrontRight, VehiclePiece::WheelFrontRight},
        {CarPart::WheelRearRight, VehiclePiece::WheelRearRight},
        {CarPart::WheelMiddleLeft, VehiclePiece::WheelRearLeft},
        {CarPart::WheelMiddleRight, VehiclePiece::WheelRearRight},
    };
    if (IsAircraft()) {
        return false;
    }
    model.boundingSphere = GetColModel().boundingSphere;
    model.boundingBox = GetColModel().boundingBox;
    const bool sixWheels = HasComponent(CarPart::WheelMiddleLeft) && HasComponent(CarPart::WheelMiddleRight);
    const size_t count = sixWheels ? std::size(kWheels) : size_t{CarWheel::Count};
    // A model passed in again with the right number of spheres keeps its storage, and only the
    // values are rewritten.
    if (model.spheres.size() != count) {
        model.spheres.Allocate(count);
    }
    for (size_t i = 0; i < count; ++i) {
        const SceneFrame* frame = partFrames[kWheels[i].part];
        // A wheel without a frame still gets its sphere, placed at the model's origin.
        model.spheres[i].Set(frame != nullptr ? frame->localMatrix.position : CVector(),
                             0.5f * GetVehicleInfo().wheelScale, SurfaceKind::Rubber, kWheels[i].piece);
    }
    return true;
}

bool CAutomobile::IsRunOverByCarInList(const CEntityList& list) {
    constexpr float kReach = 10.0f;
    for (CEntity* entity : list) {
        const CAutomobile* other = entity->IsVehicle() ? entity->AsVehicle()->AsCar() : nullptr;
        // Stamping comes first in the condition, so every entity reached is stamped, even one that
        // is then rejected for not being a car.
        if (!CWorldGrid::Stamp(*entity) || other == nullptr || other == this ||
            other->modelIndex == FixedModel::ToyCar) {
            continue;
        }
        const CVector offset = other->GetPosition() - GetPosition();
        // A cheap test on x and y, 10 units each way, spares distant cars the wheel transforms.
        // Height is left to the box test.
        if (std::abs(offset.x) < kReach && std::abs(offset.y) < kReach && HasWheelInside(*other, *this)) {
            return true;
        }
    }
    return false;
}

bool CAutomobile::IsAircraft() const {
    return IsAnyOf(GetHandlingClass(), eHandlingClass::Heli, eHandlingClass::Plane);
}

bool CAutomobile::HasFlightFlag() const {
    return handling->Has(HandlingFlag::Heli) || handling->Has(HandlingFlag::Plane);
}

bool CAutomobile::HasOpenRoof() const {
    // The soft-top needs both extra components to be nonzero; one alone does not make it open.
    return modelIndex == FixedModel::OpenTopCar ||
           (modelIndex == FixedModel::SoftTopCar && extraComponent1 != 0 && extraComponent2 != 0);
}

bool CAutomobile::HasComponent(int part) const {
    return GetPartFrame(part) != nullptr;
}

void CAutomobile::GetComponentWorldPosition(int part, CVector& position) const {
    // Without the part `position` is left as it was, so the caller should give it a usable value
    // beforehand.
    if (SceneFrame* frame = GetPartFrame(part)) {
        position = frame->GetWorldMatrix().position;
    }
}

void CAutomobile::SetComponentRotation(int part, const CVector& degrees) {
    // Only the z angle is used; x and y are ignored.
    PoseFrame(GetPartFrame(part), CMatrix::RotationZ(DegToRad(degrees.z)));
}
