// The sequence after a death, an arrest or a failure: it fades out, charges, moves the player to a hospital or a
// police station, moves the clock on, and fades back in.
#include "gameplay/PlayerRespawnLogic.h"

#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/GameClock.h"
#include "effects/scenery/WindBlownLitter.h"
#include "frontend/Stats.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/menus/FrontEnd.h"
#include "gameplay/GameEventList.h"
#include "gameplay/MissionTaxiRide.h"
#include "gameplay/RespawnPoints.h"
#include "gameplay/pickups/PickupSystem.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "script/ScriptEngine.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/cutscene/Cutscene.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"
#include "world/PointerWatch.h"
#include "world/WorldGrid.h"

#include <algorithm>

namespace {

using Logic = CPlayerRespawnLogic;

// Death leads to a hospital, the other two to a police station. Death and Arrest also move the
// clock half a day and start the taxi ride; Failure does neither.
enum class RestartKind : uint8_t { Death, Arrest, Failure };

constexpr float kClearRadius = 4000.0f;
constexpr float kFadeOutSeconds = 2.0f;
constexpr float kFadeInSeconds = 3.0f;
constexpr uint8_t kDeathFadeLevel = 200; ///< The grey of the fade after a death.
// The 720 minutes of the half day that the clock moves, at the 1000 ms a minute that
// AdvanceGameClock uses.
constexpr uint32_t kPickupAgeingMs = 720'000;
/// The top three of the 31 bits that a random number has: 1 in 8.
constexpr uint32_t kArrestLineChanceMask = 0x70000000u;
constexpr uint32_t kArrestLineDueUntilMs = 4000;
constexpr int16_t kFirstArrestLine = 20;
constexpr int16_t kLastArrestLine = 28;
constexpr uint8_t kBurstFrames = 10;

/// The frame on which `t` first passes `mark`.
bool FirstAbove(uint32_t t, uint32_t previous, uint32_t mark) {
    return t > mark && previous <= mark;
}

// Like FirstAbove, but the mark itself counts. Both compare the two ends of the frame, so a step
// fires once however long the frame is: with previous at 4590 and t at 4606, the mark 4596 is
// reached now, and on the next frame previous is already past it.
bool FirstReaches(uint32_t t, uint32_t previous, uint32_t mark) {
    return t >= mark && previous < mark;
}

void FadeOut(uint8_t level) {
    gCamera.SetFadeColour(level, level, level);
    gCamera.BeginFade(eFadeDirection::ToColour, kFadeOutSeconds);
}

// Setting the state to Playing ends the sequence, which is why the callers can test for t >=
// kControlBackMs without an edge test. Without `fadeIn` the picture is left faded out for other
// code to bring back. The level should match that of the fade-out, or the colour would jump.
void ControlBack(bool fadeIn, uint8_t level) {
    CPlayerInfo& info = GetCurrentPlayerInfo();
    info.state = ePlayerState::Playing;
    CPad::Player().DisableMask = {};
    if (fadeIn) {
        gCamera.SetFadeColour(level, level, level);
        gCamera.BeginFade(eFadeDirection::ToPicture, kFadeInSeconds);
    }
}

// Frees the seat on the vehicle's side only; MakeWhole clears the ped's own link later. It has to
// run before RestartPlayerAt, while the ped still knows its vehicle.
void LeaveVehicle(CPlayerPed& player) {
    CVehicle* vehicle = player.OccupiedVehicle();
    if (vehicle == nullptr) {
        return;
    }
    if (vehicle->IsDriver(&player)) {
        vehicle->ClearDriver();
        // A wreck keeps its status; marking it Abandoned would lose the fact that it is destroyed.
        if (vehicle->status != EntityStatus::Wrecked) {
            vehicle->status = EntityStatus::Abandoned;
        }
    } else {
        vehicle->UnseatPassenger(&player);
    }
}

/// Twelve hours on, the minutes unchanged; passing midnight counts a day.
void MoveClockHalfDay() {
    // For minutes from 0 to 59 the division gives 11, so the sum is 12 hours. From 15:30 it is 15
    // + 690 / 60 + 1 = 27, which becomes 3:30 on the next day.
    uint32_t hour = CGameClock::hours + (CGameClock::minutes + 660u) / 60u + 1u;
    if (hour >= CGameClock::kHoursPerDay) {
        hour %= CGameClock::kHoursPerDay;
        CStats::AddTo(gStats.daysPassed, 1);
    }
    CGameClock::SetTime(hour, CGameClock::minutes);
}

// The part that all three endings share; fees, weapons and pickups are left to the callers.
// Everything up to the choice of the point works from the place where the player fell, and the
// scene is loaded only after RestartPlayerAt has moved him, because it is loaded around his
// position.
void Restart(CPlayerPed& player, RestartKind kind) {
    LeaveVehicle(player);
    CGameEventList::Clear();
    CScreenMessages::ClearMessages();
    CTrafficManager::ClearRecentPlayerVehicles();
    CWorldGrid::ClearArea(player.GetPosition(), kClearRadius, true);
    const RespawnPoint point = kind == RestartKind::Death ? CRespawnPoints::FindHospital(player.GetPosition())
                                                          : CRespawnPoints::FindPolice(player.GetPosition());
    // Zeroed after the lookup, so that a level set beforehand holds for this restart and isn't
    // carried into the next.
    CRespawnPoints::hospitalLevel = 0;
    CRespawnPoints::policeLevel = 0;
    if (kind != RestartKind::Failure) {
        MoveClockHalfDay();
    }
    Logic::RestartPlayerAt(player, point.position, point.heading);
    CFrameTimer::StorePreviousTime();
    CResourceStreamer::FlushRequests();
    CResourceStreamer::LoadScene(player.GetPosition());
    CFrameTimer::Update();
    if (kind != RestartKind::Failure) {
        // Must follow RestartPlayerAt, which aborts any taxi ride as its first step.
        CMissionTaxiRide::StartAfterRestart();
    }
    gCamera.m_screenFilter.Reset();
    CPad::StopVibration(0);
    CPointerWatches::PrunePlayerWatches();
    CTrafficManager::burstCountdown = kBurstFrames;
    CPedPopulation::startDelay = kBurstFrames;
}

void RestartAfterDeath(CPlayerPed& player) {
    CPlayerInfo& info = GetCurrentPlayerInfo();
    // The flag is good for one death: it spares both the fee and the weapons, and is used up.
    // Otherwise the money stops at zero, so a player with 60 pays 60.
    if (info.freeHospital) {
        info.freeHospital = false;
    } else {
        info.money = std::max(0, info.money - Logic::kHospitalFee);
        player.RemoveAllWeapons(true);
    }
    Restart(player, RestartKind::Death);
    CPickupSystem::AgeTimers(kPickupAgeingMs);
    CHudRenderer::hudShown = true;
    CWindBlownLitter::SetVisible(true);
    CTrafficManager::densityMultiplier = 1.0f;
}

void RestartAfterArrest(CPlayerPed& player) {
    CPlayerInfo& info = GetCurrentPlayerInfo();
    // Read before Restart, which resets the wanted level through RestartPlayerAt; afterwards the
    // fine would no longer match the arrest.
    const int32_t fine = Logic::ArrestFine(player.wanted.level);
    if (info.freeArrest) {
        info.freeArrest = false;
    } else {
        info.money = std::max(0, info.money - fine);
        player.RemoveAllWeapons(true);
    }
    Restart(player, RestartKind::Arrest);
    CPickupSystem::AgeTimers(kPickupAgeingMs);
    // A free arrest still costs the weapons.
    player.RemoveAllWeapons(true);
}

// Watches for the ped's death or arrest and starts the matching sequence. The restart has to bring
// the ped out of both states before ControlBack, or the sequence would begin again on the next
// update.
void UpdatePlaying(CPlayerInfo& info, CPlayerPed& player) {
    if (player.state == ePedState::Dead) {
        player.EndSlowMotion();
        info.SetKilled();
    } else if (player.state == ePedState::Arrested) {
        player.EndSlowMotion();
        info.SetArrested();
    }
}

// The steps stand in the order of their times, so one long frame can run them all: from 3000 to
// 4700 ms it starts the fade, restarts the player and gives control back in a single call.
void UpdateKilled(CPlayerPed& player, uint32_t t, uint32_t previous) {
    if (FirstAbove(t, previous, Logic::kDeathFadeOutMs)) {
        FadeOut(kDeathFadeLevel);
    }
    if (FirstReaches(t, previous, Logic::kDeathRestartMs)) {
        RestartAfterDeath(player);
    }
    if (t >= Logic::kControlBackMs) {
        ControlBack(CRespawnPoints::fadeInAfterDeath, kDeathFadeLevel);
    }
}

// Called on every frame of an arrest, but the dice are thrown once, since either outcome leaves
// Undecided. On a mission nothing is decided.
void DecideArrestLine(CPlayerInfo& info, uint32_t t) {
    if (!CScriptEngine::IsOnMission() && info.arrestLineState == ArrestLineState::Undecided) {
        if ((static_cast<uint32_t>(Random_Next()) & kArrestLineChanceMask) == 0) {
            info.arrestLineState = ArrestLineState::Due;
            // The numbers run from 20 to 28 in turn: after 27 comes 28, and after 28 comes 20
            // again.
            info.arrestLineCounter = info.arrestLineCounter >= kLastArrestLine
                                         ? kFirstArrestLine
                                         : static_cast<int16_t>(info.arrestLineCounter + 1);
        } else {
            info.arrestLineState = ArrestLineState::Done;
        }
    }
    // A line still due after four seconds is dropped, just ahead of the restart at 4096 ms.
    if (t > kArrestLineDueUntilMs && info.arrestLineState == ArrestLineState::Due) {
        info.arrestLineState = ArrestLineState::Done;
    }
}

void UpdateArrested(CPlayerInfo& info, CPlayerPed& player, uint32_t t, uint32_t previous) {
    if (FirstAbove(t, previous, Logic::kArrestFadeOutMs)) {
        FadeOut(0);
    }
    DecideArrestLine(info, t);
    if (FirstReaches(t, previous, Logic::kArrestRestartMs)) {
        RestartAfterArrest(player);
    }
    if (t >= Logic::kControlBackMs) {
        ControlBack(CRespawnPoints::fadeInAfterArrest, 0);
    }
}

// Uses the times of a death but fades to black, takes neither money nor weapons, and always fades
// back in.
void UpdateFailed(CPlayerPed& player, uint32_t t, uint32_t previous) {
    if (FirstAbove(t, previous, Logic::kDeathFadeOutMs)) {
        FadeOut(0);
    }
    if (FirstReaches(t, previous, Logic::kDeathRestartMs)) {
        Restart(player, RestartKind::Failure);
        CMissionTaxiRide::Disarm();
    }
    if (t >= Logic::kControlBackMs) {
        ControlBack(true, 0);
    }
}

} // namespace

