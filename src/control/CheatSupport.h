#pragma once

// What the cheats' effects have in common.

#include <string_view>

namespace CheatText {
inline constexpr std::string_view kActivated = "CHEAT1";
inline constexpr std::string_view kWeapons = "CHEAT2";
inline constexpr std::string_view kHealth = "CHEAT3";
inline constexpr std::string_view kArmour = "CHEAT4";
inline constexpr std::string_view kWanted = "CHEAT5";
inline constexpr std::string_view kMoney = "CHEAT6";
inline constexpr std::string_view kWeather = "CHEAT7";
} // namespace CheatText

/// Shows the text in the help box.
void ConfirmCheat(std::string_view key = CheatText::kActivated);
/// Also marks the game as cheated, and lowers the criminal rating.
void ConfirmAndCountCheat(std::string_view key = CheatText::kActivated);
