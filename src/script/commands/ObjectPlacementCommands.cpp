// Where the script's objects stand: made exactly at a point, asked for and moved.

#include "script/ClearPlace.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Spawning.h"
#include "script/commands/Topics.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "world/objects/Object.h"

namespace {

bool IsObjectModel(int32_t model) {
    return CModelInfoStore::Get(model) != nullptr && CModelInfoStore::GetPed(model) == nullptr &&
           CModelInfoStore::GetVehicle(model) == nullptr;
}

/// The object's origin is at the point, wherever its base lies. Nothing is made when the pool is full.
void CreateObjectNoOffset(CScriptThread& thread, NamedModel model, GroundPoint point, int32_t& result) {
    result = kNoScriptHandle;
    if (CObject* object = IsObjectModel(model) ? new CObject(model, false) : nullptr) {
        object->ownerKind = ObjectOwnerKind::System;
        PlaceNewEntity(thread, *object, point);
        result = AddScriptEntity(thread, *object);
    }
}

void SetObjectPosition(CObject& object, GroundPoint point) {
    object.Teleport(point);
    RemoveEntitiesOverlapping(object.GetPosition(), object);
}

} // namespace

void AddObjectPlacementCommands(ScriptCommandTable& table) {
    table.Add(448, "GetObjectPosition", [](CObject& object, CVector& position) { position = object.GetPosition(); });
    table.Add(449, "SetObjectPosition", SetObjectPosition);
    table.Add(672, "CreateObjectNoOffset", CreateObjectNoOffset);
}
