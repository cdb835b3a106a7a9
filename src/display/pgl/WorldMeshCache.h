#pragma once

#include "display/pgl/Instance.h"
#include "display/pgl/Jobs.h"
#include "display/pgl/Thread.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <span>

/// The streamed bytes that a world mesh is built from.
struct pglModelData {
    std::span<const uint8_t> bytes;
    std::shared_ptr<const void> owner; ///< Keeps the bytes alive while the build is queued.
};

/// What the cache and its queues know of a world model's static geometry. The destructor, which runs on the streamer
/// thread, releases its textures and buffers.
class pglWorldMesh {
public:
    pglWorldMesh(uint64_t cacheKey, bool keepMesh) : key(cacheKey), keep(keepMesh) {}
    virtual ~pglWorldMesh() = default;

    /// On the streamer thread: sets `started`, builds, lowers `pending` and answers true; answers false at once when
    /// the build had started before.
    virtual bool Build(std::span<const uint8_t> modelData) = 0;

    bool IsIdle() const { return pending == 0; }

    const uint64_t key = 0;
    const bool keep = false;          ///< Pinned: stays in the cache over a level change.
    std::atomic<int32_t> pending = 1; ///< Builds queued or running; drawing needs 0.
    std::atomic<bool> started = false;
};

class pglWorldMeshBuildQueue : public pglInstance<pglWorldMeshBuildQueue> {
public:
    /// An entry that already has the key stays.
    void Push(uint64_t key, pglWorldMesh* mesh, const pglModelData& modelData);
    /// Makes sure that a mesh whose build has not started is queued once; an entry that is already there stays.
    void Requeue(uint64_t key, pglWorldMesh* mesh, const pglModelData& modelData);
    bool HasWork();
    /// Builds in key order until one build reports success.
    void Step();

private:
    struct Entry {
        pglWorldMesh* mesh = nullptr;
        pglModelData modelData;
    };

    pglMutex mutex;
    std::map<uint64_t, Entry> entries;
};

class pglWorldMeshReleaseQueue : public pglInstance<pglWorldMeshReleaseQueue> {
public:
    /// Main thread.
    void Push(uint64_t key, std::unique_ptr<pglWorldMesh> mesh);
    std::unique_ptr<pglWorldMesh> Take(uint64_t key);
    void CountDown();
    /// Whether a step would destroy something.
    bool HasWork();
    /// Destroys the first mesh in key order that is due and idle.
    void Step();

private:
    struct Entry {
        std::unique_ptr<pglWorldMesh> mesh;
        int32_t countdown = kReleaseDelayFrames;
    };
    using Entries = std::multimap<uint64_t, Entry>;

    Entries::iterator FindDue();

    pglMutex mutex;
    Entries entries;
};

/// The static geometry of the levels' models, by level << 32 | model index.
class pglWorldMeshCache : public pglInstance<pglWorldMeshCache> {
public:
    /// Marks the key of a mesh that was made for drawing and is not pinned.
    static constexpr uint64_t kUnpinnedBit = uint64_t{1} << 63;

    using Factory = std::unique_ptr<pglWorldMesh> (*)(uint64_t key, bool keep);

    /// Says how meshes are made; until then Acquire makes none.
    static void SetFactory(Factory factory);

    /// The mesh of the key, queued for its build when it is new. Null for an unknown key with `lookupOnly`, and for
    /// a pinned mesh whose build has not started.
    pglWorldMesh* Acquire(uint64_t key, const pglModelData& modelData, bool keep, bool lookupOnly);

    /// Whether Acquire would do without the model's data.
    bool Holds(uint64_t key);

    /// Moves the meshes to the release queue, from where Acquire can take them back for two frames.
    void ReleaseAll(bool keepPinned);

private:
    pglWorldMesh* Find(uint64_t key) const;

    pglMutex mutex;
    std::map<uint64_t, std::unique_ptr<pglWorldMesh>> meshes;
};
