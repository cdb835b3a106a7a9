// The attitude of vehicles and objects in degrees of roll, pitch and heading, and headings between points.

#include "base/MathUtil.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cmath>

namespace {

/// 0 for a direction that has no length.
float Atan2OrZero(float y, float x) {
    return y == 0.0f && x == 0.0f ? 0.0f : std::atan2(y, x);
}

/// Into 0 to 360, from a little either side of it.
float ToScriptDegrees(float radians) {
    float degrees = RadToDeg(radians);
    if (degrees < 0.0f) {
        degrees += 360.0f;
    } else if (degrees > 360.0f) {
        degrees -= 360.0f;
    }
    return degrees;
}

void SetRow(CVector& row, float x, float y, float z) {
    row.x = x;
    row.y = y;
    row.z = z;
}

template <class Entity>
void GetAngles(Entity& entity, float& roll, float& pitch, float& heading) {
    const CMatrix& matrix = entity.matrix;
    roll = ToScriptDegrees(Atan2OrZero(-matrix.right.z, matrix.up.z));
    pitch = ToScriptDegrees(std::asin(std::clamp(matrix.forward.z, -1.0f, 1.0f)));
    heading = ToScriptDegrees(Atan2OrZero(-matrix.forward.x, matrix.forward.y));
}

/// Turns about z by the heading, then about x by the pitch, then about y by the roll. Only the rotation rows change.
template <class Entity>
void SetAngles(Entity& entity, float rollDegrees, float pitchDegrees, float headingDegrees) {
    const float sr = std::sin(DegToRad(rollDegrees));
    const float cr = std::cos(DegToRad(rollDegrees));
    const float sp = std::sin(DegToRad(pitchDegrees));
    const float cp = std::cos(DegToRad(pitchDegrees));
    const float sh = std::sin(DegToRad(headingDegrees));
    const float ch = std::cos(DegToRad(headingDegrees));
    CMatrix& matrix = entity.matrix;
    SetRow(matrix.right, ch * cr - sh * sp * sr, sh * cr + ch * sp * sr, -cp * sr);
    SetRow(matrix.forward, -cp * sh, ch * cp, sp);
    SetRow(matrix.up, sh * sp * cr + ch * sr, sh * sr - ch * sp * cr, cr * cp);
}

void GetHeadingBetween(float x1, float y1, float x2, float y2, float& degrees) {
    degrees = HeadingDegBetween(x1, y1, x2, y2);
}

} // namespace

void AddAngleCommands(ScriptCommandTable& table) {
    table.Add(1550, "GetVehicleAngles", GetAngles<CVehicle>);
    table.Add(1551, "SetVehicleAngles", SetAngles<CVehicle>);
    table.Add(1625, "GetHeadingBetween", GetHeadingBetween);
    table.Add(1632, "GetObjectAngles", GetAngles<CObject>);
    table.Add(1633, "SetObjectAngles", SetAngles<CObject>);
}
