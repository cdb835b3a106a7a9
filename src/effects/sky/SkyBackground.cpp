/*
 * Paints the sky as screen-wide bands that tilt with the camera's roll. Render measures the roll,
 * stores the horizon's height, slope and colour in a shared record, then draws the gradient, a
 * thin horizon band and a plain fill above them. RenderHorizon lays haze along the horizon from
 * that same record, so it relies on Render having run first for the current camera.
 */
#include "effects/sky/SkyBackground.h"

#include "control/camera/Camera.h"
#include "display/SceneConstants.h"
#include "effects/WorldSprite.h"
#include "effects/sky/WeatherCycle.h"
#include "frontend/text/ScreenSprite.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kGradientHeight = 224.0f;
constexpr float kHorizonBandHeight = 4.0f;

struct Horizon {
    float y = 0.0f;     ///< At the middle of the screen.
    float slope = 0.0f; ///< How much lower it is at the left edge.
    RgbaColour colour;
};

/// A line across the screen, by its heights at the two edges.
struct Edge {
    float left = 0.0f;
    float right = 0.0f;
};

Horizon gHorizon;

// For a unit forward vector this is more than about 64 degrees below level. Render then leaves the
// horizon's height as it was, so RenderHorizon makes the same test before using it.
bool IsLookingSteeplyDown() {
    return gCamera.m_matrix.forward.z < -0.9f;
}

// Screen y grows downwards, so a negative distance lies above the horizon. With y 100, slope 10
// and distance 4, the edges are 114 on the left and 94 on the right.
Edge BelowHorizon(float distance) {
    return {gHorizon.y + gHorizon.slope + distance, gHorizon.y - gHorizon.slope + distance};
}

void DrawBand(Edge top, Edge bottom, RgbaColour topColour, RgbaColour bottomColour) {
    CScreenSprite::DrawSolidQuad4Colours(bottomColour, bottomColour, topColour, topColour, {0.0f, bottom.left},
                                         {kVirtualScreenWidth, bottom.right}, {0.0f, top.left},
                                         {kVirtualScreenWidth, top.right});
}

float MeasureRoll() {
    const CVector left = CrossProduct(gCamera.m_matrix.up, gCamera.m_matrix.forward).Normalised();
    // A level side vector has a horizontal length of 1 and gives angle 0. Rounding can push the
    // length just past 1, where acos returns NaN, hence the cap.
    const float angle = std::acos(std::min(left.Length2D(), 1.0f));
    return left.z < 0.0f ? -angle : angle;
}

Display::Float4 ToShaderColour(RgbaColour colour) {
    return {colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, 0.0f};
}

RgbaColour HazeColour(RgbaColour top, RgbaColour bottom) {
    // Two parts of the lower colour to one of the upper: 90 above 150 gives (90 + 300) / 3 = 130.
    const auto mix = [](int above, int below) { return static_cast<uint8_t>((above + 2 * below) / 3); };
    return {mix(top.red, bottom.red), mix(top.green, bottom.green), mix(top.blue, bottom.blue), bottom.alpha};
}

void FillAboveGradient(RgbaColour colour) {
    const Edge gradientTop = BelowHorizon(-kGradientHeight);
    // With both ends of the gradient's top below the screen, the plain colour covers everything.
    // With both at or above the screen's top, there is nothing left to fill.
    if (std::min(gradientTop.left, gradientTop.right) > kVirtualScreenHeight) {
        CScreenSprite::DrawSolidRect(kWholeScreen, colour);
    } else if (std::max(gradientTop.left, gradientTop.right) > 0.0f) {
        const Edge farAbove = BelowHorizon(-2.0f * kVirtualScreenHeight);
        DrawBand({std::min(farAbove.left, 0.0f), std::min(farAbove.right, 0.0f)}, gradientTop, colour, colour);
    }
}

} // namespace

void CSkyBackground::Render(RgbaColour top, RgbaColour bottom) {
    if (!enabled) {
        return;
    }
    rollAngle = MeasureRoll();
    gHorizon.slope = std::tan(rollAngle) * kVirtualScreenWidth / 2.0f;
    if (IsLookingSteeplyDown()) {
        gHorizon.colour = {50, 50, 50};
        CScreenSprite::DrawSolidRect(kWholeScreen, gHorizon.colour);
        return;
    }

    upperColour = top;
    lowerColour = bottom;
    Display::SetSceneConstant(Display::EFragmentConstant::Custom6, ToShaderColour(bottom));
    Display::SetSceneConstant(Display::EFragmentConstant::Custom7, ToShaderColour(top));

    gHorizon.y = CWorldSprite::HorizonScreenY();
    gHorizon.colour = HazeColour(top, bottom);
    DrawBand(BelowHorizon(-kGradientHeight), BelowHorizon(0.0f), top, bottom);
    DrawBand(BelowHorizon(0.0f), BelowHorizon(kHorizonBandHeight), gHorizon.colour, gHorizon.colour);
    FillAboveGradient(top);
}

void CSkyBackground::RenderHorizon() {
    constexpr float kHazeHeight = 36.0f;
    if (CWeatherCycle::newType == WeatherType::Foggy || IsLookingSteeplyDown()) {
        return;
    }
    const RgbaColour dense = gHorizon.colour.WithAlpha(230);
    // The haze thickens from alpha 80 to 230 within the horizon band, then fades to nothing 36
    // units below the horizon.
    DrawBand(BelowHorizon(0.0f), BelowHorizon(kHorizonBandHeight), gHorizon.colour.WithAlpha(80), dense);
    DrawBand(BelowHorizon(kHorizonBandHeight), BelowHorizon(kHazeHeight), dense, {100, 100, 100, 0});
}
