// The radar's sprites, its turn with the camera, its range, and the mapping from world to radar to screen.
#include "frontend/hud/HudLayout.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/Radar.h"

#include "control/camera/Camera.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/MapView.h"
#include "frontend/menus/Options.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/TexDictionaryPool.h"
#include "vehicles/Vehicle.h"
#include "world/Entity.h"

#include <cmath>

namespace {

constexpr int kBlipsOnly = 1;
constexpr float kFootRange = 96.0f;
constexpr float kFullRange = 280.0f;
constexpr float kSlowSpeed = 0.3f;
constexpr float kFastSpeed = 0.9f;
// Slope that joins the two ranges without a jump: (280 - 96) / (0.9 - 0.3) = 306.6667. It has to
// be worked out again whenever either range or either speed changes.
constexpr float kRangePerSpeed = 306.6667f;

/// Where a radar sprite's picture comes from.
enum class SpriteSource { None, Png, Dictionary };

// A row's index in the table below is the sprite's number, so rows can't be reordered: the map's
// arrow code, for one, counts on numbers 54 to 61 being the eight arrow pictures. The row without
// a picture has a null name, and LoadSprites passes over it.
struct RadarSpriteRow {
    const char* name;
    SpriteSource source;
};

constexpr RadarSpriteRow Png(const char* name) {
    return {name, SpriteSource::Png};
}

constexpr RadarSpriteRow Dict(const char* name) {
    return {name, SpriteSource::Dictionary};
}

/// By sprite number.
constexpr RadarSpriteRow kSprites[CRadar::kNumSprites] = {
    {nullptr, SpriteSource::None},
    Png("radar_player_centre"),
    Dict("arrow"),
    Png("radar_north"),
    Dict("radar_contact04"),
    Dict("radar_contact05"),
    Dict("radar_contact06"),
    Dict("radar_contact07"),
    Dict("radar_contact08"),
    Dict("radar_contact09"),
    Png("radar_contact10"),
    Dict("radar_place11"),
    Dict("radar_place12"),
    Dict("radar_place13"),
    Dict("radar_place14"),
    Dict("radar_place15"),
    Png("radar_gun"),
    Dict("radar_place17"),
    Dict("radar_place18"),
    Png("radar_save"),
    Dict("radar_strip"),
    Dict("radar_place21"),
    Dict("radar_place22"),
    Dict("radar_place23"),
    Dict("radar_place24"),
    Png("radar_property"),
    Dict("radar_place26"),
    Png("radar_spray"),
    Dict("radar_place28"),
    Dict("radar_contact29"),
    Dict("phone"),
    Png("radar_contact31"),
    Dict("radar_contact32"),
    Png("radar_contact33"),
    Png("radar_contact34"),
    Png("radar_contact35"),
    Png("radar_contact36"),
    Png("radar_contact37"),
    Png("radar_contact38"),
    Png("radar_contact39"),
    Png("radar_contact40"),
    Dict("radar_Bomb"),
    Dict("radar_cShop"),
    Dict("radar_propertyR"),
    Png("radar_flag"),
    Dict("radar_powerup"),
    Dict("mp_base"),
    Png("radar_mp_checkpoint"),
    Dict("mp_player"),
    Dict("mp_objective"),
    Dict("mp_car"),
    Dict("mp_tank"),
    Dict("mp_carlockup"),
    Dict("mp_targetplayer"),
    Png("radar_arrow"),
    Png("radar_arrow_01"),
    Png("radar_arrow_02"),
    Png("radar_arrow_03"),
    Png("radar_arrow_04"),
    Png("radar_arrow_05"),
    Png("radar_arrow_06"),
    Png("radar_arrow_07"),
    Png("radar_player_target"),
};

bool InMapMode() {
    return gFrontEnd.drawingMap;
}

// World direction that ends up at the top of the radar. Its length varies from branch to branch,
// which does no harm because UpdateRotation takes only the angle from it.
CVector2D ViewDirection() {
    if (gCamera.GetLookDirection() == eLookDirection::Forward) {
        return {gCamera.m_matrix.forward.x, gCamera.m_matrix.forward.y};
    }
    const CCameraView& view = gCamera.ActiveView();
    const CEntity* target = view.target.Get();
    // The view may have no target; the player's entity stands in, and if that is null too the
    // camera's own forward is used.
    if (target == nullptr) {
        target = GetCurrentPlayerEntity();
    }
    if (target == nullptr) {
        return {gCamera.m_matrix.forward.x, gCamera.m_matrix.forward.y};
    }
    // This mode takes the target's heading instead of the line from camera to target. A
    // zero-length forward is left alone to avoid dividing by zero.
    if (view.mode == eCamMode::CloseVehicle) {
        CVector forward = target->GetForward();
        const float length = forward.Length();
        if (length != 0.0f) {
            forward = forward * (1.0f / length);
        }
        return {forward.x, forward.y};
    }
    return {target->GetPosition().x - view.source.x, target->GetPosition().y - view.source.y};
}

/// Faster driving shows more of the map.
float RangeForSpeed() {
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    const float speed = vehicle != nullptr ? vehicle->moveSpeed.Length() : 0.0f;
    if (vehicle == nullptr || speed < kSlowSpeed) {
        return kFootRange;
    }
    if (speed >= kFastSpeed) {
        return kFullRange;
    }
    // Between the two speeds the range grows in a straight line: at speed 0.6 it is 96 + 0.3 *
    // 306.6667, about 188 units.
    return kFootRange + (speed - kSlowSpeed) * kRangePerSpeed;
}

} // namespace

