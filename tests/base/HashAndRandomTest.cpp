/*
 * Pins the string hashes and the random generator to known numbers, so that a change to either
 * algorithm shows at once.
 */
#include "base/Hash.h"
#include "base/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(Hash, MatchesThePublishedCheckValues) {
    EXPECT_EQ(HashOneAtATime("a"), 0xCA2E9442u);
    EXPECT_EQ(HashOneAtATime("The quick brown fox jumps over the lazy dog"), 0x519E91F5u);
    // The result is the CRC register before the usual final inversion, hence the complement. That
    // is also why Crc32_Update can carry on from it directly.
    EXPECT_EQ(Crc32_String("123456789"), ~0xCBF43926u);
    EXPECT_EQ(Crc32_Update(Crc32_String("1234"), "56789", 5), ~0xCBF43926u);
}

TEST(Hash, NameKeysIgnoreTheCaseOfLettersOnly) {
    EXPECT_EQ(NameKeyUpperCrc("lampPost_1\xE9"), Crc32_String("LAMPPOST_1\xE9"));
    EXPECT_EQ(NameKeyUpperCrc(""), 0xFFFFFFFFu);
    EXPECT_EQ(Crc32_String(""), 0u);
}

TEST(Random, TheGameSeedGivesItsFixedSequenceEveryTime) {
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(cMersenneTwister::Seed(kGameRandomSeed), -1804787680);
        EXPECT_EQ(Random_Next(), 139976115);
        EXPECT_EQ(Random_Next(), 1083971340);
        EXPECT_FLOAT_EQ(Random_Float(), 1202533879.0f / 2147483648.0f);
    }
}

TEST(Random, FollowsTheMinimalStandardGenerator) {
    // Despite the class name, the sequence is x * 16807 mod (2^31 - 1).
    cMersenneTwister::Seed(1);
    int64_t state = Random_Next();
    for (int i = 0; i < 10000; ++i) {
        // The product needs about 45 bits, so the state is held in 64.
        state = state * 16807 % 2147483647;
        ASSERT_EQ(Random_Next(), state);
    }
}

} // namespace
