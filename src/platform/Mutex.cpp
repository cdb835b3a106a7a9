/*
 * Wraps the standard mutexes, adding names and, for the recursive one, a record of the owner.
 */
#include "platform/Mutex.h"

#include "base/StringUtil.h"
#include "platform/Thread.h"

namespace Platform {

void Mutex::Lock() {
    mutex.lock();
    owner.store(GetThreadId(), std::memory_order_relaxed);
}

void Mutex::Unlock() {
    // Cleared while the lock is still held; afterwards it could erase the id the next owner has
    // just stored.
    owner.store(0, std::memory_order_relaxed);
    mutex.unlock();
}

ScopedLock::ScopedLock(Mutex* mutexToHold) : mutex(mutexToHold) {
    if (mutex != nullptr) {
        mutex->Lock();
    }
}

ScopedLock::~ScopedLock() {
    if (mutex != nullptr) {
        mutex->Unlock();
    }
}

} // namespace Platform

cMutex::cMutex(const char* mutexName) {
    CopyString(name, mutexName);
}