int32_t CPlayerRespawnLogic::ArrestFine(int wantedLevel) {
    constexpr int32_t kFines[] = {200, 400, 600, 900, 1500}; // Wanted levels 2 to 6.
    constexpr int32_t kOtherFine = 100;
    // Also keeps the index within the table: level 4 reads entry 2, a fine of 600, while levels 0,
    // 1 and 7 pay 100.
    if (wantedLevel < 2 || wantedLevel > 6) {
        return kOtherFine;
    }
    return kFines[wantedLevel - 2];
}

void CPlayerRespawnLogic::Update() {
    if (CutsceneRunning) {
        return;
    }
    CMissionTaxiRide::Update();
    // Tested after the taxi ride's update, so that a start requested during that call already
    // stops the rest of this one.
    if (gFrontEnd.startGame) {
        return;
    }
    CPlayerInfo& info = GetCurrentPlayerInfo();
    CPlayerPed* player = info.ped;
    if (player == nullptr) {
        return;
    }
    // Both times count from the start of the current state. They are taken once, so the timer
    // updates inside a restart don't change which steps run in this call.
    const uint32_t t = CFrameTimer::gameTime - info.stateTime;
    const uint32_t previous = CFrameTimer::previousGameTime - info.stateTime;
    switch (info.state) {
    case ePlayerState::Playing:
        UpdatePlaying(info, *player);
        break;
    case ePlayerState::Killed:
        UpdateKilled(*player, t, previous);
        break;
    case ePlayerState::Arrested:
        UpdateArrested(info, *player, t, previous);
        break;
    case ePlayerState::FailedByScript:
        UpdateFailed(*player, t, previous);
        break;
    }
}

// From 22:50, 200 minutes make 250, which is 4 hours and 10 minutes; hour 26 then becomes 2:10 and
// counts one day. Longer spans count several days. A negative argument counts as zero, and pickups
// age by 1000 ms for each minute.
void CPlayerRespawnLogic::AdvanceGameClock(int minutes) {
    uint32_t minute = CGameClock::minutes + static_cast<uint32_t>(std::max(0, minutes));
    uint32_t hour = CGameClock::hours + minute / CGameClock::kMinutesPerHour;
    minute %= CGameClock::kMinutesPerHour;
    if (hour >= CGameClock::kHoursPerDay) {
        CStats::AddTo(gStats.daysPassed, static_cast<int32_t>(hour / CGameClock::kHoursPerDay));
        hour %= CGameClock::kHoursPerDay;
    }
    CGameClock::SetTime(hour, minute);
    CPickupSystem::AgeTimers(static_cast<uint32_t>(std::max(0, minutes)) * 1000u);
}
