// Building a level, and resetting it for a new or a loaded game. The order of the calls matters throughout.

#include "host/Game.h"

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/RgbaColour.h"
#include "control/Cheats.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/GameClock.h"
#include "effects/marks/GroundShadows.h"
#include "effects/marks/SkidTrails.h"
#include "effects/marks/WhipLines.h"
#include "effects/marks/WorldMarkers.h"
#include "effects/particles/EffectEmitters.h"
#include "effects/particles/ParticlePool.h"
#include "effects/scenery/GlassShards.h"
#include "effects/scenery/ScrollingBoards.h"
#include "effects/scenery/SplineMover.h"
#include "effects/scenery/WindBlownLitter.h"
#include "effects/scenery/WorldMovers.h"
#include "effects/sky/CloudLayer.h"
#include "effects/sky/CoronaList.h"
#include "effects/sky/WeatherCycle.h"
#include "effects/water/WaterJets.h"
#include "effects/water/WaterSurface.h"
#include "frontend/CreditsRoll.h"
#include "frontend/Stats.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/HudTrackers.h"
#include "frontend/hud/Radar.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/text/DrawSettings.h"
#include "frontend/text/ScreenSprite.h"
#include "gameplay/CarCranes.h"
#include "gameplay/GameEventList.h"
#include "gameplay/MissionTaxiRide.h"
#include "gameplay/Payphones.h"
#include "gameplay/Rampage.h"
#include "gameplay/RemoteVehicle.h"
#include "gameplay/RespawnPoints.h"
#include "gameplay/Ropes.h"
#include "gameplay/garages/GarageSystem.h"
#include "gameplay/pickups/PickupSystem.h"
#include "gameplay/weapons/TargetMarker.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "host/GameFrame.h"
#include "host/GameState.h"
#include "host/LevelState.h"
#include "host/LoadingScreen.h"
#include "host/MemoryCategory.h"
#include "host/save/SaveGame.h"
#include "peds/GangTable.h"
#include "peds/Ped.h"
#include "peds/PedRouteTable.h"
#include "peds/player/PlayerInfo.h"
#include "peds/population/PedPopulation.h"
#include "render/renderer/AttributeZones.h"
#include "render/renderer/OccluderSet.h"
#include "render/renderer/Renderer.h"
#include "render/world/WorldStream.h"
#include "script/ScriptEngine.h"
#include "streaming/DataFileLoader.h"
#include "streaming/DataMode.h"
#include "streaming/ModelIndices.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/ResourceTable.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/cutscene/Cutscene.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "traffic/LiftBridge.h"
#include "traffic/PoliceRoadblocks.h"
#include "traffic/RoadGraph.h"
#include "traffic/TrafficLightControl.h"
#include "traffic/TrafficManager.h"
#include "traffic/VehicleGenerators.h"
#include "vehicles/Ferry.h"
#include "vehicles/Heli.h"
#include "vehicles/Plane.h"
#include "vehicles/Train.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"
#include "world/collision/CollisionModel.h"
#include "world/collision/CollisionTests.h"

