// The menu pages on which the player moves and resizes the controls.

#include "base/Convert.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

using namespace TouchControl;
using Group = eTouchGroup;

namespace {

// Runs the menu pages on which controls are dragged, resized by double taps and drawn inside a
// shaded border. UpdateEditor passes touches to the drag and release handlers, then lets
// UpdateEditorButtons read the same touches as presses on the bars. Dragging and resizing both go
// through TryMoveControl, which refuses a place outside the editable area or on top of another
// control. DrawEditor takes up a group in editGroup once the page has fully faded in, and setting
// it to None makes a later full draw start afresh. Edits go straight into the controls'
// rectangles, and Cancel copies them back from savedControls.
constexpr int kOnFootPage = 13;
constexpr int kDrivingPage = 19;
constexpr int kFlyingPage = 63;

constexpr CRect2D kEditableArea{6.4f, 90.0f, 633.6f, 403.2f}; ///< On the virtual screen.
constexpr RgbaColour kOutsideShade{128, 64, 64, 64};
constexpr RgbaColour kHighlightedText{153, 0, 0};
constexpr uint8_t kButtonAlpha = 128;
constexpr float kButtonHeight = 37.0f;

constexpr float kBlinksPerSecond = 0.2f;
constexpr float kTapSlack = 20.0f;     ///< Pixels that a tap may move on each axis.
constexpr float kTapTimeSpent = 20.0f; ///< Seconds added after a double tap, so that a third starts anew.

// A button on the bars above and below the editable area, with its top left corner and width on
// the virtual screen. The height is shared by all of them.
struct BarButton {
    const char* key = "";
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;

    /// Touches count in whole units.
    bool Contains(CVector2D point) const {
        // Truncation makes a touch at 163.9 count as 163, which misses a button that starts at
        // 163.2, while 164 hits it. The right edge is left out so that neighbours do not both
        // match: 320 belongs to the second button of the top row, not the first.
        const CVector2D whole(std::trunc(point.x), std::trunc(point.y));
        return whole.x >= x && whole.x < x + width && whole.y >= y && whole.y <= y + kButtonHeight;
    }
};

/// In the order of `EditorButton`.
constexpr BarButton kBarButtons[] = {
    {"FET_CT2", 163.2f, 48.0f, 156.8f}, {"FET_CT3", 320.0f, 48.0f, 156.8f}, {"FES_CAN", 163.2f, 406.0f, 78.4f},
    {"FEMP_R", 241.6f, 406.0f, 156.8f}, {"GS_OK", 398.4f, 406.0f, 78.4f},
};

using SizeSet = std::array<CVector2D, 6>;
// The sets run from small to large, because StepControlSize walks them in order and wraps from the
// last to the first.
constexpr SizeSet kRadarSizes = {{{100, 100}, {130, 130}, {160, 160}, {200, 200}, {240, 240}, {285, 285}}};
constexpr SizeSet kSummarySizes = {{{180, 120}, {210, 140}, {240, 160}, {270, 180}, {300, 200}, {330, 220}}};
constexpr SizeSet kHelpBoxSizes = {
    {{266.7f, 100}, {333.3f, 125}, {400, 150}, {466.7f, 175}, {533.3f, 200}, {600, 225}}};
constexpr SizeSet kTimerSizes = {{{150, 45}, {210, 60}, {270, 75}, {330, 90}, {390, 105}, {446, 120}}};
constexpr SizeSet kSmallButtonSizes = {{{52.5f, 52.5f}, {63, 63}, {70, 70}, {91, 91}, {119, 119}, {154, 154}}};
constexpr SizeSet kButtonSizes = {{{75, 75}, {90, 90}, {100, 100}, {130, 130}, {170, 170}, {220, 220}}};
constexpr size_t kAssumedSizeIndex = 3; ///< For a size that is not in its set.

/// The points of a control that may stay put as it changes size, the best first.
constexpr CVector2D kResizeAnchors[] = {{0.5f, 0.5f}, {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0.5f, 1},
                                        {0, 0},       {0, 1},    {1, 0},    {1, 1}};

/// In the order of `GameLanguage`.
constexpr const char* kLanguageSuffixes[] = {"",         "_french",  "_german",   "_italian",
                                             "_spanish", "_russian", "_japanese", "_korean"};

const SizeSet& SizesOf(Id id) {
    switch (id) {
    case RadarArea:
        return kRadarSizes;
    case SummaryArea:
        return kSummarySizes;
    case HelpBoxArea:
        return kHelpBoxSizes;
    case TimerArea:
        return kTimerSizes;
    case CameraOnFoot:
    case ShoulderPrompt:
    case Horn:
    case CameraDriving:
        return kSmallButtonSizes;
    default:
        return kButtonSizes;
    }
}

// Width and height must both match, within a tolerance because they are floats. A size outside the
// set is treated as the fourth one, so a button of 110 by 110 is first tried at 170 by 170 on its
// next step.
size_t FindSize(const SizeSet& sizes, const TouchRect& rect) {
    constexpr float kTolerance = 0.1f;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (std::abs(sizes[i].x - rect.w) < kTolerance && std::abs(sizes[i].y - rect.h) < kTolerance) {
            return i;
        }
    }
    return kAssumedSizeIndex;
}

