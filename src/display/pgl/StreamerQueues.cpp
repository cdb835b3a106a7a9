/*
 * Holds the scene's build and destruction jobs and runs them on the streamer thread, one job per
 * queue and pass. Builds are taken strictly in order, whereas a destruction waits until its object
 * reports itself idle. Shut-down empties the release queues through DestroyAll instead, after the
 * thread has stopped.
 */
#include "display/pgl/StreamerQueues.h"

#include "display/pgl/Jobs.h"
#include "display/pgl/WorldMeshCache.h"

#include <algorithm>

void pglGeometryBuildQueue::Push(std::function<void()> build) {
    const std::lock_guard lock(mutex);
    builds.push_back(std::move(build));
}

bool pglGeometryBuildQueue::HasWork() {
    const std::lock_guard lock(mutex);
    return !builds.empty();
}

void pglGeometryBuildQueue::Step() {
    // The lock covers the build, so an empty queue means that nothing is being built.
    const std::lock_guard lock(mutex);
    if (!builds.empty()) {
        builds.front()();
        builds.pop_front();
    }
}

void pglIdleReleaseQueue::Push(std::function<bool()> isIdle, std::function<void()> destroy) {
    const std::lock_guard lock(mutex);
    entries.push_back({std::move(isIdle), std::move(destroy)});
}

// Call with the mutex held. Busy entries are passed over, so they do not hold up idle ones behind
// them.
std::list<pglIdleReleaseQueue::Entry>::iterator pglIdleReleaseQueue::FindIdle() {
    return std::find_if(entries.begin(), entries.end(), [](const Entry& entry) { return entry.isIdle(); });
}

bool pglIdleReleaseQueue::HasWork() {
    const std::lock_guard lock(mutex);
    return FindIdle() != entries.end();
}

void pglIdleReleaseQueue::Step() {
    const std::lock_guard lock(mutex);
    if (const auto idle = FindIdle(); idle != entries.end()) {
        idle->destroy();
        entries.erase(idle);
    }
}

bool pglIdleReleaseQueue::DestroyAll() {
    std::list<Entry> all;
    {
        const std::lock_guard lock(mutex);
        // Moving the entries out lets `destroy` run without the lock. Whatever it releases lands
        // in the emptied list, which is why the caller repeats until nothing is found.
        all.swap(entries);
    }
    for (const Entry& entry : all) {
        entry.destroy();
    }
    return !all.empty();
}

// Builds come before releases: a build that lowers a pending count can make its object idle in
// time for the same pass.
void pglStreamer::ServeQueues() {
    pglWorldMeshBuildQueue::Get()->Step();
    pglGeometryBuildQueue::Get()->Step();
    pglWorldMeshReleaseQueue::Get()->Step();
    pglMeshSetReleaseQueue::Get()->Step();
    pglGeometryReleaseQueue::Get()->Step();
}

void pglStreamer::OnThreadStart() {
    pglRegisterThread(pglThreadRole::Streamer);
}

int pglStreamer::Step() {
    ServeQueues();
    if (pglIsFlushInProgress()) {
        // The mutexes are not fair: give the flushing thread its turn.
        std::this_thread::yield();
    } else {
        pglSleepMs(1);
    }
    return 1;
}
