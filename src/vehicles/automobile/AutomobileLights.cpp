/*
 * Draws a car's lamps for one frame as coronas, light panels, pools on the ground and dynamic
 * lights. ShowRoofLights picks siren bars, the dashboard lamp and taxi signs by model, while
 * ShowHeadAndTailLights chooses between full lighting and brake lights alone. The latter builds a
 * LampPair for each end of the car it needs and one LampView, then hands them to the helpers, so
 * position, breakage and camera angle are worked out once. A corona belongs to a car and a key,
 * and a lamp that stops shining has its position updated under the same key while it fades.
 */
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "effects/marks/GroundShadows.h"
#include "effects/marks/LightPanels.h"
#include "effects/sky/CoronaEntry.h"
#include "effects/sky/CoronaList.h"
#include "effects/sky/DynamicLights.h"
#include "effects/sky/WeatherCycle.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/automobile/CarLooks.h"

#include <algorithm>
#include <cmath>

namespace {

/// Owner keys of a car's coronas. Of a pair, the left lamp has this one and the right lamp the next.
namespace CoronaKey {
// Keys of one car must not overlap: a pair takes two, so Glare fills 6 and 7, and a siren bar
// takes four, 21 to 24. The dashboard lamp shares FirstSiren with the bars, which works because a
// car's model selects one or the other.
enum Id : int { Headlight = 0, Glare = 6, TailLight = 14, RoofSign = 17, FirstSiren = 21 };
}

constexpr float kDrawDistance = 50.0f;
constexpr float kNearBias = 1.5f;
// Must stay a power of two, because IsBlinkOn tests it as a single bit of the clock and
// AddSirenGlow does the same with its double.
constexpr uint32_t kBlinkMs = 256;
constexpr int kWhitePanels = 4; ///< Added to a kind of lamp to give the type of its light panel.
constexpr int kRedPanels = 8;
constexpr RgbaColour kSirenRed(255, 0, 0);

/// A bar of four lamps that flash red and a second colour.
struct SirenBar {
    int model;
    // In model space. The left end is the same point with x negated, so a bar is always centred on
    // the car.
    CVector rightEnd;
    RgbaColour colour;
};

constexpr SirenBar kSirenBars[] = {
    {FixedModel::FireEngine, {0.91f, 1.7f, 1.86f}, {255, 255, 0}},
    {FixedModel::Ambulance, {0.95f, 0.64f, 1.6f}, {255, 255, 255}},
    {FixedModel::PoliceCar, {0.47f, -0.4f, 1.0f}, {0, 0, 255}},
    {FixedModel::TacticalVan, {0.7f, 0.98f, 1.55f}, {0, 0, 255}},
};

struct RoofSign {
    int model;
    CVector place;
};

constexpr RoofSign kRoofSigns[] = {
    {FixedModel::MissionTaxi, {0.0f, 0.0f, 0.9f}},
    {FixedModel::CityTaxi, {0.0f, -0.3f, 0.9f}},
    {FixedModel::PrivateTaxi, {0.0f, -0.3f, 0.85f}},
};

// Off for game times 0 to 255, on for 256 to 511, and so on. All cars blink in step, since only
// the global clock is read.
bool IsBlinkOn() {
    return (CFrameTimer::gameTime & kBlinkMs) != 0;
}

/// Even on a wreck, a running alarm keeps the lamps lit; only a car that is not wrecked flashes them.
bool IsAlarmRunning(const CAutomobile& car) {
    return car.alarmTimer != 0 && car.alarmTimer != CVehicle::kAlarmArmed;
}

/// Negative when the camera is ahead of the point.
float Facing(const CAutomobile& car, const CVector& point) {
    // The offset is not normalised, so the result grows with distance and callers use its sign
    // alone.
    return DotProduct(car.GetForward(), point - gCamera.GetPosition());
}

void ShowSirenLamp(OwnerKey owner, const CVector& point, RgbaColour colour, uint8_t flareType = 0) {
    CCoronaList::RegisterCorona({.owner = owner,
                                 .colour = colour,
                                 .position = point,
                                 .flareType = flareType,
                                 .size = 0.4f,
                                 .drawDistance = kDrawDistance,
                                 .nearBias = kNearBias});
}

// Each 512 ms period is one flash that fades in over 100 ms, holds, and fades out over the last
// 100 ms.
void AddSirenGlow(const CAutomobile& car, const SirenBar& bar) {
    constexpr uint32_t kPeriodMs = 2 * kBlinkMs;
    constexpr uint32_t kFadeMs = 100;
    const uint32_t phase = CFrameTimer::gameTime % kPeriodMs;
    const uint32_t strength = std::min({phase, kFadeMs, kPeriodMs - phase});
    const auto level = [strength](uint8_t channel) {
        // Integer arithmetic until the cast, so the multiplication must come before the division
        // by kFadeMs. A channel of 255 gives 42, hence 0.84 at full strength and 21 * 0.02 = 0.42
        // at strength 50.
        return static_cast<float>(channel / 6u * strength / kFadeMs) * 0.02f;
    };
    // This bit flips exactly when phase returns to 0. The strength is 0 then, so the change
    // between red and the second colour is not seen.
    const RgbaColour colour = (CFrameTimer::gameTime & kPeriodMs) != 0 ? bar.colour : kSirenRed;
    CDynamicLights::AddLight(LightType::Point, car.GetPosition() + car.GetUp() * 2.0f, {}, 12.0f,
                             {level(colour.red), level(colour.green), level(colour.blue)}, LightGlow::None, true);
}

void ShowSirenBar(const CAutomobile& car, const SirenBar& bar) {
    constexpr int kNumLamps = 4;
    AddSirenGlow(car, bar);
    for (int lamp = 0; lamp < kNumLamps; ++lamp) {
        // Spreads the lamps evenly from left to right. For the fire engine x is -0.91, -0.30, 0.30
        // and 0.91.
        const float x = Lerp(-bar.rightEnd.x, bar.rightEnd.x, static_cast<float>(lamp) / (kNumLamps - 1));
        const CVector point = car.matrix.TransformPoint({x, bar.rightEnd.y, bar.rightEnd.z});
        const OwnerKey owner = OwnerKeyOf(&car, CoronaKey::FirstSiren + lamp);
        // A cycle lasts 1024 ms: red, dark, second colour, dark. Each lamp runs 64 ms ahead of the
        // one to its left, so at time 64 lamp 3 has (64 + 192) / 256 = 1 and is already dark while
        // the other three are still red.
        const uint32_t phase = (CFrameTimer::gameTime + 64 * lamp) / kBlinkMs % 4;
        if (phase == 0) {
            ShowSirenLamp(owner, point, kSirenRed, lamp == 1 ? kLampFlares : 0);
        } else if (phase == 2) {
            ShowSirenLamp(owner, point, bar.colour);
        } else {
            // Registers nothing new in the dark quarters, but keeps the fading corona on the
            // moving car.
            CCoronaList::UpdatePosition(owner, point, kDrawDistance, 0.0f);
        }
    }
}

void ShowDashboardLamp(const CAutomobile& car) {
    const OwnerKey owner = OwnerKeyOf(&car, CoronaKey::FirstSiren);
    const CVector point = car.matrix.TransformPoint({0.4f, 0.6f, 0.3f});
    // Measured from the car's centre rather than from the lamp, so it shows only to a camera in
    // front of the centre.
    if (IsBlinkOn() && Facing(car, car.GetPosition()) < 0.0f) {
        ShowSirenLamp(owner, point, kSirenRed);
    } else {
        CCoronaList::UpdatePosition(owner, point, kDrawDistance, 0.0f);
    }
}

void ShowRoofSign(const CAutomobile& car, const RoofSign& sign) {
    const CVector point = car.matrix.TransformPoint(sign.place);
    CCoronaList::RegisterCorona({.owner = OwnerKeyOf(&car, CoronaKey::RoofSign),
                                 .colour = {128, 128, 0},
                                 .position = point,
                                 .size = 0.8f,
                                 .drawDistance = kDrawDistance,
                                 .nearBias = kNearBias,
                                 .reflection = true},
                                CoronaTexture::Round);
    CDynamicLights::AddLight(LightType::Point, point, {}, 1.1f, {1.0f, 1.0f, 0.5f}, LightGlow::None, true);
}

/// The two lamps at one end of a car. Broken ones show nothing.
class LampPair {
public:
    // The model stores just the right-hand lamp, and the left one is its mirror image in x.
    // `leftLight` must be the left light's number, with the right light's directly after it.
    // Points and breakage are read once here, so a pair is good only for the frame it was built
    // in, and it must not outlive the car it refers to.
    LampPair(const CAutomobile& car, int position, int leftLight)
        : car(car), place(car.GetVehicleInfo().positions[position]) {
        points = {car.matrix.TransformPoint({-place.x, place.y, place.z}), car.matrix.TransformPoint(place)};
        for (const int side : {kLeft, kRight}) {
            working[side] = car.damageState.GetLightStatus(leftLight + side) == eLightStatus::Working;
        }
    }

