/*
 * Checks the threading primitives with real threads wherever blocking matters. Semaphores hold the
 * worker thread at known points, so its states can be tested without relying on timing. Event
 * flags are addressed by ids that one process-wide supply hands out, so the test that uses them
 * all up runs in a child process and reports through its exit code.
 */
#include "platform/Thread.h"

#include "platform/EventFlag.h"
#include "platform/Mutex.h"
#include "platform/Semaphore.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

/// Says that it runs, then waits to be let go; both through semaphores of its own that share only their names.
class HandshakeThread final : public Platform::Thread {
public:
    HandshakeThread() : Thread("A name longer than the kernel takes", Platform::kGameThreadStackSize) {}

private:
    int Run() override {
        Platform::Semaphore("Started", 0).Post();
        Platform::Semaphore("Go", 0).Wait();
        return 42;
    }
};

TEST(PlatformThread, RunsUntilReleasedThroughSemaphoresOfTheSameName) {
    Platform::Semaphore started("Started", 0);
    Platform::Semaphore go("Go", 0);
    HandshakeThread thread;
    EXPECT_FALSE(thread.IsRunning());
    ASSERT_TRUE(thread.Start());
    // The thread has now posted Started and cannot pass Go before the test posts it, so it is
    // certainly running here and a second Start must be refused.
    started.Wait();
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.Start());
    go.Post();
    EXPECT_EQ(thread.Join(), 42);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(PlatformThread, MutexIsRecursiveAndExclusive) {
    Platform::Mutex mutex("Counter");
    int counter = 0;
    const auto count = [&] {
        for (int i = 0; i < 20000; ++i) {
            const Platform::ScopedLock outer(&mutex);
            // The same thread locks again while it holds the lock; a mutex that did not recognise
            // its owner would hang here.
            const Platform::ScopedLock inner(&mutex);
            EXPECT_EQ(mutex.GetOwner(), Platform::GetThreadId());
            ++counter;
        }
    };
    std::thread other(count);
    count();
    other.join();
    EXPECT_EQ(counter, 40000);
}

// Reads the word without changing it, since the pattern covers every bit and kEventFlagAny clears
// nothing.
uint32_t Word(EventFlagId id) {
    uint32_t word = 0;
    EventFlag_Poll(id, ~0u, kEventFlagAny, &word);
    return word;
}

TEST(EventFlag, PollTestsAndClearsByItsMode) {
    struct Case {
        uint32_t pattern, mode;
        int answer;
        uint32_t reported, wordAfter;
    };
    // Each row starts from 6, binary 110. Pattern 3 meets only the bit worth 2, so kEventFlagAll
    // fails. Clearing the pattern leaves 4. A failed poll clears nothing, yet still reports the
    // matching bits.
    const Case cases[] = {
        {3, kEventFlagAny, 0, 2, 6},
        {3, kEventFlagAll, -1, 2, 6},
        {3, kEventFlagClearPattern, 0, 2, 4},
        {3, kEventFlagClearAll, 0, 2, 0},
        {3, kEventFlagAll | kEventFlagClearAll, -1, 2, 6},
        {1, kEventFlagClearAll, -1, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        const EventFlagId id = EventFlag_Create("", 0, 6);
        uint32_t reported = 99;
        EXPECT_EQ(EventFlag_Poll(id, c.pattern, c.mode, &reported), c.answer);
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(Word(id), c.wordAfter);
    }
}

void ExhaustFlagsAndExit() {
    const auto isRefused = [](EventFlagId id) {
        uint32_t result = 99;
        EventFlag_Set(id, 1);
        EventFlag_Clear(id, 0);
        // A refused id leaves the 99 alone, whereas a failed poll on a real flag overwrites it.
        return EventFlag_Poll(id, 1, 0, &result) == -1 && EventFlag_Wait(id, 1, 0, &result) == -1 && result == 99;
    };
    // Id 1 is refused only because no flag has been created yet, so this must come before the
    // loop.
    bool passed = isRefused(0) && isRefused(1) && isRefused(256) && isRefused(kNoEventFlag);
    for (EventFlagId expected = 1; expected <= 255; ++expected) {
        passed = passed && EventFlag_Create("", 0, 0) == expected;
    }
    passed = passed && EventFlag_Create("", 0, 0) == kNoEventFlag && EventFlag_Create("", 0, 0) == kNoEventFlag;
    std::_Exit(passed ? 0 : 1);
}

// Flags are never given back, so this needs a process of its own.
TEST(EventFlag, IdsRunOutAndOthersAreRefused) {
    // This style starts the test binary afresh, so flags made by earlier tests do not shift the
    // ids.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExhaustFlagsAndExit(), testing::ExitedWithCode(0), "");
}

TEST(EventFlagThread, WaitEndsWhenAllBitsAreSetAndClearsOnlyThose) {
    const EventFlagId id = EventFlag_Create("", 0, 8);
    const std::jthread setter([id] {
        // The word goes from 8 to 9 to 11. Only then are both bits of 3 present, and clearing them
        // leaves 8, whichever thread gets ahead.
        EventFlag_Set(id, 1);
        EventFlag_Set(id, 2);
    });
    uint32_t reported = 0;
    EXPECT_EQ(EventFlag_Wait(id, 3, kEventFlagAll | kEventFlagClearPattern, &reported), kEventFlagSatisfied);
    EXPECT_EQ(reported, 3);
    EXPECT_EQ(Word(id), 8);
}

} // namespace
