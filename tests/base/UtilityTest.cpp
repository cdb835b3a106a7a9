/*
 * Covers the small shared services: memory, strings, logging, flag sets and singletons. The memory
 * tests rely on blocks being reused, and the singleton tests on a registry that outlives a single
 * test, so the latter begin by destroying what earlier tests may have left. The string and log
 * tests fix how malformed or overlong input is treated, which the callers of these helpers can
 * then count on.
 */
#include "base/DeviceManager.h"
#include "base/FlagSet.h"
#include "base/MemoryManager.h"
#include "base/ScratchBuffer.h"
#include "base/String.h"
#include "base/StringUtil.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

using testing::Each;
using testing::ElementsAre;

/// Dirties a block and frees it, so that the next one of its size is likely to be the same memory.
void ExpectClearedBlocks(void* (*allocate)(size_t), void (*release)(void*)) {
    constexpr size_t kSize = 200;
    // The first round may get fresh memory that is zero anyway; the later ones are likely to meet
    // the 0xAB bytes left behind.
    for (int round = 0; round < 4; ++round) {
        auto* block = static_cast<uint8_t*>(allocate(kSize));
        // The parentheses matter: with braces this would be a vector of two pointers.
        EXPECT_THAT(std::vector(block, block + kSize), Each(0));
        std::memset(block, 0xAB, kSize);
        release(block);
    }
}

TEST(Memory, EveryBlockComesCleared) {
    using base::cMainMemoryManager;
    // These lambdas capture nothing, so they convert to the plain function pointers the helper
    // takes.
    const auto release = [](void* block) { cMainMemoryManager::Instance().Free(block); };
    ExpectClearedBlocks([](size_t size) { return cMainMemoryManager::Instance().Allocate(size); }, release);
    ExpectClearedBlocks([](size_t size) { return cMainMemoryManager::Instance().AllocateAligned(size, 64); }, release);
#if HALDEN_CLEARING_OPERATOR_NEW
    ExpectClearedBlocks(operator new, operator delete);
    ExpectClearedBlocks(operator new[], operator delete[]);
#endif
}

TEST(Memory, AnImpossibleRequestStopsTheProcess) {
    // Cut to 32 bits, this would be a request for 16 bytes. The second message is the sanitizers'.
    constexpr size_t kHuge = (size_t{1} << 62) + 16;
    // The request runs in a child process, so its death does not end the test run.
    EXPECT_DEATH(base::cMainMemoryManager::Instance().Allocate(kHuge), "Out of memory|allocation size");
}

TEST(Memory, AScratchBufferOnlyGrows) {
    cScratchBuffer buffer;
    buffer.Reserve(0);
    // Reserving nothing allocates nothing.
    EXPECT_EQ(buffer.GetData(), nullptr);
    buffer.Reserve(100);
    const uint8_t* block = buffer.GetData();
    buffer.Reserve(50);
    EXPECT_EQ(buffer.GetData(), block);
    buffer.Reserve(101);
    // Growth is to the exact size asked for. A pointer from GetData can be relied on only until a
    // larger Reserve.
    EXPECT_EQ(buffer.GetCapacity(), 101u);
}

TEST(Strings, AnOwnedStringGrowsAcrossItsBufferSteps) {
    base::cStringT<char> text("");
    // Empty strings point at one shared terminator instead of owning a buffer.
    EXPECT_EQ(text.GetText(), &base::cStringT<char>::msEmptyString);
    std::string expected;
    for (char character = '0'; character <= 'z'; ++character) {
        // The copy is taken before the append and must keep the old text, whether or not the two
        // share a buffer.
        const base::cStringT<char> before = text;
        text.Append({&character, 1});
        ASSERT_EQ(before.GetView(), expected);
        expected += character;
        ASSERT_STREQ(text.GetText(), expected.c_str());
    }
}

TEST(Strings, CopiesAreBoundedAndFieldsSplit) {
    char name[4];
    // Four chars hold three letters and the terminator. The result is false because text was cut,
    // yet the buffer is still a valid string.
    EXPECT_FALSE(CopyString(name, "harbour"));
    EXPECT_STREQ(name, "har");
    EXPECT_TRUE(CopyString(name, "bay"));
    // Commas, blanks and line ends all separate, and a run of them counts as one, so the empty
    // field between 2 and 3 disappears.
    EXPECT_THAT(SplitFields(" van,1 ,\t2,,3\r"), ElementsAre("van", "1", "2", "3"));
    EXPECT_TRUE(EndsWithIgnoreCase(Trim(" Quay.IDE\r\n"), ".ide"));
    // The text is shorter than the prefix, which must give false and not a match on the part that
    // is there.
    EXPECT_FALSE(StartsWithIgnoreCase("en", "END"));
}