    bool AnyWorks() const { return working[kLeft] || working[kRight]; }
    const CVector& RightPoint() const { return points[kRight]; }
    float ModelY() const { return place.y; }

    /// Fills in the owner and the place of each lamp.
    void Show(int key, CoronaRequest corona, CoronaTexture texture) const {
        // `corona` is a copy, so these changes and the per-lamp ones below do not reach the
        // caller's request.
        corona.nearBias = kNearBias;
        corona.reflection = true;
        ForEachWorking([&](int side) {
            corona.owner = OwnerKeyOf(&car, key + side);
            corona.position = points[side];
            CCoronaList::RegisterCorona(corona, texture);
        });
    }

    /// Keeps the coronas on the lamps while they fade out.
    void LetFade(int key, float drawDistance, float angle) const {
        ForEachWorking([&](int side) {
            CCoronaList::UpdatePosition(OwnerKeyOf(&car, key + side), points[side], drawDistance, angle);
        });
    }

    void AddPanels(int type) const {
        ForEachWorking(
            [&](int side) { CLightPanels::Add(points[side], car.GetUp(), car.GetRight(), car.GetForward(), type); });
    }

    /// Darkens the half of the pool whose lamp is broken.
    void CastPool(ShadowShape pool, float behindMargin) const {
        constexpr float kRightHalfOnly = 9.9f;
        // With both lamps broken there is no pool at all, so below this point at least one works.
        if (!AnyWorks()) {
            return;
        }
        pool.texture = CGroundShadows::GetTexture(ShadowTexture::Headlight);
        // The second pass is for two working lamps. With only the left one working, the pool keeps
        // the caller's fade and gets a single pass; with only the right one, the fade is replaced
        // as well.
        pool.secondPass = working[kLeft] && working[kRight];
        if (!working[kLeft]) {
            pool.fade = kRightHalfOnly;
        }
        CGroundShadows::StoreCarLightPool(car, pool, behindMargin);
    }

private:
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;

