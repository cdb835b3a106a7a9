// Building the sign-in page from its rule tables.
#include "tavira/screens/SignIn.h"

#include "tavira/Tavira.h"
#include "tavira/hal/common/AlertBox.h"
#include "tavira/hal/common/HalMain.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/Label.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/hal/common/SecureData.h"
#include "tavira/hal/common/TextInput.h"
#include "tavira/screens/ScreenLayout.h"

using hal::SmartPointer;
using screens::addRules;

namespace {

// Design points.
constexpr float kHeadlineSize = 30.0f;
constexpr float kDescriptionSize = 26.0f;
constexpr float kFieldSize = 30.0f;
constexpr float kButtonSize = 30.0f;
constexpr float kDimmedAlpha = 0.5f;
constexpr int32_t kAlignRight = 2;

const std::string& text(const char* key) {
    return hal::Localisation::getStringForKey(key);
}

SmartPointer<hal::Image> sharedImage(TaviraSharedImage position) {
    Tavira* flow = Tavira::instance();
    return flow != nullptr ? flow->getSharedImage(position) : SmartPointer<hal::Image>();
}

} // namespace

TaviraSignIn::TaviraSignIn() : TaviraScreen(false, 0) {
    logoView = screens::addLogo(*this);
    buildHeadline();
    buildDescriptions();
    buildFields();
    buildToggle();
    buildButtons();
    // The phone lays a page out as its view controller shows it; the desktop's views draw where the page last laid
    // them, so the page is laid out whole once it is built.
    layout(true);
    if (!isSignInAllowed()) {
        signInButton->setAlpha(kDimmedAlpha);
    }
    takeOverCooldowns();
    reportLostConnection();
}

TaviraSignIn::~TaviraSignIn() {
    TaviraServices::instance().cancelGetCountries(this);
    letGoOfCooldowns();
    withdraw(this);
}

SmartPointer<hal::Label> TaviraSignIn::addText(const char* key, float designSize, const hal::Colour& colour) {
    SmartPointer<hal::Label> label(new hal::Label());
    label->setText(text(key));
    label->setTextColour(colour);
    label->setTextSize(hal::getScaledFontSize(*this, designSize));
    addContentView(label);
    return label;
}

void TaviraSignIn::buildHeadline() {
    headlineLabel = addText("SignInSubTitle1Key", kHeadlineSize, screens::kOrange);
    addRules(*headlineLabel, {{hal::RULE_ALIGN_PARENT_LEFT, 5.0f},
                              {hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, 40.0f},
                              {hal::RULE_BELOW, 0.0f, logoView.get()},
                              {hal::RULE_SHIFT_DOWN_PERCENT, 4.0f}});
    headlineLabel->setAutoResize(true);
    // Shrunk from its own size, so that the first step never makes it larger.
    screens::shrinkToFit(*headlineLabel, hal::getScaledFontSize(*this, kHeadlineSize));
}

void TaviraSignIn::buildDescriptions() {
    firstDescriptionLabel = addText("SignInDescription2Key", kDescriptionSize, hal::namedColour::white);
    firstDescriptionLabel->setSize(getSize(), false);
    addRules(*firstDescriptionLabel, {{hal::RULE_ALIGN_PARENT_LEFT, 5.0f},
                                      {hal::RULE_BELOW, 0.0f, headlineLabel.get()},
                                      {hal::RULE_WIDTH_OF_PARENT, 90.0f},
                                      {hal::RULE_SHIFT_DOWN_PERCENT, 1.0f}});
    firstDescriptionLabel->layout(true);
    firstDescriptionLabel->setAutoResize(true);

    secondDescriptionLabel = addText("SignInDescriptionKey", kDescriptionSize, hal::namedColour::white);
    secondDescriptionLabel->setSize(getSize(), false);
    addRules(*secondDescriptionLabel, {{hal::RULE_ALIGN_PARENT_LEFT, 5.0f},
                                       {hal::RULE_WIDTH_OF_PARENT, 90.0f},
                                       {hal::RULE_BELOW, 0.0f, firstDescriptionLabel.get()},
                                       {hal::RULE_SHIFT_DOWN_PERCENT, 2.0f}});
    secondDescriptionLabel->layout(true);
    secondDescriptionLabel->setAutoResize(true);
}

