#pragma once

// The life cycle and the per-frame steps of the GL layer.

#include <atomic>
#include <cstdint>

class pglThread;

/// Limits on the work of one pump; the device's detail level sets them. One job always gets through.
struct pglBudgets {
    int32_t uploadBudget = 16; ///< Buffer uploads.
    int32_t textureUploadBudget = 4;
    int32_t bufferReleaseBudget = 16;
    int32_t textureReleaseBudget = 2;
    std::atomic<int32_t> textureJobSlots = 4; ///< Files that the texture loader may hold ready at once.
    int32_t textureMipSkip = 0;               ///< Top levels of mipmapped PVR files that are left out, 0 to 2.
};

extern pglBudgets gPglBudgets;

/// Frame steps that a released GL object waits before it may be deleted.
constexpr int32_t kReleaseDelayFrames = 2;

/// The host's game-tick thread, which pglStartUp starts last and pglShutDown stops first.
void pglSetTickThread(pglThread* thread);

/// Creates the queues and starts the workers. Call on the thread that owns the context, after the extension scan.
void pglStartUp();
/// Joins the workers and frees everything queued. The context must still be current.
void pglShutDown();

/// Does a bounded amount of queued GL work and returns the number of jobs done. Main thread.
int pglPumpJobs();
/// True when recording is off and the pump found work.
bool pglPumpJobsIfIdle();

/// Ages the delayed releases of vertex arrays, buffers and textures. Once a frame, after the pump.
void pglStepReleaseQueues();
/// Ages the delayed releases of world meshes. At the end of each rendered frame.
void pglEndFrame();

/// Blocks until no build, buffer upload or texture request is left waiting.
void pglFlushAllJobs();
bool pglIsFlushInProgress();

/// Blocks until the workers can do no more without the main thread. Called between frames, it makes runs repeatable.
void pglWaitForWorkers();
