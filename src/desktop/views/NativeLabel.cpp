/*
 * Lays out text with Pango and paints it through cairo. Measuring, glyph counting and drawing all
 * go through MakeLayout, so they agree on fonts, line breaks and the handling of bad input.
 * PaintText places the finished layout in a rectangle, and DrawTextInRect calls it once for the
 * shadow, if there is one, and once for the text. Layouts are made afresh for each use and
 * released by the method that asked for them; the setters only store values and note the change.
 */
#include "desktop/views/NativeLabel.h"

#include "base/Convert.h"
#include "desktop/views/ViewGraphics.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace Desktop {
namespace {

/// Japanese glyph forms win where a face carries several for one character.
constexpr const char* kTextLanguage = "ja";
/// Bounds the sizes that reach the font engine; layout may hand a label anything.
constexpr double kSmallestFont = 0.5;
constexpr double kLargestFont = 4096.0;

/// One context for measuring and drawing. Metrics are not hinted, so text measures the same at any scale.
PangoContext* TextContext() {
    // Built on the first call and kept until the process ends; the layouts made here share it.
    static PangoContext* context = [] {
        PangoContext* made = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(made, options);
        cairo_font_options_destroy(options);
        pango_context_set_language(made, pango_language_from_string(kTextLanguage));
        return made;
    }();
    return context;
}

double SafeFontSize(double size) {
    // Negated so that NaN, which fails every comparison, also ends at the smallest size. Infinity
    // is cut to 4096 below.
    if (!(size >= kSmallestFont)) {
        return kSmallestFont;
    }
    return std::min(size, kLargestFont);
}

ViewSize LogicalSize(PangoLayout* layout) {
    PangoRectangle logical{};
    // The logical extents are used rather than the ink: they include the font's line height, so
    // the height does not change with the letters in the text. They come in Pango units and are
    // converted back.
    pango_layout_get_extents(layout, nullptr, &logical);
    return {pango_units_to_double(logical.width), pango_units_to_double(logical.height)};
}

} // namespace

NativeLabel::NativeLabel() {
    // HitTest passes over a view with interaction disabled, so a touch on a label goes to whatever
    // lies behind or around it.
    SetUserInteractionEnabled(false);
}

void NativeLabel::SetText(std::string utf8) {
    text = std::move(utf8);
    NoteChange();
}

void NativeLabel::SetFont(const FontChoice& choice) {
    font = choice;
    NoteChange();
}

void NativeLabel::SetTextColour(const ViewColour& colour) {
    textColour = colour;
    NoteChange();
}

void NativeLabel::SetAlignment(TextAlignment a) {
    alignment = a;
    NoteChange();
}

void NativeLabel::SetNumberOfLines(int lines) {
    numberOfLines = std::max(lines, 0);
    NoteChange();
}

void NativeLabel::SetShrinkToFit(bool shrink) {
    shrinkToFit = shrink;
    NoteChange();
}

void NativeLabel::SetUnderlineFrom(size_t byteOffset) {
    underlineFrom = byteOffset;
    NoteChange();
}

void NativeLabel::SetShadow(const ViewColour& colour, ViewPoint offset) {
    hasShadow = true;
    shadowColour = colour;
    shadowOffset = offset;
    NoteChange();
}

