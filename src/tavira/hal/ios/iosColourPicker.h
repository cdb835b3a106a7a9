// The platform's colour picker: named groups of priced colour items in a table.
#pragma once

#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/SmartPointer.h"
#include "tavira/hal/ios/iosTableView.h"

#include <cstdint>
#include <string>
#include <vector>

struct iosColourPickerDataItemEntry {
    std::string itemName;
    std::string costDisplay; ///< The price as shown, or the locked or fitted text.
    int32_t cost = 0;
    int32_t costMP = 0; ///< In the second currency.
    Desktop::ViewColour colour;
    bool locked = false;
    bool none = false; ///< Stands for no colour at all.
};

struct iosColourPickerDataGroupEntry {
    std::string groupName;     ///< The key items are added by.
    std::string displayString; ///< The header.
    std::vector<iosColourPickerDataItemEntry> items;
};

/// The picker tells its toolkit view, found by id, only when that view listens.
class iosColourPickerCallback {
public:
    static void onSelectionChanged(int32_t viewId, const Desktop::ViewColour& colour, int32_t flatIndex);
    static void onTryLockedItem(int32_t viewId);
};

/// Each operation here reports that it should have been overridden and answers false or nothing.
class iosColourPicker {
public:
    virtual ~iosColourPicker() = default;
    virtual void setLocalisedStrings(const char* locked, const char* fitted, const char* none);
    virtual void addGroup(const char* key, const char* header);
    /// To every group of that key; the colour is a packed 0xAARRGGBB word.
    virtual void addItem(const char* groupKey, const char* name, int32_t cost, int32_t costMP, uint32_t colour);
    virtual void removeItem(const char* name);
    virtual bool findItem(const char* name) const;
    virtual void resetAllToUnlocked();
    virtual void setFittedItem(int group, int row);
    virtual void setItemToLocked(int flatIndex);
    virtual void setSelectedItem(int group, int row, bool secondCurrency, int unused, float priceFactor);
    virtual void setTableCellImage(const hal::SmartPointer<hal::Image>& image);
    virtual void setTableSectionImage(const hal::SmartPointer<hal::Image>& image);
    virtual void setTableSelectedItemImage(const hal::SmartPointer<hal::Image>& image);
    virtual void setLockedItemImage(const hal::SmartPointer<hal::Image>& image);
    virtual void setNoneItemImage(const hal::SmartPointer<hal::Image>& image);
};

class iosColourPickerImpl : public iosViewImpl,
                            public iosColourPicker,
                            public iosTableDataSource,
                            public iosTableDelegate {
public:
    iosColourPickerImpl();
    ~iosColourPickerImpl() override;

    iosRawTableView* raw() const { return static_cast<iosRawTableView*>(view.get()); }

    void setLocalisedStrings(const char* locked, const char* fitted, const char* none) override;
    void addGroup(const char* key, const char* header) override;
    void addItem(const char* groupKey, const char* name, int32_t cost, int32_t costMP, uint32_t colour) override;
    void removeItem(const char* name) override;
    bool findItem(const char* name) const override;
    void resetAllToUnlocked() override;
    void setFittedItem(int group, int row) override;
    void setItemToLocked(int flatIndex) override;
    void setSelectedItem(int group, int row, bool secondCurrency, int unused, float priceFactor) override;
    void setCosts(bool secondCurrency);
    void setTableCellImage(const hal::SmartPointer<hal::Image>& image) override { tableCellIconImage = image; }
    void setTableSectionImage(const hal::SmartPointer<hal::Image>& image) override { tableSectionImage = image; }
    void setTableSelectedItemImage(const hal::SmartPointer<hal::Image>& image) override {
        tableSelectedItemImage = image;
    }
    void setLockedItemImage(const hal::SmartPointer<hal::Image>& image) override { lockedItemImage = image; }
    void setNoneItemImage(const hal::SmartPointer<hal::Image>& image) override { noneItemImage = image; }

    const std::vector<iosColourPickerDataGroupEntry>& getGroups() const { return groups; }

    // The table.
    int numberOfSections(iosRawTableView& table) override;
    int numberOfRows(iosRawTableView& table, int section) override;
    std::shared_ptr<Desktop::NativeView> cellForRow(iosRawTableView& table, int section, int row) override;
    std::string headerText(iosRawTableView& table, int section) override;
    /// The header text over the section picture, repeated across the row.
    std::shared_ptr<Desktop::NativeView> headerView(iosRawTableView& table, int section,
                                                    const std::string& text) override;
    bool willSelectRow(iosRawTableView& table, int section, int row) override;
    void didSelectRow(iosRawTableView& table, int section, int row) override;

private:
    /// Null outside the groups; a group or row outside counts as 0 where `clampToFirst` says so.
    iosColourPickerDataItemEntry* itemAt(int group, int row, bool clampToFirst);
    std::string priceText(const iosColourPickerDataItemEntry& item, bool secondCurrency) const;
    int flatIndexOf(int group, int row) const;
    void close(int group, int row);
    void refresh();

    std::vector<iosColourPickerDataGroupEntry> groups;
    std::string noneItemString;
    std::string lockedString;
    std::string fittedString;
    bool isSetToMP = false;
    float priceMod = 0.0f; ///< Set with the selection.
    int fittedGroup = -1;  ///< With fittedRow, the fitted item; -1 for none.
    int fittedRow = -1;
    int selectedGroup = -1;
    int selectedRow = -1;
    hal::SmartPointer<hal::Image> tableCellIconImage;
    hal::SmartPointer<hal::Image> tableSectionImage;
    hal::SmartPointer<hal::Image> tableSelectedItemImage;
    hal::SmartPointer<hal::Image> lockedItemImage;
    hal::SmartPointer<hal::Image> noneItemImage;
};
