/*
 * Runs worker threads that repeat a step until stopped, lets a leader and its workers meet twice
 * per round, and records which thread plays which role. The rendezvous keeps all its state under
 * one mutex, with one condition for the leader and another for the workers.
 */
#include "display/pgl/Thread.h"

#include "display/pgl/CommandBuffer.h"

#include <array>
#include <chrono>

namespace {

/// By pglThreadRole.
std::array<std::atomic<std::thread::id>, 4> gThreadIds;

} // namespace

pglThread::~pglThread() {
    Stop();
}

bool pglThread::Start() {
    // The exchange lets one caller create the thread; assigning to a joinable std::thread would
    // end the process.
    if (!running.exchange(true)) {
        stopRequested = false;
        thread = std::thread(&pglThread::ThreadMain, this);
    }
    return true;
}

void pglThread::Stop() {
    if (!thread.joinable()) {
        return;
    }
    // Set before the wake-up call, so that a step released by it finds the flag and the loop ends.
    // Joining first could wait for ever.
    stopRequested = true;
    OnStopRequested();
    thread.join();
    running = false;
}

void pglThread::ThreadMain() {
    OnThreadStart();
    while (running && !stopRequested) {
        Step();
    }
}

pglThreadSync::pglThreadSync(const char* /*name*/, int32_t expectedCount) : expected(expectedCount) {}

void pglThreadSync::WaitForAll() {
    std::unique_lock lock(mutex);
    arrivedCondition.wait(lock, [this] { return cancelled || arrived >= expected; });
}

void pglThreadSync::Release() {
    const std::lock_guard lock(mutex);
    // Cleared so that the next WaitForAll counts only arrivals for the reset, not those for this
    // release.
    arrived = 0;
    released = true;
    releaseCondition.notify_all();
}

void pglThreadSync::Reset() {
    const std::lock_guard lock(mutex);
    if (released) {
        arrived = 0;
        released = false;
        releaseCondition.notify_all();
    }
}

bool pglThreadSync::ArriveAndWaitForRelease() {
    return ArriveAndWaitUntilReleasedIs(true);
}

bool pglThreadSync::ArriveAndWaitForReset() {
    return ArriveAndWaitUntilReleasedIs(false);
}

bool pglThreadSync::ArriveAndWaitUntilReleasedIs(bool wanted) {
    std::unique_lock lock(mutex);
    ++arrived;
    arrivedCondition.notify_all();
    releaseCondition.wait(lock, [this, wanted] { return cancelled || released == wanted; });
    return !cancelled;
}

void pglThreadSync::Cancel() {
    const std::lock_guard lock(mutex);
    cancelled = true;
    arrivedCondition.notify_all();
    releaseCondition.notify_all();
}

void pglRegisterThread(pglThreadRole role) {
    gThreadIds[static_cast<size_t>(role)] = std::this_thread::get_id();
}

bool pglIsThread(pglThreadRole role) {
    // A role nobody has registered holds the default id, which matches no running thread.
    return gThreadIds[static_cast<size_t>(role)] == std::this_thread::get_id();
}

bool pglIsGLThread() {
    return pglIsThread(pglIsRecording() ? pglThreadRole::GameTick : pglThreadRole::Main);
}

void pglSleepMs(int32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
