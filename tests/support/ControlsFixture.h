#pragma once

#include "control/Pad.h"
#include "control/touch/TouchscreenControls.h"
#include "desktop/Controller.h"
#include "gameplay/weapons/WeaponData.h"
#include "support/TestWorld.h"
#include "support/TextFixture.h"

class CPlayerPed;

namespace test {

/// The touch controls on a screen of 1280 by 720, with a player on foot and one controller plugged in.
class ControlsFixture : public testing::Test {
protected:
    static constexpr float kFrameSeconds = 1.0f / 30.0f;

    ControlsFixture();
    ~ControlsFixture() override;

    // In pixels. They take effect with the next frame.
    static void Down(CVector2D point, float force = 0.0f);
    static void Move(CVector2D point);
    static void Up(CVector2D point);
    /// Down, a frame, up, a frame.
    void Tap(CVector2D point);
    CVector2D CentreOf(TouchControl::Id id) const;

    /// Runs frames as the host does, but polls the pads before drawing, so that they show this frame's touches.
    void Step(int frames = 1);

    TextFixture screen{GameLanguage::English, {1280, 720}};
    TestWorld world;
    WeaponTables weaponTables;
    CPlayerPed* ped = nullptr;
    Desktop::ControllerState controller; ///< Read by each frame.
    TouchscreenControls& controls = TouchscreenControls::CreateControls();
    CPad& pad = CPad::Player();
};

} // namespace test
