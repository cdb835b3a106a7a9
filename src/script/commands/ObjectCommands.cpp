// The script's objects.

#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Spawning.h"
#include "script/commands/Topics.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "world/Pools.h"
#include "world/objects/Object.h"

namespace {

// In decimal 122112; the limit itself is still accepted.
constexpr int32_t kHighestObjectHandle = 0x1DD00;

// An id without model info is refused, and so are peds and vehicles, whose models sit in the same
// store.
bool IsObjectModel(int32_t model) {
    return CModelInfoStore::Get(model) != nullptr && CModelInfoStore::GetPed(model) == nullptr &&
           CModelInfoStore::GetVehicle(model) == nullptr;
}

/// The model need not be loaded: the object gets its instance when it comes into view.
void CreateObject(CScriptThread& thread, NamedModel model, GroundPoint point, int32_t& result) {
    // Set first, so that a refused model leaves the script with this value and not an old handle.
    result = kNoScriptHandle;
    if (CObject* object = IsObjectModel(model) ? new CObject(model, false) : nullptr) {
        object->ownerKind = ObjectOwnerKind::System;
        PlaceNewEntity(thread, *object, RaiseOntoBase(*object, point));
        result = AddScriptEntity(thread, *object);
    }
}

void DeleteObject(CScriptThread& thread, int32_t handle) {
    // Such a handle is dropped whole: neither the world nor the thread's clean-up record is
    // touched.
    if (handle > kHighestObjectHandle) {
        return;
    }
    if (CObject* object = CPools::GetObjectFromHandle(handle)) {
        DeleteFromWorld(*object);
    }
    // Runs even when the handle no longer finds an object, so no stale entry stays behind.
    ForgetScriptEntity(thread, CleanupKind::Object, handle);
}

} // namespace

void AddObjectCommands(ScriptCommandTable& table) {
    table.Add(268, "CreateObject", CreateObject);
    table.Add(269, "DeleteObject", DeleteObject);
}
