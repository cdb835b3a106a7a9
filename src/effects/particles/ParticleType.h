#pragma once

#include <cstdint>

/// The particle systems. The value is the position of the system's line in PARTICLE.CFG. The spare systems are
/// added by no code, but effect emitters may name them, so each keeps its line and its texture.
enum class eParticleType : uint8_t {
    ImpactSpark = 0,
    ScrapeSpark = 1,
    SpareSpark = 2,
    WheelDirt = 3,
    WheelSand = 4,
    SpareSmokeA = 5,
    Blood = 6,
    BloodDrop = 7,
    BloodSpurt = 8,
    Litter = 9, ///< Leaves and paper from a broken object.
    Gore = 10,
    PaperSlip = 11,
    SpareSmokeB = 12,
    EmitterFlame = 13,
    FlameJet = 14,
    MuzzleFlash = 15,
    MuzzleFlashStill = 16, ///< The flash without its animation.
    SpareUntextured = 17,
    GunSmoke = 18,
    SpareGunSmoke = 19,
    WallDust = 20, ///< Where a vehicle's gun hits a building.
    SpareSmokeC = 21,
    SpareSmokeD = 22,
    TearGas = 23,
    PaintMist = 24,
    SpareRaindrop = 25,
    WaterSpout = 26,
    Flame = 27,
    TracerPuff = 28, ///< Where a tracer meets the ground.
    SpareSteamA = 29,
    SpareSteamB = 30,
    Steam = 31,
    GroundMist = 32,
    EngineSteam = 33,
    Raindrop = 34,
    ThinRaindrop = 35,
    RainSplash = 36,
    WaterRipple = 37,
    RainSplashUp = 38,
    WetRoadSpray = 39,
    ExplosionFlame = 40,
    ExplosionSpark = 41,
    ExplosionFireball = 42,
    ExplosionCloud = 43,
    WaterSplash = 44,
    WaterFoam = 45,
    SpareRubber = 46,
    HiddenSplash = 47, ///< Moves and expires, but is never drawn.
    SpareSmokeE = 48,
    SpareSmokeF = 49,
    WheelSplash = 50,
    FootDust = 51,
    SpareSteamC = 52,
    BlownDust = 53, ///< Under a rotor, and along the path of a tank shell.
    Tracer = 54,
    EngineSmoke = 55,
    EngineSmokeThick = 56,
    FireSmoke = 57,
    EmitterSmoke = 58,
    SpareSmokeG = 59,
    SpareLeaves = 60,
    CollisionDust = 61,
    Debris = 62,
    Feathers = 63,
    AircraftDebris = 64,
    ExhaustFumes = 65,
    TyreSmoke = 66,
    BurnoutSmoke = 67,
    BulletDust = 68,
    GunShellFirst = 69, ///< The first shell ejected at a new spot: it looks for the ground.
    GunShell = 70,
    GunShellFirstBounce = 71,
    GunShellSecondBounce = 72,
    RocketTrail = 73,
    BloodMist = 74,
    SeaBird = 75,
    DistantShip = 76,
    DistantBird = 77,
    ScreenRaindrop = 78,
    ChimneySmoke = 79,
    SpareHitMark = 80,
    SpareSteamD = 81,
};

constexpr int kNumParticleTypes = 82;

#include "base/RgbaColour.h"

#include <array>
#include <string_view>

class SceneTexture;
struct CParticleInstance;

/// Behaviour bits of a particle system, from the last column of its line.
enum ParticleFlag : uint32_t {
    kParticleFindsGround = 0x1,       ///< Needs ground below its start; dies by the landing rules.
    kParticleCollides = 0x2,          ///< Stops on the world along its fall.
    kParticleAlphaBlend = 0x4,        ///< Otherwise additive.
    kParticleStreak = 0x8,            ///< Fixed size, drawn as a streak from its last screen point.
    kParticleMotionStretch = 0x10,    ///< Stretched along its motion on the screen.
    kParticleSpreadsInHeight = 0x20,  ///< Position and velocity spreads apply to z as well.
    kParticleLoopsFrames = 0x40,      ///< Otherwise the last frame holds.
    kParticleAlphaAdditive = 0x80,    ///< Additive weighted by alpha, when not alpha-blended.
    kParticleVerticalStretch = 0x100, ///< Stretched upright by its vertical speed.
    kParticleOnScreen = 0x400,        ///< Its position is a point of the 640 x 448 screen.
    kParticleDiesOffScreen = 0x800,
    kParticleKeepsGround = 0x1000, ///< Remembers the ground below its start; the shell rules apply.
    kParticleSeeksGround = 0x2000, ///< With kParticleKeepsGround: looks for that ground afresh.
};

