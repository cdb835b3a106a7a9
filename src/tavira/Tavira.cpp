/*
 * Runs the account screens as one page. Loading the page builds a table of screens, shows sign-in
 * and tries an automatic sign-in; later switches go through setCurrentScreen, which slides the new
 * screen in and refuses another switch until transitionFinished clears transitionBusy. The
 * destructor and the back key work on the same table and currentScreen. Replies from the service
 * come in through the delegate interfaces and may move the page to another screen, while the host
 * is told when to start the game or bring the account screens back.
 */
#include "tavira/Tavira.h"

#include "tavira/TaviraDelegate.h"
#include "tavira/TaviraHandler.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/HalMain.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/hal/common/ResourceManager.h"
#include "tavira/hal/common/UserFiles.h"
#include "tavira/screens/AccountDetails.h"
#include "tavira/screens/ForgottenPassword.h"
#include "tavira/screens/OnlinePolicies.h"
#include "tavira/screens/PolicyScreen.h"
#include "tavira/screens/SignIn.h"
#include "tavira/screens/SignUp.h"
#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/SaveData.h"

namespace {

// Set by onScreenLoaded, not by the constructor, so a page that has been created but not loaded
// cannot be found through instance().
Tavira* gInstance = nullptr;

constexpr const char* kScreenName = "TaviraPage";
constexpr const char* kSplashName = "Assets/Pomix/Images/VorlanIntro.png";

/// The account catalogue's resource file, and the picture of each shared position (-1: none is loaded).
constexpr int32_t kCatalogueResource = 35;
// Indexed by TaviraSharedImage, so the order must follow that enum: position 4, the main button,
// takes image 23 of the resource.
constexpr int32_t kSharedImageIndices[TAVIRA_IMAGE_COUNT] = {24, 26, -1, 6, 23, 14, 30, 12, 18};

/// The flow screen reveals itself this long after it starts showing.
constexpr int kTransitionInKind = 0;
constexpr float kTransitionInSeconds = 0.5f;

// The caller stops short of TAVIRA_SCREEN_EMPTY, so the default case is reached only when an id is
// added to the enum without a case here.
hal::SmartPointer<TaviraScreen> makeScreen(int id) {
    switch (id) {
    case TAVIRA_SCREEN_SIGN_IN:
        return new TaviraSignIn;
    case TAVIRA_SCREEN_SIGN_UP:
        return new TaviraSignUp;
    case TAVIRA_SCREEN_ONLINE_POLICIES:
        return new TaviraOnlinePolicies;
    case TAVIRA_SCREEN_POLICY:
        return new TaviraPolicyScreen;
    case TAVIRA_SCREEN_ACCOUNT_DETAILS:
        return new TaviraAccountDetails;
    case TAVIRA_SCREEN_FORGOTTEN_PASSWORD:
        return new TaviraForgottenPassword;
    default:
        HAL_ASSERT_MSG(false, "Unhandled Tavira screen: %d", id);
        return nullptr;
    }
}

/// Where the back key leads from each screen.
TaviraScreenId backTarget(int id) {
    // The default goes back one place, so the policy viewer (3) leads to the online policies (2)
    // and those lead to sign-up (1). Account details (4) would land on the viewer by that rule and
    // forgotten password (5) on account details, so both have their own target.
    switch (id) {
    case TAVIRA_SCREEN_ACCOUNT_DETAILS:
        return TAVIRA_SCREEN_ONLINE_POLICIES;
    case TAVIRA_SCREEN_FORGOTTEN_PASSWORD:
    case TAVIRA_SCREEN_EMPTY:
        return TAVIRA_SCREEN_SIGN_IN;
    default:
        return static_cast<TaviraScreenId>(id - 1);
    }
}

} // namespace

// Only the content view is made here; the screens and shared images wait for onScreenLoaded, so
// lookups before that return null.
Tavira::Tavira(TaviraDelegate* hostDelegate)
    : hal::Screen(kScreenName, kSplashName), contentView(new hal::View), delegate(hostDelegate) {}

Tavira::~Tavira() {
    TaviraScreen::withdraw(this);
    // Another page may have loaded since and taken the pointer, and clearing it then would hide
    // that page from instance().
    if (gInstance == this) {
        gInstance = nullptr;
    }
    // The page holds the current screen twice, here and in the table, so this reference goes
    // before the table is emptied from the last id to the first.
    currentScreen.reset();
    for (int id = TAVIRA_SCREEN_COUNT - 1; id >= 0; --id) {
        screens[id].reset();
    }
    contentView.reset();
    for (hal::SmartPointer<hal::Image>& image : sharedImages) {
        image.reset();
    }
}