namespace {

constexpr float kStartFieldOfView = 120.0f;  ///< Degrees.
constexpr float kStartViewDistance = 500.0f; ///< World units; the first camera update replaces it.
constexpr RgbaColour kBlack(0, 0, 0);

// Guards the steps that build data from the level's own files. With the mode off they are left
// out, while the plain resets around them still run.
bool FromLevelFiles() {
    return gDataMode.loadFromTextFiles;
}

void Progress(const char* line, const char* screenName = nullptr) {
    LoadingBar_Step("Loading the Game", line, screenName);
}

// The render camera is bound after the reset, so that the reset cannot undo the binding.
void ResetCamera() {
    gCamera.ResetAll();
    gCamera.BindRenderCamera(gSceneCamera);
}

void SetStartView() {
    CDrawSettings::SetFieldOfView(kStartFieldOfView);
    gCamera.m_farClip = kStartViewDistance;
}

void ResetPads() {
    CPad::PadByIndex(0).Reset(true);
    CPad::PadByIndex(1).Reset(true);
}

void InitTransport() {
    CFerry::InitFerries();
    CTrain::InitTrains();
    CPlane::InitPlanes();
}

void CreatePools(std::string_view levelFile) {
    if (FromLevelFiles()) {
        CCollisionTests::InitBuiltinModels();
    }
    gLevelFileName = levelFile;
    CPools::Initialise();
    // Set here and not at the end of the start: if a later step fails, CGame::Shutdown still knows
    // that there are pools and stores to release.
    gLevelInitialised = true;
    if (FromLevelFiles()) {
        CVehicleModelInfo::InitColourBlock();
    }
    // With no level chosen for the build, the start falls to the industrial one. LoadStartModels
    // later picks its island models by this value.
    gCurrentLevel = gBuildWorldLevel.value_or(kLevelIndustrial);
    gCurrentArea = kOutdoorArea;
}

void LoadSharedTextures() {
    const MemoryCategoryScope category(MemoryCategory::Textures);
    if (FromLevelFiles()) {
        Progress("Loading generic textures", LoadingScreen_NextName());
        const int generic = CTexDictionaryPool::AddSlot("generic");
        CTexDictionaryPool::CreateEmptyDictionary(generic);
        // The reference held here keeps the dictionary in place while no model uses it.
        CTexDictionaryPool::AddRef(generic);

        Progress("Loading particles");
        const int particle = CTexDictionaryPool::AddSlot("particle");
        CTexDictionaryPool::LoadDictionaryFile(particle, "Models/particle.txd");
        CTexDictionaryPool::AddRef(particle);
        // Made current last, so that the steps after this one begin with the generic dictionary
        // and not with the particle one.
        CTexDictionaryPool::SetCurrent(generic);
    }
    Progress("Setup game variables", "LOADSC0");
}

void InitEmptyTables() {
    CMissionTaxiRide::Init();
    ResetCamera();
    if (FromLevelFiles()) {
        CRoadGraph::Init();
        CRoadGraph::AllocSegmentDefs(kFirstTexDictResource);
    }
    CSplineMover::ClearAll();
    CWeatherCycle::Init();
    if (FromLevelFiles()) {
        CAttributeZones::Init();
        COccluderSet::Init();
    }
    CCollisionModel::InitPlaneCache();
    CScriptEngine::ClearScriptRectangles();
    if (FromLevelFiles()) {
        CZoneTable::Initialise();
    }
    CHudTrackers::Init();
    CScreenMessages::Init();
    CScreenMessages::ClearAll();
    GameTiming_ClearMode();
    CRespawnPoints::Init();
}

// The braces end each memory category before the next begins. The last scope has none and lasts to
// the end of the function.
void InitStores() {
    {
        const MemoryCategoryScope category(MemoryCategory::World);
        CWorldGrid::Initialise();
    }
    {
        const MemoryCategoryScope category(MemoryCategory::Textures);
        CParticlePool::Init();
    }
    if (FromLevelFiles()) {
        const MemoryCategoryScope category(MemoryCategory::Animation);
        CAnimStore::Initialise();
        Cutscene_LoadDirectory();
    }
    const MemoryCategoryScope category(MemoryCategory::Traffic);
    CTrafficManager::Init();
}

/// False when the level file or its definitions leave nothing to start.
bool LoadCity(std::string_view levelFile) {
    const MemoryCategoryScope category(MemoryCategory::Models);
    if (FromLevelFiles()) {
        CModelIndices::Allocate();
        CModelInfoStore::Init();
    }
    // Cleared before the level file is read, so that the reset cannot wipe anything that the
    // reading adds.
    CPickupSystem::Init();
    CVehicleGenerators::Reset();
    if (FromLevelFiles()) {
        CWaterSurface::Init();
        // A false result ends the whole start. With the data mode off this block is skipped and
        // the function reports success.
        if (!CDataFileLoader::ReadLevelFile(levelFile)) {
            return false;
        }
        Progress("Add Particles");
        CWorldGrid::CreateModelEffectEmitters();
        CVehicleModelInfo::LoadColourTable();
        CVehicleModelInfo::SelectParticleTxd();
        // The tree can be built only once the level file has supplied the zones; InitEmptyTables
        // emptied their table earlier.
        CZoneTable::BuildTree();
    }
    return true;
}

void SetUpRoadsAndWater() {
    if (FromLevelFiles()) {
        Progress("Setup paths");
        // Works on the segment definitions allocated in InitEmptyTables, once the level file has
        // been read. InitStreetLife flags the links under traffic lights afterwards and so needs
        // the finished graph.
        CRoadGraph::BuildRuntimeGraph();
    }
    GetCurrentPlayerInfo().Reset();
    CCheats::Init();
    if (FromLevelFiles()) {
        Progress("Setup water");
        CWaterSurface::LoadTextures();
    }
    SetStartView();
}

// Each LoadAllRequested works off what has been requested so far. The first call clears the
// requests of earlier steps before the vehicle models are reset; the later ones bring in the start
// models. From level files, the reset and the request are made once more, and the island models
// follow when everything else is in.
void LoadStartModels() {
    Progress("Setup streaming");
    CResourceStreamer::LoadAllRequested(false);
    CResourceStreamer::ResetVehicleModels();
    CResourceStreamer::RequestStartModels();
    CResourceStreamer::LoadAllRequested(false);
    CResourceStreamer::LoadAllRequested(false);
    if (FromLevelFiles()) {
        CResourceStreamer::ResetVehicleModels();
        CResourceStreamer::RequestStartModels();
        CResourceStreamer::StartUpHook();
        CResourceStreamer::LoadAllRequested(false);
        CResourceStreamer::UpdateIslandLods(gCurrentLevel);
    }
}

bool LoadPedData() {
    if (FromLevelFiles()) {
        Progress("Load animations", LoadingScreen_NextName());
        {
            const MemoryCategoryScope category(MemoryCategory::Animation);
            // A failure here ends the start before the ped data is set up.
            if (!CAnimStore::LoadPedAnims()) {
                return false;
            }
        }
        CPed::InitData();
    }
    CPedRouteTable::Clear();
    CGameEventList::Clear();
    if (FromLevelFiles()) {
        Progress("Find big buildings");
    }
    return true;
}

void LoadStartObjects() {
    CResourceStreamer::RequestStartObjects();
    CResourceStreamer::LoadAllRequested(false);
    CRenderer::AllocateSortNodes();
}

void InitStreetLife() {
    Progress("Setup game variables");
    CRadar::Initialise();
    CRadar::LoadSprites();
    CWeaponSlot::InitAll();

    Progress("Setup traffic lights");
    if (FromLevelFiles()) {
        // Needs the road graph that SetUpRoadsAndWater has built.
        CTrafficLightControl::FlagLightControlledLinks();
    }
    CPoliceRoadblocks::Init();

    Progress("Setup game variables");
    CPedPopulation::Init();
    CCoronaList::Init();
    CGroundShadows::Init();
    CTargetMarker::Init();
    CSkidTrails::Init();
    CWhipLines::Init();
    CGlassShards::Init();
    // Looks for buildings in the world, so it has to come after LoadCity.
    CPayphones::BindToBuildings();
}

bool LoadScript() {
    Progress("Load scripts");
    CGameClock::Reset(CGameClock::kDefaultMsPerMinute);

    const MemoryCategoryScope category(MemoryCategory::Script);
    gStats.ResetAll();
    // Garages are set up before the script engine starts, because Init may be reading a save and
    // must not have its garages reset afterwards.
    CGarageSystem::Init();
    // The flag tells the engine whether to start from a save. It is cleared at once, as the
    // request has then been served. A failure is kept and returned after the gang table is set up.
    const bool loaded = CScriptEngine::Init(gFrontEnd.loadPending);
    gFrontEnd.loadPending = false;
    CGangTable::Init();
    return loaded;
}

void InitMovingThings() {
    Progress("Setup game variables");
    CHeli::InitHelis();
    CCarCranes::Init();
    CWorldMovers::Init();
    CRampage::Init();
    // The second half of the pickups' start; LoadCity ran their Init before the level file was
    // read.
    CPickupSystem::StartupHook();
    CWindBlownLitter::Init();
    CCloudLayer::Init();
    CWorldMarkers::Init();
    CRopes::Initialise();
    CWaterJets::Init();
    CLiftBridge::Init();

    Progress("Start script", "loadsc1");
    Progress("Position dynamic objects");
    Progress("Initialise vehicle paths");
    InitTransport();
    CCreditsRoll::Init();
    GameTiming_ClearFixedStep();
}

/// The script's first pass places the player, and so says which part of the city is needed.
void RunFirstFrame() {
    // Each step feeds the next. The script places the player, the camera tick takes up that place,
    // and the scene is loaded round the camera. Loading before the tick would fetch the
    // surroundings of the old camera position.
    CScriptEngine::StartMainThread();
    CScriptEngine::Process();
    gCamera.Tick();
    CResourceStreamer::LoadScene(gCamera.GetPosition());
    Progress("Load scene");
}

// Puts back the start values that InitialiseLevel gave, without reading the level's files again.
// It all has to happen before CScriptEngine::Init, which may fill these tables from the script or
// a save.
void ResetBeforeScript() {
    CGameClock::Reset(CGameClock::kDefaultMsPerMinute);
    CMissionTaxiRide::Init();
    ResetCamera();
    CWeatherCycle::Init();
    CHudTrackers::Init();
    CScreenMessages::Init();
    CRespawnPoints::Init();
    CHudRenderer::Shutdown();
    CRadar::Initialise();
    CTrafficManager::Reinit();
    SetStartView();

    cWorldStream::Instance().Reset();
    CResourceStreamer::StartUpHook();
    // The first start updates the current level alone; a restart goes through all three, and then
    // loads whatever that requested.
    for (const int level : {kLevelIndustrial, kLevelCommercial, kLevelSuburban}) {
        CResourceStreamer::UpdateIslandLods(level);
    }
    CResourceStreamer::LoadAllRequested(false);

    gCurrentArea = kOutdoorArea;
    CGameEventList::Clear();
    CWeaponSlot::InitAll();
    CPedPopulation::Init();
    GetCurrentPlayerInfo().Reset();
    CWhipLines::Init();
    CGlassShards::Init();
    CPayphones::BindToBuildings();
    gStats.ResetAll();
}

// Holds the resets that may follow the script engine's Init. Something that Init restores from a
// save must not be reset here without a test of fromSave, as the garages show.
void ResetAfterScript(bool fromSave) {
    CFrameTimer::Reset();
    CVehicleGenerators::Reset();
    CHeli::InitHelis();
    CWorldMovers::Init();
    CRampage::Init();
    // Both halves run together here; the first start has the reading of the level file between
    // them.
    CPickupSystem::Init();
    CPickupSystem::StartupHook();
    // After a load the garages already hold the saved state, which Init would wipe. A new game
    // needs the call, since the release of the old level shut them down.
    if (!fromSave) {
        CGarageSystem::Init();
    }
    CWorldMarkers::Init();
    CRopes::Initialise();
    CWaterJets::Init();
    CSplineMover::ClearAll();
    CParticlePool::Reset();
    CParticlePool::AssignTextures();
    CCarCranes::Init();
    CPlane::InitPlanes();
    CFerry::InitFerries();
    CTrain::InitTrains();
    ResetPads();
}

/// Handles of the new game then run as they did in the first one.
void EmptyMovingPools() {
    // The movers have to go first. Resetting the free slots while objects still live in the pools
    // would hand their slots out again.
    CWorldGrid::DestroyAllMovers();
    CPools::PedPool->ResetFreeSlots();
    CPools::VehiclePool->ResetFreeSlots();
    CPools::ObjectPool->ResetFreeSlots();
}

// Both screen buffers need a black frame. After a single one, the old picture would still be in
// the other buffer and return with the next swap.
void BlackOutBothBuffers() {
    for (int buffer = 0; buffer < 2; ++buffer) {
        BeginScreenFrame(kBlack, kBlack, 255);
        EndFrame();
    }
}

void ResumeLoadedGame() {
    CSoundFrontEnd::ResetAllSounds(CFrameTimer::gameTime);
    // ResetAfterScript has done this already, but SaveGame_FinishLoad has run since, so the
    // transport is set up once more on the final state.
    InitTransport();
    BlackOutBothBuffers();
}

// The failed load may have left the level half filled. It is therefore released and reset a second
// time, now as a new game, with the error message on a black screen meanwhile.
void StartAfreshAfterFailedLoad() {
    BlackOutBothBuffers();
    FrontEnd_DrawLoadingMessage("FES_LOE");
    gCamera.SetFadeColour(0, 0, 0);
    CGame::ReleaseLevelForRestart();
    CFrameTimer::StorePreviousTime();
    CFrameTimer::Reset();
    // The result of this second reset is not passed on: RestartLevel still returns false, so its
    // caller learns that the load failed.
    CGame::ResetForNewGame(false);
    // Set after the reset, which leaves the current level alone, so no level from the failed load
    // stays behind.
    gCurrentLevel = kLevelNone;
}

} // namespace

