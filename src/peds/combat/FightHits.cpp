// Where a fight blow lands, and what it does to the ped or the car that it meets.

#include <algorithm>
#include <array>

#include "audio/SoundEvent.h"
#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/Random.h"
#include "effects/particles/ParticlePool.h"
#include "effects/scenery/GlassShards.h"
#include "gameplay/GameEventList.h"
#include "gameplay/weapons/MeleeBlows.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/PedStats.h"
#include "peds/combat/FightSteps.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "vehicles/Vehicle.h"
#include "vehicles/automobile/Automobile.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

namespace {

/// Blows by peds that hold a weapon but fight with fists reach a little further.
constexpr float kArmedReachBonus = 0.1f;
constexpr float kLandedMoveSpeed = 0.6f;
constexpr uint8_t kSuperPunchDamage = 20;
// This damage and the health limit below must both be met. KnocksDown compares with strict signs,
// so damage of exactly 30 or health of exactly 30 does not count.
constexpr float kKnockDownDamage = 30.0f;
constexpr float kKnockDownHealth = 30.0f;
constexpr uint32_t kAssaultEventMs = 2000;
constexpr float kCarDamageScale = 0.01f;

/// Blow sounds by move (rows 1 to 12) and by the victim's reaction (columns); `None` is silence.
using SoundRow = std::array<eSoundEvent, 6>;
constexpr eSoundEvent P = eSoundEvent::LightPunch;
constexpr eSoundEvent H = eSoundEvent::HeavyKick;
constexpr eSoundEvent L = eSoundEvent::HeavyKickLow;
constexpr eSoundEvent Q = eSoundEvent::LightPunchLow;
constexpr eSoundEvent R = eSoundEvent::LightPunchHigh;
// The row is the move's value less one and the column is the victim's reaction counted from
// HitFromFront, so the table must be changed along with the order of FightMoveId.
constexpr std::array<SoundRow, 12> kBlowSounds = {{
    {H, H, H, H, P, L},
    {H, H, H, H, H, H},
    {H, H, H, H, P, L},
    {H, H, H, H, H, H},
    {H, H, H, H, H, H},
    {H, H, H, H, H, H},
    {H, H, P, H, P, L},
    {H, H, H, H, H, H},
    {P, H, H, H, Q, L},
    {H, P, H, P, R, H},
    {H, P, H, H, Q, L},
    {P, P, H, H, Q, L},
}};
// The column for a victim who is down but not playing one of the six hit reactions.
constexpr size_t kDownColumn = 4;

// Lets a rider be struck even while its Collidable flag is off.
bool IsOnBike(const CPed& ped) {
    return ped.inVehicle && ped.vehicle != nullptr && ped.vehicle->IsBike();
}

/// Whether the blow's sphere meets the ped; the sphere that it meets is written out.
const CCollisionSphere* FindTouchedSphere(CPed& victim, const CVector& point, float radius) {
    CPedModelInfo* model = CModelInfoStore::GetPed(victim.modelIndex);
    CCollisionModel* spheres = model != nullptr ? model->UpdateHitColModelWorld(victim.GetElementGroup()) : nullptr;
    if (spheres == nullptr) {
        return nullptr;
    }
    // The first sphere in list order that overlaps is returned, not the nearest, so the order of
    // the spheres settles which body part is hit. The pointer leads into the model's own list and
    // must be used before that list is updated again.
    for (size_t i = 0; i < spheres->spheres.size(); ++i) {
        const CCollisionSphere& sphere = spheres->spheres[i];
        if (Distance(sphere.centre, point) < sphere.radius + radius) {
            return &sphere;
        }
    }
    return nullptr;
}

bool IsTestable(const CPed& attacker, const CPed& victim) {
    const bool testable =
        victim.flags.Test(EntityFlag::Collidable) || victim.state == ePedState::Dead || IsOnBike(victim);
    const CPed* player = GetCurrentPlayerPed();
    // A ped whose objective is the player can hit only a player, so bystanders between the two
    // take no harm from its blows. Players and peds with other objectives hit anyone testable.
    const bool onlyPlayer = !attacker.IsPlayer() && player != nullptr && attacker.objective.ped.Get() == player;
    return testable && (!onlyPlayer || victim.IsPlayer());
}

/// Whether the blow's sphere reaches one of the ped's spheres; a hit goes to the damage rules.
bool StrikePed(CPed& attacker, CPed& victim, const CVector& point, float radius, float bonus) {
    const float bound = victim.GetColModel().boundingSphere.radius + radius + bonus;
    // The cheap test against the whole bounding sphere comes first, so that the hit spheres are
    // only updated for peds near the blow.
    if (Distance(victim.GetPosition(), point) >= bound) {
        return false;
    }
    const CCollisionSphere* sphere = FindTouchedSphere(victim, point, radius);
    if (sphere == nullptr) {
        return false;
    }
    // The direction runs from the blow to the centre of the sphere it met and is not of unit
    // length; Bleed normalises it. The sphere's piece number becomes the body part.
    attacker.FightHitPed(&victim, point, sphere->centre - point, static_cast<HitPart>(sphere->piece));
    // True means that a sphere was met, even if FightHitPed then ignored the blow, so
    // TestNearbyPeds does not try again with the longer reach.
    return true;
}

/// Where a bare-fisted blow that fell short of a ped ahead reaches on to.
CVector ReachedPoint(const CPed& attacker, const CVector& point, const CFightMove& move) {
    if (attacker.fight.move == FightMoveId::GroundKick) {
        // For the kick at the ground, reach is a plain distance along the attacker's forward axis.
        // For other moves it is a fraction of the blow's own offset: a point 0.8 ahead with a
        // reach of 0.5 moves on by 0.4, to 1.2, and keeps its height.
        return point + attacker.matrix.forward * move.reach;
    }
    const CVector toPoint = point - attacker.GetPosition();
    return point + CVector(toPoint.x * move.reach, toPoint.y * move.reach, 0.0f);
}

bool IsAhead(const CPed& attacker, const CVector& point, const CPed& victim) {
    // A positive product means that the victim is less than 90 degrees away from the direction of
    // the blow, seen from the attacker.
    return DotProduct(point - attacker.GetPosition(), victim.GetPosition() - attacker.GetPosition()) > 0.0f;
}

/// One blow can meet every ped within its sphere; a bare fist that misses a ped ahead reaches on towards it.
void TestNearbyPeds(CPed& attacker, const CVector& point, float radius, bool weaponFight) {
    const bool fists = IsFistWeapon(attacker.CurrentWeapon().type);
    const bool reachesOn = fists && !weaponFight;
    const float bonus = !fists && !weaponFight ? kArmedReachBonus : 0.0f;
    const CFightMove& move = GetFightMove(attacker.fight.move);
    for (size_t i = 0; i < attacker.numNearbyPeds; ++i) {
        CPed* victim = attacker.nearbyPeds[i].Get();
        // StrikePed does the hitting inside this condition. It comes last so that missing or
        // untestable peds are skipped before it runs, and a hit leaves nothing more to do for that
        // ped.
        if (victim == nullptr || !IsTestable(attacker, *victim) || StrikePed(attacker, *victim, point, radius, bonus)) {
            continue;
        }
        if (reachesOn && IsAhead(attacker, point, *victim)) {
            StrikePed(attacker, *victim, ReachedPoint(attacker, point, move), move.hitRadius, bonus);
        }
    }
}

void StrikeCar(CPed& attacker, const CVector& point, float radius) {
    CWorldFilter vehicles;
    vehicles.vehicles = true;
    CEntity* touched = CWorldGrid::FindEntityTouchingSphere(point, radius, &attacker, vehicles);
    CVehicle* vehicle = touched != nullptr ? touched->AsVehicle() : nullptr;
    CAutomobile* car = vehicle != nullptr ? vehicle->AsCar() : nullptr;
    // Bikes and other vehicles that are not cars end here, with neither sound nor damage.
    if (car == nullptr) {
        return;
    }
    const WeaponType weapon = attacker.CurrentWeapon().type;
    CSoundFrontEnd::AddEntityEvent(attacker.audioHandle, eSoundEvent::LightKickHigh,
                                   static_cast<float>(static_cast<int>(weapon) * 256));
    const float damage = static_cast<float>(CWeaponData::Get(weapon).damage);
    // The search above leaves its contacts in the shared sphereContacts, so the struck piece has
    // to be read before another sphere search. Damage grows with mass: a car of 1500 hit with a
    // weapon damage of 20 takes 300.
    car->ApplyCollisionDamage(CWorldGrid::sphereContacts[0].pieceB, car->mass * kCarDamageScale * damage);
    ReactToBlowOnCar(*car, attacker);
}

/// A blow's damage is held in a byte: a fraction is dropped, and a blow too strong for it counts as the strongest.
float AsDamageByte(float damage) {
    return static_cast<float>(SaturatingCast<uint8_t>(damage));
}

/// Computed wide: a weapon's damage times five must not wrap.
float BlowDamage(const CPed& attacker, const CFightMove& move, bool weaponFight) {
    // The factor is 2 or 3, so a move damage of 5 gives 11 or 16, and a move with no damage of its
    // own still gives 1.
    int32_t damage = (Random_Below(2) + 2) * move.damage + 1;
    const FightMoveId current = attacker.fight.move;
    const WeaponType weapon = attacker.CurrentWeapon().type;
    // Moves below FirstWeaponBlow keep the damage of the move itself, even in a weapon fight.
    if (weaponFight && current >= FightMoveId::FirstWeaponBlow) {
        damage = CWeaponData::Get(weapon).damage;
        if (current == FightMoveId::ThirdWeaponBlow && weapon != WeaponType::ScrewDriver) {
            damage *= 5;
        }
    }
    // A weapon damage of 60 on the third swing makes 300 and is held to 255 here.
    damage = std::clamp(damage, 0, 255);
    const CPlayerPed* player = attacker.AsPlayer();
    if (player != nullptr && player->damageBoost) {
        // The boost replaces the damage worked out above rather than adding to it, weapon blows
        // included.
        damage = kSuperPunchDamage;
    }
    float scaled = static_cast<float>(damage);
    // The stats factor weakens or strengthens only the unarmed blows of peds that are not players.
    // A damage of 16 with a factor of 0.7 gives 11.2, which becomes 11.
    if (player == nullptr && !weaponFight && attacker.pedStats != nullptr) {
        scaled = AsDamageByte(scaled * attacker.pedStats->fightDamageFactor);
    }
    return scaled;
}

void Bleed(const CPed& attacker, const CPed& victim, const CVector& point, const CVector& direction,
           FightHitLevel level, bool weaponFight) {
    if (!victim.IsOnScreen()) {
        return;
    }
    const FightMoveId move = attacker.fight.move;
    // The order of FightMoveId counts here: moves up to Roundhouse draw no spurts even with a
    // knife in hand, and fall through to the plain blood below.
    if (CWeaponData::Get(attacker.CurrentWeapon().type).animGroup == AnimGroupId::Knife &&
        move > FightMoveId::Roundhouse) {
        CVector velocity = direction.Normalised() * 0.05f;
        // The spray follows the swing: up and to the attacker's right for the second blow, up and
        // to the left for the first, and straight along the hit for the others.
        if (move == FightMoveId::SecondWeaponBlow) {
            velocity += attacker.matrix.up * 0.1f + attacker.matrix.right * 0.05f;
        } else if (move == FightMoveId::FirstWeaponBlow) {
            velocity += attacker.matrix.up * 0.05f - attacker.matrix.right * 0.05f;
        }
        for (int i = 0; i < (attacker.IsPlayer() ? 4 : 2); ++i) {
            CParticlePool::AddParticle(eParticleType::BloodSpurt, point, velocity);
        }
        if (Random_Below(4) == 0) {
            CParticlePool::AddParticle(eParticleType::BloodMist, point, {});
        }
    } else if (weaponFight || level == FightHitLevel::High) {
        for (int i = 0; i < 4; ++i) {
            CParticlePool::AddParticle(eParticleType::Blood, point, direction.Normalised() * 0.1f);
        }
    }
}

// Called after the damage is applied, so the health compared is what the blow has left. Brass
// knuckles knock down for anyone who holds them; weapon types above them do so only for the
// player.
bool KnocksDown(const CPed& attacker, const CPed& victim, float damage) {
    const WeaponType weapon = attacker.CurrentWeapon().type;
    const bool fallsEasily = victim.pedStats != nullptr && victim.pedStats->flags.Test(PedStatFlag::FallsFromBlows);
    return (damage > kKnockDownDamage && victim.health < kKnockDownHealth) ||
           (weapon > WeaponType::BrassKnuckle && attacker.IsPlayer()) || weapon == WeaponType::BrassKnuckle ||
           fallsEasily;
}

void Push(const CPed& attacker, CPed& victim, float damage, bool weaponFight) {
    CVector away = victim.GetPosition() - attacker.GetPosition();
    away.z = 0.0f;
    away = away.Normalised();
    // Height is cleared before normalising and then set to 1, so the victim is lifted as strongly
    // as it is pushed back, whatever the height between the two peds.
    away.z = 1.0f;
    float force = damage;
    if (weaponFight) {
        // The caps are reached early: a weapon blow at a damage of 50, a ground kick just under 7,
        // a blow at a dying ped at 7. With a damage of 11, a punch at a standing ped ends as 0.6 *
        // 11 = 6.6 and a ground kick as 0.6 * 4 = 2.4.
        force = std::min(0.02f * damage, 1.0f);
    } else if (attacker.fight.move == FightMoveId::GroundKick) {
        force = std::min(0.6f * damage, 4.0f);
    } else if (victim.state == ePedState::Dying && damage < 20.0f) {
        force = std::min(2.0f * damage, 14.0f);
    }
    victim.AddMoveForceClamped(away * (0.6f * force));
}

void ReportAssault(CPed& attacker, CPed& victim) {
    const WeaponType weapon = attacker.CurrentWeapon().type;
    // The weapon in hand decides this, not the move, so a kick by a ped holding a knife is also
    // reported as a stabbing.
    const bool cut = weapon == WeaponType::Knife || weapon == WeaponType::Machete || weapon == WeaponType::Katana ||
                     weapon == WeaponType::Chainsaw;
    const GameEventKind kind = cut ? (victim.IsCop() ? GameEventKind::CopStabbed : GameEventKind::PedStabbed)
                                   : (victim.IsCop() ? GameEventKind::CopAssaulted : GameEventKind::PedAssaulted);
    CGameEventList::AddEntityEvent(kind, EventEntityKind::Ped, &victim, &attacker, kAssaultEventMs);
}

} // namespace

