#pragma once

#include "base/ScopedValue.h"
#include "host/OnlineService.h"
#include "tavira/tvbackend/CloudSave.h"

#include <vector>

namespace test {

/// Stands in for the account service during its life, and notes what the game asks of it.
class FakeOnlineService final : public IOnlineService {
public:
    struct StartedUpload {
        int32_t cloudSlot = 0;
        std::span<const uint8_t> file; ///< The game's own buffer.
    };

    bool IsSignedIn() override { return accountId.has_value(); }
    bool IsNetworkReachable() override { return reachable; }
    std::optional<std::string> GetAccountId() override { return accountId; }
    bool IsGuiActive() override { return false; }

    void ReturnToGui(bool signOut, const char* languageCode) override {
        guiRequests.emplace_back(languageCode);
        if (signOut) {
            accountId.reset();
        }
    }

    void SetCloudDelegate(TvServices::TvServicesCloudDelegate* delegate) override { cloud = delegate; }
    void RequestManifest(const std::string& /*hardwareId*/) override { ++manifestRequests; }
    bool Upload(std::span<const uint8_t> file, int32_t cloudSlot) override {
        if (busy) {
            return false;
        }
        uploads.push_back({cloudSlot, file});
        return true;
    }
    void Download(int32_t cloudSlot) override { downloads.push_back(cloudSlot); }

    void SendEvent(const std::string& /*category*/, const std::string& action, const EventDetail& detail) override {
        const int32_t* value = std::get_if<int32_t>(&detail);
        const std::string* label = std::get_if<std::string>(&detail);
        reports.push_back(action + (value ? " " + std::to_string(*value) : label ? " " + *label : ""));
    }

    void SubmitTelemetry(const std::string& name, const std::string& json, TelemetryType /*type*/) override {
        reports.push_back(name + " " + json);
    }

    std::optional<std::string> accountId; ///< Signed in while there is one.
    bool reachable = true;
    bool busy = false; ///< Refuses uploads, as the service does during another transfer.

    TvServices::TvServicesCloudDelegate* cloud = nullptr;
    int manifestRequests = 0;
    std::vector<StartedUpload> uploads;
    std::vector<int32_t> downloads;
    std::vector<std::string> guiRequests; ///< The language of each.
    std::vector<std::string> reports;     ///< Events and records alike, as "name detail".

private:
    ScopedValue<IOnlineService*> installed{gOnlineService, this};
};

} // namespace test
