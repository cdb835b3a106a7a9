#include "host/save/CloudSaves.h"

#include "base/Log.h"
#include "host/HostBridge.h"
#include "host/save/SaveFile.h"
#include "host/save/SaveGame.h"
#include "host/save/SaveSlots.h"
#include "platform/Paths.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>

C_PcSave gPcSave;

namespace {

bool IsCloudIndex(int32_t cloudSlot) {
    return cloudSlot >= 0 && cloudSlot < kNumCloudSlots;
}

void StoreDownload(std::span<const uint8_t> file, int32_t cloudSlot) {
    const std::optional<std::string> name = SaveGame_MakeSlotFileName(kFirstCloudSlot + cloudSlot);
    if (!name) {
        return;
    }
    if (SplitSaveBlocks(file)) {
        Platform::ReplaceDataFile(*name, file);
    } else {
        LogError("%s: the cloud's copy is not a whole save of this version", name->c_str());
    }
}

} // namespace

void SaveGame_InitCloud() {
    gPcSave.Reset();
    SaveGame_ScanSlots();
    CloudSave_SetDelegate(&gPcSave);
    if (Account_IsSignedIn()) {
        Account_StartCloudSync();
    }
}

void SaveGame_UpdateCloud() {
    gPcSave.OfferWaitingUploads();
}

// A file kept for one account must not go up to the next one's cloud.
void C_PcSave::Reset() {
    copies = {};
    waiting = {};
}

int32_t C_PcSave::GetNextVersion(int32_t cloudSlot) const {
    return std::min(copies[cloudSlot].version, std::numeric_limits<int32_t>::max() - 1) + 1;
}

void C_PcSave::Upload(int32_t cloudSlot, std::vector<uint8_t> file) {
    if (!Account_IsSignedIn() || !Account_IsNetworkReachable()) {
        return;
    }
    // A moved vector keeps its bytes where they are, so the service's pointer stays good.
    if (CloudSave_Upload(file, cloudSlot)) {
        handedOver[cloudSlot] = std::move(file);
        waiting[cloudSlot].reset();
    } else {
        waiting[cloudSlot] = std::move(file);
    }
}

void C_PcSave::OfferWaitingUploads() {
    if (!Account_IsSignedIn() || !Account_IsNetworkReachable()) {
        return;
    }
    for (int32_t cloudSlot = 0; cloudSlot < kNumCloudSlots; ++cloudSlot) {
        if (std::optional<std::vector<uint8_t>> file = std::exchange(waiting[cloudSlot], std::nullopt)) {
            Upload(cloudSlot, std::move(*file));
        }
    }
}

// A save still waiting to go up is the player's newest; the cloud's copy must not replace it.
bool C_PcSave::IsNewerInCloud(int32_t cloudSlot) const {
    return copies[cloudSlot].present && !waiting[cloudSlot] &&
           GetLocalCloudVersion(cloudSlot) < copies[cloudSlot].version;
}

void C_PcSave::OnSyncChoice(bool firstPresent, bool secondPresent, int32_t firstVersion, int32_t secondVersion) {
    copies[0] = {.present = firstPresent, .version = firstVersion};
    copies[1] = {.present = secondPresent, .version = secondVersion};
    if (IsNewerInCloud(0)) {
        copies[1].downloadWaiting = IsNewerInCloud(1);
        CloudSave_Download(0);
    } else if (IsNewerInCloud(1)) {
        CloudSave_Download(1);
    }
}

void C_PcSave::OnTransferDone(int32_t cloudSlot, int32_t newVersion) {
    if (!IsCloudIndex(cloudSlot)) {
        return;
    }
    copies[cloudSlot] = {.present = true, .version = newVersion};
    handedOver[cloudSlot] = {};
}

void C_PcSave::OnDownloadComplete(std::span<const uint8_t> file, int32_t cloudSlot) {
    if (!IsCloudIndex(cloudSlot)) {
        return;
    }
    // A save made while the transfer ran waits to go up: it is newer than the copy that came down.
    if (!waiting[cloudSlot]) {
        StoreDownload(file, cloudSlot);
    }
    copies[cloudSlot].downloadWaiting = false;
    SaveGame_ScanSlots();

    const int32_t other = 1 - cloudSlot;
    if (copies[other].downloadWaiting && !waiting[other]) {
        CloudSave_Download(other);
    }
}
