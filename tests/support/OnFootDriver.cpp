#include "support/OnFootDriver.h"

#include "control/camera/Camera.h"
#include "desktop/InputEvent.h"
#include "peds/player/PlayerInfo.h"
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

} // namespace

bool RunPlayerTo(GameFixture& game, const CVector2D& point, float within, int maxFrames,
                 const std::function<bool()>& until, bool sprint) {
    if (sprint) {
        game.Post(Desktop::ButtonEvent{Desktop::Button::A, true});
    }
    bool arrived = false;
    for (int frame = 0; frame <= maxFrames && !arrived; ++frame) {
        const CVector position = GetCurrentPlayerPosition();
        const CVector2D offset(point.x - position.x, point.y - position.y);
        arrived = offset.Length() <= within || (until && until());
        if (!arrived && frame < maxFrames) {
            PushStickTowards(game, offset / offset.Length());
            game.Step();
        }
    }
    game.SetStick(0.0f, 0.0f);
    if (sprint) {
        game.Post(Desktop::ButtonEvent{Desktop::Button::A, false});
    }
    game.Step();
    return arrived;
}

} // namespace test