// A wrapWidth of 0 or below leaves the layout without a width, so only line breaks in the text
// itself can split it. PaintText relies on this to tell who does the aligning.
PangoLayout* NativeLabel::MakeLayout(double wrapWidth, double fontSize) const {
    PangoLayout* layout = pango_layout_new(TextContext());
    // Invalid UTF-8 from outside is shown as far as it is valid, never handed to the engine as it is.
    const char* end = nullptr;
    g_utf8_validate(text.data(), static_cast<gssize>(text.size()), &end);
    std::string_view shown(text.data(), size_t(end - text.data()));
    // A single line ends at the first line break: "one\ntwo" shows "one". Without a break
    // find_first_of gives npos, and substr keeps everything.
    if (numberOfLines == 1) {
        shown = shown.substr(0, shown.find_first_of("\r\n"));
    }
    pango_layout_set_text(layout, shown.data(), static_cast<int>(shown.size()));
    // Compared with the shown part, not the whole text, because validation or the one-line cut may
    // have shortened it. The default of SIZE_MAX fails this test for any text.
    if (underlineFrom < shown.size()) {
        PangoAttrList* attributes = pango_attr_list_new();
        PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        underline->start_index = static_cast<guint>(underlineFrom);
        underline->end_index = static_cast<guint>(shown.size());
        // The list takes over the attribute, and the layout holds its own reference to the list,
        // so only the list is unreferenced here.
        pango_attr_list_insert(attributes, underline);
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }

    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.family.c_str());
    // An absolute size is in device units and skips the font map's resolution, so a size of 17 is
    // 17 units of the drawing's coordinates.
    pango_font_description_set_absolute_size(description, SafeFontSize(fontSize) * PANGO_SCALE);
    pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);

    // More than one line wraps at a positive width; any width beyond the engine's range is no limit at all.
    if (numberOfLines != 1 && wrapWidth > 0.0) {
        pango_layout_set_width(layout, SaturatingCast<int32_t>(wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        constexpr PangoAlignment kAlignments[] = {PANGO_ALIGN_LEFT, PANGO_ALIGN_CENTER, PANGO_ALIGN_RIGHT};
        // The table is indexed by the value of TextAlignment, so its order must follow that enum,
        // as must kShares in PaintText.
        pango_layout_set_alignment(layout, kAlignments[static_cast<int>(alignment)]);
    }
    return layout;
}

ViewSize NativeLabel::SizeThatFits(ViewSize limit) const {
    PangoLayout* layout = MakeLayout(limit.width, font.size);
    const ViewSize size = LogicalSize(layout);
    g_object_unref(layout);
    // Rounded up so that the reported size still holds the text: 61.2 becomes 62. It measures at
    // the chosen font size, without the shrinking that drawing may apply.
    return {std::ceil(size.width), std::ceil(size.height)};
}

int NativeLabel::CountMissingGlyphs() const {
    // Looks at the same characters as drawing does, so text cut off after the first line break is
    // not counted for a one-line label.
    PangoLayout* layout = MakeLayout(Bounds().width, font.size);
    const int missing = pango_layout_get_unknown_glyphs_count(layout);
    g_object_unref(layout);
    return missing;
}

double NativeLabel::DrawingFontSize(double width) const {
    if (!shrinkToFit || width <= 0.0) {
        return font.size;
    }
    // Measured without a wrap width, since a wrapped layout would already be narrowed and hide how
    // far the text overflows.
    PangoLayout* layout = MakeLayout(0.0, font.size);
    const double natural = LogicalSize(layout).width;
    g_object_unref(layout);
    // Scales the font by the ratio of the widths: text 160 wide at size 20 in a width of 100 is
    // drawn at 20 * 100 / 160 = 12.5. Text that already fits is not enlarged.
    return natural > width ? font.size * width / natural : font.size;
}

void NativeLabel::PaintText(Graphics& g, const ViewRect& rect, const TextPaint& paint) const {
    if (text.empty()) {
        return;
    }
    PangoLayout* layout = MakeLayout(rect.width, DrawingFontSize(rect.width));
    const ViewSize size = LogicalSize(layout);
    double x = rect.x;
    // A layout without a width reports -1 and cannot align itself, so the free space is shared out
    // here: text 60 wide in a rectangle of 100 moves by 20 when centred and by 40 when
    // right-aligned. With a width set, Pango aligns inside it and x stays at the left edge.
    if (pango_layout_get_width(layout) < 0) {
        constexpr double kShares[] = {0.0, 0.5, 1.0};
        x += (rect.width - size.width) * kShares[static_cast<int>(alignment)];
    }
    // Text taller than the rectangle gives a negative share, so it sticks out equally above and
    // below.
    const double y = rect.y + (rect.height - size.height) * 0.5;

    cairo_t* cr = g.Context();
    cairo_save(cr);
    cairo_move_to(cr, x, y);
    cairo_set_source_rgba(cr, paint.colour.red, paint.colour.green, paint.colour.blue, paint.colour.alpha);
    if (paint.stroke) {
        // Glyph outlines become an ordinary cairo path, which lets the line width and joins below
        // apply to them.
        pango_cairo_layout_path(cr, layout);
        cairo_set_line_width(cr, paint.lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        pango_cairo_show_layout(cr, layout);
    }
    cairo_restore(cr);
    g_object_unref(layout);
}

void NativeLabel::Draw(Graphics& g) const {
    DrawTextInRect(g, Bounds());
}

void NativeLabel::DrawTextInRect(Graphics& g, const ViewRect& rect) const {
    if (hasShadow) {
        // Only the origin moves; the size stays, so the shadow gets the same font size and line
        // breaks as the text above it.
        const ViewRect moved{rect.x + shadowOffset.x, rect.y + shadowOffset.y, rect.width, rect.height};
        PaintText(g, moved, {false, shadowColour, 1.0});
    }
    PaintText(g, rect, {false, textColour, 1.0});
}

} // namespace Desktop
