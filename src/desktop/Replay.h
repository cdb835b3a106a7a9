#pragma once

// Scripted input. Each line is a frame number, counted from 1 and never lower than the one above it, and one event;
// '#' starts a comment, except within typed text.
//
//   12  touch 0 down 0.5 0.8     finger; down, move or up; x and y from 0 to 1
//   90  stick left 0 -1          left or right; x and y from -1 to 1, y downwards
//   95  trigger right 1          left or right; 0 to 1
//   150 button y down            a b x y pause left-shoulder right-shoulder
//                                dpad-up dpad-down dpad-left dpad-right; down or up
//   200 text some words
//   300 screenshot street.png
//
// Input arrives before its frame; a screenshot is taken after it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/InputEvent.h"

namespace Desktop {

struct ReplayFrame {
    std::vector<InputEvent> events;
    std::vector<std::string> screenshots; ///< Paths of the pictures to save.
};

/// By frame number.
using Replay = std::map<uint64_t, ReplayFrame>;

/// Both log the first bad line, with the file's name and the line's number, and give nothing.
std::optional<Replay> ParseReplay(std::string_view text, const std::string& fileName);
std::optional<Replay> LoadReplay(const std::string& path);

} // namespace Desktop