bool CGame::InitialiseLevel(std::string_view levelFile) {
    LoadingBar_Reset();
    CreatePools(levelFile);
    LoadSharedTextures();
    InitEmptyTables();
    InitStores();
    // Written on success too, which clears a failure left by an earlier start. A return from here
    // leaves pools and stores standing for CGame::Shutdown.
    gLevelStartFailed = !LoadCity(levelFile);
    if (gLevelStartFailed) {
        return false;
    }
    SetUpRoadsAndWater();
    LoadStartModels();
    gLevelStartFailed = !LoadPedData();
    if (gLevelStartFailed) {
        return false;
    }
    LoadStartObjects();
    InitStreetLife();
    // A script that fails to load does not stop the start or set gLevelStartFailed. The remaining
    // steps run, and the caller gets the result at the end.
    const bool loaded = LoadScript();
    InitMovingThings();
    RunFirstFrame();
    // Drops what the pads gathered during the long load, so that no old press reaches the first
    // frame of play.
    ResetPads();
    CSoundFrontEnd::ChangeMusicMode(eMusicMode::Game);
    return loaded;
}

// Does not release the old level itself. StartAfreshAfterFailedLoad, for one, calls
// ReleaseLevelForRestart beforehand.
bool CGame::ResetForNewGame(bool fromSave) {
    ResetBeforeScript();
    bool loaded = false;
    {
        const MemoryCategoryScope category(MemoryCategory::Script);
        loaded = CScriptEngine::Init(fromSave);
        CGangTable::Init();
    }
    // Runs even when the script or the save did not load, so the level is in a defined state
    // before the failure is reported.
    ResetAfterScript(fromSave);
    return loaded;
}

