// The platform side of drop-down lists: a text box that a touch swaps for a table over the box's parent.
#pragma once

#include "tavira/hal/ios/iosDropDownList.h"
#include "tavira/hal/ios/iosTableView.h"
#include "tavira/hal/ios/iosTextInput.h"

#include <memory>
#include <string>
#include <vector>

class iosImage;
class iosImageViewImpl;
class iosDropDownListImpl;

struct iosDropDownListDataItem {
    std::string country; ///< The text shown.
    std::string code;    ///< The data text.
};

class iosDropDownListDataSource : public iosTableDataSource {
public:
    void addDataEntry(const std::string& text, const std::string& data);
    /// Null outside the entries.
    const iosDropDownListDataItem* getDataEntry(int index) const;
    int count() const { return static_cast<int>(dataEntries.size()); }

    int numberOfRows(iosRawTableView& table, int section) override;
    std::shared_ptr<Desktop::NativeView> cellForRow(iosRawTableView& table, int section, int row) override;

private:
    std::vector<iosDropDownListDataItem> dataEntries; ///< In the order they were added.
};

class iosDropDownListDelegate : public iosTableDelegate {
public:
    explicit iosDropDownListDelegate(iosDropDownListImpl& list) : dropDownList(&list) {}
    void didSelectRow(iosRawTableView& table, int section, int row) override;

private:
    iosDropDownListImpl* dropDownList = nullptr; ///< The owner; not held.
};

/// The closed box: a touch opens the list and never brings up the keyboard.
class iosDropDownTextBox : public iosRawTextField {
public:
    iosDropDownListImpl* list = nullptr; ///< Cleared when the wrapper goes.
    bool CanBecomeFirstResponder() const override { return false; }
    void TouchesEnded(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
};

class iosDropDownListImpl : public iosViewImpl, public iosDropDownList {
public:
    iosDropDownListImpl();
    ~iosDropDownListImpl() override;

    void addListItem(const char* text, const char* data) override;
    void buildList() override;
    void setBackgroundImage(std::shared_ptr<iosImage> image) override;
    void setTextSize(float size) override;
    /// The selected entry's data text, or "none selected!".
    const char* getSelectedItemData() const override;
    void setUserInteractionEnabled(bool enabled) override;
    /// The list's own frame is the portable view's; it moves the box only.
    using iosViewImpl::setFrame;

    /// Opens the list over the box's parent; an empty list does not open.
    void expand();
    /// Picks the row and shows the box again with its text.
    void close(int row);
    void textBoxTap() { expand(); }

    /// The open list while it is open, else the box: what stands for the list in its parent.
    Desktop::NativeView* getInnerView() const override;

    bool isExpanded() const { return expanded; }
    iosDropDownTextBox* textBox() const { return static_cast<iosDropDownTextBox*>(view.get()); }
    const std::shared_ptr<iosRawTableView>& getTableView() const { return tableView; }
    const iosDropDownListDataSource& getDataSource() const { return myDataSource; }

private:
    /// Puts the open list's picture behind its rows.
    void placeBackground();

    bool expanded = false;
    std::shared_ptr<iosRawTableView> tableView = std::make_shared<iosRawTableView>();
    iosDropDownListDataSource myDataSource;
    iosDropDownListDelegate myDelegate{*this};
    int selectedItem = -1; ///< An index of the data source; -1 for none.
    std::shared_ptr<iosImageViewImpl> tableViewBackground;
};
