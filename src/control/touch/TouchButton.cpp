/*
 * Draws the touch controls: buttons with an optional pressure ring, a nub that rides on an arc,
 * and the stick. Pressed flags, forces and nub positions are read from the objects' fields;
 * drawing mostly turns them into rectangles on the virtual screen. Pictures go through one helper
 * that skips those that did not load. When the pad input display is on, buttons and stick show the
 * pad's state instead of the touches.
 */
#include "control/touch/TouchButton.h"

#include "base/Convert.h"
#include "control/Pad.h"
#include "control/touch/TouchSituation.h"
#include "control/touch/TouchscreenControls.h"
#include "display/Display.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/Options.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr RgbaColour kPressedTint{255, 0, 0};
constexpr RgbaColour kPressedNubTint{255, 128, 128};
constexpr RgbaColour kForceColour{0, 0, 255};
constexpr float kButtonAlpha = 224.0f;
constexpr float kRingScale = 1.25f; ///< Of the button's size.

constexpr const char* kDiscTexture = "hud_circle";
constexpr float kStickRadius = 84.0f; ///< Design units.
constexpr float kStickNubRadius = 24.0f;
constexpr float kStickNubShift = 1.5f;                 ///< Pixels.
constexpr CVector2D kPadInputStickPlace{0.15f, 0.75f}; ///< Of the screen.

CRect2D RectAround(CVector2D centre, CVector2D halfSize) {
    return {centre.x - halfSize.x, centre.y - halfSize.y, centre.x + halfSize.x, centre.y + halfSize.y};
}

/// From pixels to the virtual screen.
CRect2D SquareAround(CVector2D centre, float radius) {
    // The radius is converted separately for each axis, so a circle in pixels stays round however
    // the screen is shaped.
    return RectAround(PixelsToVirtualScreen(centre), PixelsToVirtualScreen({radius, radius}));
}

bool HasAimedWeapon() {
    using namespace TouchSituation;
    constexpr int kFirstAimedSlot = 3;
    constexpr int kLastAimedSlot = 8;
    return Weapon() == WeaponType::M4 || Weapon() == WeaponType::Ruger || HasScopedWeapon() ||
           (WeaponSlot() >= kFirstAimedSlot && WeaponSlot() <= kLastAimedSlot);
}

} // namespace

void DrawTouchPicture(const CScreenSprite& sprite, CRect2D place, RgbaColour colour, bool mirrored) {
    if (mirrored) {
        // Exchanged edges flip the picture. `place` is a copy, so the caller's rectangle is
        // unaffected.
        std::swap(place.left, place.right);
    }
    if (sprite.HasPicture()) {
        sprite.DrawRect(place, colour);
    }
}

CRect2D DrawnRectOf(const TouchRect& rect) {
    // Positions scale by axis while both sizes share one factor, so a button moves with the
    // screen's shape without being stretched by it.
    const float left = rect.x * TouchscreenControls::toVirtualX;
    const float top = rect.y * TouchscreenControls::toVirtualY;
    return {left, top, left + SquareWidth(rect.w) * TouchscreenControls::toVirtualSize,
            top + rect.h * TouchscreenControls::toVirtualSize};
}

CVector2D GetTouchScreenSize() {
    return {static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight())};
}

CVector2D PixelsToVirtualScreen(CVector2D point) {
    const CVector2D screen = GetTouchScreenSize();
    // Both screen sizes are divisors and must not be zero.
    return {point.x * kVirtualScreenWidth / screen.x, point.y * kVirtualScreenHeight / screen.y};
}

// ---- Buttons ----

TouchscreenButton::TouchscreenButton(const char* textureName, const TouchRect& place) : rect(place) {
    if (textureName[0] != '\0') {
        texture.LoadPng(textureName);
    }
    background.LoadPng(kDiscTexture);
}

void TouchscreenButton::Reset() {
    pressed = false;
    justPressed = false;
    pressAmount = 0.0f;
}

bool TouchscreenButton::LooksPressed() const {
    if (gOptions.showPadInput) {
        return CPad::Player().IsHeld(padMask);
    }
    // Outside the menu, the driving group and aiming, a toggle button shows the opposite of its
    // state: with pressed false it is drawn as pressed.
    const bool inverted = toggle && !gFrontEnd.menuActive && !HasAimedWeapon() && group != eTouchGroup::Driving;
    return pressed != inverted;
}

void TouchscreenButton::Draw(const CScreenSprite* textureOverride, bool mirrored, float alpha) {
    const bool looksPressed = LooksPressed();
    // An alpha of 0.5 gives 112. While the buy selection is raised, alpha is ignored and the
    // button is opaque.
    const uint8_t opacity = gFrontEnd.buySelection.raised ? 255 : SaturatingCast<uint8_t>(kButtonAlpha * alpha);
    DrawTouchPicture(textureOverride != nullptr ? *textureOverride : GetTexture(), DrawnRectOf(rect),
                     (looksPressed ? kPressedTint : kTouchWhite).WithAlpha(opacity), mirrored);
    if (!looksPressed) {
        // Drops the old force, so the next press does not begin with the ring of the last one.
        pressAmount = 0.0f;
    } else if (pressAmount > 0.0f) {
        DrawPressureRing();
    }
}

