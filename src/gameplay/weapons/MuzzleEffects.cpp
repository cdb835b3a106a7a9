/*
 * Turns a shot into particles: a flash at the muzzle, smoke and a spent shell. AddMuzzleEffects
 * derives the directions from the line of fire and picks one of three looks by weapon; a weapon
 * outside the switch gets nothing. Each look comes with a call to AddGunfireParticle for the
 * shell, while AddMuzzleFlashEffect gives the rifle flash alone. Two file variables carry over
 * from shot to shot and are shared by all shooters.
 */
#include <array>
#include <cmath>

#include "base/Random.h"
#include "effects/particles/ParticlePool.h"
#include "gameplay/weapons/WeaponShots.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "world/Entity.h"

using namespace WeaponShots;

namespace {

constexpr int32_t kFastFiringInterval = 49; ///< ms; heavy guns this fast show effects every second shot.
constexpr float kGunfireMoveLimit = 1.5f;   ///< Sum of the axis differences that counts as a new spot.

CVector s_gunfirePosition{0.0f, 0.0f, 0.0f};
// Flipped by fast heavy guns. It starts false, so the first such shot turns it true and is shown,
// and the second is dropped, shell included.
bool s_heavyToggle = false;

void Smoke(const CVector& point, float size) {
    CParticlePool::AddParticle(eParticleType::MuzzleFlashStill, point, {}, {.size = size});
}

void GunSmoke(const CVector& point, const CVector& velocity, float size) {
    CParticlePool::AddParticle(eParticleType::GunSmoke, point, velocity, {.size = size});
}

/// The flash of the rifles and machine guns: a fan of flames round the muzzle.
void AddFlashFan(const CVector& muzzle, const CVector& flat) {
    // h is the level aim and k the same turned 90 degrees to the left. A shot straight up or down
    // has no level part, so the fan then faces along +y.
    const CVector h = flat.NormalisedOr({0.0f, 1.0f, 0.0f});
    const CVector k{-h.y, h.x, 0.0f};
    AddMuzzleLight(muzzle);
    Smoke(muzzle, 0.08f);
    for (int step = 1; step <= 3; ++step) {
        Smoke(muzzle + h * (0.06f * static_cast<float>(step)), 0.06f);
    }
    const CVector back = muzzle - h * 0.1f;
    static constexpr std::array<float, 3> kRise = {0.04f, 0.08f, 0.11f};
    static constexpr std::array<float, 3> kRiseSize = {0.04f, 0.02f, 0.02f};
    static constexpr std::array<float, 3> kSide = {0.06f, 0.10f, 0.13f};
    static constexpr std::array<float, 3> kSideSize = {0.04f, 0.03f, 0.02f};
    for (size_t index = 0; index < kRise.size(); ++index) {
        Smoke(back + CVector{0.0f, 0.0f, kRise[index]}, kRiseSize[index]);
    }
    for (size_t index = 0; index < kRise.size(); ++index) {
        Smoke(back - CVector{0.0f, 0.0f, kRise[index]}, kRiseSize[index]);
    }
    for (size_t index = 0; index < kSide.size(); ++index) {
        Smoke(back + k * kSide[index], kSideSize[index]);
    }
    for (size_t index = 0; index < kSide.size(); ++index) {
        Smoke(back - k * kSide[index], kSideSize[index]);
    }
    GunSmoke(muzzle, h * (0.05f + Random_Float() * 0.2f), 0.0f);
}

// Flames run backwards from smokeStart and grow from 0.02 to 0.06, while three puffs leave
// forwards, the faster ones larger.
void AddPistolEffects(const CVector& muzzle, const CVector& f, const CVector& smokeStart, const CVector& back,
                      CEntity* shooter, const CVector2D& across) {
    AddMuzzleLight(muzzle);
    Smoke(smokeStart, 0.02f);
    Smoke(smokeStart + back * 0.06f, 0.04f);
    Smoke(smokeStart + back * 0.10f, 0.06f);
    GunSmoke(muzzle, f * 0.05f, 0.005f);
    GunSmoke(muzzle, f * 0.055f, 0.015f);
    GunSmoke(muzzle, f * 0.06325f, 0.025f);
    AddGunfireParticle(shooter, muzzle + f * 0.2f, across, 0.015f);
}

void AddSubmachineGunEffects(const CVector& muzzle, const CVector& f, const CVector& smokeStart, const CVector& back,
                             CEntity* shooter, const CVector2D& across) {
    static constexpr std::array<float, 7> kSteps = {0.0f, 0.06f, 0.04f, 0.04f, 0.03f, 0.03f, 0.02f};
    static constexpr std::array<float, 7> kSizes = {0.01f, 0.02f, 0.03f, 0.03f, 0.04f, 0.05f, 0.07f};
    AddMuzzleLight(muzzle);
    CVector point = smokeStart;
    // The steps add up, so the flames trail 0.22 units behind the start while they grow from 0.01
    // to 0.07.
    for (size_t index = 0; index < kSteps.size(); ++index) {
        point += back * kSteps[index];
        Smoke(point, kSizes[index]);
    }
    GunSmoke(muzzle, f * (0.05f + Random_Float() * 0.1f), 0.0f);
    AddGunfireParticle(shooter, muzzle + f * 0.2f, across, 0.015f);
}

} // namespace

