// The first account page: sign in with an e-mail address or nickname and a password, or go on to sign up, reset a
// forgotten password, or skip the service and play. It also owns the 30 s cool-downs of signing in and signing up.
#pragma once

#include "tavira/TaviraDelegate.h"
#include "tavira/TaviraServices.h"
#include "tavira/hal/common/AlertBox.h"
#include "tavira/hal/common/Button.h"
#include "tavira/hal/common/Timer.h"
#include "tavira/hal/common/ToggleButton.h"
#include "tavira/hal/common/Transition.h"
#include "tavira/screens/TaviraScreen.h"

#include <string>
#include <vector>

namespace hal {
class Image;
class ImageView;
class Label;
class PasswordInput;
class TextInput;
} // namespace hal

class TaviraSignIn : public TaviraScreen,
                     public hal::Button::ButtonTappedDelegate,
                     public hal::ToggleButton::ToggledDelegate,
                     public TvReloadCloudConfigDelegate,
                     public TvGetCountriesDelegate,
                     public hal::TransitionDelegate,
                     public hal::AlertBox::AlertBoxDelegate,
                     public TaviraDelegate,
                     public hal::Timer::TimerDelegate {
public:
    /// Seconds of each cool-down.
    static constexpr float kCooldownSeconds = 30.0f;

    /// Fills the fields from the secure store and takes over the cool-downs that are running.
    TaviraSignIn();
    ~TaviraSignIn() override;

    /// Advances the running cool-downs.
    void update(float dt) override;
    void buttonTapped(hal::Button* button) override;
    void buttonMoved(hal::Button*) override {}
    void toggled(const hal::SmartPointer<hal::ToggleButton>& toggle) override;
    void transitionFinished(hal::ITransition* transition) override;
    void cloudConfigReloaded(int32_t code) override;
    void countriesFailed(int32_t code) override;
    void countriesReceived(const std::vector<std::string>& codes, const std::vector<std::string>& names) override;
    std::string getLanguage() override;
    void alertBoxClosed(int32_t result) override;
    void signedIn() override {}
    /// Only lets go of the tapped button.
    void signInFailed() override;
    void startMainGame() override {}
    void startGui(std::string_view) override {}
    bool isGuiActive() const override { return false; }
    void timerProgress(hal::Timer& timer) override;
    void timerFinished(hal::Timer& timer) override;

    /// Whether both stored texts are there and the toggle is on; with signInNow also signs in, unless a cool-down
    /// runs, in which case it answers false.
    bool autoSignIn(bool signInNow);
    /// Checks the two fields and asks the service.
    void signIn();
    void setCredentials(const std::string& identifier, const std::string& password);
    static bool isSignUpAllowed();
    /// The sign-up cool-down, shared with the account-details page's submit button.
    void startSignUpCooldown();
    static void updateSignInTimer(float dt);
    static void updateSignUpTimer(float dt);
    static bool isSignInTimerRunning();
    static bool isSignUpTimerRunning();
    static bool isSignInAllowed();

    const hal::SmartPointer<hal::Button>& getSkipButton() const { return skipButton; }
    const hal::SmartPointer<hal::Button>& getSignInButton() const { return signInButton; }
    const hal::SmartPointer<hal::Button>& getSignUpButton() const { return signUpButton; }
    const hal::SmartPointer<hal::Button>& getForgotPasswordButton() const { return forgotPasswordButton; }
    const hal::SmartPointer<hal::TextInput>& getEmailInput() const { return emailInput; }
    const hal::SmartPointer<hal::PasswordInput>& getPasswordInput() const { return passwordInput; }
    const hal::SmartPointer<hal::ToggleButton>& getRememberToggle() const { return rememberToggle; }
    const hal::SmartPointer<hal::Label>& getHeadlineLabel() const { return headlineLabel; }

private:
    // Building.
    void buildHeadline();
    void buildDescriptions();
    void buildFields();
    void buildToggle();
    void buildButtons();
    hal::SmartPointer<hal::Label> addText(const char* key, float designSize, const hal::Colour& colour);
    /// A page built while a cool-down runs shows its countdown.
    void takeOverCooldowns();
    /// The cool-downs run on without this page.
    void letGoOfCooldowns();
    void reportLostConnection();

    // Taps.
    void tapSignIn(hal::Button* button);
    void tapSignUp(hal::Button* button);
    void tapSkip();
    void tapForgotPassword(hal::Button* button);
    void keepTappedButton(hal::Button* button);
    void releaseTappedButton();
    bool countryListReady();
    void carryOutRememberedTap();
    void startSignInCooldown();
    void requestSignIn();

    hal::SmartPointer<hal::Button> skipButton;
    hal::SmartPointer<hal::Button> signInButton;
    hal::SmartPointer<hal::Button> signUpButton;
    hal::SmartPointer<hal::Button> forgotPasswordButton;
    hal::SmartPointer<hal::Button> lastTappedButton; ///< The tap being handled; let go when it is over.
    hal::SmartPointer<hal::TextInput> emailInput;
    hal::SmartPointer<hal::PasswordInput> passwordInput;
    hal::SmartPointer<hal::ToggleButton> rememberToggle;
    hal::SmartPointer<hal::ImageView> logoView;
    hal::SmartPointer<hal::Image> fieldImage;
    hal::SmartPointer<hal::Image> toggleOnImage;
    hal::SmartPointer<hal::Image> toggleOffImage;
    hal::SmartPointer<hal::Label> headlineLabel;
    hal::SmartPointer<hal::Label> firstDescriptionLabel;
    hal::SmartPointer<hal::Label> secondDescriptionLabel;
    hal::SmartPointer<hal::Label> identifierLabel;
    hal::SmartPointer<hal::Label> passwordLabel;
    hal::SmartPointer<hal::Label> autoSignInLabel;
};
