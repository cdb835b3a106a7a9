/*
 * Keeps groups of priced colour items and serves them to a table view as sections and rows, acting
 * as its data source and delegate. Strings, groups and items are to be given in that order, since
 * addItem compares names with the no-colour string and files the item under a group already there.
 * The fitted and selected items are held as group and row pairs, -1 meaning none, and removals
 * adjust them. setSelectedItem reprices the items and reloads the table. A tap comes back through
 * willSelectRow or didSelectRow to close, which reports it to the listener found by view id.
 */
#include "tavira/hal/ios/iosColourPicker.h"

#include "base/Convert.h"
#include "tavira/hal/common/ColourPickerListener.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/View.h"
#include "tavira/hal/common/ViewManager.h"
#include "tavira/hal/ios/iosImageView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kByteScale = 255.0;
constexpr double kPriceWidth = 90.0; ///< Points at the cell's right end.
constexpr double kSwatchAlpha = 0.8;
const Desktop::ViewColour kWhite{1.0, 1.0, 1.0, 1.0};

// Building a std::string from a null pointer is undefined, so null becomes an empty string here.
std::string textOf(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

// Truncates, then clamps to a byte: 0.5 gives 127.5 and so 127, 1.5 gives 382 and so 255, and a
// negative component gives 0.
uint8_t byteOf(double component) {
    return static_cast<uint8_t>(std::clamp(SaturatingCast<int32_t>(std::trunc(component * kByteScale)), 0, 255));
}

/// A picture in a view of the given frame, inside the cell.
void addPicture(Desktop::NativeView& cell, const hal::SmartPointer<hal::Image>& image, const Desktop::ViewRect& at,
                std::vector<std::shared_ptr<iosImageViewImpl>>& keep) {
    // A picture that was not set leaves its place in the cell empty.
    if (!image) {
        return;
    }
    auto picture = std::make_shared<iosImageViewImpl>();
    picture->setImage(image->getPlatformImage());
    if (Desktop::NativeView* inner = picture->getInnerView()) {
        inner->SetFrame(at);
        cell.AddSubview(inner->shared_from_this());
    }
    picture->updateTextureLayer();
    // The cell owns the inner view as a subview, but not the wrapper around it; this list keeps
    // the wrapper alive too.
    keep.push_back(std::move(picture));
}

/// A cell whose pictures' wrappers live as long as it does.
class ColourCell : public Desktop::NativeView {
public:
    std::vector<std::shared_ptr<iosImageViewImpl>> pictures;
};

/// A section header: its picture repeats behind the text.
class SectionHeader : public Desktop::NativeView {
public:
    SectionHeader(const std::shared_ptr<iosImage>& picture, const std::string& text) {
        pattern->setImage(picture);
        pattern->setTiledImage(true);
        // Taps go through to the table, as on a plain header.
        SetUserInteractionEnabled(false);
        Desktop::NativeView& back = *pattern->getInnerView();
        back.SetUserInteractionEnabled(false);
        // Added before the label, so that the pattern lies behind the text.
        AddSubview(back.shared_from_this());
        label->SetText(text);
        label->SetTextColour(kWhite);
        label->SetAlignment(Desktop::TextAlignment::Left);
        AddSubview(label);
    }

protected:
    // The children get their frames here, not in the constructor, because the header has no size
    // of its own until it is placed. The texture layer is updated last, after the new frame is
    // set.
    void DidMoveToSuperview() override {
        const Desktop::ViewRect& b = Bounds();
        pattern->getInnerView()->SetFrame({0.0, 0.0, b.width, b.height});
        label->SetFrame({0.0, 0.0, b.width, b.height});
        pattern->updateTextureLayer();
    }

private:
    std::shared_ptr<iosViewImpl> pattern = std::make_shared<iosViewImpl>();
    std::shared_ptr<Desktop::NativeLabel> label = std::make_shared<Desktop::NativeLabel>();
};

void notOverridden() {
    HAL_ASSERT(false && "error : function should be overridden!");
}

/// A section or row that the table should never have asked for: it gets no rows, no cell and no header.
void reportInvalidId(const char* operation, int line) {
    hal::debugPrint("error : id is invalid?! %s %d", operation, line);
    HAL_ASSERT(false && "invalid index!");
}

} // namespace

