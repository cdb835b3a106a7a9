/*
 * Keeps one font set loaded at a time and answers the text printer's questions about it.
 * InitForLanguage has to run first, for the loaders do nothing before it. A loader records the new
 * set, gives the sprites their textures and, for a language font, reads a glyph table that the
 * width and glyph lookups use. All of this shares gFonts. When a snapshot supplies the dictionary,
 * ReloadFontTextures fills the texture slot and hands out the standard textures again.
 */
#include "frontend/text/Fonts.h"

#include "base/ByteReader.h"
#include "base/Convert.h"
#include "base/Log.h"
#include "base/StringUtil.h"
#include "frontend/menus/Options.h"
#include "frontend/text/FontWidths.h"
#include "frontend/text/ScreenSprite.h"
#include "platform/FileAccess.h"
#include "platform/Inflate.h"
#include "platform/Paths.h"
#include "render/scene/SceneTexture.h"
#include "render/scene/VolatileCallbackList.h"
#include "streaming/TexDictionaryPool.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <vector>

namespace {

constexpr size_t kMaxLanguageGlyphs = 4000;
constexpr size_t kMaxLineStartGlyphs = 10;
constexpr size_t kMaxNoBreakCodes = 50;
constexpr float kLanguageTextureSize = 1024.0f;
constexpr int32_t kReplacementGlyph = 32; ///< Stands in for glyphs past the end of a language font.
constexpr TextChar kFirstUnusableCode = 0x8000;
constexpr int32_t kIdeographicSpace = 0x3000;
constexpr int32_t kCodesKeptFromLineStart[] = {0x3002, 0x0141, 0x30FB, 0x300D, ':', '?', ')', 0};

// A glyph's place in the vector stands for its character code less 32, so 'A' (65) is looked up at
// index 33.
struct LanguageGlyphs {
    std::vector<GlyphMetrics> glyphs;
    std::vector<int32_t> keptFromLineStart; ///< Glyph indices.
    int32_t ideographicSpace = 0;           ///< Glyph index; 0, the plain space, when there is none.
};

struct Fonts {
    bool initialised = false;
    FontSet set = FontSet::None;
    std::array<CScreenSprite, kNumFontStyles> sprites;
    LanguageGlyphs language;
    // An empty optional means not read yet; an empty vector means read without finding codes, and
    // is not read again.
    std::optional<std::vector<uint32_t>> noBreakCodes; ///< Read on first use.
    std::span<const uint8_t> snapshotDictionary;
};

Fonts gFonts;

CScreenSprite& SpriteOf(FontStyle style) {
    return gFonts.sprites[static_cast<size_t>(style)];
}

/// False when there is nothing to do.
bool SwitchTo(FontSet set) {
    if (!gFonts.initialised || gFonts.set == set) {
        return false;
    }
    gFonts.set = set;
    return true;
}

int FindOrLoadFontSlot() {
    int slot = CTexDictionaryPool::FindSlot("fonts");
    if (slot == CTexDictionaryPool::kNoSlot) {
        slot = CTexDictionaryPool::AddSlot("fonts");
        // With a snapshot the new slot starts out empty, and ReloadFontTextures puts the inflated
        // dictionary into it.
        if (gFonts.snapshotDictionary.empty()) {
            CTexDictionaryPool::LoadDictionaryFile(slot, "Models/FONTS.TXD");
        }
        CTexDictionaryPool::AddRef(slot);
    }
    return slot;
}

// Sprites look textures up by name in the current dictionary, so the font dictionary is made
// current for the callback and the caller's own is put back afterwards.
template <typename Function>
void WithFontDictionary(Function takeTextures) {
    const int slot = FindOrLoadFontSlot();
    CTexDictionaryPool::PushCurrent();
    CTexDictionaryPool::SetCurrent(slot);
    takeTextures();
    CTexDictionaryPool::PopCurrent();
}

struct StandardTexture {
    FontStyle style;
    const char* name;
    const char* mask;
};

constexpr std::array<StandardTexture, kNumFontStyles> kStandardTextures = {{
    {FontStyle::Heading, "font2", "font2m"},
    {FontStyle::Standard, "font1", "font1m"},
    {FontStyle::Compact, "font3", "font3m"},
    {FontStyle::Display, "Font4", "Font4m"},
}};

/// The styles from the first on take the standard textures.
void TakeStandardTextures(FontStyle first = FontStyle::Heading) {
    WithFontDictionary([first] {
        for (const StandardTexture& standard : kStandardTextures) {
            // Relies on the order of the FontStyle values. With Korean loaded the first style is
            // Compact, so Compact and Display are taken while Heading and Standard keep the Korean
            // picture.
            if (standard.style >= first) {
                SpriteOf(standard.style).SetTextureWithMask(standard.name, standard.mask);
            }
        }
    });
}

/// The first style that the loaded set leaves on the standard fonts: a language font draws the lower styles.
FontStyle FirstStandardStyle() {
    switch (gFonts.set) {
    case FontSet::Russian:
    case FontSet::Japanese:
        return FontStyle::Display;
    case FontSet::Korean:
        return FontStyle::Compact;
    default:
        return FontStyle::Heading;
    }
}

void LoadPngFont(const char* name) {
    WithFontDictionary([name] {
        for (const FontStyle style : {FontStyle::Heading, FontStyle::Standard, FontStyle::Compact}) {
            SpriteOf(style).LoadPng(name);
        }
    });
    CTextPrinter::LoadMetrics(FormatString("Textures_Shared\\fonts\\%s.met", name), kLanguageTextureSize);
}

/// A snapshot keeps the font dictionary deflated, and unpacks it whenever the display has memory for it.
void ReloadFontTextures(eVolatileCallbackState state) {
    constexpr size_t kMaxDictionarySize = 1024 * 1024;
    const int slot = FindOrLoadFontSlot();
    if (state != eVolatileCallbackState::Available && state != eVolatileCallbackState::Restored) {
        CTexDictionaryPool::SetLoadedDictionary(slot, nullptr);
        return;
    }
    std::vector<uint8_t> record(kMaxDictionarySize);
    size_t size = 0;
    // The inflated dictionary must fit the buffer of one megabyte. On failure the sprites stay as
    // they were.
    if (InflateBuffer(record, gFonts.snapshotDictionary, &size) != kInflateSuccess) {
        LogError("The snapshot's font dictionary is damaged");
        return;
    }
    CTexDictionaryPool::SetLoadedDictionary(slot, SceneTexDict::CreateFromImageRecord(std::span(record).first(size)));
    // The slot holds a new dictionary, so the sprites must look their textures up again. Styles
    // that a language font draws are passed over, or they would lose its picture.
    TakeStandardTextures(FirstStandardStyle());
}

/// Five numbers apart by blanks. Reading stops at the first that is not a number, or too large for one; the numbers
/// not read are 0.
std::array<int32_t, 5> ParseGlyphLine(std::string_view line) {
    std::array<int32_t, 5> numbers{};
    const char* at = line.data();
    const char* const end = at + line.size();
    for (int32_t& number : numbers) {
        at = std::find_if(at, end, [](char c) { return std::isspace(static_cast<unsigned char>(c)) == 0; });
        // from_chars accepts a minus but no plus, so a plus is stepped over: "+12" gives 12. In
        // "+-5" it stays, and the parse fails instead of giving -5.
        if (at != end && *at == '+' && end - at > 1 && at[1] != '-') {
            ++at;
        }
        const auto [next, error] = std::from_chars(at, end, number);
        // On an error from_chars leaves the number untouched, so the zeros from the start remain:
        // "65 10 20 x 7" gives 65, 10, 20, 0, 0.
        if (error != std::errc()) {
            break;
        }
        at = next;
    }
    return numbers;
}

void NoteJapaneseGlyph(int32_t code, int32_t index) {
    LanguageGlyphs& font = gFonts.language;
    if (std::count(std::begin(kCodesKeptFromLineStart), std::end(kCodesKeptFromLineStart), code) > 0 &&
        font.keptFromLineStart.size() < kMaxLineStartGlyphs) {
        font.keptFromLineStart.push_back(index);
    }
    if (code == kIdeographicSpace) {
        font.ideographicSpace = index;
    }
}

/// The Japanese file gives each glyph's size; the others give its far corner.
void AddGlyph(std::string_view line, float textureSize) {
    const auto [code, left, top, fourth, fifth] = ParseGlyphLine(line);
    CRect2D pixels(static_cast<float>(left), static_cast<float>(top), static_cast<float>(fourth),
                   static_cast<float>(fifth));
    // With left 256 and a fourth number of 32, a Japanese glyph runs from 256 to 288, which is
    // 0.25 to 0.28125 of a 1024 texture. The other files would write 288 for the same edge.
    if (gFonts.set == FontSet::Japanese) {
        pixels.right += pixels.left;
        pixels.bottom += pixels.top;
        // Must come before the push, while the size of the vector is still the index that this
        // glyph will get.
        NoteJapaneseGlyph(code, static_cast<int32_t>(gFonts.language.glyphs.size()));
    }
    gFonts.language.glyphs.push_back({
        .code = static_cast<int16_t>(code),
        .uvs = {pixels.left / textureSize, pixels.top / textureSize, pixels.right / textureSize,
                pixels.bottom / textureSize},
        .width = SaturatingCast<int32_t>(pixels.Width()),
        .height = SaturatingCast<int32_t>(pixels.Height()),
    });
}

/// A line as read keeps the character that ended it.
std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

/// This one file lies beside the archive, not in it.
std::vector<uint32_t> ReadNoBreakCodes() {
    // The buffer starts as zeros, so a missing or short file leaves a zero after its last code,
    // and that zero ends the loop below.
    std::array<char, kMaxNoBreakCodes * sizeof(uint32_t)> bytes{};
    std::ifstream(Platform::MatchPathCase(Platform::GetBundlePath(), "TEXT/JapaneseNoBreak.txt"), std::ios::binary)
        .read(bytes.data(), bytes.size());

    std::vector<uint32_t> codes;
    ByteReader reader(bytes.data(), bytes.size());
    for (uint32_t code = reader.ReadU32(); code != 0; code = reader.ReadU32()) {
        codes.push_back(code);
    }
    return codes;
}

} // namespace

