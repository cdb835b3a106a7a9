// The player: his place, his money, his standing with the police and his state.

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/Log.h"
#include "base/MathUtil.h"
#include "gameplay/RemoteVehicle.h"
#include "gameplay/RespawnPoints.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/ClearPlace.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/ScriptQueries.h"
#include "script/commands/Spawning.h"
#include "script/commands/Topics.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"

namespace {

/// A follower is put down this far above the ground.
constexpr float kFollowerLift = 1.0f;
/// A full blend takes a second.
constexpr float kIdleBlendDelta = 1.0f;

// Makes sure that the model is loaded, creates the ped, then places it. If the model is still not
// ready after the load, no ped is created, but the script has its index all the same.
void CreatePlayer(ScriptIndex<kNumPlayers> index, GroundPoint point, int32_t& result) {
    if (!CResourceStreamer::IsLoaded(FixedModel::Player)) {
        CResourceStreamer::LoadSpecialCharacter(FixedModel::Player, "player",
                                                {ResourceFlag::KeptByGame, ResourceFlag::Wanted});
        CResourceStreamer::LoadAllRequested(false);
    }
    // Written before the model check, so the result is set on the failing path too.
    result = index;
    if (!IsModelReady(FixedModel::Player)) {
        LogError("%s: the player has no model", CScriptEngine::kFileName);
        return;
    }
    CPlayerPed::Create(index);
    if (CPlayerPed* ped = gPlayers[index].ped) {
        ped->createdBy = ePedCreationType::Mission;
        // The ped is out of the world while it is moved and is added again only at its final
        // position, after whatever overlaps it there has been removed.
        CPlayerPed::RemoveFromWorld(index);
        ped->SetPosition(RaiseOntoBase(*ped, point));
        RemoveEntitiesOverlapping(ped->GetPosition(), *ped);
        CPlayerPed::AddToWorld(index);
    }
}

/// Where a ped near the player belongs after he has moved by `shift`; nothing when it does not follow him.
std::optional<CVector> FindFollowerPlace(CPed& ped, const CPlayerPed& player, const CVector& shift) {
    if (!CPed::IsPresentInWorld(&ped) || ped.physicsFlags.Test(PhysicsFlag::Frozen)) {
        return std::nullopt;
    }
    if (ped.leader != &player) {
        return std::nullopt;
    }
    // Either sign is enough: the objective that it follows now, or a formation slot that it still
    // holds under another objective.
    const bool inFormation =
        ped.objective.current == ePedObjective::FollowInFormation || ped.objective.formationSlot != FormationSlot::None;
    // A follower outside a formation keeps its offset from the player. If he goes from (10, 0, 5)
    // to (110, 50, 5), the shift is (100, 50, 0), and a ped at (12, 1, 5) belongs at (112, 51, 5).
    return inFormation ? ped.GetFormationPosition() : ped.GetPosition() + shift;
}

// Moves one follower to its place, set to the height of the ground there. The place is cleared
// first, whether or not the ped is moved in the end.
void CarryFollower(CPed& ped, CVector place, const CVector& playerPosition) {
    RemoveEntitiesOverlapping(place, ped);
    bool found = false;
    // The search starts above the place, so ground slightly higher than it is still found. For a
    // place at height 10 the search starts at 11; ground at 10.4 puts the follower at 11.4.
    const float ground = CWorldGrid::GroundHeightBelow(place + CVector(0.0f, 0.0f, kFollowerLift), &found);
    // Without ground under it, the follower keeps the height of its place beside the player.
    if (found) {
        place.z = ground + kFollowerLift;
    }
    // A building between the player and the place leaves the follower where it was, so it does not
    // end up behind a wall.
    if (CWorldGrid::TestLineOfSight(playerPosition, place, {.buildings = true})) {
        ped.Teleport(place);
    }
}

// A player in a vehicle is moved together with it, and his followers are then left behind. Only on
// foot does he bring along the nearby peds that follow him.
void SetPlayerCoordinates(CPlayerPed& player, GroundPoint point) {
    if (CVehicle* vehicle = player.OccupiedVehicle()) {
        TeleportAndClearPlace(*vehicle, point);
        return;
    }
    // Must be read before the teleport, because the followers' shift is measured from here.
    const CVector from = player.GetPosition();
    // The shift uses the position that the teleport returns, not the point that the script gave,
    // whose height may differ from where he ends up.
    const CVector to = TeleportAndClearPlace(player, point);
    // Only the first `numNearbyPeds` entries are looked at, and an entry among them may be null.
    for (CPed* ped : std::span(player.nearbyPeds).first(player.numNearbyPeds)) {
        if (const std::optional<CVector> place =
                ped != nullptr ? FindFollowerPlace(*ped, player, to - from) : std::nullopt) {
            CarryFollower(*ped, *place, to);
        }
    }
}

// Frees the seat on the vehicle's side only; the caller resets the player's own link to it. A
// driver leaves the vehicle abandoned with its engine off, while a passenger leaves its status and
// engine as they are.
void LeaveSeat(CPlayerPed& player, CVehicle& vehicle) {
    if (vehicle.vehicleFlags.Test(VehicleFlag::Bus)) {
        player.pedFlags.Set(PedFlag::DrawnInVehicle);
    }
    if (vehicle.IsDriver(&player)) {
        vehicle.ClearDriver();
        vehicle.status = EntityStatus::Abandoned;
        vehicle.vehicleFlags.Clear(VehicleFlag::EngineOn);
        vehicle.drivingAI.cruiseSpeed = 0;
    } else {
        vehicle.UnseatPassenger(&player);
    }
}

// Works for a player on foot too: only the freeing of the seat depends on a vehicle, and the reset
// to an idle ped and the teleport happen in both cases.
void WarpPlayerFromVehicleToCoord(CPlayerPed& player, GroundPoint point) {
    if (CVehicle* vehicle = player.OccupiedVehicle()) {
        // Comes before `inVehicle` and `vehicle` are cleared below, while the player still refers
        // to the vehicle whose seat is freed.
        LeaveSeat(player, *vehicle);
    }
    player.BlendOutDriveAnims();
    player.inVehicle = false;
    player.vehicle = nullptr;
    // Tested before the state becomes Idle, since afterwards nothing would show that he had a
    // route to clear.
    if (player.state == ePedState::FollowRoute) {
        player.ClearRoute();
    }
    player.SetState(ePedState::Idle);
    player.flags.Set(EntityFlag::Collidable);
    // Stops him, so that he does not carry earlier motion to the new place.
    player.moveSpeed = {};
    player.RestoreWeaponAfterVehicle();
    player.objective.vehicle = nullptr;
    player.SetGait(ePedGait::None);
    player.BlendAnim(AnimId::Idle, kIdleBlendDelta, player.animGroup);
    player.ResumeAnims();
    CSoundFrontEnd::NotePlayerLeftVehicle();
    // Last, when he is already on foot and collidable, so it is the ped alone that is moved.
    TeleportAndClearPlace(player, point);
}

// Only the first map zone with this name is tested, and an unknown name gives false. In a vehicle,
// the vehicle's position decides.
bool IsPlayerInZone(CPlayerPed& player, ScriptText name) {
    const CZone* zone = CZoneTable::GetZone(CZoneTable::FindFirstByName(name, ZoneType::Map));
    return zone != nullptr && CZoneTable::ZoneContainsPoint(*zone, VehicleOrPed(player).GetPosition());
}

// The sum is made in 64 bits, so it cannot overflow before it is limited. 100 with -250 added
// gives -150 and is stored as 0; 2147483600 with 100 added stays at 2147483647.
void AddScore(CPlayerInfo& player, int32_t amount) {
    player.money = std::max(0, SaturatingCast<int32_t>(int64_t{player.money} + amount));
}

// The player argument is accepted but not used: the check is for the current player's ped. The
// heading comes in degrees and is passed on in radians, so 90 becomes about 1.57.
void GiveRemoteControlledVehicle(CPlayerInfo*, GroundPoint point, float heading, int32_t& result) {
    const bool possible = IsModelReady(FixedModel::ToyCar) && GetCurrentPlayerPed() != nullptr;
    const CVehicle* car = possible ? CRemoteVehicle::GivePlayer(FixedModel::ToyCar, point, DegToRad(heading)) : nullptr;
    result = CPools::GetVehicleHandle(car);
}

} // namespace

