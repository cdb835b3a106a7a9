#pragma once

#include "base/Vector.h"
#include "sample/writers/Image.h"

#include <memory>
#include <string>
#include <string_view>

namespace sample {

/// Throws for bytes that are not UTF-8.
std::u32string DecodeUtf8(std::string_view text);

/// Letters an image with one of the system's outline fonts. Sizes are pixels to the em.
class Typeface {
public:
    enum class Family { Sans, SansBold, Japanese, Korean };

    explicit Typeface(Family family);
    ~Typeface();

    /// In ems.
    float Advance(char32_t character) const;
    float LeftBearing(char32_t character) const;
    float Measure(std::string_view utf8, float size) const;

    /// `pen` is on the baseline. The glyph may be stretched: `size` gives each axis its own.
    void DrawGlyph(Image& image, char32_t character, CVector2D pen, CVector2D size, RgbaColour colour) const;
    void DrawText(Image& image, std::string_view utf8, CVector2D pen, float size, RgbaColour colour) const;

private:
    struct Face;
    std::unique_ptr<Face> face;
};

} // namespace sample
