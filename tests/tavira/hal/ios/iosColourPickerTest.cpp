/*
 * Exercises the colour picker as a priced list in groups: prices, the fitted and locked marks,
 * touches, header pictures and bad indices. PickerScene fills a picker with two groups and ties it
 * to an owner view by id, and the tests then change its state and read the texts back from
 * getGroups. Selecting an item also sets the currency and the factor for the prices, so tests that
 * look at prices select first. A tap goes through the native table and ends in the owner's
 * listener methods.
 */
#include "tavira/hal/ios/iosColourPicker.h"

#include "support/NativeHalViews.h"
#include "tavira/hal/common/ColourPickerListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hal {
namespace {

// Being both a view and a listener is what makes picks arrive: the picker knows its owner by view
// id alone, and a plain View under that id hears nothing.
class ListeningView : public View, public ColourPickerListener {
public:
    void colourSelected(Colour colour, int32_t index) override {
        picked.push_back(colour);
        indices.push_back(index);
    }
    void lockedItemTried() override { ++lockedTries; }
    std::vector<Colour> picked;
    std::vector<int32_t> indices;
    int lockedTries = 0;
};

/// Two groups: reds (two items) and blues (one).
struct PickerScene {
    explicit PickerScene(View& owner) {
        picker.setIndependent_handle(owner.getViewId());
        // The third text is compared with item names: the item called "None" gets its none flag
        // set.
        picker.setLocalisedStrings("LOCKED", "FITTED", "None");
        picker.addGroup("red", "Reds");
        picker.addGroup("blue", "Blues");
        // The two numbers are the prices in the first and the second currency, and the colour is
        // packed as 0xAARRGGBB.
        picker.addItem("red", "Cherry", 99, 10, 0xFFCC0000u);
        picker.addItem("red", "None", 5, 1, 0xFF000000u);
        picker.addItem("blue", "Navy", 40, 4, 0x800000FFu);
        // No group has the key "green", so this item is dropped and the picker holds three items.
        picker.addItem("green", "Lime", 1, 1, 0xFF00FF00u);
        picker.raw()->SetFrame({0, 0, 300, 400});
    }
    // Indices are not checked, and the reference points into the picker's own list. Ask for the
    // item again after adding or removing any.
    const iosColourPickerDataItemEntry& item(size_t group, size_t row) const {
        return picker.getGroups()[group].items[row];
    }
    // A touch that begins and ends at the same point counts as a tap. With rows 44 points high, y
    // = 54 falls in row 1, the first item under the first header.
    void tapRow(int y) {
        const Desktop::NativeTouch touch{1, {10, static_cast<double>(y)}, {}};
        const Desktop::TouchSet touches{&touch};
        picker.raw()->TouchesBegan(touches, {touches});
        picker.raw()->TouchesEnded(touches, {touches});
    }

