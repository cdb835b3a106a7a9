/*
 * Keeps a fixed pool of explosions and carries each from its start to its end. Add books the
 * player's violence, leaves a scorch mark, fills a free slot, lets the kind add its start effects
 * and then pushes the surroundings, unless a delay is set. Update makes that late push when it is
 * due, and otherwise grows the radius, shows the kind's effects and frees the slot once endTime is
 * reached. A slot's counter starts at 1, is 0 when the slot is given back, and in between tells
 * the effects how far the explosion has come.
 */
#include "gameplay/weapons/ExplosionList.h"

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/marks/GroundShadows.h"
#include "effects/particles/ParticlePool.h"
#include "effects/sky/CoronaList.h"
#include "effects/sky/DynamicLights.h"
#include "effects/water/WaterSurface.h"
#include "gameplay/Fires.h"
#include "gameplay/GameEventList.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleTypes.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kExpansion = 0.5f;          // Radius growth per time step, of every kind.
constexpr int kPlayerViolence = 5;          // Added to the player's violence count when he causes one.
constexpr float kPlayerChase = 7.0f;        // Added to his chase value.
constexpr float kSmokeCameraRange = 40.0f;  // Grenades and rockets smoke only this near the camera.
constexpr float kShortEventMs = 250.0f;     // The game event of small blasts.
constexpr uint32_t kLongEventMs = 1000;     // Of vehicle blasts.
// Also the height from which the ground under a grenade is sought for its game event.
constexpr float kMolotovProbeHeight = 3.0f; // The ground below a molotov is looked for from this far up.
constexpr float kMolotovFireSize = 1.8f;
constexpr float kMaxWaterDepth = 6.0f;    // A molotov this far under the surface or less fizzles.
constexpr float kFlameBoxHalfSize = 6.0f; // A molotov sets alight what stands this near.
constexpr uint32_t kWreckFlameMs = 3500;  // A wreck flames while more than this is left of its lifetime.
constexpr float kLightDrawDistance = 120.0f;
constexpr float kWreckDrawDistance = 80.0f;
constexpr float kCoronaNearBias = 1.5f;

// The scorch mark that every explosion leaves.
constexpr float kScorchHalfSize = 8.0f;
constexpr uint8_t kScorchIntensity = 200;
constexpr float kScorchDepth = 10.0f;
constexpr uint32_t kScorchLifetimeMs = 30000;

constexpr float kShakeMolotov = 0.2f;
constexpr float kShakeBlast = 0.6f;
constexpr int16_t kVibrationMs = 300;
constexpr uint8_t kVibrationLevel = 128;

struct KindValues {
    float radius = 0.0f;     ///< World units at the start.
    // 0 means no push at all, neither at once nor after a delay.
    float force = 0.0f;      ///< Of the push and damage.
    uint32_t lifetimeMs = 0; ///< From the moment of the push.
};

/// By kind, 0 to 11.
constexpr std::array<KindValues, 12> kKinds = {{
    {9.0f, 300.0f, 750},  // GrenadeBlast
    {6.0f, 0.0f, 3000},   // MolotovBurst
    {10.0f, 300.0f, 750}, // RocketBlast
    {9.0f, 300.0f, 4250}, // CarBlast
    {9.0f, 300.0f, 4250}, // SpecialCarBlast
    {9.0f, 300.0f, 4250}, // BoatBlast
    {6.0f, 300.0f, 750},  // AircraftBlast
    {12.0f, 500.0f, 750}, // LargeAircraftBlast
    {10.0f, 150.0f, 750}, // MineBlast
    {7.0f, 150.0f, 750},  // BarrelBlast
    {10.0f, 150.0f, 750}, // CannonShellBlast
    {8.0f, 50.0f, 750},   // SmallBlast
}};

/// A kind that the script made up gets the values of the last one.
const KindValues& ValuesOf(eExplosionType kind) {
    // The clamp turns 15 into 11 and -2 into 0, so the index stays inside the table. Reset stores
    // the kind itself unclamped, and StartKind and ShowKind send such a kind to their default
    // cases.
    const auto index = static_cast<size_t>(std::clamp(static_cast<int32_t>(kind), 0, 11));
    return kKinds[index];
}

