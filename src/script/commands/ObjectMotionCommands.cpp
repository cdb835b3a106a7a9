// Objects that the script turns, slides, throws and sets on vehicles, and their collision and moving-list switches.

#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr float kRadiansToDegrees = 57.295776f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kFullTurn = 360.0f;
/// The script gives speeds in units per second.
constexpr float kSecondsPerStep = 0.02f;
/// A moved object is kept clear of this many vehicles and peds at most.
constexpr size_t kBlockerLimit = 2;

// ---- Blocking ----

/// Whether a vehicle or a ped is in the way of the object's collision at that placement.
bool IsPlacementBlocked(const CObject& object, const CMatrix& placement) {
    const CCollisionModel& model = object.GetColModel();
    const CVector& low = model.boundingBox.min;
    const CVector& high = model.boundingBox.max;
    const std::array<CVector, 4> corners = {
        placement.TransformPoint({low.x, low.y, low.z}), placement.TransformPoint({high.x, low.y, high.z}),
        placement.TransformPoint({high.x, high.y, low.z}), placement.TransformPoint({low.x, high.y, high.z})};
    CVector2D low2D = corners[0].XY();
    CVector2D high2D = corners[0].XY();
    for (const CVector& corner : corners) {
        low2D = {std::min(low2D.x, corner.x), std::min(low2D.y, corner.y)};
        high2D = {std::max(high2D.x, corner.x), std::max(high2D.y, corner.y)};
    }
    const CRect2D area(low2D.x, low2D.y, high2D.x, high2D.y);
    std::array<CEntity*, kBlockerLimit> found = {};
    return CWorldGrid::FindCollidingEntities(model, placement, area, {.vehicles = true, .peds = true}, found) > 0;
}

// ---- Turning ----

/// Degrees from 0 to 360, anticlockwise from +y.
float HeadingOf(const CObject& object) {
    const CVector& forward = object.GetForward();
    if (forward.x == 0.0f && forward.y == 0.0f) {
        return 0.0f;
    }
    const float heading = std::atan2(-forward.x, forward.y) * kRadiansToDegrees;
    return heading < 0.0f ? heading + kFullTurn : heading;
}

/// Turns by at most `step` the shorter way round.
float TurnTowards(float current, float target, float step) {
    float up = target - current;
    float down = current - target;
    up += up < 0.0f ? kFullTurn : 0.0f;
    down += down < 0.0f ? kFullTurn : 0.0f;
    if (down <= up) {
        return step <= down ? current - step : target;
    }
    return step <= up ? current + step : target;
}

/// True once the object faces the heading; a turn that something blocks is true as well.
bool RotateObject(CObject& object, float heading, float step, bool checkCollision) {
    const float current = HeadingOf(object);
    if (current == heading) {
        return true;
    }
    const float next = TurnTowards(current, heading, step);
    if (checkCollision) {
        CMatrix placement = object.matrix;
        placement.SetRotateZKeepPosition(next * kDegreesToRadians);
        if (IsPlacementBlocked(object, placement)) {
            return true;
        }
    }
    object.matrix.SetRotateZKeepPosition(next * kDegreesToRadians);
    object.matrix.WriteAttached();
    object.UpdateRenderFrame();
    return next == heading;
}

// ---- Sliding ----

float SlideTowards(float current, float target, float step) {
    const float offset = current - target;
    if (offset >= 0.0f) {
        return offset <= step ? target : current - step;
    }
    return -offset <= step ? target : current + step;
}

/// True on arrival; a slide that something blocks is true as well.
bool SlideObject(CObject& object, CVector target, CVector step, bool checkCollision) {
    const CVector& position = object.GetPosition();
    if (position.x == target.x && position.y == target.y && position.z == target.z) {
        return true;
    }
    const CVector next{SlideTowards(position.x, target.x, step.x), SlideTowards(position.y, target.y, step.y),
                       SlideTowards(position.z, target.z, step.z), 1.0f};
    if (checkCollision) {
        CMatrix placement = object.matrix;
        placement.position = next;
        if (IsPlacementBlocked(object, placement)) {
            return true;
        }
    }
    object.Teleport(next);
    return next.x == target.x && next.y == target.y && next.z == target.z;
}

// ---- Speeds and switches ----

CVector PerStep(const CVector& perSecond) {
    return {perSecond.x * kSecondsPerStep, perSecond.y * kSecondsPerStep, perSecond.z * kSecondsPerStep, 1.0f};
}

void AddObjectVelocity(CObject& object, CVector velocity) {
    const CVector added = PerStep(velocity);
    object.moveSpeed.x += added.x;
    object.moveSpeed.y += added.y;
    object.moveSpeed.z += added.z;
}

/// A dynamic object is on the moving list, and moves as the physics moves it.
void SetObjectDynamic(CObject& object, bool on) {
    if (on && object.flags.Test(EntityFlag::AtRest)) {
        object.flags.Clear(EntityFlag::AtRest);
        object.LinkToMovingList();
    } else if (!on && !object.flags.Test(EntityFlag::AtRest)) {
        object.flags.Set(EntityFlag::AtRest);
        object.UnlinkFromMovingList();
    }
}

bool HasObjectBeenDamaged(CObject& object) {
    return !object.flags.Test(EntityFlag::Visible) || object.flags.Test(EntityFlag::Damaged);
}

} // namespace

void AddObjectMotionCommands(ScriptCommandTable& table) {
    table.Add(850, "RotateObject", RotateObject);
    table.Add(851, "SlideObject", SlideObject);
    table.Add(865, "PlaceObjectOnVehicle", [](CObject& object, CVehicle& vehicle, CVector offset) {
        CPhysical::PlaceAtOffsetOf(vehicle, object, {offset.x, offset.y, offset.z, 1.0f});
    });
    table.Add(902, "SetObjectVelocity",
              [](CObject& object, CVector velocity) { object.moveSpeed = PerStep(velocity); });
    table.Add(913, "AddObjectVelocity", AddObjectVelocity);
    table.Add(903, "SetObjectCollision",
              [](CObject& object, bool on) { object.flags.Set(EntityFlag::Collidable, on); });
    table.Add(919, "SetObjectDynamic", SetObjectDynamic);
    table.Add(875, "HasObjectBeenDamaged", HasObjectBeenDamaged);
}
