// Switches of a ped's standing habits, and questions about its flags and the vehicle it sits in.
//
// The command names keep the numbers by which the script's authors knew the flags; the handlers name them.

#include "base/Convert.h"
#include "peds/GangTable.h"
#include "peds/Ped.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

namespace {

/// Vehicle slots that the script may see; slot 0 is no vehicle of its own.
constexpr int32_t kLastScriptVehicleSlot = 69;
/// Bits of the shooter's gang in the gang mask: the gang's ped type less the first gang type.
constexpr uint32_t kGangMaskBitMask = 31;

template <PedFlag Flag>
void SetPedFlag(CPed& ped, bool on) {
    ped.pedFlags.Set(Flag, on);
}

/// For the switches whose script value says what is to be off.
template <PedFlag Flag>
void SetPedFlagCleared(CPed& ped, bool on) {
    ped.pedFlags.Set(Flag, !on);
}

template <PedFlag Flag>
bool IsPedFlagSet(CPed& ped) {
    return ped.pedFlags.Test(Flag);
}

/// A bit beyond the mask's width stands for no gang, and changes nothing.
void SetPedGangMaskBit(CPed& ped, uint32_t bit, bool on) {
    bit &= kGangMaskBitMask;
    if (bit >= std::numeric_limits<decltype(ped.gangMask)>::digits) {
        return;
    }
    const auto mask = static_cast<uint16_t>(1u << bit);
    ped.gangMask = static_cast<uint16_t>(on ? ped.gangMask | mask : ped.gangMask & ~mask);
}

/// Members that the population makes of that gang from now on attack the player on sight.
void SetGangSpawnFlag(ScriptIndex<kNumGangs> gang, bool on) {
    CGangTable::SetAttacksPlayer(static_cast<ePedType>(ToUnderlying(ePedType::Gang1) + gang.value), on);
}

void SetPedStaysPutAndFiresFromSpot(CPed& ped, bool on) {
    ped.pedFlags.Set(PedFlag::FiresFromSpot, on);
    ped.pedFlags.Set(PedFlag::StaysPut, on);
    ped.storedState = ePedState::None;
}

void SetPedTrappedInVehicle(CPed& ped, bool on) {
    ped.pedFlags.Set(PedFlag::TrappedInVehicle, on);
    ped.pedFlags.Set(PedFlag::PleadsWhenTrapped, on);
}

/// The police boat does not count.
bool IsPedInPoliceVehicle(CPed& ped) {
    const CVehicle* vehicle = ped.OccupiedVehicle();
    return vehicle != nullptr && vehicle->IsPoliceModel() && vehicle->modelIndex != FixedModel::PoliceBoat;
}

bool DoesVehicleExist(CVehicle* vehicle) {
    if (vehicle == nullptr) {
        return false;
    }
    const int32_t slot = CPools::VehiclePool->GetIndex(vehicle);
    return slot >= 1 && slot <= kLastScriptVehicleSlot;
}

} // namespace

void AddPedFlagSwitchCommands(ScriptCommandTable& table) {
    table.Add(1305, "SetPedGangMaskBit", SetPedGangMaskBit);
    table.Add(1318, "IsPedInWater", IsPedFlagSet<PedFlag::Drowning>);
    table.Add(1323, "SetPedFlag88", SetPedFlag<PedFlag::StaysWhenJacked>);
    table.Add(1345, "SetPedFlag89Cleared", SetPedFlagCleared<PedFlag::DoesNotJoinFights>);
    table.Add(1349, "SetPlayerFlag90", [](CPlayerPed& player, bool on) { player.pedFlags.Set(PedFlag::AutoAims, on); });
    table.Add(1359, "SetPedFlag91", SetPedFlag<PedFlag::ExposedInVehicle>);
    table.Add(1383, "SetPedFlag96", SetPedFlag<PedFlag::ObjectsBlockView>);
    table.Add(1389, "SetPedFlag97", SetPedFlag<PedFlag::Untargetable>);
    table.Add(1392, "SetPedFlag98", SetPedFlag<PedFlag::DucksUnderThreat>);
    table.Add(1400, "SetPedFlags27And32", SetPedStaysPutAndFiresFromSpot);
    table.Add(1432, "SetPedFlag83", SetPedTrappedInVehicle);
    table.Add(1479, "SetPedFlag105Cleared", SetPedFlagCleared<PedFlag::NoFrontDoor>);
    table.Add(1485, "SetPedFlag106", SetPedFlag<PedFlag::NoRearDoor>);

    table.Add(1431, "SetGangSpawnFlag", SetGangSpawnFlag);

    table.Add(1419, "IsPedFlag72Set", IsPedFlagSet<PedFlag::LeftAttractor>);
    table.Add(1424, "IsPedFlag102Set", IsPedFlagSet<PedFlag::ServedAtVehicle>);
    table.Add(1436, "IsPedDucking", [](CPed& ped) { return ped.FindAnim(AnimId::DuckDown) != nullptr; });
    table.Add(1398, "IsPedWaitKind12", [](CPed& ped) { return ped.waitKind == ePedTimedWait::Stuck; });
    table.Add(1393, "IsPedInPoliceVehicle", IsPedInPoliceVehicle);
    table.Add(1394, "DoesPedExist", [](CPed* ped) { return ped != nullptr; });
    table.Add(1395, "DoesVehicleExist", DoesVehicleExist);
}
