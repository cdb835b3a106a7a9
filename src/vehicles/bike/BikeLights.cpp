// A bike's head and tail lamps: their glows, the panels behind their glass, the pools they cast on the road.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "effects/OwnerKey.h"
#include "effects/marks/GroundShadows.h"
#include "effects/marks/LightPanels.h"
#include "effects/sky/CoronaList.h"
#include "effects/sky/DynamicLights.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/bike/Bike.h"
#include "vehicles/bike/BikeControlStep.h"

#include <algorithm>
#include <cmath>

namespace {

// Puts a bike's lamps on screen once per call of ShowBikeLamps. One LampView, taken from the
// bike's origin and the camera, decides for both lamps how bright and large their coronas are. The
// lean matrix has to be recalculated before a lamp point is asked for, because both lamp points
// are read through it. Head and tail lamp have an owner key each: a lamp facing the camera
// registers a corona under its key, and one facing away only has that corona's position updated. A
// bike with its lamps off can still show a brake light, under the same key as the tail lamp.
constexpr float kDrawDistance = 50.0f;
constexpr float kGlareDistance = 45.0f;
constexpr float kGlareRange = 30.0f; ///< The camera is dazzled only nearer than this.
constexpr int kWhitePanels = 4;      ///< Added to a kind of lamp to give the type of its light panel.
constexpr int kRedPanels = 8;
constexpr float kSlowSquared = 0.2025f; ///< Below this horizontal speed squared the beam lights the fog.

enum LampKey : int { Headlight = 10, Glare = 11, TailLight = 12 };

/// On the beat of the alarm, whose flashes last 256 ms.
bool IsDarkPhase(const CBike& bike) {
    // The bit is clear in the first half of each 512 ms and set in the second. At gameTime 700
    // (0x2BC) it is clear and the lamps are dark; at 900 (0x384) it is set and they shine.
    return bike.IsAlarmSounding() && (CFrameTimer::gameTime & 0x100) == 0;
}

struct LampView {
    float w = 0.0f; ///< -1 seen from straight ahead, 1 from straight behind.
    // Radians off the bike's long axis, from 0 in line with it to a quarter turn at the side. It
    // is the same in front and behind, so the sign of `w` has to tell those apart.
    float angle = 0.0f;
    bool dark = false;
};

LampView ViewOf(const CBike& bike) {
    const CVector fromCamera = bike.GetPosition() - gCamera.GetPosition();
    const float distance = fromCamera.Length();
    // A camera at the bike's own origin looks along x.
    const CVector direction = distance > 0.0f ? fromCamera / distance : CVector(1.0f, 0.0f, 0.0f);
    // Rounding can push the product of two unit vectors slightly past 1, and `acos` would then
    // give NaN, so it is clamped first.
    const float w = std::clamp(DotProduct(bike.GetForward(), direction), -1.0f, 1.0f);
    return {w, std::acos(std::abs(w)), IsDarkPhase(bike)};
}

CVector HeadlightPoint(const CBike& bike) {
    // Reads the lean matrix as it stands, so the caller must have run CalculateLeanMatrix for this
    // frame.
    CMatrix lamp = bike.leanMatrix;
    // On this one model the lamp turns with the fork, so its offset is turned about z by the
    // steering angle as well as leaned.
    if (bike.modelIndex == FixedModel::SteeredLampModel) {
        lamp = lamp * CMatrix::RotationZ(bike.forkSteerAngle);
    }
    return lamp.TransformPoint(bike.GetVehicleInfo().positions[CarPosition::Headlights]);
}

CVector TailLightPoint(const CBike& bike) {
    return bike.leanMatrix.TransformPoint(bike.GetVehicleInfo().positions[CarPosition::TailLights]);
}

void ShowHeadlight(const CBike& bike, const LampView& view, const CVector& point) {
    const OwnerKey owner = OwnerKeyOf(&bike, LampKey::Headlight);
    const float far = gCamera.m_lodMultiplier;
    // From the side or behind no new light is registered; the old corona is only told where the
    // lamp is now.
    if (view.w >= 0.0f) {
        CCoronaList::UpdatePosition(owner, point, kDrawDistance * far, view.angle);
    } else {
        const bool bluish = bike.handling->Has(HandlingFlag::BluishHeadlights);
        // The glare needs a camera within about 14 degrees of straight ahead, as acos(0.97) is 14.
        // It has its own key, so it is added to the main corona rather than replacing it.
        if (Distance(bike.GetPosition(), gCamera.GetPosition()) < kGlareRange && view.w < -0.97f) {
            CCoronaList::RegisterCorona({.owner = OwnerKeyOf(&bike, LampKey::Glare),
                                         .colour = bluish ? RgbaColour(150, 150, 195) : RgbaColour(160, 160, 140),
                                         .position = point,
                                         .size = 1.2f,
                                         .drawDistance = kGlareDistance * far,
                                         .angle = view.angle},
                                        CoronaTexture::HeadlightLine);
        }
        // `w` is negative here, so the levels rise as the camera comes round to the front. The
        // plain lamp goes from 63 at the side to 168 dead ahead in red and green, and from 58 to
        // 156 in blue; the bluish one reaches 152 and 204.
        const float n = bluish ? 57.0f - 95.0f * view.w : 63.0f - 105.0f * view.w;
        const float m = bluish ? 76.5f - 127.5f * view.w : 58.5f - 97.5f * view.w;
        // Converting a float outside 0 to 255 to `uint8_t` is undefined, hence the clamp before
        // the cast.
        const auto level = [](float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)); };
        // The size runs from 1 at the side to 2 dead ahead. In the dark phase the corona is still
        // registered, only with a default colour, so its key stays in use through the flashing.
        CCoronaList::RegisterCorona({.owner = owner,
                                     .colour = view.dark ? RgbaColour() : RgbaColour(level(n), level(n), level(m), 255),
                                     .position = point,
                                     .size = 1.0f - view.w,
                                     .drawDistance = kDrawDistance * far,
                                     .angle = view.angle,
                                     .trail = true},
                                    CoronaTexture::Streak);
    }
    // The panel is left out in one case only: the player's own bike watched in the close forward
    // view. Neither the viewing side nor the dark phase matters to it.
    const bool fromSeat = GetCurrentPlayerVehicle() == &bike && gCamera.IsLookingForwardInCloseView();
    if (!fromSeat) {
        CLightPanels::Add(point, bike.GetUp(), bike.GetRight(), bike.GetForward(),
                          bike.handling->frontLights + kWhitePanels);
    }
}

