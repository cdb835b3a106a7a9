#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "peds/player/PlayerInfo.h"

namespace {

constexpr size_t kGapAfterOpaqueBytes = 58;
constexpr size_t kClosingGap = 2;

constexpr bool CPlayerInfo::*kSavedFlags[] = {
    &CPlayerInfo::infiniteSprint, &CPlayerInfo::fastReload,   &CPlayerInfo::fireProof,
    &CPlayerInfo::freeArrest,     &CPlayerInfo::freeHospital, &CPlayerInfo::canUseVehicleWeapons,
};

} // namespace

void CPlayerInfo::WriteSaveBlock(ByteWriter& out) const {
    out.WriteBytes(savedOpaqueBytes);
    out.WriteZeros(kGapAfterOpaqueBytes);
    out.WriteI32(money);
    out.WriteU32(stateTime);
    out.WriteI32(displayedMoney);
    out.WriteI32(packagesCollected);
    out.WriteI32(totalPackages);
    out.WriteF32(densityFactor);
    out.WriteI16(arrestLineCounter);
    out.WriteU16(localTrafficDensity);
    out.WriteU8(maxHealth);
    out.WriteU8(maxArmour);
    out.Write(state);
    out.Write(arrestLineState);
    for (const auto flag : kSavedFlags) {
        out.WriteBool(this->*flag);
    }
    out.WriteZeros(kClosingGap);
}

bool CPlayerInfo::ReadSaveBlock(ByteReader& in) {
    if (!in.CanRead(kSaveBlockSize)) {
        return false;
    }
    in.ReadBytes(savedOpaqueBytes.data(), savedOpaqueBytes.size());
    in.Skip(kGapAfterOpaqueBytes);
    money = in.ReadI32();
    stateTime = in.ReadU32();
    displayedMoney = in.ReadI32();
    packagesCollected = in.ReadI32();
    totalPackages = in.ReadI32();
    densityFactor = in.ReadF32();
    arrestLineCounter = in.ReadI16();
    localTrafficDensity = in.ReadU16();
    maxHealth = in.ReadU8();
    maxArmour = in.ReadU8();
    state = in.Read<ePlayerState>();
    arrestLineState = in.Read<ArrestLineState>();
    for (const auto flag : kSavedFlags) {
        this->*flag = (in.ReadU8() & 1) != 0;
    }
    return in.Skip(kClosingGap);
}
