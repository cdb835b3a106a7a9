// The lamps and sun glints that a model carries as effects.
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "effects/GameClock.h"
#include "effects/TimeCycle.h"
#include "effects/marks/GroundShadows.h"
#include "effects/sky/CoronaList.h"
#include "effects/sky/DynamicLights.h"
#include "effects/sky/WeatherCycle.h"
#include "streaming/modelinfo/BaseModelInfo.h"
#include "streaming/modelinfo/ModelEffect.h"
#include "traffic/LiftBridge.h"
#include "world/Entity.h"

#include <cmath>

namespace {

constexpr float kNearBias = 1.5f;

enum class LampState {
    Lit,
    Dark, ///< Keeps its corona, in black, so that it comes back at once.
    Off,  ///< Lets its corona fade out.
};

/// One effect of one entity.
struct Lamp {
    CEntity& entity;
    const CModelEffect& effect;
    int index = 0;
    CVector position;
};

LampState LitIf(bool lit) {
    return lit ? LampState::Lit : LampState::Off;
}

LampState Flicker(uint32_t fastSeed, uint32_t slowSeed) {
    const uint32_t now = CFrameTimer::gameTime;
    // Dark for 32 ms in every 128, and that only during one stretch of 2,048 ms out of four. The
    // seeds choose which, so lamps whose seeds differ in these bits do not flicker together.
    return ((now ^ fastSeed) & 0x60) == 0 && (((now >> 11) ^ slowSeed) & 3) == 0 ? LampState::Dark : LampState::Lit;
}

/// On and off for 2^`shift` ms each; the lamps of one model follow each other by a quarter of that.
LampState Blink(int shift, int index) {
    // At a shift of 9 and a time of 450, lamp 0 is off, while lamp 1 adds 128, reaches 578 and is
    // on. Lamp 8 is in step with lamp 0 again.
    return LitIf((CFrameTimer::gameTime + (static_cast<uint32_t>(index) << (shift - 2))) >> shift & 1);
}

bool IsOffByDay(LightFlashKind kind) {
    switch (kind) {
    case LightFlashKind::FlickerAtNight:
        // Wet weather lets this kind flicker by day too.
        return !(CWeatherCycle::wetness > 0.5f);
    case LightFlashKind::SteadyAtNight:
    case LightFlashKind::FastBlinkAtNight:
    case LightFlashKind::MediumBlinkAtNight:
    case LightFlashKind::SlowBlinkAtNight:
    case LightFlashKind::SometimesFaultyAtNight:
        return true;
    default:
        return false;
    }
}

LampState StateOf(const Lamp& lamp) {
    constexpr uint32_t kFaultySeeds = 16; // In 256.
    const uint32_t seed = lamp.entity.randomSeed;
    // Settled first, so that the night kinds below can share a case with their plain twins.
    if (IsOffByDay(lamp.effect.light.flash) && CGameClock::HourInRange(7, 19)) {
        return LampState::Off;
    }
    switch (lamp.effect.light.flash) {
    case LightFlashKind::Steady:
    case LightFlashKind::SteadyAtNight:
        return LampState::Lit;
    case LightFlashKind::Flicker:
    case LightFlashKind::FlickerAtNight:
        return Flicker(seed, seed);
    case LightFlashKind::FastBlink:
    case LightFlashKind::FastBlinkAtNight:
        return Blink(9, lamp.index);
    case LightFlashKind::MediumBlink:
    case LightFlashKind::MediumBlinkAtNight:
        return Blink(10, lamp.index);
    case LightFlashKind::SlowBlink:
    case LightFlashKind::SlowBlinkAtNight:
        return Blink(11, lamp.index);
    case LightFlashKind::SometimesFaulty:
    case LightFlashKind::SometimesFaultyAtNight:
        // Low bytes of 17 and up are steady. In the faulty ones bits 5 and 6, which Flicker
        // compares with the time, are 0; times 8 moves bits 2 and 3 there, so faulty lamps still
        // differ.
        return (seed & 0xFF) > kFaultySeeds ? LampState::Lit : Flicker(seed * 8, seed);
    case LightFlashKind::BridgeBlink:
        // Index 0 whatever the lamp, so that the bridge's lamps blink together.
        return CLiftBridge::IsNotDown() ? Blink(9, 0) : LampState::Off;
    case LightFlashKind::BridgeStrobe:
        // The first 60 ms of each 512: the mask drops the lowest two bits, and 56 is the last
        // value that passes.
        return LitIf(CLiftBridge::IsNotDown() && (CFrameTimer::gameTime & 0x1FC) < 60);
    default:
        return LampState::Off;
    }
}

void RegisterLampCorona(const Lamp& lamp, RgbaColour colour) {
    const ModelLightEffect& light = lamp.effect.light;
    // The key is made from the entity and the effect's index, so the lamp finds its own entry
    // again on the next frame.
    CCoronaList::RegisterCoronaFull({.owner = OwnerKeyOf(&lamp.entity, lamp.index),
                                     .colour = colour,
                                     .position = lamp.position,
                                     .flareType = light.lensFlare,
                                     .size = light.coronaSize,
                                     .drawDistance = light.coronaDistance,
                                     .nearBias = kNearBias,
                                     .reflection = light.wetReflection != 0,
                                     .lineOfSight = light.flags.Test(LightEffectFlag::TestLineOfSight),
                                     .fadeNearCamera = light.flags.Test(LightEffectFlag::FadeNearCamera)},
                                    light.coronaTexture);
}

void AddLampLights(const Lamp& lamp, bool lit) {
    const ModelLightEffect& light = lamp.effect.light;
    const CVector colour = CVector(lamp.effect.colour.red, lamp.effect.colour.green, lamp.effect.colour.blue) / 256.0f;
    const bool fogAlways = light.flags.Test(LightEffectFlag::FogAlways);
    const bool fogWhenLit = light.flags.Test(LightEffectFlag::FogWhenLit);

    if (light.outerRange != 0.0f) { // A dark lamp's light is black, but takes its place all the same.
        const auto glow = static_cast<LightGlow>(fogAlways << 1 | fogWhenLit);
        CDynamicLights::AddLight(LightType::Point, lamp.position, {}, light.outerRange,
                                 lit ? colour * gTimeCycle->coronaBrightness : CVector(), glow, true);
    }
    if (fogAlways) {
        // Takes the lamp's own colour even while it is dark, so this glow does not flicker. The
        // range of 0 does not matter, as LightEntityAtPoint passes over glow-only types.
        CDynamicLights::AddLight(LightType::GlowOnly, lamp.position, {}, 0.0f, colour, LightGlow::Always, true);
    } else if (fogWhenLit && lit && light.outerRange == 0.0f) {
        // A lamp with an outer range carries its fog glow on the point light above instead.
        CDynamicLights::AddLight(LightType::SecondGlowOnly, lamp.position, {}, 0.0f, colour, LightGlow::InFog, true);
    }
}

void StoreLightPool(const Lamp& lamp, RgbaColour colour) {
    constexpr float kDrawDistance = 40.0f;
    const ModelLightEffect& light = lamp.effect.light;
    // Front and side are equally long and follow the world's axes, so the pool does not turn with
    // the entity.
    CGroundShadows::StoreShadow(OwnerKeyOf(&lamp.entity, lamp.index),
                                {.type = ShadowType::LightPool,
                                 .texture = light.shadowTexture,
                                 .position = lamp.position,
                                 .front = {light.innerRange, 0.0f},
                                 .side = {0.0f, -light.innerRange},
                                 .colour = colour,
                                 .depth = 15.0f},
                                {.drawDistance = kDrawDistance});
}

/// A lamp that is off registers nothing, so that its corona fades out.
void ShineLamp(const Lamp& lamp, LampState state) {
    constexpr uint8_t kPoolIntensity = 128;
    if (state == LampState::Off) {
        return;
    }
    const bool lit = state == LampState::Lit;
    const RgbaColour colour = lit ? lamp.effect.colour : RgbaColour();
    // Full alpha even for a dark lamp: the corona's intensity stays up while its colour is black,
    // so there is nothing to fade in when it lights again.
    RegisterLampCorona(lamp, colour.WithAlpha(255));
    AddLampLights(lamp, lit);
    if (lamp.effect.light.innerRange != 0.0f) {
        StoreLightPool(lamp, colour.WithAlpha(lit ? kPoolIntensity : 0));
    }
}

void ShineGlint(const Lamp& glint) {
    // Glint keys start here: effect 2 gets 35. They stay clear of lamp keys as long as a model has
    // no more than 33 effects.
    constexpr int kFirstGlintKey = 33;
    const float glare = CWeatherCycle::sunGlare;
    const CVector toCamera = gCamera.GetPosition() - glint.position;
    const CVector outwards = (glint.position - glint.entity.GetPosition()).Normalised();
    const float facing =
        DotProduct(gTimeCycle->GetSunDirection(), (outwards + toCamera.Normalised() * 2.0f).Normalised());
    // Also keeps the square root below to positive numbers.
    if (glare < 0.0f || !(facing < 0.0f)) {
        return;
    }
    const float strength = std::sqrt(-facing) * glare;
    // Averages the channel with two full ones, which pales the sun's colour. A channel of 100 at
    // strength 0.5 gives 610 * 0.5 / 3, about 101.7.
    const auto whitened = [strength](uint8_t sun) { return SaturatingCast<uint8_t>((sun + 510.0f) * strength / 3.0f); };
    const RgbaColour sun = gTimeCycle->sunCore;
    // The size grows with the root of the distance, so a far glint shrinks slowly on the screen:
    // at a glare of 1 it is 2 at 16 units and 4 at 64, before the time-of-day scale.
    CCoronaList::RegisterCorona({.owner = OwnerKeyOf(&glint.entity, kFirstGlintKey + glint.index),
                                 .colour = {whitened(sun.red), whitened(sun.green), whitened(sun.blue)},
                                 .position = glint.position + toCamera.Normalised() * 2.0f,
                                 .size = std::sqrt(toCamera.Length()) * 0.5f * glare,
                                 .drawDistance = 120.0f,
                                 .nearBias = kNearBias});
}

} // namespace

