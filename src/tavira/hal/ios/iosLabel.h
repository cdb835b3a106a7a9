// The platform side of labels, and the text messages that every text-bearing widget answers.
#pragma once

#include "desktop/views/NativeLabel.h"
#include "tavira/hal/common/Colour.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <string>

/// Messages of the label that buttons and text inputs answer as well. Each body here, and in the label's interface
/// below, reports that it should have been overridden and answers zero or false.
class iosTextHost {
public:
    virtual ~iosTextHost() = default;
    virtual void setMyText(const std::string* text);
    /// Points.
    virtual void setTextSize(float size);
    /// 0 centre, 1 left, 2 right; anything else centres.
    virtual void setMyTextAlignment(int alignment);
    virtual void resizeFontToFit(bool shrink);
    /// Fits the view to its text and answers its new bounds.
    virtual Desktop::ViewRect setAutoResize(bool flag);
    /// Only the text inputs answer this one; elsewhere it changes nothing.
    virtual void setClearBackgroundColour() {}
};

class iosLabel : public iosTextHost {
public:
    virtual void setMyTextColour(const hal::Colour* colour);
    virtual void setBackgroundColour(const hal::Colour* colour);
    /// "Invalid" from this body.
    virtual const char* getText();
    /// White from this body.
    virtual hal::Colour getTextColour();
    virtual void disallowWrapping();
    virtual void setTypeface(bool bold, bool italic, bool any);
    virtual void setBlackOutlineWidth(float width);
    virtual Desktop::ViewSize getActualSize();
    virtual void setDropShadow();
    virtual void setFont(const char* folder, const char* file, const char* face);
    virtual void setNumberOfLines(int lines);
    virtual void setAlpha(float alpha);
    virtual void setHidden(bool hidden);
    virtual void setUserInteractionEnabled(bool enabled);
    virtual bool isUserInteractionEnabled();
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
    void setAlpha(float alpha) override { iosViewImpl::setAlpha(alpha); }
    void setHidden(bool hidden) override { iosViewImpl::setHidden(hidden); }
    void setUserInteractionEnabled(bool enabled) override { iosViewImpl::setUserInteractionEnabled(enabled); }
    bool isUserInteractionEnabled() override { return iosViewImpl::isUserInteractionEnabled(); }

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
