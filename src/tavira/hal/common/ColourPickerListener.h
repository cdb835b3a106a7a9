// What a toolkit view implements to hear from a colour picker it owns.
#pragma once

#include "tavira/hal/common/Colour.h"

#include <cstdint>

namespace hal {

class ColourPickerListener {
public:
    virtual ~ColourPickerListener() = default;
    /// The index counts the items of all groups in order.
    virtual void colourSelected(Colour colour, int32_t flatIndex) = 0;
    virtual void lockedItemTried() = 0;
};

} // namespace hal