bool IsKind(eExplosionType kind, std::initializer_list<eExplosionType> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool WeakensVehicles(eExplosionType kind) {
    using enum eExplosionType;
    return IsKind(kind, {RocketBlast, SpecialCarBlast, MineBlast, BarrelBlast, CannonShellBlast, SmallBlast});
}

// For endTime, which is worked out in floats. The moments kept as whole numbers go through
// IsBefore instead.
float Now() {
    return static_cast<float>(CFrameTimer::gameTime);
}

/// Game times wrap, so they are compared by their signed difference.
bool IsBefore(uint32_t moment, uint32_t other) {
    // 4294967290 counts as before 10, since the signed difference is -16; equal moments are not
    // before each other.
    return static_cast<int32_t>(moment - other) < 0;
}

int RandomByte() {
    return Random_Next() & 0xFF;
}

/// (random byte − 128) × scale.
float RandomOffset(float scale) {
    // A scale of 0.05 gives -6.4 to 6.35.
    return static_cast<float>(RandomByte() - 128) * scale;
}

CVector Jitter(const CVector& centre, float across, float up) {
    // The three draws stand in statements of their own because the order in which call arguments
    // are evaluated is not fixed; inlined, the same random sequence could give other points.
    const float x = RandomOffset(across);
    const float y = RandomOffset(across);
    const float z = RandomOffset(up);
    return centre + CVector(x, y, z);
}

int16_t RandomSpin() {
    return static_cast<int16_t>(Random_Scaled(6) - 3);
}

int16_t RandomRotation() {
    return static_cast<int16_t>(Random_Scaled(360) - 180);
}

void LeaveScorchMark(const CVector& position) {
    CGroundShadows::AddTimedShadow({.type = ShadowType::Dark,
                                    .texture = CGroundShadows::GetTexture(ShadowTexture::Explosion),
                                    .position = position + CVector(0.0f, 0.0f, 5.0f),
                                    .front = {kScorchHalfSize, 0.0f},
                                    .side = {0.0f, -kScorchHalfSize},
                                    .colour = {0, 0, 0, kScorchIntensity},
                                    .depth = kScorchDepth},
                                   kScorchLifetimeMs);
}

void Push(const CExplosion& explosion, bool big) {
    CWorldGrid::ApplyExplosionPush(explosion.position, explosion.radius, explosion.force, explosion.creator,
                                   WeakensVehicles(explosion.kind), big);
}

bool NearCamera(const CVector& position) {
    return DistanceSquared(position, gCamera.GetPosition()) < kSmokeCameraRange * kSmokeCameraRange;
}

// ---- What each kind adds when it starts ----

void StartSmallBlast(const CExplosion& explosion, float smokeSize, bool grenadeColour) {
    CVector eventPoint = explosion.position;
    if (explosion.kind == eExplosionType::GrenadeBlast) {
        // The event of a grenade is moved down to the ground below it; the cloud stays at the
        // point of the blast.
        eventPoint.z = CWorldGrid::GroundHeightBelow(explosion.position + CVector(0.0f, 0.0f, kMolotovProbeHeight));
    }
    CGameEventList::AddPositionEvent(GameEventKind::VehicleDamaged, eventPoint, static_cast<uint32_t>(kShortEventMs));
    if (!NearCamera(explosion.position)) {
        return;
    }
    RgbaColour colour{0, 0, 0, 0};
    if (grenadeColour) {
        const auto grey = static_cast<uint8_t>(32 + Random_Scaled(128));
        colour = {96, grey, grey, 255};
    }
    CParticlePool::AddParticleFull(eParticleType::ExplosionCloud, explosion.position, {}, colour, {.size = smokeSize});
}

/// False when the bottle fell into water.
bool StartMolotov(CExplosion& explosion) {
    bool found = false;
    const float ground =
        CWorldGrid::GroundHeightBelow(explosion.position + CVector(0.0f, 0.0f, kMolotovProbeHeight), &found);
    if (found) {
        // Moved before the water test and the fire, which both use the new height. Without ground
        // below, the burst stays where it was, starts no fire and still returns true unless it is
        // in water.
        explosion.position.z = ground;
    }
    float waterLevel = 0.0f;
    // With water at 2, a z between -4 and 2 fizzles. Both limits are strict, and a burst more than
    // 6 under the surface goes on as it would on dry land.
    if (CWaterSurface::GetWaterLevelNoWaves(waterLevel, explosion.position.x, explosion.position.y) &&
        explosion.position.z < waterLevel && explosion.position.z > waterLevel - kMaxWaterDepth) {
        return false;
    }
    if (found) {
        CFires::StartFire(explosion.position, kMolotovFireSize);
    }
    return true;
}

/// Where the flames leave a wreck; x is 0 when the vehicle has no such point.
CVector FindDebrisPoint(const CVehicle& vehicle) {
    // Tries the points in order of preference: a bike's rear forks, the middle between rear bumper
    // and left rear wheel, then the boot. With none of them the point keeps its initial value,
    // which the caller detects by x alone.
    CVector point;
    if (vehicle.IsBike()) {
        vehicle.GetComponentWorldPosition(BikePart::RearForks, point);
    } else if (vehicle.HasComponent(CarPart::RearBumper) && vehicle.HasComponent(CarPart::WheelRearLeft)) {
        CVector first;
        CVector second;
        vehicle.GetComponentWorldPosition(CarPart::RearBumper, first);
        vehicle.GetComponentWorldPosition(CarPart::WheelRearLeft, second);
        point = (first + second) * 0.5f;
    } else if (vehicle.HasComponent(CarPart::Boot)) {
        vehicle.GetComponentWorldPosition(CarPart::Boot, point);
    }
    return point;
}

void AddFlameBursts(const CVector& from) {
    const int bursts = 1 + (Random_Next() & 1);
    for (int burst = 0; burst < bursts; ++burst) {
        const float length = 1.5f + static_cast<float>(Random_Next() & 7) / 7.0f;
        CParticlePool::AddExplosionSmoke(from, length, 0.5f);
    }
}

void StartVehicleBlast(CExplosion& explosion) {
    const uint32_t now = CFrameTimer::gameTime;
    explosion.nextSmokeTime = now;
    // The victim need not be a vehicle. Such a victim still carries the event, but `vehicle` is
    // null and there are no flame bursts.
    CVehicle* vehicle = explosion.victim != nullptr ? explosion.victim->AsVehicle() : nullptr;
    if (explosion.victim != nullptr) {
        CGameEventList::AddEntityEvent(GameEventKind::VehicleDamaged, EventEntityKind::Vehicle, explosion.victim,
                                       nullptr, kLongEventMs);
    } else {
        CGameEventList::AddPositionEvent(GameEventKind::VehicleDamaged, explosion.position, kLongEventMs);
    }
    // Set for boats and read again by FlameFromWreck, so a boat throws no flames from its parts,
    // either now or later.
    explosion.noDebris = vehicle != nullptr && vehicle->IsBoat();
    if (vehicle == nullptr || explosion.noDebris) {
        return;
    }
    const CVector debris = FindDebrisPoint(*vehicle);
    if (debris.x != 0.0f) {
        AddFlameBursts(debris);
    }
}

void StartAircraftBlast(CExplosion& explosion) {
    constexpr int kRounds = 10;
    constexpr float kSpread = 0.05f;
    explosion.nextSmokeTime = CFrameTimer::gameTime;
    for (int round = 0; round < kRounds; ++round) {
        CParticlePool::AddParticle(eParticleType::ExplosionFireball, Jitter(explosion.position, kSpread, kSpread), {},
                                   {.size = 2.5f});
        CParticlePool::AddParticle(eParticleType::ExplosionCloud, Jitter(explosion.position, kSpread, kSpread), {},
                                   {.size = 5.0f});
        CParticlePool::AddExplosionSmoke(Jitter(explosion.position, kSpread, kSpread), 1.4f, 3.0f);
    }
    CGameEventList::AddPositionEvent(GameEventKind::VehicleDamaged, explosion.position, kLongEventMs);
}

void StartBarrelBlast(const CExplosion& explosion) {
    constexpr int kFlames = 6;
    for (int flame = 0; flame < kFlames; ++flame) {
        CParticlePool::AddParticle(eParticleType::ExplosionFlame, Jitter(explosion.position, 0.02f, 0.04f), {});
    }
    CGameEventList::AddPositionEvent(GameEventKind::VehicleDamaged, explosion.position,
                                     static_cast<uint32_t>(kShortEventMs));
}

/// False when the explosion is cancelled.
bool StartKind(CExplosion& explosion) {
    using enum eExplosionType;
    switch (explosion.kind) {
    case GrenadeBlast:
        StartSmallBlast(explosion, 4.5f, true);
        break;
    case RocketBlast:
        StartSmallBlast(explosion, 5.5f, false);
        break;
    case MolotovBurst:
        return StartMolotov(explosion);
    case CarBlast:
    case SpecialCarBlast:
    case BoatBlast:
        StartVehicleBlast(explosion);
        break;
    case AircraftBlast:
    case LargeAircraftBlast:
        StartAircraftBlast(explosion);
        break;
    case BarrelBlast:
        StartBarrelBlast(explosion);
        break;
    // Mines, cannon shells, small blasts and kinds outside the table send just the event at this
    // stage.
    default:
        CGameEventList::AddPositionEvent(GameEventKind::VehicleDamaged, explosion.position,
                                         static_cast<uint32_t>(kShortEventMs));
        break;
    }
    return true;
}

void BookPlayerViolence(const CEntity* creator) {
    // The null test matters when there is no player ped: a missing creator would otherwise equal a
    // missing player.
    if (creator != nullptr && creator == GetCurrentPlayerPed()) {
        CPlayerInfo& player = GetCurrentPlayerInfo();
        player.violenceCount += kPlayerViolence;
        player.chaseValue += kPlayerChase;
    }
}

CExplosion* FindFreeSlot(std::array<CExplosion, CExplosionList::kMaxExplosions>& explosions) {
    for (CExplosion& explosion : explosions) {
        if (!explosion.IsActive()) {
            return &explosion;
        }
    }
    return nullptr;
}

void Reset(CExplosion& explosion, CEntity* victim, CEntity* creator, eExplosionType type, const CVector& position,
           uint32_t delayMs, bool withSound) {
    const uint32_t now = CFrameTimer::gameTime;
    const KindValues& values = ValuesOf(type);
    explosion.kind = type;
    explosion.position = position;
    explosion.radius = values.radius;
    explosion.expansion = kExpansion;
    explosion.groundHeight = 0.0f;
    explosion.creator = creator;
    explosion.victim = victim;
    // Makes the slot count as in use; the effects also read it as the number of the frame being
    // shown, starting at 1.
    explosion.counter = 1;
    explosion.soundPending = true;
    explosion.noDebris = false;
    explosion.withSound = withSound;
    explosion.delayTime = delayMs != 0 ? now + delayMs : 0;
    explosion.force = values.force;
    // The delay comes on top of the lifetime: a grenade set at 10000 with a delay of 500 ends at
    // 10000 + 500 + 750 = 11250.
    explosion.endTime = Now() + static_cast<float>(delayMs) + static_cast<float>(values.lifetimeMs);
}

void Shake(const CExplosion& explosion) {
    if (explosion.kind == eExplosionType::MolotovBurst) {
        gCamera.ShakeAt(kShakeMolotov, explosion.position);
        return;
    }
    gCamera.ShakeAt(kShakeBlast, explosion.position);
    CPad::StartVibrationAt(0, explosion.position, kVibrationMs, kVibrationLevel);
}

// ---- What each kind does while it lasts ----

void RegisterBlastCoronas(const CExplosion& explosion, RgbaColour odd, RgbaColour even, RgbaColour outer, float size,
                          float drawDistance) {
    const bool oddFrame = (CFrameTimer::frameCounter & 1) != 0;
    CCoronaList::RegisterCorona({.owner = OwnerKeyOf(&explosion, 0),
                                 .colour = oddFrame ? odd : even,
                                 .position = explosion.position,
                                 .flareType = 1,
                                 .size = size,
                                 .drawDistance = drawDistance,
                                 .nearBias = kCoronaNearBias},
                                CoronaTexture::Star);
    // The number in the key must differ from the star's, or both coronas would have the same owner
    // key. The ring takes the current radius as its size, so it widens with the explosion.
    CCoronaList::RegisterCorona({.owner = OwnerKeyOf(&explosion, 1),
                                 .colour = outer,
                                 .position = explosion.position,
                                 .size = explosion.radius,
                                 .drawDistance = drawDistance},
                                CoronaTexture::Ring);
}

void BurnAroundMolotov(CExplosion& explosion) {
    constexpr int kLastFlameCounter = 9;
    constexpr float kFlameStep = 0.55f;
    // One 256th of a full turn: 256 × 0.02453125 = 6.28.
    constexpr float kAngleOfByte = 0.02453125f;
    // Runs until the burst expires, so whoever comes into the box later is set alight too; the
    // counter test below stops the new flames, not the spreading.
    CWorldGrid::IgnitePedsInBox(explosion.creator, explosion.position, kFlameBoxHalfSize);
    CWorldGrid::IgniteVehiclesInBox(explosion.creator, explosion.position, kFlameBoxHalfSize);
    CWorldGrid::MarkObjectsBurntInBox(explosion.position, kFlameBoxHalfSize);
    if (explosion.counter > kLastFlameCounter) {
        return;
    }
    // The height is probed once and kept in groundHeight for the flames of the later frames. A
    // delay does not spoil this: the counter stays at 1 while WaitForDelay holds the explosion.
    if (explosion.counter == 1) {
        CCollisionContact contact;
        CEntity* hit = nullptr;
        const bool found = CWorldGrid::ProbeVertical(explosion.position + CVector(0.0f, 0.0f, 5.0f), -1000.0f, contact,
                                                     hit, {.buildings = true, .objects = true, .dummies = true});
        explosion.groundHeight = found ? contact.point.z : explosion.position.z;
    }
    const float distance = static_cast<float>(explosion.counter) * kFlameStep;
    // The ring grows by 0.55 a frame and the number of flames follows its whole part: counter 1
    // gives 0.55 and no flames, 2 gives 1.1 and 5 flames, 9 gives 4.95 and 20.
    const int rings = static_cast<int>(distance);
    for (int flame = 0; flame < 5 * rings; ++flame) {
        const float angle = static_cast<float>(RandomByte()) * kAngleOfByte;
        const CVector point(explosion.position.x + distance * std::cos(angle),
                            explosion.position.y + distance * std::sin(angle), explosion.groundHeight + 0.5f);
        const int16_t spin = RandomSpin();
        const int16_t rotation = RandomRotation();
        CParticlePool::AddParticle(eParticleType::ExplosionFlame, point, {},
                                   {.rotationSpeed = spin, .angle = rotation});
    }
}

void FlameFromWreck(const CExplosion& explosion, const CVehicle& vehicle) {
    if (explosion.noDebris || (Random_Next() & 15) != 0) {
        return;
    }
    const int part = vehicle.IsBike() ? static_cast<int>(BikePart::RearForks) : static_cast<int>(CarPart::WingRearLeft);
    if (!vehicle.HasComponent(part)) {
        return;
    }
    CVector point;
    vehicle.GetComponentWorldPosition(part, point);
    CParticlePool::AddExplosionSmoke(point, 0.5f, 0.0f);
}

void SmokeFromWreck(CExplosion& explosion, const CEntity& victim) {
    const uint32_t now = CFrameTimer::gameTime;
    if (IsBefore(now, explosion.nextSmokeTime)) {
        return;
    }
    // The next puffs come 125 to 252 ms from now; waiting by the clock keeps their rate from
    // following the frame rate.
    explosion.nextSmokeTime = now + 125 + static_cast<uint32_t>(Random_Next() & 127);
    const int puffs = 1 + (Random_Next() & 1);
    for (int puff = 0; puff < puffs; ++puff) {
        CParticlePool::AddParticle(eParticleType::ExplosionFlame, victim.GetPosition(), {}, {.size = 3.5f});
    }
}

void BurnWreck(CExplosion& explosion) {
    CEntity* victim = explosion.victim;
    // A blast at 10000 ends at 14250. Up to 10750 more than 3499 ms are left and the wreck flames;
    // after that it smokes.
    if (explosion.endTime - Now() > static_cast<float>(kWreckFlameMs - 1)) {
        if (victim != nullptr) {
            if (const CVehicle* vehicle = victim->AsVehicle()) {
                FlameFromWreck(explosion, *vehicle);
            }
            SmokeFromWreck(explosion, *victim);
        }
        if ((CFrameTimer::frameCounter & 1) != 0) {
            CDynamicLights::AddLight(LightType::Point, explosion.position, {}, 15.0f, {1.0f, 0.0f, 0.0f},
                                     LightGlow::None, false);
        }
        const bool oddFrame = (CFrameTimer::frameCounter & 1) != 0;
        RegisterBlastCoronas(explosion, {200, 100, 0, 255}, {128, 0, 0, 255}, {30, 15, 0, 255}, oddFrame ? 6.0f : 8.0f,
                             kWreckDrawDistance);
        return;
    }
    if ((explosion.counter & 1) == 0) {
        return;
    }
    if (victim != nullptr) {
        const float size = 0.5f + 0.3f * Random_Float();
        CParticlePool::AddParticle(eParticleType::EngineSmokeThick, victim->GetPosition(), {}, {.size = size});
    }
    const float size = 0.5f + 1.5f * Random_Float();
    CParticlePool::AddParticle(eParticleType::EngineSmokeThick, explosion.position + CVector(0.0f, 0.0f, 1.0f),
                               {0.0f, 0.0f, 0.11f}, {.size = size});
}

void ThrowSparks(const CExplosion& explosion) {
    constexpr int kLastSparkCounter = 4;
    if (explosion.counter > kLastSparkCounter) {
        return;
    }
    const float counter = static_cast<float>(explosion.counter);
    // Counters 1 to 4 give 0, 1, 1 and 2 rounds, so 0, 10, 10 and 20 sparks, at distances of 0.26,
    // 0.78, 1.56 and 2.6: a shell that opens outwards.
    const int rounds = static_cast<int>(counter * 0.65f);
    const float distance = 0.13f * counter * (counter + 1.0f);
    for (int spark = 0; spark < 10 * rounds; ++spark) {
        const float x = static_cast<float>(RandomByte() - 128);
        const float y = static_cast<float>(RandomByte() - 128);
        // From 1 to 128 and never 0, so the sparks go into the upper half and the vector has a
        // length to be normalised by.
        const float z = static_cast<float>((Random_Next() & 127) + 1);
        const CVector direction = CVector(x, y, z).Normalised();
        const int16_t spin = RandomSpin();
        const int16_t rotation = RandomRotation();
        CParticlePool::AddParticle(eParticleType::ExplosionSpark,
                                   explosion.position + direction * distance + CVector(0.0f, 0.0f, 0.5f), {},
                                   {.rotationSpeed = spin, .angle = rotation});
    }
}

void LightBlast(const CExplosion& explosion) {
    // The light is added on odd frames and left out on even ones, so it flickers in step with the
    // star's colour.
    if ((CFrameTimer::frameCounter & 1) != 0) {
        CDynamicLights::AddLight(LightType::Point, explosion.position, {}, 20.0f, {1.0f, 1.0f, 0.5f}, LightGlow::None,
                                 false);
    }
    RegisterBlastCoronas(explosion, {255, 255, 200, 255}, {128, 128, 100, 255}, {30, 30, 25, 255}, 8.0f,
                         kLightDrawDistance);
}

void ShowKind(CExplosion& explosion) {
    using enum eExplosionType;
    // Kinds outside the table take the default and show nothing, though they last and grow like
    // the others.
    switch (explosion.kind) {
    case MolotovBurst:
        BurnAroundMolotov(explosion);
        break;
    case CarBlast:
    case SpecialCarBlast:
    case BoatBlast:
        BurnWreck(explosion);
        break;
    case CannonShellBlast:
    case SmallBlast:
        ThrowSparks(explosion);
        break;
    case GrenadeBlast:
    case RocketBlast:
    case AircraftBlast:
    case LargeAircraftBlast:
    case MineBlast:
    case BarrelBlast:
        LightBlast(explosion);
        break;
    default:
        break;
    }
}

/// True while the push has yet to happen.
bool WaitForDelay(CExplosion& explosion) {
    if (explosion.delayTime == 0) {
        return false;
    }
    if (IsBefore(explosion.delayTime, CFrameTimer::gameTime)) {
        // Clearing the time lets the next Update go on to the effects. This call still returns
        // true, so they begin one Update after the push. The push waits until the clock is past
        // the moment, not at it.
        explosion.delayTime = 0;
        if (explosion.force != 0.0f) {
            Push(explosion, false);
        }
    }
    return true;
}

void Free(CExplosion& explosion) {
    // The counter ends the slot's use; position and kind stay behind. Dropping creator and victim
    // keeps an idle slot from pointing at entities.
    explosion.counter = 0;
    explosion.creator = nullptr;
    explosion.victim = nullptr;
}

} // namespace