void CTextPrinter::InitForLanguage() {
    // None and the flag must both be set before LoadFontsOf, or SwitchTo could turn the request
    // down and nothing would be loaded.
    gFonts.set = FontSet::None;
    gFonts.initialised = true;
    if (!gFonts.snapshotDictionary.empty()) {
        gVolatileCallbacks.Register(ReloadFontTextures);
    }
    LoadFontsOf(gOptions.language);
    state = {};
}

void CTextPrinter::LoadFontsOf(GameLanguage language) {
    switch (language) {
    case GameLanguage::Russian:
        LoadRussianFont();
        break;
    case GameLanguage::Japanese:
        LoadJapaneseFont();
        break;
    case GameLanguage::Korean:
        LoadKoreanFont();
        break;
    default:
        LoadFonts();
        break;
    }
}

void CTextPrinter::LoadFonts() {
    if (SwitchTo(FontSet::Standard)) {
        TakeStandardTextures();
    }
}

void CTextPrinter::LoadRussianFont() {
    if (SwitchTo(FontSet::Russian)) {
        LoadPngFont("RussianFont");
    }
}

void CTextPrinter::LoadJapaneseFont() {
    if (SwitchTo(FontSet::Japanese)) {
        LoadPngFont("JapaneseFont");
    }
}