    template <class Visit>
    void ForEachWorking(Visit visit) const {
        for (const int side : {kLeft, kRight}) {
            if (working[side]) {
                visit(side);
            }
        }
    }

    const CAutomobile& car;
    CVector place; ///< Of the right-hand lamp, in model space.
    // In world space, indexed by kLeft and kRight like `working`.
    std::array<CVector, 2> points{};
    std::array<bool, 2> working{};
};

/// How the lamps appear from the camera.
struct LampView {
    float cosine = 0.0f; ///< -1 from straight ahead, 1 from straight behind.
    // The arc cosine of `cosine`, in radians: pi from straight ahead, 0 from straight behind.
    float angle = 0.0f;
    // Scaled by the camera's level-of-detail multiplier.
    float drawDistance = 0.0f;
    bool dark = false; ///< Between the flashes of an alarm.
};

LampView ViewOf(const CAutomobile& car) {
    const CVector fromCamera = (car.GetPosition() - gCamera.GetPosition()).Normalised();
    // Rounding can push the product of two unit vectors just past 1, and std::acos would then
    // return NaN.
    const float cosine = std::clamp(DotProduct(car.GetForward(), fromCamera), -1.0f, 1.0f);
    return {cosine, std::acos(cosine), kDrawDistance * gCamera.m_lodMultiplier, car.IsAlarmSounding() && !IsBlinkOn()};
}

// In the dark half of an alarm flash the corona is still registered under its key, but with a draw
// distance of 0.
CoronaRequest Beam(const LampView& view, const CVector& levels, float size, bool dark) {
    return {.colour = dark ? RgbaColour() : RgbaColour::FromLevels(levels, 255),
            .size = size,
            .drawDistance = dark ? 0.0f : view.drawDistance,
            .angle = view.angle,
            .trail = true};
}

void ShowHeadlights(const CAutomobile& car, const LampPair& lamps, const LampView& view) {
    const bool seenFromSeat = gCamera.ActiveMode() == eCamMode::CloseVehicle && GetCurrentPlayerVehicle() == &car;
    // The lamps shine forwards, so a camera level with them or behind them gets no new corona. Nor
    // does a player looking out from the seat of this very car.
    if (Facing(car, lamps.RightPoint()) >= 0.0f || seenFromSeat) {
        lamps.LetFade(CoronaKey::Headlight, view.drawDistance, view.angle);
    } else {
        const bool bluish = car.handling->Has(HandlingFlag::BluishHeadlights);
        // The extra glare line needs a camera within about 14 degrees of straight ahead, since
        // acos(0.97) is 14 degrees, and less than 30 units away.
        if (view.cosine < -0.97f && Distance(car.GetPosition(), gCamera.GetPosition()) < 30.0f) {
            lamps.Show(CoronaKey::Glare,
                       {.colour = bluish ? RgbaColour(150, 150, 195) : RgbaColour(160, 160, 140),
                        .size = 1.2f,
                        .drawDistance = 45.0f * gCamera.m_lodMultiplier,
                        .angle = view.angle},
                       CoronaTexture::HeadlightLine);
        }
        const CVector tint = bluish ? CVector(95.0f, 95.0f, 127.5f) : CVector(105.0f, 105.0f, 97.5f);
        // Brighter and larger the more directly the camera faces the car. At a cosine of -1 the
        // plain tint gives 105 * 1.6 = 168 for red and a size of 2; at 0 it would give 63 and a
        // size of 1.
        lamps.Show(CoronaKey::Headlight, Beam(view, tint * (0.6f - view.cosine), 1.0f - view.cosine, view.dark),
                   CoronaTexture::Streak);
    }
    // Outside the branch above, because the panels do not depend on which side the camera is on.
    if (!car.flags.Test(EntityFlag::HiddenByCloseView)) {
        lamps.AddPanels(car.handling->frontLights + kWhitePanels);
    }
}

void ShowTailLights(const CAutomobile& car, const LampPair& lamps, const LampView& view) {
    // The mirror of the headlight test: the camera has to be behind the lamps.
    if (Facing(car, lamps.RightPoint()) <= 0.0f) {
        lamps.LetFade(CoronaKey::TailLight, kDrawDistance, view.angle);
    } else {
        const bool reversing = car.gasPedal < 0.0f;
        const bool bright = reversing || car.brakePedal > 0.0f;
        // From straight behind, a bright lamp has a level of 1.2 * 128 = 153.6 and a plain one 0.8
        // * 128 = 102.4. Their sizes are 1.3 and 1.0.
        const float level = ((bright ? 0.8f : 0.4f) + 0.4f * view.cosine) * 128.0f;
        const float size = 0.5f * view.cosine + (bright ? 0.8f : 0.5f);
        const CVector levels = reversing ? CVector(level, level, level) : CVector(level, 0.0f, 0.0f);
        // Reversing wins over braking, giving white instead of red, and it also keeps the lamps
        // lit through the dark half of an alarm flash.
        lamps.Show(CoronaKey::TailLight, Beam(view, levels, size, view.dark && !reversing), CoronaTexture::Streak);
    }
    lamps.AddPanels(car.handling->rearLights + kRedPanels);
}

void CastLightPools(const CAutomobile& car, const LampPair& head, const LampPair& tail) {
    // Flattened and normalised again, so the pools keep their length on a slope.
    const CVector2D ahead = car.GetForward().XY().Normalised();
    // `ahead` turned a quarter anticlockwise: (0, 1) becomes (-1, 0).
    const CVector2D left(-ahead.y, ahead.x);
    const auto along = [&](float distance) { return car.GetPosition() + CVector(ahead * distance, 2.0f); };
    head.CastPool({.position = along(head.ModelY() + 7.0f),
                   .front = ahead * 7.0f,
                   .side = left * 3.5f,
                   .colour = {145, 145, 145},
                   .scale = 1.4f,
                   .fade = -0.4f},
                  7.0f);
    const RgbaColour glow = car.gasPedal < 0.0f ? RgbaColour(58, 58, 58) : RgbaColour(56, 0, 0);
    // Both axes are negated, which turns the pool half round to point backwards without mirroring
    // it.
    tail.CastPool({.position = along(tail.ModelY() - 2.1f),
                   .front = ahead * -2.0f,
                   .side = left * -1.5f,
                   .colour = glow,
                   .scale = 1.5f,
                   .fade = -0.5f},
                  4.0f);
}

void LightSurroundings(const CAutomobile& car, const LampPair& head, const LampPair& tail) {
    if (head.AnyWorks()) {
        // Compares squares to spare a square root. Only a slow car's beam glows in fog.
        const LightGlow glow = car.moveSpeed.LengthSquared2D() < Square(0.45f) ? LightGlow::InFog : LightGlow::None;
        CDynamicLights::AddLight(LightType::Spot, car.GetPosition(), car.GetForward(), 25.0f, {0.86f, 0.82f, 1.0f},
                                 glow, false);
    }
    if (tail.AnyWorks()) {
        const bool braking = car.brakePedal > 0.0f;
        CDynamicLights::AddLight(LightType::Point, car.GetPosition() - car.GetForward() * 4.0f, {},
                                 braking ? 8.39f : 5.13f, {braking ? 1.0f : 0.64f, 0.0f, 0.0f}, LightGlow::None, false);
    }
}

/// By day.
void ShowBrakeLights(const CAutomobile& car, const LampPair& lamps, const LampView& view) {
    const bool reversing = car.gasPedal < 0.0f;
    // Without either pedal in use, or with the camera level with the car's centre or ahead of it,
    // the coronas are left to fade and no panels are added.
    if ((!reversing && car.brakePedal <= 0.0f) || view.cosine <= 0.0f) {
        lamps.LetFade(CoronaKey::TailLight, view.drawDistance, 0.0f);
        return;
    }
    const RgbaColour colour = reversing ? RgbaColour(120, 120, 120) : RgbaColour(120, 0, 0);
    lamps.Show(CoronaKey::TailLight, {.colour = colour, .size = 1.2f, .drawDistance = view.drawDistance, .trail = true},
               CoronaTexture::Star);
    lamps.AddPanels(car.handling->rearLights + (reversing ? kWhitePanels : kRedPanels));
}

} // namespace

