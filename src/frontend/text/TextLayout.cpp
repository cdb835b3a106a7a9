// Finding words, measuring them, and breaking a text into lines.
#include "base/Convert.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Fonts.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/TextBuffer.h"
#include "frontend/text/TextMarkup.h"
#include "frontend/text/TextPrinter.h"

#include <string_view>

namespace {

constexpr TextChar kLastNarrowCode = 128; ///< In Japanese, every character after it is a word of its own.

const CTextPrinterState& gState = CTextPrinter::state;

// The same walk serves measuring and printing; only these values differ. The limit is compared
// with the start width plus the words, so it is a screen x where lines start at x, and a length
// where they start at 0.
struct LineRules {
    float startWidth = 0.0f; ///< What an empty line counts as; left-aligned lines are measured from the screen's edge.
    float limit = 0.0f;
    bool obeysNewLineTokens = false;
    bool obeysLineFeeds = false;
};

struct Line {
    const TextChar* end = nullptr;
    const TextChar* next = nullptr; ///< Null after the last line.
    float width = 0.0f;             ///< Counted from the rules' start width.
    int32_t gaps = 0;               ///< Between words.
};

WordBreakMode CurrentBreakMode() {
    return CTextPrinter::GetFontSet() == FontSet::Japanese ? WordBreakMode::Japanese : WordBreakMode::Latin;
}

float ScaledWidth(TextChar code) {
    return GetCharacterWidth(code, gState.style, gState.proportional) * gState.scale.x;
}

float IconWidth() {
    // Except in the compact style, this follows the last drawn batch, so a small icon there
    // narrows the estimate here.
    return gState.style == FontStyle::Compact ? gState.scale.y * 22.5f : gState.scale.x * TextBuffer::GetIconSize();
}

float LineStep() {
    return gState.scale.y * (16.0f + gState.lineGap);
}

/// French sets a space before these; the line must not break there.
bool ClingsToPreviousWord(TextChar code) {
    return std::u16string_view(u"!$,./:?\\").find(code) != std::u16string_view::npos;
}

const TextChar* FindLatinBreak(const TextChar* word) {
    const TextChar* at = word;
    while (*at != 0) {
        if (*at == kTextTokenMark) {
            // A new-line token ends a word but is passed over at its start, or the word would be
            // empty and the walk would not advance.
            if (at != word && IsNewLineToken(at)) {
                break;
            }
            at = TextString::SkipToken(at);
        } else if (*at == u'-' && at != word && gOptions.language == GameLanguage::German) {
            // German compounds may split after a hyphen, which stays on the upper line. A hyphen
            // that starts the word does not split it.
            return at + 1;
        } else if (*at == u' ' && !ClingsToPreviousWord(at[1])) {
            // With two spaces in a row the second gives an empty word, and TakeLine then steps
            // over it.
            break;
        } else {
            ++at;
        }
    }
    return at;
}

const TextChar* SkipNoBreakCharacters(const TextChar* at) {
    while (*at != 0 && !IsIconMark(at) && CTextPrinter::IsNoBreakCharacter(*at)) {
        ++at;
        while (*at == kTextTokenMark) {
            at = TextString::SkipToken(at);
        }
    }
    return at;
}

const TextChar* SkipNarrowWord(const TextChar* at) {
    while (*at != 0 && *at != u' ' && *at <= kLastNarrowCode) {
        if (IsIconMark(at)) {
            return SkipIcon(at);
        }
        at = *at == kTextTokenMark ? TextString::SkipToken(at) : at + 1;
    }
    return at;
}

const TextChar* FindJapaneseBreak(const TextChar* word) {
    const TextChar* at = SkipNoBreakCharacters(word);
    // A wide character is a word alone; narrow ones run on to a space, a wide character or the end
    // of an icon. Characters kept from line starts are then added to either.
    at = *at > kLastNarrowCode ? at + 1 : SkipNarrowWord(at);
    while (*at != 0 && !IsIconMark(at) && IsKeptFromLineStart(*at)) {
        ++at;
    }
    return at;
}

/// Takes words until one does not fit. The first is taken whatever its width.
Line TakeLine(const TextChar* start, const LineRules& rules) {
    const WordBreakMode mode = CurrentBreakMode();
    Line line{.width = rules.startWidth};
    for (const TextChar* word = start;;) {
        line.end = word;
        // Tested before the width, and also at the line's start, so two tokens in a row give an
        // empty line.
        if (rules.obeysNewLineTokens && IsNewLineToken(word)) {
            line.next = word + kNewLineTokenLength;
            return line;
        }
        const float wordWidth = CTextPrinter::GetWordWidth(word, false, mode);
        const bool lineFeed = rules.obeysLineFeeds && *word == u'\n';
        // The first word is exempt, since a word wider than the limit would otherwise never be
        // taken and the text never end. With a limit of 100 and 65 used, a word of 40 wraps, while
        // a word of 35 still fits.
        if (word != start && (lineFeed || line.width + wordWidth > rules.limit)) {
            line.next = lineFeed ? word + 1 : word;
            return line;
        }

        line.width += wordWidth;
        line.gaps += word != start ? 1 : 0;
        word = CTextPrinter::FindNextWordBreak(word, false, mode);
        // One trailing space counts as the end, so it neither widens the line nor starts an empty
        // one.
        if (word[0] == 0 || (word[0] == u' ' && word[1] == 0)) {
            line.end = word;
            return line;
        }
        if (*word == u' ') {
            // The space is counted before it is known whether the next word fits, so a wrapped
            // line's width and span include its trailing space.
            line.width += ScaledWidth(u' ');
            ++word;
        }
    }
}

int32_t CountLines(const TextChar* text, const LineRules& rules) {
    int32_t count = 0;
    for (; text; text = TakeLine(text, rules).next) {
        ++count;
    }
    return count;
}

LineRules MeasuringRules(float startWidth, bool obeysNewLineTokens) {
    return {startWidth, gState.centre ? gState.centreSize : gState.wrapX, obeysNewLineTokens, false};
}

LineRules PrintingRules(float x) {
    if (gState.centre) {
        return {0.0f, gState.centreSize, true, true};
    }
    if (gState.rightJustify) {
        // The right edge x is fixed, so an x of 600 and a wrap of 100 leave lines of 500.
        return {0.0f, x - gState.rightJustifyWrap, true, true};
    }
    return {x, gState.wrapX, true, true};
}

float LineLeft(const Line& line, float x) {
    constexpr float kLastLineShare = 0.935f; // Advances are rounded down, so text is drawn narrower than it measures.
    if (gState.centre) {
        return x - line.width / 2.0f;
    }
    if (gState.rightJustify) {
        return x - (line.next ? line.width : kLastLineShare * line.width);
    }
    return x;
}

float SpaceGap(const Line& line) {
    // The last line stays unstretched, and a line of one word has no gap to divide by.
    const bool justified = gState.justify && !gState.centre && line.next && line.gaps > 0;
    // With the wrap at 600, a width of 580 and 4 gaps, each space grows by 5.
    return justified ? (gState.wrapX - line.width) / static_cast<float>(line.gaps) : 0.0f;
}

} // namespace

