#include "display/pgl/WorldMeshCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int gLiveMeshes = 0;

struct Mesh : pglWorldMesh {
    Mesh(uint64_t cacheKey, bool keepMesh) : pglWorldMesh(cacheKey, keepMesh) { ++gLiveMeshes; }
    ~Mesh() override { --gLiveMeshes; }

    bool Build(std::span<const uint8_t> modelData) override {
        // The exchange lets only the first call build. A later one returns false and leaves
        // builtFrom and pending as they are.
        if (started.exchange(true)) {
            return false;
        }
        builtFrom = modelData[0];
        --pending;
        return true;
    }

    uint8_t builtFrom = 0;
};

/// The test takes the streamer's steps itself.
class WorldMeshCache : public testing::Test {
protected:
    WorldMeshCache() {
        pglWorldMeshCache::SetFactory(
            [](uint64_t key, bool keep) -> std::unique_ptr<pglWorldMesh> { return std::make_unique<Mesh>(key, keep); });
    }

    /// The model data is freed as soon as no queue holds it.
    Mesh* Acquire(uint64_t key, bool keep, uint8_t data = 1, bool lookupOnly = false) {
        const auto bytes = std::make_shared<std::vector<uint8_t>>(1, data);
        // The cast is valid because the factory set above makes only Mesh objects; null stays
        // null.
        return static_cast<Mesh*>(cache.Acquire(key, {*bytes, bytes}, keep, lookupOnly));
    }

    void EndFrames(int count) {
        for (int i = 0; i < count; ++i) {
            releases.CountDown();
            releases.Step();
        }
    }

    // Members are destroyed in reverse order, so the cache goes first, while both queues still
    // exist.
    pglWorldMeshReleaseQueue releases;
    pglWorldMeshBuildQueue builds;
    pglWorldMeshCache cache;
};

TEST_F(WorldMeshCache, PinnedMeshesAreBuiltFirstAndHiddenUntilThen) {
    EXPECT_EQ(Acquire(1, false, 1, true), nullptr);
    Mesh* drawn = Acquire(1, false);
    Mesh* pinned = Acquire(2, true);
    EXPECT_EQ(Acquire(1, false), drawn);
    // A pinned mesh is withheld until it is built, whereas the unpinned one was handed out above
    // before its build.
    EXPECT_EQ(Acquire(2, true), nullptr);

    builds.Step();
    // Key 2 was queued second, yet the first step built it.
    EXPECT_EQ(Acquire(2, false), pinned);
    EXPECT_FALSE(drawn->started);
    builds.Step();
    EXPECT_TRUE(drawn->IsIdle());
    EXPECT_FALSE(builds.HasWork());
    EXPECT_EQ(gLiveMeshes, 2);
}

TEST_F(WorldMeshCache, AReleasedMeshComesBackWithoutABuildOrGoesAfterTwoFrames) {
    Mesh* drawn = Acquire(1, false);
    Acquire(2, true);
    builds.Step();
    builds.Step();

    // With true the pinned mesh stays; the call with false further down releases it as well.
    cache.ReleaseAll(true);
    EndFrames(1);
    EXPECT_EQ(Acquire(1, false), drawn);
    EXPECT_FALSE(builds.HasWork());

    cache.ReleaseAll(true);
    EndFrames(1);
    EXPECT_EQ(gLiveMeshes, 2);
    EndFrames(2);
    EXPECT_EQ(gLiveMeshes, 1);
    cache.ReleaseAll(false);
    EndFrames(2);
    EXPECT_EQ(gLiveMeshes, 0);
}

TEST_F(WorldMeshCache, AMeshTakenBackBeforeItsBuildIsBuiltOnceFromItsQueuedData) {
    Mesh* mesh = Acquire(1, false, 10);
    cache.ReleaseAll(true);
    // Five frames are more than the delay for deletion, but a mesh whose build is still queued
    // must outlive them.
    EndFrames(5);
    ASSERT_EQ(Acquire(1, false, 20), mesh);

    builds.Step();
    EXPECT_EQ(mesh->builtFrom, 10);
    EXPECT_TRUE(mesh->IsIdle());
    EXPECT_FALSE(builds.HasWork());
}

TEST_F(WorldMeshCache, ABuildStepDropsBuildsThatHadStartedAndStopsAfterTheFirstThatRuns) {
    const std::vector<uint8_t> bytes(1, 7);
    Mesh started1(1, false);
    Mesh started2(2, false);
    Mesh fresh3(3, false);
    Mesh fresh4(4, false);
    started1.started = true;
    started2.started = true;
    // Pushed out of key order: the step goes by key.
    for (Mesh* mesh : {&fresh4, &started2, &fresh3, &started1}) {
        // No owner is passed with the data, so the local bytes must outlive both steps.
        builds.Push(mesh->key, mesh, {bytes, nullptr});
    }

    // In key order this step drops 1 and 2, builds 3 and leaves 4 for the next step.
    builds.Step();
    EXPECT_EQ(fresh3.builtFrom, 7);
    EXPECT_FALSE(fresh4.started);
    builds.Step();
    EXPECT_EQ(fresh4.builtFrom, 7) << "the two that had started are not tried again";
    EXPECT_FALSE(builds.HasWork());
}

} // namespace