void ShowTailLight(const CBike& bike, const LampView& view, const CVector& point) {
    const OwnerKey owner = OwnerKeyOf(&bike, LampKey::TailLight);
    // Seen from behind with the gas pedal negative, neither branch runs: the corona is neither
    // registered nor moved, and only the panel is added.
    if (view.w >= 0.0f && bike.gasPedal >= 0.0f) {
        const bool braking = bike.brakePedal > 0.0f;
        // Straight from behind this gives 102, or 153 when braking; from the side it gives 51, or
        // 102. The corona's size grows with it, from 1.0 to 1.3 straight behind.
        const float red = 128.0f * (0.4f * view.w + (braking ? 0.8f : 0.4f));
        CCoronaList::RegisterCorona(
            {.owner = owner,
             .colour =
                 view.dark ? RgbaColour() : RgbaColour(static_cast<uint8_t>(std::clamp(red, 0.0f, 255.0f)), 0, 0, 255),
             .position = point,
             .size = 0.5f + 0.5f * view.w + (braking ? 0.3f : 0.0f),
             .drawDistance = kDrawDistance,
             .angle = view.angle,
             .trail = true},
            CoronaTexture::Streak);
    } else if (view.w < 0.0f) {
        // Unlike the headlight, the tail lamp's distance is not scaled by the camera's multiplier.
        CCoronaList::UpdatePosition(owner, point, kDrawDistance, view.angle);
    }
    CLightPanels::Add(point, bike.GetUp(), bike.GetRight(), bike.GetForward(), bike.handling->rearLights + kRedPanels);
}

