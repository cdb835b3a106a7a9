/*
 * Runs a one-line entry field in two layers: a native view that stores, draws and edits the text,
 * and a wrapper that filters typed text and reports to the portable side by view id. Typed text
 * passes the wrapper's filter before it is stored, and the wrapper is told afterwards; text set by
 * the program skips both steps. Taking the keyboard opens the desktop's text input and then
 * notifies the wrapper, and losing it closes the input before the notice. The wrapper clears the
 * field's back pointer when it dies, so the field tests that pointer before using it.
 */
#include "tavira/hal/ios/iosTextInput.h"

#include "base/Convert.h"
#include "desktop/Devices.h"
#include "desktop/views/ViewGraphics.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/TextInput.h"
#include "tavira/hal/common/View.h"
#include "tavira/hal/common/ViewManager.h"
#include "tavira/hal/ios/ViewController.h"
#include "tavira/hal/ios/iosDropDownListImpl.h"
#include "tavira/hal/ios/iosImage.h"
#include "tavira/hal/ios/iosViewFactory.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kDigits = "0123456789";
constexpr const char* kLicensePlateCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int32_t kLicensePlateLength = 8;
constexpr const char* kBullet = "\u2022";
/// How much of the text colour a placeholder keeps, so that it cannot be taken for typed text.
constexpr double kPlaceholderAlpha = 0.45;
constexpr double kSidePadding = 20.0;     ///< Design points kept clear at each side of a field's text.
constexpr double kCaretWidth = 2.0;       ///< Points.
constexpr double kCaretHeightShare = 1.2; ///< Of the font size.

// In UTF-8 the second and later bytes of a character have the form 10xxxxxx. For "é", bytes C3 A9,
// the mask gives C0 for the first and 80 for the second, so only the second is a continuation.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Counts characters and not bytes: "né" is three bytes long but gives two bullets. Each bullet
// itself takes three bytes, so offsets into the value do not fit the result.
std::string bulletsFor(std::string_view text) {
    std::string bullets;
    for (size_t i = iosCharacterCount(text); i > 0; --i) {
        bullets += kBullet;
    }
    return bullets;
}

// Working byte by byte cannot split a character, as the bytes of a multibyte one are all 0x80 or
// above.
std::string withoutLineFeeds(std::string_view text) {
    std::string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept), [](char c) { return c != '\n' && c != '\r'; });
    return kept;
}

} // namespace

// Counts the bytes that start a character, which makes it a count of code points: a letter
// followed by a combining accent counts as two.
size_t iosCharacterCount(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !isContinuationByte(c); }));
}

// The interface's bodies.

void iosTextInput::setWatermarkText(const std::string*) {
    HAL_ASSERT(false && "error : function should be overridden");
}

void iosTextInput::setNextFocusView(iosView*) {
    HAL_ASSERT(false && "error : function should be overridden");
}

void iosTextInput::setNumberInput() {
    HAL_ASSERT(false && "error : function should be overridden");
}

void iosTextInput::setLicensePlate() {
    HAL_ASSERT(false && "error : function should be overridden");
}

void iosTextInput::setClearOnFocus(bool) {
    HAL_ASSERT(false && "error : function should be overridden");
}

void iosTextInput::setBackgroundImage(std::shared_ptr<iosImage>) {
    HAL_ASSERT(false && "error : function should be overridden");
}

void iosTextInput::setMaxLength(int32_t) {
    HAL_ASSERT(false && "error : function should be overridden");
}

void iosTextInput::gainFocus() {
    HAL_ASSERT(false && "error : function should be overridden");
}

// The native field.

iosRawTextField::iosRawTextField() {
    SetUserInteractionEnabled(true);
    SetNumberOfLines(1);
    // Before the design canvas is known the scale means nothing: no padding then.
    const float scale = hal::getScaleFactorX();
    // Turns design points into points: a scale of 0.5 gives 20 * 0.5 = 10.
    sidePadding = std::isfinite(scale) && scale > 0.0f ? kSidePadding * scale : 0.0;
}