Tavira* Tavira::instance() {
    return gInstance;
}

// Building.

void Tavira::onScreenLoaded() {
    hal::Screen::onScreenLoaded();
    loadSharedImages();
    contentView->setFrame({{0.0f, 0.0f}, hal::screenSize}, false);
    // Set before the screens are built and shown, so that code reached from there can already find
    // this page through instance().
    gInstance = this;
    addView(contentView);
    createScreens();
    // A slide that was running reports to a page that has just gone, so its end would never clear the flag.
    transitionBusy = false;
    // On a first load there is no current screen and sign-in appears without a slide. On a later
    // load currentScreen still holds the screen of the previous table, and the new one is pushed
    // in over it.
    showScreen(TAVIRA_SCREEN_SIGN_IN, true, this);
    relayout();
    // When an automatic sign-in starts, the reveal is put off; revealIfAutoSigningIn does it later
    // if the chain needs the player after all.
    if (!signInScreen()->autoSignIn(true)) {
        transitionIn(kTransitionInKind, kTransitionInSeconds);
    }
}

void Tavira::loadSharedImages() {
    hal::ResourceManager& resources = hal::ResourceManager::instance();
    for (int position = 0; position < TAVIRA_IMAGE_COUNT; ++position) {
        if (kSharedImageIndices[position] >= 0) {
            sharedImages[position] = resources.getImage(kCatalogueResource, kSharedImageIndices[position], 0, 0);
        }
    }
}

void Tavira::createScreens() {
    // The loop ends before id 6, so that entry stays null, and showScreen relies on this to ignore
    // the empty id. A reload replaces the earlier screens.
    for (int id = 0; id < TAVIRA_SCREEN_EMPTY; ++id) {
        screens[id] = makeScreen(id);
    }
}

void Tavira::relayout() {
    hal::View::relayout();
}

const hal::SmartPointer<hal::Image>& Tavira::getSharedImage(TaviraSharedImage position) const {
    // The method returns a reference, so a position outside the table needs a null pointer that
    // outlives the call.
    static const hal::SmartPointer<hal::Image> none;
    return position >= 0 && position < TAVIRA_IMAGE_COUNT ? sharedImages[position] : none;
}

TaviraScreen* Tavira::getScreen(TaviraScreenId id) const {
    return id >= 0 && id < TAVIRA_SCREEN_COUNT ? screens[id].get() : nullptr;
}

TaviraSignIn* Tavira::signInScreen() const {
    // Null until createScreens has run. The cast relies on makeScreen putting a TaviraSignIn at
    // this id.
    return static_cast<TaviraSignIn*>(screens[TAVIRA_SCREEN_SIGN_IN].get());
}

// Moving between the account screens.

void Tavira::showScreen(TaviraScreenId id, bool forward, hal::TransitionDelegate* transitionDelegate) {
    // Nothing is built for the empty id, and a slide to nothing would leave a blank page.
    if (getScreen(id) == nullptr) {
        return;
    }
    const hal::SmartPointer<TaviraScreen> screen = screens[id];
    setCurrentScreen(screen, forward, transitionDelegate);
}

void Tavira::setCurrentScreen(const hal::SmartPointer<TaviraScreen>& screen, bool forward,
                              hal::TransitionDelegate* transitionDelegate) {
    if (transitionBusy || !screen) {
        return;
    }
    if (currentScreen) {
        const float width = hal::screenSize.width;
        // The new screen starts one screen width off the edge: with a width of 1024 it waits at x
        // = 1024 going forward and at -1024 going back.
        screen->setPosition({forward ? width : -width, 0.0f}, false);
        new hal::Transition(currentScreen, screen, hal::TRANSITION_PUSH_HORIZONTAL, transitionDelegate, true);
        // transitionFinished clears this, so a transitionDelegate other than this page has to call
        // setTransitionBusy(false), or switches stay refused until the next load.
        transitionBusy = true;
    }
    // The target becomes current as the slide starts, not when it ends, so getCurrentScreenId
    // already names it while the old screen is still moving out.
    currentScreen = screen;
    contentView->addSubview(screen);
    contentView->layout(false);
}

int32_t Tavira::getCurrentScreenId() const {
    if (!currentScreen) {
        return -1;
    }
    for (int id = 0; id < TAVIRA_SCREEN_COUNT; ++id) {
        // Compares pointers, so a screen handed to setCurrentScreen from outside the table gives
        // -1.
        if (screens[id] == currentScreen) {
            return id;
        }
    }
    return -1;
}

void Tavira::transitionFinished(hal::ITransition* transition) {
    hal::Screen::transitionFinished(transition);
    transitionBusy = false;
}

