/*
 * Builds the sign-up form and takes its entries through a check, a request to the service and the
 * service's answer. Each part of the form is placed relative to one built before it, so the
 * constructor's order of calls matters. A submit reads the fields, adds the birth date and country
 * from the earlier sign-up page, and blocks going back until an answer arrives. Failure leaves the
 * form filled, while success shows an alert whose closing passes on the login and empties the
 * sign-up pages. A file-wide pointer to the current page serves the static calls that change the
 * submit button.
 */
#include "tavira/screens/AccountDetails.h"

#include "tavira/Tavira.h"
#include "tavira/TaviraHandler.h"
#include "tavira/hal/common/Audio.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/Label.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/hal/common/TextInput.h"
#include "tavira/screens/OnlinePolicies.h"
#include "tavira/screens/ScreenLayout.h"
#include "tavira/screens/SignIn.h"
#include "tavira/screens/SignUp.h"

#include <cstdio>

using hal::SmartPointer;
using screens::addRules;

namespace {

// Design points.
constexpr float kTitleSize = 30.0f;
constexpr float kSubtitleSize = 48.0f;
constexpr float kCaptionSize = 30.0f;
constexpr float kFieldTextSize = 30.0f;
constexpr float kNewsletterTextSize = 20.0f;
constexpr float kSubmitCaptionSize = 30.0f;

constexpr int32_t kNicknameMaxLength = 16; ///< Characters.
// Alpha values of the submit button: full while sign-up is allowed, half while it is not.
constexpr float kEnabled = 1.0f;
constexpr float kDisabled = 0.5f;

/// The page that exists now; it lets the sign-in page reach the submit button without holding the page.
TaviraAccountDetails* liveAccountDetails = nullptr;

const std::string& text(const char* key) {
    return hal::Localisation::getStringForKey(key);
}

void playNavigationSound() {
    hal::Audio::playSound("FRONT_END", "NAV_UP", 1.0f);
}

// Null when there is no flow, and also when the screen under `id` is of another type, because the
// cast is dynamic. Callers must test the result; here a missing page just means its step is
// skipped or its data is sent empty.
template <typename Page>
Page* flowPage(TaviraScreenId id) {
    Tavira* flow = Tavira::instance();
    return flow != nullptr ? dynamic_cast<Page*>(flow->getScreen(id)) : nullptr;
}

// An empty pointer stands for the picture when there is no flow.
SmartPointer<hal::Image> sharedImage(TaviraSharedImage position) {
    Tavira* flow = Tavira::instance();
    return flow != nullptr ? flow->getSharedImage(position) : SmartPointer<hal::Image>();
}

/// Month, day and year exactly as typed, as the service's account creation takes them.
std::string dateOfBirth(TaviraSignUp* signUp) {
    // Without the page, the separators remain, the same text that three empty entries would give.
    // Nothing is padded or checked: month 4, day 7 and year 1990 become "4/7/1990".
    if (signUp == nullptr) {
        return "//";
    }
    return signUp->getMonthText() + "/" + signUp->getDayText() + "/" + signUp->getYearText();
}

} // namespace

// The pictures come first because the fields and the toggle read them while being built. The logo
// precedes the headings, the headings the fields, and the fields the newsletter row, since each
// names the one before in a RULE_BELOW. The page is published in `liveAccountDetails` only once
// the submit button exists, because the static setters use that button without testing it.
TaviraAccountDetails::TaviraAccountDetails() : TaviraScreen(true, 0) {
    fieldImage = screens::catalogueImage(screens::CATALOGUE_TEXT_FIELD);
    toggleOnImage = screens::catalogueImage(screens::CATALOGUE_TOGGLE_ON);
    toggleOffImage = screens::catalogueImage(screens::CATALOGUE_TOGGLE_OFF);
    logoView = screens::addLogo(*this);
    addHeadings();
    addFields();
    addNewsletter();
    addButtons();
    layout(true);
    liveAccountDetails = this;
    // The page may be made while sign-up is not allowed, so the button takes its look from the
    // present state instead of waiting for the next setSubmitEnabled.
    submitButton->setAlpha(TaviraSignIn::isSignUpAllowed() ? kEnabled : kDisabled);
}

