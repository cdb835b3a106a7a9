// Models that the script asks for: the story characters of the special slots, ordinary models, and where the next
// cutscene stands.

#include "base/StringUtil.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/cutscene/Cutscene.h"
#include "streaming/modelinfo/FixedModels.h"

namespace {

/// The script numbers the special slots from 1.
constexpr int kNumSpecialSlots = FixedModel::LastSpecialCharacter - FixedModel::FirstSpecialCharacter + 1;
using SpecialSlot = ScriptIndex<kNumSpecialSlots + 1>;

constexpr ResourceFlags kMissionLoad = {ResourceFlag::KeptByMission, ResourceFlag::Wanted};
constexpr ResourceFlags kScriptLoad = {ResourceFlag::Wanted, ResourceFlag::KeptByScript};

/// Slot 0 names none.
int ModelOfSlot(SpecialSlot slot) {
    return slot.value > 0 ? FixedModel::FirstSpecialCharacter + slot.value - 1 : -1;
}

void LoadSpecialModel(CScriptThread& thread, SpecialSlot slot, ScriptText name) {
    if (slot.value > 0) {
        CResourceStreamer::LoadSpecialCharacter(ModelOfSlot(slot), ToLower(name.View()),
                                                thread.IsMission ? kMissionLoad : kScriptLoad);
    }
}

/// A mission and the other threads hold their models apart, so each lets go of its own hold only.
void ReleaseSpecialModel(CScriptThread& thread, SpecialSlot slot) {
    if (slot.value <= 0) {
        return;
    }
    if (thread.IsMission) {
        CResourceStreamer::ClearSpecialCharacterKeepFlag2(slot.value - 1);
    } else {
        CResourceStreamer::ClearSpecialCharacterKeepFlag80(slot.value - 1);
    }
}

void ReleaseModel(const CScriptThread& thread, int model) {
    if (thread.IsMission) {
        CResourceStreamer::ClearKeepFlag2(model);
    } else {
        CResourceStreamer::ClearKeepFlag80(model);
    }
}

} // namespace

void AddSpecialModelCommands(ScriptCommandTable& table) {
    table.Add(577, "LoadSpecialModel", LoadSpecialModel);
    table.Add(578, "HasSpecialModelLoaded", [](SpecialSlot slot) {
        return slot.value > 0 && CResourceStreamer::IsSpecialCharacterLoaded(slot.value - 1);
    });
    table.Add(667, "UnloadSpecialModel", ReleaseSpecialModel);
    table.Add(589, "HasModelLoaded", [](NamedModel model) { return CResourceStreamer::IsLoaded(model); });
    table.Add(590, "MarkModelAsNoLongerNeeded",
              [](CScriptThread& thread, NamedModel model) { ReleaseModel(thread, model); });
    table.Add(585, "SetCutsceneOffset", [](CVector origin) { Cutscene_SetOrigin(origin); });
}
