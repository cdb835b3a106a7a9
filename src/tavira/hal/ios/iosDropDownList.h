// The platform side of drop-down lists, as the portable list sees it.
#pragma once

#include "tavira/hal/common/Geometry.h"

#include <memory>

class iosImage;

/// Every operation here reports that it should have been overridden in a derived class and does nothing else.
class iosDropDownList {
public:
    virtual ~iosDropDownList() = default;

    /// The text shown and the data text read back for it, as UTF-8.
    virtual void addListItem(const char* text, const char* data);
    virtual void setBackgroundImage(std::shared_ptr<iosImage> image);
    virtual void setFrame(const hal::Frame& frame);
    /// Points.
    virtual void setTextSize(float size);
    /// The selected entry's data text; null here.
    virtual const char* getSelectedItemData() const;
    virtual void buildList();
    virtual void setUserInteractionEnabled(bool enabled);
};