const TextChar* CTextPrinter::FindNextWordBreak(const TextChar* word, bool untilEnd, WordBreakMode mode) {
    if (untilEnd) {
        return word + TextString::Length(word);
    }
    return mode == WordBreakMode::Japanese ? FindJapaneseBreak(word) : FindLatinBreak(word);
}

float CTextPrinter::GetWordWidth(const TextChar* word, bool untilEnd, WordBreakMode mode) {
    float width = 0.0f;
    for (const TextChar* end = FindNextWordBreak(word, untilEnd, mode); word < end;) {
        if (*word == kTextTokenMark) {
            word = TextString::SkipToken(word);
        } else if (IsIconMark(word)) {
            width += IconWidth();
            word = SkipIcon(word);
        } else {
            width += ScaledWidth(*word++);
        }
    }
    return width;
}

float CTextPrinter::GetStringWidth(const TextChar* text, bool whole) {
    if (CurrentBreakMode() == WordBreakMode::Japanese) {
        return GetWordWidth(text, whole, WordBreakMode::Japanese);
    }
    float width = 0.0f;
    while (*text != 0 && (whole || *text != u' ')) {
        if (*text == kTextTokenMark) {
            text = TextString::SkipToken(text);
        } else {
            width += ScaledWidth(*text++);
        }
    }
    return width;
}

int16_t CTextPrinter::GetNumberLines(const TextChar* text, float x) {
    return SaturatingCast<int16_t>(
        CountLines(text, MeasuringRules(state.centre || state.rightJustify ? 0.0f : x, false)));
}

CRect2D CTextPrinter::GetTextRect(const TextChar* text, float x, float y) {
    constexpr float kMargin = 4.0f;
    const float height =
        static_cast<float>(CountLines(text, MeasuringRules(state.centre ? 0.0f : x, true))) * LineStep();
    if (!state.centre) {
        return {x - kMargin, y, state.wrapX, y + kMargin + height};
    }
    // A centre size of 200 gives a half width of 104; with backgroundOnlyText set, just the margin
    // of 4 remains.
    const float halfWidth = kMargin + (state.backgroundOnlyText ? 0.0f : state.centreSize / 2.0f);
    return {x - halfWidth, y - kMargin / 2.0f, x + halfWidth, y + kMargin / 2.0f + height};
}

void CTextPrinter::PrintString(const TextChar* text, int32_t* outY, float x, float y) {
    if (state.background) {
        CScreenSprite::DrawSolidRect(GetTextRect(text, x, y), state.backgroundColour);
    }

    const RgbaColour spareColour = state.spareColour;
    const LineRules rules = PrintingRules(x);
    while (true) {
        // After the last line this holds that line's y, not the bottom of the text.
        if (outY) {
            *outY = SaturatingCast<int32_t>(y);
        }
        const Line line = TakeLine(text, rules);
        PrintSpan(text, line.end, LineLeft(line, x), y, SpaceGap(line));
        if (!line.next) {
            break;
        }
        // The saved colour is passed each time because SetSpareColour applies the fade: feeding
        // back its own result would fade every line further.
        SetSpareColour(spareColour);
        // Each line is drawn before the next one starts; the last is left in the buffer.
        DrawBufferedText();
        text = line.next;
        y += LineStep();
    }
    state.spareColour = {};
}

void CTextPrinter::PrintStringFromBottom(const TextChar* text, float x, float y) {
    // The caller's y is the bottom edge: 3 lines of 9 units raise it by 27.
    y -= GetNumberLines(text, x) * LineStep();
    if (state.slant != 0.0f) {
        y = (x - state.slantReference.x) * state.slant + (y - state.slantReference.y);
    }
    PrintString(text, x, y);
}