void CTextPrinter::LoadKoreanFont() {
    if (SwitchTo(FontSet::Korean)) {
        for (const FontStyle style : {FontStyle::Heading, FontStyle::Standard}) {
            SpriteOf(style).SetTexture("Textures\\Fonts\\KoreanFont.png");
        }
        LoadMetrics("Textures\\Fonts\\KoreanFont.met", kLanguageTextureSize);
    }
}

// After this the loaders do nothing until InitForLanguage is called again. The snapshot view and
// the no-break codes are kept.
void CTextPrinter::Shutdown() {
    for (CScreenSprite& sprite : gFonts.sprites) {
        sprite.Release();
    }
    gFonts.initialised = false;
    gFonts.set = FontSet::None;
}

FontSet CTextPrinter::GetFontSet() {
    return gFonts.set;
}

// Has to come before InitForLanguage, which registers the reload callback only if there is data.
// The span is a view, not a copy, so the bytes must stay alive as long as the callback may run.
void CTextPrinter::UseSnapshotFonts(std::span<const uint8_t> deflatedDictionary) {
    gFonts.snapshotDictionary = deflatedDictionary;
}

void CTextPrinter::LoadMetrics(std::string_view path, float textureSize) {
    constexpr size_t kMinGlyphLineLength = 10;
    // Emptied first, because AddGlyph appends, and old glyphs would push the new ones to wrong
    // indices.
    gFonts.language = {};

    const FilePtr file(CFileAccess::Open(path, "r"));
    char line[200];
    bool inGlyphList = false;
    while (gFonts.language.glyphs.size() < kMaxLanguageGlyphs &&
           CFileAccess::ReadTextLine(file.get(), line, sizeof(line))) {
        if (!inGlyphList) {
            // Lines are skipped up to and including the first that starts with '5'; the glyphs
            // begin on the line after it.
            inGlyphList = line[0] == '5';
        } else if (WithoutLineEnd(line).size() >= kMinGlyphLineLength) {
            // Lines shorter than ten characters, line end aside, take no index, so blank lines do
            // not shift the glyphs after them.
            AddGlyph(line, textureSize);
        }
    }
}