iosRawTextField::~iosRawTextField() {
    // Its window only forgets a responder that dies.
    if (IsFirstResponder()) {
        // StopTyping is not reached on this path, so without this call the desktop's text input
        // would stay active after the field has gone.
        Desktop::SetTextInputActive(false);
    }
}

// Goes round the filter, the length limit and the change report. A composition in progress is kept
// and shown after the new value.
void iosRawTextField::SetFieldText(const std::string& text) {
    value = text;
    Show();
}

void iosRawTextField::SetPlaceholder(const std::string& text) {
    placeholder = text;
    Show();
}

// Rebuilds the label's text from the value, the composition and the placeholder, so it has to run
// after a change to one of them. The label holds only what is displayed, which in a secure field
// is bullets; the real text stays in value.
void iosRawTextField::Show() {
    if (value.empty() && markedText.empty()) {
        // An offset beyond any text, so that the placeholder carries no underline.
        SetUnderlineFrom(SIZE_MAX);
        SetText(placeholder);
        return;
    }
    std::string shown = secureTextEntry ? bulletsFor(value) : value;
    // Taken before the composition is appended, so it is the byte offset where the composition
    // starts. In a secure field it counts the bullets' bytes: the value "ab" gives 6.
    SetUnderlineFrom(shown.size());
    shown += secureTextEntry ? bulletsFor(markedText) : markedText;
    SetText(std::move(shown));
}

Desktop::ViewSize iosRawTextField::SizeThatFits(Desktop::ViewSize limit) const {
    // Measures what Show last put in the label, so an empty field is sized by its placeholder.
    const Desktop::ViewSize text = NativeLabel::SizeThatFits(limit);
    return {text.width + 2.0 * sidePadding, text.height};
}

void iosRawTextField::DrawTextInRect(Desktop::Graphics& g, const Desktop::ViewRect& bounds) const {
    // Capped at half the width so that the text's rectangle never gets a negative width: 30 points
    // with a padding of 20 gives 15 at each side and 0 between.
    const double padding = std::min(sidePadding, bounds.width * 0.5);
    const Desktop::ViewRect rect{bounds.x + padding, bounds.y, bounds.width - 2.0 * padding, bounds.height};
    if (!value.empty() || !markedText.empty()) {
        NativeLabel::DrawTextInRect(g, rect);
    } else {
        // Fades a copy, because the caret below still uses the full text colour.
        Desktop::ViewColour faded = TextColour();
        faded.alpha *= kPlaceholderAlpha;
        PaintText(g, rect, {false, faded, 1.0});
    }
    if (IsFirstResponder()) {
        DrawCaret(g, rect);
    }
}

void iosRawTextField::DrawCaret(Desktop::Graphics& g, const Desktop::ViewRect& rect) const {
    // The caret follows the text being typed, composed text included; before any, it stands where text begins.
    const double textWidth = value.empty() && markedText.empty() ? 0.0 : NativeLabel::SizeThatFits({0.0, 0.0}).width;
    // The share of the free width that lies before the text. The table is indexed by the
    // alignment's numeric value, so it has to keep the order of that enumeration.
    constexpr double kAlignmentShares[] = {0.0, 0.5, 1.0};
    const double share = kAlignmentShares[static_cast<int>(Alignment())];
    // With the rectangle at x 20, 100 wide, and centred text 40 wide, the caret stands at 20 + 60
    // * 0.5 + 40 = 90. Right-aligned text would put it at 120, so the cap moves it to 118 and
    // keeps it inside; text wider than the field ends up there too.
    const double x = std::min(rect.x + (rect.width - textWidth) * share + textWidth, rect.x + rect.width - kCaretWidth);
    const double height = Font().size * kCaretHeightShare;
    g.FillRect({x, rect.y + (rect.height - height) * 0.5, kCaretWidth, height}, TextColour());
}

// Replaces the whole composition and leaves the value alone; only InsertText adds to the value.
void iosRawTextField::SetMarkedText(std::string_view text) {
    markedText = withoutLineFeeds(text);
    Show();
}

