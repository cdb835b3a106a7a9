/*
 * Moves bullets through the world over several frames and applies what they hit. `Add` fills a
 * free record, and each `Update` tests the stretch a bullet covers as one line, so a fast bullet
 * cannot skip over a thin target. The first hit goes to the handler for its kind; only a ped stops
 * the bullet, while after other hits it flies on to the end of the stretch. Sniper bullets also
 * leave their latest stretch in shared state, which `AnyInBox` reads until the next `Update`
 * clears it.
 */
#include "gameplay/weapons/BulletsInFlight.h"

#include "base/FrameTimer.h"
#include "effects/particles/ParticlePool.h"
#include "effects/scenery/GlassShards.h"
#include "frontend/Stats.h"
#include "gameplay/Fires.h"
#include "gameplay/GameEventList.h"
#include "gameplay/weapons/WeaponData.h"
#include "gameplay/weapons/WeaponShots.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/Ped.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "vehicles/Heli.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleTypes.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <algorithm>

namespace {

constexpr float kLifeMs = 1000.0f;
constexpr float kWorldEdge = 2000.0f;
constexpr float kStepShare = 0.5f; // Of the velocity that one update covers, per time step.
constexpr int kMostDamage = 255;
constexpr int kStrongHitFactor = 4;
constexpr float kSparkSpeed = 0.05f; // Along the surface normal.
constexpr float kFlameSize = 0.8f;   // Of the fire that a flame bullet lights on a vehicle.
constexpr float kHitBlendDelta = 8.0f;
constexpr uint32_t kShotEventMs = 1000;
constexpr float kBloodSpeed = 0.01f;
// Objects with at least this damage multiplier are treated as fixed, even without the immovable
// flag.
constexpr float kImmovableMultiplier = 99.9f;
constexpr float kObjectShotDamage = 50.0f;
// Negative, so the push runs against the contact normal, while the sparks fly along it.
constexpr float kObjectPush = -7.5f;

bool IsSniper(WeaponType weapon) {
    return weapon == WeaponType::SniperRifle || weapon == WeaponType::LaserScope;
}

bool IsTyre(int piece) {
    // Relies on the wheel pieces having consecutive numbers.
    return piece >= VehiclePiece::WheelFrontLeft && piece <= VehiclePiece::WheelRearRight;
}

void ThrowParticles(eParticleType type, int count, const CVector& point, const CVector& normal) {
    for (int particle = 0; particle < count; ++particle) {
        CParticlePool::AddParticle(type, point, normal * kSparkSpeed);
    }
}

/// The vehicle that the bullet's owner sits in, if it is a ped.
const CVehicle* OwnersVehicle(const CBullet& bullet) {
    const CEntity* owner = bullet.owner;
    // The owner may have been cleared while the bullet was in flight, and then there is no vehicle
    // to spare.
    const CPed* ped = owner != nullptr ? owner->AsPed() : nullptr;
    return ped != nullptr ? ped->OccupiedVehicle() : nullptr;
}

// The shooter's own vehicle takes no harm, so firing from inside it is possible. A hit on a tyre
// bursts it and ends there, without damage to the body.
void HitVehicle(const CBullet& bullet, CVehicle& vehicle, const CCollisionContact& contact) {
    if (&vehicle == OwnersVehicle(bullet)) {
        return;
    }
    if (IsTyre(contact.pieceB)) {
        vehicle.BurstTyre(contact.pieceB, true);
        ThrowParticles(eParticleType::BulletDust, 4, contact.point, contact.normal);
        return;
    }
    vehicle.TakeWeaponDamage(bullet.owner, bullet.weaponType, contact.point, static_cast<float>(bullet.damage));
    if (bullet.weaponType == WeaponType::FlameThrower) {
        CFires::IgniteEntity(&vehicle, bullet.owner, kFlameSize);
    } else {
        ThrowParticles(eParticleType::ImpactSpark, 16, contact.point, contact.normal);
    }
}

// Expects a ped that is not yet dying or dead, which `HitPed` makes sure of. A ducking ped skips
// the flinch but takes the damage and raises the event all the same.
void WoundPed(const CBullet& bullet, CPed& ped, const CCollisionContact& contact) {
    if (ped.IsAliveAndActive() && !ped.pedFlags.Test(PedFlag::Ducking)) {
        ped.StopAttackAnim();
        // A flinch that is already there is left alone, so rapid hits do not keep pulling it back
        // to a blend of zero.
        if (ped.FindAnim(AnimId::ShotFront) == nullptr) {
            if (CAnimAssoc* assoc = ped.AddAnim(AnimId::ShotFront)) {
                assoc->blendAmount = 0.0f;
                assoc->blendDelta = kHitBlendDelta;
            }
        }
    }
    // The quadrant is that of the side facing the shooter, against the bullet's flight.
    const HitQuadrant quadrant = ped.GetHitQuadrant(-bullet.velocity.XY());
    // For a ped, the contact's piece number is the body part that was hit.
    ped.ApplyWeaponDamage(bullet.owner, bullet.weaponType, static_cast<HitPart>(contact.pieceB), quadrant,
                          static_cast<float>(bullet.damage));
    const GameEventKind kind = ped.IsCop() ? GameEventKind::CopShot : GameEventKind::PedShot;
    CGameEventList::AddEntityEvent(kind, EventEntityKind::Ped, &ped, bullet.owner, kShotEventMs);
}

/// A corpse jerks when it is shot.
void Twitch(CPed& ped) {
    const AnimId twitch = WeaponShots::TwitchAnimFor(ped);
    CAnimAssoc* assoc = ped.FindAnim(twitch);
    // An existing twitch is reused and started again from the beginning, so each shot shows.
    // Looping is cleared so that the body jerks once and lies still.
    if (assoc == nullptr) {
        assoc = ped.AddAnim(twitch);
    }
    if (assoc != nullptr) {
        assoc->Start(0.0f);
        assoc->flags.Set(AssocFlag::Playing);
        assoc->flags.Clear(AssocFlag::Looping);
    }
}

void Bleed(CPed& ped, const CCollisionContact& contact) {
    constexpr int kDrops = 8;
    if (ped.IsOnScreen()) {
        // The drops fly outwards from the middle of the ped. A hit 0.3 to the side gives a
        // sideways speed of 0.003, with a steady 0.01 upwards.
        const CVector offset = contact.point - ped.GetPosition();
        const CVector speed(offset.x * kBloodSpeed, offset.y * kBloodSpeed, kBloodSpeed);
        for (int drop = 0; drop < kDrops; ++drop) {
            CParticlePool::AddParticle(eParticleType::BloodDrop, contact.point, speed);
        }
    }
    // Tested after the wounding, so it sees the state in which this very hit left the ped.
    if (ped.state == ePedState::Dead) {
        Twitch(ped);
    }
}

// A ped that is already dying, or the shooter, is not wounded but still bleeds, and the bullet
// stops there too.
void HitPed(const CBullet& bullet, CPed& ped, const CCollisionContact& contact) {
    if (!ped.IsDyingOrDead() && &ped != bullet.owner.Get()) {
        WoundPed(bullet, ped, contact);
    }
    Bleed(ped, contact);
}

/// A loose object is knocked about; a fixed one may break.
void HitObject(const CBullet& bullet, CObject& object, const CCollisionContact& contact) {
    if (object.physicsFlags.Test(PhysicsFlag::Immovable) || object.damageMultiplier >= kImmovableMultiplier) {
        // Relies on the order of the damage effects: those from `Vanish` upwards can be set off by
        // a shot, the lower ones ignore it.
        if (object.damageEffect >= DamageEffect::Vanish) {
            object.ApplyCollisionDamage(nullptr, kObjectShotDamage);
        }
    } else {
        // A resting object without an uproot limit is released and put on the moving list, so that
        // the push below can take effect. One with a limit above zero stays static and is not
        // pushed.
        if (object.IsStatic() && object.uprootLimit <= 0.0f) {
            object.flags.Clear(EntityFlag::AtRest);
            object.flags.Clear(EntityFlag::WaitingForArea);
            object.LinkToMovingList();
        }
        if (!object.IsStatic()) {
            object.AddMoveForceClamped(contact.normal * kObjectPush);
        }
    }
    // Recorded for fixed and loose objects alike, whether or not the shot had an effect.
    object.lastDamageWeapon = bullet.weaponType;
}

void HitOther(const CBullet& bullet, CEntity& entity, const CCollisionContact& contact) {
    ThrowParticles(eParticleType::ImpactSpark, 8, contact.point, contact.normal);
    CObject* object = entity.AsObject();
    if (object != nullptr && static_cast<const CEntity*>(object) != OwnersVehicle(bullet)) {
        HitObject(bullet, *object, contact);
    }
}

/// The sound of the hit; the player's hits on vehicles, peds and objects count as sniper hits, not as bullet hits.
void PlaySniperHit(const CBullet& bullet, CEntity& entity, const CVector& point) {
    WeaponShots::PlayHitSound(bullet.owner, &entity, point, false);
    // Hits on buildings make their sound but do not count.
    if (WeaponShots::IsCurrentPlayer(bullet.owner) && (entity.IsVehicle() || entity.IsPed() || entity.IsObject())) {
        CStats::AddTo(gStats.sniperHits, 1);
    }
    CGlassShards::ShatterWindowByShot(&entity, point);
    CWeaponSlot::ExplodeIfExplosiveObject(&entity);
}

/// True when a ped stopped the bullet at the contact point.
bool ProcessHit(const CBullet& bullet, CEntity* hit, CCollisionContact& contact, const CVector& start,
                const CVector& end) {
    // Comes before the hit is sorted by kind, so whatever it changes in the entity or the contact
    // decides what follows. The entity pointer is this function's own copy, but the contact
    // belongs to `Update`, which ends a stopped bullet at its point.
    CWeaponSlot::CheckVehicleOccupantHit(hit, contact, start, end);
    if (hit == nullptr) {
        return false;
    }
    bool stopped = false;
    if (CVehicle* vehicle = hit->AsVehicle()) {
        HitVehicle(bullet, *vehicle, contact);
    } else if (CPed* ped = hit->AsPed()) {
        HitPed(bullet, *ped, contact);
        stopped = true;
    } else {
        HitOther(bullet, *hit, contact);
    }
    if (IsSniper(bullet.weaponType)) {
        PlaySniperHit(bullet, *hit, contact.point);
    }
    return stopped;
}

/// A sniper's bullet through a helicopter's cockpit brings it down, unless it was fired steeply upwards.
void TestPilotHit(const CVector& start, const CVector& end) {
    const CVector path = end - start;
    // Half the length means a climb of 30 degrees. A path of (8, 0, 4) has a length of about 8.94,
    // and 4 is below 4.47, so it is tested; (3, 0, 4) has a length of 5, and 4 is above 2.5, so it
    // is not.
    if (path.z < 0.5f * path.Length()) {
        CHeli::TestShotHitsPilot(start, end);
    }
}

/// The part of [0, 1] along one axis in which the segment lies within the range.
bool ClipAxis(float start, float end, float low, float high, float& enter, float& leave) {
    const float change = end - start;
    // A segment that does not move along this axis is either within the range throughout or never.
    // Handling it here also avoids a division by zero.
    if (change == 0.0f) {
        return start >= low && start <= high;
    }
    float first = (low - start) / change;
    float second = (high - start) / change;
    // On a segment that runs towards lower values the far side is met first, so the two are
    // swapped.
    if (first > second) {
        std::swap(first, second);
    }
    // The caller passes the same pair through all three axes, so the span can only shrink. From 0
    // to 10 with a range of 4 to 6, it becomes 0.4 to 0.6. A span of a single point still counts
    // as a touch.
    enter = std::max(enter, first);
    leave = std::min(leave, second);
    return enter <= leave;
}

} // namespace

