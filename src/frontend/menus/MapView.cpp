/*
 * Turns touches or pad input into the city map's centre, zoom, cursor and waypoint, then draws the
 * picture, blips, legend and zone name from them. MapView_Reset opens the map, after which
 * MapView_Update and MapView_Draw work on the same CMapView. An update handles the legend and
 * closing first, then taps or the cursor, then dragging and zooming, and last records the control
 * states that the next update compares against. Touches arrive in pixels, the centre and cursor
 * are in virtual-screen units, and world positions come from the radar's transform. The textures
 * are loaded at the latest when the page is drawn.
 */
#include "frontend/menus/MapView.h"

#include "base/ScopedValue.h"
#include "base/Vector.h"
#include "control/GamePad.h"
#include "control/Input.h"
#include "control/Pad.h"
#include "control/touch/TouchscreenControls.h"
#include "display/Display.h"
#include "display/Texture.h"
#include "frontend/hud/Radar.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/MenuState.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "world/ZoneTable.h"

#include <algorithm>
#include <cmath>

namespace {

// The lower limit must stay at 1 or more: ClampCentre derives its ranges from zoom - 1, and a
// negative result would turn them inside out.
constexpr float kMinZoom = 1.0f;
constexpr float kMaxZoom = 3.0f;
constexpr float kLongestTap = 0.1f; ///< Seconds.
constexpr float kZoneHold = 0.5f;   ///< Seconds before the zone under the finger is named.
// Virtual-screen units per update, not per second.
constexpr float kCursorStep = 5.0f;
constexpr float kCursorLeft = 64.0f;
constexpr float kCursorRight = 576.0f;
constexpr float kCursorTop = 44.8f;
constexpr float kCursorBottom = 403.2f;
constexpr float kTriggerZoomStep = 0.1f;
constexpr float kPadPanFactor = 0.03f;
constexpr RgbaColour kWhite{255, 255, 255, 255};
constexpr RgbaColour kBlack{0, 0, 0, 255};

std::unique_ptr<CScreenSprite> gCityPicture;
std::unique_ptr<CScreenSprite> gLegendBackground;
// Says that loading was tried, not that it worked; either sprite may still be null, so the drawing
// code tests each one.
bool gMapTexturesLoaded = false;

float Aspect() {
    return Display::GetAspectRatio();
}

/// Keeps the picture over the screen: at zoom 1 it cannot move at all.
void ClampCentre(CMapView& view) {
    // The centre's freedom grows with the zoom. With an aspect of 4:3 and zoom 1.5, k is 0.5 and
    // halfX about 171.4, so x may run from about 228.6 to 571.4 and y from about 98.1 to 309.2.
    // Clamp the zoom before calling this, since std::clamp needs its low bound no greater than its
    // high one.
    const float k = view.zoom - 1.0f;
    const float halfX = 457.14288f / Aspect() * k;
    view.centreX = std::clamp(view.centreX, 400.0f - halfX, 400.0f + halfX);
    view.centreY = std::clamp(view.centreY, 200.0f - 203.83998f * k, 200.0f + 218.4f * k);
}

CVector2D TouchPixels(int32_t slot) {
    int x = 0;
    int y = 0;
    Input_GetTouchPosition(slot, &x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

CVector2D ToVirtual(CVector2D pixels) {
    // The screen size is raised to at least 1 so that a size of zero cannot cause a division by
    // zero.
    return {pixels.x * kVirtualScreenWidth / static_cast<float>(std::max(GetScreenWidth(), 1)),
            pixels.y * kVirtualScreenHeight / static_cast<float>(std::max(GetScreenHeight(), 1))};
}

/// The radar's transform is the small radar's between drawings, so the map's is set up for the conversion.
CVector2D MapToWorld(CVector2D screen) {
    const ScopedValue drawing(gFrontEnd.drawingMap, true);
    CRadar::BeginMapScreen();
    return CRadar::RadarToWorld(CRadar::MapScreenToRadar(screen));
}

// Null when no zone covers the point. The lookup is done at world height 0, as the map gives no
// height.
const TextChar* ZoneNameAt(CVector2D screen) {
    const CVector2D world = MapToWorld(screen);
    const CZone* zone = CZoneTable::FindMapOrInfoZoneAt(CVector(world.x, world.y, 0.0f), true, true);
    return zone != nullptr ? CText::LookupGlobal(zone->name.data()) : nullptr;
}

bool ControllerInUse() {
    return gTouchControls != nullptr && gTouchControls->controllerInUse;
}

// True only in the update where a control goes from pressed to not pressed. It relies on
// MapView_Update having stored the earlier state at its end.
bool ControlReleased(TouchControl::Id id, bool wasPressed) {
    return gTouchControls != nullptr && wasPressed && !gTouchControls->Control(id).pressed;
}

void ToggleLegendByTouch(CMapView& view) {
    for (int32_t slot = 0; slot < Input_MaxTouches(); ++slot) {
        if (Input_GetTouchState(slot) != InputState::Pressed) {
            continue;
        }
        const CVector2D at = ToVirtual(TouchPixels(slot));
        // The area that works as a legend button, in virtual-screen units, which is why the touch
        // is converted before the test.
        if (at.x >= 19.0f && at.x <= 142.0f && at.y >= 388.0f && at.y <= 404.0f) {
            gFrontEnd.showMapLegend = !gFrontEnd.showMapLegend;
        }
    }
    if (ControlReleased(TouchControl::MapKey, view.legendWasPressed)) {
        gFrontEnd.showMapLegend = !gFrontEnd.showMapLegend;
    }
}

// Runs before the taps are handled, so a map that closes in this update no longer reacts to the
// touch that closed it.
void CloseIfAsked(CMapView& view) {
    if (!view.closeRequest && !ControlReleased(TouchControl::MapClose, view.closeWasPressed)) {
        return;
    }
    view.zoneSprite.reset();
    view.active = false;
    // MapView_Draw shows the zone name whenever this pointer is set, even if the map is not
    // active, so it has to be cleared here.
    view.zoneText = nullptr;
    FrontEnd_PlaySound(FrontEndSound::Back);
    view.closeRequest = false;
}

/// Keeps two touches; returns how many are held, and where they were before this frame.
int32_t TrackTouches(CMapView& view, CVector2D& oldA, CVector2D& oldB) {
    oldA = {view.touchAPos[0], view.touchAPos[1]};
    oldB = {view.touchBPos[0], view.touchBPos[1]};
    for (int32_t* slot : {&view.touchA, &view.touchB}) {
        float* position = slot == &view.touchA ? view.touchAPos : view.touchBPos;
        // The other slot's touch is passed over below, so one finger can never fill both slots and
        // pass for a pinch.
        const int32_t other = slot == &view.touchA ? view.touchB : view.touchA;
        if (*slot == CMapView::kNoTouch) {
            for (int32_t touch = 0; touch < Input_MaxTouches(); ++touch) {
                if (touch != other && Input_GetTouchState(touch) == InputState::Pressed) {
                    *slot = touch;
                    // A new touch has no earlier position, so the old one is set to the present
                    // one too. Without that, the map would jump by the distance from the last
                    // finger's position.
                    const CVector2D at = TouchPixels(touch);
                    position[0] = at.x;
                    position[1] = at.y;
                    (slot == &view.touchA ? oldA : oldB) = at;
                    break;
                }
            }
            continue;
        }
        // A lifted finger only frees its slot here; a new press can take the slot from the next
        // update on.
        if (!IsDown(Input_GetTouchState(*slot))) {
            *slot = CMapView::kNoTouch;
            continue;
        }
        const CVector2D at = TouchPixels(*slot);
        position[0] = at.x;
        position[1] = at.y;
    }
    return (view.touchA != CMapView::kNoTouch ? 1 : 0) + (view.touchB != CMapView::kNoTouch ? 1 : 0);
}

// A short press and release toggles the waypoint, while a long hold names the zone. All touches
// share one holdTime, so two held fingers add to it twice per update.
void HandleTouchTaps(CMapView& view, float seconds) {
    for (int32_t slot = 0; slot < Input_MaxTouches(); ++slot) {
        const InputState state = Input_GetTouchState(slot);
        const CVector2D pixels = TouchPixels(slot);
        if (state == InputState::Released) {
            view.justOpened = false;
            const bool onControl =
                gTouchControls != nullptr && gTouchControls->HitTest(pixels.x, pixels.y) != TouchControl::None;
            // The hold time tells a tap from a drag or a hold, and a tap on a touch control must
            // not also move the waypoint.
            if (view.holdTime <= kLongestTap && !onControl) {
                // A tap with a waypoint set only removes it; the next tap places a new one.
                view.waypointSet = !view.waypointSet;
                if (view.waypointSet) {
                    const CVector2D world = MapToWorld(ToVirtual(pixels));
                    view.waypointX = world.x;
                    view.waypointY = world.y;
                }
            }
            view.zoneText = nullptr;
        } else if (state == InputState::Held) {
            view.holdTime += seconds;
            // The name is looked up once per hold and then kept until a release, even if the
            // finger slides into another zone.
            if (view.holdTime >= kZoneHold && view.zoneText == nullptr) {
                view.zoneText = ZoneNameAt(ToVirtual(pixels));
            }
        } else if (state == InputState::Pressed && !view.justOpened) {
            view.holdTime = 0.0f;
        }
    }
}

void HandleCursor(CMapView& view) {
    // Looked up anew in each update, unlike the touch version, so the name follows the cursor and
    // disappears where there is no zone.
    view.zoneText = ZoneNameAt({view.cursorX, view.cursorY});
    if (CPad::Player().IsPressed(&CPadState::ButtonX)) {
        view.waypointSet = !view.waypointSet;
        if (view.waypointSet) {
            const CVector2D world = MapToWorld({view.cursorX, view.cursorY});
            view.waypointX = world.x;
            view.waypointY = world.y;
        }
    }
}

// Converts a movement rather than a position, from pixels to virtual-screen units, with the same
// guard against a zero screen size as ToVirtual.
CVector2D ScaledMove(CVector2D before, CVector2D now) {
    return {(now.x - before.x) * kVirtualScreenWidth / static_cast<float>(std::max(GetScreenWidth(), 1)),
            (now.y - before.y) * kVirtualScreenHeight / static_cast<float>(std::max(GetScreenHeight(), 1))};
}

float TouchDistance(CVector2D a, CVector2D b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

void DragAndPinch(CMapView& view, int32_t tracked, CVector2D oldA, CVector2D oldB) {
    const CVector2D nowA{view.touchAPos[0], view.touchAPos[1]};
    const CVector2D nowB{view.touchBPos[0], view.touchBPos[1]};
    if (tracked == 2) {
        const float before = TouchDistance(oldA, oldB);
        // Two touches on the same spot give no ratio to scale by, so the zoom is left as it is.
        if (before > 0.0f) {
            // The zoom follows the ratio of the finger distances: at zoom 1.5, fingers going from
            // 100 to 150 pixels apart give 2.25.
            view.zoom = std::clamp(view.zoom * TouchDistance(nowA, nowB) / before, kMinZoom, kMaxZoom);
        }
        const CVector2D moveA = ScaledMove(oldA, nowA);
        const CVector2D moveB = ScaledMove(oldB, nowB);
        // The picture moves by the mean of both movements, so fingers moving equally far in
        // opposite directions zoom without panning.
        view.centreX += (moveA.x + moveB.x) / 2.0f;
        view.centreY += (moveA.y + moveB.y) / 2.0f;
        ClampCentre(view);
    } else if (tracked == 1) {
        const bool usesA = view.touchA != CMapView::kNoTouch;
        const CVector2D move = usesA ? ScaledMove(oldA, nowA) : ScaledMove(oldB, nowB);
        view.centreX += move.x;
        view.centreY += move.y;
        ClampCentre(view);
    }
}

void PadZoomAndPan(CMapView& view) {
    const CPad& pad = CPad::Player();
    if (pad.NewState.LeftShoulder2 != 0) {
        view.zoom -= kTriggerZoomStep;
    }
    if (pad.NewState.RightShoulder2 != 0) {
        view.zoom += kTriggerZoomStep;
    }
    // Must come before the pan, because MapView_Pan ends in ClampCentre, which needs a zoom within
    // the limits.
    view.zoom = std::clamp(view.zoom, kMinZoom, kMaxZoom);
    // The picture moves against the stick: pushing towards positive x shifts the picture to lower
    // x, which shows more of what lies on that side.
    MapView_Pan(view, -static_cast<float>(pad.MenuX()) * kPadPanFactor,
                -static_cast<float>(pad.MenuY()) * kPadPanFactor, true);
}

/// The cursor moves first; the map follows once the cursor reaches the edge of its box.
void PanAxis(float& centre, float& cursor, float delta, float middle, float low, float high) {
    // With the cursor in the middle, the map itself moves. The cursor leaves the middle when
    // MapView_Pan finds that the map has hit its limit on that axis.
    if (cursor == middle) {
        centre += delta;
        return;
    }
    if (delta != 0.0f) {
        // The cursor goes against delta, because delta is the picture's movement. Its step has a
        // fixed size; only the sign of delta counts.
        cursor += delta > 0.0f ? -kCursorStep : kCursorStep;
        if (cursor <= low || cursor >= high) {
            centre += delta;
        }
    }
}

void DrawLegend(const CFrontEnd& frontEnd) {
    // Keeps the legend's proportions on wider screens: 1 at 4:3 and 0.75 at 16:9, where the
    // background's right edge falls from 451 to 348.
    const float f = (4.0f / 3.0f) / Aspect();
    if (gLegendBackground != nullptr) {
        gLegendBackground->DrawRect(CRect2D(39.0f, 5.0f, 39.0f + 412.0f * f, 417.0f), kWhite);
    }
    const float x = std::trunc(39.0f + 12.0f * f);
    CTextPrinter::SetFontStyle(FontStyle::Display);
    CTextPrinter::SetScale(0.9f, 1.0f);
    CTextPrinter::SetLeftAlign();
    CTextPrinter::SetColour(kWhite);
    CTextPrinter::SetDropShadowPosition(2);
    CTextPrinter::SetDropColour({0, 0, 0, static_cast<uint8_t>(FrontEnd_PageAlpha(frontEnd))});
    CTextPrinter::PrintString(CText::LookupGlobal("FET_KEY"), x, 50.0f);
    CTextPrinter::SetDropShadowPosition(0);
    CTextPrinter::SetFontStyle(FontStyle::Standard);
    CTextPrinter::SetScale(0.5f, 0.5f);
    const int32_t n = CRadar::legendCount;
    // Longer legends start higher, but no higher than 75: 10 entries start at 80, and 13 or more
    // at 75.
    const float firstY = std::max(100.0f - 2.0f * static_cast<float>(n), 75.0f);
    // Rows share 300 units within limits: 16 entries are 20 apart, while 17 would get 18.75 and
    // are held at 19. The test for n <= 1 avoids dividing by zero.
    const float gap = n <= 1 ? 25.0f : std::clamp(300.0f / static_cast<float>(n - 1), 19.0f, 25.0f);
    for (int32_t row = 0; row < n; ++row) {
        CRadar::DrawMapKey(x, firstY + gap * static_cast<float>(row), row);
    }
}

void DrawMenuShade(const CFrontEnd& frontEnd) {
    const RgbaColour top{0, 0, 0, 255};
    const RgbaColour bottom{0, 0, 0, 175};
    CScreenSprite::DrawSolidRect4ColoursBlended(kWholeScreen, bottom, bottom, top, top);
    const bool pad = ControllerInUse();
    CTextPrinter::SetFontStyle(FontStyle::Display);
    if (CTextPrinter::HasLanguageFont()) {
        CTextPrinter::SetScale(0.72f, 1.826f);
    } else {
        CTextPrinter::SetScale(0.8f, 1.66f);
    }
    CTextPrinter::SetCentreOn();
    CTextPrinter::SetCentreSize(kVirtualScreenWidth);
    CTextPrinter::SetColour({255, 255, 255, static_cast<uint8_t>(FrontEnd_PageAlpha(frontEnd))});
    CTextPrinter::SetDropShadowPosition(1);
    CTextPrinter::SetDropColour(kBlack);
    CTextPrinter::PrintString(CText::LookupGlobal(pad ? "FET_YVM" : "FET_TMV"), 320.0f, 50.0f);
    CTextPrinter::SetDropShadowPosition(0);
}

void FrontEnd_DrawMapPage(CMapView& view) {
    CFrontEnd& frontEnd = gFrontEnd;
    // Set for the whole drawing and cleared near the end; an early return added between the two
    // would leave the flag on.
    frontEnd.drawingMap = true;
    CRadar::BeginMapScreen();
    FrontEnd_LoadMapTextures();
    // Half the picture's height, linear in the zoom: about 204.7 at zoom 1 and 344.4 at 1.5. The
    // half width is derived from it and the aspect ratio.
    const float s = (view.zoom - 0.8471124f) * 279.33334f + 162.0f;
    frontEnd.mapScale = s;
    const float halfWidth = s * 1.4285715f / Aspect();
    const CRect2D picture(view.centreX - halfWidth, view.centreY - s, view.centreX + halfWidth, view.centreY + s);
    if (gCityPicture != nullptr) {
        gCityPicture->DrawRect(picture, kWhite);
    }
    CRadar::DrawAllBlips();
    if (view.active && frontEnd.showMapLegend) {
        DrawLegend(frontEnd);
    }
    if (!view.active) {
        DrawMenuShade(frontEnd);
    } else if (ControllerInUse()) {
        CTextPrinter::SetRightJustifyOn();
        CTextPrinter::SetColour(kWhite);
        CTextPrinter::PrintString(CText::LookupGlobal("NAV_MAP"), 615.0f, 433.0f);
    }
    frontEnd.drawingMap = false;
    // The texts above change the shared text printer, so the wrap limits are set again for
    // whatever prints next.
    CTextPrinter::SetWrapX(630.0f);
    CTextPrinter::SetRightJustifyWrap(38.0f);
}

} // namespace

// Defined here and not in the header, where CScreenSprite is only declared: destroying the
// unique_ptr member needs the complete type.
CMapView::CMapView() = default;
CMapView::~CMapView() = default;

void FrontEnd_LoadMapTextures() {
    if (gMapTexturesLoaded) {
        return;
    }
    // The sampler defaults are changed just for these two textures and reset straight after, so
    // that later loads are unaffected.
    Display::SetTextureSamplerDefaults(false, false, true);
    gCityPicture = CScreenSprite::NewFromName("hud_RadarMapHN");
    gLegendBackground = CScreenSprite::NewFromName("hud_RadarKeyBG");
    Display::ResetTextureSamplerDefaults();
    // Set even when a sprite came back null, so a failed load is not repeated on each draw;
    // FrontEnd_ReleaseMapTextures allows another try.
    gMapTexturesLoaded = true;
}

void FrontEnd_ReleaseMapTextures() {
    gCityPicture.reset();
    gLegendBackground.reset();
    gMapTexturesLoaded = false;
}

void FrontEnd_StoreMapView(CFrontEnd& frontEnd) {
    if (gMapView != nullptr) {
        frontEnd.mapCentreX = gMapView->centreX;
        // Undoes the scale in CMapView's initial centreY, going from 224ths back to 225ths: about
        // 242.92 becomes 244 again.
        frontEnd.mapCentreY = gMapView->centreY * 1.0044643f;
    }
}

// Zoom, waypoint and cursor keep their values from the last time the map was open; the centre is
// only brought back within the range for that zoom.
void MapView_Reset(CMapView& view) {
    view.closeRequest = false;
    view.touchA = view.touchB = CMapView::kNoTouch;
    view.active = true;
    ClampCentre(view);
    view.justOpened = true;
    // Longer than any tap, so releasing the finger that opened the map sets no waypoint.
    view.holdTime = 1.0f;
}

void MapView_Pan(CMapView& view, float dx, float dy, bool withCursor) {
    if (!withCursor) {
        view.centreX += dx;
        view.centreY += dy;
    } else {
        PanAxis(view.centreX, view.cursorX, dx, 320.0f, kCursorLeft, kCursorRight);
        PanAxis(view.centreY, view.cursorY, dy, 224.0f, kCursorTop, kCursorBottom);
    }
    // The centre before clamping is kept to find out whether the clamp pushed it back. If so, the
    // cursor takes over the movement: at zoom 1 a dx of 2 gives 402, the clamp returns 400, and
    // the cursor goes from 320 to 315.
    const float x = view.centreX;
    const float y = view.centreY;
    ClampCentre(view);
    if (view.centreX < x) {
        view.cursorX -= kCursorStep;
    } else if (view.centreX > x) {
        view.cursorX += kCursorStep;
    }
    if (view.centreY < y) {
        view.cursorY -= kCursorStep;
    } else if (view.centreY > y) {
        view.cursorY += kCursorStep;
    }
    view.cursorX = std::clamp(view.cursorX, kCursorLeft, kCursorRight);
    view.cursorY = std::clamp(view.cursorY, kCursorTop, kCursorBottom);
}

void MapView_Update(CMapView& view, float seconds) {
    ToggleLegendByTouch(view);
    CloseIfAsked(view);
    CVector2D oldA;
    CVector2D oldB;
    // Tracked even when a controller is in use or the map has just closed, so the slots never hold
    // on to a finger that has been lifted.
    const int32_t tracked = TrackTouches(view, oldA, oldB);
    if (view.active) {
        if (!ControllerInUse()) {
            HandleTouchTaps(view, seconds);
        } else {
            HandleCursor(view);
        }
    }
    DragAndPinch(view, tracked, oldA, oldB);
    if (ControllerInUse()) {
        PadZoomAndPan(view);
    }
    // Has to stay after the uses of ControlReleased above; stored earlier, the old and new states
    // would be equal and no release would be noticed.
    if (gTouchControls != nullptr) {
        view.legendWasPressed = gTouchControls->Control(TouchControl::MapKey).pressed;
        view.closeWasPressed = gTouchControls->Control(TouchControl::MapClose).pressed;
    }
    FrontEnd_StoreMapView(gFrontEnd);
}

void MapView_Draw(CMapView& view) {
    FrontEnd_DrawMapPage(view);
    if (view.zoneText != nullptr) {
        CTextPrinter::SetRightJustifyOn();
        CTextPrinter::SetFontStyle(FontStyle::Display);
        CTextPrinter::SetScale(0.65f, 0.65f);
        CTextPrinter::SetColour(kWhite);
        CTextPrinter::SetDropShadowPosition(2);
        CTextPrinter::SetDropColour(kBlack);
        CTextPrinter::PrintString(view.zoneText, 595.0f, 15.0f);
        CTextPrinter::SetDropShadowPosition(0);
    }
    // Two lines, each 2 units thick and as long as the screen, cross at the pad's cursor.
    if (view.active && ControllerInUse()) {
        const RgbaColour red{255, 0, 0, 80};
        CScreenSprite::DrawSolidRect(CRect2D(0.0f, view.cursorY - 1.0f, kVirtualScreenWidth, view.cursorY + 1.0f), red);
        CScreenSprite::DrawSolidRect(CRect2D(view.cursorX - 1.0f, 0.0f, view.cursorX + 1.0f, kVirtualScreenHeight),
                                     red);
    }
}
