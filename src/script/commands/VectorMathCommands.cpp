// Distances and dot products of points that the script gives.

#include "script/CommandTable.h"
#include "script/commands/Topics.h"

#include <cmath>

void AddVectorMathCommands(ScriptCommandTable& table) {
    table.Add(1444, "GetDistance2DAlt",
              [](CVector2D a, CVector2D b, float& d) { d = std::hypot(a.x - b.x, a.y - b.y); });
    table.Add(1445, "GetDistance3DAlt", [](CVector a, CVector b, float& d) { d = Distance(a, b); });
    table.Add(1446, "GetDotProduct2D", [](CVector2D a, CVector2D b, float& d) { d = DotProduct(a, b); });
    table.Add(1447, "GetDotProduct3D", [](CVector a, CVector b, float& d) { d = DotProduct(a, b); });
}