// The strict comparisons let two rectangles share an edge, so controls can be pushed right up
// against each other.
bool Overlap(const CRect2D& a, const CRect2D& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string InGameLanguage(const char* pictureName) {
    const auto language = static_cast<size_t>(gOptions.language);
    // A language beyond the table gets the plain name. The unsigned cast makes a negative value
    // huge, so the same test catches it.
    return std::string(pictureName) + (language < std::size(kLanguageSuffixes) ? kLanguageSuffixes[language] : "");
}

void ShadeOutside(float fade) {
    // The shade fades in with the page: its full alpha of 64 is 32 when fade is 0.5.
    const RgbaColour shade = kOutsideShade.WithAlpha(SaturatingCast<uint8_t>(kOutsideShade.alpha * fade));
    const CRect2D& area = kEditableArea;
    CScreenSprite::DrawSolidRect({0.0f, 0.0f, kVirtualScreenWidth, area.top}, shade);
    CScreenSprite::DrawSolidRect({0.0f, area.bottom, kVirtualScreenWidth, kVirtualScreenHeight}, shade);
    // The side strips fill only the height between the top and bottom ones. The shade is
    // translucent, so overlapping strips would show as darker corners.
    CScreenSprite::DrawSolidRect({0.0f, area.top, area.left, area.bottom}, shade);
    CScreenSprite::DrawSolidRect({area.right, area.top, kVirtualScreenWidth, area.bottom}, shade);
}

void DrawBarButton(const BarButton& button, bool highlighted) {
    constexpr float kTextInset = 12.0f;
    // The box is drawn one unit narrower on each side than the area that takes touches, which
    // leaves a visible gap of two units between neighbours that have no dead strip between them.
    const CRect2D box(button.x + 1.0f, button.y, button.x + button.width - 1.0f, button.y + kButtonHeight);
    CScreenSprite::DrawSolidRect(box, (highlighted ? kTouchWhite : RgbaColour(0, 0, 0)).WithAlpha(kButtonAlpha));
    CTextPrinter::SetColour(
        (highlighted ? kHighlightedText : kTouchWhite).WithAlpha(SaturatingCast<uint8_t>(gFrontEnd.pageFade)));
    CTextPrinter::PrintString(CText::LookupGlobal(button.key), box.Centre().x, box.top + kTextInset);
}

} // namespace

// ---- Touches ----

