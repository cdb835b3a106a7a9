#pragma once

#include "base/RgbaColour.h"
#include "base/Vector.h"

#include <string_view>

/// Short texts that rise from a point in the world, grow and fade within two seconds.
class CFloatingTexts {
public:
    static constexpr size_t kMaxCharacters = 15; ///< A longer text is cut to this.

    /// Frees every record, at level start.
    static void Clear();
    /// The text is ASCII. It is dropped when every record is in use.
    static void Add(const CVector& position, std::string_view text, RgbaColour colour, float scale, float alphaFactor);
    /// 3D pass; a record whose time is up is freed here.
    static void RenderAll();

    static int CountInUse();
    /// The stored text of the first record in use; empty when there is none.
    static std::u16string_view FirstText();
};
