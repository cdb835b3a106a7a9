// The order in which the parts of the world take their turn in each frame.

#include "host/Game.h"

#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/GameClock.h"
#include "effects/TimeCycle.h"
#include "effects/marks/GroundShadows.h"
#include "effects/marks/SkidTrails.h"
#include "effects/marks/SwingTrails.h"
#include "effects/marks/WhipLines.h"
#include "effects/particles/ParticlePool.h"
#include "effects/scenery/GlassShards.h"
#include "effects/scenery/SplineMover.h"
#include "effects/scenery/WindBlownLitter.h"
#include "effects/scenery/WorldMovers.h"
#include "effects/sky/CloudLayer.h"
#include "effects/sky/CoronaList.h"
#include "effects/sky/WeatherCycle.h"
#include "effects/water/RotorWash.h"
#include "effects/water/WaterJets.h"
#include "frontend/hud/HudTrackers.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/TextPrinter.h"
#include "gameplay/CarCranes.h"
#include "gameplay/Fires.h"
#include "gameplay/GameEventList.h"
#include "gameplay/Payphones.h"
#include "gameplay/PlayerRespawnLogic.h"
#include "gameplay/Rampage.h"
#include "gameplay/RemoteVehicle.h"
#include "gameplay/Ropes.h"
#include "gameplay/garages/GarageSystem.h"
#include "gameplay/pickups/PickupSystem.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "host/MemoryCategory.h"
#include "peds/population/PedPopulation.h"
#include "render/renderer/AttributeZones.h"
#include "render/scene/VolatileCallbackList.h"
#include "script/ScriptEngine.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/ResourceTable.h"
#include "streaming/cutscene/Cutscene.h"
#include "traffic/AccidentList.h"
#include "traffic/LiftBridge.h"
#include "traffic/PoliceRoadblocks.h"
#include "traffic/TrafficManager.h"
#include "traffic/VehicleGenerators.h"
#include "vehicles/Ferry.h"
#include "vehicles/Heli.h"
#include "vehicles/Plane.h"
#include "vehicles/Train.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"

