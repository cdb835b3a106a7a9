// What the sign-in page does with its taps, its country results and the sign-in attempt.
#include "tavira/Tavira.h"
#include "tavira/TaviraHandler.h"
#include "tavira/hal/common/AlertBox.h"
#include "tavira/hal/common/Audio.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/hal/common/SecureData.h"
#include "tavira/hal/common/TextInput.h"
#include "tavira/screens/ScreenLayout.h"
#include "tavira/screens/SignIn.h"
#include "tavira/screens/SignUp.h"
#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/Http.h"
#include "tavira/tvbackend/SaveData.h"

namespace {

constexpr float kDimmedAlpha = 0.5f;

void playNavigationSound() {
    hal::Audio::playSound("FRONT_END", "NAV_UP", 1.0f);
}

TaviraSignUp* signUpScreen() {
    Tavira* flow = Tavira::instance();
    return flow != nullptr ? dynamic_cast<TaviraSignUp*>(flow->getScreen(TAVIRA_SCREEN_SIGN_UP)) : nullptr;
}

void showLoadingOverlay(bool show) {
    if (Tavira* flow = Tavira::instance()) {
        flow->showLoadingGrid(show);
    }
}

/// The message of an attempt with a field left empty; spaces count as content.
const char* emptyFieldsMessage(bool noIdentifier, bool noPassword) {
    if (noIdentifier && noPassword) {
        return "NoEmailOrPasswordEnteredKey";
    }
    return noIdentifier ? "NoEmailEnteredKey" : "NoPasswordEnteredKey";
}

} // namespace

void TaviraSignIn::buttonTapped(hal::Button* button) {
    if (hal::AlertBox::instance()->isShowing()) {
        return;
    }
    if (button != nullptr && button == signInButton.get()) {
        tapSignIn(button);
    } else if (button != nullptr && button == signUpButton.get()) {
        tapSignUp(button);
    } else if (button != nullptr && button == skipButton.get()) {
        tapSkip();
    } else if (button != nullptr && button == forgotPasswordButton.get()) {
        tapForgotPassword(button);
    } else {
        hal::debugPrint("Unknown button pressed!");
    }
}

void TaviraSignIn::tapSignIn(hal::Button* button) {
    if (!isSignInAllowed()) {
        return;
    }
    keepTappedButton(button);
    playNavigationSound();
    if (!countryListReady()) {
        return;
    }
    hal::SecureData::setString("email", emailInput->getEnteredText().c_str());
    hal::SecureData::setString("password", passwordInput->getEnteredText().c_str());
    hal::SecureData::save();
    if (Tavira* flow = Tavira::instance()) {
        flow->setTransitionFinished(true);
    }
    signIn();
}

void TaviraSignIn::tapSignUp(hal::Button* button) {
    keepTappedButton(button);
    playNavigationSound();
    if (!countryListReady()) {
        return;
    }
    if (Tavira* flow = Tavira::instance()) {
        flow->showScreen(TAVIRA_SCREEN_SIGN_UP, true, this);
    }
}

void TaviraSignIn::tapSkip() {
    if (Tavira* flow = Tavira::instance()) {
        flow->startMainGame();
    }
    playNavigationSound();
}

void TaviraSignIn::tapForgotPassword(hal::Button* button) {
    if (Tavira* flow = Tavira::instance()) {
        flow->showScreen(TAVIRA_SCREEN_FORGOTTEN_PASSWORD, true, this);
    }
    playNavigationSound();
    keepTappedButton(button);
}

void TaviraSignIn::keepTappedButton(hal::Button* button) {
    lastTappedButton = button;
}

void TaviraSignIn::releaseTappedButton() {
    lastTappedButton.reset();
}

/// Sign-in and sign-up both need the sign-up page's country list. Without it the tap is kept and this page asks for
/// the list; the tap is carried out when the list comes in.
bool TaviraSignIn::countryListReady() {
    TaviraSignUp* signUp = signUpScreen();
    if (signUp == nullptr || signUp->countriesLoaded) {
        return true;
    }
    signUp->countriesRetried = false;
    TaviraServices::instance().getCountries(this);
    return false;
}

