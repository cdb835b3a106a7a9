// Whole frames, update and drawing, of the sample drive round the block, on the driver that keeps every GL call but
// draws no pixels.
#include "DrawCounts.h"
#include "FreshProcess.h"

#include "desktop/Replay.h"
#include "host/CommandLine.h"
#include "host/GameHost.h"
#include "host/GameState.h"
#include "peds/player/PlayerInfo.h"
#include "platform/Platform.h"
#include "support/Paths.h"
#include "support/TempDir.h"
#include "world/ZoneTable.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// Frames of the replay, counted from launch as it counts them: the car reaches the road, and it stops again.
constexpr uint64_t kOnTheRoad = 670;
constexpr uint64_t kStopped = 1190;
/// After the player's level changes the streamer catches up; such frames are left out.
constexpr uint64_t kLevelChangeFrames = 30;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

LaunchOptions HeadlessLaunch(const test::TempDir& userFolder) {
    LaunchOptions options;
    options.bundleFolder = test::SampleBundleDir();
    options.userFolder = userFolder.Path();
    options.window.headless = true;
    options.language = "en";
    options.device = Platform::kDefaultMachineName;
    return options;
}

/// Plays the replay's input as the frame loop would, but leaves out its screenshots, which are not part of a frame.
bench::Measurement RunDrive() {
    setenv("GALLIUM_NOOP", "1", 1);
    // With its own thread, the driver that draws nothing crashes when a buffer is mapped.
    setenv("GALLIUM_THREAD", "0", 1);
    const std::optional<Desktop::Replay> replay =
        Desktop::LoadReplay((test::SourceDir() / "sample/replays/drive.replay").string());
    if (!replay) {
        throw std::runtime_error("the drive's replay does not load");
    }
    const test::TempDir userFolder;
    const Clock::time_point launch = Clock::now();
    const std::unique_ptr<GameHost> host = GameHost::Create(HeadlessLaunch(userFolder));
    if (host == nullptr) {
        throw std::runtime_error("the game does not start");
    }

    bench::Measurement result;
    result.counters["levelChangeFrames"] = 0.0;
    bench::DrawCounts drawn;
    int level = CZoneTable::GetPlayerLevel();
    uint64_t levelChangedAt = 0;
    int framesInCar = 0;
    for (uint64_t frame = 1; frame < kStopped; ++frame) {
        if (const auto scripted = replay->find(frame); scripted != replay->end()) {
            for (const Desktop::InputEvent& event : scripted->second.events) {
                host->GetFrameLoop().Post(event);
            }
        }
        drawn.BeginFrame();
        const Clock::time_point start = Clock::now();
        host->GetFrameLoop().Step();
        const double seconds = SecondsSince(start);
        drawn.EndFrame();
        if (Game_IsInGame() && !result.counters.contains("firstGameFrame")) {
            result.counters["firstGameFrame"] = static_cast<double>(frame);
            result.counters["launchToGameSeconds"] = SecondsSince(launch);
        }
        if (std::exchange(level, CZoneTable::GetPlayerLevel()) != level) {
            levelChangedAt = frame;
        }
        if (frame < kOnTheRoad) {
            drawn = {};
            continue;
        }
        framesInCar += GetCurrentPlayerVehicle() != nullptr ? 1 : 0;
        if (levelChangedAt != 0 && frame < levelChangedAt + kLevelChangeFrames) {
            result.counters["levelChangeFrames"] += 1.0;
            continue;
        }
        result.seconds.push_back(seconds);
    }
    result.counters["framesInCar"] = framesInCar;
    drawn.AddCounters(result);
    return result;
}

void Drive(benchmark::State& state) {
    bench::Report(state, bench::MeasureInFreshProcess(RunDrive));
}

} // namespace

BENCHMARK(Drive)
    ->Name("Frame/Drive")
    ->Iterations(static_cast<int64_t>(kStopped - kOnTheRoad))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