    iosColourPickerImpl picker;
};

TEST(ColourPickerTest, PricesFollowTheFactorAndTheCurrencyAndTheFittedItemShowsItsText) {
    NativeHalPlatform platform;
    SmartPointer<ListeningView> owner(new ListeningView());
    PickerScene scene(*owner);
    EXPECT_FALSE(scene.picker.findItem("Lime")) << "no group has that key";
    EXPECT_TRUE(scene.item(0, 1).none);

    scene.picker.setSelectedItem(0, 0, false, 0, 1.5f);
    EXPECT_EQ(scene.item(0, 0).costDisplay, "$148"); // 1.5 x 99 = 148.5
    scene.picker.setFittedItem(0, 0);
    EXPECT_EQ(scene.item(0, 0).costDisplay, "FITTED");

    // The third argument switches to the second currency, and all prices are worked out again, not
    // just that of the selected item.
    scene.picker.setSelectedItem(0, 0, true, 0, 1.5f);
    EXPECT_EQ(scene.item(1, 0).costDisplay, "$6"); // 1.5 x 4
    scene.picker.setFittedItem(1, 0);
    EXPECT_EQ(scene.item(0, 0).costDisplay, "$148") << "the old fitted item shows its first-currency price";
    EXPECT_EQ(scene.item(1, 0).costDisplay, "FITTED");

    scene.picker.setFittedItem(7, 9); // outside: the first item of the first group
    EXPECT_EQ(scene.item(0, 0).costDisplay, "FITTED");
}

TEST(ColourPickerTest, TheFittedItemStaysItselfWhenItemsAreRemoved) {
    NativeHalPlatform platform;
    SmartPointer<ListeningView> owner(new ListeningView());
    PickerScene scene(*owner);
    scene.picker.setSelectedItem(0, 0, false, 0, 2.0f);
    // Removing Cherry moves this item from row 1 to row 0, so a remembered row number would no
    // longer point at it.
    scene.picker.setFittedItem(0, 1); // "None"
    scene.picker.removeItem("Cherry");
    ASSERT_EQ(scene.item(0, 0).itemName, "None");
    scene.picker.setFittedItem(1, 0);
    EXPECT_EQ(scene.item(0, 0).costDisplay, "$10") << "the item fitted before shows its price again (2 x 5)";
    EXPECT_EQ(scene.item(1, 0).costDisplay, "FITTED");

    // Once the fitted item is gone, fitting another leaves the item now in its place alone.
    scene.picker.removeItem("Navy");
    scene.picker.addItem("blue", "Teal", 30, 3, 0xFF008080u);
    // Teal now stands where the fitted Navy stood. Had the old position been kept, the next call
    // would give Teal a first-currency price of $60 (2 x 30).
    scene.picker.setSelectedItem(0, 0, true, 0, 2.0f);
    scene.picker.setFittedItem(0, 0);
    EXPECT_EQ(scene.item(1, 0).costDisplay, "$6") << "Teal keeps its second-currency price (2 x 3)";
}

TEST(ColourPickerTest, LockingCountsAcrossGroupsAndAPickReportsOnlyToAListeningView) {
    NativeHalPlatform platform;
    SmartPointer<ListeningView> owner(new ListeningView());
    PickerScene scene(*owner);
    scene.picker.setSelectedItem(0, 1, false, 0, 1.0f);
    // The index runs on through the groups without counting headers: Cherry is 0, None is 1 and
    // Navy is 2.
    scene.picker.setItemToLocked(2);
    EXPECT_TRUE(scene.item(1, 0).locked);
    EXPECT_EQ(scene.item(1, 0).costDisplay, "LOCKED");
    // Past the last of the three items, so nothing is locked.
    scene.picker.setItemToLocked(99);

    scene.picker.setSelectedItem(0, 0, false, 0, 1.0f); // rows: header, Cherry, None, header, Navy
    // 44 x 4 + 10 = 186 lies in row 4, the locked Navy. The owner hears of the attempt but gets no
    // colour.
    scene.tapRow(44 * 4 + 10);
    EXPECT_EQ(owner->lockedTries, 1);
    EXPECT_TRUE(owner->picked.empty());
    scene.tapRow(44 + 10);
    ASSERT_EQ(owner->picked.size(), 1u);
    // Colour lists alpha first, so 0xFFCC0000 becomes 255, 204, 0, 0.
    EXPECT_EQ(owner->picked[0], (Colour{255, 204, 0, 0}));
    EXPECT_EQ(owner->indices[0], 0);

    SmartPointer<View> deaf(new View());
    scene.picker.setIndependent_handle(deaf->getViewId());
    scene.tapRow(44 + 10);
    EXPECT_EQ(owner->picked.size(), 1u);

    scene.picker.resetAllToUnlocked();
    EXPECT_FALSE(scene.item(1, 0).locked);
    // Unlocking brings the price text back in place of LOCKED: 1 x 40.
    EXPECT_EQ(scene.item(1, 0).costDisplay, "$40");
}

TEST(ColourPickerTest, GroupHeadersShowTheSectionPictureBehindTheirText) {
    NativeHalPlatform platform;
    // A plain blue picture makes the headers easy to tell from the rows by the blue part of a
    // pixel.
    platform.resources->picture = std::make_shared<TestImage>(SolidPicture(4, 4, {0, 0, 255, 255}),
                                                              Desktop::ViewRect{0, 0, 4, 4}, Desktop::ViewSize{4, 4});
    const ResourceManager::ImageData entry{.mipLevels = {{"atlas", {0, 0}, {4, 4}, {0, 0}, {4, 4}, 0}}};
    SmartPointer<ListeningView> owner(new ListeningView());
    PickerScene scene(*owner);
    scene.picker.setTableSectionImage(SmartPointer<Image>(new Image(&entry, 0, 35, 1)));
    scene.picker.setSelectedItem(0, 0, false, 0, 1.0f);
    scene.picker.raw()->SetContentOffset({0, 0}); // the selection scrolled its row to the top
    // The picker's native view is painted only as part of the window's tree.
    platform.window.Root()->AddSubview(scene.picker.raw()->shared_from_this());
    platform.window.Paint();
    const auto blue = [&](int x, int y) { return platform.window.PixelAt(x, y) & 0xFF; };
    EXPECT_EQ(blue(150, 5), 255u) << "the first header, beside its text";
    // 44 x 3 + 5 = 137 is just inside row 3, the header of the second group.
    EXPECT_EQ(blue(150, 44 * 3 + 5), 255u) << "the second header";
    EXPECT_EQ(blue(150, 44 + 5), 0u) << "a row";
}

TEST(ColourPickerTest, AnEmptyPickerIgnoresEveryIndex) {
    NativeHalPlatform platform;
    iosColourPickerImpl picker;
    picker.setFittedItem(-1, -1);
    picker.setSelectedItem(3, 3, false, 0, 1.0f);
    picker.setItemToLocked(-5);
    EXPECT_TRUE(picker.getGroups().empty());
    EXPECT_EQ(platform.debug->aborts, 0);

    // A section that the table should never ask for is named and reported, and gets nothing.
    testing::internal::CaptureStderr();
    // The table's callbacks are called directly here, because a table with no sections would not
    // ask for one.
    EXPECT_EQ(picker.numberOfRows(*picker.raw(), 0), 0);
    EXPECT_EQ(picker.cellForRow(*picker.raw(), 0, 0), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    // rfind with position 0 can match only at the very start, so this report must come first in
    // the log.
    EXPECT_EQ(log.rfind("error : id is invalid?! numberOfRows ", 0), 0u) << log;
    EXPECT_NE(log.find("error : id is invalid?! cellForRow "), std::string::npos) << log;
    EXPECT_NE(log.find("Assert false && \"invalid index!\" failed\n"), std::string::npos) << log;
    EXPECT_EQ(platform.debug->aborts, 2);
}

} // namespace
} // namespace hal