TaviraAccountDetails::~TaviraAccountDetails() {
    withdraw(this);
    // Only the page that is still registered clears the pointer. If page B was made before page A
    // goes, the pointer already names B and must stay.
    if (liveAccountDetails == this) {
        liveAccountDetails = nullptr;
    }
}

// The alpha does not decide whether a tap counts: buttonTapped asks TaviraSignIn::isSignUpAllowed
// for that. A caller has to keep the two in step, or the button's look will not match what it
// does.
void TaviraAccountDetails::setSubmitEnabled(bool enabled) {
    if (liveAccountDetails != nullptr) {
        liveAccountDetails->submitButton->setAlpha(enabled ? kEnabled : kDisabled);
    }
}

// The new caption stays until the next call; reset does not bring back the text that addButtons
// gave the button.
void TaviraAccountDetails::setSubmitCaption(const std::string& caption) {
    if (liveAccountDetails != nullptr) {
        liveAccountDetails->submitButton->setText(caption);
    }
}

void TaviraAccountDetails::addHeadings() {
    titleLabel = new hal::Label();
    setupLabel(titleLabel, text("SignUpTitleKey"), TAVIRA_TEXT_MEDIUM, hal::namedColour::white);
    addRules(*titleLabel, {{hal::RULE_ALIGN_PARENT_LEFT, 0.0f},
                           {hal::RULE_SHIFT_RIGHT_PERCENT, 5.0f},
                           {hal::RULE_BELOW, 0.0f, logoView.get()}});
    titleLabel->setTextSize(hal::getScaledFontSize(*this, kTitleSize));
    titleLabel->disallowWrapping();
    titleLabel->setAutoResize(true);

    subtitleLabel = new hal::Label();
    setupLabel(subtitleLabel, text("SignUpSubTitleKey"), TAVIRA_TEXT_LARGE, hal::namedColour::white);
    addRules(*subtitleLabel, {{hal::RULE_ALIGN_PARENT_LEFT, 0.0f},
                              {hal::RULE_SHIFT_RIGHT_PERCENT, 5.0f},
                              {hal::RULE_BELOW, 1.0f, titleLabel.get()}});
    subtitleLabel->setTextColour(screens::kOrange);
    // Kept in a variable because shrinkToFit must receive the same scaled size that the label
    // starts with.
    const float size = hal::getScaledFontSize(*this, kSubtitleSize);
    subtitleLabel->setTextSize(size);
    subtitleLabel->disallowWrapping();
    subtitleLabel->setAutoResize(true);
    screens::shrinkToFit(*subtitleLabel, size);
}

/// The fields stand in two columns: the left one five percent in from the left edge, the right one from the right.
SmartPointer<hal::Label> TaviraAccountDetails::addCaption(const char* key, bool rightColumn, hal::View* below,
                                                          float gap) {
    SmartPointer<hal::Label> caption(new hal::Label());
    setupLabel(caption, text(key), TAVIRA_TEXT_MEDIUM, hal::namedColour::white);
    // The right column is inset by the edge rule itself, the left one by a shift from an edge rule
    // of zero. `gap` is the distance below the view above: 4 under the subtitle, 2 under the first
    // row of fields.
    if (rightColumn) {
        addRules(*caption, {{hal::RULE_ALIGN_PARENT_RIGHT, 5.0f}, {hal::RULE_BELOW, gap, below}});
    } else {
        addRules(*caption, {{hal::RULE_ALIGN_PARENT_LEFT, 0.0f},
                            {hal::RULE_SHIFT_RIGHT_PERCENT, 5.0f},
                            {hal::RULE_BELOW, gap, below}});
    }
    caption->setTextSize(hal::getScaledFontSize(*this, kCaptionSize));
    // Captions keep to one line: a label measured before it has a width would break after every character.
    caption->disallowWrapping();
    caption->setAutoResize(true);
    return caption;
}

