#pragma once

#include "base/RgbaColour.h"
#include "base/Vector.h"

#include <string_view>

/// Short texts that rise from a point in the world and fade.
class CFloatingTexts {
public:
    /// The text is ASCII. It is dropped when every slot is in use.
    static void Add(const CVector& position, std::string_view text, RgbaColour colour, float scale, float alphaFactor);
};