void CastPools(const CBike& bike) {
    const CVehicleModelInfo& info = bike.GetVehicleInfo();
    // The heading is flattened to the ground and brought back to length 1, so a pitched bike does
    // not pull its pools closer. A bike standing on its nose or tail has no flat heading and falls
    // back to +y.
    const CVector2D ahead = bike.GetForward().XY().NormalisedOr({0.0f, 1.0f});
    const CVector2D left(-ahead.y, ahead.x);
    // Distances run from the bike's origin along the flat heading, and the point is lifted 2 above
    // that origin. With a lamp at y 0.8 the front pool is centred 6.8 ahead.
    const auto along = [&](float distance) { return bike.GetPosition() + CVector(ahead * distance, 2.0f); };
    const float headY = info.positions[CarPosition::Headlights].y;
    const float tailY = info.positions[CarPosition::TailLights].y;
    CGroundShadows::StoreCarLightPool(bike,
                                      {.texture = CGroundShadows::GetTexture(ShadowTexture::Headlight),
                                       .position = along(headY + 6.0f),
                                       .front = ahead * 4.5f,
                                       .side = left * 2.0f,
                                       .colour = {145, 145, 145}},
                                      4.5f);
    // The headlight texture serves again, in dim red. Front and side are both negated, which turns
    // the pool half round without mirroring it.
    CGroundShadows::StoreCarLightPool(bike,
                                      {.texture = CGroundShadows::GetTexture(ShadowTexture::Headlight),
                                       .position = along(tailY - 2.0f),
                                       .front = ahead * -2.0f,
                                       .side = left * -2.0f,
                                       .colour = {34, 0, 0}},
                                      2.0f);
}

void LightSurroundings(const CBike& bike) {
    // Only the bike the player is on adds dynamic lights; others make do with coronas, panels and
    // pools.
    if (GetCurrentPlayerVehicle() != &bike) {
        return;
    }
    // The limit is a speed of 0.45, squared to spare a root. At 0.3 the square is 0.09 and the
    // beam glows in fog; at 0.5 it is 0.25 and it does not.
    const LightGlow glow = bike.moveSpeed.LengthSquared2D() < kSlowSquared ? LightGlow::InFog : LightGlow::None;
    CDynamicLights::AddLight(LightType::Spot, bike.GetPosition(), bike.GetForward(), 20.0f, {0.86f, 0.82f, 1.0f}, glow,
                             false);
    const bool braking = bike.brakePedal > 0.0f;
    CDynamicLights::AddLight(LightType::Point, bike.GetPosition() - bike.GetForward() * 4.0f, {},
                             braking ? 10.0f : 7.0f, {braking ? 1.0f : 0.6f, 0.0f, 0.0f}, LightGlow::None, false);
}

void ShowBrakeLight(CBike& bike, const LampView& view) {
    // This path skips the lit branch of ShowBikeLamps, so it has to refresh the lean matrix itself
    // before taking the lamp point.
    bike.CalculateLeanMatrix();
    const CVector point = TailLightPoint(bike);
    const OwnerKey owner = OwnerKeyOf(&bike, LampKey::TailLight);
    if (view.w >= 0.0f && bike.gasPedal < 0.0f) {
        return;
    }
    if (view.w >= 0.0f && bike.brakePedal > 0.0f) {
        // With the lamps off the brake light has a fixed red and size, whatever the viewing angle,
        // where ShowTailLight scales both.
        CCoronaList::RegisterCorona({.owner = owner,
                                     .colour = {120, 0, 0, 255},
                                     .position = point,
                                     .size = 1.2f,
                                     .drawDistance = kDrawDistance,
                                     .angle = view.angle,
                                     .trail = true},
                                    CoronaTexture::Star);
        CLightPanels::Add(point, bike.GetUp(), bike.GetRight(), bike.GetForward(),
                          bike.handling->rearLights + kRedPanels);
    } else {
        CCoronaList::UpdatePosition(owner, point, kDrawDistance, view.angle);
    }
}

} // namespace

void ShowBikeLamps(CBike& bike) {
    // All three conditions are needed for normal lighting, but a sounding alarm lights the lamps
    // whatever they say.
    const bool lit = bike.vehicleFlags.Test(VehicleFlag::EngineOn) && bike.vehicleFlags.Test(VehicleFlag::LightsOn) &&
                     bike.lightsState == 0;
    const LampView view = ViewOf(bike);
    if (lit || bike.IsAlarmSounding()) {
        bike.CalculateLeanMatrix();
        ShowHeadlight(bike, view, HeadlightPoint(bike));
        ShowTailLight(bike, view, TailLightPoint(bike));
        // Pools are dropped in the dark phase, so the road flashes in step with the coronas.
        if (!view.dark) {
            CastPools(bike);
        }
        LightSurroundings(bike);
    } else if (!IsAnyOf(bike.status, EntityStatus::Abandoned, EntityStatus::Wrecked) && bike.lightsState == 0) {
        // Reached with the lamps off and no alarm. Abandoned and wrecked bikes are excluded, so a
        // brake pedal value left on them lights nothing.
        ShowBrakeLight(bike, view);
    }
}
