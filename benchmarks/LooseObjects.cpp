#include "base/MathUtil.h"
#include "base/Random.h"
#include "support/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kNumCrates = 100;
/// Five seconds: the fall, the tumbling and the coming to rest.
constexpr int kFramesPerDrop = 250;

/// Drops the crates, tilted and spinning, over a crossing and the street that leads to it.
void Drop(const std::vector<CObject*>& crates) {
    cMersenneTwister::Seed(kGameRandomSeed);
    for (size_t i = 0; i < crates.size(); ++i) {
        CObject& crate = *crates[i];
        crate.flags.Clear({EntityFlag::AtRest, EntityFlag::Stuck});
        crate.restCounter = 0;
        crate.matrix.CopyRotation(CMatrix::Rotation(0.3f, 0.2f, Random_Between(0.0f, kTwoPi)));
        crate.moveSpeed = CVector{Random_Between(-0.05f, 0.05f), Random_Between(-0.05f, 0.05f), 0.0f};
        crate.turnSpeed = {0.0f, Random_Between(-0.03f, 0.03f), 0.0f};
        const auto along = static_cast<float>(i / 4);
        const auto across = static_cast<float>(i % 4);
        crate.Teleport({along * 2.0f - 10.0f, across * 2.0f - 3.0f, Random_Between(1.0f, 5.0f)});
    }
}

/// One iteration is one frame; the drop starts again when it is over.
void Settling(benchmark::State& state) {
    test::PhysicsWorld world;
    world.AddStreets();
    std::vector<CObject*> crates;
    for (int i = 0; i < kNumCrates; ++i) {
        crates.push_back(world.AddCrate({}));
    }
    int frame = 0;
    double moving = 0.0;
    for ([[maybe_unused]] const auto& iteration : state) {
        if (frame++ % kFramesPerDrop == 0) {
            Drop(crates);
        }
        world.Step();
        for (const CObject* crate : crates) {
            moving += crate->IsStatic() ? 0.0 : 1.0;
        }
    }
    state.counters["moving"] = benchmark::Counter(moving, benchmark::Counter::kAvgIterations);
    state.counters["restingAtEnd"] = static_cast<double>(std::ranges::count_if(crates, &CObject::IsStatic));
}

} // namespace

BENCHMARK(Settling)
    ->Name("WorldUpdate/100ObjectsSettling")
    ->Iterations(20 * kFramesPerDrop)
    ->Unit(benchmark::kMicrosecond);
