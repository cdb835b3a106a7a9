// What a fist or a melee weapon does to the peds, cars and objects inside its sphere.

#include <algorithm>
#include <array>

#include "audio/SoundEvent.h"
#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "effects/particles/ParticlePool.h"
#include "effects/scenery/GlassShards.h"
#include "gameplay/GameEventList.h"
#include "gameplay/weapons/MeleeBlows.h"
#include "gameplay/weapons/WeaponData.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/Ped.h"
#include "peds/PedStats.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/player/WantedState.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "vehicles/Vehicle.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"
#include "world/WorldGrid.h"
#include "world/collision/BuiltinModels.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

namespace {

constexpr float kEffectShare = 0.7f;
constexpr uint8_t kSpecialBlowDamage = 100;
constexpr float kAdrenalineFactor = 3.5f;
constexpr float kKnockDownHealth = 30.0f;
constexpr int32_t kHeavyKnockDownMs = 3000;
constexpr int32_t kKnockDownMs = 1500;
constexpr uint32_t kAssaultEventMs = 2000;
constexpr uint32_t kChainsawShotEventMs = 1000;
constexpr float kPoliceNearRadius = 40.0f;
constexpr uint32_t kDriverAttackMs = 10'000;
constexpr uint32_t kReactionDelayMs = 200;
constexpr uint8_t kObjectBreakEffect = 19;
constexpr float kObjectBlowDamage = 200.0f;
constexpr float kCarDamageScale = 0.01f;
constexpr float kChainsawCarDamageScale = 0.00075f;

// The ranges lean on the order of WeaponType, so a new enumerator placed between these ends joins
// the group. Membership can lengthen a knock-down, double the damage to a player and add blood.
bool IsHeavyBlade(WeaponType type) {
    return (type >= WeaponType::GolfClub && type <= WeaponType::BaseballBat) ||
           (type >= WeaponType::Cleaver && type <= WeaponType::Katana);
}

bool BreaksGlass(WeaponType type) {
    return type >= WeaponType::GolfClub && type <= WeaponType::Chainsaw && type != WeaponType::Knife;
}

bool Cuts(WeaponType type) {
    return type == WeaponType::Knife || type == WeaponType::Machete || type == WeaponType::Katana ||
           type == WeaponType::Chainsaw;
}

// The weapon flag alone is not enough: a ground attack counts as special only while its animation
// is on the attacker, WeaponCrouchFire for the second attack and WeaponSpecial for the third.
bool IsSpecialBlow(const CPed* attacker, const CWeaponDataEntry& data) {
    if (attacker == nullptr) {
        return false;
    }
    return (data.flags.Test(WeaponFlag::GroundAttackSecond) &&
            attacker->FindAnim(AnimId::WeaponCrouchFire) != nullptr) ||
           (data.flags.Test(WeaponFlag::GroundAttackThird) && attacker->FindAnim(AnimId::WeaponSpecial) != nullptr);
}

/// The spheres that a blow can meet: the ped's own for one that lies or sits, else a shared shape at its feet.
const CCollisionModel* BodySpheres(CPed& ped, CMatrix& placement) {
    // A body on the ground or seated does not fit an upright shape, so its spheres come from its
    // current pose. A dying ped joins in once DeathAnimPlaying is set; before that it is tested
    // against the shared LyingPed shape.
    const bool ownShape = ped.state == ePedState::KnockedDown ||
                          (ped.state == ePedState::Dying && ped.pedFlags.Test(PedFlag::DeathAnimPlaying)) ||
                          ped.waitKind == ePedTimedWait::Sit || ped.waitKind == ePedTimedWait::LieIdle;
    // The hit model is filled in world space, so its spheres go with this default matrix. The
    // shared shapes are relative to the ped and need its own matrix, set further down.
    placement = CMatrix();
    if (ownShape) {
        CPedModelInfo* model = CModelInfoStore::GetPed(ped.modelIndex);
        return model != nullptr ? model->UpdateHitColModelWorld(ped.GetElementGroup()) : nullptr;
    }
    placement = ped.matrix;
    return &GetBuiltinCollisionModel(ped.IsDyingOrDead() ? BuiltinCollision::LyingPed : BuiltinCollision::StandingPed);
}

// Walks the spheres in model order and stops at the first one that overlaps the blow, which need
// not be the nearest. Spheres that just touch do not count, as the test is strict. `centre` is
// written only on success, so callers must look at the result first.
bool FindTouchedSphere(CPed& ped, const CVector& point, float radius, CVector& centre) {
    CMatrix placement;
    const CCollisionModel* model = BodySpheres(ped, placement);
    if (model == nullptr) {
        return false;
    }
    for (size_t i = 0; i < model->spheres.size(); ++i) {
        const CCollisionSphere& sphere = model->spheres[i];
        const CVector at = placement.TransformPoint(sphere.centre);
        if (Distance(at, point) < radius + sphere.radius) {
            centre = at;
            return true;
        }
    }
    return false;
}

bool SkipsVictim(const CPed& attacker, CPed& victim, WeaponType type, const CWeaponDataEntry& data,
                 const CVector& point) {
    // Peds of the attacker's own type and the attacker's leader are spared unless the random
    // number is 0, about one time in 32. Making a ped the attack target lifts the protection of
    // its type but not that of a leader.
    const bool friendly = victim.pedType == attacker.pedType && attacker.attack.target.Get() != &victim;
    if ((friendly || attacker.leader.Get() == &victim) && Random_Below(32) != 0) {
        return true;
    }
    if (attacker.IsGangType() && !victim.IsGangTypeThreat(&attacker)) {
        return true;
    }
    if (victim.state == ePedState::InVehicle &&
        (type < WeaponType::ScrewDriver || data.flags.Test(WeaponFlag::UsedInFightStance))) {
        return true;
    }
    // Dead peds and those in vehicles stay open to blows even with their collision off; in other
    // states a ped without collision is left alone.
    if (!victim.flags.Test(EntityFlag::Collidable) && victim.state != ePedState::Dead &&
        victim.state != ePedState::InVehicle) {
        return true;
    }
    return Distance(victim.GetPosition(), point) >= data.radius + victim.GetColModel().boundingSphere.radius;
}

// The first rule that fits decides, so the order matters. In slow motion a player's ordinary
// Katana blow deals 3.5 times d and not the flat 100, and against a player a heavy blade doubles d
// before the Katana rule is reached. With d at 21 slow motion gives 73, as the fraction is cut
// off.
int32_t BlowDamage(const CPed* attacker, const CPed& victim, WeaponType type, bool special, int32_t d) {
    const CPlayerPed* player = attacker != nullptr ? attacker->AsPlayer() : nullptr;
    if (special && IsHeavyBlade(type) && attacker != nullptr && attacker->IsPlayer()) {
        return kSpecialBlowDamage;
    }
    if (player != nullptr && player->slowMotionOn) {
        return static_cast<int32_t>(static_cast<float>(d) * kAdrenalineFactor);
    }
    if (victim.IsPlayer() && IsHeavyBlade(type)) {
        return d * 2;
    }
    if (player != nullptr && type == WeaponType::Katana) {
        return kSpecialBlowDamage;
    }
    return d;
}

void SprayBlood(CPed& attacker, CPed& victim, CWeaponSlot& slot, const CVector& effect, const CVector& v) {
    if (!victim.IsOnScreen()) {
        return;
    }
    const WeaponType type = slot.type;
    const CVector velocity = v.Normalised() * 0.1f;
    for (int i = 0; i < 3; ++i) {
        CParticlePool::AddParticle(eParticleType::Blood, effect, velocity);
    }
    if (IsHeavyBlade(type)) {
        for (int i = 0; i < 2; ++i) {
            const CVector jitter(Random_Between(-0.05f, 0.05f), Random_Between(-0.05f, 0.05f), 0.0f);
            CParticlePool::AddParticle(eParticleType::Blood, effect, velocity + jitter);
        }
    }
    if (type == WeaponType::Chainsaw) {
        const uint32_t every = victim.state == ePedState::Dead ? 4 : 2;
        if (CFrameTimer::frameCounter % every == 0) {
            CParticlePool::AddParticle(eParticleType::BloodMist, effect, {}, {.size = 0.2f});
        }
        constexpr std::array<std::pair<eParticleType, float>, 4> kChainsawBits = {{{eParticleType::BloodDrop, 0.2f},
                                                                                   {eParticleType::Blood, 0.2f},
                                                                                   {eParticleType::Blood, 0.1f},
                                                                                   {eParticleType::Gore, 0.0f}}};
        for (const auto& [kind, lift] : kChainsawBits) {
            CParticlePool::AddParticle(kind, effect + CVector(0.0f, 0.0f, lift), {0.0f, 0.0f, 0.01f});
        }
        // The countdown spaces out the crunch: after a sound it is set to 0, 1 or 2, and each
        // later spray lowers it by one until it is negative. A value of 2 gives three silent
        // sprays before the next sound. It belongs to the weapon slot, so several victims of one
        // blow share it.
        if (slot.soundCountdown < 0) {
            CSoundFrontEnd::AddEntityEvent(attacker.audioHandle, eSoundEvent::BodyCrunch, 1.0f);
            slot.soundCountdown = Random_Below(3);
        } else {
            --slot.soundCountdown;
        }
    }
    if (CWeaponData::Get(type).animGroup == AnimGroupId::Knife) {
        const CVector cut = velocity + attacker.matrix.right * 0.05f + attacker.matrix.up * 0.1f;
        for (int i = 0; i < 3; ++i) {
            CParticlePool::AddParticle(eParticleType::BloodSpurt, effect, cut);
        }
    }
}

void PushAndFell(CPed& attacker, CPed& victim, WeaponType type, bool special, bool wasDown, float healthBefore,
                 HitQuadrant side) {
    CVector toAttacker = attacker.GetPosition() - victim.GetPosition();
    toAttacker.z = 0.0f;
    const CVector u = toAttacker.Normalised();
    const bool chainsaw = type == WeaponType::Chainsaw;
    // A ped that was down before the blow is not knocked down again. It gets a shove away from the
    // attacker only if it is dying and the blow is not special.
    if (wasDown) {
        if (!special && victim.state == ePedState::Dying) {
            victim.pedFlags.Clear(PedFlag::OnGround);
            victim.AddMoveForceClamped(chainsaw ? CVector(-u.x, -u.y, 1.0f) : CVector(-5.0f * u.x, -5.0f * u.y, 3.0f));
        }
        return;
    }
    // Being carried past the limit fells a ped once: from 45 to 20 does, from 25 to 10 does not.
    // Heavy blades and BrassKnuckle fell computer peds at any health above 0, while a player falls
    // here only by crossing the limit.
    const bool crossed = healthBefore > kKnockDownHealth && victim.health < kKnockDownHealth;
    const bool falls = crossed || (!victim.IsPlayer() && (IsHeavyBlade(type) || type == WeaponType::BrassKnuckle));
    if (victim.health <= 0.0f || !falls) {
        return;
    }
    victim.pedFlags.Clear(PedFlag::OnGround);
    victim.AddMoveForceClamped(chainsaw ? CVector(-2.0f * u.x, -2.0f * u.y, 2.0f)
                                        : CVector(-5.0f * u.x, -5.0f * u.y, 3.0f));
    const int32_t down = IsHeavyBlade(type) && !victim.IsPlayer() ? kHeavyKnockDownMs : kKnockDownMs;
    victim.SetKnockedDown(down, KnockDownAnim(side < HitQuadrant::None ? side : HitQuadrant::Front));
    // The felled ped becomes the target, which also ends the sparing of peds of the same type in
    // SkipsVictim.
    attacker.attack.target = &victim;
}

/// Returns whether a ped was hit.
bool StrikePeds(CWeaponSlot& slot, CPed& attacker, const CVector& point, bool special, int32_t d) {
    const WeaponType type = slot.type;
    const CWeaponDataEntry& data = CWeaponData::Get(type);
    bool hit = false;
    // One blow can strike several peds from the attacker's list. Each victim first reacts, then
    // loses health, then bleeds and is pushed; PushAndFell needs the health and the posture from
    // before the damage.
    for (size_t i = 0; i < attacker.numNearbyPeds; ++i) {
        CPed* victim = attacker.nearbyPeds[i].Get();
        CVector centre;
        if (victim == nullptr || SkipsVictim(attacker, *victim, type, data, point) ||
            !FindTouchedSphere(*victim, point, data.radius, centre) ||
            (victim->IsPlayer() && victim->state == ePedState::GettingUp)) {
            continue;
        }
        hit = true;
        const CVector v = centre - point;
        const CVector effect = point + v * kEffectShare;
        const HitQuadrant side = victim->GetHitQuadrant((attacker.GetPosition() - victim->GetPosition()).XY());
        // The victim is noted only when no collision impulse is already recorded, so an earlier
        // collision keeps its own entry. With several victims the last one stays.
        if (attacker.damageImpulse == 0.0f) {
            attacker.damageEntity = victim;
        }
        // On a bike the blow throws the rider off in place of doing damage here, so blood, push
        // and event are left out. Afterwards the driver, or without one the first passenger,
        // answers the attack.
        if (victim->inVehicle && victim->vehicle != nullptr && victim->vehicle->IsBike()) {
            CVehicle* bike = victim->vehicle.Get();
            bike->AsBike()->ThrowOffRider(type, side, victim, true);
            CPed* rider = bike->driver != nullptr ? bike->driver.Get() : bike->passengers[0].Get();
            if (rider != nullptr) {
                rider->RespondToAttacker(&attacker);
            }
            continue;
        }
        // Read before the reactions and the damage, so a ped that this very blow kills or fells
        // does not count as already down.
        const bool wasDown = victim->state == ePedState::KnockedDown || victim->IsDyingOrDead();
        if (!victim->IsDyingOrDead()) {
            victim->RespondToAttacker(&attacker);
        }
        const bool heavyOnLying = IsHeavyBlade(type) && (victim->waitKind == ePedTimedWait::LieIdle || wasDown);
        victim->ReactToHit(&attacker, side, heavyOnLying ? FightHitLevel::Ground : FightHitLevel::High);
        const float healthBefore = victim->health;
        if (!victim->IsDyingOrDead()) {
            const float damage = static_cast<float>(BlowDamage(&attacker, *victim, type, special, d));
            victim->ApplyWeaponDamage(&attacker, type, HitPart::None, side, damage);
        }
        SprayBlood(attacker, *victim, slot, effect, v);
        PushAndFell(attacker, *victim, type, special, wasDown, healthBefore, side);
        slot.state = WeaponState::BlowLanded;
        const GameEventKind kind = Cuts(type)
                                       ? (victim->IsCop() ? GameEventKind::CopStabbed : GameEventKind::PedStabbed)
                                       : (victim->IsCop() ? GameEventKind::CopAssaulted : GameEventKind::PedAssaulted);
        CGameEventList::AddEntityEvent(kind, EventEntityKind::Ped, victim, &attacker, kAssaultEventMs);
    }
    return hit;
}

/// The chainsaw's blade on metal or stone: four scrapes, then four sparks.
void AddBladeSparks(const CCollisionContact& contact) {
    constexpr int kEach = 4;
    for (const eParticleType kind : {eParticleType::ScrapeSpark, eParticleType::ImpactSpark}) {
        for (int i = 0; i < kEach; ++i) {
            CParticlePool::AddParticle(kind, contact.point, contact.normal * 0.1f);
        }
    }
}

/// Returns whether a car was hit.
bool StrikeCar(CWeaponSlot& slot, CPed& attacker, const CVector& point, int32_t d) {
    const float radius = CWeaponData::Get(slot.type).radius;
    // The test leaves its contact in the shared sphereContacts, from where it is read below;
    // another sphere test in between would replace it. Vehicles that are not automobiles, bikes
    // among them, count as no hit.
    CEntity* touched = CWorldGrid::FindEntityTouchingSphere(point, radius, &attacker, {.vehicles = true});
    CVehicle* vehicle = touched != nullptr ? touched->AsVehicle() : nullptr;
    CAutomobile* car = vehicle != nullptr ? vehicle->AsCar() : nullptr;
    if (car == nullptr) {
        return false;
    }
    slot.state = WeaponState::BlowLanded;
    CPlayerPed* player = &attacker == GetCurrentPlayerPed() ? attacker.AsPlayer() : nullptr;
    if (player != nullptr && car->IsPoliceModel() && CountPoliceNear(attacker.GetPosition(), kPoliceNearRadius) > 0) {
        player->RaiseWantedLevel(1);
    }
    const CCollisionContact& contact = CWorldGrid::sphereContacts[0];
    const bool chainsaw = slot.type == WeaponType::Chainsaw;
    if (chainsaw) {
        AddBladeSparks(contact);
    }
    const float healthBefore = car->health;
    // The force grows with the car's own mass. For a mass of 1000 and a damage of 20 an ordinary
    // blow gives 200 and the chainsaw 15.
    car->ApplyCollisionDamage(contact.pieceB, car->mass * static_cast<float>(d) *
                                                  (chainsaw ? kChainsawCarDamageScale : kCarDamageScale));
    // Weapon and attacker are written down only if health was really lost, so a blow that did
    // nothing does not take the credit for earlier damage.
    if (car->health < healthBefore) {
        car->lastDamageWeapon = slot.type;
        car->lastDamager = &attacker;
    }
    if (attacker.damageImpulse == 0.0f) {
        attacker.damageEntity = car;
    }
    if (player != nullptr && &slot == &player->CurrentWeapon()) {
        ReactToBlowOnCar(*car, attacker);
    }
    return true;
}

void StrikeScenery(CWeaponSlot& slot, CPed& attacker, const CVector& point, bool hitSomething) {
    // FireMelee calls this for the chainsaw alone, after peds and cars. Sparks appear on any touch
    // of scenery, but if a ped or car was already hit the rest is skipped and damageEntity keeps
    // its value.
    const float radius = CWeaponData::Get(slot.type).radius;
    CEntity* touched =
        CWorldGrid::FindEntityTouchingSphere(point, radius, &attacker, {.buildings = true, .objects = true});
    if (touched == nullptr) {
        return;
    }
    const CCollisionContact& contact = CWorldGrid::sphereContacts[0];
    AddBladeSparks(contact);
    if (hitSomething) {
        return;
    }
    slot.state = WeaponState::BlowLanded;
    if (attacker.damageImpulse == 0.0f) {
        attacker.damageEntity = touched;
    }
    CObject* object = touched->AsObject();
    if (object != nullptr && static_cast<uint8_t>(object->damageEffect) > kObjectBreakEffect) {
        object->ApplyCollisionDamage(&contact, kObjectBlowDamage);
        object->lastDamageWeapon = slot.type;
    }
}

bool IsMissionCharacter(const CPed& ped) {
    return !ped.IsNotMissionPed();
}

} // namespace

