// Animation files streamed in for the script's cutscenes, and the looping of a cutscene's animations.
//
// A name that no animation file has is passed over: it has no resource number.

#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/ResourceTable.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/cutscene/Cutscene.h"

namespace {

/// -1 when there is no such file.
int AnimFileResource(ScriptText name) {
    const int file = CAnimStore::GetFileIndex(name);
    return file >= 0 ? kFirstAnimResource + file : -1;
}

void RequestAnimFile(CScriptThread& thread, ScriptText name) {
    const int resource = AnimFileResource(name);
    if (resource >= 0) {
        CResourceStreamer::RequestResource(
            resource, ResourceFlags{thread.IsMission ? ResourceFlag::KeptByMission : ResourceFlag::KeptByScript});
    }
}

bool HasAnimFileLoaded(ScriptText name) {
    const CAnimFileRecord* file = CAnimStore::FindFile(name);
    return file != nullptr && file->loaded;
}

void RemoveAnimFile(ScriptText name) {
    const int resource = AnimFileResource(name);
    if (resource >= 0) {
        CResourceStreamer::RemoveResource(resource);
    }
}

} // namespace

void AddAnimFileCommands(ScriptCommandTable& table) {
    table.Add(1266, "RequestAnimFile", RequestAnimFile);
    table.Add(1267, "HasAnimFileLoaded", HasAnimFileLoaded);
    table.Add(1268, "RemoveAnimFile", RemoveAnimFile);
    table.Add(1217, "SetCutsceneAnimLooped", [](ScriptText anim) { Cutscene_SetAnimLooping(anim); });
}