// Takes a label so that plain and password inputs can share it. Both columns are 40 percent wide
// and inset by 5, so the left covers 5 to 45 percent of the width and the right 55 to 95, leaving
// 10 between them. Without a background picture only the initial size is skipped; the rules still
// apply.
void TaviraAccountDetails::addFieldRules(hal::Label& field, bool rightColumn, hal::View* caption) {
    if (fieldImage) {
        field.setSize(hal::scaleSize(fieldImage->getSize(), hal::SCALE_SCREEN_HEIGHT_OVER_CANVAS), false);
    }
    field.setTextSize(hal::getScaledFontSize(*this, kFieldTextSize));
    addRules(field, {{rightColumn ? hal::RULE_ALIGN_PARENT_RIGHT : hal::RULE_ALIGN_PARENT_LEFT, 5.0f},
                     {hal::RULE_WIDTH_OF_PARENT, 40.0f},
                     {hal::RULE_HEIGHT_OF_PARENT, 7.5f},
                     {hal::RULE_BELOW, 0.2f, caption}});
}

// The definition can stay in this file because addFields, its only user, is here too. The field
// joins the content view before it is laid out, and both happen before a later caption is placed
// below it.
template <typename Field>
SmartPointer<Field> TaviraAccountDetails::addField(const char* placeholderKey, bool rightColumn, hal::View* caption) {
    SmartPointer<Field> field(new Field());
    field->setWatermarkText(text(placeholderKey));
    addFieldRules(*field, rightColumn, caption);
    if (fieldImage) {
        field->setBackgroundImage(fieldImage);
    }
    addContentView(field);
    field->layout(true);
    return field;
}

// Creates the fields in the order in which the focus moves: nickname, e-mail, password,
// confirmation. Each link is set as soon as its target exists, and the last field has no
// successor.
void TaviraAccountDetails::addFields() {
    constexpr bool kLeft = false;
    constexpr bool kRight = true;
    nicknameLabel = addCaption("SignUpNicknameKey", kLeft, subtitleLabel.get(), 4.0f);
    nicknameInput = addField<hal::TextInput>("EnterChoseNicknameKey", kLeft, nicknameLabel.get());
    nicknameInput->setMaxLength(kNicknameMaxLength);

    emailLabel = addCaption("SignUpEmailKey", kRight, subtitleLabel.get(), 4.0f);
    emailInput = addField<hal::TextInput>("EnterChosenEmailKey", kRight, emailLabel.get());
    nicknameInput->setNextFocusView(emailInput);

    // Hangs below the e-mail field although that is in the other column. Both captions of the
    // second row share this anchor and gap, which keeps the row level.
    passwordLabel = addCaption("EnterPasswordKey", kLeft, emailInput.get(), 2.0f);
    passwordInput = addField<hal::PasswordInput>("EnterChosenPasswordKey", kLeft, passwordLabel.get());
    emailInput->setNextFocusView(passwordInput);

    confirmLabel = addCaption("SignUpConfirmPasswordKey", kRight, emailInput.get(), 2.0f);
    confirmInput = addField<hal::PasswordInput>("EnterChosenPasswordKey", kRight, confirmLabel.get());
    passwordInput->setNextFocusView(confirmInput);
}

