/*
 * Creates one of each control through the factory and checks the concrete class behind the handles
 * it returns. A create call takes the portable view's id and gives back a handle, and getView
 * turns that handle into the platform object until removeView ends it. The ids 7 to 15 differ from
 * the handles, so a mix-up of the two would show.
 */
#include "tavira/hal/ios/iosViewFactoryImpl.h"

#include "tavira/hal/ios/iosColourPicker.h"
#include "tavira/hal/ios/iosDropDownListImpl.h"
#include "tavira/hal/ios/iosScreen.h"
#include "tavira/hal/ios/iosScrollView.h"
#include "tavira/hal/ios/iosTableView.h"
#include "tavira/hal/ios/iosTextInput.h"
#include "tavira/hal/ios/iosToggleButton.h"

#include <gtest/gtest.h>

namespace {

TEST(iosViewFactoryControls, EachControlGetsItsOwnKindUnderANewHandleWithItsViewsId) {
    iosViewFactoryImpl factory;
    const uint32_t screen = factory.createScreen(7, "Flow", "TaviraPage");
    const uint32_t password = factory.createPasswordInput(8);
    // The order matters, as the checks below pick controls by position: 1 is the scroll view, 5
    // the table and 8 the spinner.
    const uint32_t handles[] = {screen,
                                factory.createScrollView(9),
                                factory.createToggleButton(10),
                                factory.createTextInput(11),
                                password,
                                factory.createTableView(12),
                                factory.createDropDownList(13),
                                factory.createColourPicker(14),
                                factory.createSpinner(15)};
    EXPECT_NE(dynamic_cast<iosScreenImpl*>(factory.getView(screen)), nullptr);
    // The splash name is the third argument of createScreen, not the "Flow" before it.
    EXPECT_EQ(dynamic_cast<iosScreenImpl*>(factory.getView(screen))->splashName, "TaviraPage");
    // Text and password inputs share one class, so the flag is what tells them apart.
    EXPECT_TRUE(dynamic_cast<iosTextInputImpl*>(factory.getView(password))->isPassword());
    EXPECT_NE(dynamic_cast<iosScrollViewImpl*>(factory.getView(handles[1])), nullptr);
    EXPECT_NE(dynamic_cast<iosToggleButtonImpl*>(factory.getView(handles[2])), nullptr);
    EXPECT_NE(dynamic_cast<iosTableViewImpl*>(factory.getView(handles[5])), nullptr);
    EXPECT_NE(dynamic_cast<iosDropDownListImpl*>(factory.getView(handles[6])), nullptr);
    EXPECT_NE(dynamic_cast<iosColourPickerImpl*>(factory.getView(handles[7])), nullptr);
    EXPECT_NE(dynamic_cast<iosSpinnerImpl*>(factory.getView(handles[8])), nullptr);
    // The object keeps the view's id, 15, which is separate from the handle used to find it.
    EXPECT_EQ(factory.getView(handles[8])->getIndependantHandle(), 15);
    // Each removal must end the lookup for its handle, whatever kind of control is behind it.
    for (const uint32_t handle : handles) {
        factory.removeView(handle);
        EXPECT_EQ(factory.getView(handle), nullptr);
    }
}

} // namespace
