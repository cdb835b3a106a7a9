// The streamer's step of each frame, and its larger moments: a new scene, a new level, a restart.

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "frontend/hud/Radar.h"
#include "host/GameState.h"
#include "host/LevelState.h"
#include "host/LoadingImage.h"
#include "host/LoadingScreen.h"
#include "peds/player/PlayerInfo.h"
#include "render/renderer/BromRenderer.h"
#include "render/renderer/Renderer.h"
#include "render/world/WorldStream.h"
#include "streaming/StreamerState.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/cutscene/Cutscene.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"
#include "world/ZoneTable.h"
#include "world/collision/CollisionAreaStore.h"

using namespace streamer;

namespace {

// Runs the streamer's turn in each frame and the heavier work around scene and level changes.
// Update serves a failed channel alone; otherwise it updates the world stream, checks the level,
// scans sectors, requests people and traffic models when there is time, and then serves the
// streaming channel. A level switch and LoadScene instead clear out the old surroundings and load
// in bulk with LoadAllRequested. Instances go before models, since a model that is still held is
// not removed. The pacing between frames rests on counters and flags in gState.
constexpr int kStreamingChannel = 0;
constexpr int kWorldStreamSettleFrames = 3;
/// With more requests waiting than this, the streets get no new people or cars.
constexpr int kMaxRequestsForZoneModels = 4;
constexpr int kNumSceneCarModels = 5;
constexpr uint8_t kFullEffectsVolume = 127;
constexpr int kOutdoors = 0;

void UpdateWorldStreamCountdown() {
    int& countdown = gState.worldStreamIdleCountdown;
    // A busy frame sets 3 and idle frames then count 2, 1, 0, so zone models wait for three idle
    // frames in a row.
    countdown = cWorldStream::Instance().IsIdle() ? std::max(countdown - 1, 0) : kWorldStreamSettleFrames;
}

bool HasTimeForZoneModels() {
    return !CResourceStreamer::requestsSuspended && !CutsceneActive &&
           CResourceStreamer::GetNumRequested() <= kMaxRequestsForZoneModels && !CRenderer::centreModelMissing &&
           gState.worldStreamIdleCountdown == 0 && gCurrentArea == kOutdoors;
}

void ServiceChannel() {
    CResourceStreamer::ProcessChannel(kStreamingChannel);
    // Processing first lets a channel that finishes now take its next read in the same frame. A
    // failure just recorded holds back new reads until it is settled.
    if (gState.failedChannel == kNoChannel) {
        CResourceStreamer::StartNextRead(kStreamingChannel);
    }
}

void StreamCollision() {
    CVector position = GetCurrentPlayerPosition();
    // With a remote vehicle, the areas follow the vehicle, while the player's own position is
    // passed on as the focus point.
    if (const CVehicle* remote = GetCurrentPlayerInfo().remoteVehicle.Get()) {
        CCollisionAreaStore::SetFocusPoint(position);
        position = remote->GetPosition();
    }
    CCollisionAreaStore::UpdateAreasForPosition(position, kLevelNone);
}

void ReplaceLevelResources(int level) {
    CResourceStreamer::SwitchLevelLods(level);
    for (int other = kLevelIndustrial; other <= kLevelUnderground; ++other) {
        if (other != level) {
            CResourceStreamer::RemoveLevelInstances(other);
        }
    }
    // Comes after the instances are gone, as it takes only models that nothing holds.
    CResourceStreamer::RemoveUnusedResources();
    cWorldStream::Instance().SelectLevel(level);
    CResourceStreamer::LoadAllRequested(false);
}

void SwitchLevel(int level) {
    CFrameTimer::Suspend();
    gCurrentLevel = level;
    CSoundFrontEnd::ChangeMusicMode(eMusicMode::Scripted);
    CSoundFrontEnd::SetEffectsFadeVolume(0);
    CPad::StopAllVibration();
    // Once for each of the two screen buffers.
    LoadingScreen_DrawForLevel();
    LoadingScreen_DrawForLevel();
    // Done before the removal below, which passes over entities in the draw list.
    CBromRenderer::Instance().ClearLists();
    CSoundFrontEnd::Service();

    ReplaceLevelResources(level);

    CFrameTimer::Resume();
    CSoundFrontEnd::ChangeMusicMode(eMusicMode::Game);
    CSoundFrontEnd::SetEffectsFadeVolume(kFullEffectsVolume);
    CResourceStreamer::levelChangeLoading = true;
    LoadingImage_Show(true, 0.0f);
}

void RequestTrafficModels(const CVector& point) {
    const CPopulationInfo population = CZoneTable::GetPopulationInfoAt(point);
    // Picks may repeat, so fewer than five different models can result.
    for (int i = 0; i < kNumSceneCarModels; ++i) {
        const int model = CTrafficManager::PickModelFromClassList(CTrafficManager::PickCarClassWeighted(population));
        CResourceStreamer::RequestResource(model, {ResourceFlag::Wanted});
    }
}

void RemoveUnusedVehicleModels() {
    // Each call removes at most one model, so one call for each ring entry is enough to reach all
    // that can go.
    for (int i = 0; i < CResourceStreamer::kVehicleRingSize; ++i) {
        CResourceStreamer::RemoveOldestVehicleModel();
    }
}

bool IsUnusedDictionary(int resource) {
    // The kind is tested first because the subtraction gives a pool index only for a dictionary.
    return KindOfResource(resource) == ResourceKind::TexDictionary &&
           CTexDictionaryPool::GetRefCount(resource - kFirstTexDictResource) == 0 && !IsNeededByPendingModel(resource);
}

} // namespace