float CTextPrinter::GetGlyphWidth(TextChar code) {
    constexpr float kRussianSpace = 11.0f;
    constexpr float kRussianUnitsPerPixel = 0.62f;
    constexpr float kWideSpace = 16.0f;

    const bool russian = gFonts.set == FontSet::Russian;
    // Spaces have a fixed advance and ignore the table. Without an ideographic space the stored
    // index is 0, which matches code 32, the plain space again.
    if (code == u' ' || code - kFirstGlyphCode == gFonts.language.ideographicSpace) {
        return russian ? kRussianSpace : kWideSpace;
    }
    const GlyphMetrics* glyph = FindLanguageGlyph(code);
    // A Russian glyph 20 pixels wide advances by 12.4; a code without a glyph advances by 0.
    return glyph ? static_cast<float>(glyph->width) * (russian ? kRussianUnitsPerPixel : 1.0f) : 0.0f;
}

bool CTextPrinter::IsNoBreakCharacter(TextChar code) {
    if (!gFonts.noBreakCodes) {
        gFonts.noBreakCodes = ReadNoBreakCodes();
    }
    return std::count(gFonts.noBreakCodes->begin(), gFonts.noBreakCodes->end(), code) > 0;
}

const CScreenSprite& GetFontSprite(FontStyle style) {
    return SpriteOf(style);
}

// The pointer leads into the glyph vector and is void once LoadMetrics runs again.
const GlyphMetrics* FindLanguageGlyph(TextChar code) {
    if (code < kFirstGlyphCode || code >= kFirstUnusableCode) {
        return nullptr;
    }
    const std::vector<GlyphMetrics>& glyphs = gFonts.language.glyphs;
    size_t index = code - kFirstGlyphCode;
    // With 300 glyphs, code 400 gives index 368 and falls back to glyph 32. A table too short even
    // for that yields null below, as an empty one does.
    if (index >= glyphs.size()) {
        index = kReplacementGlyph;
    }
    return index < glyphs.size() ? &glyphs[index] : nullptr;
}

bool IsKeptFromLineStart(TextChar code) {
    const std::vector<int32_t>& indices = gFonts.language.keptFromLineStart;
    return std::count(indices.begin(), indices.end(), code - kFirstGlyphCode) > 0;
}

float GetCharacterWidth(TextChar code, FontStyle style, bool proportional) {
    // A language font has one width per glyph, so style and proportional matter just for the
    // standard fonts.
    if (CTextPrinter::HasLanguageFont()) {
        return CTextPrinter::GetGlyphWidth(code);
    }
    return static_cast<float>(GetStandardGlyphWidth(style, code - kFirstGlyphCode, proportional));
}
