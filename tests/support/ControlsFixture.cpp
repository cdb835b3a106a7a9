/*
 * Feeds host touches and a controller through the input code into the touch controls and the
 * player's pad. Down, Move and Up only report a touch with its time; Step then runs the frames
 * that act on it.
 */
#include "support/ControlsFixture.h"

#include "base/MediaClock.h"
#include "control/GamePad.h"
#include "frontend/menus/FrontEnd.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"

namespace test {

ControlsFixture::ControlsFixture() {
    CWeaponData::Load(&weaponTables);
    ped = new CPlayerPed;
    GetCurrentPlayerInfo().ped = ped;
    GamePad_Init();
    CPad::InitPads();
    pad.ControlMode = PadControlMode::Standard;
    screen.Begin2D();
    // Sixty frames of a thirtieth of a second make two seconds.
    Step(60); // Until a first tap is no longer taken for a second.
}

ControlsFixture::~ControlsFixture() {
    TouchscreenControls::Destroy();
    Input_ResetHostTouches();
    Input_RequestReset();
    Desktop::SetControllers({});
    GetCurrentPlayerInfo().ped = nullptr;
    gOptions = {};
    gFrontEnd = {};
}

void ControlsFixture::Down(CVector2D point, float force) {
    Input_OnHostTouch(HostTouchPhase::Began, point.x, point.y, force, GameClock_GetUptime());
}

void ControlsFixture::Move(CVector2D point) {
    Input_OnHostTouch(HostTouchPhase::Moved, point.x, point.y, 0.0f, GameClock_GetUptime());
}

void ControlsFixture::Up(CVector2D point) {
    Input_OnHostTouch(HostTouchPhase::Ended, point.x, point.y, 0.0f, GameClock_GetUptime());
}

void ControlsFixture::Tap(CVector2D point) {
    Down(point);
    Step();
    Up(point);
    Step();
}

// A rectangle at (100, 50) that is 40 wide and 20 high gives (120, 60).
CVector2D ControlsFixture::CentreOf(TouchControl::Id id) const {
    const TouchRect& rect = controls.Control(id).rect;
    return {rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f};
}

// The controller is handed over anew in each frame, so a test can change it between steps. The
// controls must feed the pad before the pads are polled, or a touch would show a frame late.
void ControlsFixture::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        Desktop::SetControllers({controller});
        GamePad_Poll();
        Input_AgeHostTouches(kFrameSeconds);
        Input_Update(true);
        controls.Update(kFrameSeconds);
        controls.FeedPlayerPad();
        CPad::PollAllPads();
        // Drawing moves some of the controls' state on, as it does in the game.
        screen.Begin2D();
        controls.Draw();
    }
}

} // namespace test
