// The world update of a busy street, timed inside the game's own frames; drawing is not counted.
#include "DrawCounts.h"
#include "FreshProcess.h"
#include "Street.h"
#include "UpdateTiming.h"

#include "support/GameFixture.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kFramesPerSecond = test::GameFixture::kFramesPerSecond;
/// Long enough for the random population to load the street's models.
constexpr int kLoadFrames = 10 * kFramesPerSecond;
/// The cars pull away and the walkers set off before the clock starts.
constexpr int kWarmUpFrames = 5 * kFramesPerSecond;
constexpr int kTimedFrames = 20 * kFramesPerSecond;

void AddAverage(bench::Measurement& result, const std::string& name, int total) {
    result.counters[name] = static_cast<double>(total) / kTimedFrames;
}

bench::Measurement RunStreet(const bench::StreetPopulation& wanted) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(kLoadFrames);
    const bench::Street street = bench::FillStreetAroundPlayer(wanted);
    game.Step(kWarmUpFrames);

    bench::Measurement result;
    bench::StreetCensus sum;
    bench::DrawCounts drawn;
    for (int frame = 0; frame < kTimedFrames; ++frame) {
        drawn.BeginFrame();
        game.Step();
        drawn.EndFrame();
        result.seconds.push_back(bench::LastWorldUpdateSeconds());
        const bench::StreetCensus now = bench::TakeCensus(street);
        sum.cars += now.cars;
        sum.carsMoving += now.carsMoving;
        sum.otherVehicles += now.otherVehicles;
        sum.otherPeds += now.otherPeds;
        sum.peds += now.peds;
        sum.pedsMoving += now.pedsMoving;
        sum.objects += now.objects;
        sum.objectsMoving += now.objectsMoving;
    }
    // What ran, on average over the timed frames, whatever was asked for.
    AddAverage(result, "cars", sum.cars);
    AddAverage(result, "carsMoving", sum.carsMoving);
    AddAverage(result, "peds", sum.peds);
    AddAverage(result, "pedsMoving", sum.pedsMoving);
    AddAverage(result, "otherVehicles", sum.otherVehicles);
    AddAverage(result, "otherPeds", sum.otherPeds);
    AddAverage(result, "objects", sum.objects);
    AddAverage(result, "objectsMoving", sum.objectsMoving);
    // The frames draw the player's view of the street, though their drawing is not timed.
    drawn.AddCounters(result);
    return result;
}

/// One iteration is one frame's world update, from a game that ran in a process of its own.
void StreetUpdate(benchmark::State& state, bench::StreetPopulation wanted) {
    bench::Report(state, bench::MeasureInFreshProcess([wanted] { return RunStreet(wanted); }));
}

} // namespace

BENCHMARK_CAPTURE(StreetUpdate, Full, bench::StreetPopulation{.cars = 50, .peds = 60, .objects = 100})
    ->Name("WorldUpdate/FullStreet")
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StreetUpdate, Half, bench::StreetPopulation{.cars = 25, .peds = 30, .objects = 50})
    ->Name("WorldUpdate/HalfStreet")
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
