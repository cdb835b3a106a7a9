/*
 * Lets threads wait for bits that other threads set, with ids as handles into a fixed table.
 * Creating a flag publishes its pointer in the table, and the other operations look it up without
 * a global lock, then take that flag's own mutex for all work on its word. Polling and waiting
 * share one test, which also does the clearing, so testing and consuming bits is a single step.
 */
#include "platform/EventFlag.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/Mutex.h"

namespace {

// The table has one entry more than this; entry 0 stays null because ids start at 1.
constexpr EventFlagId kLastEventFlag = 255;

struct EventFlag {
    cMutex mutex;
    // The `_any` variant, since the plain condition variable works only with a lock on std::mutex.
    std::condition_variable_any bitsSet;
    uint32_t word = 0;
};

// Flags are never freed: a worker may still wait on one while static objects are destroyed.
std::array<std::atomic<EventFlag*>, kLastEventFlag + 1> gFlags = {};
// Goes on counting after the ids run out; 64 bits keep it from wrapping round to an id already
// issued.
std::atomic<int64_t> gCreateCount = 0;

EventFlag* Find(EventFlagId id) {
    return id >= 0 && id <= kLastEventFlag ? gFlags[static_cast<size_t>(id)].load() : nullptr;
}

/// Call with the flag's mutex held.
bool TestAndClear(EventFlag& flag, uint32_t pattern, uint32_t mode, uint32_t* result) {
    const uint32_t bits = flag.word & pattern;
    // Stored before any clearing, so the caller sees the bits it consumed.
    if (result != nullptr) {
        *result = bits;
    }
    // With word 0110 and pattern 0011 the bits are 0010: enough for any, not for all. An empty
    // pattern always satisfies all and never any, so waiting for any bit of it would not end.
    const bool satisfied = (mode & kEventFlagAll) != 0 ? bits == pattern : bits != 0;
    if (satisfied && (mode & kEventFlagClearPattern) != 0) {
        flag.word &= ~pattern;
    }
    if (satisfied && (mode & kEventFlagClearAll) != 0) {
        flag.word = 0;
    }
    return satisfied;
}

} // namespace

EventFlagId EventFlag_Create(const char*, uint32_t, uint32_t initialBits) {
    const int64_t id = ++gCreateCount;
    if (id > kLastEventFlag) {
        return kNoEventFlag;
    }
    auto* flag = new EventFlag;
    flag->word = initialBits;
    // Stored last, so a thread that finds the pointer also sees the initial bits.
    gFlags[static_cast<size_t>(id)] = flag;
    return static_cast<EventFlagId>(id);
}

void EventFlag_Set(EventFlagId id, uint32_t bits) {
    if (EventFlag* flag = Find(id)) {
        const std::lock_guard lock(flag->mutex);
        flag->word |= bits;
        // Wakes every waiter, as each may want a different pattern; those still unsatisfied go
        // back to sleep.
        flag->bitsSet.notify_all();
    }
}

void EventFlag_Clear(EventFlagId id, uint32_t mask) {
    if (EventFlag* flag = Find(id)) {
        const std::lock_guard lock(flag->mutex);
        // No notification is needed: removing bits cannot satisfy a waiter.
        flag->word &= mask;
    }
}

int EventFlag_Poll(EventFlagId id, uint32_t pattern, uint32_t mode, uint32_t* result) {
    EventFlag* flag = Find(id);
    if (flag == nullptr) {
        return kEventFlagNotSatisfied;
    }
    const std::lock_guard lock(flag->mutex);
    return TestAndClear(*flag, pattern, mode, result) ? kEventFlagSatisfied : kEventFlagNotSatisfied;
}

int EventFlag_Wait(EventFlagId id, uint32_t pattern, uint32_t mode, uint32_t* result) {
    EventFlag* flag = Find(id);
    if (flag == nullptr) {
        return kEventFlagNotSatisfied;
    }
    std::unique_lock lock(flag->mutex);
    // The test runs with the mutex held, before sleeping and after each wake-up, so bits set
    // before the call are not missed. `result` is rewritten each time and ends up with the bits of
    // the test that succeeded.
    flag->bitsSet.wait(lock, [&] { return TestAndClear(*flag, pattern, mode, result); });
    return kEventFlagSatisfied;
}