void CExplosionList::Init() {
    for (CExplosion& explosion : s_explosions) {
        explosion = {};
        explosion.kind = eExplosionType::GrenadeBlast;
        explosion.withSound = true;
    }
    // A second Init first destroys the entity of the one before, so that they do not pile up. A
    // negative handle means there is none, which the test after the creation allows for as well.
    if (s_audioEntity >= 0) {
        CSoundFrontEnd::DestroyEntity(s_audioEntity);
    }
    s_audioEntity = CSoundFrontEnd::CreateEntity(eAudioEntityType::Explosions);
    if (s_audioEntity >= 0) {
        CSoundFrontEnd::SetEntityActive(s_audioEntity, true);
    }
}

bool CExplosionList::Add(CEntity* victim, CEntity* creator, eExplosionType type, const CVector& position,
                         uint32_t delayMs, bool withSound, bool big) {
    // Both calls come before the search for a slot, so the violence and the scorch mark count even
    // when Add returns false.
    BookPlayerViolence(creator);
    LeaveScorchMark(position);
    CExplosion* explosion = FindFreeSlot(s_explosions);
    if (explosion == nullptr) {
        return false;
    }
    Reset(*explosion, victim, creator, type, position, delayMs, withSound);
    // Must follow Reset, which would wipe what the kind sets, such as noDebris or a molotov's
    // ground position.
    if (!StartKind(*explosion)) {
        // A cancelled explosion has to be freed here, as Reset has already marked its slot as in
        // use.
        Free(*explosion);
        return false;
    }
    // Doubled before the push reads them: a big grenade blast goes from radius 9 and force 300 to
    // 18 and 600. The lifetime stays the same.
    if (big) {
        explosion->radius *= 2.0f;
        explosion->force *= 2.0f;
    }
    if (explosion->force != 0.0f && explosion->delayTime == 0) {
        Push(*explosion, big);
    }
    Shake(*explosion);
    return true;
}