void TouchscreenControls::UpdateEditor(float seconds) {
    // The phase runs from 0 to 1 and wraps, so at 0.2 a second a full cycle takes five seconds,
    // half of it for each picture.
    editBlink = std::fmod(editBlink + seconds * kBlinksPerSecond, 1.0f);
    FrameTouches frame;
    frame.seconds = seconds;
    for (int slot = 0; slot < Input_MaxTouches(); ++slot) {
        const TouchSample touch = TouchSample::Read(slot);
        // The tap clock runs for each slot, touched or not, because it measures the time since
        // that slot's last tap. It has to advance before a release is judged by it.
        TrackOf(touch).touchTapTime += seconds;
        if (touch.IsDown()) {
            HandleEditorTouch(touch, frame);
        } else if (touch.IsReleased()) {
            ReleaseEditorTouch(touch);
        }
    }
    for (const Id id : kAll) {
        if (IsEdited(Control(id))) {
            // The highlight is rebuilt from this frame's touches, so a control goes dark as soon
            // as its finger lifts. Controls outside the edited set keep their state.
            Control(id).pressed = frame.pressed[id];
            Control(id).justPressed = false;
        }
    }
    // The bars come after the controls, so a reset or a cancel overrides a drag made in the same
    // frame.
    UpdateEditorButtons();
}

void TouchscreenControls::HandleEditorTouch(const TouchSample& touch, FrameTouches& frame) {
    TouchTrack& track = TrackOf(touch);
    if (touch.IsPressed()) {
        // The control is chosen at the press and kept until the release, so a finger that slides
        // across other controls does not pick them up.
        track.editTouchControl = HitTest(touch.position.x, touch.position.y);
        track.touchStart = track.editPosition = touch.position;
        track.touchHoldTime = track.editTouchControl == None ? 0.0f : kNotRunning;
    } else if (track.editTouchControl != None) {
        DragControl(touch);
    } else if (track.touchHoldTime >= 0.0f) {
        track.touchHoldTime += frame.seconds;
    }
    if (track.editTouchControl != None) {
        frame.pressed.set(track.editTouchControl);
    }
}

void TouchscreenControls::ReleaseEditorTouch(const TouchSample& touch) {
    TouchTrack& track = TrackOf(touch);
    // Taking the control and clearing the slot in one step means that the early return below
    // leaves nothing marked as dragged.
    const Id dragged = std::exchange(track.editTouchControl, None);
    const bool followsTap = track.touchTapTime < kDoubleTapSeconds;
    track.touchHoldTime = kNotRunning;
    if (followsTap && dragged != None) {
        StepControlSize(dragged);
        track.touchTapTime += kTapTimeSpent;
        return;
    }
    // A double tap on empty ground, unlike one that resizes a control, goes on to the code below
    // and can restart the tap clock, so a quick third tap counts as a double tap again.
    if (followsTap) {
        HandleMiddleTap(track.touchStart);
    }
    const CVector2D moved = touch.position - track.touchStart;
    // Only a touch that ends near where it began starts the clock. Otherwise a drag followed by a
    // quick tap would resize the control.
    if (std::abs(moved.x) < kTapSlack && std::abs(moved.y) < kTapSlack) {
        track.touchTapTime = 0.0f;
    }
}

void TouchscreenControls::DragControl(const TouchSample& touch) {
    TouchTrack& track = TrackOf(touch);
    // The edit position marks how far the control has followed the finger. It advances only with
    // accepted steps, so a blocked control keeps its distance to the finger and tries to close it
    // on the next call.
    const auto tryStep = [&](CVector2D step) {
        const bool accepted = TryMoveControl(track.editTouchControl, step.x, step.y);
        track.editPosition += accepted ? step : CVector2D();
        return accepted;
    };

    const CVector2D whole = touch.position - track.editPosition;
    if (tryStep(whole)) {
        return;
    }
    // Each axis goes as far as it can, so the control slides along whatever stops it.
    for (const CVector2D part : {CVector2D(whole.x, 0.0f), CVector2D(0.0f, whole.y)}) {
        if (!tryStep(part)) {
            int pixels = SaturatingCast<int>(part.Length());
            // Walks in steps of one pixel until something blocks. With 7 pixels to go and 4 of
            // them clear, four steps are taken and the fifth ends the loop. Testing the count
            // first also avoids dividing by the length of a zero part.
            while (pixels > 0 && tryStep(part / part.Length())) {
                --pixels;
            }
        }
    }
}

