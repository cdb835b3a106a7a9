#pragma once

#include "base/Vector.h"
#include "control/touch/TouchLayout.h"
#include "frontend/text/ScreenSprite.h"

inline constexpr RgbaColour kTouchWhite{255, 255, 255};

/// On the virtual screen. A picture that did not load leaves no trace.
void DrawTouchPicture(const CScreenSprite& sprite, CRect2D place, RgbaColour colour, bool mirrored = false);
/// A rectangle in design units as it is drawn on the virtual screen.
CRect2D DrawnRectOf(const TouchRect& rect);
/// The back buffer's size in pixels.
CVector2D GetTouchScreenSize();
CVector2D PixelsToVirtualScreen(CVector2D point);

/// A picture that can be pressed. The manager decides when it is.
class TouchscreenButton {
public:
    /// An empty name loads no picture.
    TouchscreenButton(const char* textureName, const TouchRect& place);
    virtual ~TouchscreenButton() = default;

    /// A null `textureOverride` draws its own picture.
    virtual void Draw(const CScreenSprite* textureOverride, bool mirrored, float alpha);
    virtual void Reset();

    const CScreenSprite& GetTexture() const { return *shownTexture; }
    /// Shows the other's picture from now on. That one must outlive every draw.
    void BorrowTexture(const TouchscreenButton& other) { shownTexture = other.shownTexture; }

    TouchRect rect;
    eTouchGroup group = eTouchGroup::Hidden;
    ePadButtonMask padMask = ePadButtonMask::None;
    bool toggle = false;      ///< Each release flips it; otherwise it is pressed while held.
    bool pressed = false;     ///< In this frame.
    bool justPressed = false; ///< A touch came down on it and has not been released over it.
    float pressAmount = 0.0f; ///< The touch's force, 0 to 1.
    float ringFull = 0.8f;    ///< The force that fills the pressure ring.

private:
    bool LooksPressed() const;
    void DrawPressureRing() const;

    CScreenSprite texture;
    CScreenSprite background; ///< Of the pressure ring.
    const CScreenSprite* shownTexture = &texture;
};

/// A button with a nub that rides on an arc.
class TouchscreenNipple final : public TouchscreenButton {
public:
    static constexpr float kCentred = -1.0f;

    TouchscreenNipple(const char* baseTexture, const char* nubTexture, const TouchRect& place);

    void Draw(const CScreenSprite* textureOverride, bool mirrored, float alpha) override;
    void Reset() override;

    float nubX = kCentred; ///< Design units.

private:
    CScreenSprite nub;
};

/// The analogue stick that appears where a finger lands. Everything is in pixels.
struct TouchStick {
    static constexpr int kNoTouch = -1;
    static constexpr const char* kNubTexture = "hud_analognub";

    void Create(float screenScale);
    void Draw(float alpha, float scale);

    /// Centres it as near to the point as fits on the screen.
    void Place(int slot, CVector2D point);
    /// Lets go without a fade.
    void Release();
    bool IsTouched() const { return touch != kNoTouch; }
    float Travel() const { return radius - nubRadius; }
    /// The nub's offset as a fraction of its travel.
    CVector2D GetValue() const { return nubOffset / Travel(); }

    CScreenSprite base;
    CScreenSprite nub;
    CVector2D centre;
    CVector2D nubOffset;
    float radius = 0.0f;
    float nubRadius = 0.0f;
    float fade = 0.0f;    ///< Seconds for which it still shows after a release.
    int touch = kNoTouch; ///< The slot that drives it.
    float force = 0.0f;   ///< Of that touch, 0 to 1.
};
