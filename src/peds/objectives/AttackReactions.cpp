// How a pedestrian answers an attacker or a nearby shot: fighting back, fleeing, ducking, hands up, cowering; and
// how gangs learn who their enemies are.

#include <cmath>
#include <limits>

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "gameplay/pickups/PickupSystem.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/Ped.h"
#include "peds/PedStats.h"
#include "peds/PedTypeTable.h"
#include "peds/player/PlayerPed.h"
#include "streaming/ModelIndices.h"
#include "streaming/anim/AnimAssoc.h"
#include "traffic/DrivingAI.h"
#include "vehicles/HandlingData.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

using enum ePedObjective;

namespace {

// With kFightBackMs, this limits how long an attack objective lasts: followers rallied for a
// player get 30 seconds, a ped fighting for himself gets 20.
constexpr uint32_t kFollowerFightMs = 30000;
constexpr uint32_t kFightBackMs = 20000;
constexpr uint32_t kPlayerLookHoldMs = 700;
// A squared distance, so it compares directly with LengthSquared2D without a root: 225 means 15
// units.
constexpr float kShotNoticeRangeSquared = 225.0f;
constexpr uint32_t kScaredBaseMs = 3000;
constexpr int32_t kScaredSpreadMs = 3000;
constexpr int kMinWantedForShootingCop = 2;
constexpr float kDuckBlend = 4.0f;
constexpr float kDuckFade = -4.0f;
constexpr float kChaseRange = 30.0f;
// Caps the entities fetched, not the cars sent. Unsuitable cars among the six use up places, so
// fewer may give chase.
constexpr int kMaxChasers = 6;
constexpr int kNoChaseVehicleModel = 182;
constexpr float kRamSpeedFactor = 48.0f;
constexpr float kSpeedOffFactor = 60.0f;
constexpr float kCashDropRadius = 1.5f;
constexpr uint8_t kMoneyPickupType = 8;

bool IsGangOrService(ePedType type) {
    return IsGangPedType(type) || type == ePedType::Emergency || type == ePedType::Fireman;
}

// Whatever is not melee counts as a gun here, so the callers' choices between fleeing, fighting
// and seeking cover split on that alone.
bool HoldsGun(const CPed& ped) {
    return !ped.CurrentWeapon().IsMelee();
}

// Resolves a vehicle to its driver, so a ramming is blamed on whoever is at the wheel. The result
// is null for no attacker, an empty vehicle, or an entity that is neither ped nor vehicle.
CPed* AttackingPed(CEntity* attacker) {
    if (attacker == nullptr) {
        return nullptr;
    }
    if (CPed* ped = attacker->AsPed()) {
        return ped;
    }
    CVehicle* vehicle = attacker->AsVehicle();
    return vehicle != nullptr ? vehicle->driver.Get() : nullptr;
}

void RallyPlayersFollowers(CPed& player, CPed& attacker) {
    for (int i = 0; i < player.numNearbyPeds; ++i) {
        CPed* follower = player.nearbyPeds[static_cast<size_t>(i)];
        // Followers join in only when aggression is strictly above fear; at 50 against 50 they
        // stay out.
        if (follower == nullptr || follower->leader.Get() != &player ||
            follower->pedStats->fear >= follower->pedStats->aggression) {
            continue;
        }
        follower->SetObjectiveWithTarget(AttackPedOnFoot, &attacker);
        follower->StartObjectiveTimer(kFollowerFightMs);
    }
}

void RespondAsPlayer(CPed& player, CEntity* attacker) {
    CPed* culprit = AttackingPed(attacker);
    // A player who already has an attack objective does not rally his followers again, and they
    // are never set on a cop from here.
    if (culprit != nullptr && !IsAnyOf(player.objective.current, AttackPedOnFoot, AttackPedAnyMeans) &&
        !culprit->IsCop()) {
        RallyPlayersFollowers(player, *culprit);
    }
    if (culprit != nullptr || attacker != nullptr) {
        // With no ped to blame, as when a driverless vehicle hits him, the player looks at the
        // attacking entity itself.
        player.SetLookAtEntity(culprit != nullptr ? static_cast<CEntity*>(culprit) : attacker, true, true);
        player.HoldLook(kPlayerLookHoldMs);
    }
}

/// True when the ped is a seated occupant whose driver may speed away.
bool SpeedOffIfDriven(CPed& ped) {
    CVehicle* vehicle = ped.OccupiedVehicle();
    if (vehicle == nullptr || ped.state != ePedState::InVehicle) {
        return false;
    }
    const CPed* driver = vehicle->driver;
    const bool driverSits =
        driver != nullptr && driver->state == ePedState::InVehicle && driver->objective.current != FallOutOfVehicle;
    // The driver himself passes without the second test. A passenger needs a driver who is still
    // seated and not about to fall out, otherwise he is left to react on his own.
    if (!vehicle->IsDriver(&ped) && !driverSits) {
        return false;
    }
    // Only randomly created traffic that is simply cruising gets new orders; cars on another
    // mission keep theirs. The function still returns true for them, so the occupant does nothing
    // further.
    if (vehicle->creationType == eVehicleCreationType::Random &&
        IsAnyOf(vehicle->status, EntityStatus::Simple, EntityStatus::Physics) &&
        vehicle->drivingAI.mission == eDrivingMission::Cruise) {
        CDrivingAI::ResetTimers(*vehicle);
        vehicle->drivingAI.style = eDrivingStyle::Avoiding;
        // cruiseSpeed is an int8_t, which ends at 127. A topSpeed above about 2.11 times 60 would
        // exceed that, hence the saturating cast.
        vehicle->drivingAI.cruiseSpeed = SaturatingCast<int8_t>(vehicle->handling->gearBox.topSpeed * kSpeedOffFactor);
        vehicle->status = EntityStatus::Physics;
    }
    return true;
}

void FleeFrom(CPed& ped, CPed& attacker) {
    ped.SetObjectiveWithTarget(FleePedBriefly, &attacker);
    ped.SetGait(ePedGait::Run);
    if (attacker.CurrentWeapon().IsMelee()) {
        ped.RequestSpeech(SpeechPhrase::FleeAttacker);
    }
}

void FightBack(CPed& ped, CPed& attacker) {
    ped.SetObjectiveWithTarget(AttackPedOnFoot, &attacker);
    ped.StartObjectiveTimer(kFightBackMs);
}

// Works down a ladder where the first match wins: cover, ducking, breaking off a dance, fear,
// shared stats, being outgunned, and finally fighting back. Moving a rung changes who reaches the
// ones below; a timid dancer, for instance, fights because the dance is tested before fear.
void RespondAsBystander(CPed& ped, CPed& attacker) {
    // Cover is sought from guns only; a blow is answered as by anybody.
    if (ped.pedFlags.Test(PedFlag::SeeksCover) && HoldsGun(attacker)) {
        ped.attack.nextCoverSearch = CFrameTimer::gameTime;
        return;
    }
    if (ped.pedFlags.TestAny({PedFlag::StaysPut, PedFlag::CrouchesToShoot})) {
        ped.StartDucking();
        return;
    }
    if (ped.waitKind == ePedTimedWait::Dance) {
        ped.EndTimedWait();
        FightBack(ped, attacker);
        return;
    }
    // Flees when the attacker's aggression plus this ped's fear exceeds 100. Aggression 60 against
    // fear 50 gives 40 < 50, so he runs; aggression 30 gives 70 < 50, so he goes on to the later
    // tests.
    if (100 - attacker.pedStats->aggression < ped.pedStats->fear) {
        FleeFrom(ped, attacker);
        return;
    }
    // Compares the pointers, so peds sharing one stats record neither fight nor learn each other
    // as threats. Fear was tested earlier and can still make them run.
    if (attacker.pedStats == ped.pedStats) {
        return;
    }
    // Must come before FightBack, which asks for AttackPedOnFoot: LearnThreatFrom returns at once
    // for a ped with that objective.
    if (IsGangOrService(ped.pedType)) {
        ped.LearnThreatFrom(&attacker);
    }
    if (HoldsGun(attacker) && ped.CurrentWeapon().IsMelee()) {
        FleeFrom(ped, attacker);
        return;
    }
    FightBack(ped, attacker);
}

void ShowFear(CPed& ped, CPed& shooter, ePedTimedWait kind, SpeechPhrase phrase) {
    ped.StartTimedWait(kind, kScaredBaseMs + static_cast<uint32_t>(Random_Scaled(kScaredSpreadMs)));
    ped.RequestSpeech(phrase);
    ped.look.entity = &shooter;
    ped.SetGait(ePedGait::None);
}

void DropCash(CPed& ped) {
    const int total = 100 + Random_Scaled(200);
    // A total of 170 gives 170 / 40 + 1 = 5 pickups of 170 / 5 = 34 each, plus a small random
    // extra. The added one keeps the divisor below from being zero.
    const int pickups = total / 40 + 1;
    for (int i = 0; i < pickups; ++i) {
        const float angle = Random_Float() * kTwoPi;
        const CVector base = ped.GetPosition();
        CVector point{base.x + kCashDropRadius * std::cos(angle), base.y + kCashDropRadius * std::sin(angle), base.z};
        bool found = false;
        const float ground = CWorldGrid::GroundHeightBelow(point, &found);
        // A point with no ground beneath is skipped and its share is not passed on to the other
        // pickups.
        if (!found) {
            continue;
        }
        point.z = ground + 0.5f;
        CPickupSystem::GeneratePickup(point, CModelIndices::Get(ModelEntry::Money), kMoneyPickupType,
                                      static_cast<uint32_t>(total / pickups + Random_Scaled(8)), 0, false, nullptr);
    }
    // Cleared even if no pickup found ground, so a ped is not asked to pay again at the next shot.
    ped.pedFlags.Clear(PedFlag::DropsCashWhenThreatened);
}

// Mission peds take notice only if flagged to duck under threat. A ped already holding his hands
// up or cowering is left alone, so repeated shots do not restart his wait. At exactly 15 units a
// shot is still noticed.
bool IgnoresShot(const CPed& ped, const CPed& shooter) {
    if (ped.IsPlayer() || !ped.IsAliveAndActive() ||
        (!ped.IsNotMissionPed() && !ped.pedFlags.Test(PedFlag::DucksUnderThreat)) || ped.leader.Get() == &shooter ||
        IsAnyOf(ped.waitKind, ePedTimedWait::HandsUpAtGunpoint, ePedTimedWait::CowerAtGunpoint)) {
        return true;
    }
    return (ped.GetPosition() - shooter.GetPosition()).LengthSquared2D() > kShotNoticeRangeSquared;
}

bool IsBusyWithFight(const CPed& ped, const CPed& shooter) {
    if ((ped.state == ePedState::Attack && HoldsGun(ped)) || ped.state == ePedState::AimGun ||
        ped.objective.current == AttackPedOnFoot) {
        return true;
    }
    // A fleeing ped counts as busy unless the shooter is a player he is not yet running from; that
    // case lets ReactToShooter turn him towards the new danger.
    return ped.state == ePedState::FleeFromEntity && !(shooter.IsPlayer() && ped.flee.entity.Get() != &shooter);
}

void SendChasers(CPed& ped, const CPed& player) {
    CEntity* found[kMaxChasers] = {};
    const int count =
        CWorldGrid::CollectEntitiesNearPoint(player.GetPosition(), kChaseRange, {.vehicles = true}, found);
    for (int i = 0; i < count; ++i) {
        CVehicle* car = found[i]->AsVehicle();
        CPed* driver = car->driver;
        // The null test on the driver must precede the reads through it. Only lone drivers of the
        // ped's own type, randomly created and in non-mission cars, are recruited.
        if (car->creationType == eVehicleCreationType::Mission || !car->IsCar() || !car->HasDriverOnly() ||
            driver == nullptr || driver == &ped || driver->createdBy != ePedCreationType::Random ||
            driver->pedType != ped.pedType) {
            continue;
        }
        car->drivingAI.cruiseSpeed = SaturatingCast<int8_t>(car->handling->gearBox.topSpeed * kRamSpeedFactor);
        car->drivingAI.mission = eDrivingMission::RamPlayerByRoad;
        car->drivingAI.style = eDrivingStyle::Avoiding;
        car->drivingAI.tempAction = eTempAction::None;
        car->status = EntityStatus::Physics;
    }
}

// Fades just the first of the three that is found, in the order listed; the others are left as
// they are.
void FadeFirstDuckAnim(CPed& ped) {
    for (const AnimId anim : {AnimId::DuckDown, AnimId::DuckLow, AnimId::WeaponCrouch}) {
        if (CAnimAssoc* playing = ped.FindAnim(anim)) {
            playing->FadeOut(kDuckFade);
            return;
        }
    }
}

} // namespace