void AddPlayerCommands(ScriptCommandTable& table) {
    table.Add(83, "CreatePlayer", CreatePlayer);
    table.Add(84, "GetPlayerCoordinates",
              [](CPlayerPed& player, CVector& position) { position = VehicleOrPed(player).GetPosition(); });
    table.Add(85, "SetPlayerCoordinates", SetPlayerCoordinates);
    table.Add(294, "IsPlayerInZone", IsPlayerInZone);
    table.Add(303, "WarpPlayerFromVehicleToCoord", WarpPlayerFromVehicleToCoord);
    table.Add(273, "GiveRemoteControlledVehicle", GiveRemoteControlledVehicle);

    table.Add(270, "AddScore", AddScore);
    // Strictly greater: with 500 in hand, asking for 500 gives false.
    table.Add(271, "IsScoreGreater", [](CPlayerInfo& player, int32_t amount) { return player.money > amount; });
    table.Add(272, "StoreScore", [](CPlayerInfo& player, int32_t& money) { money = player.money; });

    table.Add(274, "SetPlayerWantedLevel", [](CPlayerPed& player, int32_t level) { player.ForceWantedLevel(level); });
    table.Add(275, "AlterPlayerWantedLevel", [](CPlayerPed& player, int32_t level) { player.RaiseWantedLevel(level); });
    table.Add(276, "IsWantedLevelGreater",
              [](CPlayerPed& player, int32_t level) { return player.wanted.level > level; });
    table.Add(277, "ClearWantedLevel", [](CPlayerPed& player) { player.ForceWantedLevel(0); });

    // The exact opposite of IsPlayerKilled. IsPlayerStatePlaying asks a different question,
    // through `IsPlaying`.
    table.Add(283, "IsPlayerPlaying", [](CPlayerInfo& player) { return !player.IsKilled(); });
    table.Add(284, "IsPlayerKilled", [](CPlayerInfo& player) { return player.IsKilled(); });
    table.Add(369, "AddHospitalRestart",
              [](GroundPoint point, float heading) { CRespawnPoints::AddHospital(point, heading); });
    table.Add(370, "AddPoliceRestart",
              [](GroundPoint point, float heading) { CRespawnPoints::AddPolice(point, heading); });
}