namespace {

constexpr int kPlayerModel = 0;

/// The in-game menu can confirm a load in mid-update, so this is asked anew for each step.
bool IsRestarting() {
    return gFrontEnd.loadPending;
}

// The camera moves first, so that the scene is loaded around its new position and not the last
// one.
void FrameTheScene() {
    gCamera.Tick();
    CResourceStreamer::LoadScene(gCamera.GetPosition());
}

// Runs in the first update after a load was asked for. The script's start-up can restore a save,
// so the script takes its first step before the camera is placed and the scene around it is
// loaded.
void RunFirstFrameSteps() {
    CScriptEngine::StartMainThread();
    CScriptEngine::Process();
    FrameTheScene();
    // The request only queues the model; the call after it does the loading, so the player's model
    // is there before the scene is framed again.
    if (!CResourceStreamer::IsLoaded(kPlayerModel)) {
        CResourceStreamer::LoadSpecialCharacter(kPlayerModel, "player",
                                                {ResourceFlag::KeptByGame, ResourceFlag::Wanted});
        CResourceStreamer::LoadAllRequested(false);
    }
    FrameTheScene();
    // Cleared last, so IsRestarting stays true throughout these steps. If it stayed set, each
    // later frame would start the script again and skip large parts of the update.
    gFrontEnd.loadPending = false;
}

// Process calls this before it looks at the pause, because the pads and the menu must keep working
// while the game stands still.
void UpdateEvenWhilePaused() {
    CPad::PollAllPads();
    if (!gVolatileCallbacks.IsAvailable() && !gVolatileCallbacks.held) {
        gVolatileCallbacks.Notify(false);
    }
    Cutscene_Process();
    if (!CutsceneActive && !CFrameTimer::codePause) {
        FrontEnd_Process(gFrontEnd);
    }
    // The menu may have confirmed a load just above. Streaming for the world that is about to go
    // is then left out.
    if (!IsRestarting()) {
        CZoneTable::UpdatePlayerLevel();
        CResourceStreamer::Update();
    }
    // Stands outside the test, so it happens in paused frames and with a load pending too.
    CRotorWash::Clear();
}

void UpdateTimeAndScript() {
    CScreenSprite::InitPerFrame();
    CScreenSprite::BeginFrame();
    CTextPrinter::InitPerFrame();
    CRemoteVehicle::FrameHook();
    CRemoteVehicle::ProcessHook();
    CPad::FeedCheatHistoryPad0();
    CGameClock::Advance();
    if (!IsRestarting()) {
        CWeatherCycle::Update();
    }
    // The scope lasts to the end of the function, so it covers the script's step but none of the
    // updates above it.
    const MemoryCategoryScope category(MemoryCategory::Script);
    CScriptEngine::Process();
}

void UpdateTransportAndMarks() {
    // One test covers this whole group, since nothing in it runs the menu. The groups below test
    // step by step, because some of their parts run even with a load pending.
    if (IsRestarting()) {
        return;
    }
    CSplineMover::UpdateAll();
    CFerry::UpdateFerries();
    CTrain::UpdateTrains();
    CPlane::UpdatePlanes();
    CHeli::UpdateHelis();
    CRampage::Update();
    CWhipLines::Update();
    CSkidTrails::Update();
    CGlassShards::Update();
}

void UpdateBeforeEntities() {
    CGameEventList::ExpireEvents();
    CParticlePool::Update();
    CFires::TickAll();
    if (!IsRestarting()) {
        CPedPopulation::Update(true);
    }
    CWeaponSlot::UpdateAll();
    // This is a different flag from CutsceneActive, which holds back the menu; the two are not
    // interchangeable.
    if (!CutsceneRunning) {
        CVehicleGenerators::Update();
    }
    CCarCranes::UpdateAll();
    CCloudLayer::Update();
    CWorldMovers::Update();
    CWaterJets::UpdateAll();
    if (!IsRestarting()) {
        CHudTrackers::Process();
    }
}

void UpdateEntities() {
    const MemoryCategoryScope category(MemoryCategory::World);
    CWorldGrid::ProcessFrame();
}

// Nothing here asks for a pending load, so these steps also run in the frame in which one was
// confirmed. They come after CWorldGrid::ProcessFrame and so work on what it left behind.
void UpdateAfterEntities() {
    CAccidentList::Update();
    CPickupSystem::FrameHook();
    CPickupSystem::UpdateAll();
    CGarageSystem::UpdateAll();
    CWindBlownLitter::Update();
    CSwingTrails::Update();
    CRopes::Update();
    gTimeCycle->Tick();
    CAttributeZones::Update();
}

void UpdateCameraAndLights() {
    // The camera takes its turn after the entities, so it follows where they are now and not where
    // they were a frame ago. It keeps still when a load or a new game is about to replace the
    // world.
    if (!IsRestarting() && !gFrontEnd.startGame) {
        gCamera.Tick();
    }
    CPlayerRespawnLogic::Update();
    CLiftBridge::Update();
    if (!IsRestarting()) {
        CCoronaList::UpdateSun();
        CCoronaList::UpdateAll();
        CGroundShadows::UpdateTimed();
        CGroundShadows::UpdateCache();
        CPayphones::Update();
    }
}

void UpdateTraffic() {
    const MemoryCategoryScope category(MemoryCategory::Traffic);
    CTrafficManager::UpdateSpawning();
    // Roadblocks come between spawning and culling, so the cull sees the cars of this frame too,
    // and the pool is looked after last, when both have had their effect.
    CPoliceRoadblocks::Update();
    CTrafficManager::CullFarCars();
    CTrafficManager::KeepPoolSlotsFree();
}

} // namespace

// One call is one frame. With a load pending, the first-frame steps run and clear the flag, and
// the ordinary update follows in the same call. The pause is tested only after the menu has had
// its turn, so a pause that begins or ends there counts in this very frame.
void CGame::Process() {
    if (IsRestarting()) {
        RunFirstFrameSteps();
    }
    UpdateEvenWhilePaused();
    if (CFrameTimer::IsPaused()) {
        return;
    }
    UpdateTimeAndScript();
    UpdateTransportAndMarks();
    UpdateBeforeEntities();
    UpdateEntities();
    UpdateAfterEntities();
    UpdateCameraAndLights();
    UpdateTraffic();
}
