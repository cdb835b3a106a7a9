#pragma once

#include "desktop/views/NativeView.h"

#include <cstddef>
#include <cstdint>
#include <string>

typedef struct _PangoLayout PangoLayout;

namespace Desktop {

enum class TextAlignment : uint8_t { Left = 0, Centre = 1, Right = 2 };

/// A face by family name at an absolute size in points. The families come from fontconfig, which falls back to
/// another face for any glyph the chosen one lacks.
struct FontChoice {
    std::string family = "DejaVu Sans";
    double size = 17.0; ///< Points.
    bool bold = false;
};

/// How one pass of text is laid down: filled in its colour, or its outline stroked.
struct TextPaint {
    bool stroke = false;
    ViewColour colour{0.0, 0.0, 0.0, 1.0};
    double lineWidth = 1.0; ///< Points; strokes only, with round joins.
};

/// Plain text (never markup) in one font and colour. It wraps at its bounds' width when it may take more than one
/// line, and sits centred on the vertical as a phone's label does. It takes no touches.
class NativeLabel : public NativeView {
public:
    NativeLabel();

    void SetText(std::string utf8);
    const std::string& Text() const { return text; }
    void SetFont(const FontChoice& font);
    const FontChoice& Font() const { return font; }
    void SetTextColour(const ViewColour& colour);
    const ViewColour& TextColour() const { return textColour; }
    void SetAlignment(TextAlignment alignment);
    TextAlignment Alignment() const { return alignment; }
    /// 0 is no limit; 1 keeps one line and clips the rest.
    void SetNumberOfLines(int lines);
    int NumberOfLines() const { return numberOfLines; }
    /// Shrinks the font, for drawing only, until one line fits the width.
    void SetShrinkToFit(bool shrink);
    bool ShrinksToFit() const { return shrinkToFit; }
    void SetShadow(const ViewColour& colour, ViewPoint offset);
    /// Underlines the text from this byte offset to its end; beyond the end underlines nothing.
    void SetUnderlineFrom(size_t byteOffset);

    /// The text's extent when it wraps at `limit.width` (or nowhere, for a width of 0 or below).
    ViewSize SizeThatFits(ViewSize limit) const override;

    /// Characters that no installed face can draw: each would show as a box.
    int CountMissingGlyphs() const;

    /// Lays the text into `rect` with one paint; the drawing that subclasses build on.
    void PaintText(Graphics& g, const ViewRect& rect, const TextPaint& paint) const;

protected:
    void Draw(Graphics& g) const override;
    /// The default fills the text once, with its shadow first when it has one.
    virtual void DrawTextInRect(Graphics& g, const ViewRect& rect) const;

private:
    /// A layout for the given wrap width; the caller unrefs it.
    PangoLayout* MakeLayout(double wrapWidth, double fontSize) const;
    double DrawingFontSize(double width) const;

    std::string text;
    FontChoice font;
    ViewColour textColour{0.0, 0.0, 0.0, 1.0}; ///< Black.
    TextAlignment alignment = TextAlignment::Left;
    int numberOfLines = 1;
    bool shrinkToFit = false;
    bool hasShadow = false;
    ViewColour shadowColour;
    ViewPoint shadowOffset;
    size_t underlineFrom = SIZE_MAX; ///< Byte offset into the text; past its end for none.
};

} // namespace Desktop