void Tavira::backPressed() {
    hal::AlertBox& alerts = *hal::AlertBox::instance();
    // The alert box gets the key first. After that the sign-in screen exits the application, and
    // only on the other screens does a showing alert get dismissed before any step back.
    if (alerts.handleBack()) {
        return;
    }
    if (currentScreen == screens[TAVIRA_SCREEN_SIGN_IN]) {
        platformExit();
        return;
    }
    if (alerts.isShowing()) {
        alerts.dismiss();
        return;
    }
    // Read before onGoBack, so the target follows from the screen on which the key was pressed.
    const int32_t id = getCurrentScreenId();
    if (currentScreen && currentScreen->canGoBack()) {
        currentScreen->onGoBack();
        showScreen(backTarget(id), false, this);
    }
}

void Tavira::update(float dt) {
    if (currentScreen) {
        currentScreen->update(dt);
    }
    // The two timers are static and outlive a visit to the sign-in screen, so they are driven from
    // here while another screen is current. On the sign-in screen only its own update is called.
    if (screens[TAVIRA_SCREEN_SIGN_IN] && currentScreen != screens[TAVIRA_SCREEN_SIGN_IN]) {
        if (TaviraSignIn::isSignInTimerRunning()) {
            TaviraSignIn::updateSignInTimer(dt);
        }
        if (TaviraSignIn::isSignUpTimerRunning()) {
            TaviraSignIn::updateSignUpTimer(dt);
        }
    }
}

void Tavira::showLoadingGrid(bool show) {
    if (!show && !isGuiActive()) {
        return;
    }
    hal::Screen::showLoadingGrid(show);
}

void Tavira::revealIfAutoSigningIn() {
    TaviraSignIn* signIn = signInScreen();
    // autoSignIn is called whichever screen is current, but the reveal happens only on sign-in. A
    // caller that also switches screens must therefore call this first.
    if (signIn != nullptr && signIn->autoSignIn(false) && currentScreen == screens[TAVIRA_SCREEN_SIGN_IN]) {
        transitionIn(kTransitionInKind, kTransitionInSeconds);
    }
}

// The policies.

void Tavira::showPolicy(int kind) {
    // Only fills the viewer; moving to it is left to the caller. An unknown kind leaves the
    // previous document in place.
    auto* viewer = static_cast<TaviraPolicyScreen*>(screens[TAVIRA_SCREEN_POLICY].get());
    if (kind != POLICY_PRIVACY && kind != POLICY_TERMS) {
        hal::debugPrint("Unknown policy requested!");
        return;
    }
    if (viewer == nullptr) {
        return;
    }
    const bool terms = kind == POLICY_TERMS;
    viewer->setHeading(hal::Localisation::getString(terms ? "TOSSubTitleKey" : "PrivacySubTitleKey"), "");
    viewer->loadDocument(terms ? "tos" : "pp");
    if (viewer->getDocumentScroll()) {
        viewer->getDocumentScroll()->setContentOffset();
    }
}

void Tavira::relayoutPolicyScreen() {
    if (screens[TAVIRA_SCREEN_POLICY]) {
        screens[TAVIRA_SCREEN_POLICY]->relayout();
    }
}

std::string Tavira::documentLanguage() {
    const std::string language = hal::Main::getLanguage();
    // rfind with position 0 tests the prefix alone: "zh-Hans" matches and becomes "zh-Hant", while
    // "en" is returned unchanged.
    return language.rfind("zh", 0) == 0 ? "zh-Hant" : language;
}

// The host.

void Tavira::startMainGame() {
    // The host may let go of this page during the call; the extra reference keeps it from being
    // destroyed inside its own method.
    const hal::SmartPointer<hal::View> self = hal::holdWhileShared(this);
    if (delegate != nullptr) {
        delegate->startMainGame();
    }
}

bool Tavira::isGuiActive() const {
    return delegate != nullptr && delegate->isGuiActive();
}

void Tavira::returnToGui(bool signOut, const char* language) {
    setTransitionFinished(false);
    // The sign-out is complete before the host is asked to start the account screens, so they do
    // not come up with the old login still stored.
    if (signOut) {
        TaviraServices::instance().signedIn = false;
        TvSaveData::instance().reset();
        hal::platformSignOut();
        accountClearLogin();
    }
    if (delegate != nullptr) {
        // startGui takes a string_view, which must not be built from a null pointer, so a null
        // language is replaced first.
        delegate->startGui(language != nullptr ? language : "");
    }
}

time_t Tavira::getServerTime() const {
    // The offset is added to the device clock: with an offset of -30, a device time of 1000 gives
    // 970.
    return std::time(nullptr) + TaviraServices::instance().getServerTimeOffset();
}
