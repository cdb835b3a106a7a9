/*
 * Applies what one shot does once its line is known: damage, knock-downs, blood, sparks, dust,
 * tracers, glass, sounds and exploding props. `ProcessShotHit` is the hub; it judges a computer
 * shooter's aim, hands the hit to a helper for a ped, building, vehicle or object, then plays the
 * sound and checks for explosives. `CheckVehicleOccupantHit` can swap a struck vehicle for a
 * rider, so it must run before the hub if the rider is to be the victim. The sound, aim and
 * explosive steps also serve the shotgun pellets, which handle damage and pushes on their own.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "audio/PositionalSound.h"
#include "audio/SoundEvent.h"
#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "effects/marks/SwingTrails.h"
#include "effects/particles/ParticlePool.h"
#include "effects/scenery/GlassShards.h"
#include "frontend/Stats.h"
#include "gameplay/weapons/ExplosionList.h"
#include "gameplay/weapons/WeaponData.h"
#include "gameplay/weapons/WeaponShots.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/Ped.h"
#include "peds/PedBones.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/BaseModelInfo.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleDamageState.h"
#include "vehicles/automobile/Automobile.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"
#include "world/collision/CollisionTests.h"
#include "world/objects/Object.h"

using namespace WeaponShots;

namespace {

constexpr float kMinAimLength = 0.1f;
constexpr float kClearCosine = 0.35f;
constexpr float kClearAngle = 0.7853982f;
constexpr float kClearReach = 0.99f;
constexpr float kFarTarget = 10.0f;
constexpr uint32_t kFarBlockedDelayMs = 3000;
constexpr uint32_t kNearBlockedDelayMs = 1500;
constexpr float kKnockDownPush = 5.0f;
constexpr int32_t kKnockDownMs = 1500;
constexpr uint32_t kPlayerFlinchMs = 1000;
constexpr uint32_t kPlayerFlinchAfterM4Ms = 2500;
constexpr int kHeavyBlood = 32;
constexpr int kLightBlood = 8;
constexpr int kBuildingSparks = 16;
constexpr int kVehicleSparks = 16;
constexpr int kObjectSparks = 8;
constexpr int kTyreDust = 4;
// Both ends are included: pieces 13, 14, 15 and 16 burst a tyre in `HitVehicle`, and every other
// piece takes body damage instead.
constexpr uint8_t kFirstWheelPiece = 13;
constexpr uint8_t kLastWheelPiece = 16;
constexpr uint32_t kVehicleShootingPauseMs = 15'000;
constexpr uint8_t kBreakableEffectLimit = 19;
constexpr float kObjectHitImpulse = 50.0f;
constexpr float kUnbreakableMultiplier = 99.9f;
constexpr float kObjectPush = -4.0f;
constexpr float kOccupantSphereRadius = 0.25f; ///< Around the weapon hand of a rider who can be shot.
constexpr uint32_t kBarrelDelayMs = 100;
constexpr float kBarrelRaise = 0.5f;

// The name is looked up when a shot lands, and the model found is compared by pointer with the
// object's own. `kick` is added to the speed the object already has.
struct ExplosiveModel {
    std::string_view name;
    float kick; ///< Upward speed given when it goes off.
};
constexpr std::array<ExplosiveModel, 3> kExplosiveModels = {{
    {"barrel4", 0.55f},
    {"petrolpump", 0.45f},
    {"washgaspump", 0.45f},
}};

bool IsWheel(uint8_t piece) {
    return piece >= kFirstWheelPiece && piece <= kLastWheelPiece;
}

void AddJitteredDust(const CVector& point) {
    const CVector jitter{Random_Between(-0.2f, 0.2f), Random_Between(-0.2f, 0.2f), Random_Between(-0.2f, 0.2f)};
    CParticlePool::AddParticle(eParticleType::BulletDust, point + jitter, {});
}

/// A computer shooter that hit something short of its target keeps closing in before it shoots again.
void JudgeLineOfFire(CPed& shooter, const CEntity& target, const CVector& contact) {
    // Both vectors start at the shooter, so the ratio of their lengths tells how far the shot got.
    // For a target 8 away, a contact at 7.95 gives 0.994 and passes the 0.99 limit, while one at
    // 7.9 gives 0.9875 and counts as blocked.
    const CVector toTarget = target.GetPosition() - shooter.GetPosition();
    const CVector toContact = contact - shooter.GetPosition();
    const float o = toTarget.Length();
    const float t = toContact.Length();
    // The lengths are divisors below. A target or contact within 0.1 of the shooter skips the test
    // and falls through to the blocked case.
    if (o > kMinAimLength && t > kMinAimLength) {
        const float cosine = DotProduct(toTarget, toContact) / (o * t);
        // Rounding can lift the cosine of two aligned vectors just above 1, where `acos` returns
        // NaN and the comparison would fail, so it is clamped. The 45 degree limit is the stricter
        // of the two angle tests, as its cosine is about 0.707 against 0.35.
        if (cosine > kClearCosine && std::acos(std::clamp(cosine, -1.0f, 1.0f)) <= kClearAngle &&
            t / o >= kClearReach) {
            shooter.pedFlags.Clear(PedFlag::LineOfFireBlocked);
            shooter.attack.blockedSince = 0;
            return;
        }
    }
    shooter.pedFlags.Set(PedFlag::LineOfFireBlocked);
    shooter.attack.blockedSince = CFrameTimer::gameTime;
    // The wait depends on the distance to the target, not to the obstacle: 3000 ms from 10 units
    // up, 1500 ms below that.
    shooter.DelayNextAttack(o >= kFarTarget ? kFarBlockedDelayMs : kNearBlockedDelayMs);
}

bool KnocksDown(WeaponType weapon, const CPed& victim) {
    // This test comes first, so the flag wins over every weapon, shotguns included. After it, a
    // shotgun knocks down anyone, while the other heavy weapons spare the player.
    if (victim.pedFlags.Test(PedFlag::ResistsKnockDown)) {
        return false;
    }
    if (IsShotgun(weapon)) {
        return true;
    }
    const bool heavy = weapon == WeaponType::Python || weapon == WeaponType::M60 || weapon == WeaponType::HeliCannon;
    return heavy && !victim.IsPlayer();
}

void KnockOrFlinch(CPed& victim, WeaponType weapon, const CVector& start, HitQuadrant quadrant) {
    if (KnocksDown(weapon, victim)) {
        // `away` points from the victim back to the shooter, which is why the push below negates
        // it. A shot from the +x side gives (1, 0, 0) and a force of (-5, 0, 5). The fallback
        // serves a start straight above or below, where the flat vector has no length.
        const CVector away =
            CVector{start.x - victim.GetPosition().x, start.y - victim.GetPosition().y, 0.0f}.NormalisedOr(
                {0.0f, 1.0f, 0.0f});
        victim.pedFlags.Clear(PedFlag::OnGround);
        victim.AddMoveForceClamped({-kKnockDownPush * away.x, -kKnockDownPush * away.y, kKnockDownPush});
        victim.SetKnockedDown(kKnockDownMs, KnockDownAnim(quadrant));
        return;
    }
    if (victim.IsPlayer()) {
        // The unsigned difference is read as signed, so the comparison survives the clock wrapping
        // round. With the clock at 10000 and the next flinch at 10500 the result is -500, and the
        // player doesn't flinch. Other peds have no such pause and flinch at every hit that gets
        // here.
        if (static_cast<int32_t>(CFrameTimer::gameTime - victim.injuries.nextFlinchTime) < 0) {
            return;
        }
        victim.injuries.nextFlinchTime =
            CFrameTimer::gameTime + (weapon == WeaponType::M4 ? kPlayerFlinchAfterM4Ms : kPlayerFlinchMs);
    }
    Flinch(victim, quadrant);
}

void Bleed(CPed& victim, WeaponType weapon, const CVector& contact) {
    if (!victim.IsOnScreen()) {
        return;
    }
    const int count = (IsShotgun(weapon) || weapon == WeaponType::HeliCannon) ? kHeavyBlood : kLightBlood;
    const CVector offset = contact - victim.GetPosition();
    // The drops drift to the side of the body that was struck, at a hundredth of the contact's
    // offset from its centre: a contact 0.3 to one side gives a speed of 0.003.
    const CVector velocity{offset.x * 0.01f, offset.y * 0.01f, 0.01f};
    for (int drop = 0; drop < count; ++drop) {
        CParticlePool::AddParticle(eParticleType::BloodDrop, contact, velocity);
    }
    if (weapon == WeaponType::Minigun) {
        CParticlePool::AddParticle(eParticleType::BloodMist, contact, {});
        CParticlePool::AddParticle(eParticleType::BloodMist, contact + CVector{0.2f, -0.2f, 0.0f}, {});
        CParticlePool::AddParticle(eParticleType::BloodMist, contact - CVector{0.2f, -0.2f, 0.0f}, {});
    }
}

/// A gun on a vehicle with a driver is the driver's, for a pedestrian it hits.
CEntity* ShooterOfPed(CEntity* shooter) {
    CVehicle* vehicle = AsVehicle(shooter);
    return vehicle != nullptr && vehicle->driver ? vehicle->driver.Get() : shooter;
}

void HitPed(CEntity* shooter, CPed& victim, WeaponType weapon, const CVector& start, const CCollisionContact& contact,
            int32_t damage) {
    CPed* attacker = AsPed(shooter);
    // Peds of the same type don't hurt each other here, and a shooter that is no ped, such as a
    // vehicle without a driver, stops here too. The caller still plays the hit sound in both
    // cases.
    if (attacker == nullptr || attacker->pedType == victim.pedType) {
        return;
    }
    const HitQuadrant quadrant = HitQuadrantFrom(victim, start);
    // Taken before the damage is applied, so the shot that kills a ped still counts as one he
    // reacts to. Only bodies that were already dying or dead get the extra `BleedBody`.
    const bool reacts = &victim != attacker && !victim.IsDyingOrDead();
    if (reacts) {
        victim.RespondToAttacker(attacker);
        // A ducking ped still turns on his attacker and takes the damage, but is neither knocked
        // down nor made to flinch.
        if (victim.IsAliveAndActive() && !victim.pedFlags.Test(PedFlag::Ducking)) {
            KnockOrFlinch(victim, weapon, start, quadrant);
        }
    }
    victim.ApplyWeaponDamage(attacker, weapon, static_cast<HitPart>(contact.pieceB), quadrant,
                             static_cast<float>(damage));
    AddPedShotEvent(victim, attacker);
    Bleed(victim, weapon, contact.point);
    if (!reacts) {
        BleedBody(victim, contact.point);
    }
}

void HitVehicle(CEntity* shooter, CVehicle& vehicle, WeaponType weapon, const CVector& start,
                const CCollisionContact& contact, const CVector2D& direction, int32_t damage) {
    // A wheel hit only bursts the tyre; the vehicle takes no weapon damage from it.
    if (!IsWheel(contact.pieceB)) {
        vehicle.TakeWeaponDamage(shooter, weapon, contact.point, static_cast<float>(damage));
        AddSparks(contact.point, contact.normal, kVehicleSparks);
        // The dust is drawn back along the shot by a fifth of its length, but by no less than 0.5:
        // a shot from 10 away puts it 2 short of the bodywork, one from 1 away puts it 0.5 short.
        const float back = std::max(0.2f * Distance(contact.point, start), 0.5f);
        CParticlePool::AddParticle(eParticleType::BulletDust,
                                   contact.point - CVector{direction.x, direction.y, 0.0f} * back, {});
    } else {
        vehicle.BurstTyre(contact.pieceB, true);
        for (int puff = 0; puff < kTyreDust; ++puff) {
            CParticlePool::AddParticle(eParticleType::BulletDust, contact.point, contact.normal * 0.05f);
        }
    }
    CPed* ped = AsPed(shooter);
    // A ped that may shoot at any vehicle gives that up after hitting one that isn't his target,
    // and waits 15 seconds before his next attack. Hitting the target vehicle itself changes
    // nothing.
    if (ped != nullptr && ped->pedFlags.Test(PedFlag::ShootsAtVehicles) &&
        ped->pedFlags.Test(PedFlag::ShootsAtAnyVehicle) && ped->attack.target.Get() != &vehicle) {
        ped->pedFlags.Clear(PedFlag::ShootsAtVehicles);
        ped->DelayNextAttack(kVehicleShootingPauseMs);
    }
}

void HitObject(CObject& object, WeaponType weapon, const CCollisionContact& contact) {
    AddSparks(contact.point, contact.normal, kObjectSparks);
    // Objects that can't be moved never reach the push below. The shot can only damage them, and
    // only when their damage effect is above 19; the others just give sparks.
    if (object.physicsFlags.Test(PhysicsFlag::Immovable) || object.damageMultiplier >= kUnbreakableMultiplier) {
        if (static_cast<uint8_t>(object.damageEffect) > kBreakableEffectLimit) {
            object.ApplyCollisionDamage(&contact, kObjectHitImpulse);
            object.lastDamageWeapon = weapon;
        }
        return;
    }
    // An object at rest must join the moving list before a force can carry it anywhere. One with
    // an `uprootLimit` above zero stays where it is and gets no push.
    if (object.IsStatic() && object.uprootLimit <= 0.0f) {
        object.flags.Clear(EntityFlag::AtRest);
        object.LinkToMovingList();
    }
    if (!object.IsStatic()) {
        object.AddMoveForceClamped(contact.normal * kObjectPush);
    }
}

void HitBuilding(const CVector& start, const CCollisionContact& contact) {
    AddSparks(contact.point, contact.normal, kBuildingSparks);
    const CVector towardsStart = (start - contact.point).NormalisedOr({0.0f, 0.0f, 1.0f});
    // The puff sits a tenth of the shot's length in front of the wall, and at least 0.2: 1.0 for a
    // shot from 10 away, 0.2 for one from 1 away.
    AddJitteredDust(contact.point + towardsStart * std::max(0.1f * Distance(contact.point, start), 0.2f));
}

} // namespace

namespace WeaponShots {

// `hit` must not be null. `countHit` affects only the player's statistics and never the sound, so
// a caller with several hits from one shot can count just one. Buildings and dummies are not
// counted in either case.
void PlayHitSound(CEntity* shooter, CEntity* hit, const CVector& point, bool countHit) {
    const bool byPlayer = countHit && IsCurrentPlayer(shooter);
    if (hit->IsBuilding()) {
        CPositionalSound::Create(ePositionalSoundId::BulletHitBuilding, point);
    } else if (hit->IsVehicle()) {
        CSoundFrontEnd::AddEntityEvent(hit->audioHandle, eSoundEvent::BulletHitVehicle, 1.0f);
        if (byPlayer) {
            CStats::AddTo(gStats.bulletsHit, 1);
        }
    } else if (hit->IsPed()) {
        if (byPlayer) {
            CStats::AddTo(gStats.bulletsHit, 1);
        }
        CSoundFrontEnd::AddEntityEvent(hit->audioHandle, eSoundEvent::BulletHitPed, 1.0f);
        hit->AsPed()->RequestSpeech(SpeechPhrase::HitByBullet);
    } else if (hit->IsObject()) {
        if (byPlayer) {
            CStats::AddTo(gStats.bulletsHit, 1);
        }
        CPositionalSound::Create(ePositionalSoundId::BulletHitObject, point);
    } else if (hit->IsDummy()) {
        CPositionalSound::Create(ePositionalSoundId::BulletHitDummy, point);
    }
}

// Hitting the target leaves the blocked flag as it was; only a hit on something else is judged.
// That can still clear the flag, when the contact lies close enough to the target's direction and
// distance.
void JudgeShotAtTarget(CEntity* shooter, const CEntity* hit, const CVector& contact) {
    CPed* ped = AsPed(shooter);
    if (ped == nullptr || ped->IsPlayer()) {
        return;
    }
    const CEntity* target = ped->attack.target.Get();
    if (target != nullptr && target != hit) {
        JudgeLineOfFire(*ped, *target, contact);
    }
}

} // namespace WeaponShots

void CWeaponSlot::ProcessShotHit(CEntity* shooter, CEntity* hit, const CVector& start, const CVector& end,
                                 const CCollisionContact& contact, const CVector2D& direction) {
    const int32_t damage = BoostedDamage(Data().damage, ShooterBoosted(shooter));
    if (hit == nullptr) {
        CShotTraces::AddForWeapon(start, end, type, shooter);
    } else {
        CPed* ped = AsPed(shooter);
        // A ped's shot that strikes the vehicle he sits in is dropped whole: no damage, tracer,
        // sound or pad vibration.
        if (ped != nullptr && hit == ped->OccupiedVehicle()) {
            return;
        }
        // Aim and tracer use the entity that fired, so both steps come before `shooter` may be
        // replaced below.
        JudgeShotAtTarget(shooter, hit, contact.point);
        CGlassShards::ShatterWindowByShot(hit, contact.point);
        CShotTraces::AddForWeapon(start, contact.point, type, shooter);
        if (CPed* victim = AsPed(hit)) {
            // The replacement lasts to the end of the method. When a player drives the vehicle
            // that fired, the hit statistic and the pad vibration therefore go to him as well.
            shooter = ShooterOfPed(shooter);
            HitPed(shooter, *victim, type, start, contact, damage);
        } else if (hit->IsBuilding()) {
            HitBuilding(start, contact);
        } else if (CVehicle* vehicle = AsVehicle(hit)) {
            HitVehicle(shooter, *vehicle, type, start, contact, direction, damage);
        } else if (hit->IsObject()) {
            HitObject(*hit->AsObject(), type, contact);
        }
        PlayHitSound(shooter, hit, contact.point, true);
    }
    if (IsCurrentPlayer(shooter)) {
        VibratePad();
    }
    ExplodeIfExplosiveObject(hit);
}

namespace {

/// A car shot from the front and not from below loses some of its windscreen.
void CrackWindscreen(CVehicle& vehicle, const CVector& start, const CVector& end) {
    const CVector line = end - start;
    // The dot products compare the shot's travel with the car's axes. A shot coming from the front
    // travels against the forward axis and gives a negative value; one rising against the car's up
    // axis is turned away.
    if (!vehicle.IsCar() || DotProduct(line, vehicle.GetForward()) >= 0.0f ||
        DotProduct(line, vehicle.GetUp()) > 0.0f) {
        return;
    }
    const CCollisionModel& model = vehicle.GetColModel();
    CCollisionLine local;
    // The model's triangles are in the vehicle's own space, so the line is brought there once
    // instead of moving every triangle into the world.
    local.Set(vehicle.matrix.InverseTransformPoint(start), vehicle.matrix.InverseTransformPoint(end));
    const std::span<const CCollisionTrianglePlane> planes = model.UsePlanes();
    const std::span<const CCompressedVertex> vertices(model.vertices.data(), model.vertices.size());
    for (size_t index = 0; index < model.triangles.size() && index < planes.size(); ++index) {
        const CCollisionTriangle& triangle = model.triangles[index];
        if (triangle.surface != SurfaceKind::Glass ||
            !CCollisionTests::LineTriangle(local, vertices, triangle, planes[index])) {
            continue;
        }
        CAutomobile& car = *vehicle.AsCar();
        car.damageState.WorsenPanel(CarPanel::Windscreen);
        // `Loose` is passed over: a panel that reaches it is worsened again at once, so a shot
        // doesn't leave the windscreen in that state.
        if (car.damageState.GetPanelStatus(CarPanel::Windscreen) == ePanelStatus::Loose) {
            car.damageState.WorsenPanel(CarPanel::Windscreen);
        }
        car.SetPanelState(CarPart::Windscreen, CarPanel::Windscreen);
        CSoundFrontEnd::AddEntityEvent(car.audioHandle, eSoundEvent::WindscreenCracked, 0.0f);
        // Stopping at the first glass triangle keeps one shot to one round of damage, even when
        // its line crosses several.
        return;
    }
}

} // namespace

void CWeaponSlot::CheckVehicleOccupantHit(CEntity*& hit, CCollisionContact& contact, const CVector& start,
                                          const CVector& end) {
    CVehicle* vehicle = AsVehicle(hit);
    if (vehicle == nullptr) {
        return;
    }
    CCollisionLine line;
    line.Set(start, end);
    float best = 1.0f;
    CEntity* occupantHit = nullptr;
    CCollisionContact occupantContact;
    // Only riders flagged as exposed can be hit, and the target is a small sphere at the right
    // hand, not the whole body. `contact` is overwritten only on such a hit, so otherwise it still
    // describes the vehicle.
    vehicle->ForEachOccupant([&](CPed& occupant) {
        if (!occupant.pedFlags.Test(PedFlag::ExposedInVehicle)) {
            return;
        }
        CCollisionSphere sphere;
        sphere.Set(occupant.GetBonePosition(PedBodyPart::RightHand), kOccupantSphereRadius, SurfaceKind::Default, 0);
        if (CCollisionTests::LineSphere(line, sphere, occupantContact, best)) {
            occupantHit = &occupant;
            contact = occupantContact;
        }
    });
    // The windscreen is tested whether or not a rider was hit. `hit` is changed only after that,
    // and the caller then sees the ped in place of the vehicle.
    CrackWindscreen(*vehicle, start, end);
    if (occupantHit != nullptr) {
        hit = occupantHit;
    }
}

void CWeaponSlot::ExplodeIfExplosiveObject(CEntity* entity) {
    if (entity == nullptr || !entity->IsObject()) {
        return;
    }
    CObject& object = *entity->AsObject();
    const CBaseModelInfo* model = CModelInfoStore::Get(object.modelIndex);
    // The `Hit` flag, set below when the object goes off, makes later shots and further pellets of
    // the same blast leave it alone, so it explodes once.
    if (model == nullptr || object.objectFlags.Test(ObjectFlag::Hit)) {
        return;
    }
    for (const ExplosiveModel& explosive : kExplosiveModels) {
        if (CModelInfoStore::FindByName(explosive.name) != model) {
            continue;
        }
        object.objectFlags.Set(ObjectFlag::Hit);
        // The blast is credited to the current player whoever fired, as this method isn't told the
        // shooter. It is centred 0.5 above the object's position and delayed by 100 ms.
        CExplosionList::Add(&object, GetCurrentPlayerPed(), eExplosionType::BarrelBlast,
                            object.GetPosition() + CVector{0.0f, 0.0f, kBarrelRaise}, kBarrelDelayMs, true);
        object.moveSpeed.z += explosive.kick;
        // The random part runs from -128 to 127, which gives a sideways speed between -0.0256 and
        // 0.0254, small beside the upward kick.
        object.moveSpeed.x += static_cast<float>(Random_Below(256) - 128) * 0.0002f;
        object.moveSpeed.y += static_cast<float>(Random_Below(256) - 128) * 0.0002f;
        if (object.IsStatic()) {
            object.flags.Clear(EntityFlag::AtRest);
            object.LinkToMovingList();
        }
        return;
    }
}
