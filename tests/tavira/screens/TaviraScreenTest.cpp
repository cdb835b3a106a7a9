// The account pages' base: its size before the flow exists, where content goes, and the shared label sizes.

#include "tavira/screens/TaviraScreen.h"

#include "support/FakeHalPlatform.h"
#include "tavira/Tavira.h"
#include "tavira/hal/common/Button.h"
#include "tavira/hal/common/Label.h"

#include <gtest/gtest.h>

namespace {

TEST(TaviraScreenBase, ContentGoesIntoTheScrollViewOnlyWhenThePageScrolls) {
    FakeHalPlatform platform;
    ASSERT_EQ(Tavira::instance(), nullptr);
    for (const int scrolls : {0, 1}) {
        const hal::SmartPointer<TaviraScreen> page(new TaviraScreen(false, scrolls));
        // Before the flow screen has loaded there is no content view to take the size of.
        EXPECT_EQ(page->getSize(), hal::Size(0.0f, 0.0f));
        EXPECT_EQ(page->getSubview(0), page->getBackgroundView());
        EXPECT_EQ(page->getNumSubviews(), 1 + scrolls);
        EXPECT_TRUE(page->canGoBack());

        const hal::SmartPointer<hal::Label> label(new hal::Label());
        page->setupLabel(label, "Text", TAVIRA_TEXT_MEDIUM, hal::namedColour::white);
        EXPECT_EQ(label->getSuperview(), scrolls ? static_cast<hal::View*>(page->getScrollView().get()) : page.get());
    }
}

// A picture the catalogue lacks is reported without the stop, and the button is still styled and added, so that the
// rules of the page's other elements can measure against it.
TEST(TaviraScreenBase, AButtonWithoutItsPictureIsReportedAndStillAdded) {
    FakeHalPlatform platform;
    const hal::SmartPointer<TaviraScreen> page(new TaviraScreen(false, 0));
    const hal::SmartPointer<hal::Button> button(new hal::Button());
    const auto stops = [&] { return platform.debug->aborts + platform.debug->breaks; };
    const int before = stops();
    testing::internal::CaptureStderr();
    page->setupButton(button, "Go", nullptr, nullptr, nullptr, hal::namedColour::white);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(button->getSuperview(), page.get());
    EXPECT_EQ(stops(), before);
    EXPECT_EQ(log.rfind("Assert up failed\n on line ", 0), 0u) << log;
}

TEST(TaviraScreenBase, SizeClassesGiveTheirDesignPoints) {
    const std::pair<int, float> cases[] = {
        {TAVIRA_TEXT_SMALL, 10.0f}, {TAVIRA_TEXT_MEDIUM, 18.0f}, {TAVIRA_TEXT_LARGE, 36.0f}, {3, 0.0f}, {-1, 0.0f}};
    for (const auto& [sizeClass, points] : cases) {
        EXPECT_EQ(TaviraScreen::textSizeOf(sizeClass), points) << sizeClass;
    }
}

} // namespace
