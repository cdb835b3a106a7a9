// The printer's settings, and the buffering of a line with its shadow and outline.
#include "frontend/text/TextPrinter.h"

#include "base/Convert.h"
#include "base/ScopedValue.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/TextBuffer.h"

#include <algorithm>

namespace {

constexpr float kNoFade = 255.0f;

RgbaColour WithFade(RgbaColour colour, uint8_t alpha) {
    const float fade = CTextPrinter::state.alphaFade;
    // Below 255 the alpha is scaled, so 200 with a fade of 127.5 becomes 100. At 255 the colour
    // keeps its own alpha and the argument is not used.
    return fade < kNoFade ? colour.WithAlpha(SaturatingCast<uint8_t>(alpha * fade / kNoFade)) : colour;
}

void PrintDropShadow(const TextChar* first, const TextChar* last, float x, float y, float spaceGap) {
    CTextPrinterState& state = CTextPrinter::state;
    // Read before the guard below sets the shadow to zero; without that guard PrintSpan would call
    // this function again without end.
    const float offset = state.dropShadow;
    const ScopedValue colour(state.colour, state.dropColour);
    const ScopedValue noShadow(state.dropShadow, 0);
    const ScopedValue shadowPass(state.shadowPass, true);
    const ScopedValue slantReference(state.slantReference);
    if (state.slant != 0.0f) {
        // A slanted line takes its height from the reference and not from y, so the offset must be
        // put there too.
        state.slantReference += CVector2D(offset, offset);
    }
    CTextPrinter::PrintSpan(first, last, x + offset, y + offset, spaceGap);
}

void PrintOutline(const TextChar* first, const TextChar* last, float x, float y, float spaceGap) {
    constexpr CVector2D kDirections[2][4] = {
        {{1.0f, -1.0f}, {-1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}},
        {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}},
    };
    CTextPrinterState& state = CTextPrinter::state;
    const auto edge = static_cast<float>(state.edge);
    const RgbaColour textColour = state.colour;
    // PrintSpan is called again below, and with the edge still set it would outline the outline
    // forever.
    const ScopedValue noEdge(state.edge, 0);

    CTextPrinter::SetColour({0, 0, 0, textColour.alpha});
    for (const auto& directions : kDirections) {
        for (const CVector2D& direction : directions) {
            CTextPrinter::PrintSpan(first, last, x + direction.x * edge, y + direction.y * edge, spaceGap);
        }
        // Drawn while the colour is still black, because ObeyToken checks the printer's colour at
        // drawing time to keep tokens from colouring the outline.
        CTextPrinter::DrawBufferedText();
    }
    CTextPrinter::SetColour(textColour);
}

} // namespace

void CTextPrinter::SetColour(RgbaColour colour) {
    state.colour = WithFade(colour, colour.alpha);
}

void CTextPrinter::SetDropColour(RgbaColour colour) {
    // The fade uses the text colour's alpha, so the text colour has to be set first.
    state.dropColour = WithFade(colour, state.colour.alpha);
}

void CTextPrinter::SetSpareColour(RgbaColour colour) {
    state.spareColour = WithFade(colour, colour.alpha);
}

void CTextPrinter::SetJustifyOn() {
    SetLeftAlign();
    state.justify = true;
}

void CTextPrinter::SetCentreOn() {
    SetLeftAlign();
    state.centre = true;
}

void CTextPrinter::SetRightJustifyOn() {
    SetLeftAlign();
    state.rightJustify = true;
}

void CTextPrinter::SetWrapX(float x) {
    state.wrapX = std::clamp(x, 0.0f, kVirtualScreenWidth);
}

void CTextPrinter::SetRightJustifyWrap(float x) {
    state.rightJustifyWrap = std::clamp(x, 0.0f, kVirtualScreenWidth);
}

void CTextPrinter::SetFontStyle(FontStyle style) {
    // The range check relies on the order of the styles; a language font stops at Compact, and
    // anything outside the range becomes Standard.
    const FontStyle lastStyle = HasLanguageFont() ? FontStyle::Compact : FontStyle::Display;
    state.style = style >= FontStyle::Heading && style <= lastStyle ? style : FontStyle::Standard;
}

void CTextPrinter::InitPerFrame() {
    state.dropShadow = 0;
    state.edge = 0;
    state.iconScale = 1.0f;
    state.iconOffset = {};
    // Lines still buffered are lost here, so they must have been drawn by now.
    TextBuffer::Reset();
}

void CTextPrinter::PrintSpan(const TextChar* first, const TextChar* last, float x, float y, float spaceGap) {
    TextBuffer::SelectStyle(state.style);
    // Shadow, outline and text go in this order, so that each covers the one before.
    if (state.dropShadow != 0) {
        PrintDropShadow(first, last, x, y, spaceGap);
    }
    if (state.edge >= 1) {
        PrintOutline(first, last, x, y, spaceGap);
    }
    TextBuffer::Add({first, last}, {x, y}, spaceGap);
}
