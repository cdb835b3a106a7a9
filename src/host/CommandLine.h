#pragma once

#include "desktop/Window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

/// What the command line asks for, with the defaults filled in.
struct LaunchOptions {
    std::string bundleFolder;
    std::string userFolder;
    Desktop::WindowSettings window;
    std::string language; ///< Empty for the desktop's.
    std::string device;   ///< The hardware model by which the device tables are looked up.
    std::optional<uint64_t> frames;
    std::string replay;                     ///< Path; empty for none.
    std::string screenshot;                 ///< Path; empty for none.
    std::optional<int32_t> buildWorldLevel; ///< The level whose world geometry is to be built.
};

/// The options, or the status to exit with once the help or one line about a bad option has been printed.
std::variant<LaunchOptions, int> ParseCommandLine(int argc, const char* const* argv);
