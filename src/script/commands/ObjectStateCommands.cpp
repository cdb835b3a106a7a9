// An object's orientation, its offsets, what it has touched and what it passes through.

#include "base/MathUtil.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <cmath>

namespace {

/// The angles turn about x, then y, then z; the position stays.
void SetObjectRotation(CObject& object, CVector degrees) {
    // std::sin and std::cos take radians, while the script gives degrees.
    const float sx = std::sin(DegToRad(degrees.x));
    const float cx = std::cos(DegToRad(degrees.x));
    const float sy = std::sin(DegToRad(degrees.y));
    const float cy = std::cos(DegToRad(degrees.y));
    const float sz = std::sin(DegToRad(degrees.z));
    const float cz = std::cos(DegToRad(degrees.z));

    // The grid files an entity by the space it covers, and a turn can change that. The object is
    // taken out under its old orientation and put back under the new one; the matrix must not
    // change while it is still filed.
    CWorldGrid::RemoveEntity(&object);
    CMatrix& matrix = object.matrix;
    // A turn of 90 degrees about z alone has sz = 1 and cz = 0, which gives right = (0, 1, 0),
    // forward = (-1, 0, 0) and up = (0, 0, 1).
    matrix.right = CVector(cz * cy - sz * sx * sy, sz * cy + cz * sx * sy, -cx * sy, 0.0f);
    matrix.forward = CVector(-cx * sz, cz * cx, sx, 0.0f);
    matrix.up = CVector(sz * sx * cy + cz * sy, sz * sy - cz * sx * cy, cy * cx, 0.0f);
    object.UpdateRenderFrame();
    CWorldGrid::AddEntity(&object);
}

void GetOffsetFromObject(CObject& object, CVector offset, CVector& result) {
    // RotateVector only turns the offset, so the position is added afterwards. For an object at
    // (10, 0, 0) turned 90 degrees about z, the offset (0, 2, 0) gives (8, 0, 0).
    result = object.matrix.RotateVector(offset) + object.GetPosition();
}

} // namespace

void AddObjectStateCommands(ScriptCommandTable& table) {
    table.Add(1112, "SetObjectRotation", SetObjectRotation);
    table.Add(1029, "GetOffsetFromObjectInWorldCoords", GetOffsetFromObject);
    table.Add(1053, "SetObjectEntityFlag",
              [](CObject& object, bool on) { object.flags.Set(EntityFlag::DrawSorted, on); });
    table.Add(1246, "SetObjectRecordsCollisions",
              [](CObject& object, bool on) { object.flags.Set(EntityFlag::RecordsTouches, on); });
    // Reading the count does not reset it.
    table.Add(1247, "HasObjectCollided", [](CObject& object) { return object.numTouched != 0; });
    table.Add(1260, "IsObjectInWater", [](CObject& object) { return object.physicsFlags.Test(PhysicsFlag::InWater); });
    // There is room for one ignored entity: a second call replaces the first, and a null vehicle
    // ends the exception.
    table.Add(1299, "SetObjectNoCollisionWith",
              [](CObject& object, CVehicle* vehicle) { object.ignoredEntity = vehicle; });
}
