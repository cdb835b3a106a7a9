#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Platform {

/// A recursive mutex. Its name and owner are there for the debugger.
class Mutex {
public:
    /// The name is not copied.
    explicit Mutex(const char* mutexName) : name(mutexName) {}

    void Lock();
    void Unlock();

    const char* GetName() const { return name; }
    /// The thread that locked it last; 0 after any unlock.
    uint64_t GetOwner() const { return owner.load(std::memory_order_relaxed); }

private:
    const char* name = "";
    std::recursive_mutex mutex;
    std::atomic<uint64_t> owner = 0;
};

/// Holds a mutex for its own lifetime; null locks nothing.
class ScopedLock {
public:
    explicit ScopedLock(Mutex* mutexToHold);
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    ~ScopedLock();

private:
    Mutex* mutex = nullptr;
};

} // namespace Platform

/// The game core's mutex: named and not recursive. It works with the standard lock guards.
class cMutex {
public:
    /// The first 15 characters of the name are copied.
    explicit cMutex(const char* mutexName = "");

    void Lock() { mutex.lock(); }
    void Unlock() { mutex.unlock(); }
    void lock() { Lock(); }
    void unlock() { Unlock(); }

    const char* GetName() const { return name; }

private:
    std::mutex mutex;
    char name[16] = {};
};
