/*
 * Passes text, font, colour and layout requests on to a platform object that is looked up by
 * handle for each call. Where that object is absent or of another type, setters skip the platform
 * and getters return a default. Some calls need a full iosLabel, others just an iosTextHost, so a
 * subclass with its own platform object may answer only part of them. The label itself keeps the
 * last text and the whole-point size, and sends that size again whenever its frame changes.
 */
#include "tavira/hal/common/Label.h"

#include "base/Convert.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/ViewManager.h"
#include "tavira/hal/ios/iosLabel.h"
#include "tavira/hal/ios/iosViewFactory.h"

namespace hal {
namespace {

/// Only the display face gets an outline, of this share of its size.
constexpr float kOutlineShare = 0.05f;

template <typename T>
T* platformAs(uint32_t handle) {
    return dynamic_cast<T*>(iosPlatformView(handle));
}

} // namespace

const std::array<FontPreset, FONT_STYLE_COUNT>& fontPresets() {
    // Rows must stay in style order, because setFontStyle indexes by position and does not compare
    // the style field.
    static const std::array<FontPreset, FONT_STYLE_COUNT> presets = {{
        {0, "Fonts", "TALLWICKZRKINT.TTF", "TallwickZRKInt"},
        {1, "Fonts", "HELVETICANEUELTCYR-MDCOND.TTF", "HelveticaNeue LT CYR 67 MedCn"},
        {2, "Fonts", "HELVETICANEUELTCYR-LIGHTCN.TTF", "HelveticaNeue LT CYR 47 LtCn"},
        {3, "Fonts", "HELVETICANEUELT-MEDIUMCOND.TTF", "HelveticaNeue LT 67 MdCn"},
        {4, "Fonts", "HELVETICANEUELT-LIGHTCOND.TTF", "HelveticaNeue LT 47 LightCn"},
        {5, "Fonts", "HELVETICANEUELTW1G-ROMAN.OTF", "Helvetica Neue LT W1G"},
        {6, "Fonts", "ZRKLICENSE-REGULAR.TTF", "ZRK License"},
        {7, "Fonts", "Heading-Condensed.otf", "Heading Condensed"},
        {8, "Fonts", "BRADLEYHANDITCTTBOLD.TTF", "Bradley Hand ITC TT"},
    }};
    return presets;
}

Label::Label() : Label(true) {}

// The platform label exists before the text is set, so the text reaches it. During construction
// the call resolves to Label's own setText, not to a subclass override.
Label::Label(const std::string& initial) : Label(true) {
    setText(initial);
}

// With false, no view id is taken and nothing is registered here; that is left to the subclass.
Label::Label(bool createPlatform) : View(false) {
    if (createPlatform) {
        createPlatformLabel();
    }
}

Label::~Label() = default;

void Label::createPlatformLabel() {
    const int32_t id = ViewManager::nextViewId();
    const auto& factory = ViewFactoryHolder::GetFactory();
    setPlatformHandle(factory ? factory->createLabel(id) : 0);
    if (iosView* platform = iosPlatformView(getPlatformHandle())) {
        platform->setIndependent_handle(id);
    }
    ViewManager::registerView(this, id);
    if (auto* label = platformAs<iosLabel>(getPlatformHandle())) {
        // The named colour has static storage, so its address stays valid after this call. UILabel
        // reads a line count of 0 as no limit.
        label->setBackgroundColour(&namedColour::clear);
        label->setNumberOfLines(0);
    }
}

const char* Label::getClassName() {
    return "Label";
}

// Only a kept size of 0 is held back; a new label starts at 1 and so passes the test.
void Label::setFrame(const Frame& frame, bool relayout) {
    View::setFrame(frame, relayout);
    // Every frame change applies the kept size again.
    if (textSize != 0) {
        platformSetTextSize(static_cast<float>(textSize));
    }
}

// The text is kept even when there is no platform object to show it.
void Label::setText(const std::string& newText) {
    if (auto* host = platformAs<iosTextHost>(getPlatformHandle())) {
        host->setMyText(&newText);
    }
    text = newText;
}

void Label::setFontStyle(uint32_t style, float size) {
    // The style is unsigned, so this one test covers the whole range: 8 is the last row and 9 is
    // refused.
    if (style >= FONT_STYLE_COUNT) {
        debugPrint("Label::setFontStyle: font style %u is not one of the presets", style);
        return;
    }
    const FontPreset& preset = fontPresets()[style];
    setFont(preset.folder, preset.file, preset.face);
    setTextSize(size);
    if (style == FONT_STYLE_DISPLAY) {
        // The outline follows the size as given, not the cut one: 20.5 sets a text size of 20 and
        // an outline of 1.025.
        setBlackOutlineWidth(size * kOutlineShare);
    }
}

// A size of 17.8 is kept and sent as 17. Anything between 0 and 1 becomes 0, which later frame
// changes do not send again.
void Label::setTextSize(float points) {
    textSize = SaturatingCast<int32_t>(points);
    platformSetTextSize(static_cast<float>(textSize));
}

// For example, 0xFF4080C0 gives alpha 255, red 64, green 128 and blue 192.
void Label::setTextColour(uint32_t packed) {
    Colour colour;
    unpackColour(packed, colour.alpha, colour.red, colour.green, colour.blue);
    if (auto* label = platformAs<iosLabel>(getPlatformHandle())) {
        label->setMyTextColour(&colour);
    }
}

void Label::setTextColour(Colour colour) {
    if (auto* label = platformAs<iosLabel>(getPlatformHandle())) {
        label->setMyTextColour(&colour);
    }
}

const char* Label::getText() {
    auto* label = platformAs<iosLabel>(getPlatformHandle());
    // A platform object that is a text host but not an iosLabel reads as empty here, even after
    // setText has reached it.
    return label != nullptr ? label->getText() : "";
}

Colour Label::getTextColour() {
    auto* label = platformAs<iosLabel>(getPlatformHandle());
    return label != nullptr ? label->getTextColour() : Colour{};
}

void Label::disallowWrapping() {
    if (auto* label = platformAs<iosLabel>(getPlatformHandle())) {
        label->disallowWrapping();
    }
}

void Label::setAutoResize(bool resize) {
    auto* host = platformAs<iosTextHost>(getPlatformHandle());
    if (host == nullptr) {
        return;
    }
    const Desktop::ViewRect bounds = host->setAutoResize(resize);
    // The view adopts the bounds the platform reports, whether resizing was turned on or off,
    // without a layout pass.
    setSize({static_cast<float>(bounds.width), static_cast<float>(bounds.height)}, false);
}

// The size the platform settles on is not copied into textSize, so the next frame change sends the
// kept size again.
void Label::resizeFontToFit(bool shrink) {
    if (auto* host = platformAs<iosTextHost>(getPlatformHandle())) {
        host->resizeFontToFit(shrink);
    }
}

void Label::setTextAlignment(int32_t alignment) {
    if (auto* host = platformAs<iosTextHost>(getPlatformHandle())) {
        host->setMyTextAlignment(alignment);
    }
}

// Bit 0 is bold and bit 1 italic; higher bits are ignored. The last argument says whether either
// is set, so 2 gives false, true, true.
void Label::setTypeface(uint32_t bits) {
    const bool bold = (bits & 1u) != 0;
    const bool italic = (bits & 2u) != 0;
    if (auto* label = platformAs<iosLabel>(getPlatformHandle())) {
        label->setTypeface(bold, italic, bold || italic);
    }
}

void Label::setClearBackground() {
    if (auto* host = platformAs<iosTextHost>(getPlatformHandle())) {
        host->setClearBackgroundColour();
    }
}

void Label::setBlackOutlineWidth(float width) {
    if (auto* label = platformAs<iosLabel>(getPlatformHandle())) {
        label->setBlackOutlineWidth(width);
    }
}

Size Label::getActualSize() {
    auto* label = platformAs<iosLabel>(getPlatformHandle());
    if (label == nullptr) {
        return {};
    }
    const Desktop::ViewSize size = label->getActualSize();
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

void Label::setDropShadow() {
    if (auto* label = platformAs<iosLabel>(getPlatformHandle())) {
        label->setDropShadow();
    }
}

void Label::setFont(const std::string& folder, const std::string& file, const std::string& face) {
    if (auto* label = platformAs<iosLabel>(getPlatformHandle())) {
        label->setFont(folder.c_str(), file.c_str(), face.c_str());
    }
}

// Leaves textSize alone, which lets setFrame repeat the kept size without changing it.
void Label::platformSetTextSize(float points) {
    if (auto* host = platformAs<iosTextHost>(getPlatformHandle())) {
        host->setTextSize(points);
    }
}

} // namespace hal