void CWeaponSlot::AddMuzzleEffects(WeaponType weapon, const CVector& start, const CVector& end, int32_t firingInterval,
                                   CEntity* shooter, const CVector& shooterVelocity, bool moving) {
    const CVector f = (end - start).NormalisedOr({0.0f, 1.0f, 0.0f});
    const CVector flat{-f.x, -f.y, 0.0f};
    const CVector back = flat.NormalisedOr({0.0f, -1.0f, 0.0f});
    // Unit length also for a shot that climbs or falls.
    const CVector2D across = CVector2D{-f.y, f.x}.Normalised();
    // For a moving shooter the flames start further along its level velocity; light, gun smoke and
    // shell still go by the given start.
    const CVector smokeStart =
        moving ? start + CVector{shooterVelocity.x * 3.0f, shooterVelocity.y * 3.0f, 0.0f} : start;
    using enum WeaponType;
    switch (weapon) {
    case M4:
    case Ruger:
    case M60:
    case Minigun:
    case HeliCannon:
        // An interval of 49 ms drops every second effect; one of 50 shows all of them and leaves
        // the toggle alone.
        if (firingInterval <= kFastFiringInterval) {
            s_heavyToggle = !s_heavyToggle;
            if (!s_heavyToggle) {
                return;
            }
        }
        AddFlashFan(start, CVector{f.x, f.y, 0.0f});
        AddGunfireParticle(shooter, start + f * 0.65f, across, 0.02f);
        break;
    case Colt45:
    case Python:
    case SniperRifle:
    case LaserScope:
        AddPistolEffects(start, f, smokeStart, back, shooter, across);
        break;
    case Tec9:
    case Uzi:
    case SilencedIngram:
    case Mp5:
        AddSubmachineGunEffects(start, f, smokeStart, back, shooter, across);
        break;
    default:
        break;
    }
}

void AddMuzzleFlashEffect(const CVector& muzzle, const CVector& aim) {
    AddFlashFan(muzzle, CVector{aim.x - muzzle.x, aim.y - muzzle.y, 0.0f});
}

void AddGunfireParticle(CEntity* shooter, const CVector& position, const CVector2D& direction, float size) {
    const CVector velocity{direction.x * 0.05f, direction.y * 0.05f, 0.02f + Random_Float() * 0.06f};
    eParticleType system = eParticleType::GunShell;
    if (shooter != nullptr) {
        const CVector& place = shooter->GetPosition();
        // Measured from the last remembered spot, not from the last shot: differences of 1.0 and
        // 0.4 give 1.4 and keep GunShell, 1.0 and 0.6 give 1.6 and choose GunShellFirst. As the
        // spot moves only then, small steps add up. Two shooters far apart who fire in turn each
        // count as new.
        const float moved = std::abs(place.x - s_gunfirePosition.x) + std::abs(place.y - s_gunfirePosition.y) +
                            std::abs(place.z - s_gunfirePosition.z);
        if (moved > kGunfireMoveLimit) {
            system = eParticleType::GunShellFirst;
            s_gunfirePosition = place;
        }
    }
    // Gives -20 to 19.
    const auto rotation = static_cast<int16_t>(Random_Below(40) - 20);
    CParticlePool::AddParticle(system, position, velocity, {.size = size, .angle = rotation});
}