/// The toggle and its sentence share a row under the password fields, the sentence as high as a field.
void TaviraAccountDetails::addNewsletter() {
    newsletterToggle = new hal::ToggleButton();
    newsletterToggle->setBackgroundImages(toggleOffImage, toggleOnImage, nullptr, toggleOnImage);
    addRules(*newsletterToggle, {{hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, 5.0f},
                                 {hal::RULE_BELOW, 2.0f, confirmInput.get()},
                                 {hal::RULE_SHIFT_RIGHT_PERCENT, 3.0f}});
    // Switching only reports to `toggled`, which plays a sound; the choice itself is read from the
    // button in submit.
    newsletterToggle->toggledDelegate = this;
    addContentView(newsletterToggle);

    newsletterLabel = new hal::Label();
    newsletterLabel->setText(text("NewLetterDescriptionKey"));
    newsletterLabel->setTextColour(hal::namedColour::white);
    newsletterLabel->setTextSize(hal::getScaledFontSize(*this, kNewsletterTextSize));
    addRules(*newsletterLabel, {{hal::RULE_ALIGN_PARENT_LEFT, 0.0f},
                                {hal::RULE_ALIGN_PARENT_RIGHT, 5.0f},
                                {hal::RULE_BELOW, 2.0f, confirmInput.get()},
                                {hal::RULE_RIGHT_OF, 0.5f, newsletterToggle.get()},
                                {hal::RULE_HEIGHT_OF_REFERENCE, 100.0f, confirmInput.get()},
                                {hal::RULE_SHIFT_DOWN_PERCENT, 1.0f}});
    addContentView(newsletterLabel);
    // Wrapping is not turned off for this long sentence, so it is laid out first: the rules give
    // it a width before automatic resizing is switched on.
    newsletterLabel->layout(true);
    newsletterLabel->setAutoResize(true);
}

// Both buttons report to this page, and buttonTapped tells them apart by pointer, so they must
// remain the objects stored here.
void TaviraAccountDetails::addButtons() {
    submitButton = new hal::Button();
    setupButton(submitButton, text("SignSubmitKey"), this, sharedImage(TAVIRA_IMAGE_MAIN_BUTTON), nullptr,
                hal::namedColour::white);
    submitButton->setTextColour(hal::namedColour::white);
    submitButton->setTextSize(hal::getScaledFontSize(*this, kSubmitCaptionSize));
    addRules(*submitButton, {{hal::RULE_ALIGN_PARENT_LEFT, 0.0f},
                             {hal::RULE_SHIFT_RIGHT_PERCENT, 5.0f},
                             {hal::RULE_ALIGN_PARENT_BOTTOM, 2.5f},
                             {hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, 20.0f}});

    backButton = new hal::Button();
    setupButton(backButton, "", this, sharedImage(TAVIRA_IMAGE_BACK_ARROW), nullptr, hal::namedColour::white);
    addRules(*backButton, {{hal::RULE_SHIFT_DOWN_PERCENT, 2.5f},
                           {hal::RULE_ALIGN_PARENT_RIGHT, 2.5f},
                           {hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, 15.0f}});
}

// Clears only what the user entered. The going-back flag and the submit button's look belong to
// the request and the cool-down and are left as they are.
void TaviraAccountDetails::reset() {
    nicknameInput->setText("");
    emailInput->setText("");
    passwordInput->setText("");
    confirmInput->setText("");
    newsletterToggle->setToggled(false);
}

// A back tap is silently ignored while an account request is outstanding, and a submit tap while
// sign-up is not allowed. The debug message is for a null or unknown button only.
void TaviraAccountDetails::buttonTapped(hal::Button* button) {
    if (button != nullptr && button == backButton.get()) {
        if (canGoBackFlag) {
            if (Tavira* flow = Tavira::instance()) {
                flow->showScreen(TAVIRA_SCREEN_ONLINE_POLICIES, false, this);
            }
        }
    } else if (button == nullptr || button != submitButton.get()) {
        hal::debugPrint("Unknown button pressed!");
    } else if (TaviraSignIn::isSignUpAllowed()) {
        submit();
    }
}

