/*
 * Builds the page that holds the player back until two documents have been read, both at sign-up
 * and when changed documents must be accepted again. Its state is privacyAccepted and tosAccepted:
 * a document button opens the policy page, whose closeDocument writes the matching flag and calls
 * refresh, and refresh redraws both ticks and creates or removes the agree button with its label.
 * updateMode decides where the back and agree buttons lead. Where this page hands itself to
 * showScreen, transitionFinished runs refresh again once the slide ends.
 */
#include "tavira/screens/OnlinePolicies.h"

#include "tavira/Tavira.h"
#include "tavira/TaviraHandler.h"
#include "tavira/TaviraServices.h"
#include "tavira/hal/common/Audio.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/Label.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/hal/common/ToggleButton.h"
#include "tavira/screens/ScreenLayout.h"
#include "tavira/screens/SignIn.h"
#include "tavira/tvbackend/SaveData.h"

using hal::SmartPointer;
using screens::addRules;

namespace {

// Design points.
constexpr float kSubtitleSize = 48.0f;
constexpr float kButtonCaptionSize = 22.0f;
constexpr float kAgreeTextSize = 20.0f;

const std::string& text(const char* key) {
    return hal::Localisation::getStringForKey(key);
}

void playNavigationSound() {
    hal::Audio::playSound("FRONT_END", "NAV_UP", 1.0f);
}

// Without a running flow the result is an empty pointer, so the caller can still build its button,
// just without a picture.
SmartPointer<hal::Image> sharedImage(TaviraSharedImage position) {
    Tavira* flow = Tavira::instance();
    return flow != nullptr ? flow->getSharedImage(position) : SmartPointer<hal::Image>();
}

void showScreen(TaviraScreenId id, bool forward, hal::TransitionDelegate* delegate) {
    if (Tavira* flow = Tavira::instance()) {
        flow->showScreen(id, forward, delegate);
    }
}

} // namespace

// The order matters. addTick needs both toggle images and the finished document button it is
// placed on, and each document button hangs under the view made before it: the subtitle, then
// privacy, then terms. The layout comes last, over the complete page.
TaviraOnlinePolicies::TaviraOnlinePolicies() : TaviraScreen(true, 0) {
    toggleOnImage = screens::catalogueImage(screens::CATALOGUE_TOGGLE_ON);
    toggleOffImage = screens::catalogueImage(screens::CATALOGUE_TOGGLE_OFF);
    logoView = screens::addLogo(*this);
    addSubtitle();
    privacyButton = addDocumentButton("PrivacySubTitleKey", subtitleLabel.get(), 5.0f);
    tosButton = addDocumentButton("PoliciesTOSKey", privacyButton.get(), 3.0f);
    privacyToggle = addTick(*privacyButton);
    tosToggle = addTick(*tosButton);
    addBackButton();
    layout(true);
}

TaviraOnlinePolicies::~TaviraOnlinePolicies() {
    withdraw(this);
}

void TaviraOnlinePolicies::addSubtitle() {
    subtitleLabel = new hal::Label();
    setupLabel(subtitleLabel, text("PoliciesSubTitleKey"), TAVIRA_TEXT_LARGE, hal::namedColour::white);
    addRules(*subtitleLabel, {{hal::RULE_ALIGN_PARENT_LEFT, 0.0f},
                              {hal::RULE_SHIFT_RIGHT_PERCENT, 5.0f},
                              {hal::RULE_SHIFT_DOWN_PERCENT, 31.5f}});
    // Used twice on purpose: as the text size now, and as the full size from which shrinkToFit
    // scales down. The two have to match, or the first step would jump.
    const float size = hal::getScaledFontSize(*this, kSubtitleSize);
    subtitleLabel->setTextSize(size);
    subtitleLabel->setTextColour(screens::kOrange);
    // Kept on one line, a long translation pushes the right edge outwards, and that edge is what
    // shrinkToFit tests.
    subtitleLabel->disallowWrapping();
    subtitleLabel->setAutoResize(true);
    screens::shrinkToFit(*subtitleLabel, size);
}

/// A button nine tenths of the page wide, under the view given.
SmartPointer<hal::Button> TaviraOnlinePolicies::addDocumentButton(const char* captionKey, hal::View* below, float gap) {
    // The page passes itself along as the receiver of taps, so they arrive in buttonTapped, which
    // tells the buttons apart by address.
    SmartPointer<hal::Button> button(new hal::Button());
    setupButton(button, text(captionKey), this, screens::catalogueImage(screens::CATALOGUE_DOCUMENT_BUTTON), nullptr,
                hal::namedColour::white);
    addRules(*button, {{hal::RULE_ALIGN_PARENT_LEFT, 5.0f},
                       {hal::RULE_ALIGN_PARENT_RIGHT, 5.0f},
                       {hal::RULE_WIDTH_OF_PARENT, 90.0f},
                       {hal::RULE_BELOW, gap, below},
                       {hal::RULE_SHIFT_DOWN_PERCENT, 0.0f}});
    button->setTextSize(hal::getScaledFontSize(*this, kButtonCaptionSize));
    return button;
}