void TouchscreenButton::DrawPressureRing() const {
    const CRect2D place = DrawnRectOf(rect);
    const CVector2D halfSize = CVector2D(place.Width(), place.Height()) * (kRingScale / 2.0f);
    // With ringFull at 0.8, a force of 0.4 fills half of the ring and anything above 0.8 fills it
    // whole. ringFull must not be zero.
    const float fill = std::min(pressAmount, ringFull) / ringFull;
    DrawTouchPicture(background, RectAround(place.Centre(), halfSize), kTouchWhite);
    // Drawn second, so that the blue disc grows over the white one.
    DrawTouchPicture(background, RectAround(place.Centre(), halfSize * fill), kForceColour);
}

// ---- The arc slider ----

TouchscreenNipple::TouchscreenNipple(const char* baseTexture, const char* nubTexture, const TouchRect& place)
    : TouchscreenButton(baseTexture, place) {
    nub.LoadPng(nubTexture);
}

void TouchscreenNipple::Reset() {
    nubX = kCentred;
    pressed = false;
}

void TouchscreenNipple::Draw(const CScreenSprite* /*textureOverride*/, bool /*mirrored*/, float alpha) {
    const auto opacity = SaturatingCast<uint8_t>(255.0f * alpha);
    DrawTouchPicture(GetTexture(), {rect.x, rect.y, rect.x + rect.w, rect.y + rect.h}, kTouchWhite.WithAlpha(opacity));

    const float radius = rect.w / 2.0f;
    CVector2D centre(rect.x + radius, rect.y + 0.38f * rect.h);
    if (nubX != kCentred) {
        const float offset = nubX - centre.x;
        // Follows the upper half of a circle centred 1.38 heights below the top of the rectangle.
        // With a radius of 50 and the nub 30 off centre, the root is 40, so it sits 10 lower than
        // in the middle. Beyond the circle's ends the max keeps the root real. The arc's top meets
        // the resting place at 0.38 when the rectangle is twice as wide as it is high.
        centre = {nubX, rect.y + 1.38f * rect.h - std::sqrt(std::max(radius * radius - offset * offset, 0.0f))};
    }
    DrawTouchPicture(nub, RectAround(centre, {rect.w / 8.0f, rect.w / 8.0f}),
                     (pressed ? kPressedNubTint : kTouchWhite).WithAlpha(opacity));
}

// ---- The stick ----

void TouchStick::Create(float screenScale) {
    base.LoadPng(kDiscTexture);
    nub.LoadPng(kNubTexture);
    radius = kStickRadius * screenScale;
    nubRadius = kStickNubRadius * screenScale;
}

void TouchStick::Place(int slot, CVector2D point) {
    const CVector2D screen = GetTouchScreenSize();
    // Comes before the slot is stored, because Release clears it.
    Release();
    touch = slot;
    // A touch at x = 20 with a radius of 84 puts the centre at 84, so the whole base stays
    // visible. On a screen smaller than the stick, the far edge wins.
    centre = {std::min(std::max(point.x, radius), screen.x - radius),
              std::min(std::max(point.y, radius), screen.y - radius)};
    nubOffset = {};
}

// Centre and nub offset stay as they were. With no touch and no fade left, Draw shows nothing.
void TouchStick::Release() {
    touch = kNoTouch;
    fade = 0.0f;
    force = 0.0f;
}

void TouchStick::Draw(float alpha, float scale) {
    if (gOptions.showPadInput) {
        const CVector2D screen = GetTouchScreenSize();
        const CPadState& pad = CPad::Player().NewState;
        centre = {kPadInputStickPlace.x * screen.x, kPadInputStickPlace.y * screen.y};
        // Overwrites the touch position as well. A fully pushed pad stick puts the nub's centre on
        // the rim of the base.
        nubOffset = CVector2D(pad.LeftStickX, pad.LeftStickY) * (radius / CPadState::kStickRange);
    } else if (!IsTouched() && fade == 0.0f) {
        return;
    }

    // Past the check above, a fade of 0 means that the stick is held, so it gets full strength.
    // Otherwise the seconds left serve directly as opacity: 0.5 is half, and anything over 1
    // saturates.
    const RgbaColour colour =
        kTouchWhite.WithAlpha(SaturatingCast<uint8_t>(255.0f * (fade == 0.0f ? 1.0f : fade) * alpha));
    DrawTouchPicture(base, SquareAround(centre, radius * scale), colour);
    DrawTouchPicture(nub, SquareAround(centre + nubOffset + CVector2D(kStickNubShift, kStickNubShift), nubRadius),
                     colour);
    // Grows from the centre with the force and covers the base exactly at 1. It is drawn last,
    // over the nub.
    if (force > 0.0f) {
        DrawTouchPicture(base, SquareAround(centre, radius * scale * force), kForceColour);
    }
}
