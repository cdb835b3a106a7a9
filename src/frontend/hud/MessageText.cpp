// The tokens that a message's text carries for numbers, a string and the names of controls.
#include "control/Pad.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string>

namespace {

constexpr TextChar kNumberToken = u'1';
constexpr TextChar kStringToken = u'a';
constexpr TextChar kKeyToken = u'k';
/// From a key token's first mark to the mark before the control's name.
constexpr size_t kKeyNameOffset = 4;
/// Past the marks and the character around the name.
constexpr size_t kKeyTokenOverhead = 5;
// "C", one digit and a name of up to five letters; ExpandControlKey does not look up a longer key.
constexpr size_t kMaxKeyLength = 7;

/// Writes into a buffer that always keeps room for its terminator.
class TextWriter {
public:
    explicit TextWriter(std::span<TextChar> out) : output(out) {}

    void Put(TextChar c) {
        // The last place stays free for the terminator, so a buffer of 8 takes 7 characters. What
        // does not fit is dropped, and an empty buffer takes nothing.
        if (length + 1 < output.size()) {
            output[length++] = c;
        }
    }
    void PutAscii(const char* text) {
        for (; *text != '\0'; ++text) {
            Put(static_cast<TextChar>(static_cast<unsigned char>(*text)));
        }
    }
    void PutText(const TextChar* text) {
        for (; text != nullptr && *text != 0; ++text) {
            Put(*text);
        }
    }
    /// Terminates, and zeroes the rest of the buffer.
    void Finish() {
        if (!output.empty()) {
            std::fill(output.begin() + static_cast<std::ptrdiff_t>(length), output.end(), TextChar{0});
        }
    }

private:
    std::span<TextChar> output;
    size_t length = 0;
};

/// "~c~" at `text`, which points at a mark.
bool IsToken(const TextChar* text, TextChar c) {
    // The tests stop at the first mismatch, so a terminator in one of the three places ends the
    // read there.
    return text[0] == kTextTokenMark && text[1] == c && text[2] == kTextTokenMark;
}

/// Within the control's text, a one-letter marker stands for a button's glyph.
bool ButtonGlyph(TextChar marker, TextChar& glyph) {
    struct Row {
        TextChar marker;
        TextChar glyph;
    };
    static constexpr Row kGlyphs[] = {
        {u'L', u'M'},          {u'N', u'O'},          {u'O', TextChar{227}}, {u'R', u'S'},
        {u'S', TextChar{225}}, {u'T', TextChar{224}}, {u'X', TextChar{226}},
    };
    for (const Row& row : kGlyphs) {
        if (row.marker == marker) {
            glyph = row.glyph;
            return true;
        }
    }
    return false;
}

/// Copies a control's text with its markers turned into glyphs; other markers are dropped.
void WriteControlText(const TextChar* text, TextWriter& writer) {
    while (*text != 0) {
        if (*text != kTextTokenMark) {
            writer.Put(*text++);
            continue;
        }
        const TextChar* next = TextString::SkipToken(text);
        TextChar glyph = 0;
        // Only a closed token of one letter can name a button, so "~X~" comes out as the single
        // character 226, while other tokens add nothing.
        if (next == text + 3 && text[2] == kTextTokenMark && ButtonGlyph(text[1], glyph)) {
            writer.Put(glyph);
        }
        text = next;
    }
}

} // namespace

uint16_t CScreenMessages::StringLength(const TextChar* text) {
    return static_cast<uint16_t>(std::min<size_t>(TextString::Length(text), UINT16_MAX));
}

void CScreenMessages::StringCopyLimited(std::span<TextChar> output, const TextChar* text) {
    TextWriter writer(output);
    writer.PutText(text);
    writer.Finish();
}

// Compares at most n characters, so an n of 0 gives true. Null counts as empty text, and a
// terminator shared by both ends the test early.
bool CScreenMessages::StringsEqual(const TextChar* a, const TextChar* b, size_t n) {
    a = a != nullptr ? a : u"";
    b = b != nullptr ? b : u"";
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
        if (a[i] == 0) {
            return true;
        }
    }
    return true;
}