void ReactToBlowOnCar(CAutomobile& car, CPed& attacker) {
    if (car.creationType == eVehicleCreationType::Mission) {
        return;
    }
    CPed* driver = car.driver.Get();
    const bool reckless = car.drivingAI.style == eDrivingStyle::Reckless;
    // A driver already reckless speeds off whatever the draw; a cruising one does so about half
    // the time. Drivers who are fleeing, attacking or leaving the car drop through to the
    // reactions below, as does a car without a driver.
    const bool speedsOff = reckless || (car.drivingAI.mission == eDrivingMission::Cruise && Random_Below(2) == 0);
    const uint32_t now = CFrameTimer::gameTime;
    if (speedsOff && driver != nullptr && driver->objective.current != ePedObjective::FleeFromSpot &&
        driver->objective.current != ePedObjective::AttackPedOnFoot &&
        driver->objective.current != ePedObjective::LeaveVehicle) {
        // The speed is raised only on the change to Reckless, so repeated blows do not multiply
        // it. The cap keeps the result within int8_t: 20 becomes 30, while 100 would become 150
        // and is held at 127.
        if (!reckless) {
            car.drivingAI.cruiseSpeed = static_cast<int8_t>(std::min(car.drivingAI.cruiseSpeed * 3 / 2, 127));
        }
        car.drivingAI.style = eDrivingStyle::Reckless;
        return;
    }
    // Reactions are staggered by 200 ms. An ordinary driver acts after 200, the first passenger
    // after 400 and the next after 600; with no driver, or a mission driver, the first passenger
    // starts at 200. Mission characters are passed over.
    uint32_t delay = kReactionDelayMs;
    if (driver != nullptr && !IsMissionCharacter(*driver)) {
        const bool brave = driver->pedStats != nullptr && driver->pedStats->fear < driver->pedStats->aggression;
        if (brave) {
            driver->SetObjectiveWithTarget(ePedObjective::AttackPedOnFoot, &attacker);
            driver->objective.endTime = now + kDriverAttackMs;
        } else {
            driver->SetObjective(ePedObjective::FleeFromSpot);
        }
        driver->objective.delayEnd = now + kReactionDelayMs;
        delay += kReactionDelayMs;
    }
    for (const WatchedPtr<CPed>& seat : car.Seats()) {
        CPed* passenger = seat.Get();
        if (passenger != nullptr && !IsMissionCharacter(*passenger)) {
            passenger->SetObjective(ePedObjective::FleeFromSpot);
            passenger->objective.delayEnd = now + delay;
            delay += kReactionDelayMs;
        }
    }
}

