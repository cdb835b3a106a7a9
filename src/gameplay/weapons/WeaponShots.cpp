/*
 * Small helpers around a shot: heading geometry, checked casts, damage, lights and particles, game
 * events, and the reaction of a victim. They keep no state of their own and read the current
 * player where the shooter's identity matters. The casts accept null and return null, so callers
 * chain them on an unknown shooter and test once. Heading and direction are inverses and share one
 * convention, with 0 along +y.
 */
#include "gameplay/weapons/WeaponShots.h"

#include <algorithm>
#include <cmath>

#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "effects/particles/ParticlePool.h"
#include "effects/sky/DynamicLights.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "vehicles/Vehicle.h"

namespace WeaponShots {

namespace {

constexpr float kHeadingScale = 0.9999956f;
constexpr int32_t kMaxBoostedDamage = 255;
constexpr int kBodyBloodCount = 8;
constexpr float kBodyBloodRise = 0.15f;
constexpr float kFlinchBlend = 8.0f;
constexpr int16_t kShotVibrationMs = 80;
constexpr uint8_t kShotVibrationLevel = 100;
const CVector kMuzzleLightColour{1.0f, 0.8f, 0.0f};

} // namespace

float ShooterHeading(const CEntity& shooter) {
    const CVector& forward = shooter.GetForward();
    // A forward vector that points straight up or down has no bearing, so heading 0 is returned.
    if (forward.x == 0.0f && forward.y == 0.0f) {
        return 0.0f;
    }
    // Forward (0, 1) gives 0 and (-1, 0) gives about pi/2, which HeadingDirection turns back into
    // (-1, 0, 0). The scale keeps the result just inside -pi to pi.
    return std::atan2(-forward.x, forward.y) * kHeadingScale;
}

CVector HeadingDirection(float heading) {
    return {-std::sin(heading), std::cos(heading), 0.0f};
}

CPed* AsPed(CEntity* entity) {
    return entity != nullptr && entity->IsPed() ? entity->AsPed() : nullptr;
}

CVehicle* AsVehicle(CEntity* entity) {
    return entity != nullptr && entity->IsVehicle() ? entity->AsVehicle() : nullptr;
}

// The null test comes first so that no shooter does not match no player.
bool IsCurrentPlayer(const CEntity* entity) {
    return entity != nullptr && entity == GetCurrentPlayerPed();
}

// IsCurrentPlayer also proves that the player ped is not null before it is used.
bool ShooterBoosted(const CEntity* shooter) {
    return IsCurrentPlayer(shooter) && GetCurrentPlayerPed()->GetShotFlag();
}

int32_t BoostedDamage(int32_t damage, bool boosted) {
    if (!boosted) {
        return damage;
    }
    // 25 becomes 100, while 70 gives 280 and is cut to 255. The product is formed in 64 bits so
    // that large table values cannot overflow. Damage without the boost is not capped.
    return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(damage) * 4, kMaxBoostedDamage));
}

void AddMuzzleLight(const CVector& point) {
    CDynamicLights::AddLight(LightType::Point, point, {}, kFlashLightRadius, kMuzzleLightColour, LightGlow::None,
                             false);
}

void AddSparks(const CVector& point, const CVector& normal, int count) {
    for (int spark = 0; spark < count; ++spark) {
        CParticlePool::AddParticle(eParticleType::ImpactSpark, point, normal * 0.05f);
    }
}

void AddGunshotEvent(CEntity* shooter) {
    if (CVehicle* vehicle = AsVehicle(shooter)) {
        // A vehicle without a driver raises no event, since there is nobody to blame.
        if (vehicle->driver) {
            CGameEventList::AddEntityEvent(GameEventKind::ShotsFired, EventEntityKind::Vehicle, vehicle,
                                           vehicle->driver.Get(), kShotEventMs);
        }
    } else if (CPed* ped = AsPed(shooter)) {
        CGameEventList::AddEntityEvent(GameEventKind::ShotsFired, EventEntityKind::Ped, ped, ped, kShotEventMs);
    }
}

void AddPedShotEvent(CPed& victim, CEntity* offender) {
    const GameEventKind kind = victim.IsCop() ? GameEventKind::CopShot : GameEventKind::PedShot;
    CGameEventList::AddEntityEvent(kind, EventEntityKind::Ped, &victim, offender, kPedShotEventMs);
}

AnimId TwitchAnimFor(const CPed& body) {
    const bool faceDown = FindAssocByFlags(body.GetElementGroup(), {AssocFlag::FaceDown}) != nullptr;
    return faceDown ? AnimId::FloorHitFaceDown : AnimId::FloorHit;
}

void BleedBody(CPed& victim, const CVector& contact) {
    // Blood is skipped off screen, but the twitch below is not.
    if (victim.IsOnScreen()) {
        const CVector point = contact + CVector{0.0f, 0.0f, kBodyBloodRise};
        for (int drop = 0; drop < kBodyBloodCount; ++drop) {
            CParticlePool::AddParticle(eParticleType::BloodDrop, point, {});
        }
    }
    // Only a corpse twitches. A living victim, such as a shooter hitting itself, just bleeds.
    if (victim.state == ePedState::Dead) {
        if (CAnimAssoc* assoc = victim.AddAnim(TwitchAnimFor(victim))) {
            assoc->Start(0.0f);
        }
    }
}

HitQuadrant HitQuadrantFrom(const CPed& victim, const CVector& point) {
    // Runs from the victim towards the point; the height is dropped, so only the bearing counts.
    const CVector towards = point - victim.GetPosition();
    return victim.GetHitQuadrant({towards.x, towards.y});
}

void Flinch(CPed& victim, HitQuadrant quadrant) {
    // The attack stops on every hit, even when the flinch is already running. That flinch is left
    // alone, so quick hits do not keep throwing it back to its first frame.
    victim.StopAttackAnim();
    const AnimId flinch = FlinchAnim(quadrant);
    if (victim.FindAnim(flinch) == nullptr) {
        if (CAnimAssoc* assoc = victim.BlendAnim(flinch, kFlinchBlend)) {
            assoc->SetCurrentTime(0.0f);
        }
    }
}

void VibratePad() {
    // Addresses pad 0 without looking at the shooter, so the caller decides whether the shot was
    // the player's.
    CPad::StartVibration(0, kShotVibrationMs, kShotVibrationLevel);
}

} // namespace WeaponShots
