/*
 * Puts label settings onto a native label and draws its optional black outline. The wrapper's
 * setters go through raw() and do nothing when it is null; those for text, size, face and shadow
 * then call resize, which refits the label only while autoresize is set. Order matters for fonts:
 * setFont resets the size and setTypeface replaces the family, so the later call wins. The native
 * label holds a pointer back to its wrapper to report loading, cleared when the wrapper is
 * destroyed. The interface bodies are fallbacks that assert.
 */
#include "tavira/hal/ios/iosLabel.h"

#include "base/Convert.h"
#include "desktop/views/ViewGraphics.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Label.h"
#include "tavira/hal/ios/iosViewCallback.h"

#include <cstring>

namespace {

/// A byte as a fraction of 255, as the colour words are read everywhere in the toolkit.
constexpr float kByteFraction = 0.003921569f;
/// The size a face gets when it is chosen by name, before any size is set.
constexpr double kFaceSize = 12.0;
/// The platform's own face, and the one for bold text.
constexpr const char* kSystemFamily = "DejaVu Sans";
constexpr const char* kCondensedFamily = "DejaVu Sans Condensed";

// Pairs a requested face name with the font used in its place; the flag at the end of each font
// selects bold.
struct FaceRow {
    const char* face;
    Desktop::FontChoice font;
};

/// The preset faces are not installed here; each maps to a comparable face of the same width and weight.
const FaceRow kFaces[] = {
    {"TallwickZRKInt", {kCondensedFamily, kFaceSize, true}},
    {"HelveticaNeue LT CYR 67 MedCn", {kCondensedFamily, kFaceSize, true}},
    {"HelveticaNeue LT CYR 47 LtCn", {kCondensedFamily, kFaceSize, false}},
    {"HelveticaNeue LT 67 MdCn", {kCondensedFamily, kFaceSize, true}},
    {"HelveticaNeue LT 47 LightCn", {kCondensedFamily, kFaceSize, false}},
    {"Helvetica Neue LT W1G", {kSystemFamily, kFaceSize, false}},
    {"ZRK License", {"DejaVu Sans Mono", kFaceSize, true}},
    {"Heading Condensed", {kCondensedFamily, kFaceSize, true}},
    {"Bradley Hand ITC TT", {"DejaVu Serif", kFaceSize, false}},
};

// Values other than 1 and 2, including 0 and negative ones, are centred.
Desktop::TextAlignment textAlignment(int alignment) {
    switch (alignment) {
    case 1:
        return Desktop::TextAlignment::Left;
    case 2:
        return Desktop::TextAlignment::Right;
    default:
        return Desktop::TextAlignment::Centre;
    }
}

// Reverses the scaling of iosColour: a fraction of 1.0 comes back as 255 and 0.0 as 0.
uint8_t toByte(double fraction) {
    return SaturatingCast<uint8_t>(fraction * 255.0);
}

void notOverridden() {
    HAL_ASSERT(false && "error : function should be overridden");
}

} // namespace

// The interfaces' bodies.

void iosTextHost::setMyText(const std::string*) {
    notOverridden();
}

void iosTextHost::setTextSize(float) {
    notOverridden();
}

void iosTextHost::setMyTextAlignment(int) {
    notOverridden();
}

void iosTextHost::resizeFontToFit(bool) {
    notOverridden();
}

Desktop::ViewRect iosTextHost::setAutoResize(bool) {
    notOverridden();
    return {};
}

void iosLabel::setMyTextColour(const hal::Colour*) {
    notOverridden();
}

void iosLabel::setBackgroundColour(const hal::Colour*) {
    notOverridden();
}

const char* iosLabel::getText() {
    notOverridden();
    return "Invalid";
}

hal::Colour iosLabel::getTextColour() {
    notOverridden();
    return hal::namedColour::white;
}

void iosLabel::disallowWrapping() {
    notOverridden();
}