void CPed::FightHitTest(const CVector& point, bool weaponFight) {
    // A move may be tested more than once while it plays. Once it has landed on a ped, later tests
    // do nothing, so it cannot hurt the same victim over and over.
    if (fight.hitState == FightHitState::Landed) {
        return;
    }
    const CFightMove& move = GetFightMove(fight.move);
    const float radius = weaponFight ? CWeaponData::Get(CurrentWeapon().type).radius : move.hitRadius;
    if (IsPlayer() && weaponFight) {
        CGlassShards::HitGlassObjectsNearPoint(point, radius);
    }
    TestNearbyPeds(*this, point, radius, weaponFight);
    // FightHitPed may have set Landed during the ped test, and that must not be overwritten; only
    // an untested move becomes Tested.
    if (fight.hitState == FightHitState::Untested) {
        fight.hitState = FightHitState::Tested;
    }
    fight.hitPoint = point;
    // Runs whether or not a ped was hit, and does not itself mark the move as landed.
    StrikeCar(*this, point, radius);
}

void CPed::FightHitPed(CPed* victim, const CVector& point, const CVector& direction, HitPart part) {
    // A player who is getting up takes nothing from the blow, and the move is not marked as
    // landed, so it can still be tested again.
    if (victim->IsPlayer() && victim->state == ePedState::GettingUp) {
        return;
    }
    const bool weaponFight = fight::IsWeaponFight(*this);
    const CFightMove& move = GetFightMove(fight.move);
    float damage = BlowDamage(*this, move, weaponFight);
    const HitQuadrant side = victim->GetHitQuadrant((GetPosition() - victim->GetPosition()).XY());
    const bool studs = CurrentWeapon().type == WeaponType::BrassKnuckle;
    if (studs) {
        // Held to a byte again after the factor: 16 becomes 24, and 255 stays 255.
        damage = AsDamageByte(damage * 1.5f);
    }
    victim->RespondToAttacker(this);
    victim->ReactToHit(this, side, move.hitLevel);
    // The sound is picked from the victim's current fight move, so playing it ahead of ReactToHit
    // would use the move held before this blow.
    PlayFightBlowSound(victim);
    fight.hitState = FightHitState::Landed;
    // The rest of the move plays on more slowly after a hit. The animation may already be gone, in
    // which case only the slowing is skipped.
    if (CAnimAssoc* anim = fight::FindMoveAnim(*this, fight.move)) {
        anim->speed = kLandedMoveSpeed;
    }
    if (!victim->IsDyingOrDead()) {
        const WeaponType kind = weaponFight ? CurrentWeapon().type : WeaponType::Unarmed;
        // Fist blows take three times their damage from the victim, so 11 costs 33, while the
        // knock-down and push below use the untripled value.
        victim->ApplyWeaponDamage(this, kind, part, side, weaponFight ? damage : 3.0f * damage);
    }
    Bleed(*this, *victim, point, direction, move.hitLevel, weaponFight);
    // The state is read anew because the damage may have just killed the victim or knocked it
    // down; in either case no second fall is started.
    const bool standing = victim->state != ePedState::KnockedDown && !victim->IsDyingOrDead();
    if (!weaponFight && standing && victim->health > 0.0f && (KnocksDown(*this, *victim, damage) || studs)) {
        // A side that is None or above has no direction to fall by and is treated as a blow from
        // the front.
        victim->SetKnockedDown(0, KnockDownAnim(side < HitQuadrant::None ? side : HitQuadrant::Front));
    }
    // A living ped standing on the ground is not pushed; a dying one, or one already off the
    // ground, is.
    if (victim->state == ePedState::Dying || !victim->pedFlags.Test(PedFlag::OnGround)) {
        Push(*this, *victim, damage, weaponFight);
    }
    ReportAssault(*this, *victim);
}

