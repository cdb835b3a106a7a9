#pragma once

#include "base/FlagSet.h"
#include "base/RgbaColour.h"
#include "base/Vector.h"

#include <cstdint>

class SceneTexture;

enum class ModelEffectType : uint8_t {
    Light = 0,
    Particle = 1,
    PedPoint = 2, ///< Something that passers-by stop to look at.
    PedAttractor = 3,
    SunGlint = 4,
};

/// When a light is lit. Any other value is never lit.
enum class LightFlashKind : uint8_t {
    Steady = 0,
    SteadyAtNight = 1,
    Flicker = 2,
    FlickerAtNight = 3,
    FastBlink = 4,
    FastBlinkAtNight = 5,
    MediumBlink = 6,
    MediumBlinkAtNight = 7,
    SlowBlink = 8,
    SlowBlinkAtNight = 9,
    SometimesFaulty = 10, ///< Steady on most entities; a few flicker.
    SometimesFaultyAtNight = 11,
    Off = 12,
    BridgeBlink = 13, ///< The two bridge kinds follow the state of the lift bridge.
    BridgeStrobe = 14,
};

enum class LightEffectFlag : uint8_t {
    TestLineOfSight = 0,
    FogWhenLit = 1,
    FogAlways = 2,
    SwitchesEntity = 3, ///< Draws no light: turns the entity's own lights on and off.
    FadeNearCamera = 4,
};

struct ModelLightEffect {
    float coronaDistance = 0.0f; ///< Draw distance of the corona.
    float outerRange = 0.0f;     ///< Reach of the point light; 0 for none.
    float coronaSize = 0.0f;
    float innerRange = 0.0f; ///< Size of the pool of light on the ground; 0 for none.
    LightFlashKind flash = LightFlashKind::Steady;
    uint8_t wetReflection = 0; ///< Not 0: mirrored in wet roads.
    uint8_t lensFlare = 0;     ///< The corona's kind of flare.
    uint8_t shadowIntensity = 0;
    FlagSet<LightEffectFlag, 8> flags;
    SceneTexture* coronaTexture = nullptr;
    SceneTexture* shadowTexture = nullptr;
};

struct ModelParticleEffect {
    int32_t kind = 0; ///< 0 to 6; selects the emitter that is made at level start.
    CVector direction;
    float scale = 0.0f;
};

struct ModelPedPoint {
    CVector direction; ///< In model space.
    uint8_t kind = 0;
    uint8_t level = 0; ///< Chance of being noticed, out of 255.
};

struct ModelPedAttractor {
    CVector queueDirection; ///< In model space.
    CVector useDirection;   ///< In model space.
    uint8_t kind = 0;       ///< An `eAttractorType`.
};

/// A light, emitter or point of interest that every entity of a model carries.
struct CModelEffect {
    CVector position{0.0f, 0.0f, 0.0f, 1.0f}; ///< In model space.
    RgbaColour colour;
    ModelEffectType type = ModelEffectType::Light;

    // Only the one that `type` names is filled.
    ModelLightEffect light;
    ModelParticleEffect particle;
    ModelPedPoint pedPoint;
    ModelPedAttractor attractor;
};
