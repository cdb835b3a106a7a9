/*
 * Runs a drop-down list as two views that take turns in the same parent: a text box while closed
 * and a table while open. A touch on the box leads to expand, which puts the table in its place; a
 * touch on a row goes through the delegate to close, which records the pick and brings the box
 * back. The wrapper owns both views, so the one taken out survives until the next swap. Entries
 * are added first, and buildList then selects the first of them.
 */
#include "tavira/hal/ios/iosDropDownListImpl.h"

#include "tavira/hal/common/Debug.h"
#include "tavira/hal/ios/iosImageView.h"

#include <algorithm>

namespace {

constexpr const char* kPlaceholder = "Countries";
constexpr const char* kNoneSelected = "none selected!";
const Desktop::ViewColour kWhite{1.0, 1.0, 1.0, 1.0};
const Desktop::ViewColour kOrange{1.0, 0.5, 0.0, 1.0};

} // namespace

// The interface's bodies.

namespace {

void notOverridden() {
    HAL_ASSERT(false && "error : function should be overidden in a derived class");
}

} // namespace

void iosDropDownList::addListItem(const char*, const char*) {
    notOverridden();
}

void iosDropDownList::setBackgroundImage(std::shared_ptr<iosImage>) {
    notOverridden();
}

void iosDropDownList::setFrame(const hal::Frame&) {
    notOverridden();
}

void iosDropDownList::setTextSize(float) {
    notOverridden();
}

const char* iosDropDownList::getSelectedItemData() const {
    notOverridden();
    return nullptr;
}

void iosDropDownList::buildList() {
    notOverridden();
}

void iosDropDownList::setUserInteractionEnabled(bool) {
    notOverridden();
}

// Data source and delegate.

void iosDropDownListDataSource::addDataEntry(const std::string& text, const std::string& data) {
    dataEntries.push_back({text, data});
}

const iosDropDownListDataItem* iosDropDownListDataSource::getDataEntry(int index) const {
    // An index past the entries is refused as an empty list is: it would read outside them.
    if (index < 0 || index >= count()) {
        HAL_ASSERT(false);
        return nullptr;
    }
    return &dataEntries[static_cast<size_t>(index)];
}

int iosDropDownListDataSource::numberOfRows(iosRawTableView&, int) {
    return count();
}

std::shared_ptr<Desktop::NativeView> iosDropDownListDataSource::cellForRow(iosRawTableView&, int, int row) {
    const iosDropDownListDataItem* entry = getDataEntry(row);
    auto cell = std::make_shared<Desktop::NativeLabel>();
    // A row without an entry gets an empty label, so the table still receives a cell.
    cell->SetText(entry != nullptr ? entry->country : std::string());
    cell->SetTextColour(kWhite);
    return cell;
}

void iosDropDownListDelegate::didSelectRow(iosRawTableView&, int, int row) {
    if (dropDownList != nullptr) {
        // This takes the table out of its parent during the table's own callback; the list's
        // shared pointer keeps it alive meanwhile.
        dropDownList->close(row);
    }
}

void iosDropDownTextBox::TouchesEnded(const Desktop::TouchSet&, const Desktop::ViewTouchEvent&) {
    if (list != nullptr) {
        list->textBoxTap();
    }
}

// The list.

iosDropDownListImpl::iosDropDownListImpl() : iosViewImpl(std::make_shared<iosDropDownTextBox>()) {
    textBox()->list = this;
    textBox()->SetPlaceholder(kPlaceholder);
    textBox()->SetBackgroundColour(kWhite);
    tableView->separatorLines = false;
    tableView->SetBackgroundColour(kOrange);
    tableView->SetUserInteractionEnabled(true);
    // The table gets plain pointers to members of this object, which the destructor has to take
    // back.
    tableView->dataSource = &myDataSource;
    tableView->delegate = &myDelegate;
}

iosDropDownListImpl::~iosDropDownListImpl() {
    if (textBox() != nullptr) {
        textBox()->list = nullptr;
    }
    // The data source and delegate are declared after the table and so are destroyed before it,
    // and a superview may hold the table longer still. Clearing the pointers keeps it from calling
    // into dead objects.
    tableView->dataSource = nullptr;
    tableView->delegate = nullptr;
    tableView->RemoveFromSuperview();
}

void iosDropDownListImpl::addListItem(const char* text, const char* data) {
    // Null becomes an empty string, because a std::string cannot be built from a null pointer.
    myDataSource.addDataEntry(text != nullptr ? text : "", data != nullptr ? data : "");
}

