#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

/// What one run of the game measured: seconds for each timed step, and the counters to show beside them.
struct Measurement {
    std::vector<double> seconds;
    std::map<std::string, double> counters;
};

/// Runs `body` in a copy of this process, which must not have started a game: the game's state is global, so each
/// repetition needs a process of its own. Empty, with the reason on stderr, when the copy fails or dies.
std::optional<Measurement> MeasureInFreshProcess(const std::function<Measurement()>& body);

/// One iteration for each timed step, in its measured time, with the counters and the median and worst step in ms.
/// The state must use manual time. Skips with an error when the game did not run.
void Report(benchmark::State& state, const std::optional<Measurement>& measurement);

} // namespace bench
