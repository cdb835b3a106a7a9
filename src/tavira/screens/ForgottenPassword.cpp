/*
 * Shows a single e-mail field and asks the service to reset the password for the address in it. An
 * empty field is answered on the page; otherwise the service reports back to this object. Failure
 * codes go on to the flow, while success shows an alert whose closing returns to the sign-in page.
 * The views are built from top to bottom, because each is placed below an earlier one.
 */
#include "tavira/screens/ForgottenPassword.h"

#include "tavira/Tavira.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/Label.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/hal/common/TextInput.h"
#include "tavira/screens/ScreenLayout.h"

using hal::SmartPointer;
using screens::addRules;

namespace {

// Design points.
constexpr float kTitleSize = 48.0f;
constexpr float kEmailLabelSize = 30.0f;
constexpr float kEmailInputSize = 35.0f;
constexpr float kResetCaptionSize = 30.0f;

const std::string& text(const char* key) {
    return hal::Localisation::getStringForKey(key);
}

// Shared by the back button and the closing of the success alert. Without a flow it does nothing.
void backToSignIn() {
    if (Tavira* flow = Tavira::instance()) {
        flow->showScreen(TAVIRA_SCREEN_SIGN_IN, false, flow);
    }
}

} // namespace

// The title needs the logo as its anchor and the e-mail label needs the title, so these calls
// cannot change places. The whole page is laid out once everything exists.
TaviraForgottenPassword::TaviraForgottenPassword() : TaviraScreen(true, 0) {
    addLogo();
    addTitle();
    addEmailField();
    addButtons();
    layout(true);
}

TaviraForgottenPassword::~TaviraForgottenPassword() {
    withdraw(this);
}

void TaviraForgottenPassword::addLogo() {
    logoView = screens::addLogo(*this);
}

void TaviraForgottenPassword::addTitle() {
    titleLabel = new hal::Label();
    setupLabel(titleLabel, text("ForgotPasswordKey"), TAVIRA_TEXT_MEDIUM, screens::kOrange);
    // The same scaled size serves as the label's starting size and as the one given to
    // shrinkToFit.
    const float size = hal::getScaledFontSize(*this, kTitleSize);
    titleLabel->setTextSize(size);
    addRules(*titleLabel, {{hal::RULE_ALIGN_PARENT_LEFT, 0.0f},
                           {hal::RULE_SHIFT_RIGHT_PERCENT, 5.0f},
                           {hal::RULE_BELOW, 3.0f, logoView.get()}});
    titleLabel->disallowWrapping();
    titleLabel->setAutoResize(true);
    screens::shrinkToFit(*titleLabel, size);
}

void TaviraForgottenPassword::addEmailField() {
    emailLabel = new hal::Label();
    setupLabel(emailLabel, text("SignInEmailKey"), TAVIRA_TEXT_LARGE, hal::namedColour::white);
    emailLabel->setTextSize(hal::getScaledFontSize(*this, kEmailLabelSize));
    addRules(*emailLabel, {{hal::RULE_ALIGN_PARENT_LEFT, 0.0f},
                           {hal::RULE_BELOW, 3.0f, titleLabel.get()},
                           {hal::RULE_SHIFT_RIGHT_PERCENT, 5.0f}});
    emailLabel->disallowWrapping();
    emailLabel->setAutoResize(true);

    fieldImage = screens::catalogueImage(screens::CATALOGUE_RESET_FIELD);
    emailInput = new hal::TextInput();
    emailInput->setWatermarkText(text("EnterEmailKey"));
    emailInput->setTextSize(hal::getScaledFontSize(*this, kEmailInputSize));
    // None of the rules below sets a height, so the picture's scaled size is the only height given
    // here. Without the picture the field gets neither that size nor a background, but is still
    // placed, from 5 to 45 percent of the width.
    if (fieldImage) {
        emailInput->setSize(hal::scaleSize(fieldImage->getSize(), hal::SCALE_SCREEN_HEIGHT_OVER_CANVAS), false);
        emailInput->setBackgroundImage(fieldImage);
    }
    addRules(*emailInput, {{hal::RULE_ALIGN_PARENT_LEFT, 5.0f},
                           {hal::RULE_WIDTH_OF_PARENT, 40.0f},
                           {hal::RULE_BELOW, 3.0f, emailLabel.get()}});
    addContentView(emailInput);
    emailInput->layout(true);
}

void TaviraForgottenPassword::addButtons() {
    Tavira* flow = Tavira::instance();
    // Gives an empty picture when there is no flow, so the buttons are built either way.
    const auto shared = [flow](TaviraSharedImage position) {
        return flow != nullptr ? flow->getSharedImage(position) : SmartPointer<hal::Image>();
    };
    resetButton = new hal::Button();
    setupButton(resetButton, text("ResetKey"), this, shared(TAVIRA_IMAGE_MAIN_BUTTON), nullptr,
                hal::namedColour::white);
    resetButton->setTextSize(hal::getScaledFontSize(*this, kResetCaptionSize));
    addRules(*resetButton, {{hal::RULE_ALIGN_PARENT_LEFT, 0.0f},
                            {hal::RULE_SHIFT_RIGHT_PERCENT, 5.0f},
                            {hal::RULE_ALIGN_PARENT_BOTTOM, 2.5f},
                            {hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, 20.0f}});

    backButton = new hal::Button();
    setupButton(backButton, "", this, shared(TAVIRA_IMAGE_BACK_ARROW), nullptr, hal::namedColour::white);
    addRules(*backButton, {{hal::RULE_SHIFT_DOWN_PERCENT, 2.5f},
                           {hal::RULE_ALIGN_PARENT_RIGHT, 2.5f},
                           {hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, 15.0f}});
}

void TaviraForgottenPassword::buttonTapped(hal::Button* button) {
    HAL_ASSERT(button);
    // Null is tested again after the assertion, so that if execution continues past it, a null
    // button ends in the debug message.
    if (button != nullptr && button == resetButton.get()) {
        requestReset();
    } else if (button != nullptr && button == backButton.get()) {
        backToSignIn();
    } else {
        hal::debugPrint("Unknown button pressed!");
    }
}

/// The address goes out as typed: the service, not the page, judges it.
void TaviraForgottenPassword::requestReset() {
    const std::string email = emailInput->getEnteredText();
    // Only a wholly empty field is stopped here; a single space already counts as an entry and is
    // sent. This alert has no delegate, so closing it keeps the user on the page.
    if (email.empty()) {
        screens::showAlert("PasswordRequestFailedKey", "NoEmailEnteredKey", nullptr);
        return;
    }
    // The answer arrives through resetPasswordFailed or resetPasswordSucceeded on this object.
    TaviraServices::instance().resetPassword(email, this);
}

// The result can be ignored because only the success alert names this page as its delegate.
void TaviraForgottenPassword::alertBoxClosed(int32_t) {
    backToSignIn();
}

// Unlike an empty field, a refusal by the service is not shown from here: the unchanged code goes
// to the flow, and this page stays where it is.
void TaviraForgottenPassword::resetPasswordFailed(int32_t code) {
    if (Tavira* flow = Tavira::instance()) {
        flow->onPasswordRequestFailed(code);
    }
}

// Does not leave the page itself; that waits until the user closes the alert, which calls
// alertBoxClosed.
void TaviraForgottenPassword::resetPasswordSucceeded() {
    screens::showAlert("PasswordRequestSentKey", "PasswordRequestSentDesKey", this);
}
