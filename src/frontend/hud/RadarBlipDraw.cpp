// The blips on the radar and on the pause map, the player's mark and north, and the markers over blipped entities.
#include "frontend/hud/HudLayout.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/Radar.h"

#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "display/Display.h"
#include "effects/marks/WorldMarkers.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/MapView.h"
#include "frontend/menus/Options.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "render/scene/SceneRenderState.h"
#include "script/ScriptEngine.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Indices into CRadar::sprites that get treatment of their own here: a fixed place in InPass, the
// tint of the waypoint, or a direct draw.
enum RadarSprite : int16_t {
    kPlayerCentre = 1,
    kNorth = 3,
    kGunShop = 16,
    kPlace18 = 18,
    kSave = 19,
    kProperty = 25,
    kSpray = 27,
    kPhone = 30,
    kWaypoint = 49,
    kMapTarget = 62,
};

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
constexpr float kFarBlip = 10.0f;
constexpr uint8_t kFarBlipAlpha = 128;
constexpr float kHeadingLimit = 170.0f;
constexpr CVector2D kOffMapArrowPoint{-1302.53f, 1332.85f};

struct PaletteColour {
    RgbaColour dim;
    RgbaColour bright;
};

// Indexed by a blip colour from 0 to 7. The last entry has the same value twice, so brightness
// makes no difference to it.
constexpr PaletteColour kPalette[8] = {
    {{127, 0, 0, 255}, {255, 72, 77, 255}},   {{0, 127, 0, 255}, {95, 160, 106, 255}},
    {{0, 0, 127, 255}, {72, 77, 255, 255}},   {{127, 127, 127, 255}, {225, 225, 225, 255}},
    {{127, 127, 0, 255}, {255, 255, 0, 255}}, {{127, 0, 127, 255}, {255, 0, 255, 255}},
    {{0, 127, 127, 255}, {0, 255, 255, 255}}, {{127, 0, 127, 255}, {127, 0, 127, 255}},
};

bool InMapMode() {
    return gFrontEnd.drawingMap;
}

// Unshown counts as an entity here, which sends it to DrawBlipIcon and PlaceEntityMarker; both
// find no entity for that kind and draw nothing.
bool IsEntityKind(BlipKind kind) {
    return kind == BlipKind::Vehicle || kind == BlipKind::Ped || kind == BlipKind::Object || kind == BlipKind::Unshown;
}

bool IsPlaceKind(BlipKind kind) {
    return kind == BlipKind::Coordinate || kind == BlipKind::ContactPoint;
}

RgbaColour ColourOf(const CRadarBlip& blip) {
    if (blip.colour < 8) {
        const PaletteColour& entry = kPalette[blip.colour];
        return blip.bright ? entry.bright : entry.dim;
    }
    return {static_cast<uint8_t>(blip.colour >> 24), static_cast<uint8_t>(blip.colour >> 16),
            static_cast<uint8_t>(blip.colour >> 8), static_cast<uint8_t>(blip.colour)};
}

/// The entity that a blip follows; a ped in a vehicle is shown at the vehicle. Null for a stale handle.
CEntity* ShownEntity(const CRadarBlip& blip) {
    switch (blip.kind) {
    case BlipKind::Vehicle:
        return CPools::GetVehicleFromHandle(blip.entityHandle);
    case BlipKind::Ped: {
        CPed* ped = CPools::GetPedFromHandle(blip.entityHandle);
        if (ped != nullptr && ped->OccupiedVehicle() != nullptr) {
            return ped->OccupiedVehicle();
        }
        return ped;
    }
    case BlipKind::Object:
        return CPools::GetObjectFromHandle(blip.entityHandle);
    default:
        return nullptr;
    }
}

// Scales a point outside the unit circle back onto it and keeps its direction: (3, 4) has length 5
// and becomes (0.6, 0.8). On the pause map points stay where they are.
CVector2D OntoEdge(CVector2D point) {
    const float length = std::sqrt(point.x * point.x + point.y * point.y);
    return length > 1.0f && !InMapMode() ? CVector2D{point.x / length, point.y / length} : point;
}