void TaviraSignIn::buildFields() {
    fieldImage = screens::catalogueImage(screens::CATALOGUE_TEXT_FIELD);
    const hal::Size fieldSize =
        fieldImage ? hal::scaleSize(fieldImage->getSize(), hal::SCALE_SCREEN_HEIGHT_OVER_CANVAS) : hal::Size();
    const float fieldTextSize = hal::getScaledFontSize(*this, kFieldSize);

    identifierLabel = addText("SignInEmailNicknameKey", kFieldSize, hal::namedColour::white);
    addRules(*identifierLabel, {{hal::RULE_ALIGN_PARENT_LEFT, 5.0f},
                                {hal::RULE_BELOW, 0.0f, secondDescriptionLabel.get()},
                                {hal::RULE_WIDTH_OF_PARENT, 40.0f},
                                {hal::RULE_SHIFT_DOWN_PERCENT, 4.0f}});
    identifierLabel->setAutoResize(true);

    emailInput = new hal::TextInput();
    emailInput->setWatermarkText(text("EnterEmailNicknameKey"));
    emailInput->setText(hal::SecureData::getString("email"));
    emailInput->setTextSize(fieldTextSize);
    emailInput->setSize(fieldSize, false);
    addRules(*emailInput, {{hal::RULE_ALIGN_PARENT_LEFT, 5.0f},
                           {hal::RULE_WIDTH_OF_PARENT, 40.0f},
                           {hal::RULE_BELOW, 0.0f, identifierLabel.get()},
                           {hal::RULE_SHIFT_DOWN_PERCENT, 0.2f}});
    if (fieldImage) {
        emailInput->setBackgroundImage(fieldImage);
    }
    addContentView(emailInput);
    emailInput->layout(true);

    passwordLabel = addText("SignInPasswordKey", kFieldSize, hal::namedColour::white);
    addRules(*passwordLabel, {{hal::RULE_BELOW, 0.0f, secondDescriptionLabel.get()},
                              {hal::RULE_SHIFT_DOWN_PERCENT, 4.0f},
                              {hal::RULE_ALIGN_PARENT_RIGHT, 5.0f},
                              {hal::RULE_WIDTH_OF_PARENT, 40.0f}});
    passwordLabel->setAutoResize(true);
    passwordLabel->disallowWrapping();

    passwordInput = new hal::PasswordInput();
    passwordInput->setWatermarkText(text("EnterPasswordKey"));
    passwordInput->setText(hal::SecureData::getString("password"));
    passwordInput->setTextSize(fieldTextSize);
    passwordInput->setSize(fieldSize, false);
    addRules(*passwordInput, {{hal::RULE_ALIGN_PARENT_RIGHT, 5.0f},
                              {hal::RULE_BELOW, 0.0f, passwordLabel.get()},
                              {hal::RULE_SHIFT_DOWN_PERCENT, 0.2f},
                              {hal::RULE_WIDTH_OF_PARENT, 40.0f}});
    if (fieldImage) {
        passwordInput->setBackgroundImage(fieldImage);
    }
    addContentView(passwordInput);
    passwordInput->layout(true);
}

void TaviraSignIn::buildToggle() {
    toggleOffImage = screens::catalogueImage(screens::CATALOGUE_TOGGLE_OFF);
    toggleOnImage = screens::catalogueImage(screens::CATALOGUE_TOGGLE_ON);
    rememberToggle = new hal::ToggleButton();
    rememberToggle->setBackgroundImages(toggleOffImage, toggleOnImage, nullptr, toggleOnImage);
    rememberToggle->setToggled(hal::SecureData::getBool("rememberDetails"));
    addRules(*rememberToggle, {{hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, 5.0f},
                               {hal::RULE_BELOW, 0.0f, passwordInput.get()},
                               {hal::RULE_SHIFT_DOWN_PERCENT, 0.0f},
                               {hal::RULE_SHIFT_RIGHT_PERCENT, 3.0f}});
    rememberToggle->toggledDelegate = this;
    addContentView(rememberToggle);

    autoSignInLabel = addText("AutoSignInKey", kDescriptionSize, hal::namedColour::white);
    addRules(*autoSignInLabel,
             {{hal::RULE_RIGHT_OF_CENTRED, 2.7f, rememberToggle.get()}, {hal::RULE_SHIFT_RIGHT_PERCENT, 0.5f}});
    autoSignInLabel->disallowWrapping();
    autoSignInLabel->setAutoResize(true);
}

