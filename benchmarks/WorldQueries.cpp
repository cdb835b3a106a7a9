/*
 * Times single queries against a test town's collision world: line of sight, first hit and ground
 * height. Every benchmark goes through one template, which builds the town and a fixed set of
 * random lines before the timed loop and then asks one query for each iteration.
 */
#include "base/Random.h"
#include "support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

/// Sight lines at eye height, of up to `reach` units each way, across the test town.
std::vector<CCollisionLine> SightLines(float reach) {
    std::vector<CCollisionLine> lines(1024);
    for (CCollisionLine& line : lines) {
        // A draw from 0 to 4 puts the start at a y of -80, -40, 0, 40 or 80.
        line.start = {Random_Between(-100.0f, 100.0f), 40.0f * static_cast<float>(Random_Below(5) - 2), 1.7f};
        // The lines are level and run mostly along x: with a reach of 100 they span up to 100
        // units in x but only 25 in y.
        line.end = line.start + CVector{Random_Between(-reach, reach), Random_Between(-reach, reach) * 0.25f, 0.0f};
    }
    return lines;
}

template <class Query>
void RunQueries(benchmark::State& state, float reach, Query query) {
    test::TestWorld world;
    world.AddStreets();
    const std::vector<CCollisionLine> lines = SightLines(reach);
    size_t next = 0;
    for ([[maybe_unused]] const auto& iteration : state) {
        // The lines are used in turn and start over after 1024. Without `DoNotOptimize` the
        // compiler could drop a query whose result nobody reads.
        benchmark::DoNotOptimize(query(lines[next++ % lines.size()]));
    }
}

void LineOfSight(benchmark::State& state) {
    RunQueries(state, static_cast<float>(state.range(0)), [](const CCollisionLine& line) {
        return CWorldGrid::TestLineOfSight(line.start, line.end, {.buildings = true, .dummies = true});
    });
}

void FirstHit(benchmark::State& state) {
    RunQueries(state, static_cast<float>(state.range(0)), [](const CCollisionLine& line) {
        CCollisionContact contact;
        CEntity* entity = nullptr;
        return CWorldGrid::FindFirstHitOnLine(line.start, line.end, contact, entity,
                                              {.buildings = true, .dummies = true});
    });
}

void GroundProbe(benchmark::State& state) {
    // Only the start point matters here, so a reach of zero will do.
    RunQueries(state, 0.0f, [](const CCollisionLine& line) { return CWorldGrid::GroundHeightBelow(line.start); });
}

} // namespace

// The arguments are the reach in world units, read back through `state.range(0)`.
BENCHMARK(LineOfSight)->Name("WorldQuery/LineOfSight")->Arg(20)->Arg(100);
BENCHMARK(FirstHit)->Name("WorldQuery/FirstHit")->Arg(20)->Arg(100);
BENCHMARK(GroundProbe)->Name("WorldQuery/GroundProbe");