TEST(Strings, NumbersAreReadFromTheStartOfAField) {
    // Reading stops at the first character that does not fit, here the point, and the rest is
    // ignored.
    EXPECT_EQ(ParseInt("-12.5"), -12);
    EXPECT_EQ(ParseHex("0X4fff"), 0x4FFFu);
    EXPECT_EQ(ParseFloat("+.5f"), 0.5f);
    // Nothing to read, a letter first, a number beyond 32 bits and a NaN all count as no value.
    EXPECT_FALSE(ParseInt("") || ParseInt("x1") || ParseInt("99999999999") || ParseFloat("nan"));
}

TEST(Log, AMessageIsOneLineWhateverItQuotes) {
    LogCapture log;
    LogError("%s: bad record %d\n", "a\nb\x1B", 3);
    // The newline and the escape character each become a blank, which explains the one before the
    // colon. The newline ending the format is dropped.
    EXPECT_THAT(log.lines, ElementsAre("a b : bad record 3"));
}

TEST(FlagSet, FlagsInDifferentWordsAreIndependent) {
    enum class Flag : uint8_t { First = 0, EndOfWord = 63, NextWord = 64, Last = 129 };
    // 130 flags take three 64-bit words. Flag 129 is bit 129 - 128 = 1 of the third word, so that
    // word reads 2.
    FlagSet<Flag, 130> flags{Flag::EndOfWord, Flag::NextWord};
    EXPECT_FALSE(flags.TestAny({Flag::First, Flag::Last}));
    flags.Toggle(Flag::Last);
    flags.Set(Flag::NextWord, false);
    EXPECT_TRUE(flags.TestAll({Flag::EndOfWord, Flag::Last}));
    EXPECT_EQ(flags.Raw(0), uint64_t{1} << 63);
    EXPECT_EQ(flags.Raw(1), 0u);
    EXPECT_EQ(flags.Raw(2), 2u);
}

TEST(Singleton, IsListedOnceNewestFirstAndCanBeDestroyed) {
    struct Later : base::cSingleton<Later> {};
    base::cSingletonBase::DestroyAll();
    cDeviceManager& devices = cDeviceManager::Instance();
    Later::Instance();
    // Asking again returns the same object and must not list it a second time.
    EXPECT_EQ(&cDeviceManager::Instance(), &devices);

    const auto& registry = base::cSingletonBase::GetRegistry();
    EXPECT_EQ(registry.first, Later::mspInstance);
    EXPECT_EQ(registry.first->next, &devices);
    EXPECT_EQ(registry.last, &devices);

    cDeviceManager::DestroyInstance();
    // The manager was the tail of the list, so removing it has to move last back to the remaining
    // entry.
    EXPECT_EQ(registry.last, Later::mspInstance);
    base::cSingletonBase::DestroyAll();
    EXPECT_EQ(Later::mspInstance, nullptr);
}

// A reset clears what a disconnected device last held and leaves a connected one alone; a new manager's device is
// disconnected and blank.
TEST(Singleton, TheDeviceManagerResetsOnlyADisconnectedDevice) {
    // Makes the next Instance call build a new manager, whatever state an earlier test left.
    cDeviceManager::DestroyInstance();
    cDeviceManager& devices = cDeviceManager::Instance();
    InputDevice& device = devices.GetDevice();
    EXPECT_FALSE(device.connected);
    EXPECT_EQ(device.userValue, 0);
    EXPECT_FALSE(devices.ResetDevice());
    EXPECT_EQ(device.state.leftStick, CVector2D());
    EXPECT_TRUE(device.state.buttons.None());

    for (const bool connected : {false, true}) {
        device.connected = connected;
        device.state.leftStick = {0.5f, -0.25f};
        device.state.rightStick = {-1.0f, 1.0f};
        device.state.buttons.Set(DeviceButton::Start);
        // The return value tells whether the device is connected, not whether something was
        // cleared.
        EXPECT_EQ(devices.ResetDevice(), connected);
        EXPECT_EQ(device.state.leftStick, connected ? CVector2D(0.5f, -0.25f) : CVector2D()) << connected;
        EXPECT_EQ(device.state.rightStick, connected ? CVector2D(-1.0f, 1.0f) : CVector2D()) << connected;
        EXPECT_EQ(device.state.buttons.Test(DeviceButton::Start), connected) << connected;
    }
    // The loop ends with a connected device holding input. The manager lives on after this test,
    // so it is blanked for the next user.
    device.connected = false;
    devices.ResetDevice();
}

} // namespace