// The interface's bodies.

void iosColourPicker::setLocalisedStrings(const char*, const char*, const char*) {
    notOverridden();
}

void iosColourPicker::addGroup(const char*, const char*) {
    notOverridden();
}

void iosColourPicker::addItem(const char*, const char*, int32_t, int32_t, uint32_t) {
    notOverridden();
}

void iosColourPicker::removeItem(const char*) {
    notOverridden();
}

bool iosColourPicker::findItem(const char*) const {
    notOverridden();
    return false;
}

void iosColourPicker::resetAllToUnlocked() {
    notOverridden();
}

void iosColourPicker::setFittedItem(int, int) {
    notOverridden();
}

void iosColourPicker::setItemToLocked(int) {
    notOverridden();
}

void iosColourPicker::setSelectedItem(int, int, bool, int, float) {
    notOverridden();
}

void iosColourPicker::setTableCellImage(const hal::SmartPointer<hal::Image>&) {
    notOverridden();
}

void iosColourPicker::setTableSectionImage(const hal::SmartPointer<hal::Image>&) {
    notOverridden();
}

void iosColourPicker::setTableSelectedItemImage(const hal::SmartPointer<hal::Image>&) {
    notOverridden();
}

void iosColourPicker::setLockedItemImage(const hal::SmartPointer<hal::Image>&) {
    notOverridden();
}

void iosColourPicker::setNoneItemImage(const hal::SmartPointer<hal::Image>&) {
    notOverridden();
}

// The picker.

void iosColourPickerCallback::onSelectionChanged(int32_t viewId, const Desktop::ViewColour& colour, int32_t index) {
    // The cast gives null both for an id with no view and for a view that is not a listener; the
    // event is then dropped.
    if (auto* listener = dynamic_cast<hal::ColourPickerListener*>(hal::ViewManager::findView(viewId))) {
        // Alpha goes first in the listener's colour, unlike the order of the item's own fields.
        listener->colourSelected({byteOf(colour.alpha), byteOf(colour.red), byteOf(colour.green), byteOf(colour.blue)},
                                 index);
    }
}

void iosColourPickerCallback::onTryLockedItem(int32_t viewId) {
    if (auto* listener = dynamic_cast<hal::ColourPickerListener*>(hal::ViewManager::findView(viewId))) {
        listener->lockedItemTried();
    }
}

iosColourPickerImpl::iosColourPickerImpl() : iosViewImpl(std::make_shared<iosRawTableView>()) {
    raw()->separatorLines = false;
    raw()->SetUserInteractionEnabled(true);
    // The table gets plain pointers to this object, which the destructor takes back.
    raw()->dataSource = this;
    raw()->delegate = this;
}

iosColourPickerImpl::~iosColourPickerImpl() {
    // The table is shared and may outlive the picker, so it must not keep asking a destroyed
    // object for rows. There is nothing to clear when the view has already gone.
    if (raw() != nullptr) {
        raw()->dataSource = nullptr;
        raw()->delegate = nullptr;
    }
}

void iosColourPickerImpl::setLocalisedStrings(const char* locked, const char* fitted, const char* none) {
    lockedString = textOf(locked);
    fittedString = textOf(fitted);
    noneItemString = textOf(none);
}

// Keys are not checked for duplicates: two groups with the same key both receive the items added
// under it.
void iosColourPickerImpl::addGroup(const char* key, const char* header) {
    groups.push_back({textOf(key), textOf(header), {}});
}

void iosColourPickerImpl::addItem(const char* groupKey, const char* name, int32_t cost, int32_t costMP,
                                  uint32_t colour) {
    uint8_t alpha = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    hal::unpackColour(colour, alpha, red, green, blue);
    iosColourPickerDataItemEntry item;
    item.itemName = textOf(name);
    item.cost = cost;
    item.costMP = costMP;
    // Bytes become fractions of 1, so 255 is stored as 1.0; byteOf turns them back when the item
    // is chosen.
    item.colour = {red / kByteScale, green / kByteScale, blue / kByteScale, alpha / kByteScale};
    // Decided once, at this point: changing the strings later does not alter which items count as
    // the no-colour one.
    item.none = item.itemName == noneItemString;
    item.costDisplay = priceText(item, isSetToMP);
    for (iosColourPickerDataGroupEntry& group : groups) {
        // The item is copied into every group with this key, and dropped when there is none.
        if (group.groupName == textOf(groupKey)) {
            group.items.push_back(item);
        }
    }
}

