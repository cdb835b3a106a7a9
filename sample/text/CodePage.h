#pragma once

#include <string>
#include <string_view>

namespace sample {

/// Which character each of the game's text codes shows in one font. Codes below 128 are ASCII in all of them.
class CodePage {
public:
    /// The page of the standard fonts.
    static CodePage Latin();
    /// The page of a language font: ASCII, then every other character of `text` in Unicode order.
    static CodePage Covering(std::u32string_view text);

    /// Throws for a character that the page lacks.
    std::u16string Encode(std::u32string_view text) const;

    /// By glyph index; 0 marks an empty glyph.
    const std::u32string& Glyphs() const { return glyphs; }

private:
    CodePage();

    std::u32string glyphs;
};

} // namespace sample
