#include "support/OnFootDriver.h"

#include "control/camera/Camera.h"
#include "desktop/InputEvent.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/GameFixture.h"

#include <cmath>

namespace test {
namespace {

/// The stick that moves him along a direction on the ground: up is where the camera looks.
void PushStickTowards(GameFixture& game, const CVector2D& direction) {
    const float heading = gCamera.m_heading;
    const CVector2D forward(std::sin(heading), std::cos(heading));
    const CVector2D right(std::cos(heading), -std::sin(heading));
    game.SetStick(direction.x * right.x + direction.y * right.y, -(direction.x * forward.x + direction.y * forward.y));
}

// Stamina runs from 150 down to -150, where a sprinting player stops dead; below 0 a sprint that is let go of cannot
// be taken up again.
constexpr float kWindedStamina = -100.0f;
constexpr float kRecoveredStamina = 0.0f;

enum class Pace { Run, Sprint, SprintWhileBreathLasts };

/// Whether the sprint button is to be down this frame.
bool SprintsNow(Pace pace, bool sprinting) {
    if (pace != Pace::SprintWhileBreathLasts) {
        return pace == Pace::Sprint;
    }
    const CPlayerPed* player = GetCurrentPlayerPed();
    const float stamina = player != nullptr ? player->stamina.current : 0.0f;
    return sprinting ? stamina > kWindedStamina : stamina >= kRecoveredStamina;
}

bool RunAt(GameFixture& game, const CVector2D& point, float within, int maxFrames, const std::function<bool()>& until,
           Pace pace) {
    bool sprinting = false;
    const auto holdSprint = [&](bool down) {
        if (down != sprinting) {
            game.Post(Desktop::ButtonEvent{Desktop::Button::A, down});
            sprinting = down;
        }
    };
    bool arrived = false;
    for (int frame = 0; frame <= maxFrames && !arrived; ++frame) {
        const CVector position = GetCurrentPlayerPosition();
        const CVector2D offset(point.x - position.x, point.y - position.y);
        arrived = offset.Length() <= within || (until && until());
        if (!arrived && frame < maxFrames) {
            holdSprint(SprintsNow(pace, sprinting));
            PushStickTowards(game, offset / offset.Length());
            game.Step();
        }
    }
    game.SetStick(0.0f, 0.0f);
    holdSprint(false);
    game.Step();
    return arrived;
}

} // namespace

bool RunPlayerTo(GameFixture& game, const CVector2D& point, float within, int maxFrames,
                 const std::function<bool()>& until, bool sprint) {
    return RunAt(game, point, within, maxFrames, until, sprint ? Pace::Sprint : Pace::Run);
}

bool RunPlayerOffTo(GameFixture& game, const CVector2D& point, float within, int maxFrames,
                    const std::function<bool()>& until) {
    return RunAt(game, point, within, maxFrames, until, Pace::SprintWhileBreathLasts);
}

} // namespace test
