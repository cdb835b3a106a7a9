/*
 * Reports play to the online service as named events and as small JSON records. Both end in calls
 * on gOnlineService: the event functions go through Send, which turns the enum's number into a
 * name, while the record functions build their JSON text themselves. The session functions share
 * one SessionStats object: a start resets it, each tick adds to it, and the end reports the
 * totals.
 */
#include "host/Telemetry.h"

#include "base/Convert.h"
#include "base/StringUtil.h"
#include "host/HostBridge.h"
#include "host/OnlineService.h"
#include "platform/Platform.h"

#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

// Send uses the enum's value as the index, so the order here must follow GameEvent: FPS is 10 and
// picks the eleventh name.
constexpr const char* kEventNames[] = {
    "PercentageProgress",
    "NumMissionsCompleted",
    "SessionTime",
    "StartSession",
    "UsingController",
    "MoreFromVNClickThrough",
    "DrivingAnalog",
    "DrivingButtons",
    "DrivingFlick",
    "VorlanID",
    "FPS",
    "HardwareName",
};

/// A session this short says little about the frame rate.
constexpr float kShortSessionSeconds = 20.0f;

void Send(GameEvent event, const EventDetail& detail) {
    // A negative value turns into a huge index here, so the one bounds test catches it as well as
    // a value past the end.
    const auto index = static_cast<size_t>(event);
    gOnlineService->SendEvent("GameEvents",
                              index < std::size(kEventNames) ? kEventNames[index] : "ERROR_UNDEFINE_EVENT", detail);
}

std::string ToJsonString(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += {'\\', c};
        } else if (static_cast<unsigned char>(c) < ' ') {
            json += FormatString("\\u%04x", c);
        } else {
            json += c;
        }
    }
    return json + '"';
}

/// JSON allows no leading zero in a number.
bool IsJsonNumber(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos &&
           (text == "0" || text[0] != '0');
}

} // namespace

void GameEvents_Send(GameEvent event, int32_t value) {
    Send(event, value);
}

void GameEvents_SendAction(GameEvent event) {
    Send(event, {});
}

void GameEvents_SendLabel(GameEvent event, const std::optional<std::string>& label) {
    if (label) {
        Send(event, *label);
    }
}

void Telemetry_SendPlayerInfo(const std::optional<std::string>& accountId, const std::optional<std::string>& machine) {
    if (accountId && machine) {
        // An id of plain digits goes out as a number and anything else as a string: 1234 stays
        // bare, 0123 gets quotes.
        const std::string id = IsJsonNumber(*accountId) ? *accountId : ToJsonString(*accountId);
        gOnlineService->SubmitTelemetry("PLAYER_INFO", "{\"vnid\":" + id + ",\"hwid\":" + ToJsonString(*machine) + "}",
                                        TelemetryType::PlayerInfo);
    }
}

void Telemetry_SendGameInfo(int32_t missionsCompleted, float progressPercent) {
    const std::string json = FormatString(R"({"missions":%d,"progress":%0.1f})", missionsCompleted, progressPercent);
    gOnlineService->SubmitTelemetry("GAME_INFO", json, TelemetryType::GameInfo);
}

void Telemetry_SendSessionInfo(float seconds, float framesPerSecond) {
    const std::string json = FormatString(R"({"seconds":%0.1f,"fps":%0.1f})", seconds, framesPerSecond);
    gOnlineService->SubmitTelemetry("SESSION_INFO", json, TelemetryType::SessionInfo);
}

SessionStats& SessionStats_Get() {
    static SessionStats stats;
    return stats;
}

void SessionStats_Start() {
    SessionStats& stats = SessionStats_Get();
    // The old playerInfoSent is read before the assignment, so it alone survives; time, frames and
    // controllerReported start afresh.
    stats = {.active = true, .playerInfoSent = stats.playerInfoSent};

    const std::optional<std::string> accountId = Account_GetAccountId();
    GameEvents_SendAction(GameEvent::StartSession);
    GameEvents_SendLabel(GameEvent::VorlanID, accountId);
    GameEvents_SendLabel(GameEvent::HardwareName, Platform::GetMachineName());
    // The account is tested first, so a session begun without one leaves the flag clear for a
    // later session.
    if (accountId && !std::exchange(stats.playerInfoSent, true)) {
        Telemetry_SendPlayerInfo(accountId, Platform::GetMachineName());
    }
}

void SessionStats_Tick(float seconds) {
    SessionStats_Get().seconds += seconds;
    ++SessionStats_Get().frames;
}

void SessionStats_End() {
    SessionStats& stats = SessionStats_Get();
    // Clearing the flag while testing it makes a second end, or one without a start, send nothing.
    if (!std::exchange(stats.active, false)) {
        return;
    }
    GameEvents_Send(GameEvent::SessionTime, SaturatingCast<int32_t>(stats.seconds));
    // The length test also keeps the division away from zero seconds. With 1800 frames in 60
    // seconds the rate is 30; the event carries a whole number, the record one decimal.
    if (stats.frames != 0 && stats.seconds > kShortSessionSeconds) {
        const float rate = static_cast<float>(stats.frames) / stats.seconds;
        GameEvents_Send(GameEvent::FPS, SaturatingCast<int32_t>(rate));
        Telemetry_SendSessionInfo(stats.seconds, rate);
    }
}

void SessionStats_ReportController() {
    // Callers may ask in every frame: only the first call since SessionStats_Start finds the flag
    // clear.
    if (!std::exchange(SessionStats_Get().controllerReported, true)) {
        GameEvents_Send(GameEvent::UsingController, 1);
    }
}
