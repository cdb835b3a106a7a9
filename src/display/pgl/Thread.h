#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

using pglMutex = std::mutex;

/// A worker that repeats its step until it is stopped. A derived class calls Stop in its own destructor.
class pglThread {
public:
    virtual ~pglThread();

    /// A second call does nothing.
    bool Start();
    /// Lets the current step finish and joins the thread.
    void Stop();

protected:
    virtual void OnThreadStart() {}
    virtual int Step() = 0;
    /// Called on the stopping thread: wakes a step that would wait for ever.
    virtual void OnStopRequested() {}

private:
    void ThreadMain();

    std::atomic<bool> running = false;
    std::atomic<bool> stopRequested = false;
    std::thread thread;
};

/// A rendezvous of a leader with `expected` threads. One round: WaitForAll, Release, WaitForAll, Reset.
class pglThreadSync {
public:
    pglThreadSync(const char* name, int32_t expectedCount);

    void WaitForAll();
    void Release();
    /// Does nothing unless released.
    void Reset();

    /// Both answer false when the rendezvous has been cancelled.
    bool ArriveAndWaitForRelease();
    bool ArriveAndWaitForReset();

    /// Ends every wait, now and later, so that the threads can be joined.
    void Cancel();

private:
    bool ArriveAndWaitUntilReleasedIs(bool wanted);

    int32_t expected = 0;
    pglMutex mutex;
    std::condition_variable arrivedCondition;
    std::condition_variable releaseCondition;
    bool released = false;
    bool cancelled = false;
    int32_t arrived = 0;
};

enum class pglThreadRole : uint8_t { Main = 0, GameTick = 1, TextureLoader = 2, Streamer = 3 };

/// Enters the calling thread in the identity registry.
void pglRegisterThread(pglThreadRole role);
bool pglIsThread(pglThreadRole role);

/// Whether the caller may use the display library: the game-tick thread while recording, else the main thread.
bool pglIsGLThread();

void pglSleepMs(int32_t milliseconds);