void CCoronaList::DoLightsOfEntity(CEntity& entity) {
    constexpr float kUpright = 0.96f;
    const CBaseModelInfo* model = entity.GetModelInfo();
    // The code below counts on gTimeCycle being there. An up axis under 0.96 is a lean of more
    // than about 16 degrees, as of a lamp post knocked over.
    if (!model || !gTimeCycle || !entity.flags.Test(EntityFlag::Visible) || entity.flags.Test(EntityFlag::Damaged) ||
        entity.GetUp().z < kUpright) {
        return;
    }

    int index = 0;
    for (const CModelEffect& effect : model->GetEffects()) {
        // The index counts effects of every type, so a key depends only on the effect's place in
        // the model.
        const Lamp lamp{entity, effect, index++, entity.matrix.TransformPoint(effect.position)};
        if (effect.type == ModelEffectType::SunGlint) {
            ShineGlint(lamp);
        } else if (effect.type == ModelEffectType::Light) {
            if (effect.light.flags.Test(LightEffectFlag::SwitchesEntity)) {
                // Dark and Off both hide the entity. Such an effect shines no light itself, and
                // effects after it are not looked at.
                entity.flags.Set(EntityFlag::NotDrawn, StateOf(lamp) != LampState::Lit);
                return;
            }
            ShineLamp(lamp, StateOf(lamp));
        }
    }
}
