// The harm that reaches a pedestrian: scaling, armour, the death animation, lost limbs, and the booking of kills.

#include <algorithm>
#include <cmath>

#include "base/FrameTimer.h"
#include "base/Random.h"
#include "effects/particles/ParticlePool.h"
#include "frontend/Stats.h"
#include "gameplay/Rampage.h"
#include "peds/Ped.h"
#include "peds/PedStats.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "traffic/DrivingAI.h"
#include "vehicles/Vehicle.h"
#include "vehicles/bike/Bike.h"

namespace {

/// The player takes this share of any harm.
constexpr float kPlayerDamageShare = 0.26400003f;
/// The marker left on a ped that a blade or club has hit, in frames.
constexpr uint8_t kMeleeHitMarker = 200;
/// What the player's record gains for a kill he made himself: violence count, and chase value.
constexpr int32_t kKillViolence = 10;
constexpr float kKillChase = 5.0f;
/// A fall while rolling out of a car never brings the health lower than this.
constexpr float kRollOutHealthFloor = 5.0f;
/// A ped still higher than this above its origin counts as lifting its head.
constexpr float kHeadDownHeight = -0.3f;
// How long the driving AI holds its wait action once the driver has been hit fatally.
constexpr uint32_t kAiPauseAfterDriverDeathMs = 2000;

// What one hit does, as decided by its kind. Brace lists fill it by position, as in {anim, blend,
// speed, forcedKill}, so the field order must not change. The defaults describe a plain fall to
// the front with no special effect.
struct DeathAnim {
    AnimId anim = AnimId::KoShotFront;
    float blend = 4.0f;
    float speed = 0.0f;
    // Skips the test for remaining health; set where the head has come off, since such a ped can't
    // be left alive.
    bool forcedKill = false;
    bool immune = false;     ///< The ped takes nothing from this kind.
    bool skipArmour = false; ///< Drowning and falls go straight to the health.
    bool headShot = false;
};

/// The kinds that the bullet rules cover; the second pistol is not among them.
bool IsGun(WeaponType type) {
    // The ranges rest on the order of the weapon enumeration, so a type inserted between Shotgun
    // and LaserScope becomes a gun here.
    return type == WeaponType::Colt45 || (type >= WeaponType::Shotgun && type <= WeaponType::LaserScope) ||
           type == WeaponType::M60 || type == WeaponType::Minigun || type == WeaponType::DriveBy;
}

bool IsHeavyRifle(WeaponType type) {
    // These skip the dice in GunRules, so their hits on ordinary peds always take the body-part
    // rules. The minigun isn't included.
    return (type >= WeaponType::M4 && type <= WeaponType::LaserScope) || type == WeaponType::M60;
}

AnimId ByDirection(HitQuadrant direction) {
    // None, or anything beyond it, has no matching fall and gets the front one.
    return direction < HitQuadrant::None ? KnockDownAnim(direction) : AnimId::KoShotFront;
}

/// The knock-down fall that is playing, if any.
CAnimAssoc* FindFallAnim(const CPed& ped) {
    // Needs the fall animations to be declared in one unbroken run from KoShotFront to KoSpinLeft.
    // The first match is returned, even if several are blending.
    for (int anim = static_cast<int>(AnimId::KoShotFront); anim <= static_cast<int>(AnimId::KoSpinLeft); ++anim) {
        if (CAnimAssoc* fall = ped.FindAnim(static_cast<AnimId>(anim))) {
            return fall;
        }
    }
    return nullptr;
}

AnimId FloorAnim(const CPed& ped) {
    // The pose comes from the animations now on the ped, so a ped on its face isn't given the
    // twitch meant for one on its back.
    const bool faceDown = FindAssocByFlags(ped.GetElementGroup(), {AssocFlag::FaceDown}) != nullptr;
    return faceDown ? AnimId::FloorHitFaceDown : AnimId::FloorHit;
}

/// A ped lying on the floor twitches where it lies.
DeathAnim FloorRules(const CPed& ped) {
    DeathAnim death;
    const CAnimAssoc* fall = FindFallAnim(ped);
    if (fall != nullptr && fall->IsPlaying()) {
        // A fall still blending in is left to finish, which None stands for; one that is no longer
        // blending in is replaced by the front fall.
        death.anim = fall->blendDelta > 0.0f ? AnimId::None : AnimId::KoShotFront;
    } else if (fall != nullptr) {
        // The fall has ended but still holds the ped down, so it can twitch. With no fall at all,
        // the defaults stay.
        death = {FloorAnim(ped), 8.0f, 0.5f};
    }
    return death;
}

/// One random number, one bit for each part, taken in the order of the bits.
void RemoveRandomLimbs(CPed& ped) {
    constexpr std::array<std::pair<uint32_t, PedBodyPart>, 5> kLimbBits = {{{1, PedBodyPart::LeftUpperArm},
                                                                            {2, PedBodyPart::RightThigh},
                                                                            {4, PedBodyPart::Head},
                                                                            {8, PedBodyPart::RightUpperArm},
                                                                            {16, PedBodyPart::LeftThigh}}};
    // A draw ending in binary 00101 takes the left upper arm and the head; one ending in 00000
    // takes nothing.
    const auto drawn = static_cast<uint32_t>(Random_Next());
    for (const auto& [bit, part] : kLimbBits) {
        if ((drawn & bit) != 0) {
            ped.RemoveBodyPart(part);
        }
    }
}

DeathAnim MeleeRules(CPed& victim, CEntity* attacker, WeaponType type, HitQuadrant direction) {
    DeathAnim death;
    if (victim.flags.Test(EntityFlag::MeleeProof)) {
        death.immune = true;
        return death;
    }
    // Stays null for a missing attacker or one that isn't a ped. A player victim arrives here
    // without an attacker too, because PlayerShrugsOff clears it, so the special blows below can't
    // apply to him.
    const CPed* striker = attacker != nullptr ? attacker->AsPed() : nullptr;
    const bool byPlayer = striker != nullptr && striker->IsPlayer();
    const FightMoveId move = striker != nullptr ? striker->fight.move : FightMoveId::None;
    // Just the first two blows can behead, with a chance of one in four unless the player's
    // beheadsWithBlade is set.
    if (type == WeaponType::Katana && byPlayer &&
        (move == FightMoveId::FirstWeaponBlow || move == FightMoveId::SecondWeaponBlow) &&
        (Random_Below(4) == 0 || striker->AsPlayer()->beheadsWithBlade)) {
        victim.RemoveBodyPart(PedBodyPart::Head);
        // The fourth value forces the kill: the head is already gone, so remaining health or
        // armour must not save the ped.
        return {AnimId::KoShotFace, 4.0f, 0.0f, true};
    }
    if (type <= WeaponType::BrassKnuckle) {
        // Bare hands and knuckles use the floor rules unchanged; the weapons after them also look
        // at the head below.
        return victim.state == ePedState::KnockedDown ? FloorRules(victim) : DeathAnim{ByDirection(direction)};
    }
    if (victim.state == ePedState::KnockedDown) {
        death = FloorRules(victim);
        if (victim.IsHeadAbove(kHeadDownHeight)) {
            // A ped whose head is still up isn't flat yet, so the floor twitch would not fit its
            // pose.
            death.anim = AnimId::None;
        }
        return death;
    }
    if (byPlayer && move == FightMoveId::SecondWeaponBlow) {
        // The player's second and third weapon blows have fixed targets, face and stomach, so the
        // direction is ignored for them.
        return {AnimId::KoShotFace};
    }
    if (byPlayer && move == FightMoveId::ThirdWeaponBlow) {
        return {AnimId::KoShotStomach};
    }
    return {ByDirection(direction)};
}

DeathAnim ExplosionRules(CPed& victim, HitQuadrant direction, float damage) {
    DeathAnim death;
    if (victim.flags.Test(EntityFlag::ExplosionProof)) {
        death.immune = true;
        return death;
    }
    // Limbs come off only when the blast is sure to kill, since armour and health together are
    // what it must get through. Health 60 and armour 20 against 85 gives 80 < 86, so they do;
    // against 70 they don't. The damage must already be scaled and the armour unspent.
    if (!victim.IsPlayer() && !victim.inVehicle && victim.health + victim.armour < damage + 1.0f) {
        RemoveRandomLimbs(victim);
        // The flag is set by RemoveBodyPart if the draw included the head and the ped has that
        // bone.
        death.forcedKill = victim.pedFlags.Test(PedFlag::HeadRemoved);
    }
    death.anim = ByDirection(direction);
    return death;
}

DeathAnim GunRules(CPed& victim, WeaponType type, HitPart part, HitQuadrant direction) {
    DeathAnim death;
    if (victim.flags.Test(EntityFlag::BulletProof)) {
        death.immune = true;
        return death;
    }
    // Players and peds marked NoSpecialHits never lose a limb to a bullet and never get the forced
    // kill.
    bool normal = victim.IsPlayer() || victim.pedFlags.Test(PedFlag::NoSpecialHits);
    // Only the plain shotgun has the scatter rules; the other two count as any other gun here.
    const bool shotgun = type == WeaponType::Shotgun;
    if (!normal && !IsHeavyRifle(type)) {
        // The body-part rules get one hit in eight from the plain shotgun and one in sixteen from
        // the other guns that aren't heavy rifles.
        normal = shotgun ? Random_Below(8) != 0 : Random_Below(16) != 0;
    }
    if (normal) {
        // The shotgun throws the ped according to the side it was hit from; other guns give the
        // front fall from any side.
        death.anim = shotgun && direction < HitQuadrant::None ? KnockDownAnim(direction) : AnimId::KoShotFront;
        return death;
    }
    // Read by position, not searched: the row is the part's distance from LeftArm, so the rows
    // must follow the order of HitPart.
    constexpr std::array<std::pair<HitPart, PedBodyPart>, 4> kLimbs = {{{HitPart::LeftArm, PedBodyPart::LeftUpperArm},
                                                                        {HitPart::RightArm, PedBodyPart::RightUpperArm},
                                                                        {HitPart::LeftLeg, PedBodyPart::LeftThigh},
                                                                        {HitPart::RightLeg, PedBodyPart::RightThigh}}};
    switch (part) {
    case HitPart::Torso:
        death.anim = AnimId::KoShotStomach;
        break;
    case HitPart::LeftArm:
    case HitPart::RightArm:
    case HitPart::LeftLeg:
    case HitPart::RightLeg:
        // Adds the same distance to the animation, so the four limb falls must be declared in that
        // order as well. RightArm is one step on: the second fall and the second row.
        death.anim = AnimId::KoShotLeftArm + (static_cast<int>(part) - static_cast<int>(HitPart::LeftArm));
        // Losing an arm or leg doesn't force the kill; the ped can live on if its health lasts.
        victim.RemoveBodyPart(kLimbs[static_cast<size_t>(part) - static_cast<size_t>(HitPart::LeftArm)].second);
        break;
    case HitPart::Head:
        death = {AnimId::KoShotFace, 4.0f, 0.0f, true};
        // Set after the assignment above, which replaces the whole record and would reset it.
        death.headShot = true;
        victim.RemoveBodyPart(PedBodyPart::Head);
        break;
    default:
        break;
    }
    return death;
}

DeathAnim VehicleRules(const CPed& victim, CEntity* attacker, WeaponType type, HitPart part, HitQuadrant direction) {
    DeathAnim death;
    if (victim.flags.Test(EntityFlag::CollisionProof)) {
        death.immune = true;
        return death;
    }
    if (direction >= HitQuadrant::None) {
        // Without a direction there is no side to throw the ped to, so the plain front fall stays.
        return death;
    }
    // One draw serves both cases, which keeps them from being true together.
    const auto r = static_cast<uint32_t>(Random_Next());
    const int k = static_cast<int>(part);
    // Part 2 gives case A half the time and part 3 gives case B half the time. Part 1 splits by
    // the two low bits: 01 is A, 10 is B, and 00 or 11 is neither, which leaves the straight skid.
    const bool caseA = (k == 2 && (r & 2) != 0) || (k == 1 && (r & 3) == 1);
    const bool caseB = (k == 1 && (r & 3) == 2) || (k == 3 && (r & 2) != 0);
    const bool diving = victim.state == ePedState::EvasiveDive;
    switch (direction) {
    case HitQuadrant::Left:
        // A diving ped is already stretched out and tumbles on; one on its feet spins away from
        // the side that was hit.
        death.anim = diving ? AnimId::KoTumbleLeft : AnimId::KoSpinRight;
        break;
    case HitQuadrant::Right:
        death.anim = diving ? AnimId::KoTumbleRight : AnimId::KoSpinLeft;
        break;
    case HitQuadrant::Back:
        death.anim = caseA ? AnimId::KoTumbleLeft : caseB ? AnimId::KoTumbleRight : AnimId::KoSkidBack;
        break;
    default:
        death.anim = caseA ? AnimId::KoSpinRight : caseB ? AnimId::KoSpinLeft : AnimId::KoSkidFront;
        break;
    }
    if (attacker != nullptr && k != 0) {
        // An attacker that isn't a physical object counts as standing still.
        const float speed = attacker->AsPhysical() != nullptr ? attacker->AsPhysical()->moveSpeed.Length() : 0.0f;
        if (type == WeaponType::HitByVehicle) {
            // A faster vehicle blends the fall in more quickly: speed 0.5 gives 8, standing still
            // gives 4.
            death.blend = 8.0f * speed + 4.0f;
        } else {
            // Being run over also speeds up the animation, capped at 2, which is reached at a
            // speed of just 0.0625.
            death.speed = std::min(16.0f * speed + 1.0f, 2.0f);
            death.blend = 12.0f * speed + 4.0f;
        }
    }
    return death;
}

DeathAnim ChooseKindAnim(CPed& victim, CEntity* attacker, WeaponType type, HitPart part, HitQuadrant direction,
                         float damage) {
    // Everything from Unarmed to Chainsaw counts as a blow, so the order of the enumeration
    // matters here too.
    if (type >= WeaponType::Unarmed && type <= WeaponType::Chainsaw) {
        return MeleeRules(victim, attacker, type, direction);
    }
    if (type == WeaponType::Grenade || type == WeaponType::RocketLauncher || type == WeaponType::Explosion) {
        // The player takes a blast without the limb rules; his immunity is still checked.
        if (victim.IsPlayer()) {
            DeathAnim death{ByDirection(direction)};
            death.immune = victim.flags.Test(EntityFlag::ExplosionProof);
            return death;
        }
        return ExplosionRules(victim, direction, damage);
    }
    if (type == WeaponType::Molotov) {
        DeathAnim death{ByDirection(direction)};
        // A petrol bomb is stopped by the explosion proofing, whereas the flame thrower below asks
        // for the fire proofing.
        death.immune = victim.flags.Test(EntityFlag::ExplosionProof);
        return death;
    }
    if (IsGun(type)) {
        return GunRules(victim, type, part, direction);
    }
    DeathAnim death;
    switch (type) {
    case WeaponType::FlameThrower:
        death.immune = victim.flags.Test(EntityFlag::FireProof);
        break;
    case WeaponType::HitByVehicle:
    case WeaponType::RunOver:
        return VehicleRules(victim, attacker, type, part, direction);
    case WeaponType::Drowning:
        death.anim = AnimId::Drown;
        death.skipArmour = true;
        break;
    case WeaponType::Fall:
        death.immune = victim.flags.Test(EntityFlag::CollisionProof);
        death.anim = ByDirection(direction);
        death.skipArmour = true;
        break;
    default:
        // Any other kind keeps the defaults: no immunity, armour counts, and a fall to the front.
        break;
    }
    return death;
}

/// The kind decides immunity and lost limbs in every state; a ped on the floor only changes the animation.
DeathAnim ChooseDeathAnim(CPed& victim, CEntity* attacker, WeaponType type, HitPart part, HitQuadrant direction,
                          float damage) {
    // Can remove limbs at once, so it must run once per hit, and only after MayBeHarmed has let
    // the hit through.
    DeathAnim death = ChooseKindAnim(victim, attacker, type, part, direction, damage);
    if (death.immune) {
        return death;
    }
    // The blows have floor rules of their own for a ped that is down.
    const bool down = victim.state == ePedState::KnockedDown && type > WeaponType::Chainsaw;
    // Once the head is up, a rising ped counts as standing and keeps the fall chosen for the kind.
    const bool risingFromFloor = victim.state == ePedState::GettingUp && !victim.IsHeadAbove(kHeadDownHeight);
    if (down || risingFromFloor) {
        // Only a ped still knocked down waits for its fall to end; one getting up is already on the floor.
        const DeathAnim floor = down ? FloorRules(victim) : DeathAnim{FloorAnim(victim), 8.0f, 0.5f};
        // Copied field by field, because forcedKill, skipArmour and headShot from the kind must
        // survive.
        death.anim = floor.anim;
        death.blend = floor.blend;
        death.speed = floor.speed;
    }
    return death;
}

bool IsPlayerOrHisVehicle(const CEntity* entity) {
    // The null test matters: otherwise a hit without an attacker would match a null player vehicle
    // and be credited to him.
    return entity != nullptr && (entity == GetCurrentPlayerPed() || entity == GetCurrentPlayerVehicle());
}

/// Whether the ped can be harmed at all by this attacker and kind.
bool MayBeHarmed(const CPed& victim, const CEntity* attacker, WeaponType type) {
    // Keeps a second hit in the same moment from starting the death again and booking the kill
    // twice.
    if (victim.IsDyingOrDead()) {
        return false;
    }
    // Drowning needs the ped in the water: the water step marks one afloat, and a sinking vehicle marks whoever sits in
    // it, before either hands out the damage.
    const bool drowning = type == WeaponType::Drowning;
    if (drowning && !victim.flags.Test(EntityFlag::Floating)) {
        return false;
    }
    bool collidable = victim.flags.Test(EntityFlag::Collidable);
    if (victim.inVehicle) {
        // A seated ped may have its collision turned off and can still be hit.
        collidable = collidable || drowning || victim.state == ePedState::InVehicle;
    } else {
        collidable = collidable || drowning;
    }
    if (!collidable) {
        return false;
    }
    // Explosions and drowning get through the player-only protection, whoever caused them.
    return !victim.flags.Test(EntityFlag::OnlyDamagedByPlayer) || IsPlayerOrHisVehicle(attacker) ||
           type == WeaponType::Explosion || type == WeaponType::Drowning;
}

/// The player's own protections; also makes him angrier.
bool PlayerShrugsOff(CPlayerPed& player, CEntity*& attacker, WeaponType type) {
    const CPed* striker = attacker != nullptr ? attacker->AsPed() : nullptr;
    if (!player.playerControl || (striker != nullptr && static_cast<int>(striker->pedType) == -1)) {
        return true;
    }
    if ((type == WeaponType::Molotov || type == WeaponType::FlameThrower) && GetCurrentPlayerInfo().fireProof) {
        return true;
    }
    player.IncreaseAggression(false);
    // The pointer is passed by reference, so the rest of the hit runs without an attacker: no
    // striker in the blow rules, none stored as last damager, and a death booked as caused by
    // others.
    attacker = nullptr;
    return false;
}

void NoteLastHurt(const CPed& victim, uint32_t& time) {
    if (victim.IsPlayer()) {
        time = CFrameTimer::gameTime;
    }
}

void SpendArmour(CPed& victim, float& damage) {
    if (victim.armour <= 0.0f) {
        return;
    }
    NoteLastHurt(victim, GetCurrentPlayerInfo().lastArmourLossTime);
    // Armour 50 against 30 leaves 20 and no damage; armour 30 against 50 leaves none and passes 20
    // on. Equal amounts use up both.
    if (victim.armour > damage) {
        victim.armour -= damage;
        damage = 0.0f;
    } else {
        damage -= victim.armour;
        victim.armour = 0.0f;
    }
}

// Called from two places, on foot by BookKill and in a moving vehicle by DieInVehicle, and the
// onFoot argument keeps them from both counting one kill.
void AddKillPoints() {
    CPlayerInfo& player = GetCurrentPlayerInfo();
    CStats::AddTo(player.violenceCount, kKillViolence);
    player.chaseValue += kKillChase;
}

void BookKill(CPed& victim, CEntity* attacker, WeaponType type, bool headShot, bool onFoot) {
    if (IsPlayerOrHisVehicle(attacker)) {
        // The rampage books the kill statistics too.
        CRampage::RegisterPedKill(victim, type, headShot);
        // Names the player even if his vehicle did the killing, replacing the entity stored when
        // the hit landed.
        victim.injuries.lastDamager = GetCurrentPlayerPed();
        if (onFoot) {
            AddKillPoints();
        }
    } else {
        CRampage::RegisterKillByOthers(victim);
    }
}

/// The driver of a computer car hands it to the physics, so that it coasts on.
void LetCarCoast(CPed& victim, CVehicle& car) {
    // Applies only to a car that is still on the simple, computer-driven status; other vehicles
    // keep the status they have.
    if (car.IsDriver(&victim) && car.GetHandlingClass() == eHandlingClass::Car && car.status == EntityStatus::Simple) {
        car.status = EntityStatus::Physics;
        CDrivingAI::ResetTimers(car);
        CDrivingAI::StartTempAction(car.drivingAI, eTempAction::Wait, kAiPauseAfterDriverDeathMs);
    }
}

void RouseOtherOccupants(const CPed& victim, CVehicle& vehicle, CEntity* attacker) {
    vehicle.ForEachOccupant([&](CPed& occupant) {
        // The victim is left out because its own reaction is settled by the code that handles its
        // death.
        if (&occupant != &victim) {
            occupant.RespondToAttacker(attacker);
        }
    });
}

/// Returns whether it died.
bool DieInVehicle(CPed& victim, CVehicle& vehicle, CEntity* attacker, WeaponType type, HitQuadrant direction,
                  const DeathAnim& death) {
    if (vehicle.IsBike()) {
        victim.health = 0.0f;
        // A rider isn't given the chosen death animation; the bike throws him off, with his health
        // already at zero.
        vehicle.AsBike()->ThrowOffRider(type, direction, &victim, true);
        RouseOtherOccupants(victim, vehicle, attacker);
        BookKill(victim, attacker, type, death.headShot, false);
        return true;
    }
    LetCarCoast(victim, vehicle);
    if (vehicle.IsAtRest()) {
        // It climbs out to die and is kept alive until it is out. Its death outside books nothing, so the kill counts
        // now, and only for the first hit that sends it out.
        const bool alreadyLeaving = victim.objective.current == ePedObjective::FallOutOfVehicle;
        victim.SetObjectiveWithTarget(ePedObjective::FallOutOfVehicle, &vehicle);
        RouseOtherOccupants(victim, vehicle, attacker);
        if (!alreadyLeaving) {
            BookKill(victim, attacker, type, death.headShot, false);
        }
        // With 1 left, any further hit fails the survival test and comes back here, where the
        // objective already set prevents a second booking.
        victim.health = 1.0f;
        return false;
    }
    victim.health = 0.0f;
    if (vehicle.IsDriver(&victim)) {
        victim.SetRadioStationForDriver();
        // Replaces the physics status that LetCarCoast may have set just before; the timed wait it
        // started isn't touched.
        vehicle.status = EntityStatus::Abandoned;
    }
    victim.StartDying(death.anim, death.blend, death.speed);
    // Points go to the player only for his own hit, not for one by his vehicle. BookKill gets
    // false for onFoot below and so adds none.
    if (attacker == GetCurrentPlayerPed() && !victim.IsPlayer()) {
        AddKillPoints();
    }
    RouseOtherOccupants(victim, vehicle, attacker);
    BookKill(victim, attacker, type, death.headShot, false);
    return true;
}

void DrownInVehicle(CPed& victim, CVehicle& vehicle) {
    victim.health = 0.0f;
    // His death is counted once, by the player record, when he lies dead.
    if (victim.IsPlayer()) {
        vehicle.status = EntityStatus::Wrecked;
    }
    // No animation is started, the other occupants aren't roused, and no kill is booked for a
    // drowning in a vehicle.
    victim.StartDying(AnimId::None, 4.0f, 0.0f);
}

bool Die(CPed& victim, CEntity* attacker, WeaponType type, HitQuadrant direction, const DeathAnim& death) {
    CVehicle* vehicle = victim.inVehicle ? victim.vehicle.Get() : nullptr;
    const bool drowning = type == WeaponType::Drowning;
    if (vehicle != nullptr && drowning) {
        DrownInVehicle(victim, *vehicle);
        return true;
    }
    if (victim.inVehicle) {
        // A bike throws its rider off even if he is marked StaysInSeat; the mark counts only in
        // other vehicles.
        if (vehicle != nullptr && (vehicle->IsBike() || !victim.pedFlags.Test(PedFlag::StaysInSeat))) {
            return DieInVehicle(victim, *vehicle, attacker, type, direction, death);
        }
        // A ped that must keep its seat, or whose vehicle pointer is empty, can't die here. It is
        // held at 1 and reported as alive.
        victim.health = 1.0f;
        return false;
    }
    victim.health = 0.0f;
    victim.StartDying(death.anim, death.blend, death.speed);
    // The kill is booked once the death has begun, and being on foot it can also earn the player
    // his points.
    BookKill(victim, attacker, type, death.headShot, true);
    if (drowning) {
        // A drowned ped has stopped falling.
        victim.pedFlags.Clear(PedFlag::Falling);
    }
    return true;
}

} // namespace

