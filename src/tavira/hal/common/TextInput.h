// The toolkit's one-line entry fields: plain text and password.
#pragma once

#include "tavira/hal/common/Label.h"

#include <cstdint>
#include <string>

namespace hal {

class Image;

/// A label whose platform object is an editable field; it keeps a copy of what the player has entered.
class TextInput : public Label {
public:
    /// Each operation gets the field's current text.
    class TextInputDelegate {
    public:
        virtual ~TextInputDelegate() = default;
        /// The return key was pressed and no next field took the keyboard.
        virtual void textEntered(const std::string& text) = 0;
        virtual void gainedFocus(const std::string& text) = 0;
        virtual void lostFocus(const std::string& text) = 0;
        virtual void textChanged(const std::string& text) = 0;
    };

    TextInput();
    ~TextInput() override;

    const char* getClassName() override;
    void setText(const std::string& text) override;
    virtual void gainFocus();
    virtual const std::string& getEnteredText();

    void setWatermarkText(const std::string& text);
    /// The return key hands the keyboard to that field, or opens that list; null: the keyboard goes.
    void setNextFocusView(const SmartPointer<View>& view);
    /// Digits only.
    void setNumberInput();
    /// The image must not be null.
    void setBackgroundImage(const SmartPointer<Image>& image);
    /// Characters; 1 or more.
    void setMaxLength(int32_t length);

    /// What the platform reports.
    void onTextUpdated(const std::string& text);
    void onEnterKey(const std::string& text);
    void onGainFocus(const std::string& text);
    void onLostFocus(const std::string& text);

    TextInputDelegate* delegate = nullptr; ///< Not owned.

private:
    staticCount<TextInput> instanceCount;
    std::string enteredText;
};

/// A field that shows bullets in place of its characters; no limit, no filter, no enter notification.
class PasswordInput : public Label {
public:
    using TextChangedCallback = void (*)(std::string text);

    PasswordInput();
    ~PasswordInput() override;

    /// Also "TextInput".
    const char* getClassName() override;
    void setText(const std::string& text) override;
    virtual const std::string& getEnteredText();

    void setWatermarkText(const std::string& text);
    void setNextFocusView(const SmartPointer<View>& view);
    void setBackgroundImage(const SmartPointer<Image>& image);

    void onTextUpdated(const std::string& text);

    TextChangedCallback textChangedCallback = nullptr;

private:
    staticCount<PasswordInput> instanceCount;
    std::string enteredText;
};

} // namespace hal

/// The platform's way back to a text input, by view id; an unknown id does nothing.
class iosTextInputCallback {
public:
    static void TextUpdated(int32_t viewId, const char* text);
    static void TextOnEnterKey(int32_t viewId, const char* text);
    static void TextGainFocus(int32_t viewId, const char* text);
    static void TextLostFocus(int32_t viewId, const char* text);
};

class iosPasswordInputCallback {
public:
    static void TextUpdated(int32_t viewId, const char* text);
};
