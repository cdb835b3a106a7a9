/*
 * Decodes hand-made PVRTC blocks and compares single pixels. Decode writes each block as a
 * modulation word and a colour word, with the same modulation in all of them, and runs
 * DecompressPvrtc on an image eight rows high. Where the blocks also share their colours, blending
 * with neighbours changes nothing and the modulation can be checked alone.
 */
#include "display/gl/Pvrtc.h"

#include "base/ByteWriter.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Rgba = std::array<uint8_t, 4>;

constexpr uint32_t kRedToBlue = 0x801F'FC00; ///< Colour B opaque blue, colour A opaque red.
constexpr uint32_t kBlackToBlack = 0x8000'8000;
// Colour A is white with the lowest bit left clear, because that bit selects the alternate mode.
constexpr uint32_t kWhiteToBlack = 0x8000'FFFE;
constexpr uint32_t kAlternateMode = 1;

Rgba Decode(const std::vector<uint32_t>& colours, uint32_t modulation, bool twoBit, uint32_t width, uint32_t x,
            uint32_t y) {
    ByteWriter data;
    for (const uint32_t blockColours : colours) {
        data.WriteU32(modulation);
        data.WriteU32(blockColours);
    }
    std::vector<uint8_t> rgba(width * 8 * 4);
    EXPECT_TRUE(DecompressPvrtc(data.Bytes(), twoBit, width, 8, rgba));
    const uint8_t* pixel = &rgba[(y * width + x) * 4];
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

TEST(Pvrtc, ModulationBlendsTheTwoColours) {
    // 0xE4 is 11 10 01 00 in binary, so pixels 0 to 3 of a row get codes 0 to 3. Code 1 keeps 5/8
    // of the red: 255 x 5/8 = 159.
    const struct {
        const char* what;
        bool twoBit;
        uint32_t colours;
        uint32_t modulation;
        uint32_t x;
        Rgba expected;
    } cases[] = {
        {"code 0", false, kRedToBlue, 0xE4, 0, {255, 0, 0, 255}},
        {"code 1 is 3/8", false, kRedToBlue, 0xE4, 1, {159, 0, 95, 255}},
        {"code 2 is 5/8", false, kRedToBlue, 0xE4, 2, {95, 0, 159, 255}},
        {"code 3", false, kRedToBlue, 0xE4, 3, {0, 0, 255, 255}},
        {"half way", false, kRedToBlue | kAlternateMode, 0xE4, 1, {127, 0, 127, 255}},
        {"punched through", false, kRedToBlue | kAlternateMode, 0xE4, 2, {127, 0, 127, 0}},
        {"translucent green", false, 0x40F0, 0, 0, {0, 255, 0, 136}},
        {"one bit, clear", true, kRedToBlue, 0x2, 0, {255, 0, 0, 255}},
        {"one bit, set", true, kRedToBlue, 0x2, 1, {0, 0, 255, 255}},
        {"between four", true, kRedToBlue | kAlternateMode, 0xC, 1, {191, 0, 63, 255}},
        {"between left and right", true, kRedToBlue | kAlternateMode, 0xD, 1, {127, 0, 127, 255}},
        {"between above and below", true, kRedToBlue | kAlternateMode, 0x10000D, 1, {255, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(std::vector(4, c.colours), c.modulation, c.twoBit, c.twoBit ? 16 : 8, c.x, 0), c.expected)
            << c.what;
    }
}

TEST(Pvrtc, BlocksLieInMortonOrderAndFadeIntoTheirNeighbours) {
    // Of 4 x 2 blocks, the sixth is the lower one of the third column.
    std::vector colours(8, kBlackToBlack);
    colours[5] = kWhiteToBlack;
    const auto grey = [&](uint32_t x, uint32_t y) { return Decode(colours, 0, false, 16, x, y)[0]; };

    // The white block covers columns 8 to 11 and rows 4 to 7, and its colour is pure at (10, 6).
    // Column 12 is halfway to the next block's centre at 14, hence 127.
    EXPECT_EQ(grey(10, 6), 255);
    EXPECT_EQ(grey(12, 6), 127);
    EXPECT_EQ(grey(10, 0), 127) << "wraps from the bottom edge";
    EXPECT_EQ(grey(10, 2), 0);
    EXPECT_EQ(grey(6, 6), 0);
}

TEST(Pvrtc, RefusesShortDataAndOddSizes) {
    std::vector<uint8_t> rgba(8 * 8 * 4);
    // Even a 1 x 1 image takes 2 x 2 blocks of 8 bytes, 32 in all.
    EXPECT_TRUE(DecompressPvrtc(std::vector<uint8_t>(32), false, 1, 1, rgba));
    EXPECT_FALSE(DecompressPvrtc(std::vector<uint8_t>(31), false, 1, 1, rgba));
    EXPECT_FALSE(DecompressPvrtc(std::vector<uint8_t>(32), false, 6, 8, rgba));
}

} // namespace
