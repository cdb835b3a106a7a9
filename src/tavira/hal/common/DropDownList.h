// The toolkit's pick list: a box showing one entry that opens into a full list over its parent.
#pragma once

#include "tavira/hal/common/View.h"

#include <string>

namespace hal {

class Image;

/// The pick lives on the platform side and is read when needed.
class DropDownList : public View {
public:
    DropDownList();
    ~DropDownList() override;

    /// The text shown, and the data text read back for it.
    void addListItem(const std::string& text, const std::string& data);
    /// Selects the first entry, shown as the box's placeholder.
    void buildList();
    /// Decorates the open list.
    void setBackgroundImage(const SmartPointer<Image>& image);
    /// Points.
    void setTextSize(float size);
    /// "none selected!" while nothing is.
    std::string getSelectedItemData();

private:
    staticCount<DropDownList> instanceCount;
};

} // namespace hal