void CPed::PlayFightBlowSound(CPed* victim) {
    const WeaponType weapon = CurrentWeapon().type;
    const AnimGroupId group = CWeaponData::Get(weapon).animGroup;
    // The weapon type sits above the low eight bits, so type 5 gives 5 * 256 + 3 = 1283.
    const float value = static_cast<float>(static_cast<int>(weapon) * 256 + 3);
    if ((group == AnimGroupId::Screwdriver || group == AnimGroupId::Knife) &&
        fight.move >= FightMoveId::FirstWeaponBlow) {
        eSoundEvent event = eSoundEvent::WeaponBlowSecond;
        if (IsPlayer() && fight.move == FightMoveId::GroundKick) {
            event = eSoundEvent::HeavyKick;
        } else if (fight.move == FightMoveId::ThirdWeaponBlow) {
            event = eSoundEvent::WeaponBlow;
        }
        CSoundFrontEnd::AddEntityEvent(audioHandle, event, value);
    } else if (fight.move >= FightMoveId::Stance && fight.move <= FightMoveId::GroundKick) {
        const bool down = victim->state == ePedState::KnockedDown || victim->state == ePedState::EvasiveDive ||
                          victim->IsDyingOrDead();
        const int reaction = static_cast<int>(victim->fight.move) - static_cast<int>(FightMoveId::HitFromFront);
        const bool reacting = reaction >= 0 && reaction < 6;
        // A hit reaction takes precedence over lying down. A victim two moves past HitFromFront
        // uses column 2, one who is down without a reaction uses column 4, and any other uses
        // column 0.
        const size_t column = reacting ? static_cast<size_t>(reaction) : (down ? kDownColumn : 0);
        const eSoundEvent event = kBlowSounds[static_cast<size_t>(fight.move) - 1][column];
        if (event != eSoundEvent::None) {
            CSoundFrontEnd::AddEntityEvent(audioHandle, event, value);
        }
    }
    // FightHitPed calls this before it applies the damage, so the health seen here is from before
    // the blow, and even a killing blow can bring the threat.
    if (IsPlayer() && victim->health > 0.0f && victim->speech.commentsAllowed) {
        RequestSpeech(SpeechPhrase::Threaten);
    }
}
