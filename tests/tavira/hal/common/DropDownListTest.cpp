/*
 * Drives a drop-down list with simulated touches and reads the result from both the portable
 * object and its native side. A scene puts the list and a text field in one parent, so a tap
 * travels through the window to the closed box or, once the list is open, to a table as large as
 * the parent. Entries are added before buildList, after which the first one is selected. A last
 * test watches a spinner through the window's repainting.
 */
#include "tavira/hal/common/DropDownList.h"

#include "support/NativeHalViews.h"
#include "tavira/hal/common/Spinner.h"
#include "tavira/hal/common/TextInput.h"
#include "tavira/hal/ios/iosDropDownListImpl.h"

#include <gtest/gtest.h>

#include <string>

namespace hal {
namespace {

/// A list in a 400 x 300 parent at the window's origin, with a text field above it.
struct ListScene {
    explicit ListScene(NativeHalPlatform& p) : platform(p) {
        parent->SetFrame({0, 0, 400, 300});
        platform.window.Root()->AddSubview(parent);
        // The box spans x 10 to 210 and y 100 to 140, so a tap at (50, 120) lands in it, clear of
        // the field, which ends at y 50.
        list->setFrame({{10, 100}, {200, 40}}, false);
        field->setFrame({{10, 10}, {200, 40}}, false);
        parent->AddSubview(platform.native(list->getPlatformHandle())->shared_from_this());
        parent->AddSubview(platform.native(field->getPlatformHandle())->shared_from_this());
    }
    // The result is dereferenced at once, so the handle must belong to a drop-down list in this
    // platform's factory.
    iosDropDownListImpl& impl() { return *platform.factory->as<iosDropDownListImpl>(list->getPlatformHandle()); }
    iosRawTextField& rawField() { return *platform.factory->as<iosTextInputImpl>(field->getPlatformHandle())->raw(); }
    void tap(Desktop::ViewPoint at) {
        platform.window.Touch(1, Desktop::ViewTouchPhase::Down, at);
        platform.window.Touch(1, Desktop::ViewTouchPhase::Up, at);
    }

