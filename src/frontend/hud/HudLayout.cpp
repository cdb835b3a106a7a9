/*
 * Turns the rectangles of the touch layout into places and scales on the virtual screen for the
 * HUD. GetHudArea picks the control that belongs to an area, takes its rectangle from the live
 * touch controls or the default layout, and converts it with the shared toVirtual factors.
 * Horizontal sizes are also multiplied by the aspect factor, vertical ones are not. Nothing is
 * cached, so a moved control takes effect at the next call.
 */
#include "frontend/hud/HudLayout.h"

#include "control/touch/TouchscreenControls.h"
#include "display/Display.h"
#include "frontend/hud/HudRenderer.h"

namespace {

/// Screen height over width on the virtual screen.
constexpr float kVirtualShape = 0.7f;

struct AreaReference {
    TouchControl::Id control;
    float width; ///< The design size that the HUD's positions inside the area are given for.
    float height;
};

AreaReference ReferenceOf(HudAreaKind kind) {
    switch (kind) {
    case HudAreaKind::Summary:
        return {TouchControl::SummaryArea, 240.0f, 160.0f};
    case HudAreaKind::Timer:
        return {TouchControl::TimerArea, 270.0f, 75.0f};
    case HudAreaKind::HelpBox:
        return {TouchControl::HelpBoxArea, 400.0f, 150.0f};
    case HudAreaKind::Radar:
        break;
    }
    // The radar leaves the switch by break, so this return also covers a value outside the
    // enumeration.
    return {TouchControl::RadarArea, 240.0f, 160.0f};
}

/// Before the touch controls exist, the default layout stands in.
TouchRect RectOf(TouchControl::Id control) {
    if (gTouchControls != nullptr) {
        return gTouchControls->Control(control).rect;
    }
    return MakeDefaultTouchLayout()[control].rect;
}

/// The area's size against the one that the HUD is designed for. Once the touch controls exist, they answer it.
CVector2D ScaleOf(HudAreaKind kind) {
    if (const TouchscreenControls* controls = gTouchControls) {
        switch (kind) {
        case HudAreaKind::Summary:
            return {controls->SummaryScaleX(), controls->SummaryScaleY()};
        case HudAreaKind::Timer:
            return {controls->TimerScaleX(), controls->TimerScaleY()};
        case HudAreaKind::HelpBox:
            return {controls->HelpBoxScaleX(), controls->HelpBoxScaleY()};
        case HudAreaKind::Radar:
            break;
        }
        return {controls->RadarScaleX(), controls->RadarScaleY()};
    }
    // An area exactly as large as its reference gives 1 in both directions.
    const AreaReference reference = ReferenceOf(kind);
    const TouchRect rect = RectOf(reference.control);
    return {rect.w / reference.width, rect.h / reference.height};
}

} // namespace

float HudScreenShape() {
    return static_cast<float>(GetScreenHeight()) / static_cast<float>(GetScreenWidth());
}

// A 16:9 screen has a shape of 0.5625, which gives about 0.80. Multiplying widths by it cancels
// the sideways stretch of the virtual screen, so a square stays square.
float HudAspectFactor() {
    return HudScreenShape() / kVirtualShape;
}

HudArea GetHudArea(HudAreaKind kind) {
    const AreaReference reference = ReferenceOf(kind);
    const TouchRect rect = RectOf(reference.control);
    const float aspect = HudAspectFactor();
    HudArea area;
    area.x = rect.x * TouchscreenControls::toVirtualX;
    area.y = rect.y * TouchscreenControls::toVirtualY;
    const CVector2D scale = ScaleOf(kind);
    // Already includes the aspect factor, so callers of HudArea::X must not apply it again.
    area.ux = scale.x * aspect;
    area.uy = scale.y;
    area.right = area.x + rect.w * TouchscreenControls::toVirtualSize * aspect;
    // Width and height stay in layout units, unlike right; they are for ratios such as width /
    // 270.
    area.width = rect.w;
    area.height = rect.h;
    return area;
}

float CHudRenderer::GetRadarLeft() {
    return GetHudArea(HudAreaKind::Radar).x;
}

float CHudRenderer::GetRadarTop() {
    return GetHudArea(HudAreaKind::Radar).y;
}

float CHudRenderer::GetRadarWidth() {
    return RectOf(TouchControl::RadarArea).w * TouchscreenControls::toVirtualSize * HudAspectFactor();
}

float CHudRenderer::GetRadarHeight() {
    return RectOf(TouchControl::RadarArea).h * TouchscreenControls::toVirtualSize;
}