void CResourceStreamer::Update() {
    // This comes before the pause test, so a failed read is retried in a paused game too.
    if (const int failedChannel = gState.failedChannel; failedChannel != kNoChannel) {
        RetryFailedChannel(failedChannel);
        return;
    }
    if (CFrameTimer::IsPaused()) {
        return;
    }
    cWorldStream::Instance().Update();
    CheckLevelChange();
    ScanSectors(gCamera.GetPosition());
    UpdateWorldStreamCountdown();
    if (HasTimeForZoneModels()) {
        StreamWantedAndDemandModels();
        StreamZoneModelGroup(GetCurrentPlayerPosition());
    }
    ServiceChannel();
    if (!CutsceneActive) {
        StreamCollision();
    }
    RemoveInessentialRequests();
}

void CResourceStreamer::CheckLevelChange() {
    const int level = CZoneTable::GetPlayerLevel();
    if (CutsceneActive || level == kLevelNone || level == gCurrentLevel) {
        return;
    }
    // The switch waits a frame, so that the loading image is on the screen while it runs.
    bool& announced = gState.levelChangeAnnounced;
    announced = !announced;
    if (announced) {
        LoadingImage_Show(true, 0.0f);
        GameTick_RequestThreadMode(false, false);
    } else {
        SwitchLevel(level);
    }
}

void CResourceStreamer::LoadScene(const CVector& point) {
    const int level = CZoneTable::FindLevelAtPoint(point);
    CBromRenderer::Instance().ClearLists();
    RemoveInessentialRequests();
    FlushRequests();
    CRenderer::centreModelMissing = false;
    DestroyAllInstances();
    if (!CutsceneActive) {
        LoadCollisionAround(point);
    }

    // A point in no level keeps the current one.
    if (level != kLevelNone) {
        gCurrentLevel = level;
    }
    SwitchLevelLods(gCurrentLevel);
    UpdateIslandLods(gCurrentLevel);
    LoadAllRequested(false);

    CRadar::StreamTilesAtPosition(point);
    cWorldStream::Instance().UpdateForPosition(point);
    if (gCurrentArea == kOutdoors) {
        RequestTrafficModels(point);
    }
    // Reads the traffic models requested above, before instances are created around the point.
    LoadAllRequested(false);
    CreateInstancesAround(point);
}

void CResourceStreamer::LoadCollisionAround(const CVector& point) {
    CCollisionAreaStore::UpdateAreasForPosition(point, kLevelNone);
    LoadAllRequested(false);
}

void CResourceStreamer::RemoveUnusedResources() {
    RemoveUnusedVehicleModels();
    for (int resource = GetTable().removable.tail; resource != kNoResource;) {
        const bool unusedModel = IsUnreferenced(resource);
        // Saved before the removal, which can unlink the resource. In a list A, B, C, if removing
        // model C takes dictionary B along, B is no place to go on from, so the walk restarts at
        // the tail, now A. A model that stayed loaded is stepped over, or the walk would never
        // end.
        const int previous = SlotOf(resource).previous;
        if (unusedModel || IsUnusedDictionary(resource)) {
            RemoveResource(resource);
        }
        // A model can take its dictionary and its animations along, from anywhere in the list.
        resource = unusedModel && !IsLoaded(resource) ? GetTable().removable.tail : previous;
    }
}

void CResourceStreamer::RemoveIdleModels() {
    // Vehicles go through the ring first, so that their entries are freed along with the models.
    RemoveUnusedVehicleModels();
    for (int model = FixedModel::FirstMapModel; model < CModelInfoStore::kNumModels; ++model) {
        if (IsLoaded(model) && IsUnreferenced(model) && !SlotOf(model).flags.Test(ResourceFlag::Permanent)) {
            RemoveResource(model);
            SlotOf(model).flags.ClearAll();
        }
    }
}

void CResourceStreamer::ReleaseAllUnflagged() {
    FlushRequests();
    DestroyAllInstances();
    for (int model = 0; model < CModelInfoStore::kNumModels; ++model) {
        // Cleared before RemoveIdleModels, whose pass over the vehicle ring spares models that are
        // kept.
        ClearKeepFlag2(model);
        ClearKeepFlag80(model);
    }
    RemoveIdleModels();
    requestsSuspended = false;
}
