#pragma once

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Platform {

constexpr size_t kDefaultStackSize = 0;          ///< Whatever the system gives a thread.
constexpr size_t kGameThreadStackSize = 0x20000; ///< Bytes; the stream and loading threads.

/// Base of the game's threads. The owner makes `Run` return and calls `Join` before the derived
/// object is destroyed.
class Thread {
public:
    /// The name is not copied. Nothing runs until `Start`.
    Thread(const char* threadName, size_t stackBytes) : name(threadName), stackSize(stackBytes) {}
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    virtual ~Thread();

    /// False when the system refuses, or when an earlier start has not been joined.
    bool Start();
    /// Waits for `Run` to return and gives its result; returns at once when nothing was started.
    int Join();

    /// True while `Run` executes.
    bool IsRunning() const { return running; }

protected:
    virtual int Run() = 0;

private:
    static void* Trampoline(void* self);

    const char* name = "";
    size_t stackSize = kDefaultStackSize;
    pthread_t handle = {};
    bool joinable = false; ///< Started and not yet joined.
    std::atomic<bool> running = false;
    int exitValue = 0;
};

/// Never 0.
uint64_t GetThreadId();
/// The id of whoever asked first, which `Initialise` makes the main thread.
uint64_t GetMainThreadId();

} // namespace Platform