void TaviraSignIn::buildButtons() {
    const float captionSize = hal::getScaledFontSize(*this, kButtonSize);

    // A plain text that taps like a button; it has no pictures.
    forgotPasswordButton = new hal::Button();
    forgotPasswordButton->setText(text("SignInForgotPasswordKey"));
    forgotPasswordButton->setTextColour(hal::namedColour::white);
    forgotPasswordButton->setTextSize(hal::getScaledFontSize(*this, kDescriptionSize));
    forgotPasswordButton->setSize(getSize(), false);
    addRules(*forgotPasswordButton, {{hal::RULE_CENTRE_ON, 0.0f, autoSignInLabel.get()},
                                     {hal::RULE_ALIGN_PARENT_RIGHT, 5.0f},
                                     {hal::RULE_WIDTH_OF_PARENT, 50.0f}});
    forgotPasswordButton->setContentAlignment(kAlignRight);
    forgotPasswordButton->resizeFontToFit(true);
    forgotPasswordButton->tapDelegate = this;
    addContentView(forgotPasswordButton);
    forgotPasswordButton->setAutoResize(true);

    signInButton = new hal::Button();
    setupButton(signInButton, text("SignInSignInButtonKey"), this, sharedImage(TAVIRA_IMAGE_MAIN_BUTTON), nullptr,
                hal::namedColour::white);
    signInButton->setTextSize(captionSize);
    addRules(*signInButton, {{hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, 20.0f},
                             {hal::RULE_ALIGN_PARENT_LEFT, 0.0f},
                             {hal::RULE_BELOW, 0.0f, forgotPasswordButton.get()},
                             {hal::RULE_SHIFT_DOWN_PERCENT, 5.0f},
                             {hal::RULE_SHIFT_RIGHT_PERCENT, 5.0f}});

    signUpButton = new hal::Button();
    setupButton(signUpButton, text("SignInSignOutButtonKey"), this, sharedImage(TAVIRA_IMAGE_SIGN_UP_BUTTON), nullptr,
                hal::namedColour::white);
    signUpButton->setTextSize(captionSize);
    addRules(*signUpButton, {{hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, 20.0f},
                             {hal::RULE_BELOW, 0.0f, forgotPasswordButton.get()},
                             {hal::RULE_RIGHT_OF, 5.0f, signInButton.get()},
                             {hal::RULE_SHIFT_DOWN_PERCENT, 5.0f}});

    skipButton = new hal::Button();
    setupButton(skipButton, text("SkipThisKey"), this, sharedImage(TAVIRA_IMAGE_SKIP_BUTTON), nullptr,
                hal::namedColour::white);
    skipButton->setTextSize(captionSize);
    addRules(*skipButton, {{hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, 20.0f},
                           {hal::RULE_ALIGN_PARENT_RIGHT, 0.0f},
                           {hal::RULE_BELOW, 0.0f, forgotPasswordButton.get()},
                           {hal::RULE_SHIFT_DOWN_PERCENT, 5.0f},
                           {hal::RULE_SHIFT_LEFT_PERCENT, 5.0f}});
}

void TaviraSignIn::reportLostConnection() {
    if (hal::Main::isInGame()) {
        screens::showAlert("ConnectionFailure", "WIFIDown", this);
        hal::Main::setInGame(false);
    }
}

void TaviraSignIn::setCredentials(const std::string& identifier, const std::string& password) {
    emailInput->setText(identifier);
    passwordInput->setText(password);
}
