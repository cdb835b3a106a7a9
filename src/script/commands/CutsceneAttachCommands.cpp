// Hanging a cutscene's objects on the bones and frames of others, and what the cutscene's loading is told.

#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "streaming/cutscene/Cutscene.h"
#include "vehicles/Vehicle.h"
#include "world/objects/Object.h"

void AddCutsceneAttachCommands(ScriptCommandTable& table) {
    table.Add(1321, "AttachCutsceneObjectToBone",
              [](CObject& object, CObject& parent, int32_t bone) { Cutscene_AttachToBone(&object, &parent, bone); });
    table.Add(1322, "AttachCutsceneObjectToFrame", [](CObject& object, CObject& parent, ScriptText frame) {
        Cutscene_AttachToFrame(&object, &parent, frame.View());
    });
    table.Add(1360, "AttachCutsceneObjectToVehicle",
              [](CObject& object, CVehicle& vehicle) { Cutscene_AttachToRootFrame(&object, &vehicle); });
    table.Add(1390, "AddCutsceneAnimName", [](ScriptText name) { Cutscene_AddUncompress(name.View()); });
    table.Add(1391, "HasCutsceneCountdownEnded", [] { return Cutscene_HasCountdownEnded(); });
    // The cutscene's objects have no step that such a flag could select, so there is nothing to clear.
    table.Add(1319, "ClearCutsceneObjectFlag", [] {});
}
