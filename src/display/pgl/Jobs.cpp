/*
 * Owns the GL layer's queues and workers through one heap object and drives them from the main
 * thread. Workers fill the queues with buffers and texture files that are ready for GL; the pump
 * uploads those first and deletes old GL objects when no uploads are left. The release queues age
 * in separate frame steps. A flush pumps until the waiting work is gone, while a wait merely
 * sleeps until the workers have run dry. Outside start-up and shut-down these functions find no
 * layer and return at once.
 */
#include "display/pgl/Jobs.h"

#include "display/Texture.h"
#include "display/pgl/BufferQueues.h"
#include "display/pgl/CommandBuffer.h"
#include "display/pgl/StreamerQueues.h"
#include "display/pgl/TextureLoader.h"
#include "display/pgl/TextureManager.h"
#include "display/pgl/WorldMeshCache.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

pglBudgets gPglBudgets;

namespace {

constexpr int32_t kVertexArrayReleaseBudget = 6;

/// Members are destroyed from the last to the first, and each may still hand work to those above it.
struct Layer {
    pglVertexArrayNamePool vertexArrayNames;
    pglVertexArrayReleaseQueue vertexArrayReleases;
    pglBufferReleaseQueue bufferReleases;
    pglBufferUploadQueue bufferUploads;
    pglTextureReleaseQueue textureReleases;
    pglTextureManager textureManager;
    pglNamedTextureMap namedTextures;
    pglMeshSetReleaseQueue meshSetReleases;
    pglGeometryReleaseQueue geometryReleases;
    pglGeometryBuildQueue geometryBuilds;
    pglWorldMeshReleaseQueue worldMeshReleases;
    pglWorldMeshBuildQueue worldMeshBuilds;
    pglWorldMeshCache worldMeshes;
    pglTextureLoader textureLoader;
    pglStreamer streamer;

    bool HasBuilds() { return worldMeshBuilds.HasWork() || geometryBuilds.HasWork(); }
    // Mesh sets and geometries count only once idle, so one that a build still needs does not keep
    // pglWaitForWorkers waiting.
    bool HasDestructions() {
        return worldMeshReleases.HasWork() || meshSetReleases.HasWork() || geometryReleases.HasWork();
    }
};

/// Only pglShutDown destroys it: at exit the context and the scene that it would call are gone.
Layer* gLayer = nullptr;
pglThread* gTickThread = nullptr;
// Atomic because the workers read it through pglIsFlushInProgress to choose their pauses.
std::atomic<bool> gFlushInProgress = false;

// Calls `doOne` until it reports no work or the budget is spent. A budget of 0 or less counts as
// 1; with a budget of 4 and two jobs waiting, the third call returns false and the result is 2.
template <typename Queue>
int Serve(Queue& queue, bool (Queue::*doOne)(), int32_t budget) {
    int done = 0;
    while (done < std::max(budget, 1) && (queue.*doOne)()) {
        ++done;
    }
    return done;
}

void SetFlushInProgress(bool inProgress) {
    gFlushInProgress = inProgress;
    pglCommandBuffer::Get().SetFlushActive(inProgress);
}

/// Does nothing after pglShutDown.
void StopWorkers() {
    if (gLayer != nullptr) {
        gLayer->streamer.Stop();
        gLayer->textureLoader.Stop();
    }
}

} // namespace

void pglSetTickThread(pglThread* thread) {
    gTickThread = thread;
}

void pglStartUp() {
    if (gLayer != nullptr) {
        return;
    }
    pglRegisterThread(pglThreadRole::Main);
    gLayer = new Layer;
    gLayer->textureLoader.Start();
    gLayer->streamer.Start();
    if (gTickThread != nullptr) {
        gTickThread->Start();
    }
    // Even an exit that skips the shut-down must not pull the game's tables from under the workers.
    std::atexit(StopWorkers);
}

void pglShutDown() {
    if (gLayer == nullptr) {
        return;
    }
    pglCommandBuffer::Get().StopRecording();
    if (gTickThread != nullptr) {
        gTickThread->Stop();
    }
    // The DestroyAll calls below skip the idle test, so no build may still be running when they
    // start.
    StopWorkers();
    // Destroying one of these may release another.
    while (gLayer->meshSetReleases.DestroyAll() || gLayer->geometryReleases.DestroyAll()) {
    }
    // The pointer is null before the members are destroyed, so a call back into these functions
    // from a destructor returns early.
    delete std::exchange(gLayer, nullptr);
    Display::FlushTextureDeleteList();
}

// Releases get a turn only in a pump that found nothing to upload. With the default budgets and 20
// buffer uploads waiting, the first pump does 16, the second 4, and the third moves on to
// textures.
int pglPumpJobs() {
    if (gLayer == nullptr) {
        return 0;
    }
    const pglBudgets& budgets = gPglBudgets;
    if (const int done = Serve(gLayer->bufferUploads, &pglBufferUploadQueue::UploadOne, budgets.uploadBudget)) {
        return done;
    }
    if (const int done = Serve(gLayer->textureLoader, &pglTextureLoader::UploadOne, budgets.textureUploadBudget)) {
        return done;
    }
    int done = Serve(gLayer->textureReleases, &pglTextureReleaseQueue::ReleaseOne, budgets.textureReleaseBudget);
    done += Serve(gLayer->bufferReleases, &pglBufferReleaseQueue::ReleaseOne, budgets.bufferReleaseBudget);
    done += Serve(gLayer->vertexArrayReleases, &pglVertexArrayReleaseQueue::ReleaseOne, kVertexArrayReleaseBudget);
    return done;
}

bool pglPumpJobsIfIdle() {
    return !pglIsRecording() && pglPumpJobs() > 0;
}

void pglStepReleaseQueues() {
    if (gLayer != nullptr) {
        gLayer->vertexArrayReleases.CountDown();
        gLayer->bufferReleases.CountDown();
        gLayer->textureReleases.CountDown();
    }
}

void pglEndFrame() {
    if (gLayer != nullptr) {
        gLayer->worldMeshReleases.CountDown();
    }
}

void pglFlushAllJobs() {
    if (gLayer == nullptr) {
        return;
    }
    SetFlushInProgress(true);
    // Every pass counts as a frame for the delayed releases, which would otherwise stand still
    // while the loop holds the main thread.
    while (gLayer->HasBuilds() || gLayer->bufferUploads.HasWork() || gLayer->textureManager.PendingCount() > 0) {
        pglEndFrame();
        pglStepReleaseQueues();
        if (!pglPumpJobsIfIdle()) {
            pglSleepMs(1);
        }
    }
    SetFlushInProgress(false);
}

bool pglIsFlushInProgress() {
    return gFlushInProgress;
}

void pglWaitForWorkers() {
    if (gLayer == nullptr) {
        return;
    }
    // The raised flag shortens the workers' pauses. The command buffer is not told, unlike in a
    // flush, and the old value is put back so that a wait inside a flush does not end it.
    const bool wasFlushing = gFlushInProgress.exchange(true);
    while (gLayer->HasBuilds() || gLayer->HasDestructions() || gLayer->textureLoader.CanMakeProgress()) {
        pglSleepMs(1);
    }
    gFlushInProgress = wasFlushing;
}
