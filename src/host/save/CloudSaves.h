#pragma once

#include "host/save/SaveGame.h"
#include "tavira/tvbackend/CloudSave.h"

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

/// Keeps the two cloud slots' files in step with the cloud. Slots are 0 and 1 here.
class C_PcSave final : public TvServices::TvServicesCloudDelegate {
public:
    /// Forgets what it knows of the cloud's copies.
    void Reset();

    /// The version that the next save into the slot gets.
    int32_t GetNextVersion(int32_t cloudSlot) const;
    /// Does nothing while signed out or offline.
    void Upload(int32_t cloudSlot, std::vector<uint8_t> file);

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
    /// The files handed to the service, oldest first. It reports only successes, so a failed one is let go late.
    std::array<std::deque<std::vector<uint8_t>>, kNumCloudSlots> uploads;
};

extern C_PcSave gPcSave;