void iosDropDownListImpl::buildList() {
    if (textBox() == nullptr) {
        return;
    }
    // The count is checked first because getDataEntry asserts on an empty list. The first entry
    // counts as selected before any touch: with France/FR and Spain/ES added, the data text is FR
    // after this call and ES after close(1).
    const iosDropDownListDataItem* first = myDataSource.count() > 0 ? myDataSource.getDataEntry(0) : nullptr;
    selectedItem = first != nullptr ? 0 : -1;
    textBox()->SetPlaceholder(first != nullptr ? first->country : std::string());
}

void iosDropDownListImpl::setBackgroundImage(std::shared_ptr<iosImage> image) {
    // A picture that the catalogue lacks is a fault of the bundle: reported without the stop, and the list keeps its
    // plain background.
    if (!image) {
        HAL_REPORT(0 && "Invalid image?");
        return;
    }
    // The old picture has to leave the table before its wrapper is replaced, or it would stay
    // there beside the new one.
    if (tableViewBackground && tableViewBackground->getInnerView() != nullptr) {
        tableViewBackground->getInnerView()->RemoveFromSuperview();
    }
    tableViewBackground = std::make_shared<iosImageViewImpl>();
    tableViewBackground->setImage(std::move(image));
    placeBackground();
}

void iosDropDownListImpl::placeBackground() {
    Desktop::NativeView* background = tableViewBackground ? tableViewBackground->getInnerView() : nullptr;
    if (background == nullptr) {
        return;
    }
    // Behind the rows, over the whole list however far it scrolls.
    const Desktop::ViewRect& bounds = tableView->Bounds();
    // The taller of the two heights wins: a table 300 high with 880 of rows gets a picture 880
    // high, and one with 100 of rows gets 300.
    background->SetFrame({0.0, 0.0, bounds.width, std::max(bounds.height, tableView->contentSize.height)});
    tableView->AddSubview(background->shared_from_this());
    tableView->SendSubviewToBack(background);
    tableViewBackground->updateTextureLayer();
}

// The answer changes with each expand and close, so callers should ask again and not keep the
// pointer.
Desktop::NativeView* iosDropDownListImpl::getInnerView() const {
    if (expanded) {
        return tableView.get();
    }
    return textBox();
}

void iosDropDownListImpl::setTextSize(float size) {
    if (textBox() != nullptr) {
        // The current font is copied and only its size changed, so the typeface stays. The table's
        // rows are not affected.
        Desktop::FontChoice font = textBox()->Font();
        font.size = size;
        textBox()->SetFont(font);
    }
}

// The pointer leads into the entry's own string, so it must not be kept across addListItem, which
// may move the entries. Before buildList or a pick, the fixed text is returned instead, never
// null.
const char* iosDropDownListImpl::getSelectedItemData() const {
    const iosDropDownListDataItem* entry = selectedItem >= 0 ? myDataSource.getDataEntry(selectedItem) : nullptr;
    return entry != nullptr ? entry->code.c_str() : kNoneSelected;
}

void iosDropDownListImpl::setUserInteractionEnabled(bool enabled) {
    if (textBox() != nullptr) {
        // Applies to the box alone; a list already open still takes touches.
        textBox()->SetUserInteractionEnabled(enabled);
    }
}

void iosDropDownListImpl::expand() {
    // An empty list could never be closed again: it stays shut.
    if (expanded || textBox() == nullptr || myDataSource.count() == 0) {
        return;
    }
    // Read while the box is still in place, since once removed it no longer has a parent to give
    // the table.
    Desktop::NativeView* parentView = textBox()->Superview();
    if (!HAL_ASSERT(parentView)) {
        return;
    }
    // Ends any text editing under the parent before the list covers it.
    if (Desktop::NativeView* editing = iosFindEditingTextField(parentView)) {
        editing->ResignFirstResponder();
    }
    const std::shared_ptr<Desktop::NativeView> keep = textBox()->shared_from_this();
    textBox()->RemoveFromSuperview();
    parentView->AddSubview(tableView);
    tableView->SetFrame(parentView->Frame());
    // The reload takes every subview away, the background among them.
    tableView->ReloadData();
    placeBackground();
    expanded = true;
}

void iosDropDownListImpl::close(int row) {
    if (!expanded) {
        HAL_ASSERT(false && "Should not be able to close list box when text view is expanded?!");
        return;
    }
    // Checked before anything changes, so a row outside the entries leaves the list open and the
    // earlier selection intact.
    const iosDropDownListDataItem* entry = myDataSource.getDataEntry(row);
    if (entry == nullptr) {
        return;
    }
    selectedItem = row;
    // As in expand, the parent must be read before the removal.
    Desktop::NativeView* parentView = tableView->Superview();
    if (!HAL_ASSERT(parentView)) {
        return;
    }
    tableView->RemoveFromSuperview();
    parentView->AddSubview(view);
    textBox()->SetFieldText(entry->country);
    expanded = false;
}
