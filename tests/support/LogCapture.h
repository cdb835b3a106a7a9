#pragma once

#include "base/Log.h"

#include <string>
#include <utility>
#include <vector>

/// Collects the lines that are logged during its life, in place of printing them.
class LogCapture {
public:
    LogCapture() : previous(SetLogSink([this](std::string_view line) { lines.emplace_back(line); })) {}
    ~LogCapture() { SetLogSink(std::move(previous)); }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

private:
    LogSink previous;
};