namespace {

/// The fitted and selected items are held by place; a removal before one moves it up, and removing it forgets it.
void followRemoval(int group, int row, int& heldGroup, int& heldRow) {
    // Only a removal in the same group at or above the held row matters. With row 3 held, removing
    // row 1 makes it 2, removing row 3 makes both values -1, and removing row 5 changes nothing.
    if (heldGroup != group || heldRow < row) {
        return;
    }
    if (heldRow == row) {
        heldGroup = heldRow = -1;
    } else {
        --heldRow;
    }
}

} // namespace

// Takes out the first item of this name in each group, so the search goes on after a hit.
void iosColourPickerImpl::removeItem(const char* name) {
    for (size_t g = 0; g < groups.size(); ++g) {
        std::vector<iosColourPickerDataItemEntry>& items = groups[g].items;
        const auto found = std::find_if(items.begin(), items.end(), [&](const iosColourPickerDataItemEntry& i) {
            return i.itemName == textOf(name);
        });
        if (found != items.end()) {
            // The row is worked out before the erase, which invalidates the iterator.
            const int row = static_cast<int>(found - items.begin());
            items.erase(found);
            followRemoval(static_cast<int>(g), row, fittedGroup, fittedRow);
            followRemoval(static_cast<int>(g), row, selectedGroup, selectedRow);
        }
    }
}

bool iosColourPickerImpl::findItem(const char* name) const {
    return std::any_of(groups.begin(), groups.end(), [&](const iosColourPickerDataGroupEntry& group) {
        return std::any_of(group.items.begin(), group.items.end(),
                           [&](const iosColourPickerDataItemEntry& i) { return i.itemName == textOf(name); });
    });
}

std::string iosColourPickerImpl::priceText(const iosColourPickerDataItemEntry& item, bool secondCurrency) const {
    // The factor applies to either currency and the fraction is cut off: a cost of 25 at a factor
    // of 0.5 gives 12.5, shown as $12. The longest result, a dollar sign with the lowest 32-bit
    // number, takes 12 characters and fits the buffer.
    const float price = priceMod * static_cast<float>(secondCurrency ? item.costMP : item.cost);
    char text[16] = {};
    std::snprintf(text, sizeof text, "$%d", SaturatingCast<int32_t>(std::trunc(price)));
    return text;
}

// With clampToFirst, a group or row out of range becomes 0; without it the answer is null. An
// empty list gives null either way. The pointer goes into the group's vector, so it holds only
// until items or groups are added or removed.
iosColourPickerDataItemEntry* iosColourPickerImpl::itemAt(int group, int row, bool clampToFirst) {
    if (group < 0 || group >= static_cast<int>(groups.size())) {
        if (!clampToFirst || groups.empty()) {
            return nullptr;
        }
        group = 0;
    }
    std::vector<iosColourPickerDataItemEntry>& items = groups[static_cast<size_t>(group)].items;
    if (row < 0 || row >= static_cast<int>(items.size())) {
        if (!clampToFirst || items.empty()) {
            return nullptr;
        }
        row = 0;
    }
    return &items[static_cast<size_t>(row)];
}

// Counts the items of the groups before this one. With groups of 3 and 4 items, group 1 row 2 is
// index 5. setItemToLocked walks the same numbering in reverse, so the two must stay in step.
int iosColourPickerImpl::flatIndexOf(int group, int row) const {
    int index = row;
    for (int g = 0; g < group && g < static_cast<int>(groups.size()); ++g) {
        index += static_cast<int>(groups[static_cast<size_t>(g)].items.size());
    }
    return index;
}

void iosColourPickerImpl::setCosts(bool secondCurrency) {
    for (iosColourPickerDataGroupEntry& group : groups) {
        for (iosColourPickerDataItemEntry& item : group.items) {
            // The shown text itself marks a locked or fitted item, and such an item keeps its word
            // instead of getting a price.
            if (item.costDisplay != lockedString && item.costDisplay != fittedString) {
                item.costDisplay = priceText(item, secondCurrency);
            }
        }
    }
    // Remembered for addItem and resetAllToUnlocked, which price items without being told the
    // currency.
    isSetToMP = secondCurrency;
}