/// The page only refuses spaces in the address and passwords that differ; the service judges everything else.
bool TaviraAccountDetails::entriesPass() {
    // Stops at the first failure, so at most one alert appears. A space empties the address field,
    // while differing passwords are left in place. Empty entries pass: an empty address contains
    // no space, and two empty passwords are equal.
    if (emailInput->getEnteredText().find(' ') != std::string::npos) {
        emailInput->setText("");
        screens::showAlert("SignUpFailed", "InvalidEmailAddressEntered", nullptr);
        return false;
    }
    if (passwordInput->getEnteredText() != confirmInput->getEnteredText()) {
        screens::showAlert("SignUpFailed", "PasswordsDoNotMatch", nullptr);
        return false;
    }
    return true;
}

void TaviraAccountDetails::submit() {
    playNavigationSound();
    if (!entriesPass()) {
        return;
    }
    // Birth date and country were entered on an earlier page. If it is not there, the request
    // still goes out, with "//" and an empty country.
    TaviraSignUp* signUp = flowPage<TaviraSignUp>(TAVIRA_SCREEN_SIGN_UP);
    const std::string country = signUp != nullptr ? signUp->getCountryCode() : std::string();
    TaviraServices::instance().createAccount(emailInput->getEnteredText(), passwordInput->getEnteredText(),
                                             nicknameInput->getEnteredText(), dateOfBirth(signUp), country,
                                             newsletterToggle->isToggled() ? 1 : 0, this);
    // After the call: a refusal answers at once, and the creation that caused it is still outstanding.
    canGoBackFlag = false;
    // Reached only after a request was made, so entries refused by entriesPass do not start the
    // cool-down.
    if (TaviraSignIn* signIn = flowPage<TaviraSignIn>(TAVIRA_SCREEN_SIGN_IN)) {
        signIn->startSignUpCooldown();
    }
}

void TaviraAccountDetails::createAccountFailed(int32_t code) {
    // The entries stay, so the user can correct them and try again. The log shows the code in
    // decimal and in hexadecimal: -1 appears as "-1 (ffffffff)". The alert has no delegate, so
    // closing it leaves this page open.
    canGoBackFlag = true;
    hal::debugPrint("Sign up failed! Message: %d (%x)", code, static_cast<uint32_t>(code));
    screens::showAlert("FailedCreatingAccountKey", TaviraHandler::errorCodeToKey(code), nullptr);
}

void TaviraAccountDetails::createAccountSucceeded() {
    canGoBackFlag = true;
    // Passing this page as the delegate makes alertBoxClosed finish the sign-up. The fields must
    // keep their text until then, because the login is read from them.
    screens::showAlert("SignUpSuccessful", "SignInToUseApp", this);
}

/// The new login goes to the sign-in page, and the whole sign-up path starts empty next time.
void TaviraAccountDetails::alertBoxClosed(int32_t) {
    // Must come before reset, which would leave only empty strings to hand over.
    if (TaviraSignIn* signIn = flowPage<TaviraSignIn>(TAVIRA_SCREEN_SIGN_IN)) {
        signIn->setCredentials(emailInput->getEnteredText(), passwordInput->getEnteredText());
    }
    reset();
    if (TaviraOnlinePolicies* policies = flowPage<TaviraOnlinePolicies>(TAVIRA_SCREEN_ONLINE_POLICIES)) {
        policies->reset();
    }
    if (TaviraSignUp* signUp = flowPage<TaviraSignUp>(TAVIRA_SCREEN_SIGN_UP)) {
        signUp->reset();
    }
    if (Tavira* flow = Tavira::instance()) {
        flow->showScreen(TAVIRA_SCREEN_SIGN_IN, false, flow);
    }
}

void TaviraAccountDetails::toggled(const SmartPointer<hal::ToggleButton>&) {
    playNavigationSound();
}

// Frees the flow for further transitions before emptying the form. Every transition reported to
// this page clears the entries, including one that follows an unfinished form.
void TaviraAccountDetails::transitionFinished(hal::ITransition*) {
    if (Tavira* flow = Tavira::instance()) {
        flow->setTransitionBusy(false);
    }
    reset();
}