void iosRawTextField::CopyText() const {
    // An empty field leaves the clipboard as it was.
    if (!secureTextEntry && !value.empty()) {
        Desktop::SetClipboardText(value);
    }
}

void iosRawTextField::InsertText(std::string_view text) {
    // Done ahead of the checks, so the composition goes even when the committed text is then
    // refused.
    markedText.clear();
    Show();
    const std::string replacement = withoutLineFeeds(text);
    // The filter gets the text with its line feeds, because it treats such text differently, while
    // the stripped copy is what gets stored. The 0 says that nothing is replaced: text is only
    // added at the end.
    if (parent == nullptr || replacement.empty() || !parent->shouldChangeCharacters(0, text)) {
        return;
    }
    value += replacement;
    Show();
    // Comes after the value has changed, since the wrapper reads the text back from the field.
    parent->textEdited();
}

void iosRawTextField::DeleteBackward() {
    if (value.empty() || parent == nullptr) {
        return;
    }
    // Steps back to the first byte of the last character, so that it goes as a whole. For "né",
    // bytes 6E C3 A9, cut moves from 2 to 1 and "n" is left. The empty case has returned above, so
    // the subtraction cannot wrap.
    size_t cut = value.size() - 1;
    while (cut > 0 && isContinuationByte(value[cut])) {
        --cut;
    }
    value.erase(cut);
    Show();
    parent->textEdited();
}

void iosRawTextField::PressReturn() {
    if (parent != nullptr && IsFirstResponder()) {
        parent->shouldReturn();
    }
}

Desktop::NativeView* iosRawTextField::HitTest(Desktop::ViewPoint p) {
    // Names the NativeView version so as to pass over the label's own.
    return NativeView::HitTest(p);
}

void iosRawTextField::TouchesEnded(const Desktop::TouchSet&, const Desktop::ViewTouchEvent&) {
    BecomeFirstResponder();
}

void iosRawTextField::StartTyping() {
    NoteChange(); // the caret shows
    Desktop::SetTextInputActive(true);
    // The field's corner in the window, so that the input method's candidates sit beside it.
    Desktop::AffineTransform toWindow;
    // Adds each view's transform after those gathered so far, and ends at the view without a
    // superview.
    for (const Desktop::NativeView* v = this; v->Superview() != nullptr; v = v->Superview()) {
        toWindow = v->ToSuperview().After(toWindow);
    }
    const Desktop::ViewPoint corner = toWindow.Apply({Bounds().x, Bounds().y});
    Desktop::SetTextInputArea(SaturatingCast<int>(corner.x), SaturatingCast<int>(corner.y),
                              SaturatingCast<int>(Bounds().width), SaturatingCast<int>(Bounds().height));
}

void iosRawTextField::StopTyping() {
    NoteChange(); // the caret goes
    Desktop::SetTextInputActive(false);
    // An unfinished composition is dropped and not committed, so the text reported on losing focus
    // does not contain it.
    if (!markedText.empty()) {
        markedText.clear();
        Show();
    }
}

void iosRawTextField::DidBecomeFirstResponder() {
    StartTyping();
    // Has to come before the wrapper is told, because didBeginEditing reports the text as it then
    // stands.
    if (clearsOnBeginEditing) {
        value.clear();
        Show();
    }
    if (parent != nullptr) {
        parent->didBeginEditing();
    }
}

void iosRawTextField::DidResignFirstResponder() {
    StopTyping();
    if (parent != nullptr) {
        parent->didEndEditing();
    }
}

// The implementation.

iosTextInputImpl::iosTextInputImpl(bool isPassword)
    : iosViewImpl(std::make_shared<iosRawTextField>()), password(isPassword) {
    raw()->parent = this;
    raw()->secureTextEntry = password;
}

// The field is held by shared pointer and may outlive the wrapper. With a null parent it refuses
// typed text and reports nothing.
iosTextInputImpl::~iosTextInputImpl() {
    if (iosRawTextField* field = raw()) {
        field->parent = nullptr;
    }
}

