// Distances and dot products of points that the script gives.

#include "script/CommandTable.h"
#include "script/commands/Topics.h"

#include <cmath>

namespace {

// The later pair of distance commands works exactly as the first, in single precision.

void GetDistance2D(CVector2D a, CVector2D b, float& distance) {
    const CVector2D d = a - b;
    distance = std::sqrt(d.x * d.x + d.y * d.y);
}

void GetDistance3D(CVector a, CVector b, float& distance) {
    const CVector d = a - b;
    distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

} // namespace

void AddVectorMathCommands(ScriptCommandTable& table) {
    table.Add(1294, "GetDistance2D", GetDistance2D);
    table.Add(1295, "GetDistance3D", GetDistance3D);
    table.Add(1444, "GetDistance2DAlt", GetDistance2D);
    table.Add(1445, "GetDistance3DAlt", GetDistance3D);
    table.Add(1446, "GetDotProduct2D", [](CVector2D a, CVector2D b, float& d) { d = DotProduct(a, b); });
    table.Add(1447, "GetDotProduct3D", [](CVector a, CVector b, float& d) { d = DotProduct(a, b); });
}
