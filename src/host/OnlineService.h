#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace TvServices {
class TvServicesCloudDelegate;
}

enum class TelemetryType : int32_t { PlayerInfo = 0, SessionInfo = 1, GameInfo = 2 };

/// What comes with an analytics event: nothing, a value or a label.
using EventDetail = std::variant<std::monostate, int32_t, std::string>;

/// All that the game asks of the account service and the analytics client. Main thread only.
class IOnlineService {
public:
    virtual ~IOnlineService() = default;

    virtual bool IsSignedIn() = 0;
    virtual bool IsNetworkReachable() = 0;
    virtual std::optional<std::string> GetAccountId() = 0;
    virtual bool IsGuiActive() = 0;
    virtual void ReturnToGui(bool signOut, const char* languageCode) = 0;

    virtual void SetCloudDelegate(TvServices::TvServicesCloudDelegate* delegate) = 0;
    /// An empty id leaves the one that was set before.
    virtual void RequestManifest(const std::string& hardwareId) = 0;
    /// False when the service is busy with another transfer and did not take the file.
    virtual bool Upload(std::span<const uint8_t> file, int32_t cloudSlot) = 0;
    virtual void Download(int32_t cloudSlot) = 0;

    virtual void SendEvent(const std::string& category, const std::string& action, const EventDetail& detail) = 0;
    virtual void SubmitTelemetry(const std::string& name, const std::string& json, TelemetryType type) = 0;
};

/// The real one, unless a test has put another in its place. Never null.
extern IOnlineService* gOnlineService;
