// The overlay on which the player picks how to steer, the first time he drives.

#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "host/Telemetry.h"

#include <cmath>

namespace {

// On the virtual screen.
constexpr float kLeft = 115.2f;
constexpr float kRight = 524.8f;
constexpr float kMargin = 5.0f;
constexpr float kTextWrapX = 424.8f; ///< Leaves room for the pictures.
constexpr float kOptionTextOffset = 35.0f;
constexpr float kPictureSize = 40.0f;
constexpr float kPictureRise = 20.0f; ///< Of its middle above the middle of its box.
constexpr CRect2D kTitleBox{kLeft, 22.4f, kRight, 67.2f};
constexpr CRect2D kHelpBox{kLeft, 67.2f, kRight, 112.0f};

constexpr RgbaColour kBoxTop{0, 0, 0};
constexpr RgbaColour kBoxBottom{0, 0, 0, 120};
constexpr RgbaColour kChosenBox{128, 128, 128};

// Ties a scheme to the event that reports it, its box and its two texts. The three boxes are each
// 107.52 high and share their edges.
struct ChooserOption {
    SteeringScheme scheme = SteeringScheme::Analogue;
    GameEvent event = GameEvent::DrivingAnalog;
    CRect2D box;
    const char* titleKey = "";
    const char* textKey = "";
};

constexpr ChooserOption kAnalogue{
    SteeringScheme::Analogue, GameEvent::DrivingAnalog, {kLeft, 112.0f, kRight, 219.52f}, "TS_ANLG", "TS_ANIN"};
constexpr ChooserOption kButtons{
    SteeringScheme::Buttons, GameEvent::DrivingButtons, {kLeft, 219.52f, kRight, 327.04f}, "TS_BUTN", "TS_BUIN"};
constexpr ChooserOption kFlick{
    SteeringScheme::Flick, GameEvent::DrivingFlick, {kLeft, 327.04f, kRight, 434.56f}, "TS_FLIK", "TS_FLIN"};
// Runs from top to bottom as on the screen. StepScheme takes its order for the D-pad from here.
constexpr std::array kOptions = {kAnalogue, kButtons, kFlick};

/// Touches count in whole units, so every one between the outer edges belongs to one box.
bool IsInside(const CRect2D& box, CVector2D point) {
    // The edges between boxes are fractions, so a whole number can never lie on one. A touch at y
    // = 219.8 becomes 219 and belongs to the first box; 220.1 becomes 220 and belongs to the
    // second.
    const float x = std::trunc(point.x);
    const float y = std::trunc(point.y);
    return x > box.left && x < box.right && y > box.top && y < box.bottom;
}

// Steps wrap round the list. Going back is done by adding one less than its size: from index 0, (0
// + 2) % 3 = 2 is the last option. A scheme that is not in the list stays as it is.
void StepScheme(size_t steps) {
    for (size_t i = 0; i < kOptions.size(); ++i) {
        if (kOptions[i].scheme == gOptions.steeringScheme) {
            gOptions.steeringScheme = kOptions[(i + steps) % kOptions.size()].scheme;
            return;
        }
    }
}

// Sets only scale and position. Alignment, colour, style and wrap come from whatever was set
// before the call.
void Print(const char* key, float y, float scale) {
    CTextPrinter::SetScale(scale, 2.0f * scale);
    CTextPrinter::PrintString(CText::LookupGlobal(key), kLeft + kMargin, y);
}

float ScaleForFont(float standard, float largeGlyphs) {
    return CTextPrinter::HasLanguageFont() ? largeGlyphs : standard;
}

void DrawBox(const CRect2D& box, RgbaColour top, RgbaColour bottom) {
    CScreenSprite::DrawSolidRect4ColoursBlended(box, bottom, bottom, top, top);
}

// Must run before the options are drawn, since they print with the text settings left here,
// including the narrower wrap that is set last.
void DrawHeading() {
    DrawBox(kTitleBox, kBoxTop, kBoxBottom);
    DrawBox(kHelpBox, kBoxTop, kBoxBottom);
    CTextPrinter::SetLeftAlign();
    CTextPrinter::SetPropOn();
    CTextPrinter::SetBackgroundOff();
    CTextPrinter::SetColour(kTouchWhite);
    CTextPrinter::SetFontStyle(FontStyle::Display);
    CTextPrinter::SetWrapX(kRight - kMargin);
    Print("TS_SELS", kTitleBox.top + kMargin, ScaleForFont(0.8f, 0.56f));
    CTextPrinter::SetWrapX(kTextWrapX);
    Print("HELP3B", kHelpBox.top + kMargin, ScaleForFont(0.4f, 0.36f));
}

void DrawChooserOption(const ChooserOption& option, RgbaColour top, RgbaColour bottom) {
    DrawBox(option.box, top, bottom);
    Print(option.titleKey, option.box.top + kMargin, ScaleForFont(0.75f, 0.525f));
    Print(option.textKey, option.box.top + kOptionTextOffset, 0.4f);
}

void DrawPicturePair(const CRect2D& box, float x, const CScreenSprite& left, const CScreenSprite& right,
                     bool mirrorLeft) {
    const float width = SquareWidth(kPictureSize);
    // Puts the lower edge of the picture on the middle of the box. For the second option the
    // middle is 273.28, so the picture runs from 233.28 to 273.28.
    const float top = box.Centre().y - kPictureRise - kPictureSize / 2.0f;
    DrawTouchPicture(left, {x - kMargin - width, top, x - kMargin, top + kPictureSize}, kTouchWhite, mirrorLeft);
    DrawTouchPicture(right, {x + kMargin, top, x + kMargin + width, top + kPictureSize}, kTouchWhite);
}

} // namespace