    // Kept by reference, and the list and field below are looked up in its factory, so the
    // platform must be declared before the scene and outlive it.
    NativeHalPlatform& platform;
    std::shared_ptr<Desktop::NativeView> parent = std::make_shared<Desktop::NativeView>();
    SmartPointer<DropDownList> list{new DropDownList()};
    SmartPointer<TextInput> field{new TextInput()};
};

TEST(DropDownListTest, TheFirstEntryIsSelectedAtBuildAndAPickShowsInTheBox) {
    NativeHalPlatform platform;
    ListScene scene(platform);
    // Before the first build the box shows a default caption, and the data is a fixed text rather
    // than an empty string.
    EXPECT_EQ(scene.impl().textBox()->Placeholder(), "Countries");
    EXPECT_EQ(scene.list->getSelectedItemData(), "none selected!");
    scene.list->addListItem("Denmark", "DK");
    scene.list->addListItem("Estonia", "EE");
    scene.list->buildList();
    EXPECT_EQ(scene.list->getSelectedItemData(), "DK");
    EXPECT_EQ(scene.impl().textBox()->Placeholder(), "Denmark");
    // A selection made by building shows only as the placeholder; a pick by touch, further down,
    // fills the field text instead.
    EXPECT_EQ(scene.impl().textBox()->FieldText(), "");

    // The field takes the focus first, as otherwise the check for a closed keyboard would pass
    // without proving anything.
    scene.field->gainFocus();
    scene.tap({50, 120});
    ASSERT_TRUE(scene.impl().isExpanded());
    EXPECT_EQ(platform.window.FirstResponder(), nullptr) << "opening the list closes the keyboard";
    const Desktop::ViewRect open = scene.impl().getTableView()->Frame();
    EXPECT_EQ(open.width, 400);
    EXPECT_EQ(open.height, 300);
    // The box leaves the view tree while the table is shown, and a pick puts it back under the
    // same parent.
    EXPECT_EQ(scene.impl().textBox()->Superview(), nullptr);

    // Rows are 44 high and start at the top of the parent, not at the box, so y 64 falls in the
    // row from 44 to 88.
    scene.tap({50, 44 + 20}); // the second row
    EXPECT_FALSE(scene.impl().isExpanded());
    EXPECT_EQ(scene.list->getSelectedItemData(), "EE");
    EXPECT_EQ(scene.impl().textBox()->FieldText(), "Estonia");
    EXPECT_EQ(scene.impl().textBox()->Superview(), scene.parent.get());
}

TEST(DropDownListTest, TheOpenListShowsOnlyItsLatestBackgroundBehindTheRows) {
    NativeHalPlatform platform;
    ListScene scene(platform);
    scene.list->addListItem("Denmark", "DK");
    scene.list->buildList();
    const auto picture = [] {
        return std::make_shared<TestImage>(SolidPicture(4, 4, {255, 0, 0, 255}), Desktop::ViewRect{0, 0, 4, 4},
                                           Desktop::ViewSize{4, 4});
    };
    // Two backgrounds are set in a row: if the second did not replace the first, the open table
    // would have three children instead of two.
    scene.impl().setBackgroundImage(picture());
    scene.impl().setBackgroundImage(picture());
    // A picture that the catalogue lacks is reported, keeps the one shown, and stops nothing.
    testing::internal::CaptureStderr();
    scene.list->setBackgroundImage(nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    // The compared text stops before the line number, so it holds wherever the assertion stands.
    EXPECT_EQ(log.rfind("Assert 0 && \"Invalid image?\" failed\n on line ", 0), 0u) << log;
    EXPECT_EQ(platform.debug->aborts, 0);
    scene.tap({50, 120});
    ASSERT_TRUE(scene.impl().isExpanded());
    const auto& children = scene.impl().getTableView()->Subviews();
    ASSERT_EQ(children.size(), 2u) << "one background and one row";
    EXPECT_EQ(children.front()->Frame().height, 300) << "the background is at the back and covers the list";
}

TEST(DropDownListTest, AnEmptyListSelectsNothingAndNeverOpens) {
    NativeHalPlatform platform;
    ListScene scene(platform);
    // Building without entries replaces the default caption with an empty one, while the data
    // keeps its fixed text.
    scene.list->buildList();
    EXPECT_EQ(scene.impl().textBox()->Placeholder(), "");
    scene.tap({50, 120});
    EXPECT_FALSE(scene.impl().isExpanded());
    EXPECT_EQ(scene.list->getSelectedItemData(), "none selected!");
}

TEST(DropDownListTest, AnOpenListMovedToAnotherViewTakesItsOpenTableAlong) {
    NativeHalPlatform platform;
    ListScene scene(platform);
    scene.list->addListItem("Denmark", "DK");
    scene.list->buildList();
    scene.tap({50, 120});
    ASSERT_TRUE(scene.impl().isExpanded());

    SmartPointer<View> holder(new View());
    // The list changes parents while open, so the view to be moved is the table; the box has no
    // superview at that moment and must not gain one.
    holder->addSubview(scene.list);
    Desktop::NativeView* placed = platform.native(holder->getPlatformHandle());
    EXPECT_EQ(scene.impl().getTableView()->Superview(), placed);
    EXPECT_EQ(scene.impl().textBox()->Superview(), nullptr) << "the box stays out while the list is open";
}

TEST(DropDownListTest, ReturnOnAFieldBeforeTheListOpensItAndEndsTheEditing) {
    NativeHalPlatform platform;
    ListScene scene(platform);
    scene.list->addListItem("Denmark", "DK");
    scene.list->buildList();
    scene.field->setNextFocusView(scene.list);
    // Counts finished entries; the other callbacks are empty because the test does not look at
    // them.
    struct Entered : TextInput::TextInputDelegate {
        void textEntered(const std::string&) override { ++entered; }
        void gainedFocus(const std::string&) override {}
        void lostFocus(const std::string&) override {}
        void textChanged(const std::string&) override {}
        int entered = 0;
    } events;
    scene.field->delegate = &events;
    scene.field->gainFocus();
    // Return reports the entry once and then hands over to the next view. As that is a list, it
    // opens instead of taking the keyboard focus.
    scene.rawField().PressReturn();
    EXPECT_TRUE(scene.impl().isExpanded());
    EXPECT_EQ(events.entered, 1);
    EXPECT_EQ(platform.window.FirstResponder(), nullptr);
}

TEST(SpinnerTest, ASpinnerTurnsFromItsCreation) {
    NativeHalPlatform platform;
    SmartPointer<Spinner> spinner(new Spinner());
    auto* impl = platform.factory->as<iosSpinnerImpl>(spinner->getPlatformHandle());
    ASSERT_NE(impl, nullptr);
    // No call has started the spinner, so the animation must come from its construction.
    EXPECT_TRUE(impl->raw()->IsAnimating());
    EXPECT_EQ(spinner->getAlpha(), 1.0f);
    EXPECT_STREQ(spinner->getClassName(), "Spinner");

    spinner->setFrame({{10.0f, 10.0f}, {37.0f, 37.0f}}, false);
    platform.window.Root()->AddSubview(platform.native(spinner->getPlatformHandle())->shared_from_this());
    EXPECT_TRUE(platform.window.Paint());
    EXPECT_TRUE(platform.window.Paint()) << "a turning spinner asks for the next picture";
    spinner->setAlpha(0.0f);
    // The first paint after the change still has the vanished spinner to clear away, so its answer
    // is ignored and only the next one must report nothing to draw.
    platform.window.Paint();
    EXPECT_FALSE(platform.window.Paint()) << "a hidden one asks for none";
}

} // namespace
} // namespace hal