/// A blip beyond the edge fades with its distance; places that lie nearly ahead, and the waypoint, do not.
uint8_t EdgeFade(float length, bool fades) {
    if (InMapMode() || length <= 1.0f || !fades) {
        return 255;
    }
    if (length > kFarBlip) {
        return kFarBlipAlpha;
    }
    // From the edge out to kFarBlip the value falls from 255 to about half. At a length of 5, t is
    // 4, the two parts are 56 and 141, and their sum of 197 is scaled by radarAlpha: with 128 it
    // gives 98.
    const float t = length - 1.0f;
    const int32_t fade = static_cast<int32_t>(t * 14.222222f) + static_cast<int32_t>(255.0f - t * 28.333334f);
    return static_cast<uint8_t>(std::clamp(fade * CRadar::radarAlpha / 255, 0, 255));
}

BlipShape ShapeFor(float blipZ) {
    const float focusZ = GetCurrentPlayerFocusPoint().z;
    // The band is uneven: with the player at height 10, a blip from 6 to 12 is Level, a higher one
    // Above and a lower one Below.
    if (focusZ < blipZ - 2.0f) {
        return BlipShape::Above;
    }
    if (focusZ > blipZ + 4.0f) {
        return BlipShape::Below;
    }
    return BlipShape::Level;
}

void RecordShape(bool place, RgbaColour colour) {
    const int16_t kind = place ? RadarLegendEntry::kPlaceShape : RadarLegendEntry::kEntityShape;
    // The entry takes the blip's own colour. The colour kept below takes the radar's alpha
    // instead, and a later shape of the same kind replaces it.
    CRadar::AddToLegend(kind, colour, true);
    RgbaColour kept = colour;
    kept.alpha = CRadar::radarAlpha;
    (place ? CRadar::legendCoordColour : CRadar::legendEntityColour) = kept;
}

/// What both kinds of blip share, once their world point is known.
void DrawBlipAt(const CRadarBlip& blip, const CVector& position, bool place) {
    if (blip.display != BlipDisplay::RadarOnly && blip.display != BlipDisplay::Both) {
        return;
    }
    const CVector2D radar = CRadar::WorldToRadar({position.x, position.y});
    const float length = std::sqrt(radar.x * radar.x + radar.y * radar.y);
    // Outside the radar's circle a short-range blip is left out instead of being held at the edge;
    // the pause map shows it at any distance.
    if (blip.shortRange && length > 1.0f && !InMapMode()) {
        return;
    }
    bool fades = true;
    if (place && GetCurrentPlayerPed() != nullptr) {
        const CVector player = GetCurrentPlayerPosition();
        // Entity blips skip this and fade. A place keeps its full alpha when the heading to it is
        // within 10 degrees of 180 either way, for instance 175 or -172.
        const float heading = HeadingDegBetween(player.x, player.y, position.x, position.y);
        fades = heading > -kHeadingLimit && heading < kHeadingLimit && blip.sprite != kWaypoint;
    }
    // Uses the length from before OntoEdge, which brings points outside the circle to 1; measured
    // afterwards, a blip beyond the edge would not fade.
    const uint8_t alpha = EdgeFade(length, fades);
    const CVector2D screen = CRadar::RadarToScreen(OntoEdge(radar));
    const RgbaColour colour = ColourOf(blip);
    if (blip.sprite != 0) {
        const RgbaColour tint = blip.sprite == kWaypoint ? colour : RgbaColour{255, 255, 255, 255};
        CRadar::DrawSprite(blip.sprite, alpha, tint, screen.x, screen.y);
        return;
    }
    CRadar::DrawBlipShape(colour, ShapeFor(position.z), screen.x, screen.y, blip.size);
    if (InMapMode()) {
        RecordShape(place, colour);
    }
}

