// What a ped fears, looks at, how it walks and how it reacts, as the script sets it.

#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "streaming/anim/AnimIds.h"

namespace {

/// How long the script's looks last, in ms, unless another look is running.
constexpr uint32_t kScriptLookMs = 60'000;

template <class Looker, class Target>
void LookAt(Looker& ped, Target& target, bool force) {
    ped.SetLookAtEntity(&target, true, force);
    ped.HoldLook(kScriptLookMs);
}

void StopLooking(CPed& ped) {
    ped.ClearLookAt();
    ped.pedFlags.Clear(PedFlag::LookPersists);
    if (ped.state == ePedState::LookAtEntity || ped.state == ePedState::LookAtHeading) {
        ped.RevertState();
    }
}

void SetPedMoveAnimGroup(CPed& ped, ScriptIndex<kNumAnimGroups> group) {
    ped.animGroup = static_cast<AnimGroupId>(group.value);
    ped.pedFlags.Clear(PedFlag::KeepsOwnAnimGroup);
}

} // namespace

void AddPedTraitCommands(ScriptCommandTable& table) {
    table.Add(498, "ClearPedThreats", [](CPed& ped) { ped.threat.mask = 0; });
    table.Add(561, "PedLookAtPed", [](CPed& ped, CPed& target) { LookAt(ped, target, true); });
    table.Add(562, "PedLookAtPlayer", [](CPed& ped, CPlayerPed& player) { LookAt(ped, player, false); });
    table.Add(563, "PlayerLookAtPed", [](CPlayerPed& player, CPed& ped) { LookAt(player, ped, false); });
    table.Add(564, "PedStopLooking", StopLooking);
    table.Add(565, "PlayerStopLooking", [](CPlayerPed& player) { StopLooking(player); });
    table.Add(584, "SetPedStats", [](CPed& ped, int32_t stats) { ped.AssignStats(stats); });
    table.Add(586, "SetPedMoveAnimGroup", SetPedMoveAnimGroup);
    // With it set, a mission ped still answers attackers and a ped with an objective keeps its street manners.
    table.Add(662, "SetPedAmbientReactions",
              [](CPed& ped, bool on) { ped.pedFlags.Set(PedFlag::ReactsToThreats, on); });
}
