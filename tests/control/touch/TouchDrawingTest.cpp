/*
 * Draws the controls to a test screen and checks the pixels that come out, along with the lookup
 * from text tokens to icons. A frame is stepped first, so that the controls know which of them are
 * live, then opened with Begin2D and drawn. Icons inside texts take another path: they wait in a
 * small queue of slots until a flush draws them and frees the slots.
 */
#include "frontend/text/TextPrinter.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneTexture.h"
#include "support/ControlsFixture.h"

namespace {

using namespace TouchControl;

class TouchDrawing : public test::ControlsFixture {
protected:
    /// A pixel at the top of the ring around a control.
    Desktop::Pixel DrawAndRead(Id id) {
        // Every call advances the controls by a frame, so calling this twice also lets time pass.
        Step();
        screen.Begin2D();
        controls.Draw();
        // The drawn rectangle is in units of a 640 by 448 screen and the pixels are 1280 by 720,
        // hence the factors 2 and 720/448. Three per cent of the height down from the top edge
        // lies within the ring.
        const CRect2D drawn = DrawnRectOf(controls.Control(id).rect);
        return screen.PixelAt(static_cast<int>(drawn.Centre().x * 2.0f),
                              static_cast<int>((drawn.top + drawn.Height() * 0.03f) * 720.0f / 448.0f));
    }
};

TEST_F(TouchDrawing, ShowsLiveControlsRedWhilePressedAndNoneForAController) {
    // The white ring at an alpha of 179, over a background of (0, 0, 64).
    EXPECT_TRUE(test::ColourIs(DrawAndRead(Sprint), 179, 179, 198, 12));
    Down(CentreOf(Sprint));
    EXPECT_TRUE(test::ColourIs(DrawAndRead(Sprint), 179, 0, 19, 12));
    Up(CentreOf(Sprint));
    Step();

    ped->state = ePedState::GetOut;
    // Exactly the background, so nothing at all was drawn there.
    EXPECT_TRUE(test::ColourIs(DrawAndRead(Sprint), 0, 0, 64));
    ped->state = ePedState::Idle;
    // The first frame after the return is drawn but not judged; the colour is checked on the
    // second.
    DrawAndRead(Sprint);
    EXPECT_TRUE(test::ColourIs(DrawAndRead(Sprint), 179, 179, 198, 12));

    controller[Desktop::Button::A] = 1.0f;
    EXPECT_TRUE(test::ColourIs(DrawAndRead(Sprint), 0, 0, 64));
}

TEST_F(TouchDrawing, TheSampleHasAPictureForEveryControl) {
    for (const Id id : kAll) {
        EXPECT_TRUE(controls.Control(id).GetTexture().HasPicture()) << id;
    }
}

TEST_F(TouchDrawing, TokensNameTheirIcons) {
    // A token ends at its two colons, so the R in LOCK::R does not choose the right-hand icon. A
    // leading star gives the picture's name directly, and even a picture that exists is not found
    // if the closing colons are missing.
    const std::pair<const TextChar*, std::string_view> cases[] = {
        {u"ACCEL::", "hud_tut_accelerate"},
        {u"BRAKE::", "hud_tut_brake"},
        {u"BTNAL::", "hud_tut_controller_AButtonLarge"},
        {u"BTND::R", "hud_tut_controller_DLeft"},
        {u"LOCKONR::", "hud_tut_lockonright"},
        {u"LOCK::R", "hud_tut_lockoncentre"},
        {u"RADARF::", "hud_tut_radarFlag"},
        {u"TANKL::", "hud_tut_tankleft"},
        {u"SPRINT::", "hud_tut_run"},
        {u"MCLOCK::", "hud_mission_clock"},
        {u"8", "hud_tut_contact"},
        {u"*hud_horn::", "hud_horn"},
        {u"Z::-O", ""},
        {u"*hud_horn", ""},
        {u"*../hud_horn::", ""},
        {u"*a_name_of_more_than_31_characters::", ""},
        {u"", ""},
    };
    for (const auto& [token, name] : cases) {
        const CScreenSprite* sprite = controls.GetTextIconSprite(token);
        // No sprite and a sprite without a picture both count as an empty name.
        EXPECT_EQ(sprite != nullptr && sprite->HasPicture() ? sprite->GetTexture()->name : "", name);
    }
}

TEST_F(TouchDrawing, AnIconInATextIsDrawnSquare) {
    // A controller in use hides the touch buttons, so the only white on the screen is the icon's.
    controller[Desktop::Button::A] = 1.0f;
    Step();
    screen.Begin2D();
    CTextPrinter::SetColour({255, 255, 0});
    CTextPrinter::SetScale(2.0f, 2.0f);
    CTextPrinter::PrintString(u"Press ::JUMP:: now", 50.0f, 200.0f);
    controls.Draw();

    const CRect2D icon = screen.BoundsOf(kTouchWhite);
    const CRect2D words = screen.BoundsOf({255, 255, 0});
    EXPECT_GT(icon.Width(), 20.0f);
    // The screen scales x by 2 and y by about 1.6, so an icon with equal sides in game units would
    // fail here.
    EXPECT_NEAR(icon.Width(), icon.Height(), 2.0f);
    EXPECT_GT(icon.left, words.left);
    EXPECT_LT(icon.right, words.right);
}

TEST_F(TouchDrawing, AFrameQueuesAtMostFiveIconsAndAFlushFreesTheirSlots) {
    CScreenSprite* jump = controls.GetTextIconSprite(u"JUMP::");
    ASSERT_NE(jump, nullptr);
    const auto queueAndDraw = [&](int first, int last) {
        screen.Begin2D();
        for (int i = first; i <= last; ++i) {
            // Icon i starts at x = 40 + 90i and is 40 wide: the fifth ends at 440, and the sixth
            // would run from 490 to 530.
            controls.QueueIconSprite(jump, {40.0f + 90.0f * static_cast<float>(i), 100.0f, 40.0f, 40.0f}, 1.0f);
        }
        controls.FlushQueuedSprites();
        return screen.BoundsOf(kTouchWhite);
    };
    const CRect2D five = queueAndDraw(0, 4);
    // Something must have been drawn, or the comparison of right edges below could hold between
    // two empty results.
    ASSERT_LT(five.left, five.right);
    const CRect2D six = queueAndDraw(0, 5);
    EXPECT_EQ(six.right, five.right) << "the sixth is dropped";
    // Drawn alone, the sixth icon does appear, so it was missing before for want of a slot and not
    // because of its position.
    const CRect2D sixthAlone = queueAndDraw(5, 5);
    ASSERT_LT(sixthAlone.left, sixthAlone.right) << "the flush left every slot free";
    EXPECT_GT(sixthAlone.left, five.right);
}

} // namespace