void DrawPlayerMarker() {
    // Horizontal radius for the corners, against a fixed vertical 6, cut to a whole number: a 1920
    // by 1080 screen gives 5.46, so 5.
    const float q =
        std::trunc(static_cast<float>(GetScreenHeight()) * 9.714286f / static_cast<float>(GetScreenWidth()));
    const float heading = GetCurrentPlayerHeading();
    std::array<float, 4> angles;
    // Both branches put the corners at 45, -45, 135 and 225 degrees from the heading, give or take
    // full turns, in the order that DrawQuad gets them. Outside the top-down view radarAngle is
    // taken off too, so that the mark turns with the radar.
    if (gCamera.ActiveMode() == eCamMode::TopDown) {
        angles = {heading + 405.0f * kDegrees, heading + 315.0f * kDegrees, heading + 135.0f * kDegrees,
                  heading + 225.0f * kDegrees};
    } else {
        const float b = heading - 180.0f * kDegrees - CRadar::radarAngle;
        angles = {b + 225.0f * kDegrees, b + 135.0f * kDegrees, b - 45.0f * kDegrees, b + 45.0f * kDegrees};
    }
    const CVector2D centre = CRadar::RadarToScreen({0.0f, 0.0f});
    std::array<CVector2D, 4> corners;
    for (size_t i = 0; i < corners.size(); ++i) {
        corners[i] = {centre.x + q * std::sin(angles[i]), centre.y + 6.0f * std::cos(angles[i])};
    }
    CRadar::sprites[kPlayerCentre].DrawQuad({255, 255, 255, CRadar::radarAlpha}, corners[0], corners[1], corners[2],
                                            corners[3]);
    // The vector is the square root of 2 long, beyond the circle whatever the angle, so OntoEdge
    // puts the north mark on the edge. With radarSin 0 and radarCos 1 it goes from (0, 1.41) to
    // (0, 1).
    const CVector2D north =
        OntoEdge({std::numbers::sqrt2_v<float> * CRadar::radarSin, std::numbers::sqrt2_v<float> * CRadar::radarCos});
    const CVector2D screen = CRadar::RadarToScreen(north);
    CRadar::DrawSprite(kNorth, CRadar::radarAlpha, {255, 255, 255, 255}, screen.x, screen.y);
}

bool IsOneOf(int16_t sprite, std::initializer_list<int16_t> list) {
    return std::find(list.begin(), list.end(), sprite) != list.end();
}

/// The four passes put the most useful sprites on top.
bool InPass(int pass, const CRadarBlip& blip) {
    const bool entity = IsEntityKind(blip.kind);
    const bool place = IsPlaceKind(blip.kind);
    const int16_t sprite = blip.sprite;
    // kPhone is absent from the last list, so an entity with that sprite is drawn in the last
    // pass. A Free record matches no pass.
    switch (pass) {
    case 0:
        return (entity && sprite == kProperty) || (place && sprite == kPhone);
    case 1:
        return (entity || place) && IsOneOf(sprite, {kGunShop, kPlace18, kSave, kSpray});
    case 2:
        return place && !IsOneOf(sprite, {kGunShop, kPlace18, kSave, kProperty, kSpray, kPhone});
    default:
        return entity && !IsOneOf(sprite, {kGunShop, kPlace18, kSave, kProperty, kSpray});
    }
}

void DrawBlips() {
    // Each pass goes through the whole table, since depth testing is off and the order of drawing
    // decides what covers what; within a pass the higher index ends on top.
    for (int pass = 0; pass < 4; ++pass) {
        for (int index = 0; index < CRadar::kNumBlips; ++index) {
            const CRadarBlip& blip = CRadar::blips[index];
            // offMapFlag takes the blips off the pause map but leaves them on the radar.
            if (!blip.inUse || blip.hidden || (CScriptEngine::offMapFlag && InMapMode()) || !InPass(pass, blip)) {
                continue;
            }
            if (IsEntityKind(blip.kind)) {
                CRadar::DrawBlipIcon(index);
            } else {
                CRadar::DrawOneBlip(index);
            }
        }
    }
}

void DrawMapArrow() {
    if (GetCurrentPlayerPed() == nullptr) {
        return;
    }
    CVector2D world = kOffMapArrowPoint;
    if (!CScriptEngine::offMapFlag) {
        const CVector focus = GetCurrentPlayerFocusPoint();
        world = {focus.x, focus.y};
    }
    const CVector2D screen = CRadar::RadarToScreen(CRadar::WorldToRadar(world));
    CRadar::DrawMapPlayerArrow(screen.x, screen.y, GetCurrentPlayerHeading());
}

void DrawWaypoint() {
    if (gMapView == nullptr || !gMapView->waypointSet) {
        return;
    }
    const CVector2D radar = OntoEdge(CRadar::WorldToRadar({gMapView->waypointX, gMapView->waypointY}));
    const CVector2D screen = CRadar::RadarToScreen(radar);
    CRadar::DrawSprite(kMapTarget, 255, {255, 255, 255, 255}, screen.x, screen.y);
}