void CPed::RespondToAttacker(CEntity* attacker) {
    if (IsPlayer()) {
        RespondAsPlayer(*this, attacker);
        return;
    }
    // Comes before the checks on attacker and mission status, so a car can speed off even when the
    // attacker is null or is itself a vehicle.
    if (SpeedOffIfDriven(*this)) {
        return;
    }
    // Unlike AttackingPed, this does not look for a driver: a non-player struck by a vehicle gives
    // no personal answer here.
    CPed* culprit = attacker != nullptr ? attacker->AsPed() : nullptr;
    // InVehicle is accepted for the passenger whom SpeedOffIfDriven turned down because no driver
    // was seated.
    const bool canAnswer = IsAliveAndActive() || state == ePedState::InVehicle;
    const bool mayReact = IsNotMissionPed() || pedFlags.Test(PedFlag::ReactsToThreats);
    const CPed* boss = leader;
    if (culprit == nullptr || !canAnswer || !mayReact || (boss != nullptr && boss->IsPlayer()) || culprit == boss) {
        return;
    }
    RespondAsBystander(*this, *culprit);
}

void CPed::ReactToShooter(CPed* shooter) {
    if (shooter == nullptr || IgnoresShot(*this, *shooter)) {
        return;
    }
    // A player's follower ignores the shot. Any other follower leaves his leader first, even if a
    // later test then ends the reaction.
    if (const CPed* boss = leader) {
        if (boss->IsPlayer()) {
            return;
        }
        LeaveLeader();
    }
    const bool busyArmed =
        (state == ePedState::Attack && HoldsGun(*this)) || IsAnyOf(state, ePedState::FleeFromEntity, ePedState::AimGun);
    // Precedes the same-type test, so peds flagged to cower do so even when one of their own type
    // fires. Here any flight counts as busy, a wider rule than IsBusyWithFight applies.
    if (pedStats->flags.Test(PedStatFlag::Cowers) && !busyArmed) {
        ShowFear(*this, *shooter, ePedTimedWait::CowerAtGunpoint, SpeechPhrase::Cower);
        return;
    }
    if (shooter->pedType == pedType) {
        return;
    }
    if (IsGangOrService(pedType)) {
        LearnThreatFrom(shooter);
    }
    if (IsCop()) {
        if (shooter->IsPlayer()) {
            // The downcast relies on the IsPlayer test just made.
            static_cast<CPlayerPed*>(shooter)->wanted.RaiseLevelTo(kMinWantedForShootingCop);
            if (pedFlags.TestAny({PedFlag::StaysPut, PedFlag::CrouchesToShoot})) {
                StartDucking();
            }
        }
        // Ends the reaction for every cop, whoever fired, so none goes on to raise his hands or
        // drop cash.
        return;
    }
    if (IsBusyWithFight(*this, *shooter)) {
        return;
    }
    // Read before ShowFear, whose timed wait could alter the state. It is true here only for a ped
    // fleeing somebody else when a player fires, and his flight is then redirected to that player.
    const bool fleeing = state == ePedState::FleeFromEntity;
    ShowFear(*this, *shooter, ePedTimedWait::HandsUpAtGunpoint, SpeechPhrase::HandsUp);
    if (fleeing) {
        flee.entity = shooter;
    }
    if (shooter->IsPlayer() && pedFlags.Test(PedFlag::DropsCashWhenThreatened)) {
        DropCash(*this);
    }
}

