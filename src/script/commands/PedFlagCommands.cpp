// Switches of a ped's own behaviour, tests of its state, and riding fixed to another entity.

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/MathUtil.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

namespace {

/// The one kind of remark that the script asks a ped for.
constexpr int32_t kScriptRemarkKind = 15;

/// A ped that flees along the footpaths, with no end to its flight.
void SetPedFleesByFootpaths(CPed& ped, bool on) {
    // Switching off leaves the end time alone; only the flag is cleared.
    if (on) {
        ped.flee.endTime = 0;
    }
    ped.pedFlags.Set(PedFlag::UsesPathNodes, on);
}

/// The script's cash for the ped, which it drops when it dies.
void SetPedStatsValue(CPed& ped, int32_t value) {
    // The cash is held in 16 bits: 0 to 65535 arrive unchanged, while 70000 becomes 70000 - 65536
    // = 4464.
    ped.cash = static_cast<uint16_t>(value);
    ped.pedFlags.Set(PedFlag::DropsScriptedCash);
}

void MakeTwoPedsChat(CPed& first, CPed& second, uint32_t durationMs) {
    // Each ped is given the other as its partner and the same duration, so both sides of the chat
    // are set up in one command.
    first.StartChat(&second, durationMs);
    second.StartChat(&first, durationMs);
}

void RequestPedSpeech(CPed& ped, int32_t kind) {
    // Any other kind is ignored without a sign to the script.
    if (kind == kScriptRemarkKind) {
        ped.RequestSpeech(SpeechPhrase::ScriptRemark);
    }
}

// Seated means in the seat for good: not on the way out.

bool IsSeatedIn(const CPed& ped, const CVehicle* vehicle) {
    // A null vehicle stands for any vehicle. A caller asking about a particular one must rule out
    // null first.
    return ped.state == ePedState::InVehicle && ped.objective.current != ePedObjective::LeaveVehicle &&
           (vehicle == nullptr || ped.vehicle == vehicle);
}

/// Or on the way out, still in the seat.
bool IsPlayerSeatedInAnyVehicle(CPlayerPed& player) {
    // Unlike IsSeatedIn, this still answers true for a player with the LeaveVehicle objective,
    // until the state becomes GetOut.
    return player.state == ePedState::InVehicle ||
           (player.objective.current == ePedObjective::LeaveVehicle && player.state != ePedState::GetOut);
}

bool IsOnFoot(const CPed& ped) {
    // A ped on its way to enter a vehicle is not on foot, although it is not inside yet. During
    // that walk the seated tests can be false as well, so neither answer is the opposite of the
    // other.
    const ePedObjective objective = ped.objective.current;
    return !ped.inVehicle && objective != ePedObjective::EnterAsPassenger && objective != ePedObjective::EnterAsDriver;
}

bool IsPedOnBike(const CPed& ped) {
    const CVehicle* vehicle = ped.OccupiedVehicle();
    return vehicle != nullptr && vehicle->GetHandlingClass() == eHandlingClass::Bike;
}

void DetachPed(CPed& ped) {
    // Without this test an unattached ped that is aiming on its own would lose its Aiming flag.
    if (ped.attachment.entity != nullptr) {
        ped.DetachFromEntity();
        ped.pedFlags.Clear(PedFlag::Aiming);
    }
}

/// A null leader counts the peds that follow nobody. Slot 0 of the pool is never used.
void GetFollowerCount(CPed* leader, int32_t& count) {
    count = 0;
    // The count is made afresh over the whole pool on each call, so its cost grows with the pool's
    // capacity and not with the number of followers. Unused slots come back as null.
    for (int32_t slot = 1; slot < CPools::PedPool->GetCapacity(); ++slot) {
        const CPed* ped = CPools::PedPool->GetAt(slot);
        if (ped != nullptr && ped->leader.Get() == leader) {
            ++count;
        }
    }
}

bool CanPedSeeDeadPed(CPed& ped, ePedType type) {
    // Only the ped's own list of nearby peds is searched, so a body that is not in the list goes
    // unseen however clear the view.
    for (const CPed* other : std::span(ped.nearbyPeds).first(ped.numNearbyPeds)) {
        // The sight test comes last, so it is made only for a body of the right type.
        if (other != nullptr && other->health <= 0.0f && other->pedType == type && ped.HasClearViewOf(other)) {
            return true;
        }
    }
    return false;
}

// The last argument is accepted from the script and ignored.
void SetPedStayDucked(CPed& ped, bool on, int32_t) {
    if (on) {
        ped.pedFlags.Set(PedFlag::CrouchesToShoot);
        ped.StartDucking();
    } else {
        ped.StopDucking(true);
        ped.pedFlags.Clear(PedFlag::CrouchesToShoot);
    }
}

bool HasPedBeenPhotographed(CPed& ped) {
    const bool photographed = ped.pedFlags.Test(PedFlag::Photographed);
    // Asking uses up the answer: a second call returns false until the flag is set again.
    ped.pedFlags.Clear(PedFlag::Photographed);
    return photographed;
}

void GetOffsetFromPed(CPed& ped, CVector offset, CVector& result) {
    // The ped's own matrix and position are used even when it sits in a vehicle, unlike
    // GetPedCoordinates, which goes by the vehicle.
    result = ped.matrix.RotateVector(offset) + ped.GetPosition();
}

/// Sampled at this many points between the two.
constexpr int kPathSamples = 4;

bool IsPedPathToPointClear(CPed& ped, GroundPoint point, float maxStep) {
    return CWorldGrid::IsGroundPathClear(ped.GetPosition(), point, kPathSamples, maxStep);
}

// A gunner faces one side of what carries it, and may turn so far from it.

void AttachPedToVehicle(CPed& ped, CVehicle& vehicle, CVector offset, int16_t facing, float rangeDegrees,
                        WeaponType weapon) {
    // The script gives the range before the weapon, while AttachToEntity takes the weapon first.
    // The range is passed in radians: 90 degrees becomes about 1.57.
    ped.AttachToEntity(&vehicle, offset, static_cast<PedAttachSide>(facing), weapon, DegToRad(rangeDegrees));
}

void AttachPedToObject(CPed& ped, CObject* object, CVector offset, int16_t facing, float rangeDegrees,
                       WeaponType weapon) {
    ped.AttachToEntity(object, offset, static_cast<PedAttachSide>(facing), weapon, DegToRad(rangeDegrees));
}

void AddSwitches(ScriptCommandTable& table) {
    table.Add(1027, "SetPedStatsValue", SetPedStatsValue);
    table.Add(1046, "SetPedFlagA", SetPedFleesByFootpaths);
    table.Add(1080, "SetPedFlagC", [](CPed& ped, bool on) { ped.pedFlags.Set(PedFlag::KillCountedApart, on); });
    // The sense is turned round: on clears NoSpecialHits, off sets it.
    table.Add(1099, "SetPedFlagB", [](CPed& ped, bool on) { ped.pedFlags.Set(PedFlag::NoSpecialHits, !on); });
    table.Add(1132, "ClearPedLastWeaponDamage", [](CPed& ped) { ped.injuries.lastWeapon = WeaponType::NoDamage; });
    table.Add(1160, "SetPedAttackTimeLimit", [](CPed& ped, uint32_t ms) { ped.attack.blockedPatience = ms; });
    // The argument switches speech off, while the sound code asks whether it is allowed, hence the
    // negation.
    table.Add(1166, "SetPedSpeechOff", [](CPed& ped, bool off) { CSoundFrontEnd::SetPedCommentsAllowed(&ped, !off); });
    table.Add(1244, "SetPedPositionFrozen", [](CPed& ped, bool on) { ped.physicsFlags.Set(PhysicsFlag::Frozen, on); });
    table.Add(1245, "SetPedCanDrown", [](CPed& ped, bool on) { ped.pedFlags.Set(PedFlag::CanDrown, on); });
    table.Add(1264, "SetPedStayDucked", SetPedStayDucked);
    // The number in the middle is ignored.
    table.Add(1274, "SetPedIgnoresPlayerAttacks",
              [](CPed& ped, int32_t, bool on) { ped.pedFlags.Set(PedFlag::IgnoresPlayerAttacks, on); });
}

void AddTests(ScriptCommandTable& table) {
    table.Add(1006, "IsPedAliveAndActive", [](CPed& ped) { return ped.IsAliveAndActive(); });
    // Null must be refused here, because IsSeatedIn would take it as "any vehicle" and answer true
    // for a ped in the wrong one.
    table.Add(1101, "IsPedSeatedInVehicle",
              [](CPed& ped, CVehicle* vehicle) { return vehicle != nullptr && IsSeatedIn(ped, vehicle); });
    table.Add(1102, "IsPedSeatedInAnyVehicle", [](CPed& ped) { return IsSeatedIn(ped, nullptr); });
    table.Add(1104, "IsPedOnFoot", [](CPed& ped) { return IsOnFoot(ped); });
    table.Add(1095, "IsPlayerSeatedInVehicle",
              [](CPlayerPed& player, CVehicle* vehicle) { return vehicle != nullptr && IsSeatedIn(player, vehicle); });
    table.Add(1096, "IsPlayerSeatedInAnyVehicle", IsPlayerSeatedInAnyVehicle);
    table.Add(1103, "IsPlayerOnFoot", [](CPlayerPed& player) { return IsOnFoot(player); });
    table.Add(1155, "IsPlayerOnBike", [](CPlayerPed& player) { return IsPedOnBike(player); });
    table.Add(1151, "IsPedOnBike", [](CPed& ped) { return IsPedOnBike(ped); });
    table.Add(1157, "CanPedSeeDeadPed", CanPedSeeDeadPed);
    table.Add(1202, "IsPedTouchingWater", [](CPed& ped) { return ped.physicsFlags.Test(PhysicsFlag::InWater); });
    table.Add(1226, "HasPedBeenPhotographed", HasPedBeenPhotographed);
    // An armour value beyond the range of the integer is clamped to its limit.
    table.Add(1250, "GetPedArmour", [](CPed& ped, int32_t& armour) { armour = SaturatingCast<int32_t>(ped.armour); });
    // Static here means that the ped is waiting for its area, which is separate from the Frozen
    // flag of SetPedPositionFrozen.
    table.Add(1269, "IsPedStatic", [](CPed& ped) { return ped.flags.Test(EntityFlag::WaitingForArea); });
    // The previous objective counts too: a ped with nothing current but one still remembered is
    // not free.
    table.Add(1284, "HasPedNoObjective", [](CPed& ped) {
        return ped.objective.current == ePedObjective::None && ped.objective.previous == ePedObjective::None;
    });
    // This tests for falling out only. A ped with the ordinary LeaveVehicle objective answers
    // false.
    table.Add(1298, "IsPedLeavingVehicle",
              [](CPed& ped) { return ped.objective.current == ePedObjective::FallOutOfVehicle; });
    table.Add(1301, "IsPedPathToPointClear", IsPedPathToPointClear);
    table.Add(1138, "GetFollowerCount", GetFollowerCount);
    table.Add(1225, "GetOffsetFromPed", GetOffsetFromPed);
}

} // namespace

void AddPedFlagCommands(ScriptCommandTable& table) {
    AddSwitches(table);
    AddTests(table);
    table.Add(1022, "MakeTwoPedsChat", MakeTwoPedsChat);
    table.Add(1057, "RequestPedSpeech", RequestPedSpeech);
    table.Add(1129, "AttachPedToVehicle", AttachPedToVehicle);
    table.Add(1273, "AttachPedToObject", AttachPedToObject);
    table.Add(1130, "DetachPed", DetachPed);
    // The ped comes as a pointer, so a missing one makes the command do nothing.
    table.Add(1272, "ShufflePedToDriverSeat", [](CPed* ped) {
        if (ped != nullptr) {
            ped->ShuffleToDriverSeat();
        }
    });
}