/// The tick only shows the state: taps go through it to the document button beneath.
SmartPointer<hal::ToggleButton> TaviraOnlinePolicies::addTick(hal::Button& documentButton) {
    SmartPointer<hal::ToggleButton> tick(new hal::ToggleButton());
    tick->setBackgroundImages(toggleOffImage, toggleOnImage, nullptr, nullptr);
    tick->setUserInteractionEnabled(false);
    // These rules count against the document button, the tick's parent, and not against the page:
    // four fifths of the button's height, near its left end.
    addRules(*tick, {{hal::RULE_HEIGHT_OF_PARENT_KEEP_ASPECT, 80.0f},
                     {hal::RULE_CENTRE_IN_PARENT, 0.0f},
                     {hal::RULE_ALIGN_PARENT_LEFT, 0.0f},
                     {hal::RULE_SHIFT_RIGHT_PERCENT, 0.75f}});
    documentButton.addSubview(tick);
    return tick;
}

void TaviraOnlinePolicies::addBackButton() {
    backButton = new hal::Button();
    setupButton(backButton, "", this, sharedImage(TAVIRA_IMAGE_BACK_ARROW), nullptr, hal::namedColour::white);
    addRules(*backButton, {{hal::RULE_SHIFT_DOWN_PERCENT, 2.5f},
                           {hal::RULE_ALIGN_PARENT_RIGHT, 2.5f},
                           {hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, 15.0f}});
}

// Repeated calls change nothing further, since the agree elements are built only when absent and
// removed only when present. With privacy accepted and terms not, bothAccepted is false: one tick
// shows, and an agree button left from before goes.
void TaviraOnlinePolicies::refresh() {
    showAcceptance(*privacyButton, *privacyToggle, privacyAccepted);
    showAcceptance(*tosButton, *tosToggle, tosAccepted);
    const bool bothAccepted = privacyAccepted && tosAccepted;
    if (bothAccepted && !agreeButton) {
        addAgreeElements();
    } else if (!bothAccepted && agreeButton) {
        removeAgreeElements();
    }
}

void TaviraOnlinePolicies::showAcceptance(hal::Button& button, hal::ToggleButton& tick, bool accepted) {
    button.setBackgroundImages(
        screens::catalogueImage(accepted ? screens::CATALOGUE_DOCUMENT_ACCEPTED : screens::CATALOGUE_DOCUMENT_BUTTON),
        nullptr);
    tick.setToggled(accepted);
}

void TaviraOnlinePolicies::addAgreeElements() {
    agreeButton = new hal::Button();
    setupButton(agreeButton, text("PoliciesAgreeKey"), this, sharedImage(TAVIRA_IMAGE_MAIN_BUTTON), nullptr,
                hal::namedColour::white);
    addRules(*agreeButton, {{hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, 20.0f},
                            {hal::RULE_ALIGN_PARENT_LEFT, 0.0f},
                            {hal::RULE_SHIFT_RIGHT_PERCENT, 5.0f},
                            {hal::RULE_BELOW, 4.0f, tosButton.get()},
                            {hal::RULE_SHIFT_DOWN_PERCENT, 0.0f}});
    agreeButton->setTextSize(hal::getScaledFontSize(*this, kButtonCaptionSize));

    // The label is placed to the right of agreeButton, so the button has to exist first.
    agreeLabel = new hal::Label();
    setupLabel(agreeLabel, text("PoliciesConfirmKey"), TAVIRA_TEXT_MEDIUM, hal::namedColour::white);
    addRules(*agreeLabel, {{hal::RULE_ALIGN_PARENT_LEFT, 0.0f},
                           {hal::RULE_ALIGN_PARENT_RIGHT, 5.0f},
                           {hal::RULE_BELOW, 6.0f, tosButton.get()},
                           {hal::RULE_RIGHT_OF, 2.0f, agreeButton.get()}});
    agreeLabel->setTextSize(hal::getScaledFontSize(*this, kAgreeTextSize));
    // This layout settles the width between the agree button and the right margin. getActualSize
    // then gives the height the text needs, and only that height is taken over; the width stays as
    // the rules made it.
    agreeLabel->layout(true);
    agreeLabel->setSize({agreeLabel->getSize().width, agreeLabel->getActualSize().height}, false);
}