void CBulletsInFlight::Init() {
    for (CBullet& bullet : s_bullets) {
        bullet.active = false;
        bullet.weaponType = WeaponType::Colt45;
        bullet.expiryTime = 0.0f;
        bullet.owner = nullptr;
    }
}

// False when no record is free, and the bullet is then not fired. Every field is set here, so
// nothing carries over from the record's last use.
bool CBulletsInFlight::Add(CEntity* owner, WeaponType weapon, const CVector& position, const CVector& velocity,
                           bool strongHit) {
    const auto free =
        std::find_if(s_bullets.begin(), s_bullets.end(), [](const CBullet& bullet) { return !bullet.active; });
    if (free == s_bullets.end()) {
        return false;
    }
    const int damage = CWeaponData::Get(weapon).damage;
    free->owner = owner;
    free->weaponType = weapon;
    // A strong hit does four times the damage, up to 255: 20 becomes 80, but 100 would be 400 and
    // is cut to 255.
    free->damage = static_cast<int16_t>(strongHit ? std::min(damage * kStrongHitFactor, kMostDamage) : damage);
    free->position = position;
    free->velocity = velocity;
    free->expiryTime = static_cast<float>(CFrameTimer::gameTime) + kLifeMs;
    free->active = true;
    return true;
}

void CBulletsInFlight::Update() {
    s_sniperSegmentSet = false;
    const float now = static_cast<float>(CFrameTimer::gameTime);
    for (CBullet& bullet : s_bullets) {
        const CEntity* owner = bullet.owner;
        // Done for idle records as well, and before the owner is used below for the line test and
        // the damage.
        if (owner != nullptr && owner->IsPed() && !CPed::IsLivePedPointer(owner->AsPed())) {
            bullet.owner = nullptr;
        }
        if (!bullet.active) {
            continue;
        }
        // The bullet still flies and hits on this update; clearing the flag only keeps it out of
        // the next.
        if (bullet.expiryTime < now) {
            bullet.active = false;
        }
        const CVector start = bullet.position;
        // A velocity of 20 with a time step of 1 covers 10 units.
        CVector end = start + bullet.velocity * (kStepShare * CFrameTimer::timeStep);
        // Written as a negated test so that a position that is not a number also fails it and ends
        // the bullet. Height is not limited.
        if (!(end.x > -kWorldEdge && end.x < kWorldEdge && end.y > -kWorldEdge && end.y < kWorldEdge)) {
            bullet.active = false;
            continue;
        }
        CCollisionContact contact;
        CEntity* hit = nullptr;
        bool stopped = false;
        {
            const CLineOptionsScope options({.ignoreEntity = bullet.owner,
                                             .hitDeadPeds = true,
                                             .hitVehicleWheels = true,
                                             .hitExposedRiders = true});
            if (CWorldGrid::FindFirstHitOnLine(
                    start, end, contact, hit,
                    {.buildings = true, .vehicles = true, .peds = true, .objects = true, .dummies = true})) {
                stopped = ProcessHit(bullet, hit, contact, start, end);
            }
        }
        // Uses the full stretch, even if a ped stopped the bullet partway. With several sniper
        // bullets in one update, the last one processed is the one kept.
        if (IsSniper(bullet.weaponType)) {
            s_sniperSegmentSet = true;
            s_sniperStart = start;
            s_sniperEnd = end;
            TestPilotHit(start, end);
        }
        if (stopped) {
            bullet.active = false;
            end = contact.point;
        }
        bullet.position = end;
    }
}

