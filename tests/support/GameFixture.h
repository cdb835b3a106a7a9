#pragma once

#include "desktop/InputEvent.h"
#include "desktop/Screenshot.h"
#include "host/GameState.h"
#include "support/TempDir.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class AppDelegate;
class GameHost;

namespace test {

struct GameSettings {
    int width = 320;
    int height = 180;
    std::string language = "en";
    std::string device = {};               ///< Empty for the top tier.
    std::filesystem::path bundle = {};     ///< Empty for the sample bundle.
    std::filesystem::path userFolder = {}; ///< Empty for a fresh one.
    bool movies = false;                   ///< Whether the intro plays.
    bool pixels = true;                    ///< Off keeps every GL call but draws nothing, for long scenarios.
    bool skipSignIn = true;                ///< Off leaves the game behind the sign-in screen, where it starts.
};

/// The real game, headless, on a clock of 1/30 s a frame. It has been launched and, like a player, has pressed the
/// sign-in screen's skip button once that screen would take a tap; the game itself has had a frame at most.
///
/// The game's state is global, so a process can hold only one, ever. ctest gives each case its own; a case that needs
/// two runs puts the first into `RunInChildProcess`. Throws, and so fails the test, when the game does not start.
///
///     test::GameFixture game;
///     game.StartNewGame();
///     game.SetStick(0.0f, -1.0f);
///     game.Step(60);
///     game.SaveScreenshot("/tmp/walk.png");
class GameFixture {
public:
    static constexpr int kFramesPerSecond = 30;

    explicit GameFixture(const GameSettings& settings = {});
    ~GameFixture();

    void Step(int frames = 1);
    /// Stops at the first frame after which the condition holds. False when none of that many does.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 10 * kFramesPerSecond);
    /// Throws when the state is not reached.
    void StepToState(eGameState state);

    // These do what the menus do, from the title menu or from a running game, and end after the first frame of play.
    void StartNewGame();
    /// False, with nothing done, when the slot has no file.
    bool LoadGame(int32_t slot);

    // Input takes the path of real devices, and arrives with the next frame.
    void Post(const Desktop::InputEvent& event);
    /// Presses, steps, lets go and steps again.
    void Press(Desktop::Button button);
    /// The same for a finger, at fractions of the window from its top left corner.
    void Tap(float x, float y);
    /// The left stick, from -1 to 1 with y downwards. It stays there.
    void SetStick(float x, float y);

    /// The last frame.
    Desktop::Picture Capture() const;
    void SaveScreenshot(const std::string& path) const;

    /// Saves and settings are here, unless the settings named another folder.
    const TempDir& UserFolder() const { return userFolder; }
    AppDelegate& Application();

    /// Waits for the sign-in screen to take taps, and skips it. Throws when the game does not come to the front.
    void SkipSignIn();

private:
    void LeaveMenu(bool load);

    TempDir userFolder;
    std::unique_ptr<GameHost> host;
};

/// Runs `body` in a copy of this process, which must not have started a game. True when it ends with no failed
/// expectation.
bool RunInChildProcess(const std::function<void()>& body);

enum class ChildOutcome { Passed, Failed, Skipped };

/// Runs `body` in a copy of this process that has given up root, so that the permissions of files hold for it even
/// when the tests run as root. The folders that it uses must be open to every user. Skipped when root cannot be given
/// up, or when the body calls `SkipChild`.
ChildOutcome RunWithoutRoot(const std::function<void()>& body);
/// Ends a body of `RunWithoutRoot` as skipped.
[[noreturn]] void SkipChild();

} // namespace test
