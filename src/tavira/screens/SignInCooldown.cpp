// The two 30 s cool-downs of the sign-in page. They belong to the run, not to a page: a page built while one runs
// takes over its countdown, and the flow advances them while another account page is shown.
#include "tavira/screens/SignIn.h"

#include "tavira/hal/common/Localisation.h"
#include "tavira/screens/AccountDetails.h"

#include <cinttypes>
#include <cstdio>

namespace {

constexpr float kDimmedAlpha = 0.5f;

bool signInAllowed = true;
bool signUpAllowed = true;
hal::Timer signInCooldownTimer;
hal::Timer signUpCooldownTimer;

/// Sets the target and runs the timer for this page.
void startCooldown(hal::Timer& timer, bool& allowed, hal::Timer::TimerDelegate* page) {
    if (!allowed) {
        return;
    }
    allowed = false;
    timer.delegate = page;
    timer.targetSeconds = TaviraSignIn::kCooldownSeconds;
    timer.start();
}

std::string remainingSecondsText(const hal::Timer& timer) {
    char caption[24];
    std::snprintf(caption, sizeof caption, "%" PRId64, timer.getRemainingSeconds());
    return caption;
}

} // namespace

void TaviraSignIn::takeOverCooldowns() {
    for (hal::Timer* timer : {&signInCooldownTimer, &signUpCooldownTimer}) {
        if (timer->isRunning()) {
            timer->delegate = this;
        }
    }
}

void TaviraSignIn::letGoOfCooldowns() {
    for (hal::Timer* timer : {&signInCooldownTimer, &signUpCooldownTimer}) {
        if (timer->delegate == this) {
            timer->delegate = nullptr;
        }
    }
}

void TaviraSignIn::update(float dt) {
    updateSignInTimer(dt);
    updateSignUpTimer(dt);
}

void TaviraSignIn::updateSignInTimer(float dt) {
    if (signInCooldownTimer.isRunning()) {
        signInCooldownTimer.update(dt);
    }
}

void TaviraSignIn::updateSignUpTimer(float dt) {
    if (signUpCooldownTimer.isRunning()) {
        signUpCooldownTimer.update(dt);
    }
}

bool TaviraSignIn::isSignInTimerRunning() {
    return signInCooldownTimer.isRunning();
}

bool TaviraSignIn::isSignUpTimerRunning() {
    return signUpCooldownTimer.isRunning();
}

bool TaviraSignIn::isSignInAllowed() {
    return signInAllowed;
}

bool TaviraSignIn::isSignUpAllowed() {
    return signUpAllowed;
}

void TaviraSignIn::startSignInCooldown() {
    startCooldown(signInCooldownTimer, signInAllowed, this);
}

void TaviraSignIn::startSignUpCooldown() {
    signUpButton->setAlpha(kDimmedAlpha);
    TaviraAccountDetails::setSubmitEnabled(false);
    startCooldown(signUpCooldownTimer, signUpAllowed, this);
}

void TaviraSignIn::timerProgress(hal::Timer& timer) {
    if (&timer == &signInCooldownTimer) {
        signInButton->setText(remainingSecondsText(timer));
    } else if (&timer == &signUpCooldownTimer) {
        const std::string caption = remainingSecondsText(timer);
        signUpButton->setText(caption);
        TaviraAccountDetails::setSubmitCaption(caption);
    }
}

void TaviraSignIn::timerFinished(hal::Timer& timer) {
    if (&timer == &signInCooldownTimer) {
        timer.reset();
        signInButton->setAlpha(1.0f);
        signInButton->setText(hal::Localisation::getStringForKey("SignInSignInButtonKey"));
        signInAllowed = true;
    } else if (&timer == &signUpCooldownTimer) {
        timer.reset();
        TaviraAccountDetails::setSubmitCaption(hal::Localisation::getStringForKey("SignSubmitKey"));
        TaviraAccountDetails::setSubmitEnabled(true);
        signUpButton->setAlpha(1.0f);
        signUpButton->setText(hal::Localisation::getStringForKey("SignInSignOutButtonKey"));
        signUpAllowed = true;
    }
}
