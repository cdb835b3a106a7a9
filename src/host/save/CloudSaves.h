#pragma once

#include "host/save/SaveGame.h"
#include "tavira/tvbackend/CloudSave.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

/// Keeps the two cloud slots' files in step with the cloud. Slots are 0 and 1 here.
class C_PcSave final : public TvServices::TvServicesCloudDelegate {
public:
    /// Forgets what it knows of the cloud's copies.
    void Reset();

    /// The version that the next save into the slot gets.
    int32_t GetNextVersion(int32_t cloudSlot) const;
    /// Does nothing while signed out or offline. A file that the busy service refuses waits for a later tick.
    void Upload(int32_t cloudSlot, std::vector<uint8_t> file);
    /// Hands the service each file it refused before, once it takes one again. Once a tick.
    void OfferWaitingUploads();

    void OnSyncChoice(bool firstPresent, bool secondPresent, int32_t firstVersion, int32_t secondVersion) override;
    void OnTransferDone(int32_t cloudSlot, int32_t newVersion) override;
    void OnDownloadComplete(std::span<const uint8_t> file, int32_t cloudSlot) override;

private:
    struct CloudCopy {
        bool present = false;
        bool downloadWaiting = false; ///< The service does one transfer at a time.
        int32_t version = 0;
    };

    bool IsNewerInCloud(int32_t cloudSlot) const;

    std::array<CloudCopy, kNumCloudSlots> copies{};
    /// The file the service was last given for each slot. It reads the bytes until that upload ends, and reports only
    /// successes, so a failed one is let go when the next one is taken.
    std::array<std::vector<uint8_t>, kNumCloudSlots> handedOver{};
    /// The newest save of each slot that the service refused while it was busy; it is newer than any cloud copy.
    std::array<std::optional<std::vector<uint8_t>>, kNumCloudSlots> waiting{};
};

extern C_PcSave gPcSave;