void iosLabel::setTypeface(bool, bool, bool) {
    notOverridden();
}

void iosLabel::setBlackOutlineWidth(float) {
    notOverridden();
}

Desktop::ViewSize iosLabel::getActualSize() {
    notOverridden();
    return {};
}

void iosLabel::setDropShadow() {
    notOverridden();
}

void iosLabel::setFont(const char*, const char*, const char*) {
    notOverridden();
}

void iosLabel::setNumberOfLines(int) {
    notOverridden();
}

void iosLabel::setAlpha(float) {
    notOverridden();
}

void iosLabel::setHidden(bool) {
    notOverridden();
}

void iosLabel::setUserInteractionEnabled(bool) {
    notOverridden();
}

bool iosLabel::isUserInteractionEnabled() {
    notOverridden();
    return false;
}

// The label.

const Desktop::FontChoice* iosFontForFace(const char* face) {
    for (const FaceRow& row : kFaces) {
        if (face != nullptr && std::strcmp(row.face, face) == 0) {
            return &row.font;
        }
    }
    return nullptr;
}

// Scales each byte to the range 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2. Alpha goes last
// here, while getTextColour fills a hal::Colour with alpha first.
Desktop::ViewColour iosColour(const hal::Colour& colour) {
    return {colour.red * kByteFraction, colour.green * kByteFraction, colour.blue * kByteFraction,
            colour.alpha * kByteFraction};
}

void iosRawLabel::DrawTextInRect(Desktop::Graphics& g, const Desktop::ViewRect& rect) const {
    const double w = outlineWidth;
    // A width of -1 stands for no outline and leaves the drawing to the base class. The value is
    // exact in both float and double, so the comparison is reliable. A width of 0 still takes the
    // outline path.
    if (w == -1.0) {
        NativeLabel::DrawTextInRect(g, rect);
        return;
    }
    // The outline is stroked in black behind the text, both into the same inset rectangle.
    const Desktop::ViewRect inset{rect.x + 4.0 * w, rect.y + 4.0 * w, rect.width - 6.0 * w, rect.height - 6.0 * w};
    // The stroke is twice the outline width, so a width of 1.5 strokes 3 units. It has to come
    // before the fill, or the black would cover the coloured text.
    PaintText(g, inset, {true, {0.0, 0.0, 0.0, 1.0}, 2.0 * w});
    PaintText(g, inset, {false, TextColour(), 1.0});
}

void iosRawLabel::DidMoveToWindow() {
    // The native label can outlive its wrapper, and then there is no view id left to report.
    if (parent == nullptr) {
        return;
    }
    iosViewCallback::onLoaded(parent->getIndependantHandle());
}

iosLabelImpl::iosLabelImpl() : iosViewImpl(std::make_shared<iosRawLabel>()) {
    raw()->parent = this;
}

iosLabelImpl::~iosLabelImpl() {
    if (iosRawLabel* label = raw()) {
        label->parent = nullptr;
    }
}

// Called after changes that can alter the text's extent. Without autoresize the label keeps the
// bounds it was given.
void iosLabelImpl::resize() {
    if (autoresize && raw() != nullptr) {
        raw()->SizeToFit();
    }
}

// A null text leaves the current one in place, while an empty string clears it.
void iosLabelImpl::setMyText(const std::string* text) {
    if (raw() != nullptr && text != nullptr) {
        raw()->SetText(*text);
        resize();
    }
}

void iosLabelImpl::setTextSize(float size) {
    if (raw() != nullptr) {
        // Works on a copy of the current font, so the family and weight chosen earlier survive a
        // change of size.
        Desktop::FontChoice font = raw()->Font();
        font.size = size;
        raw()->SetFont(font);
        resize();
    }
}

