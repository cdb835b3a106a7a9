// Bringing a cutscene in, and putting the world back afterwards.

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/Log.h"
#include "base/ScopedValue.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/TimeCycle.h"
#include "effects/scenery/WindBlownLitter.h"
#include "frontend/hud/ScreenMessages.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "platform/FileAccess.h"
#include "render/scene/SceneStream.h"
#include "streaming/ImageDirectory.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/cutscene/CutsceneRecord.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "traffic/TrafficManager.h"
#include "world/WorldGrid.h"

#include <algorithm>

namespace {

constexpr const char* kArchivePath = "ANIM\\cuts.img";
constexpr const char* kDirectoryPath = "ANIM\\cuts.dir";
constexpr size_t kDirectoryCapacity = 512;

constexpr std::string_view kPlayerModelName = "csplay";
constexpr int kPlayerStandIn = FixedModel::StreetCop;
/// No script can name a model that, so a slot of this name is loaded afresh.
constexpr std::string_view kFreeSlotName = "&*%";
constexpr ResourceFlags kModelFlags = {ResourceFlag::KeptByMission, ResourceFlag::Wanted, ResourceFlag::Priority};
constexpr int kMissionResultStyle = 0;

constexpr int32_t kFirstMusicTrack = 40;
constexpr std::string_view kScenesWithMusic[] = {
    "SCENE40", "SCENE41", "SCENE42", "SCENE43", "SCENE44", "SCENE45", "CUTTEST", "SCENE47", "SCENE48",
    "SCENE49", "SCENE50", "FINAL",   "FINAL_2", "SCENE53", "SCENE54", "SCENE55", "SCENE56", "SCENE57",
    "SCENE58", "SCENE59", "SCENE60", "SCENE61", "SCENE62", "INTRO",   "FINALE",
};

CImageDirectory ownDirectory(kDirectoryCapacity);
CImageDirectory* directory = &ownDirectory;

/// One of the cutscene's files in the archive, in bytes.
struct Entry {
    size_t offset = 0;
    size_t size = 0;
};

[[nodiscard]] auto SuspendFrameClock() {
    CFrameTimer::Suspend();
    return ScopeExit(CFrameTimer::Resume);
}

void ReadDirectory() {
    directory->Clear();
    directory->ReadDirFile(kDirectoryPath);
}

std::optional<Entry> FindEntry(std::string_view extension) {
    uint32_t position = 0;
    uint32_t size = 0;
    if (!directory->FindEntry(gCutscene.name + std::string(extension), position, size)) {
        return std::nullopt;
    }
    return Entry{size_t{position} * kImageSectorSize, size_t{size} * kImageSectorSize};
}

/// Empty when the directory does not list it.
std::vector<uint8_t> ReadEntry(SceneStream& archive, std::string_view extension) {
    const std::optional<Entry> entry = FindEntry(extension);
    if (!entry || !archive.Skip(entry->offset)) {
        return {};
    }
    std::vector<uint8_t> bytes(std::min(entry->size, archive.GetRemaining()));
    bytes.resize(archive.Read(bytes));
    return bytes;
}

/// Empty when the directory does not list it, or the archive does not open.
std::vector<uint8_t> ReadEntry(std::string_view extension) {
    const std::unique_ptr<SceneStream> archive = FindEntry(extension) ? SceneStream::Open(kArchivePath) : nullptr;
    return archive != nullptr ? ReadEntry(*archive, extension) : std::vector<uint8_t>();
}

void PreloadMusic() {
    if (gCutscene.IsFinale()) {
        return;
    }
    CSoundFrontEnd::ChangeMusicMode(eMusicMode::Scripted);
    for (size_t i = 0; i < std::size(kScenesWithMusic); ++i) {
        if (EqualsIgnoreCase(gCutscene.name, kScenesWithMusic[i])) {
            CSoundFrontEnd::PlayScriptedTrack(kFirstMusicTrack + static_cast<int32_t>(i));
        }
    }
}

void FreeUnusedSlots() {
    for (int slot = FixedModel::FirstCutsceneSlot; slot <= FixedModel::LastCutsceneSlot; ++slot) {
        CBaseModelInfo* model = CModelInfoStore::Get(slot);
        if (model != nullptr && model->refCount < 1) {
            if (CResourceStreamer::IsLoaded(slot)) {
                CResourceStreamer::RemoveResource(slot);
            }
            model->SetName(kFreeSlotName);
        }
    }
}

void SaveWorldSettings() {
    if (gTimeCycle != nullptr && gTimeCycle->overrideActive != 0) {
        gCutscene.saved.colourOverride = gTimeCycle->overrideRow;
    }
    gCutscene.saved.pedDensity = CPedPopulation::densityMultiplier;
    gCutscene.saved.carDensity = CTrafficManager::densityMultiplier;
}

void SetColourOverride(std::optional<int32_t> row) {
    if (gTimeCycle == nullptr) {
        return;
    }
    if (row) {
        gTimeCycle->BeginScriptColourOverride(*row, false);
    } else {
        gTimeCycle->EndScriptColourOverride(false);
    }
}

void RestoreWorldSettings() {
    CPedPopulation::densityMultiplier = gCutscene.saved.pedDensity;
    CTrafficManager::densityMultiplier = gCutscene.saved.carDensity;
    SetColourOverride(gCutscene.saved.colourOverride);
}

void HoldPlayer() {
    CPad::Player().DisableMask.Set(PadDisabler::Cutscene);
    if (CPlayerPed* player = GetCurrentPlayerPed()) {
        player->wanted.ClearCrimes();
        player->stamina.current = player->stamina.maximum;
        player->flags.Clear(EntityFlag::Visible);
        GetCurrentPlayerInfo().SetSafeMode(true);
    }
}

void ReadScript() {
    const std::vector<uint8_t> bytes = ReadEntry(".CUT");
    gCutscene.script = ParseCutsceneScript({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (gCutscene.script.colourOverride) {
        SetColourOverride(gCutscene.script.colourOverride);
    }
}

/// The slot that was given to the character, or -1 when none is left.
int RequestSpecialCharacter(const std::string& name, int& nextSlot) {
    while (IsCutsceneSlot(nextSlot) &&
           (CModelInfoStore::Get(nextSlot) == nullptr || CResourceStreamer::IsLoaded(nextSlot))) {
        ++nextSlot;
    }
    if (!IsCutsceneSlot(nextSlot)) {
        LogError("Cutscene '%s' has no model slot left for '%s'", gCutscene.name.c_str(), name.c_str());
        return -1;
    }
    // A character the archive lacks still takes its slot; the slot then holds nothing to make an object of.
    CResourceStreamer::LoadSpecialCharacter(nextSlot, name, kModelFlags);
    return nextSlot++;
}

void RequestModels() {
    int nextSlot = FixedModel::FirstCutsceneSlot;
    int modelIndex = -1;
    for (CutsceneScript::ModelEntry& entry : gCutscene.script.models) {
        if (entry.modelName == kPlayerModelName) {
            modelIndex = kPlayerStandIn;
        } else if (entry.isExtra) {
            // It keeps the model of the entry before.
        } else if (CModelInfoStore::FindByName(entry.modelName, &modelIndex) != nullptr) {
            CResourceStreamer::RequestResource(modelIndex, kModelFlags);
        } else {
            modelIndex = RequestSpecialCharacter(entry.modelName, nextSlot);
        }
        entry.modelIndex = modelIndex;
    }
}

bool IsWaitingFor(const CutsceneScript::ModelEntry& entry) {
    const LoadState state = CResourceStreamer::GetState(entry.modelIndex);
    return IsCutsceneSlot(entry.modelIndex) && (state == LoadState::Requested || state == LoadState::Reading);
}

void LoadAnimations(SceneStream& archive) {
    const std::vector<uint8_t> bytes = ReadEntry(archive, ".IFP");
    const int numFilesBefore = CAnimStore::GetNumFiles();
    if (bytes.empty() || !CAnimStore::LoadFile(*SceneStream::Open(bytes, gCutscene.name + ".IFP"))) {
        return;
    }
    if (CAnimStore::GetNumFiles() > numFilesBefore) {
        gCutscene.addedAnimFile = numFilesBefore;
    }
    std::vector<AnimModelPair> pairs;
    for (const CutsceneScript::ModelEntry& entry : gCutscene.script.models) {
        const CBaseModelInfo* standIn =
            entry.modelName == kPlayerModelName ? CModelInfoStore::Get(kPlayerStandIn) : nullptr;
        pairs.push_back({entry.animName, standIn != nullptr ? std::string_view(standIn->GetName()) : entry.modelName});
    }
    gCutsceneAnims.CreateFromFileFiltered(gCutscene.name, pairs);
}

void LoadCameraPath() {
    const std::optional<Entry> entry = FindEntry(".DAT");
    const FilePtr file(entry ? CFileAccess::Open(kArchivePath, "rb") : nullptr);
    if (file != nullptr && CFileAccess::Seek(file.get(), SaturatingCast<int32_t>(entry->offset))) {
        gCamera.LoadSplineData(*file);
        gCutscene.hasCameraPath = true;
    }
}

/// False when the archive does not open: the cutscene is then ready without animations or a camera path.
bool LoadAnimationsAndCameraPath() {
    CScreenMessages::ClearBigMessageStyle(kMissionResultStyle);
    CPedPopulation::densityMultiplier = 0.0f;
    CTrafficManager::densityMultiplier = 0.0f;
    CResourceStreamer::requestsSuspended = false;
    const std::unique_ptr<SceneStream> archive = SceneStream::Open(kArchivePath);
    if (archive != nullptr) {
        LoadAnimations(*archive);
        LoadCameraPath();
    }
    CutsceneState = CutsceneLoadState::Ready;
    gCutscene.clock = 0.0f;
    if (CPlayerPed* player = GetCurrentPlayerPed()) {
        player->wanted.ClearCrimes();
    }
    return archive != nullptr;
}

void UnloadAnimations() {
    gCutsceneAnims.Clear();
    if (gCutscene.addedAnimFile >= 0 && gCutscene.addedAnimFile == CAnimStore::GetNumFiles() - 1) {
        CAnimStore::UnloadLastFile(true);
    } else {
        CAnimStore::RemoveFile(gCutscene.addedAnimFile);
    }
}

void ReleaseCamera() {
    if (gCutscene.hasCameraPath) {
        gCamera.RestoreWithJumpCut(true);
        gCamera.SetWidescreenOff();
        gCamera.FreeSplineData();
    }
}

void ReleaseModels() {
    for (const CutsceneScript::ModelEntry& entry : gCutscene.script.models) {
        CResourceStreamer::ClearKeepFlag2(entry.modelIndex);
    }
    CResourceStreamer::ClearKeepFlag2(kPlayerStandIn);
    CResourceStreamer::StreamZoneModelGroup(GetCurrentPlayerPosition());
}

} // namespace

void cutscene::ReleasePlayer() {
    if (CPlayerPed* player = GetCurrentPlayerPed()) {
        player->flags.Set(EntityFlag::Visible);
        GetCurrentPlayerInfo().SetSafeMode(false);
    }
}

void Cutscene_LoadDirectory(CImageDirectory* snapshot) {
    CutsceneState = CutsceneLoadState::None;
    CutsceneActive = CutsceneRunning = CutsceneSkipped = false;
    gCutscene = {};
    gCutsceneAnims.Clear();
    directory = snapshot != nullptr ? snapshot : &ownDirectory;
    if (snapshot == nullptr) {
        ReadDirectory();
    }
}

void Cutscene_Load(std::string_view name) {
    Cutscene_Delete();
    const auto suspended = SuspendFrameClock();
    CutsceneActive = true;
    CutsceneSkipped = false;
    CResourceStreamer::ReleaseZoneModels();
    ReadDirectory();
    CResourceStreamer::RemoveUnusedResources();
    gCutscene = {};
    gCutscene.name = name.substr(0, CutsceneRecord::kMaxNameLength);

    PreloadMusic();
    FreeUnusedSlots();
    SaveWorldSettings();
    CWindBlownLitter::SetVisible(false);
    HoldPlayer();
    ReadScript();
    if (gCutscene.script.models.empty()) {
        LoadAnimationsAndCameraPath();
        return;
    }
    RequestModels();
    CResourceStreamer::LoadAllRequested(false);
    CutsceneState = CutsceneLoadState::WaitingForModels;
}

void cutscene::FinishLoading() {
    if (std::any_of(gCutscene.script.models.begin(), gCutscene.script.models.end(), IsWaitingFor)) {
        return;
    }
    const auto suspended = SuspendFrameClock();
    if (LoadAnimationsAndCameraPath()) {
        CreateScriptObjects();
    }
}

void Cutscene_Delete() {
    if (CutsceneState == CutsceneLoadState::None) {
        return;
    }
    const auto suspended = SuspendFrameClock();
    RestoreWorldSettings();
    cutscene::ShowHiddenBuildings();
    CScreenMessages::ClearMessages();
    CWindBlownLitter::SetVisible(true);
    CutsceneActive = false;
    cutscene::DestroyObjects();
    UnloadAnimations();
    ReleaseCamera();

    CutsceneState = CutsceneLoadState::None;
    CutsceneRunning = false;
    CPad::Player().DisableMask.Clear(PadDisabler::Cutscene);
    cutscene::ReleasePlayer();
    if (!gCutscene.IsFinale()) {
        CSoundFrontEnd::StopScriptedMusic();
        CSoundFrontEnd::ChangeMusicMode(eMusicMode::Game);
    }
    CResourceStreamer::requestsSuspended = false;
    CWorldGrid::cutsceneOnly = false;
    CPad::Player().Reset(false);
    ReleaseModels();

    // The script may still ask how long it ran.
    const float clock = gCutscene.clock;
    gCutscene = {};
    gCutscene.clock = clock;
}

void Cutscene_SetOrigin(const CVector& origin) {
    gCutscene.script.origin = {origin.x, origin.y, origin.z, 1.0f};
}

void Cutscene_AddUncompress(std::string_view animName) {
    gCutscene.script.AddUncompress(animName);
}
