/*
 * Checks what assertions, plain prints and the memory query write to standard error, by capturing
 * the stream around the calls and comparing the text. A failed assertion yields false and
 * execution goes on, so with the fake platform the stop shows only as a count on its debug object.
 * Without a platform the same calls still write, and nothing stops.
 */
#include "tavira/hal/common/Debug.h"

#include "support/FakeHalPlatform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string lineOf(int line) {
    return " on line " + std::to_string(line) + "\n in file " + __FILE__ + "\n";
}

TEST(DebugOutput, AssertionsWriteTheirLinesThenStop) {
    FakeHalPlatform platform;
    testing::internal::CaptureStderr();
    const int index = -1;
    // An assertion prints the line it stands on, so each number is taken directly above its
    // assertion; anything put between the two breaks the expected text.
    const int plainLine = __LINE__ + 1;
    const bool plain = HAL_ASSERT(index != -1);
    const int messageLine = __LINE__ + 1;
    const bool withMessage = HAL_ASSERT_MSG(index >= 0, "Resource index out of bounds (index %d out of %d)", index, 3);
    EXPECT_TRUE(HAL_ASSERT(index == -1));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Assert index != -1 failed\n" + lineOf(plainLine) + "Assert index >= 0 failed\n" +
                  "Resource index out of bounds (index -1 out of 3)\n" + lineOf(messageLine));
    EXPECT_FALSE(plain);
    EXPECT_FALSE(withMessage);
    EXPECT_EQ(platform.debug->aborts, 2);
}

TEST(DebugOutput, PrintStringIsLiteralAndNoDebugObjectMeansNoStop) {
    testing::internal::CaptureStderr();
    hal::debugPrintString("100%d done");
    EXPECT_FALSE(HAL_ASSERT(false));
    hal::debugBreak();
    EXPECT_EQ(hal::getTotalMemory(), 0u);
    const std::string log = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 matches only at the start, so the line and file that
    // follow need not be spelled out.
    EXPECT_EQ(log.rfind("100%d done\nAssert false failed\n", 0), 0u) << log;
}

} // namespace

#include <fstream>

namespace {

TEST(DebugMemory, TheTotalIsTheMachinesWholeMemoryInSixtyFourBits) {
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    uint64_t kibibytes = 0;
    meminfo >> label >> kibibytes;
    ASSERT_EQ(label, "MemTotal:");
    uint64_t used = 0, free = 0, total = 0;
    testing::internal::CaptureStderr();
    iosDebugImpl::getMemoryInfo(used, free, total);
    const std::string log = testing::internal::GetCapturedStderr();
    // The system counts in kibibytes and the query in bytes: 16384 there must come back as
    // 16777216.
    EXPECT_EQ(total, kibibytes * 1024);
    EXPECT_EQ(used + free, total);
    EXPECT_EQ(log, "used: " + std::to_string(used) + " free: " + std::to_string(free) +
                       " total: " + std::to_string(total) + "\n");
}

} // namespace