// Discards the current size: setTextSize(20) followed by setFont ends at 12, while the reverse
// order ends at 20.
void iosLabelImpl::setFont(const char*, const char*, const char* face) {
    if (raw() == nullptr) {
        return;
    }
    // This platform finds faces by name only; an unknown name leaves the default face.
    const Desktop::FontChoice* known = iosFontForFace(face);
    Desktop::FontChoice font = known != nullptr ? *known : Desktop::FontChoice{};
    // The table rows carry this size already; the line matters for the default font of an unknown
    // name.
    font.size = kFaceSize;
    raw()->SetFont(font);
    resize();
}

// Keeps the size but not the family, so a face chosen earlier through setFont is replaced by the
// system family in bold.
void iosLabelImpl::setTypeface(bool, bool, bool) {
    if (raw() != nullptr) {
        raw()->SetFont({kSystemFamily, raw()->Font().size, true});
        resize();
    }
}

void iosLabelImpl::setMyTextColour(const hal::Colour* colour) {
    if (raw() != nullptr && colour != nullptr) {
        raw()->SetTextColour(iosColour(*colour));
    }
}

void iosLabelImpl::setBackgroundColour(const hal::Colour* colour) {
    if (raw() != nullptr && colour != nullptr) {
        raw()->SetBackgroundColour(iosColour(*colour));
    }
}

hal::Colour iosLabelImpl::getTextColour() {
    if (raw() == nullptr) {
        return {};
    }
    const Desktop::ViewColour& c = raw()->TextColour();
    return {toByte(c.alpha), toByte(c.red), toByte(c.green), toByte(c.blue)};
}

// The characters stay with the label, so a caller copies what it wants to keep past the next
// setMyText.
const char* iosLabelImpl::getText() {
    return raw() != nullptr ? raw()->Text().c_str() : "";
}

// Uses the same native setting as setNumberOfLines, so whichever is called last decides.
void iosLabelImpl::disallowWrapping() {
    if (raw() != nullptr) {
        raw()->SetNumberOfLines(1);
    }
}

void iosLabelImpl::resizeFontToFit(bool shrink) {
    if (raw() != nullptr) {
        raw()->SetShrinkToFit(shrink);
    }
}

void iosLabelImpl::setMyTextAlignment(int alignment) {
    if (raw() != nullptr) {
        raw()->SetAlignment(textAlignment(alignment));
    }
}

void iosLabelImpl::setDropShadow() {
    if (raw() != nullptr) {
        raw()->SetShadow({0.0, 0.0, 0.0, 1.0}, {1.0, 1.0});
        resize();
    }
}

void iosLabelImpl::setBlackOutlineWidth(float width) {
    if (raw() != nullptr) {
        raw()->outlineWidth = width;
        // The outline width is a plain field, so the redraw has to be requested here. The bounds
        // stay as they are; setAutoResize adds the room for the outline.
        raw()->SetNeedsDisplay();
    }
}

// Measuring changes the label: it is refitted even when autoresize is off. The size leaves out the
// outline margin that setAutoResize adds.
Desktop::ViewSize iosLabelImpl::getActualSize() {
    if (raw() == nullptr) {
        return {};
    }
    raw()->SizeToFit();
    const Desktop::ViewRect& bounds = raw()->Bounds();
    return {bounds.width, bounds.height};
}

Desktop::ViewRect iosLabelImpl::setAutoResize(bool) {
    if (raw() == nullptr) {
        return {};
    }
    raw()->SizeToFit();
    Desktop::ViewRect bounds = raw()->Bounds();
    // Without this test the -1 that stands for no outline would take 2 units off each side length.
    // With a width of 2, a fitted 100 by 20 label becomes 104 by 24.
    if (raw()->outlineWidth != -1.0f) {
        bounds.width += 2.0 * raw()->outlineWidth;
        bounds.height += 2.0 * raw()->outlineWidth;
        raw()->SetBounds(bounds);
    }
    return bounds;
}

void iosLabelImpl::setNumberOfLines(int lines) {
    if (raw() != nullptr) {
        raw()->SetNumberOfLines(lines);
    }
}