void iosColourPickerImpl::resetAllToUnlocked() {
    for (iosColourPickerDataGroupEntry& group : groups) {
        for (iosColourPickerDataItemEntry& item : group.items) {
            item.locked = false;
            item.costDisplay = priceText(item, isSetToMP);
        }
    }
}

void iosColourPickerImpl::setFittedItem(int group, int row) {
    // The item fitted until now shows its price again, always its first-currency one.
    if (iosColourPickerDataItemEntry* old = itemAt(fittedGroup, fittedRow, false)) {
        old->costDisplay = priceText(*old, false);
    }
    // The group is clamped here as well as in itemAt, so that the stored group is the one the item
    // really came from.
    const int g = group >= 0 && group < static_cast<int>(groups.size()) ? group : 0;
    iosColourPickerDataItemEntry* item = itemAt(g, row, true);
    if (item == nullptr) {
        // The chosen group has no items, so nothing is fitted.
        fittedGroup = fittedRow = -1;
        return;
    }
    fittedGroup = g;
    // itemAt may have fallen back to row 0, so the row is taken from the item's position in the
    // vector and not from the argument.
    fittedRow = static_cast<int>(item - groups[static_cast<size_t>(g)].items.data());
    item->costDisplay = fittedString;
}

void iosColourPickerImpl::setItemToLocked(int flatIndex) {
    // A negative index counts as 0, the first item there is. With groups of 3 and 4 items, index 5
    // passes the first group, becomes 2 and locks row 2 of the second; an index past the last item
    // locks nothing.
    int index = std::max(flatIndex, 0);
    for (iosColourPickerDataGroupEntry& group : groups) {
        const int count = static_cast<int>(group.items.size());
        if (index < count) {
            group.items[static_cast<size_t>(index)].costDisplay = lockedString;
            group.items[static_cast<size_t>(index)].locked = true;
            return;
        }
        index -= count;
    }
}

void iosColourPickerImpl::setSelectedItem(int group, int row, bool secondCurrency, int, float priceFactor) {
    // Set before setCosts, because priceText multiplies by it.
    priceMod = priceFactor;
    setCosts(secondCurrency);
    const int g = group >= 0 && group < static_cast<int>(groups.size()) ? group : 0;
    iosColourPickerDataItemEntry* item = itemAt(g, row, true);
    if (item == nullptr) {
        selectedGroup = selectedRow = -1;
    } else {
        selectedGroup = g;
        selectedRow = static_cast<int>(item - groups[static_cast<size_t>(g)].items.data());
    }
    // Comes last, so that the table reloads with the new prices and the new selection together.
    refresh();
}

void iosColourPickerImpl::refresh() {
    if (raw() == nullptr) {
        return;
    }
    // The reload comes before the scroll, so the row is looked for among the current items. Group
    // and row are set and cleared together, which is why testing the group is enough.
    raw()->ReloadData();
    if (selectedGroup >= 0) {
        hal::debugPrint("section %d : row %d", selectedGroup, selectedRow);
        raw()->ScrollToRow(selectedGroup, selectedRow);
    }
}

// The table.

int iosColourPickerImpl::numberOfSections(iosRawTableView&) {
    return static_cast<int>(groups.size());
}

int iosColourPickerImpl::numberOfRows(iosRawTableView&, int section) {
    // The range is tested while the index is still signed; a negative one would turn into a huge
    // size_t.
    if (section < 0 || section >= static_cast<int>(groups.size())) {
        reportInvalidId(__func__, __LINE__);
        return 0;
    }
    return static_cast<int>(groups[static_cast<size_t>(section)].items.size());
}

std::string iosColourPickerImpl::headerText(iosRawTableView&, int section) {
    if (section < 0 || section >= static_cast<int>(groups.size())) {
        reportInvalidId(__func__, __LINE__);
        return {};
    }
    return groups[static_cast<size_t>(section)].displayString;
}