float TopOfColModel(const CEntity& entity) {
    return entity.GetColModel().boundingBox.max.z;
}

/// An arrow over a blipped entity.
void PlaceEntityMarker(OwnerKey id, const CRadarBlip& blip) {
    // ShownEntity would give the vehicle for a ped inside one, but the ped itself is needed here:
    // blip.kind decides the cast and the size below.
    CEntity* entity = nullptr;
    switch (blip.kind) {
    case BlipKind::Vehicle:
        entity = CPools::GetVehicleFromHandle(blip.entityHandle);
        break;
    case BlipKind::Ped:
        entity = CPools::GetPedFromHandle(blip.entityHandle);
        break;
    case BlipKind::Object:
        entity = CPools::GetObjectFromHandle(blip.entityHandle);
        break;
    default:
        break;
    }
    if (entity == nullptr) {
        return;
    }
    constexpr RgbaColour kRed{255, 72, 77, 255};
    constexpr RgbaColour kBlue{72, 77, 255, 255};
    CVector position = entity->GetPosition();
    // The arrow uses two fixed colours, not the palette: 0 is red and the rest blue. Objects are
    // set again below, with red for 0, blue for 2 and green for the others.
    RgbaColour colour = blip.colour == 0 ? kRed : kBlue;
    float size = 2.5f;
    if (blip.kind == BlipKind::Vehicle) {
        // With a model top at 1.0 the arrow floats 3.7 above the vehicle's position; for a ped
        // inside that vehicle it is 2.7.
        position.z += TopOfColModel(*entity) * 1.2f + 2.5f;
    } else if (blip.kind == BlipKind::Ped) {
        const CVehicle* vehicle = static_cast<CPed*>(entity)->OccupiedVehicle();
        if (vehicle != nullptr) {
            position = vehicle->GetPosition();
            position.z += TopOfColModel(*vehicle) * 1.2f + 1.5f;
        } else {
            position.z += 3.0f;
        }
        size = 1.5f;
    } else {
        position.z += TopOfColModel(*entity) + 2.0f;
        colour = blip.colour == 0 ? kRed : blip.colour == 2 ? kBlue : RgbaColour{128, 255, 128, 255};
        size = 1.0f;
    }
    colour.alpha = CRadar::radarAlpha;
    CWorldMarkers::Place(id, MarkerType::Arrow, position, colour, 1024, size, 0.2f, 0.0f, 5.0f, nullptr, false, false);
}

} // namespace

void CRadar::DrawAllBlips() {
    if (gCamera.m_wideScreenOn || !CHudRenderer::hudShown || !gOptions.showHud) {
        return;
    }
    // The marks are flat and overlap, so depth is switched off and later draws cover earlier ones:
    // the player's mark or the blips first, the waypoint last. Blending lets the alpha of faded
    // blips show.
    SceneRenderState::Set(SceneState::DepthWrite, false);
    SceneRenderState::Set(SceneState::DepthTest, false);
    SceneRenderState::Set(SceneState::BlendEnable, true);
    SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    if (!InMapMode()) {
        DrawPlayerMarker();
    }
    DrawBlips();
    if (InMapMode()) {
        DrawMapArrow();
    }
    DrawWaypoint();
}

void CRadar::DrawOneBlip(int index) {
    const CRadarBlip& blip = blips[index];
    // PlaceBlipMarkers applies the same test, so a contact point's mark and its ground marker are
    // both left out during a mission.
    if (blip.kind == BlipKind::ContactPoint && CScriptEngine::IsOnMission()) {
        return;
    }
    DrawBlipAt(blip, {blip.x, blip.y, blip.z}, true);
}

void CRadar::DrawBlipIcon(int index) {
    const CRadarBlip& blip = blips[index];
    // A stale handle gives null and the blip is passed over; its record is not freed here.
    if (const CEntity* entity = ShownEntity(blip)) {
        DrawBlipAt(blip, entity->GetPosition(), false);
    }
}