/// One line of PARTICLE.CFG: how the particles of one system look and behave.
struct CParticleSystemInfo {
    uint32_t id = 0;                         ///< Index of the record.
    std::array<char, 20> name{};             ///< Zero-terminated; only stored.
    float drawDistanceSquared = 0.0f;        ///< Squared world units; 0 draws at any distance.
    float startSize = 0.0f;                  ///< World units.
    float growth = 0.0f;                     ///< Size change per time step.
    int16_t reserved1 = 0;                   ///< Stored, never read.
    int16_t reserved3 = 0;                   ///< Stored, never read.
    int16_t reserved2 = 0;                   ///< Stored, never read.
    int16_t reserved5 = 0;                   ///< Stored, never read.
    float reserved4 = 0.0f;                  ///< Stored, never read.
    float reserved6 = 0.0f;                  ///< Stored, never read.
    uint16_t intensityFadeDivisor = 0;       ///< 0 divides by nothing.
    uint8_t startIntensity = 0;              ///< 0 to 255.
    int16_t intensityFadeAmount = 0;         ///< Taken off every update, after the division.
    uint8_t startAlpha = 0;                  ///< 0 to 255.
    uint16_t alphaFadeDivisor = 0;           ///< 0 divides by nothing.
    int16_t alphaFadeAmount = 0;             ///< Taken off every update, after the division.
    uint8_t firstFrame = 0;                  ///< Index into the system's textures.
    uint8_t lastFrame = 0;                   ///< 0: the system does not animate.
    uint16_t framePeriod = 0;                ///< A frame lasts period + 2 updates; 0 stands still.
    int16_t rotationSpeed = 0;               ///< Degrees per update.
    float gravity = 0.0f;                    ///< Per time step; positive pulls down.
    uint32_t dampingPercent = 0;             ///< Speed kept per time step: 50, 80, 90, 95, 96 or 99; else none.
    uint32_t lifetimeMs = 0;                 ///< Milliseconds.
    float positionSpread = 0.0f;             ///< World units.
    float velocitySpread = 0.0f;             ///< Units per time step.
    float growthSpread = 0.0f;               ///< Added to the growth.
    int32_t rotationSpeedSpread = 0;         ///< Degrees per update.
    uint32_t lifetimeSpread = 0;             ///< Stretch factor of the lifetime.
    float stretch = 0.0f;                    ///< Length factor of stretched particles.
    uint32_t flags = 0;                      ///< ParticleFlag bits.
    RgbaColour startColour{0, 0, 0, 0};      ///< The alpha byte is always 0.
    uint8_t colourSpreadPercent = 0;         ///< Brightness variation, 0 to 100.
    RgbaColour endColour{0, 0, 0, 0};        ///< Reached at the end of the colour change.
    uint32_t colourChangeMs = 0;             ///< Milliseconds; 0 keeps the start colour.
    float widthJitter = 0.0f;                ///< Screen factor added at random when drawn.
    float heightJitter = 0.0f;               ///< Screen factor added at random when drawn.
    float windSensitivity = 0.0f;            ///< How far the wind pushes it.
    SceneTexture* const* textures = nullptr; ///< First of the animation frames; null draws untextured.
    size_t textureCount = 0;                 ///< Frames that follow `textures` in the sequence, itself included.
    CParticleInstance* liveList = nullptr;   ///< Head of the system's live particles.
};

/// Every particle system, indexed by its id.
struct CParticleTypeTable {
    std::array<CParticleSystemInfo, kNumParticleTypes> systems{};

    /// Loads the table when the game reads its text files, then empties every live list.
    static void Init(CParticleTypeTable*& table);
    /// Reads "PARTICLE.CFG" of the "Data" directory into the table, reusing the block of an earlier load, and leaves
    /// the root directory current.
    static void Load(CParticleTypeTable*& table);
    /// Fills the table from the text of the file.
    static void Parse(CParticleTypeTable& table, std::string_view text);
};

extern CParticleTypeTable* gParticleTypeTable;

inline CParticleSystemInfo& ParticleSystem(eParticleType type) {
    return gParticleTypeTable->systems[static_cast<size_t>(type)];
}
