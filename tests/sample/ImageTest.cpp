/*
 * Checks sample::Image on tiny pictures whose halved and blended pixels can be worked out by hand.
 */
#include "sample/writers/Image.h"

#include <gtest/gtest.h>

namespace {

using sample::Image;

TEST(Image, HalvingLeavesTransparentPixelsOutOfTheColour) {
    Image leaf(2, 2);
    leaf.Set(0, 0, {0, 200, 0});
    leaf.Set(1, 0, {0, 100, 40});
    // Only the two set pixels give colour, (200 + 100) / 2 = 150, while alpha averages all four:
    // 510 / 4, rounded to 128.
    EXPECT_EQ(leaf.Halved().At(0, 0), RgbaColour(0, 150, 20, 128));
    EXPECT_EQ(Image(1, 4).Halved().Pixels().size(), 2u);
}

TEST(Image, DrawingBlendsByAlphaAndStaysInside) {
    Image wall(2, 1, {200, 0, 0});
    // Alpha 51 is a fifth: 200 * 0.8 = 160 and 100 * 0.2 = 20.
    wall.Draw(Image(4, 4, {0, 0, 100, 51}), 1, -2);
    EXPECT_EQ(wall.At(0, 0), RgbaColour(200, 0, 0));
    EXPECT_EQ(wall.At(1, 0), RgbaColour(160, 0, 20));
}

} // namespace