void TouchscreenControls::OpenSteeringChooser() {
    // The game stays paused until CloseSteeringChooser, so every way out has to go through that
    // method.
    CFrameTimer::SetUserPause();
    steeringChooserOpen = true;

    // The move stick serves as the picture of the first option.
    const CVector2D screen = GetTouchScreenSize();
    const float radius = moveStick.radius;
    // Claiming slot 0 makes the stick count as touched, without which its Draw would show nothing.
    // The radius must already have been set by Create.
    moveStick.Place(0, {0.8121875f * screen.x - radius - 10.0f, 0.2611607f * screen.y + radius});
    // Has to follow Place, which puts the nub back in the centre.
    moveStick.nubOffset = {-radius / 4.0f, -radius / 4.0f};
}

void TouchscreenControls::CloseSteeringChooser() {
    CFrameTimer::ClearUserPause();
    steeringChooserOpen = false;
    // Gives up the slot claimed on opening, so that the stick is free for real touches again.
    moveStick.Release();
}

void TouchscreenControls::UpdateSteeringChooser() {
    for (int slot = 0; slot < Input_MaxTouches(); ++slot) {
        const TouchSample touch = TouchSample::Read(slot);
        for (const ChooserOption& option : kOptions) {
            // A choice is made when the finger lifts, and only the place where it lifts counts.
            // The first such slot wins, and the return keeps a second one from choosing again
            // after the overlay has closed.
            if (touch.IsReleased() && IsInside(option.box, PixelsToVirtualScreen(touch.position))) {
                gOptions.steeringScheme = option.scheme;
                GameEvents_SendAction(option.event);
                CloseSteeringChooser();
                return;
            }
        }
    }

    if (!controllerInUse) {
        return;
    }
    const CPad& pad = CPad::Player();
    // The D-pad has already stored the scheme in the options, so the button only has to close the
    // overlay. No event is sent on this path.
    if (pad.IsPressed(&CPadState::ButtonA)) {
        CloseSteeringChooser();
    } else if (pad.DPadUpPressed()) {
        StepScheme(kOptions.size() - 1);
    } else if (pad.DPadDownPressed()) {
        StepScheme(1);
    }
}

void TouchscreenControls::DrawSteeringChooser() {
    DrawHeading();
    for (const ChooserOption& option : kOptions) {
        // Touch needs no marker, as a tap both chooses and closes. The highlight shows only where
        // the D-pad stands.
        const bool chosen = controllerInUse && option.scheme == gOptions.steeringScheme;
        DrawChooserOption(option, chosen ? kChosenBox : kBoxTop, chosen ? kChosenBox : kBoxBottom);
    }
    // Draws the printed text before the stick and the pictures follow.
    CTextPrinter::DrawNow();
    // The 0.8 shrinks the stick's base but not its nub.
    moveStick.Draw(1.0f, 0.8f);
    DrawChooserPictures();
}

void TouchscreenControls::DrawChooserPictures() const {
    // Lines the pictures up beneath the stick, so the place given to it in OpenSteeringChooser
    // moves all of them together.
    const float x = PixelsToVirtualScreen(moveStick.centre).x;
    const CScreenSprite& flick = Control(TouchControl::FlickMarker).GetTexture();
    DrawPicturePair(kButtons.box, x, Control(TouchControl::SteerLeft).GetTexture(),
                    Control(TouchControl::SteerRight).GetTexture(), false);
    // One texture serves for both directions, with the left one mirrored.
    DrawPicturePair(kFlick.box, x, flick, flick, true);
}
