// The interior that is shown, the collision loaded around a point, and small switches of the world's tables:
// pay phones, vehicle extras, model slots and the script's rectangles.

#include "gameplay/Payphones.h"
#include "host/LevelState.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Topics.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "world/collision/CollisionAreaStore.h"

#include <algorithm>

namespace {

void SwitchToArea(int32_t area) {
    gCurrentArea = area;
    CResourceStreamer::DestroyInstancesOfOtherAreas(area);
}

void SetPayphoneRinging(int32_t index) {
    if (CPayphone* phone = CPayphones::Get(index)) {
        phone->state = ePayphoneState::Ringing;
    }
}

void SetNextVehicleExtras(int32_t, int8_t first, int8_t second) {
    CVehicleModelInfo::GetColourBlock().forcedExtras = {first, second};
}

/// The floats go into the record in the order 6, 7, 10, 11, 8, 9, 12, 13 of the operands. A full table takes no more.
void AddScriptRectangle(uint8_t kind, CVector2D a, CVector2D b, std::array<float, 8> values) {
    if (CScriptEngine::numScriptRectangles >= std::ssize(CScriptEngine::ScriptRectangles)) {
        return;
    }
    ScriptRectangle& entry = CScriptEngine::ScriptRectangles[static_cast<size_t>(CScriptEngine::numScriptRectangles++)];
    entry.kind = kind;
    entry.area = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    entry.values = {values[0], values[1], values[4], values[5], values[2], values[3], values[6], values[7]};
}

} // namespace

void AddAreaSwitchCommands(ScriptCommandTable& table) {
    table.Add(1216, "SwitchToLevel", SwitchToArea);
    table.Add(1257, "RequestCollisionAtPoint",
              [](CVector2D point) { CCollisionAreaStore::RequestAreasForPosition(CVector(point, 0.0f)); });
    table.Add(1034, "SetPayphoneState9", SetPayphoneRinging);
    table.Add(1291, "SetNextVehicleExtras", SetNextVehicleExtras);
    table.Add(1165, "IsModelAvailable", [](int32_t model) { return CModelInfoStore::Get(model) != nullptr; });
    table.Add(1277, "AddScriptRectangle", AddScriptRectangle);
}