void TaviraSignIn::carryOutRememberedTap() {
    // The tap may keep the button again; hold it for the call.
    const hal::SmartPointer<hal::Button> tapped = lastTappedButton;
    buttonTapped(tapped.get());
    releaseTappedButton();
    playNavigationSound();
}

void TaviraSignIn::countriesReceived(const std::vector<std::string>& codes, const std::vector<std::string>& names) {
    if (TaviraSignUp* signUp = signUpScreen()) {
        signUp->countriesReceived(codes, names);
    }
    carryOutRememberedTap();
}

void TaviraSignIn::countriesFailed(int32_t) {
    TaviraSignUp* signUp = signUpScreen();
    if (signUp != nullptr && !signUp->countriesRetried) {
        signUp->countriesRetried = true;
        TaviraServices::instance().getCountries(this);
        return;
    }
    // The remembered tap waits for the alert to close and is then dropped.
    screens::showAlert("FailedToGetCountriesTitle", "FailedToGetCountriesDescription", this);
}

std::string TaviraSignIn::getLanguage() {
    TaviraSignUp* signUp = signUpScreen();
    return signUp != nullptr ? signUp->getLanguage() : "en";
}

void TaviraSignIn::signIn() {
    const std::string& identifier = emailInput->getEnteredText();
    const std::string& password = passwordInput->getEnteredText();
    if (identifier.empty() || password.empty()) {
        screens::showAlert("SignInFailed", emptyFieldsMessage(identifier.empty(), password.empty()), this);
        return;
    }
    signInButton->setAlpha(kDimmedAlpha);
    startSignInCooldown();
    if (!tvIsNetworkReachable()) {
        cloudConfigReloaded(TaviraServices::kConnectionFailureCode);
        return;
    }
    TvSaveData::instance().setDelegate(&TaviraHandler::instance());
    showLoadingOverlay(true);
    // Clears the mark of an account that was signed in elsewhere.
    accountTakeKicked();
    requestSignIn();
}

void TaviraSignIn::requestSignIn() {
    Tavira* flow = Tavira::instance();
    TaviraServices::instance().signIn(emailInput->getEnteredText(), passwordInput->getEnteredText(), flow);
}

void TaviraSignIn::cloudConfigReloaded(int32_t code) {
    if (code == 0) {
        signInButton->setAlpha(kDimmedAlpha);
        startSignInCooldown();
        requestSignIn();
        return;
    }
    if (!tvIsNetworkReachable()) {
        screens::showAlert("SignInFailed", "WIFIDown", this);
    } else {
        screens::showAlert("SignInFailed", TaviraHandler::errorCodeToKey(code), this);
        signInButton->setAlpha(kDimmedAlpha);
        startSignInCooldown();
    }
    showLoadingOverlay(false);
}

bool TaviraSignIn::autoSignIn(bool signInNow) {
    const bool applies = !emailInput->getEnteredText().empty() && !passwordInput->getEnteredText().empty() &&
                         rememberToggle->isToggled();
    if (!applies || !signInNow) {
        return applies;
    }
    if (!isSignInAllowed()) {
        return false;
    }
    signIn();
    return true;
}

void TaviraSignIn::toggled(const hal::SmartPointer<hal::ToggleButton>& toggle) {
    if (toggle != rememberToggle) {
        return;
    }
    playNavigationSound();
    hal::SecureData::setBool("rememberDetails", rememberToggle->isToggled());
    hal::SecureData::save();
}

void TaviraSignIn::transitionFinished(hal::ITransition*) {
    if (Tavira* flow = Tavira::instance()) {
        flow->setTransitionBusy(false);
    }
    releaseTappedButton();
}

void TaviraSignIn::alertBoxClosed(int32_t) {
    releaseTappedButton();
}

void TaviraSignIn::signInFailed() {
    releaseTappedButton();
}
