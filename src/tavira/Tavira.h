#pragma once

#include "tavira/TaviraServices.h"
#include "tavira/hal/common/AlertBox.h"
#include "tavira/hal/common/Screen.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

class TaviraDelegate;
class TaviraScreen;
class TaviraSignIn;

namespace hal {
class Image;
}

/// The account screens, by their place in the flow.
enum TaviraScreenId : int32_t {
    TAVIRA_SCREEN_SIGN_IN = 0,
    TAVIRA_SCREEN_SIGN_UP = 1, ///< Date of birth and country.
    TAVIRA_SCREEN_ONLINE_POLICIES = 2,
    TAVIRA_SCREEN_POLICY = 3,
    TAVIRA_SCREEN_ACCOUNT_DETAILS = 4,
    TAVIRA_SCREEN_FORGOTTEN_PASSWORD = 5,
    TAVIRA_SCREEN_EMPTY = 6, ///< Never built; showing it does nothing.
    TAVIRA_SCREEN_COUNT = 7,
};

/// The pictures of the account catalogue that several screens share, by position.
enum TaviraSharedImage : int32_t {
    TAVIRA_IMAGE_BACKGROUND = 0,
    TAVIRA_IMAGE_ALT_BACKGROUND = 1,
    TAVIRA_IMAGE_NONE = 2, ///< Nothing loads it; always null.
    TAVIRA_IMAGE_SPARE = 3,
    TAVIRA_IMAGE_MAIN_BUTTON = 4,
    TAVIRA_IMAGE_SKIP_BUTTON = 5,
    TAVIRA_IMAGE_SIGN_UP_BUTTON = 6, ///< Also the close buttons.
    TAVIRA_IMAGE_BACK_ARROW = 7,
    TAVIRA_IMAGE_SPARE_PRESSED = 8,
    TAVIRA_IMAGE_COUNT = 9,
};

/// The two legal documents that the policies page opens.
enum PolicyKind : int { POLICY_PRIVACY = 0, POLICY_TERMS = 1 };

/// The account service's one screen: it holds the account screens, slides from one to the next, and turns the
/// results of the sign-in chain into alerts, other screens or the hand-over to the game.
class Tavira : public hal::Screen,
               public TvAuthDelegate,
               public TvAccountInfoDelegate,
               public TvReloadCloudConfigDelegate,
               public hal::AlertBox::AlertBoxDelegate,
               public TvReloadLinkedStatusDelegate,
               public TvLegalDocDelegate {
public:
    explicit Tavira(TaviraDelegate* delegate);
    ~Tavira() override;

    /// Null before the first load and after destruction.
    static Tavira* instance();

    // The screen.
    void relayout() override;
    void update(float dt) override;
    /// Rebuilds the account screens and shows the sign-in screen.
    void onScreenLoaded() override;
    void transitionFinished(hal::ITransition* transition) override;
    void backPressed() override;
    /// The overlay is taken away only while the account screens are the ones showing: otherwise it would put them
    /// in place of the running game.
    void showLoadingGrid(bool show) override;

    // The host.
    void returnToGui(bool signOut, const char* language);
    /// False without a host delegate.
    bool isGuiActive() const;

    // The account screens.
    /// An empty entry, or a slide already running, changes nothing.
    void showScreen(TaviraScreenId id, bool forward, hal::TransitionDelegate* delegate);
    void setCurrentScreen(const hal::SmartPointer<TaviraScreen>& screen, bool forward,
                          hal::TransitionDelegate* delegate);
    /// -1 when no screen of the table is current.
    int32_t getCurrentScreenId() const;
    /// Null for an id outside the table or an entry not built.
    TaviraScreen* getScreen(TaviraScreenId id) const;
    const hal::SmartPointer<TaviraScreen>& getCurrentScreen() const { return currentScreen; }
    /// Null outside the table.
    const hal::SmartPointer<hal::Image>& getSharedImage(TaviraSharedImage position) const;
    const hal::SmartPointer<hal::View>& getContentView() const { return contentView; }
    /// Takes a PolicyKind.
    void showPolicy(int kind);
    void relayoutPolicyScreen();
    void onPasswordRequestFailed(int code);
    /// The player leaves the account screens without signing in.
    void startMainGame();
    /// Seconds since 1970 by the service's clock.
    time_t getServerTime() const;
    /// The service language, "zh-Hant" for any Chinese.
    static std::string documentLanguage();

    bool isTransitionBusy() const { return transitionBusy; }
    void setTransitionBusy(bool busy) { transitionBusy = busy; }

    // The sign-in chain.
    void authFailed(int32_t code) override { onSignInFailed(code); }
    void authSucceeded(const std::string& accountId, const std::string& ticket) override;
    void accountInfoFailed(int32_t code) override { onSignInFailed(code); }
    void accountInfoReceived(const std::string& nickname, const std::string& avatarUrl) override;
    void cloudConfigReloaded(int32_t code) override;
    void linkedStatusFailed(int32_t code) override { onLinkedStatusFailed(code); }
    void linkedStatusReceived() override;
    void legalDocFailed(int32_t code) override { onLegalDocFailed(code); }
    void legalDocReceived(const std::string& type, const std::string& text, int32_t version) override;
    void alertBoxClosed(int32_t) override {}

    void onSignInFailed(int code);
    void onLinkedStatusFailed(int code);
    void onLegalDocFailed(int code);
    /// True when the stored version of the document is older and the policies screen has taken over.
    bool checkDocVersion(int32_t version, const std::string& type);

private:
    TaviraSignIn* signInScreen() const;
    void loadSharedImages();
    void createScreens();
    void revealIfAutoSigningIn();
    void confirmSignedIn();
    void startCloudCheck();

    std::array<hal::SmartPointer<hal::Image>, TAVIRA_IMAGE_COUNT> sharedImages;
    hal::SmartPointer<hal::View> contentView;
    std::array<hal::SmartPointer<TaviraScreen>, TAVIRA_SCREEN_COUNT> screens;
    hal::SmartPointer<TaviraScreen> currentScreen;
    TaviraDelegate* delegate = nullptr; ///< The host's; not owned.
    bool transitionBusy = false;        ///< A slide between account screens runs; switches are refused.
};
