/*
 * Turns a player's record into a fixed-layout block of a save and back again. Writer and reader go
 * through the same fields in the same order and widths, so a change to one needs the same change
 * to the other and to the block size that the reader checks first. Reading fills a copy, which
 * replaces the live record after the last check, so a refused block leaves the player as he was.
 */
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "peds/player/PlayerInfo.h"

#include <cmath>
#include <utility>

namespace {

constexpr size_t kGapAfterOpaqueBytes = 58;
constexpr size_t kClosingGap = 2;

// The order here is the order of the flag bytes in the block; moving an entry changes the layout
// of saves.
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
    // Saves come from the cloud too: the block is read into a copy, and taken only when every value makes sense.
    if (!in.CanRead(kSaveBlockSize)) {
        return false;
    }
    // Starting from the live record keeps the fields that the block does not hold.
    CPlayerInfo read = *this;
    in.ReadBytes(read.savedOpaqueBytes.data(), read.savedOpaqueBytes.size());
    in.Skip(kGapAfterOpaqueBytes);
    read.money = in.ReadI32();
    read.stateTime = in.ReadU32();
    read.displayedMoney = in.ReadI32();
    read.packagesCollected = in.ReadI32();
    read.totalPackages = in.ReadI32();
    read.densityFactor = in.ReadF32();
    read.arrestLineCounter = in.ReadI16();
    read.localTrafficDensity = in.ReadU16();
    read.maxHealth = in.ReadU8();
    read.maxArmour = in.ReadU8();
    // Kept as a raw byte until the range check below, so that no undefined state reaches the
    // record.
    const uint8_t savedState = in.ReadU8();
    read.arrestLineState = in.Read<ArrestLineState>();
    for (const auto flag : kSavedFlags) {
        // The lowest bit decides: 1 and 3 read as true, 2 as false.
        read.*flag = (in.ReadU8() & 1) != 0;
    }
    if (!in.Skip(kClosingGap) || savedState > static_cast<uint8_t>(ePlayerState::FailedByScript) ||
        !std::isfinite(read.densityFactor)) {
        return false;
    }
    read.state = static_cast<ePlayerState>(savedState);
    *this = std::move(read);
    return true;
}
