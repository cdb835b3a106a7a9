// The toolkit's text view, the base of every widget that shows a text.
#pragma once

#include "tavira/hal/common/Colour.h"
#include "tavira/hal/common/View.h"

#include <array>
#include <cstdint>
#include <string>

namespace hal {

/// The twelve named colours (alpha, red, green, blue).
namespace namedColour {
inline constexpr Colour black{255, 0, 0, 0};
inline constexpr Colour darkGrey{255, 68, 68, 68};
inline constexpr Colour grey{255, 136, 136, 136};
inline constexpr Colour lightGrey{255, 204, 204, 204};
inline constexpr Colour white{255, 255, 255, 255};
inline constexpr Colour red{255, 255, 0, 0};
inline constexpr Colour green{255, 0, 255, 0};
inline constexpr Colour blue{255, 0, 0, 255};
inline constexpr Colour yellow{255, 255, 255, 0};
inline constexpr Colour cyan{255, 0, 255, 255};
inline constexpr Colour magenta{255, 255, 0, 255};
inline constexpr Colour clear{0, 0, 0, 0};
} // namespace namedColour

/// One font preset of `Label::setFontStyle`.
struct FontPreset {
    int32_t style = 0; ///< Equal to the row.
    std::string folder;
    std::string file;
    std::string face;
};

enum FontStyle : uint32_t {
    FONT_STYLE_DISPLAY = 0, ///< The only style that also gets a black outline.
    FONT_STYLE_BODY = 5,    ///< The alert's and the policy screens' text.
    FONT_STYLE_COUNT = 9,
};

/// The nine presets, built once.
const std::array<FontPreset, FONT_STYLE_COUNT>& fontPresets();

class Label : public View {
public:
    Label();
    explicit Label(const std::string& text);
    /// So that a literal never picks the flag below.
    explicit Label(const char* text) : Label(std::string(text)) {}
    /// Subclasses that make their own platform object pass false.
    explicit Label(bool createPlatform);
    ~Label() override;

    void setFrame(const Frame& frame, bool relayout) override;
    const char* getClassName() override;

    virtual void setText(const std::string& text);
    /// A style outside the presets is reported and changes nothing.
    virtual void setFontStyle(uint32_t style, float size);
    /// Whole points: the fraction is cut.
    virtual void setTextSize(float points);
    /// A packed 0xAARRGGBB word.
    virtual void setTextColour(uint32_t packed);
    virtual void setTextColour(Colour colour);
    /// The platform's current text, not the kept copy.
    virtual const char* getText();
    virtual Colour getTextColour();
    virtual void disallowWrapping();
    virtual void setAutoResize(bool resize);
    virtual void resizeFontToFit(bool shrink);
    virtual void setTextAlignment(int32_t alignment);
    virtual void setTypeface(uint32_t bits);
    /// Text inputs only.
    virtual void setClearBackground();
    virtual void setBlackOutlineWidth(float width);
    virtual Size getActualSize();
    virtual void setDropShadow();
    virtual void setFont(const std::string& folder, const std::string& file, const std::string& face);
    virtual void platformSetTextSize(float points);

    int32_t getStoredTextSize() const { return textSize; }
    const std::string& getKeptText() const { return text; }

private:
    void createPlatformLabel();

    staticCount<Label> instanceCount;
    int32_t textSize = 1; ///< Whole points.
    std::string text;     ///< The last text given to setText.
};

} // namespace hal