void CRadar::LoadSprites() {
    CTexDictionaryPool::PushCurrent();
    // Dictionary sprites are looked up by name alone, so "hud" has to be current during the loop.
    // The push and pop around it give the caller its own dictionary back.
    CTexDictionaryPool::SetCurrent(CTexDictionaryPool::FindSlot("hud"));
    for (int number = 0; number < kNumSprites; ++number) {
        const RadarSpriteRow& row = kSprites[number];
        if (row.source == SpriteSource::Png) {
            sprites[number].LoadPng(row.name);
        } else if (row.source == SpriteSource::Dictionary) {
            sprites[number].SetTexture(row.name);
        }
    }
    CTexDictionaryPool::PopCurrent();
    // Built on the first call and kept until the program ends, so gMapView stays valid however
    // often the sprites are loaded.
    static CMapView mapView;
    gMapView = &mapView;
}

// Refreshes the angle and its sine and cosine together; WorldToRadar and RadarToWorld read only
// the latter two. In map mode the angle stays 0, which keeps north at the top.
void CRadar::UpdateRotation() {
    radarAngle = 0.0f;
    if (!InMapMode()) {
        const CVector2D direction = ViewDirection();
        // The angle is 0 when looking along +y and -pi/2 when looking along +x. A direction
        // without length counts as 0.
        radarAngle = direction.x == 0.0f && direction.y == 0.0f ? 0.0f : std::atan2(-direction.x, direction.y);
    }
    radarSin = std::sin(radarAngle);
    radarCos = std::cos(radarAngle);
}

void CRadar::DrawRadar() {
    // Set ahead of the early return, so the alpha is current even on frames that draw no radar.
    radarAlpha = CHudRenderer::hudAlpha;
    if (gCamera.m_wideScreenOn || !CHudRenderer::hudShown || !gOptions.showHud) {
        return;
    }
    // Rotation, range and centre must all be set before DrawTileMap, which maps every tile corner
    // through them.
    UpdateRotation();
    radarRange = RangeForSpeed();
    const CVector focus = GetCurrentPlayerFocusPoint();
    radarCentreX = focus.x;
    radarCentreY = focus.y;
    if (gOptions.radarMode != kBlipsOnly) {
        DrawTileMap();
    }
}

// Shifts to the centre, scales so that radarRange becomes 1, then turns by the radar's angle.
// Looking along +x (cosine 0, sine -1), a point one range away in +x gives (0, 1), the top of the
// radar. The result isn't limited to -1..1, and radarRange must not be zero.
CVector2D CRadar::WorldToRadar(CVector2D world) {
    const float dx = (world.x - radarCentreX) / radarRange;
    const float dy = (world.y - radarCentreY) / radarRange;
    return {radarCos * dx + radarSin * dy, radarCos * dy - radarSin * dx};
}

// Exact reverse of WorldToRadar, as long as centre, range and angle haven't changed in between: it
// turns back first, then scales and shifts. In the same example (0, 1) returns to one range away
// in +x.
CVector2D CRadar::RadarToWorld(CVector2D radar) {
    const float x = radar.x * radarCos - radar.y * radarSin;
    const float y = radar.y * radarCos + radar.x * radarSin;
    return {x * radarRange + radarCentreX, y * radarRange + radarCentreY};
}

// Radar y grows upwards and screen y downwards, hence the flipped sign in both branches. The open
// menu uses the map's scale and centre; otherwise the HUD's radar box is used.
CVector2D CRadar::RadarToScreen(CVector2D radar) {
    if (InMapMode() || gFrontEnd.menuActive) {
        const float shape = HudScreenShape();
        return {gFrontEnd.mapScale * 0.71428573f * (radar.x + 0.005f) * shape + gFrontEnd.mapCentreX,
                gFrontEnd.mapCentreY - gFrontEnd.mapScale * 0.5f * (radar.y + 0.5f)};
    }
    // The range -1..1 is stretched over the box: x = -1 is its left edge, y = 1 its top, and (0,
    // 0) its middle.
    const float left = CHudRenderer::GetRadarLeft();
    const float top = CHudRenderer::GetRadarTop();
    return {left + CHudRenderer::GetRadarWidth() * (radar.x + 1.0f) / 2.0f,
            top + CHudRenderer::GetRadarHeight() * (1.0f - radar.y) / 2.0f};
}

// Goes from a screen point on the map to radar coordinates. Vertically it undoes the map branch of
// RadarToScreen: a point at mapCentreY gives -0.5. The map scale must not be zero, and
// RadarToWorld can take the result on to the world.
CVector2D CRadar::MapScreenToRadar(CVector2D screen) {
    const float shape = HudScreenShape();
    return {(screen.x - gFrontEnd.mapCentreX) / (shape * (gFrontEnd.mapScale * 0.71428573f - 0.007142857f)),
            (gFrontEnd.mapCentreY - screen.y) / (gFrontEnd.mapScale * 0.5f) - 0.5f};
}