// Records the culprit's type in this ped's threat mask and spreads it to living, randomly created
// neighbours of the same type, so one attack can turn a whole group. Only players and gang types
// are recorded.
void CPed::LearnThreatFrom(CEntity* attacker) {
    // The leader is spared only when he strikes himself; from behind a wheel his driving is learnt like anyone's.
    if (attacker == leader.Get() || IsAnyOf(objective.current, AttackPedOnFoot, AttackPedAnyMeans)) {
        return;
    }
    CPed* culprit = AttackingPed(attacker);
    if (culprit == nullptr) {
        return;
    }
    // A mission ped with this flag disregards players alone; a gang member's attack is still
    // learnt.
    if (!IsNotMissionPed() && pedFlags.Test(PedFlag::IgnoresPlayerAttacks) && culprit->IsPlayer()) {
        return;
    }
    if (culprit->IsPlayer() || culprit->IsGangType()) {
        const uint32_t bit = CPedTypeTable::Get(culprit->pedType).relationBit;
        threat.mask |= bit;
        for (int i = 0; i < numNearbyPeds; ++i) {
            CPed* other = nearbyPeds[static_cast<size_t>(i)];
            if (other != nullptr && other->health > 0.0f && other->createdBy == ePedCreationType::Random &&
                other->pedType == pedType) {
                other->threat.mask |= bit;
            }
        }
    }
    const CVehicle* playersCar = culprit->IsPlayer() ? culprit->OccupiedVehicle() : nullptr;
    // Chasers go out only when the player is opening a door or sits in a vehicle of another model
    // than the exempt one; a player on foot draws none.
    if (culprit->IsPlayer() && (culprit->state == ePedState::OpenDoor ||
                                (playersCar != nullptr && playersCar->modelIndex != kNoChaseVehicleModel))) {
        SendChasers(*this, *culprit);
    }
}

