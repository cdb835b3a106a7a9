/*
 * Keeps a snapshot of each controller, which GamePad_Poll refreshes from the desktop layer and the
 * query functions read. While polling, it compares the new button bits with the previous ones and
 * posts each difference to the input module as an event. Axes are not posted; callers read them
 * from the snapshot. GamePad_Init has to run first, because until then polling does nothing and
 * each lookup fails.
 */
#include "control/GamePad.h"

#include "base/Convert.h"
#include "base/FlagSet.h"
#include "control/Input.h"
#include "desktop/Controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

namespace {

using Desktop::Button;
using Desktop::ControllerState;

constexpr float kButtonThreshold = 0.125f;
constexpr float kAxisInputThreshold = 0.5f;
// A d-pad direction at 0.5 gives 0.875, and one at 1 gives 1.75, which DPadAsStick clamps to 1.
// Opposite directions pressed equally cancel out to 0.
constexpr float kDPadStickGain = 1.75f;
// Extra2 is bit 13, so this is 14, and all the bits fit the 16-bit ButtonWord.
constexpr int kNumButtons = ToUnderlying(eGamePadButton::Extra2) + 1;

using ButtonWord = FlagSet<eGamePadButton, 16>;

struct GamePadRecord {
    GamePadProfile profile = GamePadProfile::None;
    ButtonWord buttons;
    std::array<float, Desktop::kAxisCount> axes = {}; ///< In the order of `GamePadAxis`. They outlast an unplugging.
};

struct ButtonMapping {
    Button source = Button::A;
    eGamePadButton button = eGamePadButton::A;
};

constexpr ButtonMapping kCommonButtons[] = {
    {Button::A, eGamePadButton::A},
    {Button::B, eGamePadButton::B},
    {Button::X, eGamePadButton::X},
    {Button::Y, eGamePadButton::Y},
    {Button::LeftShoulder, eGamePadButton::LeftShoulder},
    {Button::RightShoulder, eGamePadButton::RightShoulder},
};

constexpr ButtonMapping kDPadButtons[] = {
    {Button::DPadUp, eGamePadButton::DPadUp},
    {Button::DPadDown, eGamePadButton::DPadDown},
    {Button::DPadLeft, eGamePadButton::DPadLeft},
    {Button::DPadRight, eGamePadButton::DPadRight},
};

bool supported = false;
bool pauseRequested = false;
std::array<GamePadRecord, kMaxGamePads> gamePads;

// A negative index becomes a huge size_t, so the one comparison rejects both ends of the range.
// Callers have to expect null.
const GamePadRecord* FindGamePad(int index) {
    return supported && static_cast<size_t>(index) < gamePads.size() ? &gamePads[static_cast<size_t>(index)] : nullptr;
}

ButtonWord ReadButtons(const ControllerState& state, std::span<const ButtonMapping> mappings) {
    ButtonWord buttons;
    for (const ButtonMapping& mapping : mappings) {
        buttons.Set(mapping.button, state[mapping.source] > kButtonThreshold);
    }
    return buttons;
}

float DPadAsStick(float negative, float positive) {
    return std::clamp((positive - negative) * kDPadStickGain, -1.0f, 1.0f);
}

// A basic controller reports its d-pad only as the first two axes, without d-pad button bits, and
// its other axes are 0. Up is the negative side, as y grows downwards: up fully pressed gives a
// LeftY of -1.
GamePadRecord ReadController(const ControllerState& state) {
    const ButtonWord buttons = ReadButtons(state, kCommonButtons);
    if (state.extended) {
        return {GamePadProfile::Extended, buttons | ReadButtons(state, kDPadButtons), state.axes};
    }
    return {GamePadProfile::Basic,
            buttons,
            {DPadAsStick(state[Button::DPadLeft], state[Button::DPadRight]),
             DPadAsStick(state[Button::DPadUp], state[Button::DPadDown])}};
}

// Only changed bits post an event, so a button held over many polls yields one down and, later,
// one up. The item is the bit number.
void PostButtonChanges(int controller, ButtonWord before, ButtonWord now) {
    for (int bit = 0; bit < kNumButtons; ++bit) {
        const auto button = static_cast<eGamePadButton>(bit);
        if (before.Test(button) != now.Test(button)) {
            Input_PostEvent(now.Test(button) ? eInputEvent::ControllerButtonDown : eInputEvent::ControllerButtonUp,
                            {.device = controller, .item = bit});
        }
    }
}

} // namespace

void GamePad_Init() {
    supported = GamePad_IsSupported();
    pauseRequested = false;
    gamePads = {};
}

void GamePad_OnPause() {
    pauseRequested = true;
}

void GamePad_Poll() {
    if (!supported) {
        return;
    }
    const std::vector<ControllerState>& states = Desktop::GetControllers();
    const size_t count = std::min(states.size(), gamePads.size());
    for (size_t i = 0; i < count; ++i) {
        // All controllers are checked before any record is built, so a pause on a later one still
        // reaches controller 0 in this same poll.
        if (states[i][Button::Pause] > kButtonThreshold) {
            GamePad_OnPause();
        }
    }

    for (size_t i = 0; i < gamePads.size(); ++i) {
        GamePadRecord& record = gamePads[i];
        if (i >= count) {
            record.profile = GamePadProfile::None;
            record.buttons.ClearAll();
            continue;
        }
        GamePadRecord next = ReadController(states[i]);
        // The first record built takes the request and clears it, so the others get false. The
        // next poll, without a new request, turns the bit off again and posts the matching up
        // event. With no controller connected the request stays pending.
        next.buttons.Set(eGamePadButton::Pause, std::exchange(pauseRequested, false));
        // Has to come before the record is overwritten, since it needs the old buttons.
        PostButtonChanges(static_cast<int>(i), record.buttons, next.buttons);
        record = next;
    }
}

bool GamePad_IsConnected(int controller, GamePadProfile* profile) {
    const GamePadRecord* record = FindGamePad(controller);
    if (record == nullptr || record->profile == GamePadProfile::None) {
        return false;
    }
    if (profile != nullptr) {
        *profile = record->profile;
    }
    return true;
}

bool GamePad_HasAnyInput(int controller) {
    const GamePadRecord* record = FindGamePad(controller);
    const auto isPushed = [](float value) { return std::abs(value) > kAxisInputThreshold; };
    return record != nullptr &&
           (record->buttons.Any() || std::any_of(record->axes.begin(), record->axes.end(), isPushed));
}

bool GamePad_IsButtonDown(int controller, eGamePadButton button) {
    const GamePadRecord* record = FindGamePad(controller);
    return record != nullptr && record->buttons.Test(button);
}

// The axis values start at 64, so RightY, 67, reads index 3. A value below 64 wraps to a huge
// index and gives 0. The connection test comes first: it guarantees that the lookup isn't null,
// and hides the old axes of an unplugged controller.
float GamePad_GetAxis(int controller, GamePadAxis axis) {
    const auto index = static_cast<size_t>(ToUnderlying(axis) - ToUnderlying(GamePadAxis::LeftX));
    return GamePad_IsConnected(controller) && index < Desktop::kAxisCount ? FindGamePad(controller)->axes[index] : 0.0f;
}