// Each model appears once in a table, so at most one bar and one sign match.
void ShowRoofLights(const CAutomobile& car) {
    for (const SirenBar& bar : kSirenBars) {
        if (car.sirenOn && car.modelIndex == bar.model) {
            ShowSirenBar(car, bar);
        }
    }
    if (car.sirenOn && car.modelIndex == FixedModel::AgentCar) {
        ShowDashboardLamp(car);
    }
    for (const RoofSign& sign : kRoofSigns) {
        if (car.autoFlags.Test(AutoFlag::RoofSignLit) && car.modelIndex == sign.model) {
            ShowRoofSign(car, sign);
        }
    }
}

void ShowHeadAndTailLights(CAutomobile& car) {
    // Has to precede the LightsOn test below, which is meant to see the outcome of this call.
    car.SwitchHeadlights(CWheeledVehicle::kCarDawnHour, CWeatherCycle::wetness);
    const bool isPlayers = GetCurrentPlayerVehicle() == &car;
    // While the player steers a remote vehicle, the car they sit in shows no lamps.
    if (isPlayers && GetCurrentPlayerInfo().IsRemoteVehicleActive()) {
        return;
    }
    const LampPair tail(car, CarPosition::TailLights, CarLight::RearLeft);
    const LampView view = ViewOf(car);
    const bool switchedOn =
        car.vehicleFlags.TestAll({VehicleFlag::LightsOn, VehicleFlag::EngineOn}) && car.lightsState == 0;
    // A running alarm takes the full path even with the engine or the lights off, and whatever
    // lightsState says.
    if (!switchedOn && !IsAlarmRunning(car)) {
        if (!IsAnyOf(car.status, EntityStatus::Abandoned, EntityStatus::Wrecked) && car.lightsState == 0) {
            ShowBrakeLights(car, tail, view);
        }
        return;
    }
    const LampPair head(car, CarPosition::Headlights, CarLight::FrontLeft);
    ShowHeadlights(car, head, view);
    ShowTailLights(car, tail, view);
    // The pools and the player's dynamic lights go out with the lamps between alarm flashes.
    if (!view.dark) {
        CastLightPools(car, head, tail);
        if (isPlayers) {
            LightSurroundings(car, head, tail);
        }
    }
}
