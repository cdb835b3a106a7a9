/*
 * Checks scale factors between sizes, the division of a size by zero and string formatting of
 * short and long results. The scale factors are worked out from shared canvas metrics and the
 * shared screen size, so both are set before the first question.
 */
#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/Util.h"

#include "support/FakeHalPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using hal::Size;

TEST(Geometry, ScaleFactorsByMode) {
    // Both canvas metrics are twice the screen, 1024 x 768 against 512 x 384, so canvas over
    // screen gives 2 and the opposite directions 0.5.
    hal::getCanvasMetrics() = {{1024.0f, 768.0f}, {1024.0f, 768.0f}};
    hal::screenSize = {512.0f, 384.0f};
    struct Case {
        int mode;
        Size expected;
    };
    // The modes 7 and -1 lie outside the named ones and must give a factor of zero.
    const Case cases[] = {
        {hal::SCALE_CANVAS_OVER_SCREEN, {2.0f, 2.0f}},
        {hal::SCALE_SCREEN_WIDTH_OVER_REFERENCE, {0.5f, 0.5f}},
        {hal::SCALE_SCREEN_HEIGHT_OVER_REFERENCE, {0.5f, 0.5f}},
        {hal::SCALE_SCREEN_HEIGHT_OVER_CANVAS, {0.5f, 0.5f}},
        {7, {0.0f, 0.0f}},
        {-1, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hal::getScaleFactor(c.mode), c.expected) << c.mode;
    }
    EXPECT_EQ(hal::scaleSize({100.0f, 50.0f}, hal::SCALE_SCREEN_HEIGHT_OVER_CANVAS), (Size{50.0f, 25.0f}));
    EXPECT_FLOAT_EQ(hal::Point(3.0f, 4.0f).length(), 5.0f);
}

TEST(Geometry, DividingASizeByZeroIsReportedAndStillDivides) {
    FakeHalPlatform platform;
    testing::internal::CaptureStderr();
    const Size result = Size{1.0f, 0.0f} / 0.0f;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.rfind("Assert value != 0 failed\n", 0), 0u) << log;
    EXPECT_EQ(platform.debug->aborts, 1);
    // The division follows floating-point rules: 1 / 0 is infinite, while 0 / 0 is not a number.
    EXPECT_TRUE(std::isinf(result.width));
    EXPECT_TRUE(std::isnan(result.height));
}

TEST(StringFormat, FormatsAnyLength) {
    EXPECT_EQ(hal::stringFormat("%d", 5), "5");
    // The lengths 1023 and 1024 sit on either side of the point where text and terminating zero
    // fill 1024 bytes.
    for (const int length : {1023, 1024, 5000}) {
        EXPECT_EQ(hal::stringFormat("%s", std::string(static_cast<size_t>(length), 'x').c_str()).size(),
                  static_cast<size_t>(length));
    }
}

} // namespace