bool CPed::IsGangTypeThreat(const CPed* other) const {
    // The mask's bits count from the first gang; the types before it, and any beyond the mask's width, have none.
    if (other == nullptr) {
        return false;
    }
    const int bit = static_cast<int>(other->pedType) - static_cast<int>(ePedType::Gang1);
    // Shifting by a negative count or by the full width is undefined, so both ends are checked
    // first. A type two places after Gang1 reads bit 2.
    if (bit < 0 || bit >= std::numeric_limits<decltype(gangMask)>::digits) {
        return false;
    }
    return (gangMask >> bit & 1) != 0;
}

void CPed::StartDucking() {
    const CAnimAssoc* down = FindAnim(AnimId::DuckDown);
    if (down != nullptr && down->blendAmount >= 0.0f) {
        return;
    }
    if (CAnimAssoc* crouch = BlendAnim(AnimId::WeaponCrouch, kDuckBlend)) {
        // Keeps the crouch from fading out when its animation ends, since the ducking has no set
        // end.
        crouch->flags.Clear(AssocFlag::FadeOutAtEnd);
    }
    pedFlags.Set(PedFlag::Ducking);
    // UpdateCrouchAnim never treats this value as expired, so the ducking lasts until something
    // else ends it.
    duckEnd = kPedNoEndTime;
}