void CExplosionList::Update() {
    constexpr uint8_t kMostCounter = 255;
    for (CExplosion& explosion : s_explosions) {
        // While the delay lasts, nothing below runs: the radius and the counter stay as Add left
        // them, and no effects are shown.
        if (!explosion.IsActive() || WaitForDelay(explosion)) {
            continue;
        }
        explosion.radius += CFrameTimer::timeStep * explosion.expansion;
        ShowKind(explosion);
        // Tested after ShowKind, so the effects are shown once more in the Update that frees the
        // slot. Less than one millisecond left counts as over.
        if (explosion.endTime - Now() < 1.0f) {
            Free(explosion);
        } else if (explosion.counter < kMostCounter) {
            ++explosion.counter;
        }
    }
}

bool CExplosionList::AnyOfTypeInBox(eExplosionType type, const CVector& boxMin, const CVector& boxMax) {
    return std::any_of(s_explosions.begin(), s_explosions.end(), [&](const CExplosion& explosion) {
        const CVector& p = explosion.position;
        // IsActive has to be part of the test, as freed slots keep their last position and kind.
        // Explosions still waiting for their delay count too, and so do points on the bounds.
        return explosion.IsActive() && explosion.kind == type && p.x >= boxMin.x && p.x <= boxMax.x &&
               p.y >= boxMin.y && p.y <= boxMax.y && p.z >= boxMin.z && p.z <= boxMax.z;
    });
}

void CExplosionList::RemoveInRadius(const CVector& centre, float radius) {
    // A slot is freed without further effect, so an explosion still waiting for its delay is
    // removed before it pushes. One exactly at the radius stays.
    for (CExplosion& explosion : s_explosions) {
        // Compared as distances, so that a negative radius reaches nothing.
        if (explosion.IsActive() && Distance(explosion.position, centre) < radius) {
            Free(explosion);
        }
    }
}
