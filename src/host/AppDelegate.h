#pragma once

#include "desktop/Application.h"
#include "tavira/TaviraDelegate.h"
#include "tavira/hal/ios/NavigationController.h"

#include <memory>
#include <string>
#include <string_view>

class GameViewController;

namespace Desktop {
class Window;
}

/// What the install-attribution client is started with. On the desktop it is only recorded; nothing is sent.
struct AttributionSettings {
    std::string appToken;
    std::string environment;
};

/// The application. It shows either the account screens or the game, and keeps both informed of its state.
class AppDelegate final : public Desktop::IApplication, private TaviraDelegate {
public:
    explicit AppDelegate(Desktop::Window& appWindow);
    ~AppDelegate() override;

    /// Starts with the account screens, which hand over to the game when they are done.
    void Launch();
    /// Puts the game in front, starting it the first time.
    void StartMainGame();
    /// The game could not be started; the reason is in the log, and the run is about to end.
    bool HasFailed() const { return failed; }
    bool TaviraGuiActive() const { return accountGuiActive; }
    const AttributionSettings& GetAttribution() const { return attribution; }

    /// The companion application's answer to an account link. True when it reports a success.
    static bool OpenUrl(std::string_view url);
    /// Something else takes the sound device, or gives it back.
    static void OnAudioInterruption(bool began);
    /// The headphones were pulled out.
    static void OnAudioRouteLost();

    void OnAppEvent(Desktop::AppEvent event) override;
    void OnTouch(const Desktop::TouchEvent& touch) override;
    void OnText(std::string_view text) override;
    void OnTextComposition(std::string_view text) override;
    void OnEditKey(Desktop::EditKey key) override;
    void OnWheel(const Desktop::WheelEvent& wheel) override;
    void Update(double seconds) override;
    void Draw(double seconds) override;
    void WaitForWorkers() override;

private:
    void StartTaviraGui();
    bool IsGameInFront() const { return game != nullptr && !accountGuiActive; }

    void signedIn() override;
    void signInFailed() override {}
    void startMainGame() override { StartMainGame(); }
    void startGui(std::string_view language) override;
    bool isGuiActive() const override { return TaviraGuiActive(); }

    Desktop::Window& window;
    iosNavigationController navigation;
    std::unique_ptr<GameViewController> game;
    AttributionSettings attribution;
    bool accountGuiActive = false;
    bool failed = false;
};