bool CScreenMessages::SameNarrowTextIgnoringCase(const TextChar* a, const TextChar* b) {
    a = a != nullptr ? a : u"";
    b = b != nullptr ? b : u"";
    // Just the low byte counts, which also keeps the value in the range that std::tolower accepts:
    // 0x0141 compares equal to 'a'.
    const auto lower = [](TextChar c) { return std::tolower(static_cast<unsigned char>(c & 0xFF)); };
    for (;; ++a, ++b) {
        const int ca = lower(*a);
        if (ca != lower(*b)) {
            return false;
        }
        if (ca == 0) {
            return true;
        }
    }
}

void CScreenMessages::InsertNumbers(const TextChar* text, std::span<const int32_t> numbers,
                                    std::span<TextChar> output) {
    // The text is read while the output is written, with no copy between them, so the two must not
    // overlap.
    TextWriter writer(output);
    size_t next = 0;
    while (text != nullptr && *text != 0) {
        if (!IsToken(text, kNumberToken)) {
            writer.Put(*text++);
            continue;
        }
        if (!numbers.empty()) {
            std::array<char, 16> digits = {};
            // Tokens beyond the last number repeat it: {5, 7} in a text with three tokens gives 5,
            // 7 and 7. Sixteen characters hold the longest int32_t, which takes 11 and a
            // terminator.
            std::snprintf(digits.data(), digits.size(), "%d", numbers[std::min(next, numbers.size() - 1)]);
            writer.PutAscii(digits.data());
        }
        ++next;
        text += 3;
    }
    writer.Finish();
}

void CScreenMessages::InsertString(std::span<TextChar> text, const TextChar* string) {
    if (text.empty() || string == nullptr) {
        return;
    }
    // The result goes back into the buffer it came from, so the tokens are read from a copy;
    // otherwise a string longer than its token would overwrite text not yet read.
    TextBuffer source = {};
    StringCopyLimited(source, text.data());
    TextWriter writer(text);
    for (const TextChar* c = source.data(); *c != 0;) {
        if (IsToken(c, kStringToken)) {
            writer.PutText(string);
            c += 3;
        } else {
            writer.Put(*c++);
        }
    }
    writer.Finish();
}

void CScreenMessages::InsertKeyTokens(std::span<TextChar> text) {
    if (text.empty()) {
        return;
    }
    TextBuffer source = {};
    StringCopyLimited(source, text.data());
    TextBuffer expanded = {};
    TextWriter writer(text);
    for (const TextChar* c = source.data(); *c != 0;) {
        if (!IsToken(c, kKeyToken)) {
            writer.Put(*c++);
            continue;
        }
        const size_t remaining = TextString::Length(c);
        // With a four-letter name the token "~k~ ~NAME~" is 10 characters long: ExpandControlKey
        // returns 4 + 1, and kKeyTokenOverhead adds the other 5.
        const size_t consumed = remaining > kKeyNameOffset ? ExpandControlKey(c + kKeyNameOffset, expanded) : 0;
        writer.PutText(expanded.data());
        // Cleared because ExpandControlKey leaves the buffer alone when it finds no key; the next
        // token would otherwise repeat this control's text.
        expanded.fill(0);
        // An unclosed token ends the text rather than being read past its end.
        c += std::min(consumed + kKeyTokenOverhead, remaining);
    }
    writer.Finish();
}

int32_t CScreenMessages::ExpandControlKey(const TextChar* token, std::span<TextChar> output) {
    std::string key = "C";
    // The last digit of the control mode selects the set of texts: mode 2 and the name "FIRE" look
    // up "C2FIRE".
    key += static_cast<char>('0' + static_cast<int>(CPad::Player().ControlMode) % 10);
    while (*token != 0 && *token != kTextTokenMark) {
        ++token;
    }
    if (*token == kTextTokenMark) {
        ++token;
    }
    int32_t nameLength = 0;
    for (; token[nameLength] != 0 && token[nameLength] != kTextTokenMark; ++nameLength) {
        key += static_cast<char>(token[nameLength] & 0xFF);
    }
    if (key.size() <= kMaxKeyLength && CText::Global().HasKey(key)) {
        TextWriter writer(output);
        WriteControlText(CText::LookupGlobal(key), writer);
        writer.Finish();
    }
    // Returned whether or not the key was found, so that the caller can step over the token either
    // way.
    return nameLength + 1;
}
