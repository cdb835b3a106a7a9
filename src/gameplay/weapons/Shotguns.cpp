/*
 * Fires a shotgun as a fan of separate pellets, each with its own line test and its own hit.
 * `FireShotgun` makes the flash, smoke, light and noise event, picks a heading in degrees and
 * passes it to `FireShotgunPellets`, which aims each pellet, tests it and applies the result. A
 * player whose camera is following him aims along the camera's ray; other shooters fire from the
 * muzzle along the heading, with the height fitted to their target. Pellets of one blast run in
 * order, so a later one meets whatever the earlier ones changed.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/marks/SwingTrails.h"
#include "effects/particles/ParticlePool.h"
#include "effects/scenery/GlassShards.h"
#include "gameplay/weapons/WeaponData.h"
#include "gameplay/weapons/WeaponShots.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/Ped.h"
#include "peds/PedBones.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Heli.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

using namespace WeaponShots;

namespace {

// `pellets` must be at least 2, because the angle between neighbours is the spread divided by
// `pellets - 1`. `middle` counts from 0.
struct PelletPattern {
    int pellets;
    float spread; ///< From the first pellet to the last, radians.
    int middle;   ///< The pellet that judges the line of fire.
};

// The spreads are 9, 6 and 18 degrees, so neighbouring pellets are 4.5, 3 and 4.5 degrees apart.
constexpr PelletPattern kShotgunPattern = {3, 0.15707964f, 1};
constexpr PelletPattern kSpasPattern = {3, 0.10471976f, 1};
constexpr PelletPattern kStubbyPattern = {5, 0.31415927f, 2};
constexpr float kMaxTraceLength = 30.0f;
constexpr float kObjectPush = -5.0f;
constexpr float kVehiclePush = -12.5f;
constexpr uint32_t kKnockDownRestMs = 3000;
constexpr int32_t kKnockDownMs = 1500;
constexpr int kBlood = 32;
constexpr int kSparks = 16;

const PelletPattern& PatternOf(WeaponType weapon) {
    switch (weapon) {
    case WeaponType::Spas12Shotgun:
        return kSpasPattern;
    case WeaponType::StubbyShotgun:
        return kStubbyPattern;
    default:
        return kShotgunPattern;
    }
}

CEntity* TestPellet(const CVector& start, const CVector& end, bool byPlayer, CCollisionContact& contact) {
    // A named local, so that it lives until the search below has returned; an unnamed temporary
    // would be gone by the end of its own line. Dead peds stop pellets only when the current
    // player fires.
    const CLineOptionsScope scope({.hitDeadPeds = byPlayer, .hitExposedRiders = true});
    CEntity* hit = nullptr;
    const CWorldFilter filter{.buildings = true, .vehicles = true, .peds = true, .objects = true};
    return CWorldGrid::FindFirstHitOnLine(start, end, contact, hit, filter) ? hit : nullptr;
}

void AddPelletDust(const CVector& contact, const CVector& muzzle, const CVector& pellet) {
    // The dust is drawn back by a fifth of the distance, but at least 2: 4 for a contact 20 away,
    // 2 for one 5 away.
    const float back = std::max(0.2f * Distance(contact, muzzle), 2.0f);
    const CVector jitter{Random_Between(-0.2f, 0.2f), Random_Between(-0.2f, 0.2f), Random_Between(-0.2f, 0.2f)};
    CParticlePool::AddParticle(eParticleType::BulletDust, contact - pellet * back + jitter, {});
}

void PushPed(CPed& victim, const CVector& muzzle, HitQuadrant quadrant) {
    const CVector away =
        CVector{muzzle.x - victim.GetPosition().x, muzzle.y - victim.GetPosition().y, 0.0f}.NormalisedOr(
            {0.0f, 1.0f, 0.0f});
    // Zero means there is no earlier knock-down to wait for. Otherwise 3000 ms must have passed:
    // with the clock at 10000 and a `knockDownTime` of 8000 only 2000 have, so the ped is just
    // shoved.
    const bool rested =
        victim.knockDownTime == 0 ||
        static_cast<int32_t>(CFrameTimer::gameTime - victim.knockDownTime) >= static_cast<int32_t>(kKnockDownRestMs);
    if (!rested || victim.pedFlags.Test(PedFlag::ResistsKnockDown)) {
        victim.AddMoveForceClamped({-2.0f * away.x, -2.0f * away.y, 0.0f});
        return;
    }
    // Only a ped standing on the ground is thrown up and back. One already in the air gets the
    // weak shove, so that pellets don't add up their lift, but is still put into the knocked-down
    // state.
    if (victim.pedFlags.Test(PedFlag::OnGround)) {
        victim.pedFlags.Clear(PedFlag::OnGround);
        victim.AddMoveForceClamped({-6.0f * away.x, -6.0f * away.y, 5.0f});
    } else {
        victim.AddMoveForceClamped({-2.0f * away.x, -2.0f * away.y, 0.0f});
    }
    victim.SetKnockedDown(kKnockDownMs, KnockDownAnim(quadrant));
}

void HitPedWithPellet(CEntity* shooter, CPed& victim, WeaponType weapon, const CVector& muzzle,
                      const CCollisionContact& contact, int32_t damage) {
    // A body, or the shooter himself, only bleeds. This also catches the remaining pellets of a
    // blast once an earlier one has killed the victim.
    if (&victim == shooter || victim.IsDyingOrDead()) {
        BleedBody(victim, contact.point);
        return;
    }
    const HitQuadrant quadrant = HitQuadrantFrom(victim, muzzle);
    victim.RespondToAttacker(shooter);
    PushPed(victim, muzzle, quadrant);
    victim.ApplyWeaponDamage(shooter, weapon, static_cast<HitPart>(contact.pieceB), quadrant,
                             static_cast<float>(damage));
    AddPedShotEvent(victim, shooter);
    if (victim.IsOnScreen()) {
        const CVector offset = contact.point - victim.GetPosition();
        for (int drop = 0; drop < kBlood; ++drop) {
            CParticlePool::AddParticle(eParticleType::BloodDrop, contact.point,
                                       {offset.x * 0.01f, offset.y * 0.01f, 0.01f});
        }
    }
}

void HitWithPellet(CEntity* shooter, CEntity& hit, WeaponType weapon, const CVector& muzzle, const CVector& pellet,
                   const CCollisionContact& contact, int32_t damage) {
    if (CPed* victim = AsPed(&hit)) {
        HitPedWithPellet(shooter, *victim, weapon, muzzle, contact, damage);
        return;
    }
    AddSparks(contact.point, contact.normal, kSparks);
    AddPelletDust(contact.point, muzzle, pellet);
    if (CVehicle* vehicle = AsVehicle(&hit)) {
        vehicle->TakeWeaponDamage(shooter, weapon, contact.point, static_cast<float>(damage));
    }
    // Damage, sparks and dust are done by now; from here on it is only about the push, which needs
    // a physical body that can move.
    if (hit.IsBuilding() || !hit.IsPhysical()) {
        return;
    }
    CPhysical& body = *hit.AsPhysical();
    if (body.physicsFlags.Test(PhysicsFlag::Immovable)) {
        return;
    }
    const bool isVehicle = hit.IsVehicle();
    // The vehicle test must stay first: it keeps `AsObject` from being used on a vehicle. A
    // vehicle at rest is only set moving by this pellet and gets no push from it, while an object
    // is released and can be pushed at once.
    if (body.IsStatic() && (isVehicle || hit.AsObject()->uprootLimit <= 0.0f)) {
        body.flags.Clear(EntityFlag::AtRest);
        body.LinkToMovingList();
        if (isVehicle) {
            return;
        }
    }
    if (!body.IsStatic()) {
        body.AddMoveForceClamped(contact.normal * (isVehicle ? kVehiclePush : kObjectPush));
    }
}

/// Where the pellet's line ends, and where it starts.
void AimPellet(WeaponType weapon, CEntity* shooter, const CVector& muzzle, int pellet, const PelletPattern& pattern,
               const CVector& direction, float range, CVector& start, CVector& end) {
    const float step = pattern.spread / static_cast<float>(pattern.pellets - 1);
    CVector aimStart;
    CVector aimEnd;
    if (IsCurrentPlayer(shooter) && gCamera.ActiveView().IsFollowingPlayer()) {
        // Looking back, the camera's line runs from the muzzle along his own forward axis; the pellets follow it too.
        gCamera.GetAimRay(muzzle, aimStart, aimEnd, 1.0f);
        const CCameraView& view = gCamera.ActiveView();
        const CVector across = CrossProduct(view.front, view.up);
        // The ray is asked for at length 1 and scaled by the range afterwards, so the sideways
        // step grows with distance. The first pellet goes left: with three pellets the factors are
        // -1, 0 and 1. At a range of 40 and a step of 0.0785, the outer ones end about 3.1 to
        // either side.
        const float offset = static_cast<float>(pellet - pattern.pellets / 2) * step;
        start = aimStart;
        end = aimStart + ((aimEnd - aimStart) + across * offset) * range;
        return;
    }
    start = muzzle;
    end = muzzle + direction * range;
    end.z = muzzle.z;
    CPed* ped = AsPed(shooter);
    if (ped != nullptr && ped->attack.target) {
        CEntity* target = ped->attack.target.Get();
        CPed* targetPed = AsPed(target);
        const CVector aim =
            targetPed != nullptr ? targetPed->GetBonePosition(PedBodyPart::Torso) : target->GetPosition();
        const float horizontal = Distance2D(aim, muzzle);
        if (horizontal > 0.0f) {
            // Extends the slope from muzzle to target over the full range, so the pellet is at the
            // target's height when it gets there. With a range of 40 and a target 10 away and 1
            // higher, the end lies 4 above the muzzle. The check above avoids dividing by zero for
            // a target straight overhead.
            end.z = muzzle.z + (range / horizontal) * (aim.z - muzzle.z);
        }
    } else if (ped != nullptr) {
        CWeaponSlot::AutoAimHeight(shooter, muzzle, end);
    }
    CVector heliHit;
    // Helicopters get a test of their own, on a line four times as long as the pellet's. It runs
    // once per pellet, each with an eighth of the weapon's damage.
    CHeli::TestLineHitsHelis(muzzle, muzzle + (end - muzzle) * 4.0f, heliHit, CWeaponData::Get(weapon).damage / 8);
}

} // namespace

bool CWeaponSlot::FireShotgun(CEntity* shooter, const CVector& muzzle) {
    const CVector d = HeadingDirection(ShooterHeading(*shooter));
    CParticlePool::AddParticle(eParticleType::MuzzleFlash, muzzle + d * 0.1f, {}, {.size = 0.0f});
    CParticlePool::AddParticle(eParticleType::MuzzleFlash, muzzle + d * 0.2f, {}, {.size = 0.15f});
    CParticlePool::AddParticle(eParticleType::MuzzleFlash, muzzle + d * 0.3f, {}, {.size = 0.2f});
    CParticlePool::AddParticle(eParticleType::MuzzleFlash, muzzle, {}, {.size = 0.0f});
    for (const float speed : {0.1f, 0.15f, 0.2f, 0.25f}) {
        CParticlePool::AddParticle(eParticleType::GunSmoke, muzzle, d * speed, {.size = 0.1f});
    }
    if (CPed* ped = AsPed(shooter)) {
        CGameEventList::AddEntityEvent(GameEventKind::ShotsFired, EventEntityKind::Ped, ped, ped, kShotEventMs);
    }
    AddMuzzleLight(muzzle);
    float aimHeading = ShooterHeading(*shooter) * kRadToDeg;
    if (CPed* ped = AsPed(shooter); ped != nullptr && ped->attack.target) {
        // The target comes first: the bearing runs from the muzzle towards it.
        const CVector& target = ped->attack.target->GetPosition();
        aimHeading = HeadingDegBetween(target.x, target.y, muzzle.x, muzzle.y);
    }
    FireShotgunPellets(type, shooter, muzzle, ShooterBoosted(shooter), aimHeading);
    if (IsCurrentPlayer(shooter)) {
        VibratePad();
    }
    return true;
}

void CWeaponSlot::FireShotgunPellets(WeaponType weapon, CEntity* shooter, const CVector& muzzle, bool boosted,
                                     float aimHeadingDeg) {
    const CWeaponDataEntry& data = CWeaponData::Get(weapon);
    const PelletPattern& pattern = PatternOf(weapon);
    const float step = pattern.spread / static_cast<float>(pattern.pellets - 1);
    const int32_t damage = BoostedDamage(data.damage, boosted);
    const bool byPlayer = IsCurrentPlayer(shooter);
    CPed* ped = AsPed(shooter);
    bool hitCounted = false;
    for (int pellet = 0; pellet < pattern.pellets; ++pellet) {
        // Headings fall from half the spread on one side to half on the other: 4.5, 0 and -4.5
        // degrees for the default pattern. Heading 0 points along +y and a growing heading turns
        // left, so the fan runs left to right, as it does in the camera's case.
        const float heading =
            DegToRad(aimHeadingDeg + (pattern.spread * 0.5f - static_cast<float>(pellet) * step) * kRadToDeg);
        const CVector direction{-std::sin(heading), std::cos(heading), 0.0f};
        CVector start;
        CVector end;
        AimPellet(weapon, shooter, muzzle, pellet, pattern, direction, data.range, start, end);
        CCollisionContact contact;
        CEntity* hit = TestPellet(start, end, byPlayer, contact);
        if (hit == nullptr) {
            const CVector line = end - muzzle;
            const float length = line.Length();
            // A miss is drawn for at most 30 units, starting at the muzzle even when the tested
            // line began elsewhere. For an end 40 away and a range of 40, the line is scaled by
            // 0.75.
            const CVector traceEnd =
                length > 0.0f ? muzzle + line * (std::min(data.range, kMaxTraceLength) / length) : end;
            CShotTraces::AddForWeapon(muzzle, traceEnd, weapon, shooter);
            continue;
        }
        CGlassShards::ShatterWindowByShot(hit, contact.point);
        // Runs before the pellet's own push, so an explosive object that was at rest has already
        // been set moving when `HitWithPellet` gets to it.
        ExplodeIfExplosiveObject(hit);
        // The outer pellets leave the line of aim by design and could strike things beside the
        // target, so they have no say in whether the line of fire is blocked. If the middle pellet
        // hits nothing, the earlier verdict stands.
        if (pellet == pattern.middle && ped != nullptr && !ped->IsPlayer()) {
            JudgeShotAtTarget(shooter, hit, contact.point);
        }
        CShotTraces::AddForWeapon(muzzle, contact.point, weapon, shooter);
        HitWithPellet(shooter, *hit, weapon, muzzle, direction, contact, damage);
        const bool counts = hit->IsVehicle() || hit->IsPed() || hit->IsObject();
        PlayHitSound(shooter, hit, contact.point, !hitCounted);
        // Updated after the sound call, so the first countable hit is the one that scores and a
        // blast adds at most one to the statistic. A pellet in a wall doesn't use up that chance,
        // and each pellet that hits still makes its sound.
        hitCounted = hitCounted || counts;
    }
}
