// The account service brought up the way the host brings it up, over the sample bundle's pictures and the English
// texts: real views in a window, a platform clock that the test moves, and a keyring that forgets. A loopback service
// made before it is what the back end talks to; without one the back end has no hosts.
#pragma once

#include "tavira/TaviraDelegate.h"

#include <functional>
#include <memory>
#include <string>

class Tavira;
class TaviraSignIn;
class TaviraSignUp;
class FakeClock;
class FakeDebug;

namespace hal {
class Button;
class View;
} // namespace hal

namespace Desktop {
class MemoryCredentialStore;
}

namespace test {

/// Counts what the service asks of the game.
class RecordingHost : public TaviraDelegate {
public:
    void signedIn() override { ++signedInCalls; }
    void signInFailed() override { ++signInFailedCalls; }
    void startMainGame() override { ++startMainGameCalls; }
    void startGui(std::string_view) override {}
    bool isGuiActive() const override { return true; }

    int signedInCalls = 0;
    int signInFailedCalls = 0;
    int startMainGameCalls = 0;
};

class AccountScreens {
public:
    explicit AccountScreens(const char* language = "en", const char* locale = "GB");
    ~AccountScreens();
    AccountScreens(const AccountScreens&) = delete;
    AccountScreens& operator=(const AccountScreens&) = delete;

    /// Shows the account screens again, as the host does when it brings them back.
    void Restart();
    /// Ticks of 0.1 s, the platform clock moved with them and the HTTP client pumped before each.
    void Tick(int count = 1);
    /// Ticks until `done` answers true; false after `limit` ticks.
    bool TickUntil(const std::function<bool()>& done, int limit = 600);
    /// A finger lifted on the button, later than the last tap by more than the debounce.
    void Tap(hal::Button& button);

    Tavira& Flow() const;
    TaviraSignIn& SignIn() const;
    TaviraSignUp& SignUp() const;
    /// Whether the account page of that id is the one shown.
    bool Showing(int screenId) const;

    /// The texts of the alert shown, empty when none is.
    std::string AlertTitle() const;
    std::string AlertMessage() const;
    /// Closes every alert, shown or waiting.
    void DismissAlerts();
    /// Ticks until the alert is shown; false when none comes.
    bool WaitForAlert(int limit = 50);

    /// The text of a key in the active table.
    static std::string Text(const char* key);
    /// What the button shows: a button keeps no copy of its caption.
    static std::string Caption(hal::Button& button);

    /// One for the run: the service keeps the delegate it was first started with.
    RecordingHost& host;
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<FakeDebug> debug;
    std::shared_ptr<Desktop::MemoryCredentialStore> keyring;
};

} // namespace test
