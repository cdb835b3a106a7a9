/*
 * Keeps world meshes by key, queues them for building and holds released ones for a while before
 * they are destroyed. A mesh is owned by the cache or by the release queue, while the build queue
 * only points to it. Acquire prefers a mesh that exists, then one from the release queue, and
 * calls the factory last. The cache takes its own lock before that of a queue.
 */
#include "display/pgl/WorldMeshCache.h"

#include "display/Texture.h"

#include <algorithm>

namespace {

pglWorldMeshCache::Factory gFactory = nullptr;

} // namespace

void pglWorldMeshBuildQueue::Push(uint64_t key, pglWorldMesh* mesh, const pglModelData& modelData) {
    // Building holds the same lock, so Push waits while a mesh is built. A key already queued
    // keeps its first entry.
    const std::lock_guard lock(mutex);
    entries.try_emplace(key, Entry{mesh, modelData});
}

void pglWorldMeshBuildQueue::Requeue(uint64_t key, pglWorldMesh* mesh, const pglModelData& modelData) {
    // Builds run under this lock, so the mesh cannot start between the test and the insertion.
    const std::lock_guard lock(mutex);
    if (mesh->started) {
        return;
    }
    // A mesh still queued keeps its entry and data; counting it again would leave it pending for ever.
    if (entries.try_emplace(key, Entry{mesh, modelData}).second) {
        ++mesh->pending;
    }
}

bool pglWorldMeshBuildQueue::HasWork() {
    const std::lock_guard lock(mutex);
    return !entries.empty();
}

void pglWorldMeshBuildQueue::Step() {
    const std::lock_guard lock(mutex);
    bool built = false;
    while (!built && !entries.empty()) {
        const Entry& entry = entries.begin()->second;
        // Entries whose Build returns false are dropped and the next is tried. If the first two of
        // three return false and the third true, one step removes all three.
        built = entry.mesh->Build(entry.modelData.bytes);
        entries.erase(entries.begin());
    }
}

void pglWorldMeshReleaseQueue::Push(uint64_t key, std::unique_ptr<pglWorldMesh> mesh) {
    Display::ForgetAllBoundTextures();
    const std::lock_guard lock(mutex);
    entries.emplace(key, Entry{std::move(mesh)});
}

std::unique_ptr<pglWorldMesh> pglWorldMeshReleaseQueue::Take(uint64_t key) {
    const std::lock_guard lock(mutex);
    auto node = entries.extract(key);
    return node ? std::move(node.mapped().mesh) : nullptr;
}

void pglWorldMeshReleaseQueue::CountDown() {
    const std::lock_guard lock(mutex);
    for (auto& [key, entry] : entries) {
        --entry.countdown;
    }
}

pglWorldMeshReleaseQueue::Entries::iterator pglWorldMeshReleaseQueue::FindDue() {
    // Does not lock: the caller holds the mutex and keeps it while it uses the iterator. An entry
    // past its countdown still waits until its mesh is idle.
    return std::find_if(entries.begin(), entries.end(),
                        [](const auto& item) { return item.second.countdown < 1 && item.second.mesh->IsIdle(); });
}

bool pglWorldMeshReleaseQueue::HasWork() {
    const std::lock_guard lock(mutex);
    return FindDue() != entries.end();
}

void pglWorldMeshReleaseQueue::Step() {
    const std::lock_guard lock(mutex);
    if (const auto due = FindDue(); due != entries.end()) {
        // The entry owns the mesh, so erasing it destroys the mesh. At most one goes per step.
        entries.erase(due);
    }
}

void pglWorldMeshCache::SetFactory(Factory factory) {
    gFactory = factory;
}

pglWorldMesh* pglWorldMeshCache::Find(uint64_t key) const {
    // Takes no lock; Holds and Acquire call it with the mutex held.
    const auto found = meshes.find(key);
    return found != meshes.end() ? found->second.get() : nullptr;
}

bool pglWorldMeshCache::Holds(uint64_t key) {
    const std::lock_guard lock(mutex);
    return Find(key) != nullptr || Find(key | kUnpinnedBit) != nullptr;
}

pglWorldMesh* pglWorldMeshCache::Acquire(uint64_t key, const pglModelData& modelData, bool keep, bool lookupOnly) {
    const std::lock_guard lock(mutex);
    pglWorldMesh* pinned = lookupOnly ? nullptr : Find(key);
    // A pinned mesh that has not started is not returned; an unpinned one of the same model may
    // serve meanwhile.
    if (pinned != nullptr && pinned->started) {
        return pinned;
    }
    if (pglWorldMesh* unpinned = Find(key | kUnpinnedBit)) {
        return unpinned;
    }

    // The extra bit gives the unpinned mesh a key of its own, so both kinds of one model can be in
    // the map.
    const uint64_t chosenKey = keep ? key : key | kUnpinnedBit;
    if (std::unique_ptr<pglWorldMesh> released = pglWorldMeshReleaseQueue::Get()->Take(chosenKey)) {
        pglWorldMesh* mesh = (meshes[chosenKey] = std::move(released)).get();
        // The mesh may have been released before it was built. Requeue leaves it alone if it has
        // started.
        pglWorldMeshBuildQueue::Get()->Requeue(chosenKey, mesh, modelData);
        return mesh;
    }
    // A pinned mesh still waiting to start gives null here, and no second one is made.
    if (lookupOnly || pinned != nullptr || gFactory == nullptr) {
        return nullptr;
    }
    pglWorldMesh* mesh = (meshes[chosenKey] = gFactory(chosenKey, keep)).get();
    pglWorldMeshBuildQueue::Get()->Push(chosenKey, mesh, modelData);
    return mesh;
}

void pglWorldMeshCache::ReleaseAll(bool keepPinned) {
    const std::lock_guard lock(mutex);
    for (auto item = meshes.begin(); item != meshes.end();) {
        if (keepPinned && item->second->keep) {
            ++item;
            continue;
        }
        // Read before the move below, which leaves the map's pointer null.
        const uint64_t key = item->second->key;
        pglWorldMeshReleaseQueue::Get()->Push(key, std::move(item->second));
        item = meshes.erase(item);
    }
}
