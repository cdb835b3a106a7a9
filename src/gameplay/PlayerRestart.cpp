// Putting the player back in play at a restart point, whole, unwanted and on foot.
#include "gameplay/PlayerRespawnLogic.h"

#include "audio/music/MusicManager.h"
#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "frontend/Stats.h"
#include "frontend/hud/HudRenderer.h"
#include "gameplay/Fires.h"
#include "gameplay/MissionTaxiRide.h"
#include "gameplay/garages/GarageSystem.h"
#include "host/LevelState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/ClearPlace.h"
#include "streaming/ResourceStreamer.h"
#include "traffic/TrafficManager.h"
#include "world/PointerWatch.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr float kFullHealth = 100.0f;
constexpr float kClearRadius = 4000.0f;
constexpr float kLiftAboveGround = 1.0f;

/// The name may fill all eight characters.
std::string RespawnModelName() {
    const std::array<char, 8>& name = CPlayerRespawnLogic::respawnModel;
    // The search stops at the end of the array, so a name of eight characters needs no terminator,
    // and "plr" followed by zeros gives three characters.
    return {name.begin(), std::find(name.begin(), name.end(), '\0')};
}

float Radians(float degrees) {
    return degrees * 0.017453292f;
}

void MakeWhole(CPlayerPed& player) {
    // Only provisional: ClearRecord runs next and sets the health to the player's own maximum,
    // which may differ from 100.
    player.health = kFullHealth;
    player.armour = 0.0f;
    player.flags.Set(EntityFlag::Visible);
    // One count serves the blood on the shoes of the living and the time of death of the dead.
    player.injuries.bloodyFootprints = 0;
    player.injuries.deathTime = 0;
    player.pedFlags.Clear(PedFlag::BloodyFootprints);
    player.screenEffectFrames = 0;
    player.screenEffectFading = false;
    gCamera.m_screenFilter.ClearEffectAmount();
    player.EndSlowMotion();
    player.stamina.current = player.stamina.maximum;
    if (player.fire != nullptr) {
        player.fire->PutOut();
    }
    // Clears the ped's side alone. The seat must already have been freed on the vehicle, as
    // LeaveVehicle does, or the vehicle would still hold him.
    player.inVehicle = false;
    player.vehicle = nullptr;
}

void ClearRecord(CPlayerPed& player) {
    CPlayerInfo& info = GetCurrentPlayerInfo();
    player.wanted.Reset();
    player.ResumeAnims();
    info.SetSafeMode(false);
    player.health = static_cast<float>(info.maxHealth);
    // Cleared before ReloadPlayer enters the ped into the world again, so that he doesn't come
    // back already marked for removal.
    player.flags.Clear(EntityFlag::RemoveFromWorld);
    player.StopTargeting();
    player.ResetForNewLife();
    CTrafficManager::ClearRecentPlayerVehicles();
}

// The teleport comes first because both clearings work around the player's new position. The
// height is raised by one unit: a point at z 10 puts him at 11.
void Place(CPlayerPed& player, const CVector& position, float heading) {
    player.Teleport({position.x, position.y, position.z + kLiftAboveGround});
    player.moveSpeed = {};
    player.heading = Radians(heading);
    // The target is set to the same angle, so the ped doesn't start by turning towards his old
    // one.
    player.targetHeading = player.heading;
    player.SetHeading(player.heading);
    RemoveEntitiesOverlapping(player.GetPosition(), player);
    CWorldGrid::ClearArea(player.GetPosition(), kClearRadius, false);
    player.ResetTurnRate();
}

void ResetSurroundings() {
    gCurrentArea = kOutdoorArea;
    CResourceStreamer::DestroyInstancesOfOtherAreas(kOutdoorArea);
    gCamera.RestoreWithJumpCut();
    gStats.DiscardPendingKills();
    CGarageSystem::ResetDoorsForRespawn();
    CPointerWatches::PrunePlayerWatches();
}

void ReloadPlayer(CPlayerPed& player, const CVector& position) {
    // Taken out and entered again, so that the grid holds him once, at the place where Place has
    // put him.
    CWorldGrid::RemoveEntity(&player);
    CWorldGrid::AddEntity(&player);
    // The temporary string lives to the end of this statement, so the pointer is good only for the
    // length of the call.
    player.BeginModelSwap(RespawnModelName().c_str());
    CResourceStreamer::LoadCollisionAround(position);
    player.EndModelSwap();
    CFrameTimer::Update();
    // Reached on every restart, after a death or an arrest as well as a failed mission.
    CHudRenderer::OnMissionFailedMessage();
    player.ClearPendingSpeech();
    CMusicManager::ResetStations();
    CResourceStreamer::StreamZoneModelGroup(position);
}

} // namespace

// The order matters: MakeWhole sets a health that ClearRecord replaces, Place moves the ped before
// ReloadPlayer enters him into the grid again, and the collision is loaded around the point
// itself, without the lift.
void CPlayerRespawnLogic::RestartPlayerAt(CPlayerPed& player, const CVector& position, float heading) {
    CMissionTaxiRide::Abort();
    MakeWhole(player);
    ClearRecord(player);
    Place(player, position, heading);
    ResetSurroundings();
    ReloadPlayer(player, position);
}
