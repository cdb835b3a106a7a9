#pragma once

#include <functional>
#include <string_view>

/// Writes one line to stderr; safe on any thread. The format is printf's, without the line end. For bad input, name
/// the file and the fault.
[[gnu::format(printf, 1, 2)]] void LogError(const char* format, ...);

/// Logs the line and ends the process. Only for states that nothing can recover from, never for bad input.
[[noreturn, gnu::format(printf, 1, 2)]] void FatalError(const char* format, ...);

using LogSink = std::function<void(std::string_view line)>;

/// Sends the lines to `sink` in place of stderr (an empty one restores that), and returns the sink used before.
LogSink SetLogSink(LogSink sink);