// Both pointers must be set when this is called. The views leave the page before the pointers are
// dropped, and the empty agreeButton is what tells refresh and reset that there is nothing left to
// remove.
void TaviraOnlinePolicies::removeAgreeElements() {
    agreeButton->removeFromSuperview();
    agreeLabel->removeFromSuperview();
    agreeButton.reset();
    agreeLabel.reset();
}

// Comes to the same as refresh with both flags false, so the page is back to two plain buttons
// without waiting for a transition.
void TaviraOnlinePolicies::reset() {
    privacyAccepted = false;
    tosAccepted = false;
    showAcceptance(*privacyButton, *privacyToggle, false);
    showAcceptance(*tosButton, *tosToggle, false);
    if (agreeButton) {
        removeAgreeElements();
    }
}

void TaviraOnlinePolicies::buttonTapped(hal::Button* button) {
    HAL_ASSERT(button);
    HAL_ASSERT(privacyToggle);
    HAL_ASSERT(tosToggle);
    // Null has to be caught before the comparisons: agreeButton is empty until both documents are
    // accepted, so a null button would match it further down and count as agreement.
    if (button == nullptr) {
        hal::debugPrint("Unknown button pressed!");
    } else if (button == backButton.get()) {
        goBack();
    } else if (button == privacyButton.get()) {
        openDocument(POLICY_PRIVACY);
    } else if (button == tosButton.get()) {
        openDocument(POLICY_TERMS);
    } else if (button == agreeButton.get()) {
        agree();
    } else {
        hal::debugPrint("Unknown button pressed!");
    }
}

/// Signing up goes back to the date of birth and forgets what was read; a signed-in player who will not accept the
/// changed documents is signed out.
void TaviraOnlinePolicies::goBack() {
    Tavira* flow = Tavira::instance();
    if (flow != nullptr) {
        // The cast gives null when the sign-in page is absent or of another type, and the call is
        // then skipped.
        if (auto* signIn = dynamic_cast<TaviraSignIn*>(flow->getScreen(TAVIRA_SCREEN_SIGN_IN))) {
            signIn->signInFailed(); // lets go of the button whose tap led here
        }
    }
    if (updateMode) {
        // The mode ends with this visit; unless it is set again, the next one follows the sign-up
        // path.
        updateMode = false;
        showScreen(TAVIRA_SCREEN_SIGN_IN, false, this);
        taviraSignOut();
        return;
    }
    showScreen(TAVIRA_SCREEN_SIGN_UP, false, this);
    // Only the flags change here. The ticks and the agree elements follow when the slide ends and
    // transitionFinished calls refresh.
    privacyAccepted = false;
    tosAccepted = false;
}

/// Ignored while the page is sliding away or in.
void TaviraOnlinePolicies::openDocument(int kind) {
    Tavira* flow = Tavira::instance();
    if (flow == nullptr || flow->getCurrentScreenId() != TAVIRA_SCREEN_ONLINE_POLICIES) {
        return;
    }
    playNavigationSound();
    flow->showPolicy(kind);
    flow->showScreen(TAVIRA_SCREEN_POLICY, true, this);
}

/// The versions that the viewer stored go up to the cloud before the sign-in goes on.
void TaviraOnlinePolicies::agree() {
    playNavigationSound();
    Tavira* flow = Tavira::instance();
    if (!updateMode) {
        showScreen(TAVIRA_SCREEN_ACCOUNT_DETAILS, true, flow);
        return;
    }
    // Unlike the sign-up path, this one shows no next page itself. It puts up the loading grid
    // and, if nobody is signed in yet, asks for the linked status with the flow as the receiver.
    updateMode = false;
    TvSaveData::instance().scheduleUpload(false);
    if (flow != nullptr) {
        flow->showLoadingGrid(true);
    }
    if (!TaviraServices::instance().signedIn) {
        TaviraServices::instance().requestReloadLinkedStatus(flow);
    }
}

// The flow is the delegate of this slide, so transitionFinished below is not what ends it.
void TaviraOnlinePolicies::updateRequested() {
    if (Tavira* flow = Tavira::instance()) {
        flow->showScreen(TAVIRA_SCREEN_POLICY, true, flow);
        flow->relayoutPolicyScreen();
    }
}

// Also ends the slide towards the policy page, which openDocument starts with this page as
// delegate. The busy mark must be cleared here, because the policy page ignores taps on its close
// button while it is set.
void TaviraOnlinePolicies::transitionFinished(hal::ITransition*) {
    if (Tavira* flow = Tavira::instance()) {
        flow->setTransitionBusy(false);
    }
    refresh();
}
