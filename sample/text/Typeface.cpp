#include "sample/text/Typeface.h"

#include "base/Convert.h"
#include "base/StringUtil.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <bit>
#include <cmath>
#include <stdexcept>

namespace sample {
namespace {

constexpr float kSubpixels = 64.0f;   // Outlines are rendered from 26.6 fixed point,
constexpr float kFixedOne = 65536.0f; // and transformed by 16.16.

const char* PathOf(Typeface::Family family) {
    switch (family) {
    case Typeface::Family::Sans:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case Typeface::Family::SansBold:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case Typeface::Family::Korean:
        return "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
    case Typeface::Family::Japanese:
        break;
    }
    return "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
}

struct Brush {
    Image* image = nullptr;
    RgbaColour colour;
};

/// FreeType's y runs upwards, so the outline is placed at negative y.
void PaintSpans(int y, int count, const FT_Span* spans, void* user) {
    const auto& brush = *static_cast<const Brush*>(user);
    for (const FT_Span* span = spans; span != spans + count; ++span) {
        for (int x = span->x; x < span->x + span->len; ++x) {
            brush.image->Blend(x, -y - 1, brush.colour.Faded(span->coverage));
        }
    }
}

} // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string characters;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i++]);
        const int length = std::countl_one(lead);
        if (length == 1 || length > 4 || i + length > text.size() + 1) {
            throw std::runtime_error("Not UTF-8: " + std::string(text));
        }
        char32_t character = lead & (0x7F >> length);
        for (int byte = 1; byte < length; ++byte) {
            character = character << 6 | (text[i++] & 0x3F);
        }
        characters += character;
    }
    return characters;
}

struct Typeface::Face {
    ~Face() { FT_Done_FreeType(library); }

    /// The glyph in font units.
    FT_GlyphSlot Load(char32_t character) const {
        const FT_UInt index = FT_Get_Char_Index(font, character);
        if (index == 0 || FT_Load_Glyph(font, index, FT_LOAD_NO_SCALE) != 0) {
            throw std::runtime_error(
                FormatString("%s has no U+%04X", font->family_name, static_cast<unsigned>(character)));
        }
        return font->glyph;
    }

    FT_Library library = nullptr;
    FT_Face font = nullptr;
};

Typeface::Typeface(Family family) : face(std::make_unique<Face>()) {
    if (FT_Init_FreeType(&face->library) != 0 || FT_New_Face(face->library, PathOf(family), 0, &face->font) != 0) {
        throw std::runtime_error(std::string("Cannot open ") + PathOf(family));
    }
}

Typeface::~Typeface() = default;

float Typeface::Advance(char32_t character) const {
    return static_cast<float>(face->Load(character)->metrics.horiAdvance) / face->font->units_per_EM;
}

float Typeface::LeftBearing(char32_t character) const {
    return static_cast<float>(face->Load(character)->metrics.horiBearingX) / face->font->units_per_EM;
}

float Typeface::Measure(std::string_view utf8, float size) const {
    float width = 0.0f;
    for (const char32_t character : DecodeUtf8(utf8)) {
        width += Advance(character) * size;
    }
    return width;
}

void Typeface::DrawGlyph(Image& image, char32_t character, CVector2D pen, CVector2D size, RgbaColour colour) const {
    FT_Outline* outline = &face->Load(character)->outline;
    const float toFixed = kSubpixels * kFixedOne / face->font->units_per_EM;
    const FT_Matrix scale{SaturatingCast<FT_Fixed>(size.x * toFixed), 0, 0, SaturatingCast<FT_Fixed>(size.y * toFixed)};
    FT_Outline_Transform(outline, &scale);
    FT_Outline_Translate(outline, SaturatingCast<FT_Pos>(pen.x * kSubpixels),
                         SaturatingCast<FT_Pos>(-pen.y * kSubpixels));

    Brush brush{&image, colour};
    FT_Raster_Params raster{};
    raster.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
    raster.gray_spans = PaintSpans;
    raster.user = &brush;
    FT_Outline_Render(face->library, outline, &raster);
}

void Typeface::DrawText(Image& image, std::string_view utf8, CVector2D pen, float size, RgbaColour colour) const {
    for (const char32_t character : DecodeUtf8(utf8)) {
        DrawGlyph(image, character, pen, {size, size}, colour);
        pen.x += Advance(character) * size;
    }
}

} // namespace sample
