// The platform side of labels, and the text messages that every text-bearing widget answers.
#pragma once

#include "desktop/views/NativeLabel.h"
#include "tavira/hal/common/Colour.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <string>

/// Messages of the label that buttons and text inputs answer as well.
class iosTextHost {
public:
    virtual ~iosTextHost() = default;
    virtual void setMyText(const std::string* text) = 0;
    /// Points.
    virtual void setTextSize(float size) = 0;
    /// 0 centre, 1 left, 2 right; anything else centres.
    virtual void setMyTextAlignment(int alignment) = 0;
    virtual void resizeFontToFit(bool shrink) = 0;
    /// Fits the view to its text and answers its new bounds.
    virtual Desktop::ViewRect setAutoResize(bool flag) = 0;
    /// Only the text inputs answer this one.
    virtual void setClearBackgroundColour() {}
};

class iosLabel : public iosTextHost {
public:
    virtual void setMyTextColour(const hal::Colour* colour) = 0;
    virtual void setBackgroundColour(const hal::Colour* colour) = 0;
    virtual const char* getText() = 0;
    virtual hal::Colour getTextColour() = 0;
    virtual void disallowWrapping() = 0;
    virtual void setTypeface(bool bold, bool italic, bool any) = 0;
    virtual void setBlackOutlineWidth(float width) = 0;
    virtual Desktop::ViewSize getActualSize() = 0;
    virtual void setDropShadow() = 0;
    virtual void setFont(const char* folder, const char* file, const char* face) = 0;
    virtual void setNumberOfLines(int lines) = 0;
};

class iosLabelImpl;

/// The native label of a label: it can draw its text with a black outline.
class iosRawLabel : public Desktop::NativeLabel {
public:
    float outlineWidth = -1.0f;     ///< Points; -1 draws no outline.
    iosLabelImpl* parent = nullptr; ///< Cleared when the wrapper goes.

protected:
    void DrawTextInRect(Desktop::Graphics& g, const Desktop::ViewRect& rect) const override;
    void DidMoveToWindow() override;
};

class iosLabelImpl : public iosViewImpl, public iosLabel {
public:
    iosLabelImpl();
    ~iosLabelImpl() override;

    void setMyText(const std::string* text) override;
    void setTextSize(float size) override;
    void setMyTextAlignment(int alignment) override;
    void resizeFontToFit(bool shrink) override;
    Desktop::ViewRect setAutoResize(bool flag) override;
    void setMyTextColour(const hal::Colour* colour) override;
    void setBackgroundColour(const hal::Colour* colour) override;
    const char* getText() override;
    hal::Colour getTextColour() override;
    void disallowWrapping() override;
    void setTypeface(bool bold, bool italic, bool any) override;
    void setBlackOutlineWidth(float width) override;
    Desktop::ViewSize getActualSize() override;
    void setDropShadow() override;
    void setFont(const char* folder, const char* file, const char* face) override;
    void setNumberOfLines(int lines) override;

    bool autoresize = false; ///< Nothing sets it, so text changes never resize the label by themselves.

private:
    /// Null after cleanup.
    iosRawLabel* raw() const { return static_cast<iosRawLabel*>(view.get()); }
    void resize();
};

/// The faces of this platform that stand for a font's face name; null for a name it does not know.
const Desktop::FontChoice* iosFontForFace(const char* face);
/// A colour word's bytes as fractions.
Desktop::ViewColour iosColour(const hal::Colour& colour);
