/*
 * Connects the two entry fields to their platform objects and keeps the entered text on the
 * portable side. Construction creates the platform field, gives it an id and registers the view
 * under that id. Later settings go out through the handle, while edits and focus events come back
 * by id, are resolved to a field of the right type and are passed to its delegate or callback. The
 * stored text changes on setText and on a reported edit, not on enter or focus events.
 */
#include "tavira/hal/common/TextInput.h"

#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/ViewManager.h"
#include "tavira/hal/ios/iosTextInput.h"
#include "tavira/hal/ios/iosViewFactory.h"

namespace hal {
namespace {

// Null when the handle has no platform object or the object is not a T; the setters then do
// nothing.
template <typename T>
T* platformAs(uint32_t handle) {
    return dynamic_cast<T*>(iosPlatformView(handle));
}

// A null view and a view without a platform object both give null, which clears the next field in
// the setters below.
iosView* platformOf(const SmartPointer<View>& view) {
    return view ? iosPlatformView(view->getPlatformHandle()) : nullptr;
}

/// The common end of both constructors: a platform field of the kind under a new id.
template <typename Create>
void attachPlatformField(Label& field, uint32_t& handle, Create create) {
    const int32_t id = ViewManager::nextViewId();
    const auto& factory = ViewFactoryHolder::GetFactory();
    // Written to the caller's variable, because the field's own handle is set only after this
    // function returns. It is 0 without a factory.
    handle = factory ? create(*factory, id) : 0;
    if (iosView* platform = iosPlatformView(handle)) {
        // The same id goes to the platform object and to the registration, otherwise the callbacks
        // at the end could not find the field.
        platform->setIndependent_handle(id);
    }
    // Registered even when no platform object was made.
    ViewManager::registerView(&field, id);
}

} // namespace

// Text input.

TextInput::TextInput() : Label(false) {
    uint32_t handle = 0;
    attachPlatformField(*this, handle, [](iosViewFactory& f, int32_t id) { return f.createTextInput(id); });
    setPlatformHandle(handle);
}

TextInput::~TextInput() = default;

const char* TextInput::getClassName() {
    return "TextInput";
}

void TextInput::setText(const std::string& text) {
    // Stored here directly, so getEnteredText is right at once without waiting for the platform to
    // report the change. The delegate is not called from here.
    enteredText = text;
    Label::setText(text);
}

void TextInput::gainFocus() {
    if (auto* field = platformAs<iosTextInput>(getPlatformHandle())) {
        field->gainFocus();
    }
}

// Refers to the field's own string, which changes with the next edit; copy it to keep a value.
const std::string& TextInput::getEnteredText() {
    return enteredText;
}

void TextInput::setWatermarkText(const std::string& text) {
    if (auto* field = platformAs<iosTextInput>(getPlatformHandle())) {
        // Passes the address of the caller's string, which this class does not keep alive after
        // the call.
        field->setWatermarkText(&text);
    }
}

void TextInput::setNextFocusView(const SmartPointer<View>& view) {
    if (auto* field = platformAs<iosTextInput>(getPlatformHandle())) {
        field->setNextFocusView(platformOf(view));
    }
}

void TextInput::setNumberInput() {
    if (auto* field = platformAs<iosTextInput>(getPlatformHandle())) {
        field->setNumberInput();
    }
}

void TextInput::setBackgroundImage(const SmartPointer<Image>& image) {
    auto* field = platformAs<iosTextInput>(getPlatformHandle());
    // A null image leaves the present background unchanged rather than removing it.
    if (field != nullptr && image) {
        field->setBackgroundImage(image->getPlatformImage());
    }
}

void TextInput::setMaxLength(int32_t length) {
    if (auto* field = platformAs<iosTextInput>(getPlatformHandle())) {
        field->setMaxLength(length);
    }
}

void TextInput::onTextUpdated(const std::string& text) {
    // Stored before the delegate is told, so its argument and getEnteredText agree. The argument
    // is the stored string itself: if the delegate calls setText, the text it was given changes
    // too.
    enteredText = text;
    if (delegate != nullptr) {
        delegate->textChanged(enteredText);
    }
}

void TextInput::onEnterKey(const std::string& text) {
    // The text goes straight to the delegate and the stored copy stays as the last edit or setText
    // left it.
    if (delegate != nullptr) {
        delegate->textEntered(text);
    }
}

void TextInput::onGainFocus(const std::string& text) {
    if (delegate != nullptr) {
        delegate->gainedFocus(text);
    }
}

void TextInput::onLostFocus(const std::string& text) {
    if (delegate != nullptr) {
        delegate->lostFocus(text);
    }
}

// Password input.

PasswordInput::PasswordInput() : Label(false) {
    uint32_t handle = 0;
    attachPlatformField(*this, handle, [](iosViewFactory& f, int32_t id) { return f.createPasswordInput(id); });
    setPlatformHandle(handle);
}

PasswordInput::~PasswordInput() = default;

const char* PasswordInput::getClassName() {
    // The name does not tell the two kinds apart; the callbacks rely on the cast to the type
    // instead.
    return "TextInput";
}

void PasswordInput::setText(const std::string& text) {
    enteredText = text;
    Label::setText(text);
}

const std::string& PasswordInput::getEnteredText() {
    return enteredText;
}

void PasswordInput::setWatermarkText(const std::string& text) {
    // The password field is driven through the same platform type as the plain one.
    if (auto* field = platformAs<iosTextInput>(getPlatformHandle())) {
        field->setWatermarkText(&text);
    }
}

void PasswordInput::setNextFocusView(const SmartPointer<View>& view) {
    if (auto* field = platformAs<iosTextInput>(getPlatformHandle())) {
        field->setNextFocusView(platformOf(view));
    }
}

void PasswordInput::setBackgroundImage(const SmartPointer<Image>& image) {
    auto* field = platformAs<iosTextInput>(getPlatformHandle());
    if (field != nullptr && image) {
        field->setBackgroundImage(image->getPlatformImage());
    }
}

void PasswordInput::onTextUpdated(const std::string& text) {
    enteredText = text;
    if (textChangedCallback != nullptr) {
        // The callback takes its text by value, so it gets a copy that later edits do not touch.
        // Being a plain function pointer, it carries no object of its own.
        textChangedCallback(enteredText);
    }
}

} // namespace hal

