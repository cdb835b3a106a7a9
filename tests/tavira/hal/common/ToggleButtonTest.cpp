/*
 * Taps a toggle button at chosen clock times and checks which taps flip it, then sets its state
 * from code and checks its size. Taps reach the delegate, which notes the state after each
 * accepted flip; setToggled changes the same state without a call. The fake platform's clock
 * decides whether a tap counts.
 */
#include "tavira/hal/common/ToggleButton.h"

#include "support/NativeHalViews.h"
#include "tavira/hal/common/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace hal {
namespace {

class ToggleRecorder : public ToggleButton::ToggledDelegate {
public:
    void toggled(const SmartPointer<ToggleButton>& button) override { states.push_back(button->isToggled()); }
    std::vector<bool> states;
};

TEST(ToggleButtonTest, TapsWithinHalfASecondOfAnAcceptedOneAreDropped) {
    struct Case {
        std::vector<uint64_t> tapTimes; ///< Platform milliseconds.
        std::vector<bool> reported;
    };
    // The window runs from the last accepted tap. In the last case 1600 - 1000 = 600 ms passes,
    // although the dropped tap at 1400 is just 200 ms earlier.
    const Case cases[] = {
        {{1000, 1300}, {true}},              // 0.3 s apart
        {{1000, 1600}, {true, false}},       // 0.6 s apart flips it back
        {{1000, 1500}, {true}},              // exactly 0.5 s is dropped
        {{400}, {}},                         // the first tap waits for the clock to pass half a second
        {{1000, 1400, 1600}, {true, false}}, // a dropped tap does not move the window
    };
    for (const Case& c : cases) {
        NativeHalPlatform platform;
        // A fresh button per case starts untoggled and with no earlier tap to measure from.
        SmartPointer<ToggleButton> toggle(new ToggleButton());
        ToggleRecorder recorder;
        toggle->toggledDelegate = &recorder;
        for (const uint64_t t : c.tapTimes) {
            platform.clock->now = t;
            toggle->controlEventTouchUpInside();
        }
        EXPECT_EQ(recorder.states, c.reported) << c.tapTimes.size() << " taps";
    }
}

TEST(ToggleButtonTest, SetToggledShowsTheStatesPicturesAtTheOnPicturesSizeAndTellsNobody) {
    NativeHalPlatform platform;
    platform.resources->picture = std::make_shared<TestImage>(SolidPicture(1, 1, {0, 0, 0, 255}),
                                                              Desktop::ViewRect{0, 0, 1, 1}, Desktop::ViewSize{1, 1});
    const ResourceManager::ImageData off{.mipLevels = {{"atlas", {0, 0}, {30, 30}, {0, 0}, {30, 30}, 0}}};
    const ResourceManager::ImageData on{.mipLevels = {{"atlas", {0, 0}, {40, 20}, {0, 0}, {40, 20}, 0}}};
    SmartPointer<ToggleButton> toggle(new ToggleButton());
    ToggleRecorder recorder;
    toggle->toggledDelegate = &recorder;
    toggle->setBackgroundImages(new Image(&off, 0, 1, 1), new Image(&on, 0, 1, 2), nullptr, nullptr);
    // The button is still off here, yet it already has the 40 by 20 of the on picture, not the 30
    // by 30 of the off one.
    EXPECT_EQ(toggle->getSize(), Size(40, 20));
    toggle->setToggled(true);
    // Setting the state it already has must not flip it back.
    toggle->setToggled(true);
    EXPECT_TRUE(toggle->isToggled());
    EXPECT_EQ(toggle->getSize(), Size(40, 20));
    EXPECT_TRUE(recorder.states.empty());
}

} // namespace
} // namespace hal