/// The step is in pixels.
bool TouchscreenControls::TryMoveControl(Id id, float dx, float dy) {
    const CVector2D step = ToDesign({dx, dy});
    // Works on a copy, so a refused move leaves the control untouched and callers may probe one
    // place after another.
    TouchRect moved = Control(id).rect;
    moved.x += step.x;
    moved.y += step.y;

    const CRect2D drawn = DrawnRectOf(moved);
    // The arc slider may reach below the bottom edge, but the other three edges hold for it too.
    const bool fits = drawn.left >= kEditableArea.left && drawn.right <= kEditableArea.right &&
                      drawn.top >= kEditableArea.top && (drawn.bottom <= kEditableArea.bottom || id == ArcSlider);
    const auto isInTheWay = [&](Id other) {
        return other != id && TakesPart(Control(other)) && Overlap(drawn, DrawnRectOf(Control(other).rect));
    };
    if (!fits || std::any_of(kAll.begin(), kAll.end(), isInTheWay)) {
        return false;
    }
    Control(id).rect = moved;
    return true;
}

void TouchscreenControls::StepControlSize(Id id) {
    if (id == ArcSlider) {
        return;
    }
    TouchRect& rect = Control(id).rect;
    const TouchRect before = rect;
    const SizeSet& sizes = SizesOf(id);
    const size_t current = FindSize(sizes, rect);
    // Tries the sizes after the current one and wraps round. From index 4 of 6 the order is 5, 0,
    // 1, 2, 3 and finally 4 itself. The first that finds room wins, so a size that does not fit is
    // passed over.
    for (size_t step = 1; step <= sizes.size(); ++step) {
        const CVector2D size = sizes[(current + step) % sizes.size()];
        // The new size has to be in the control before the call below, because TryMoveControl
        // copies the rectangle and changes only its position.
        rect.w = size.x;
        rect.h = size.y;
        for (const CVector2D anchor : kResizeAnchors) {
            if (TryMoveControl(id, (before.w - size.x) * anchor.x, (before.h - size.y) * anchor.y)) {
                return;
            }
        }
    }
    // Reached when no size found room. The loop has overwritten the width and height, so they are
    // put back.
    rect = before;
}

// ---- The bars ----

void TouchscreenControls::UpdateEditorButtons() {
    // The highlight is worked out anew each time, so it goes out when the finger slides off a
    // button.
    editHighlight = EditorButton::None;
    for (int slot = 0; slot < Input_MaxTouches(); ++slot) {
        const TouchSample touch = TouchSample::Read(slot);
        if (touch.state != InputState::Held && !touch.IsReleased()) {
            continue;
        }
        for (size_t i = 0; i < std::size(kBarButtons); ++i) {
            if (kBarButtons[i].Contains(PixelsToVirtualScreen(touch.position))) {
                editHighlight = static_cast<EditorButton>(i);
            }
        }
        // A button acts on release, and it is the one under the finger at that moment. Lifting the
        // finger away from the bars passes None, which does nothing.
        if (touch.IsReleased()) {
            PressEditorButton(editHighlight);
        }
        // The first slot with a held or released touch decides, and further fingers are ignored.
        return;
    }
}

