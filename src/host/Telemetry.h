#pragma once

// Reports on how the game is played: events go to the analytics client, records to the account service.

#include <cstdint>
#include <optional>
#include <string>

enum class GameEvent : int32_t {
    PercentageProgress = 0,
    NumMissionsCompleted = 1,
    SessionTime = 2,
    StartSession = 3,
    UsingController = 4,
    MoreFromVNClickThrough = 5,
    DrivingAnalog = 6,
    DrivingButtons = 7,
    DrivingFlick = 8,
    VorlanID = 9,
    FPS = 10,
    HardwareName = 11,
};

void GameEvents_Send(GameEvent event, int32_t value);
void GameEvents_SendAction(GameEvent event);
/// Sends nothing without a label.
void GameEvents_SendLabel(GameEvent event, const std::optional<std::string>& label);

/// Sends nothing unless both are known.
void Telemetry_SendPlayerInfo(const std::optional<std::string>& accountId, const std::optional<std::string>& machine);
void Telemetry_SendGameInfo(int32_t missionsCompleted, float progressPercent);
void Telemetry_SendSessionInfo(float seconds, float framesPerSecond);

/// A session lasts while the application is in front.
struct SessionStats {
    float seconds = 0.0f; ///< Of play in this session, summed frame by frame in single precision.
    uint32_t frames = 0;
    bool active = false;
    bool playerInfoSent = false; ///< Once in the life of the process.
    bool controllerReported = false;
};

SessionStats& SessionStats_Get();
void SessionStats_Start();
void SessionStats_Tick(float seconds);
void SessionStats_End();
/// Reports the use of a game controller, once a session.
void SessionStats_ReportController();