namespace {

// Neither field class derives from the other, so the id of a password field gives null when a
// TextInput is asked for, and the reverse. The pointer holds the field until the event has been
// handled.
template <typename T>
hal::SmartPointer<T> fieldOf(int32_t viewId) {
    return hal::smartCast<T>(hal::ViewManager::getView(viewId));
}

// Building a std::string from a null pointer is undefined, so null becomes an empty text.
std::string textOf(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

} // namespace

void iosTextInputCallback::TextUpdated(int32_t viewId, const char* text) {
    if (const auto field = fieldOf<hal::TextInput>(viewId)) {
        field->onTextUpdated(textOf(text));
    }
}

void iosTextInputCallback::TextOnEnterKey(int32_t viewId, const char* text) {
    if (const auto field = fieldOf<hal::TextInput>(viewId)) {
        field->onEnterKey(textOf(text));
    }
}

void iosTextInputCallback::TextGainFocus(int32_t viewId, const char* text) {
    if (const auto field = fieldOf<hal::TextInput>(viewId)) {
        field->onGainFocus(textOf(text));
    }
}

void iosTextInputCallback::TextLostFocus(int32_t viewId, const char* text) {
    if (const auto field = fieldOf<hal::TextInput>(viewId)) {
        field->onLostFocus(textOf(text));
    }
}

// Edits are the one event a password field takes; it has no handlers for enter or focus.
void iosPasswordInputCallback::TextUpdated(int32_t viewId, const char* text) {
    if (const auto field = fieldOf<hal::PasswordInput>(viewId)) {
        field->onTextUpdated(textOf(text));
    }
}