// With clearTimer false, duckEnd stays, and UpdateCrouchAnim still sees any time that was left on
// it.
void CPed::StopDucking(bool clearTimer) {
    FadeFirstDuckAnim(*this);
    pedFlags.Clear(PedFlag::Ducking);
    if (clearTimer) {
        duckEnd = 0;
    }
}

// While time remains, this only checks that the Ducking flag matches what is playing; once it has
// run out, it ends the ducking itself.
void CPed::UpdateCrouchAnim() {
    if (duckEnd == kPedNoEndTime || duckEnd > CFrameTimer::gameTime) {
        if (!pedFlags.Test(PedFlag::CrouchesToShoot) || !pedFlags.Test(PedFlag::Ducking)) {
            return;
        }
        const WeaponFlags weaponFlags = CWeaponData::Get(CurrentWeapon().type).flags;
        // Firing or reloading may replace the plain crouch, so those animations also count, but
        // only for weapons flagged as having them. With none playing, the flag is dropped while
        // duckEnd is kept.
        const bool crouched = FindAnim(AnimId::WeaponCrouch) != nullptr ||
                              (weaponFlags.Test(WeaponFlag::FiresCrouched) && FindAnim(AnimId::WeaponCrouchFire)) ||
                              (weaponFlags.Test(WeaponFlag::HasReloadAnim) && FindAnim(AnimId::WeaponCrouchReload));
        if (!crouched) {
            pedFlags.Clear(PedFlag::Ducking);
        }
        return;
    }
    FadeFirstDuckAnim(*this);
    pedFlags.Clear(PedFlag::Ducking);
}

void CPed::EmptyHook() {}
