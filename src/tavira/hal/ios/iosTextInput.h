// The platform side of the toolkit's entry fields: one editable native field for text and password inputs.
#pragma once

#include "desktop/views/NativeLabel.h"
#include "tavira/hal/ios/iosLabel.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class iosImage;
class iosTextInputImpl;

/// What the portable fields send beyond a label's messages; each body here only reports that it should have been
/// overridden.
class iosTextInput {
public:
    virtual ~iosTextInput() = default;

    virtual void setWatermarkText(const std::string* text);
    virtual void setNextFocusView(iosView* view);
    virtual void setNumberInput();
    virtual void setLicensePlate();
    virtual void setClearOnFocus(bool clear);
    virtual void setBackgroundImage(std::shared_ptr<iosImage> image);
    virtual void setMaxLength(int32_t length);
    virtual void gainFocus();
};

/// An editable line of text: committed text goes through the field's filter, the return key hands the keyboard on.
/// A secure field shows one bullet for each character.
class iosRawTextField : public Desktop::NativeLabel, public iosEditingField {
public:
    iosRawTextField();
    ~iosRawTextField() override;

    iosTextInputImpl* parent = nullptr; ///< Cleared when the wrapper goes.
    double sidePadding = 0.0;           ///< Points kept clear of text at the left and the right.
    bool secureTextEntry = false;
    bool returnKeyIsNext = false;
    bool clearsOnBeginEditing = false;

    const std::string& FieldText() const { return value; }
    void SetFieldText(const std::string& text);
    void SetPlaceholder(const std::string& text);
    const std::string& Placeholder() const { return placeholder; }

    /// Committed text, typed or pasted; line feeds never enter the one line. It ends any composition.
    void InsertText(std::string_view text);
    void DeleteBackward();
    void PressReturn();
    /// The input method's text that is not typed yet: shown underlined after the field's text, never filtered
    /// nor reported. Empty ends it.
    void SetMarkedText(std::string_view text);
    const std::string& MarkedText() const { return markedText; }
    /// Puts the field's text on the desktop's clipboard; a secure field gives nothing away.
    void CopyText() const;

    /// The text's extent with the padding at both sides.
    Desktop::ViewSize SizeThatFits(Desktop::ViewSize limit) const override;
    bool CanBecomeFirstResponder() const override { return true; }
    bool IsTextField() const override { return true; }
    NativeView* HitTest(Desktop::ViewPoint p) override;
    void TouchesEnded(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
    void tappedOutside() override { ResignFirstResponder(); }

protected:
    void DidBecomeFirstResponder() override;
    void DidResignFirstResponder() override;
    /// The placeholder is drawn faded, and the field being typed in shows a caret after its text.
    void DrawTextInRect(Desktop::Graphics& g, const Desktop::ViewRect& rect) const override;

private:
    void Show();
    void DrawCaret(Desktop::Graphics& g, const Desktop::ViewRect& rect) const;
    /// Typing goes to the desktop's input method only while a field holds the keyboard.
    void StartTyping();
    void StopTyping();

    std::string value;
    std::string placeholder;
    std::string markedText; ///< UTF-8 being composed; empty when nothing is.
};

class iosTextInputImpl : public iosViewImpl, public iosTextInput, public iosLabel {
public:
    /// A password field has no filter and no enter or focus notifications.
    explicit iosTextInputImpl(bool password = false);
    ~iosTextInputImpl() override;

    bool isPassword() const { return password; }
    iosRawTextField* raw() const { return static_cast<iosRawTextField*>(view.get()); }

    void setWatermarkText(const std::string* text) override;
    void setNextFocusView(iosView* target) override;
    void setNumberInput() override;
    void setLicensePlate() override;
    void setClearOnFocus(bool clear) override;
    void setBackgroundImage(std::shared_ptr<iosImage> image) override;
    void setMaxLength(int32_t length) override;
    void gainFocus() override;
    void setFrame(const hal::Frame& frame) override;

    // The label's messages that a field answers; the rest change nothing.
    void setMyText(const std::string* text) override;
    void setTextSize(float size) override;
    void setMyTextAlignment(int alignment) override;
    void resizeFontToFit(bool) override {}
    Desktop::ViewRect setAutoResize(bool) override { return {}; }
    void setClearBackgroundColour() override;
    void setMyTextColour(const hal::Colour* colour) override;
    void setBackgroundColour(const hal::Colour* colour) override;
    const char* getText() override;
    hal::Colour getTextColour() override { return {}; }
    void disallowWrapping() override {}
    void setTypeface(bool, bool, bool) override {}
    void setBlackOutlineWidth(float) override {}
    Desktop::ViewSize getActualSize() override;
    void setDropShadow() override {}
    void setFont(const char* folder, const char* file, const char* face) override;
    void setNumberOfLines(int) override {}
    void setAlpha(float alpha) override { iosViewImpl::setAlpha(alpha); }
    void setHidden(bool hidden) override { iosViewImpl::setHidden(hidden); }
    void setUserInteractionEnabled(bool enabled) override { iosViewImpl::setUserInteractionEnabled(enabled); }
    bool isUserInteractionEnabled() override { return iosViewImpl::isUserInteractionEnabled(); }

    /// Whether the change may go in; `replacement` is the text as typed or pasted, line feeds included.
    bool shouldChangeCharacters(size_t replacedLength, std::string_view replacement) const;
    void textEdited();
    void didBeginEditing();
    void didEndEditing();
    void shouldReturn();

    int32_t maxStringLength = -1; ///< Characters; -1 is no limit.
    /// Only these characters may go in; empty lets everything in.
    std::string allowedCharacters;
    /// The portable id of the next field's view, 0 for none: a target that has gone is found no more.
    int nextFocusViewId = 0;
    /// The next field's platform object, or null.
    iosView* nextFocusTarget() const;

private:
    void moveForKeyboard(iosRawTextField& field);

    bool password = false;
};

/// A field that hides its characters; it has no filter and tells only of changes.
class iosPasswordInputImpl : public iosTextInputImpl {
public:
    iosPasswordInputImpl() : iosTextInputImpl(true) {}
};

/// Characters of UTF-8 text.
size_t iosCharacterCount(std::string_view text);