// Works from users down to storage: sounds and garages let go first, then the script's changes are
// undone, then the world is emptied, and the pools come last. CGame::Shutdown uses it as well, so
// it must not count on a new game following.
void CGame::ReleaseLevelForRestart() {
    CSoundFrontEnd::DestroyWorldEntities();
    CScrollingBoards::HideAll();
    GetCurrentPlayerInfo().Reset();
    CGarageSystem::ResetDoorsForRestart();
    CGarageSystem::Shutdown();
    // Model swaps and hidden entities are undone while the entities are still in the world; after
    // RemoveAllForRestart there would be nothing left to restore.
    CScriptEngine::UndoModelSwaps();
    CScriptEngine::RestoreHiddenEntities();
    CWorldGrid::RemoveAllForRestart();
    CMissionTaxiRide::Abort();
    CResourceStreamer::ReleaseAllUnflagged();
    CRadar::ReleaseAllTiles();
    FrontEnd_ReleaseSprites(gFrontEnd);
    CEffectEmitters::ReleaseTimed();
    CScriptEngine::ClearScriptRectangles();
    CWorldMarkers::Shutdown();
    EmptyMovingPools();
}

bool CGame::RestartLevel() {
    CFrameTimer::Reset();
    CScreenSprite::InitPerFrame();
    gCamera.ResetAll();

    // Read into a local because the same flag is set to true further down for every kind of
    // restart.
    const bool fromSave = gFrontEnd.loadPending;
    const bool loaded = ResetForNewGame(fromSave);
    gSaveLoadPending = false;
    if (fromSave) {
        // Called for a failed load too, before the branch, so that the save is finished with
        // whichever way the game goes on.
        SaveGame_FinishLoad();
        if (loaded) {
            ResumeLoadedGame();
        } else {
            StartAfreshAfterFailedLoad();
        }
    }

    // From here on the flag means that the next world update is the first.
    gFrontEnd.loadPending = true;
    CFrameTimer::Update();
    CSoundFrontEnd::ChangeMusicMode(eMusicMode::Game);
    return loaded;
}
