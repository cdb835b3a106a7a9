#pragma once

// The account's two saves in the cloud, slots 0 and 1, as "save0.save" and "save1.save". One operation runs at a
// time; the delegate hears of successes only.

#include <cstdint>
#include <span>

namespace TvServices {

/// Hears of successes only, on the main thread.
class TvServicesCloudDelegate {
public:
    virtual ~TvServicesCloudDelegate() = default;

    /// The manifest has arrived.
    virtual void OnSyncChoice(bool firstPresent, bool secondPresent, int32_t firstVersion, int32_t secondVersion) = 0;
    virtual void OnTransferDone(int32_t slot, int32_t newVersion) = 0;
    /// The bytes last only for the call.
    virtual void OnDownloadComplete(std::span<const uint8_t> file, int32_t slot) = 0;
};

} // namespace TvServices

void cloudsaveInit();
/// One step per tick.
void cloudsaveUpdate();

void cloudsaveSetDelegate(TvServices::TvServicesCloudDelegate* delegate);
void cloudsaveSetHardwareId(const char* id);

bool cloudsaveIsBusy();
/// Of the last operation: -2 without a ticket or network, a mapped service error, or 0.
int32_t cloudsaveGetError();

// Each is false when it cannot start.
bool cloudsaveRequestManifest();
bool cloudsaveUploadSlot(std::span<const uint8_t> file, int32_t slot);
bool cloudsaveDownloadSlot(int32_t slot);
