#include "sample/text/FontPictures.h"

#include "base/ByteWriter.h"
#include "base/Convert.h"
#include "base/StringUtil.h"
#include "frontend/text/FontWidths.h"
#include "sample/Bundle.h"
#include "sample/text/CodePage.h"
#include "sample/text/Typeface.h"
#include "sample/writers/PngWriter.h"
#include "sample/writers/TexDictionaryWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sample {
namespace {

constexpr int kPictureSize = 1024;
constexpr RgbaColour kInk{255, 255, 255};
constexpr RgbaColour kPaper{255, 255, 255, 0};

/// The printer rounds every advance down, so a glyph leaves some of its own unused.
constexpr float kInkShare = 0.9f;

/// Sizes are the printer's units at scale 1.
struct StandardFont {
    const char* name = nullptr;
    FontStyle style = FontStyle::Standard;
    CVector2D cell;        ///< What a whole cell covers on the screen.
    float em = 0.0f;       ///< Upwards; the width tables settle the other axis.
    float baseline = 0.0f; ///< From the top of the cell.
};

constexpr StandardFont kStandardFonts[] = {
    {"font2", FontStyle::Heading, {30.72f, 20.0f}, 16.0f, 15.4f},
    {"font1", FontStyle::Standard, {30.72f, 20.0f}, 16.0f, 15.4f},
    {"font3", FontStyle::Compact, {32.0f, 16.0f}, 13.0f, 12.4f},
    {"Font4", FontStyle::Display, {32.0f, 16.0f}, 13.0f, 12.4f},
};

Image PaintStandardFont(const StandardFont& font, const Typeface& typeface) {
    constexpr float kWidestEm = 31.0f; // Narrow signs with a generous advance are centred in it, not stretched.
    const CVector2D cellPixels = GetStandardCellSize(font.style) * kPictureSize;
    const CVector2D pixelsPerUnit(cellPixels.x / font.cell.x, cellPixels.y / font.cell.y);
    const CodePage page = CodePage::Latin();

    Image picture(kPictureSize, kPictureSize, kPaper);
    for (int index = 1; index < kNumStandardGlyphs; ++index) {
        const char32_t character = page.Glyphs()[index];
        if (character == 0) {
            continue;
        }
        const float advance =
            std::min(static_cast<float>(GetStandardGlyphWidth(font.style, index, true)), font.cell.x - 1.0f);
        const float emWidth = std::min(advance * kInkShare / typeface.Advance(character), kWidestEm);
        // No ink may reach back into the cell before.
        const float inset = std::max((advance - emWidth * typeface.Advance(character)) / 2.0f,
                                     0.7f - typeface.LeftBearing(character) * emWidth);
        const int column = index % kStandardFontColumns;
        const int row = index / kStandardFontColumns;
        const CVector2D pen(column * cellPixels.x + inset * pixelsPerUnit.x,
                            row * cellPixels.y + font.baseline * pixelsPerUnit.y);
        typeface.DrawGlyph(picture, character, pen, {emWidth * pixelsPerUnit.x, font.em * pixelsPerUnit.y}, kInk);
    }
    return picture;
}

/// Sizes are pixels.
struct LanguageFont {
    const char* name = nullptr;
    CVector2D em;
    int lineHeight = 0;
    float baseline = 0.0f;
    bool listsSizes = false; ///< Its metrics give each glyph's size rather than its far corner.
};

/// Packs the glyphs in rows, in the order of the code page.
void AddLanguageFont(Bundle& bundle, const LanguageFont& font, const CodePage& page) {
    constexpr int kGutter = 2;
    constexpr char32_t kFirstFarEastern = 0x3000;
    const Typeface western(Typeface::Family::SansBold);
    const Typeface farEastern(Typeface::Family::Japanese);

    Image picture(kPictureSize, kPictureSize, kPaper);
    std::string metrics = FormatString("METRICS1\n%s\n5\n", font.name);
    int left = 0;
    int top = 0;
    for (const char32_t glyph : page.Glyphs()) {
        const char32_t character = glyph == 0 ? U' ' : glyph;
        const Typeface& typeface = character >= kFirstFarEastern ? farEastern : western;
        const int width = SaturatingCast<int>(std::ceil(typeface.Advance(character) * font.em.x));
        if (left + width > kPictureSize) {
            left = 0;
            top += font.lineHeight + kGutter;
        }
        if (top + font.lineHeight > kPictureSize) {
            throw std::runtime_error(FormatString("The texts use more characters than %s holds", font.name));
        }
        typeface.DrawGlyph(picture, character, CVector2D(left, top + font.baseline), font.em, kInk);
        if (character >= kFirstFarEastern) { // That face has no bold weight.
            typeface.DrawGlyph(picture, character, CVector2D(left + 0.7f, top + font.baseline + 0.7f), font.em, kInk);
        }
        metrics += FormatString("%5u %4d %4d %4d %4d\n", static_cast<unsigned>(character), left, top,
                                font.listsSizes ? width : left + width,
                                font.listsSizes ? font.lineHeight : top + font.lineHeight);
        left += width + kGutter;
    }
    bundle.AddFile(FormatString("Textures_Shared/fonts/%s.png", font.name), WritePng(picture));
    bundle.AddFile(FormatString("Textures_Shared/fonts/%s.met", font.name), ToBytes(metrics));
}

} // namespace

void AddStandardFonts(Bundle& bundle) {
    const Typeface typeface(Typeface::Family::SansBold);
    std::vector<TextureName> textures;
    for (const StandardFont& font : kStandardFonts) {
        textures.push_back({font.name, std::string(font.name) + 'm'});
        bundle.AddFile("Textures_Shared/fonts/" + textures.back().maskName + ".png",
                       WritePng(PaintStandardFont(font, typeface)));
    }
    bundle.AddFile("Models/FONTS.TXD", WriteTexDictionary(textures));
}

void AddRussianFont(Bundle& bundle, const CodePage& page) {
    AddLanguageFont(bundle, {"RussianFont", {32.0f, 34.0f}, 64, 49.0f, false}, page);
}

void AddJapaneseFont(Bundle& bundle, const CodePage& page) {
    AddLanguageFont(bundle, {"JapaneseFont", {22.0f, 27.0f}, 30, 24.5f, true}, page);

    // An opening bracket never ends a line.
    ByteWriter noBreakList;
    for (const char32_t bracket : std::u32string_view(U"(「（")) {
        if (page.Glyphs().find(bracket) != std::u32string::npos) {
            noBreakList.WriteU32(page.Encode({&bracket, 1})[0]);
        }
    }
    bundle.AddLooseFile("TEXT/JapaneseNoBreak.txt", noBreakList.Take());
}

} // namespace sample
