/*
 * Turns the program's arguments into a LaunchOptions, or into an exit status when the run should
 * go no further. ParseCommandLine fills in the defaults, lets two helpers bind each option to a
 * field of that one struct, and then has CLI11 parse. Values are checked during the parse, and a
 * bad one surfaces as an exception that becomes a logged line and a status. The language code is
 * checked only afterwards, because an unknown one does not stop the run.
 */
#include "host/CommandLine.h"

#include "base/Log.h"
#include "base/StringUtil.h"
#include "desktop/System.h"
#include "host/Language.h"
#include "platform/Platform.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <limits>

namespace {

constexpr int kBadUsageStatus = 2;
constexpr int kSmallestSide = 64;
constexpr int kLargestSide = 8192;
constexpr int32_t kLastWorldLevel = 4;
constexpr size_t kHelpColumn = 24;

// The whole text must be one decimal number: stopping short of the end rejects "720px", and empty
// or overflowing text fails through the error code.
bool ParseSide(std::string_view text, int& side) {
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, side);
    return result.ec == std::errc() && result.ptr == end && side >= kSmallestSide && side <= kLargestSide;
}

void ParseSize(std::string_view text, Desktop::WindowSettings& window) {
    // The split is at the first lower-case x, so "1280x720x2" leaves "720x2" for the height, which
    // is refused.
    const size_t cross = text.find('x');
    if (cross == std::string_view::npos || !ParseSide(text.substr(0, cross), window.width) ||
        !ParseSide(text.substr(cross + 1), window.height)) {
        // The width may already have been written by now, but the exception makes ParseCommandLine
        // drop the options.
        throw CLI::ValidationError("--size", "expected a size such as 1280x720, each side from " +
                                                 std::to_string(kSmallestSide) + " to " + std::to_string(kLargestSide));
    }
}

// The options are bound by reference, so both arguments must outlive the parse.
void AddPlayOptions(CLI::App& app, LaunchOptions& options) {
    app.add_option("--bundle", options.bundleFolder, "The game's data (default: the sample bundle)")
        ->option_text("DIR");
    app.add_option("--user-dir", options.userFolder, "Where saves and settings go (default: $XDG_DATA_HOME/halden)")
        ->option_text("DIR");
    app.add_option_function<std::string>(
           "--size", [&](const std::string& text) { ParseSize(text, options.window); },
           "The window's size in pixels (default: 1280x720)")
        ->option_text("WxH");
    app.add_flag("--fullscreen", options.window.fullscreen, "Cover the whole screen");
    app.add_option("--language", options.language, "A language code such as en or de (default: the desktop's)")
        ->option_text("CODE");
    app.add_option("--device", options.device, "Use this phone model's detail settings (default: the top tier)")
        ->option_text("MODEL");
}

void AddAutomationOptions(CLI::App& app, LaunchOptions& options) {
    app.add_flag("--headless", options.window.headless,
                 "Run without display or sound, on a virtual clock of 1/30 s a frame");
    // The callback runs only when the option is given, so the optional stays empty otherwise; the
    // range check comes before it.
    app.add_option_function<int32_t>(
           "--frames", [&](const int32_t& count) { options.frames = count; }, "End the run after N frames")
        ->check(CLI::Range(1, std::numeric_limits<int32_t>::max()))
        ->option_text("N");
    app.add_option("--replay", options.replay, "Feed the input events of this file to the game")->option_text("FILE");
    app.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG")->option_text("FILE");
    app.add_option_function<int32_t>(
           "--build-world", [&](const int32_t& level) { options.buildWorldLevel = level; },
           "Build the world geometry of a level, 1 to 4, into the bundle")
        ->check(CLI::Range(1, kLastWorldLevel))
        ->option_text("LEVEL");
}

/// A language that the game does not know is no reason to stop, but the player should know what he gets.
void WarnOfUnknownLanguage(const std::string& code) {
    if (!code.empty() && !System_IsKnownLanguageCode(code)) {
        LogError("--language %s: is no language that the game knows; English is used instead",
                 QuoteForLog(code).c_str());
    }
}

} // namespace

std::variant<LaunchOptions, int> ParseCommandLine(int argc, const char* const* argv) {
    LaunchOptions options;
    // These must be set before the parse, which overwrites only the fields whose options appear.
    options.bundleFolder = Desktop::GetDefaultBundleFolder();
    options.userFolder = Desktop::GetDefaultUserFolder();
    options.device = Platform::kDefaultMachineName;

    CLI::App app("Halden, a third-person open-world action game.", "halden");
    app.get_formatter()->column_width(kHelpColumn);
    AddPlayOptions(app, options);
    AddAutomationOptions(app, options);
    // CallForHelp is itself a ParseError, so it has to be caught first; otherwise --help would be
    // logged as an error and end with status 2 instead of 0.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        LogError("%s (see --help)", error.what());
        return kBadUsageStatus;
    }
    WarnOfUnknownLanguage(options.language);
    return options;
}