iosView* iosTextInputImpl::nextFocusTarget() const {
    const hal::View* target = nextFocusViewId != 0 ? hal::ViewManager::findView(nextFocusViewId) : nullptr;
    return target != nullptr ? iosPlatformView(target->getPlatformHandle()) : nullptr;
}

void iosTextInputImpl::setWatermarkText(const std::string* text) {
    if (raw() != nullptr && text != nullptr) {
        raw()->SetPlaceholder(*text);
    }
}

void iosTextInputImpl::setNextFocusView(iosView* target) {
    nextFocusViewId = target != nullptr ? target->getIndependantHandle() : 0;
    if (target != nullptr && raw() != nullptr) {
        raw()->returnKeyIsNext = true;
    }
}

void iosTextInputImpl::setNumberInput() {
    allowedCharacters = kDigits;
}

// Sets both the characters and the limit. A later setNumberInput changes only the characters, and
// a later setMaxLength only the limit.
void iosTextInputImpl::setLicensePlate() {
    allowedCharacters = kLicensePlateCharacters;
    maxStringLength = kLicensePlateLength;
}

void iosTextInputImpl::setClearOnFocus(bool clear) {
    if (raw() != nullptr) {
        raw()->clearsOnBeginEditing = clear;
    }
}

void iosTextInputImpl::setBackgroundImage(std::shared_ptr<iosImage> image) {
    setImage(std::move(image));
    updateTextureLayer();
}

// Zero and negative lengths are refused and the earlier limit stays, so -1 cannot be passed here
// to lift it. Text already in the field is not cut.
void iosTextInputImpl::setMaxLength(int32_t len) {
    if (!HAL_ASSERT(len > 0 && "error : len is invalid length")) {
        return;
    }
    maxStringLength = len;
}

void iosTextInputImpl::gainFocus() {
    if (raw() != nullptr) {
        raw()->BecomeFirstResponder();
    }
}

void iosTextInputImpl::setFrame(const hal::Frame& frame) {
    if (raw() != nullptr) {
        raw()->SetFrame({frame.position.x, frame.position.y, frame.size.width, frame.size.height});
    }
    updateTextureLayer();
}

void iosTextInputImpl::setMyText(const std::string* text) {
    if (raw() != nullptr && text != nullptr) {
        raw()->SetFieldText(*text);
    }
}

void iosTextInputImpl::setTextSize(float size) {
    if (raw() != nullptr) {
        Desktop::FontChoice font = raw()->Font();
        font.size = size;
        raw()->SetFont(font);
    }
}

void iosTextInputImpl::setMyTextAlignment(int alignment) {
    if (raw() == nullptr) {
        return;
    }
    // Callers count 0 for centre, 1 for left and 2 for right. Any other number, such as -1 or 3,
    // gives centre.
    const Desktop::TextAlignment alignments[] = {Desktop::TextAlignment::Centre, Desktop::TextAlignment::Left,
                                                 Desktop::TextAlignment::Right};
    raw()->SetAlignment(alignment >= 0 && alignment <= 2 ? alignments[alignment] : Desktop::TextAlignment::Centre);
}

void iosTextInputImpl::setClearBackgroundColour() {
    if (raw() != nullptr) {
        raw()->SetBackgroundColour({});
    }
}

void iosTextInputImpl::setMyTextColour(const hal::Colour* colour) {
    if (raw() != nullptr && colour != nullptr) {
        raw()->SetTextColour(iosColour(*colour));
    }
}

void iosTextInputImpl::setBackgroundColour(const hal::Colour* colour) {
    if (raw() != nullptr && colour != nullptr) {
        raw()->SetBackgroundColour(iosColour(*colour));
    }
}

// The pointer leads into the field's own string, so it holds only until the text next changes or
// the field goes; copy it to keep it.
const char* iosTextInputImpl::getText() {
    return raw() != nullptr ? raw()->FieldText().c_str() : "";
}

Desktop::ViewSize iosTextInputImpl::getActualSize() {
    return raw() != nullptr ? raw()->SizeThatFits({raw()->Bounds().width, 0.0}) : Desktop::ViewSize{};
}