void TouchscreenControls::PressEditorButton(EditorButton button) {
    switch (button) {
    case EditorButton::None:
        break;
    case EditorButton::OnFoot:
    case EditorButton::Driving:
        gFrontEnd.currentPage = button == EditorButton::OnFoot ? kOnFootPage : kDrivingPage;
        editGroup = Group::None; // The next draw starts it again, with that page's group.
        break;
    case EditorButton::Reset:
        ResetGroupLayout(editGroup);
        break;
    case EditorButton::Cancel:
        for (const Id id : kAll) {
            Control(id).rect = savedControls[id];
        }
        // Cancel differs from OK only in putting the places back first. Both then end the edit and
        // swap the pages.
        [[fallthrough]];
    case EditorButton::Accept:
        editGroup = Group::None;
        FrontEnd_SwapPages(gFrontEnd);
        break;
    }
}

// ---- Drawing ----

void TouchscreenControls::DrawEditor(Group shownGroup, float fade) {
    if (gFrontEnd.currentPage == kFlyingPage) {
        shownGroup = Group::Flying;
    }
    // While the page fades, nothing is being edited, though a partly faded page is still drawn.
    // The group is taken up only at a fade of exactly 1.
    if (fade != 1.0f || shownGroup == Group::None) {
        editGroup = Group::None;
        if (fade == 0.0f || shownGroup == Group::None) {
            return;
        }
    } else if (editGroup == Group::None) {
        editGroup = shownGroup;
        // A control still marked from an earlier edit is let go, so that a finger already down
        // cannot drag it on the new page.
        for (TouchTrack& track : tracks) {
            track.editTouchControl = None;
        }
    }

    // The groups must be set before the loop below, which selects controls by group. Phone and
    // AttackLeft appear on the on-foot page and are hidden on the others.
    MoveToGroup(shownGroup == Group::OnFoot ? Group::EveryEditorPage : Group::Hidden, {Phone, AttackLeft});
    if (shownGroup == Group::OnFoot) {
        Control(SelectionExit).group = Group::Hidden;
        Control(Attack).group = Group::OnFoot;
    }
    for (const Id id : kAll) {
        // The flick marker has no place to edit, since UpdateFlick moves it to the finger.
        if (id != FlickMarker && (Control(id).group == shownGroup || Control(id).group == Group::EveryEditorPage)) {
            DrawEditedControl(id, fade);
        }
    }
    ShadeOutside(fade);
    DrawEditorButtons();
}

void TouchscreenControls::DrawEditedControl(Id id, float fade) {
    // A place with two uses blinks from one picture to the other.
    const float blinkAlpha = std::abs(std::sin(2.0f * std::numbers::pi_v<float> * editBlink));
    const bool secondUse = editBlink > 0.5f;
    TouchscreenButton& control = Control(id);
    switch (id) {
    case LookLeft:
    case LookRight:
        control.Draw(secondUse ? &Icon(kDriveByPicture) : nullptr, secondUse && id == LookRight, blinkAlpha);
        break;
    case Sprint:
        control.Draw(secondUse ? &Control(Jump).GetTexture() : nullptr, false, blinkAlpha);
        break;
    case HelpBoxArea:
    case TimerArea:
        control.Draw(&Icon(InGameLanguage(layout[id].texture)), false, fade);
        break;
    default:
        control.Draw(nullptr, false, fade);
        break;
    }
}

void TouchscreenControls::DrawEditorButtons() const {
    CTextPrinter::SetCentreOn();
    CTextPrinter::SetCentreSize(kVirtualScreenWidth);
    CTextPrinter::SetPropOn();
    CTextPrinter::SetBackgroundOff();
    CTextPrinter::SetFontStyle(FontStyle::Display);
    CTextPrinter::SetScale(0.5f, 0.7f);
    for (size_t i = 0; i < std::size(kBarButtons); ++i) {
        const auto button = static_cast<EditorButton>(i);
        const bool isCurrentPage = (button == EditorButton::OnFoot && gFrontEnd.currentPage == kOnFootPage) ||
                                   (button == EditorButton::Driving && gFrontEnd.currentPage == kDrivingPage);
        DrawBarButton(kBarButtons[i], isCurrentPage || button == editHighlight);
    }
    // Sends the labels out now, after the boxes they stand on.
    CTextPrinter::DrawNow();
}