std::shared_ptr<Desktop::NativeView> iosColourPickerImpl::headerView(iosRawTableView&, int, const std::string& text) {
    // Without a section picture the answer is null and no custom header is built.
    const std::shared_ptr<iosImage> picture = tableSectionImage ? tableSectionImage->getPlatformImage() : nullptr;
    return picture ? std::make_shared<SectionHeader>(picture, text) : nullptr;
}

std::shared_ptr<Desktop::NativeView> iosColourPickerImpl::cellForRow(iosRawTableView& table, int section, int row) {
    // No clamping here: a wrong index must be reported, not shown as the first item.
    const iosColourPickerDataItemEntry* item = itemAt(section, row, false);
    if (item == nullptr) {
        reportInvalidId(__func__, __LINE__);
        return nullptr;
    }
    auto cell = std::make_shared<ColourCell>();
    const double width = table.Bounds().width;
    const double height = iosRawTableView::kRowHeight;
    // Added first, so that the highlight lies behind the rest of the cell.
    if (section == selectedGroup && row == selectedRow) {
        addPicture(*cell, tableSelectedItemImage, {0, 0, width, height}, cell->pictures);
    }
    // A centred square of half the row's height: a height of 40 would give 10, 10, 20, 20. The
    // swatch and the picture over it share it.
    const Desktop::ViewRect half{height * 0.25, height * 0.25, height * 0.5, height * 0.5};
    // The no-colour item shows its own picture in place of the swatch, unless it is locked.
    if (!item->none || item->locked) {
        addPicture(*cell, tableCellIconImage, {0, 0, height, height}, cell->pictures);
        auto swatch = std::make_shared<Desktop::NativeView>();
        swatch->SetFrame(half);
        swatch->SetBackgroundColour({item->colour.red, item->colour.green, item->colour.blue, kSwatchAlpha});
        cell->AddSubview(swatch);
    }
    // Locked wins over no-colour, so a locked item shows the lock over its swatch.
    if (item->locked) {
        addPicture(*cell, lockedItemImage, half, cell->pictures);
    } else if (item->none) {
        addPicture(*cell, noneItemImage, half, cell->pictures);
    }
    auto name = std::make_shared<Desktop::NativeLabel>();
    // The name fills what the icon and the price leave. At a width of 320 and a height of 40 it
    // starts at 40 and is 190 wide, with the price from 230; a table too narrow gives a width of
    // 0, not a negative one.
    name->SetFrame({height, 0, std::max(0.0, width - kPriceWidth - height), height});
    name->SetText(item->itemName);
    name->SetTextColour(kWhite);
    name->SetShrinkToFit(true);
    cell->AddSubview(name);
    auto price = std::make_shared<Desktop::NativeLabel>();
    price->SetFrame({std::max(0.0, width - kPriceWidth), 0, kPriceWidth, height});
    price->SetText(item->costDisplay);
    price->SetTextColour(kWhite);
    price->SetAlignment(Desktop::TextAlignment::Right);
    price->SetShrinkToFit(true);
    cell->AddSubview(price);
    return cell;
}

// A locked row is reported through close straight away and refused as a selection. An unlocked one
// is only allowed here, and is reported once it reaches didSelectRow.
bool iosColourPickerImpl::willSelectRow(iosRawTableView&, int section, int row) {
    const iosColourPickerDataItemEntry* item = itemAt(section, row, false);
    if (item != nullptr && item->locked) {
        close(section, row);
        return false;
    }
    return item != nullptr;
}

void iosColourPickerImpl::didSelectRow(iosRawTableView&, int section, int row) {
    close(section, row);
}

void iosColourPickerImpl::close(int section, int row) {
    const iosColourPickerDataItemEntry* item = itemAt(section, row, false);
    if (item == nullptr) {
        return;
    }
    // The lock is tested again here because both table callbacks end in this method; a locked
    // item's colour is not passed to the listener.
    if (item->locked) {
        iosColourPickerCallback::onTryLockedItem(getIndependantHandle());
        hal::debugPrint("item locked - cannot be selected");
        return;
    }
    // The listener gets the index counted across all groups, not the row within its section.
    iosColourPickerCallback::onSelectionChanged(getIndependantHandle(), item->colour, flatIndexOf(section, row));
}