void iosTextInputImpl::setFont(const char*, const char*, const char* face) {
    if (raw() == nullptr) {
        return;
    }
    // As on a label, a name this platform does not know gives the default face; the field keeps its size.
    const Desktop::FontChoice* known = iosFontForFace(face);
    Desktop::FontChoice font = known != nullptr ? *known : Desktop::FontChoice{};
    font.size = raw()->Font().size;
    raw()->SetFont(font);
}

// Accepts or refuses a change as a whole; nothing is trimmed to fit. A password field takes
// everything.
bool iosTextInputImpl::shouldChangeCharacters(size_t replacedLength, std::string_view replacement) const {
    if (password) {
        return true;
    }
    // A replacement with a line feed is not held to the limit; the filter below still applies to it.
    const bool hasLineFeed = replacement.find('\n') != std::string_view::npos;
    if (maxStringLength != -1 && HAL_ASSERT(maxStringLength > 0) && !hasLineFeed && raw() != nullptr) {
        // Counts characters: with a limit of 8, six present and three typed give 6 - 0 + 3 = 9,
        // which is refused. The arithmetic is unsigned, so replacedLength must not exceed the
        // present count.
        const size_t length = iosCharacterCount(raw()->FieldText()) - replacedLength + iosCharacterCount(replacement);
        if (length > static_cast<size_t>(maxStringLength)) {
            return false;
        }
    }
    // Compares bytes. Both character sets assigned in this file are ASCII without line feeds, so
    // under either one "é" and "12\n" are refused.
    return allowedCharacters.empty() || replacement.find_first_not_of(allowedCharacters) == std::string_view::npos;
}

void iosTextInputImpl::textEdited() {
    if (raw() == nullptr) {
        return;
    }
    if (password) {
        iosPasswordInputCallback::TextUpdated(getIndependantHandle(), raw()->FieldText().c_str());
    } else {
        iosTextInputCallback::TextUpdated(getIndependantHandle(), raw()->FieldText().c_str());
    }
}

void iosTextInputImpl::moveForKeyboard(iosRawTextField& field) {
    // The cast gives null for a missing controller or one of another kind, and then nothing moves.
    if (auto* controller = dynamic_cast<iosViewController*>(getViewController())) {
        controller->moveViewForKeyboard(&field);
    }
}

void iosTextInputImpl::didBeginEditing() {
    if (raw() == nullptr) {
        return;
    }
    if (!password) {
        // The field may just have cleared itself without a report, so the current text goes out
        // before the focus notice.
        textEdited();
        iosTextInputCallback::TextGainFocus(getIndependantHandle(), raw()->FieldText().c_str());
    }
    moveForKeyboard(*raw());
}

void iosTextInputImpl::didEndEditing() {
    if (!password && raw() != nullptr) {
        iosTextInputCallback::TextLostFocus(getIndependantHandle(), raw()->FieldText().c_str());
    }
}

// If the next target is a text field, the keyboard passes to it and no enter notice is sent.
// Otherwise a drop-down list is expanded, the enter notice goes out and the keyboard is given up;
// a null target fails both casts and takes this second way.
void iosTextInputImpl::shouldReturn() {
    iosView* target = nextFocusTarget();
    if (auto* next = dynamic_cast<iosTextInputImpl*>(target); next != nullptr && next->raw() != nullptr) {
        next->raw()->BecomeFirstResponder();
        next->moveForKeyboard(*next->raw());
        return;
    }
    if (auto* list = dynamic_cast<iosDropDownListImpl*>(target)) {
        list->expand();
    }
    // Sent while the field still holds the keyboard, so the enter notice comes ahead of the
    // lost-focus one that resigning sets off.
    if (!password && raw() != nullptr) {
        iosTextInputCallback::TextOnEnterKey(getIndependantHandle(), raw()->FieldText().c_str());
    }
    if (raw() != nullptr) {
        raw()->ResignFirstResponder();
    }
}
