#pragma once

#include <array>
#include <cstdint>

/// One spoken line of a mission: the key the script uses and its sample in the comment bank.
struct MissionSpeechLine {
    const char* key = nullptr; ///< 4 to 7 characters; null ends the table.
    uint32_t sample = 0;       ///< 330 to 5,464.
};

inline constexpr int32_t kMissionSpeechLines = 1866;

extern const std::array<MissionSpeechLine, kMissionSpeechLines + 1> MissionSpeechTable;
