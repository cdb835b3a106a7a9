// The cutscenes that the script loads and plays, the objects that act in them, and the story characters that it loads
// by name.

#include "base/StringUtil.h"
#include "script/CommandTable.h"
#include "script/ScriptRecords.h"
#include "script/commands/Topics.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/cutscene/Cutscene.h"
#include "world/Pools.h"
#include "world/collision/CollisionAreaStore.h"
#include "world/objects/CutsceneObject.h"

namespace {

void LoadCutscene(ScriptText name) {
    CCollisionAreaStore::ReleaseUnusedAreas();
    Cutscene_Load(name);
}

/// -1 when the object pool is full.
void CreateCutsceneObject(int32_t model, int32_t& object) {
    object = CPools::GetObjectHandle(Cutscene_CreateObject(model));
}

/// A mission's character is let go with the mission; any other thread's stays until the script lets it go.
void LoadSpecialCharacter(CScriptThread& thread, int32_t slot, ScriptText name) {
    const ResourceFlags missionFlags{ResourceFlag::KeptByMission, ResourceFlag::Wanted};
    const ResourceFlags scriptFlags{ResourceFlag::KeptByScript, ResourceFlag::Wanted};
    // The script counts the slots from 1; slot 0 and below name none.
    const int index = slot > 0 ? slot - 1 : -1;
    CResourceStreamer::RequestSpecialCharacter(index, ToLower(name), thread.IsMission ? missionFlags : scriptFlags);
}

} // namespace

void AddCutsceneCommands(ScriptCommandTable& table) {
    table.Add(745, "LoadCutscene", LoadCutscene);
    table.Add(746, "CreateCutsceneObject", CreateCutsceneObject);
    table.Add(747, "SetCutsceneObjectAnim",
              [](CObject& object, ScriptText anim) { Cutscene_SetObjectAnim(anim, &object); });
    table.Add(748, "StartCutscene", Cutscene_Start);
    table.Add(749, "GetCutsceneTime", [](int32_t& ms) { ms = Cutscene_GetTimeMs(); });
    table.Add(750, "HasCutsceneFinished", Cutscene_HasFinished);
    table.Add(751, "ClearCutscene", Cutscene_Delete);
    table.Add(760, "LoadSpecialCharacter", LoadSpecialCharacter);
}