// Tells whether the latest sniper stretch crosses the box. From (0, 0, 0) to (10, 10, 0), x from 4
// to 6 leaves 0.4 to 0.6; y from 5 to 9 narrows that to 0.5 to 0.6, a hit if z 0 is in range. With
// y from 7 to 9 the span would start at 0.7 and end at 0.6, a miss.
bool CBulletsInFlight::AnyInBox(float minX, float maxX, float minY, float maxY, float minZ, float maxZ) {
    if (!s_sniperSegmentSet) {
        return false;
    }
    float enter = 0.0f;
    float leave = 1.0f;
    return ClipAxis(s_sniperStart.x, s_sniperEnd.x, minX, maxX, enter, leave) &&
           ClipAxis(s_sniperStart.y, s_sniperEnd.y, minY, maxY, enter, leave) &&
           ClipAxis(s_sniperStart.z, s_sniperEnd.z, minZ, maxZ, enter, leave);
}

// Weights the matrix's three axes by the point's coordinates and adds its position, so the point
// (1, 0, 0) lands one `right` away from it. The w is set to 1 afterwards, whatever the sum left
// there.
void TransformPointByMatrix(CVector& out, const CMatrix& matrix, const CVector& point) {
    out = matrix.right * point.x + matrix.forward * point.y + matrix.up * point.z + matrix.position;
    out.w = 1.0f;
}
