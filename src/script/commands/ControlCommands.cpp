// Reading the player's controls, taking them away, and opening the menu for him.

#include "base/StringUtil.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/Stats.h"
#include "frontend/menus/FrontEnd.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/ScriptQueries.h"
#include "script/commands/Topics.h"

namespace {

/// The thread that gives control back while its choice is still on the screen.
constexpr std::string_view kOpenChoiceThread = "choice1";
constexpr float kSelectionLingerSeconds = 0.1f;

void LowerAtOnce(DelayedSelectionFlag& flag) {
    flag.lowerTimer = 0.0f;
    flag.raised = false;
}

/// Takes the script's choices off the touch controls.
void EndSelections(const CScriptThread& thread) {
    gFrontEnd.buySelection.lowerTimer = kSelectionLingerSeconds;
    // Without touch controls no group is shown, so a raised choice goes at once.
    if (DelayedSelectionFlag& confirm = gFrontEnd.firstConfirmSelection; confirm.raised) {
        if (EqualsIgnoreCase(thread.GetName(), kOpenChoiceThread)) {
            if (gTouchControls != nullptr) {
                gTouchControls->SetGroup(eTouchGroup::OnFoot);
            }
        } else if (gTouchControls != nullptr && gTouchControls->group != eTouchGroup::None) {
            confirm.lowerTimer = kSelectionLingerSeconds;
        } else {
            LowerAtOnce(confirm);
        }
    }
    LowerAtOnce(gFrontEnd.secondConfirmSelection);
}

/// The player's ped drops a landing or a fall that it is not in the middle of, and its turning starts afresh.
void SettlePlayerPed(CPlayerPed& ped) {
    if (ped.state != ePedState::Jump) {
        ped.pedFlags.Clear({PedFlag::Landing, PedFlag::Falling});
    }
    ped.ResetTurnRate();
}

/// The record's safe mode and the script's choices change even while the player has no ped.
void SetPlayerControl(CScriptThread& thread, CPlayerInfo& player, bool on) {
    CPlayerPed* ped = GetCurrentPlayerPed();
    if (ped != nullptr) {
        SettlePlayerPed(*ped);
    }
    player.SetSafeMode(!on);

    const bool onFoot = ped != nullptr && ped->state != ePedState::InVehicle;
    if (on) {
        if (onFoot && !ped->HasAttractor()) {
            ped->GoIdleNow();
        }
        EndSelections(thread);
    } else if (onFoot && ped->state > ePedState::LastOnFoot && gCamera.FadeState() == eFadeState::Solid) {
        ped->GoIdleNow();
    }
}

bool IsPlayerPressingHorn(ScriptIndex<kNumPlayers> index) {
    const CPlayerPed* ped = gPlayers[index].ped;
    return ped != nullptr && ped->state == ePedState::InVehicle && CPad::PadByIndex(index).HornHeld();
}

/// The page is the list of saves.
void RequestFrontEndPage() {
    CPlayerPed* player = GetCurrentPlayerPed();
    if (player != nullptr && !player->inVehicle) {
        gFrontEnd.saveRequested = true;
        CStats::AddTo(gStats.safehouseVisits, 1);
        player->moveSpeed = {0.0f, 0.0f, 0.0f, 1.0f};
        player->turnSpeed = {0.0f, 0.0f, 0.0f, 1.0f};
    }
}

} // namespace

void AddControlCommands(ScriptCommandTable& table) {
    table.Add(230, "IsButtonPressed",
              [](ScriptIndex<CPad::kNumPads> pad, int32_t control) { return GetPadControlValue(pad, control) != 0; });
    table.Add(295, "IsPlayerPressingHorn", IsPlayerPressingHorn);
    table.Add(441, "SetPlayerControl", SetPlayerControl);

    table.Add(989, "RequestFrontEndPage", RequestFrontEndPage);
    table.Add(990, "IsFrontEndIdle", [] { return !gFrontEnd.menuActive && !gFrontEnd.saveRequested; });
}
