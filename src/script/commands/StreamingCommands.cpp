// Asking for models and collision, and waiting for them.

#include "base/FrameTimer.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"

namespace {

constexpr ResourceFlags kMissionRequest = {ResourceFlag::KeptByMission, ResourceFlag::Wanted, ResourceFlag::ShowAtOnce};
constexpr ResourceFlags kScriptRequest = {ResourceFlag::KeptByScript, ResourceFlag::Wanted, ResourceFlag::ShowAtOnce};

void RequestModel(CScriptThread& thread, NamedModel model) {
    if (CModelInfoStore::Get(model) == nullptr) {
        return;
    }
    CResourceStreamer::RequestResource(model, thread.IsMission ? kMissionRequest : kScriptRequest);
    // Two weapons come with a second model.
    if (model == FixedModel::Grenade) {
        CResourceStreamer::RequestResource(FixedModel::Detonator, kMissionRequest);
    } else if (model == FixedModel::Minigun) {
        CResourceStreamer::RequestResource(FixedModel::MinigunBarrels, kMissionRequest);
    }
}

// These two block, and then let the frame timer take up the time that has passed.

void LoadAllRequestedModels() {
    CFrameTimer::StorePreviousTime();
    CResourceStreamer::LoadAllRequested(false);
    CFrameTimer::Update();
}

void LoadCollisionAt(GroundPoint point) {
    CFrameTimer::StorePreviousTime();
    CResourceStreamer::LoadCollisionAround(point);
    CFrameTimer::Update();
}

} // namespace

void AddStreamingCommands(ScriptCommandTable& table) {
    table.Add(588, "RequestModel", RequestModel);
    table.Add(912, "LoadAllRequestedModels", LoadAllRequestedModels);
    table.Add(976, "LoadCollisionAt", LoadCollisionAt);
}
