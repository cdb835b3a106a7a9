#include "sample/text/CodePage.h"

#include "base/StringUtil.h"
#include "frontend/text/FontWidths.h"

#include <set>
#include <stdexcept>

namespace sample {
namespace {

constexpr char32_t kFirstWideCode = 128;
constexpr char32_t kDelete = 127;

} // namespace

CodePage::CodePage() {
    for (char32_t code = kFirstGlyphCode; code < kFirstWideCode; ++code) {
        glyphs += code == kDelete ? 0 : code;
    }
}

CodePage CodePage::Latin() {
    CodePage page;
    page.glyphs += U"ÀÁÂÄÆÇÈÉÊËÌÍÎÏÒÓÔÖÙÚÛÜßàáâäæçêëìíîïòóôöùúûüÑñ¿¡ŒœŸÿ«»ºª©®€";
    page.glyphs.resize(kNumStandardGlyphs);
    // The game itself fixes where these three lie.
    for (const auto& [code, character] : {std::pair{0xDB, U'°'}, {232, U'è'}, {233, U'é'}, {'~', U'è'}, {'^', U'é'}}) {
        page.glyphs[code - kFirstGlyphCode] = character;
    }
    return page;
}

CodePage CodePage::Covering(std::u32string_view text) {
    CodePage page;
    // Code 128 stays empty: Japanese line breaking takes it for a Latin letter.
    page.glyphs += char32_t{0};
    const std::set<char32_t> characters(text.begin(), text.end());
    page.glyphs.append(characters.lower_bound(kFirstWideCode), characters.end());
    return page;
}

std::u16string CodePage::Encode(std::u32string_view text) const {
    std::u16string codes;
    for (const char32_t character : text) {
        const size_t index = character < kFirstWideCode ? character - kFirstGlyphCode : glyphs.rfind(character);
        if (index >= glyphs.size()) {
            throw std::runtime_error(
                FormatString("The font has no glyph for U+%04X", static_cast<unsigned>(character)));
        }
        codes += static_cast<char16_t>(index + kFirstGlyphCode);
    }
    return codes;
}

} // namespace sample