void CRadar::DrawBlipShape(RgbaColour colour, BlipShape shape, float x, float y, int16_t size) {
    if (!CHudRenderer::hudShown || gCamera.m_wideScreenOn) {
        return;
    }
    constexpr RgbaColour kBlack{0, 0, 0, 255};
    const float wide = 1.4285715f * HudScreenShape();
    // The floor of 2 keeps small blips visible: a size of 1 gives 0.85 and becomes 2, while 4
    // gives 3.4.
    const float f = std::max(static_cast<float>(size) * 0.85f, 2.0f);
    const float w = f * wide;
    // Shapes are opaque, whatever alpha ColourOf unpacked or EdgeFade worked out.
    colour.alpha = 255;
    switch (shape) {
    case BlipShape::Level:
        CScreenSprite::DrawSolidRect({x - 1.0f - w, y - f - 1.0f, x + 1.0f + w, y + f + 1.0f}, kBlack);
        CScreenSprite::DrawSolidRect({x - w, y - f, x + w, y + f}, colour);
        break;
    case BlipShape::Below:
        // The last two corners coincide, which makes the quad a triangle. Black goes first and
        // slightly larger, leaving an outline round the colour.
        CScreenSprite::DrawSolidQuad(kBlack, {x - (f + 4.0f) * wide, y - f - 3.0f},
                                     {x + (f + 4.0f) * wide, y - f - 3.0f}, {x, y + f + 4.0f}, {x, y + f + 4.0f});
        CScreenSprite::DrawSolidQuad(colour, {x - (f + 2.0f) * wide, y - f - 2.0f},
                                     {x + (f + 2.0f) * wide, y - f - 2.0f}, {x, y + f + 2.0f}, {x, y + f + 2.0f});
        break;
    case BlipShape::Above:
        CScreenSprite::DrawSolidQuad(kBlack, {x - (f + 4.0f) * wide, y + f + 3.0f},
                                     {x + (f + 4.0f) * wide, y + f + 3.0f}, {x, y - f - 4.0f}, {x, y - f - 4.0f});
        CScreenSprite::DrawSolidQuad(colour, {x - (f + 2.0f) * wide, y + f + 2.0f},
                                     {x + (f + 2.0f) * wide, y + f + 2.0f}, {x, y - f - 2.0f}, {x, y - f - 2.0f});
        break;
    }
}

void CRadar::DrawSprite(int sprite, uint8_t alpha, RgbaColour tint, float x, float y) {
    if (sprite <= 0 || sprite >= kNumSprites) {
        return;
    }
    float halfWidth = 9.714286f * HudScreenShape();
    float halfHeight = 6.8f;
    // Both halves grow by the same share: at a zoom of 1 the half height goes from 6.8 to 10.2,
    // one and a half times.
    if (gMapView != nullptr && gMapView->active) {
        const float zoom = MapView_GetSpriteZoom(*gMapView);
        halfWidth *= 1.0f + 0.5f * zoom;
        halfHeight = 6.8f + 3.4f * zoom;
    }
    tint.alpha = alpha;
    sprites[sprite].DrawRect({x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight}, tint);
    if (InMapMode()) {
        AddToLegend(static_cast<int16_t>(sprite), {0, 0, 0, radarAlpha}, true);
    }
}

void CRadar::PlaceBlipMarkers() {
    for (int index = 0; index < kNumBlips; ++index) {
        const CRadarBlip& blip = blips[index];
        if (!blip.inUse || blip.hidden ||
            (blip.display != BlipDisplay::MarkerOnly && blip.display != BlipDisplay::Both)) {
            continue;
        }
        // The same bits as the blip's handle, so a record used again gets a new marker id. Index 3
        // with counter 2 gives 0x00020003.
        const OwnerKey id = static_cast<uint32_t>(index) | uint32_t{blip.counter} << 16;
        // Coordinate blips match neither branch and get no marker, whatever their display.
        if (blip.kind == BlipKind::ContactPoint) {
            if (!CScriptEngine::IsOnMission()) {
                CWorldMarkers::PlaceTriple(id, MarkerType::Cylinder, blip.coords, {255, 255, 128, 228}, 2048, 2.0f,
                                           0.2f);
            }
        } else if (IsEntityKind(blip.kind)) {
            PlaceEntityMarker(id, blip);
        }
    }
}
