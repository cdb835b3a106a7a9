#pragma once

#include "base/Vector.h"

/// The four areas of the touch layout that the HUD places itself by.
enum class HudAreaKind { Summary, Timer, HelpBox, Radar };

/// One of those areas on the virtual screen, with the units that the HUD's positions inside it are given in.
struct HudArea {
    float x = 0.0f;      ///< Left, on the virtual screen.
    float y = 0.0f;      ///< Top.
    float ux = 1.0f;     ///< Screen units for each horizontal unit of the area's design, the screen's shape included.
    float uy = 1.0f;     ///< Likewise vertically.
    float right = 0.0f;  ///< Right edge, the screen's shape included.
    float width = 0.0f;  ///< In design units of the touch layout.
    float height = 0.0f; ///< Likewise.

    float X(float u) const { return x + u * ux; }
    float Y(float v) const { return y + v * uy; }
};

/// Screen height over width, in pixels.
float HudScreenShape();
/// 1 on a screen of the virtual screen's shape; wider screens give less.
float HudAspectFactor();
/// Read afresh each time, since the player may move the areas in the layout editor.
HudArea GetHudArea(HudAreaKind kind);