// Every path returns true, also when nothing was met or the attacker is no ped, so the result does
// not tell whether the blow landed.
bool CWeaponSlot::FireMelee(CEntity* attackerEntity, const CVector& point) {
    CPed* attacker = attackerEntity != nullptr ? attackerEntity->AsPed() : nullptr;
    if (attacker == nullptr) {
        return true;
    }
    const CWeaponDataEntry& data = Data();
    const bool special = IsSpecialBlow(attacker, data);
    const bool isPlayer = attacker == GetCurrentPlayerPed();
    if (isPlayer && BreaksGlass(type)) {
        CGlassShards::HitGlassObjectsNearPoint(point, data.radius);
    }
    if (isPlayer && type == WeaponType::Chainsaw) {
        CGameEventList::AddEntityEvent(GameEventKind::ShotsFired, EventEntityKind::Ped, attacker, attacker,
                                       kChainsawShotEventMs);
    }
    int32_t d = data.damage;
    const CPlayerPed* player = isPlayer ? attacker->AsPlayer() : nullptr;
    if (player != nullptr && player->damageBoost) {
        // The boost is capped before the other factors: 60 becomes 240, while 70 would be 280 and
        // becomes 255. BlowDamage can still raise that, to 892 in slow motion.
        d = std::min(4 * data.damage, 255);
    }
    const bool hitPed = StrikePeds(*this, *attacker, point, special, d);
    // A separate statement, so a car in reach is struck even when a ped was hit; joining the two
    // calls with || would skip it.
    const bool hitCar = StrikeCar(*this, *attacker, point, d);
    if (type == WeaponType::Chainsaw) {
        StrikeScenery(*this, *attacker, point, hitPed || hitCar);
    }
    return true;
}