// Returns true only if the ped died from this hit. The steps depend on their order: scaling comes
// before the kind's rules, and those come before the armour is spent, because the blast rule
// compares the scaled damage with health and armour together.
bool CPed::ApplyWeaponDamage(CEntity* attacker, WeaponType type, HitPart part, HitQuadrant direction, float damage) {
    // Uses the raw damage and runs before every protection, so the player's violence count rises
    // even if the hit then does nothing. It also has to see the attacker before PlayerShrugsOff
    // can clear it.
    if (attacker == GetCurrentPlayerPed() && attacker != this && damage > 3.0f) {
        CStats::AddTo(GetCurrentPlayerInfo().violenceCount, 1);
    }
    // Besides its answer, this call clears the attacker for everything after it.
    if (IsPlayer() && PlayerShrugsOff(*AsPlayer(), attacker, type)) {
        return false;
    }
    if (!MayBeHarmed(*this, attacker, type)) {
        return false;
    }

    // A hit of 50 costs the player 13.2; a ped with factor 1.5 takes 75 from it. A ped without a
    // stats record takes the damage as it is.
    damage *= IsPlayer() ? kPlayerDamageShare : (pedStats != nullptr ? pedStats->damageFactor : 1.0f);
    if (!IsPlayer() && (type == WeaponType::ScrewDriver || type == WeaponType::Knife ||
                        (type >= WeaponType::Cleaver && type <= WeaponType::Chainsaw))) {
        // Set before the immunity check, so a melee-proof ped is marked too.
        injuries.bloodDrops = kMeleeHitMarker;
    }
    const DeathAnim death = ChooseDeathAnim(*this, attacker, type, part, direction, damage);
    if (death.immune) {
        // An immune ped loses no armour, and its last weapon and damager stay as they were.
        return false;
    }
    if (!death.skipArmour) {
        SpendArmour(*this, damage);
    }
    // If the armour took it all, the hit isn't recorded as the last one and the player's
    // health-loss time doesn't move.
    if (damage > 0.0f) {
        injuries.lastWeapon = type;
        injuries.lastDamager = attacker;
        NoteLastHurt(*this, GetCurrentPlayerInfo().lastHealthLossTime);
    }
    if (type == WeaponType::Fall && FindAnim(AnimId::CarRollOutLeft) != nullptr && health >= 1.0f &&
        health - damage < kRollOutHealthFloor) {
        // Health 30 with a fall of 40 ends at 5. Health 3 stays at 3, because the floor never
        // raises it.
        health = std::min(health, kRollOutHealthFloor);
        return false;
    }
    // What is left must be more than 1: health 50 survives 48.5 but not 49. A forced kill skips
    // the test.
    if (!death.forcedKill && health - damage > 1.0f) {
        health -= damage;
        return false;
    }
    return Die(*this, attacker, type, direction, death);
}

ePedState CPed::GetStateOfEntity(const CEntity* entity) {
    const CPed* ped = entity != nullptr ? entity->AsPed() : nullptr;
    // A null entity, or one that isn't a ped, gives None, so callers needn't check first.
    return ped != nullptr ? ped->state : ePedState::None;
}

void CPed::RemoveBodyPart(PedBodyPart part) {
    // Without the bone the call does nothing at all; for the head this also means that the
    // HeadRemoved flag stays clear and a blast doesn't force the kill.
    CAnimFrameNode* bone = Bone(part);
    if (bone == nullptr) {
        return;
    }
    // Only the blood depends on being seen; the loss itself is recorded on or off screen.
    if (IsOnScreen()) {
        const CVector at = GetBonePosition(part);
        CParticlePool::AddParticle(eParticleType::BloodMist, at, {});
        for (int i = 0; i < 16; ++i) {
            CParticlePool::AddParticle(eParticleType::BloodDrop, at, {0.0f, 0.0f, 0.03f});
        }
    }
    if (part == PedBodyPart::Head) {
        pedFlags.Set(PedFlag::HeadRemoved);
    }
    // Holds a single part, so when a blast removes several, the last one taken is the one
    // remembered.
    injuries.removedPart = part;
}
