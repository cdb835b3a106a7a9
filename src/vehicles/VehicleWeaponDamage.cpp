/*
 * Applies weapon hits to a vehicle and decides how the people inside respond. A hit passes through
 * a fixed chain: whether the vehicle can be hurt at all, the player's statistics, proofing, a
 * possible puncture, and only then the health. A hit that leaves some health makes computer-driven
 * traffic flee, bail out or fight back, and may set a car's engine alight. One that uses up the
 * health blows the vehicle up at once, or after a delay if the weapon was an explosion. The steps
 * share the vehicle's health, status and driving AI, so changing their order changes the outcome.
 */
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "frontend/Stats.h"
#include "gameplay/Fires.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/automobile/Automobile.h"

#include <algorithm>
#include <optional>

namespace {

constexpr float kNoticedDamage = 10.0f;
constexpr float kPatchedUpHealth = 300.0f;
constexpr uint16_t kLastSkittishSeed = 34'999; ///< Drivers up to this seed race off when hit.
constexpr uint32_t kBailOutGapMs = 200;

bool IsPlayerOrHisVehicle(const CEntity* entity) {
    // Without the null test, a hit with no attacker would count as the player's whenever either
    // getter returns null.
    return entity != nullptr && (entity == GetCurrentPlayerPed() || entity == GetCurrentPlayerVehicle());
}

bool IsComputerDrivenTraffic(const CVehicle& vehicle) {
    return vehicle.creationType == eVehicleCreationType::Random &&
           IsAnyOf(vehicle.status, EntityStatus::Simple, EntityStatus::Physics);
}

/// The flag that makes an entity proof against a weapon, if there is one.
std::optional<EntityFlag> ProofAgainst(WeaponType weapon) {
    using enum WeaponType;
    // This range and the one for bullets rely on the order of `WeaponType`: a weapon inserted
    // between the two ends joins the group.
    if (weapon >= Unarmed && weapon <= Chainsaw) {
        return EntityFlag::MeleeProof;
    }
    if (IsAnyOf(weapon, Grenade, Molotov, Rocket, Explosion)) {
        return EntityFlag::ExplosionProof;
    }
    if ((weapon >= Colt45 && weapon <= LaserScope) || IsAnyOf(weapon, M60, Minigun, HeliCannon, DriveBy)) {
        return EntityFlag::BulletProof;
    }
    if (weapon == FlameThrower) {
        return EntityFlag::FireProof;
    }
    return weapon == HitByVehicle ? std::optional(EntityFlag::CollisionProof) : std::nullopt;
}

bool IsProofAgainst(const CVehicle& vehicle, WeaponType weapon) {
    const std::optional<EntityFlag> proof = ProofAgainst(weapon);
    if (!proof) {
        return false;
    }
    // The player always gets his few seconds to leave a burning vehicle.
    const bool spared = vehicle.status == EntityStatus::Player && vehicle.health < CVehicle::kBurningHealth &&
                        IsAnyOf(*proof, EntityFlag::ExplosionProof, EntityFlag::BulletProof);
    // Melee, fire and collisions are not covered by the sparing, so they can still wear down the
    // player's burning vehicle unless its own flags stop them.
    return spared || vehicle.flags.Test(*proof);
}

void CountPlayerDamage() {
    CPlayerInfo& player = GetCurrentPlayerInfo();
    player.violenceCount += 2;
    player.chaseValue += 1.0f;
    gStats.propertyDamage += static_cast<float>(5 + Random_Below(20));
}

/// Out of 256, or of 128 for the player.
int PunctureChance(WeaponType weapon, bool byPlayer) {
    // The smaller range doubles the player's odds for the same number: 64 is one in four for other
    // peds and one in two for him.
    switch (weapon) {
        using enum WeaponType;
    case Colt45:
        return 10;
    case Python:
        return 64;
    case Shotgun:
    case StubbyShotgun:
    case M60:
    case HeliCannon:
        return 25;
    case Tec9:
    case Uzi:
    case SilencedIngram:
    case Mp5:
    case DriveBy:
        return 15;
    case M4:
    case Ruger:
        return byPlayer ? 0 : 15;
    default:
        return 0;
    }
}

// Picks the quarter of the vehicle that the point lies in, seen from above, rather than measuring
// distances. A bike reports the left-hand ids for its front and rear wheels.
VehiclePiece::Id NearestWheel(const CVehicle& vehicle, const CVector& point) {
    const CVector offset = point - vehicle.GetPosition();
    const bool onRight = !vehicle.IsBike() && DotProduct2D(offset, vehicle.GetRight()) > 0.0f;
    if (DotProduct2D(offset, vehicle.GetForward()) > 0.0f) {
        return onRight ? VehiclePiece::WheelFrontRight : VehiclePiece::WheelFrontLeft;
    }
    return onRight ? VehiclePiece::WheelRearRight : VehiclePiece::WheelRearLeft;
}

void MaybePuncture(CVehicle& vehicle, const CEntity* attacker, WeaponType weapon, const CVector& hitPoint) {
    // Only a ped can puncture a tyre; a hit credited to a vehicle, even the player's, stops here.
    if (attacker == nullptr || !attacker->IsPed() || vehicle.AsWheeled() == nullptr) {
        return;
    }
    const bool byPlayer = attacker == GetCurrentPlayerPed();
    const int chance = PunctureChance(weapon, byPlayer);
    if (chance != 0 && !vehicle.stateFlags.Test(VehicleStateFlag::TyresProof) &&
        Random_Below(byPlayer ? 128 : 256) < chance) {
        vehicle.BurstTyre(NearestWheel(vehicle, hitPoint), false);
    }
}

// Moves a cruising driver to full physics and near top speed. The speed must fit in an `int8_t`: a
// top speed of 2.2 gives 132, which is held to 127.
void MaybeRaceOff(CVehicle& vehicle) {
    if (IsComputerDrivenTraffic(vehicle) && vehicle.driver && vehicle.drivingAI.mission == eDrivingMission::Cruise &&
        vehicle.randomSeed <= kLastSkittishSeed) {
        CDrivingAI::ResetTimers(vehicle);
        vehicle.drivingAI.style = eDrivingStyle::Avoiding;
        vehicle.drivingAI.cruiseSpeed = SaturatingCast<int8_t>(vehicle.handling->gearBox.topSpeed * 60.0f);
        vehicle.status = EntityStatus::Physics;
    }
}

/// Gives the order to the driver at once and to the passengers one after the other; the script's people keep theirs.
template <class Order>
void Abandon(CVehicle& vehicle, ePedObjective objective, Order order) {
    // The new status also takes the vehicle out of `IsComputerDrivenTraffic`, so while it lasts
    // further hits do not give these orders again.
    vehicle.status = EntityStatus::Abandoned;
    if (vehicle.driver && vehicle.driver->IsNotMissionPed()) {
        order(*vehicle.driver);
    }
    uint32_t leaveTime = CFrameTimer::gameTime;
    for (CPed* ped : vehicle.Seats()) {
        // Someone who already has the objective keeps his timing and takes no place in the queue.
        // The first passenger ordered waits 200 ms, the next 400 ms.
        if (ped != nullptr && ped->IsNotMissionPed() && ped->objective.current != objective) {
            order(*ped);
            leaveTime += kBailOutGapMs;
            ped->objective.delayEnd = leaveTime;
        }
    }
}

void Panic(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    // The test for Reckless keeps the speed from growing by half again with every hit while that
    // style lasts. A cruise speed of 80 becomes 120, and 100 stops at 127.
    if (vehicle.driver && vehicle.driver->objective.current != ePedObjective::LeaveVehicle &&
        ai.style != eDrivingStyle::Reckless) {
        ai.cruiseSpeed = SaturatingCast<int8_t>(ai.cruiseSpeed * 1.5f);
        ai.style = eDrivingStyle::Reckless;
    }
}

} // namespace

void CVehicle::TakeWeaponDamage(CEntity* attacker, WeaponType weapon, const CVector& hitPoint, float damage) {
    if (!vehicleFlags.Test(VehicleFlag::CanBeDamaged)) {
        return;
    }
    const bool byPlayer = IsPlayerOrHisVehicle(attacker);
    // A vehicle with the player's status takes this branch, so the test for `OnlyDamagedByPlayer`
    // does not apply to it.
    if (status == EntityStatus::Player) {
        damage *= gStats.GetPercentageProgress() >= 100.0f ? 0.5f : 1.0f;
    } else if (flags.Test(EntityFlag::OnlyDamagedByPlayer) && !byPlayer) {
        return;
    }
    // Counted before the proofing is tested, so hits that do no harm still add to the player's
    // record. The damage is already halved where that applies: 18 becomes 9 and goes unnoticed.
    if (damage > kNoticedDamage && byPlayer) {
        CountPlayerDamage();
    }
    if (IsProofAgainst(*this, weapon)) {
        return;
    }
    // Comes before the health test so that a vehicle with no health left can still lose a tyre.
    MaybePuncture(*this, attacker, weapon, hitPoint);
    if (health <= 0.0f) {
        return;
    }
    MaybeRaceOff(*this);
    lastDamageWeapon = weapon;
    lastDamager = attacker;

    // Damage equal to the remaining health destroys the vehicle.
    if (health > damage) {
        // Taken before the subtraction, so that only the hit that crosses the threshold lights the
        // engine and names the culprit. Later hits on a burning car leave both alone.
        const bool wasSound = health >= kBurningHealth;
        health -= damage;
        ReactToDamage(attacker);
        if (CAutomobile* car = AsCar(); car != nullptr && wasSound && health < kBurningHealth) {
            car->damageState.SetEngineStatus(EngineStatus::Burning);
            car->fireCulprit = attacker;
        }
        return;
    }
    // Zero health makes later hits return early, so they cannot restart the bomb timer or change
    // who is blamed while it runs.
    health = 0.0f;
    if (weapon == WeaponType::Explosion) {
        // The delay turns one blast in a row of cars into a chain of them.
        bombTimer = static_cast<uint16_t>(1000 + Random_Below(2048));
        bombCulprit = attacker;
    } else {
        BlowUp(attacker);
    }
}

// The order of the branches matters. Hitting a police vehicle raises the wanted level and nothing
// more, gang members fight back, and only the remaining cases choose between driving off and
// getting out.
void CVehicle::ReactToDamage(CEntity* attacker) {
    if (!IsComputerDrivenTraffic(*this) || IsBoat()) {
        return;
    }
    using namespace FixedModel;
    CPlayerPed* player = GetCurrentPlayerPed();
    const bool byPlayer = player != nullptr && attacker == player;
    // Only the player's own ped counts here. Damage credited to his vehicle falls through to the
    // last two branches.
    if (byPlayer && (vehicleFlags.Test(VehicleFlag::Pursuer) ||
                     IsAnyOf(modelIndex, PoliceCar, TacticalVan, PoliceBoat, PoliceHeli))) {
        player->RaiseWantedLevel(1);
    } else if (byPlayer && driver && driver->IsNotMissionPed() && driver->IsGangType()) {
        Abandon(*this, ePedObjective::AttackPedOnFoot,
                [player](CPed& ped) { ped.SetObjectiveWithTarget(ePedObjective::AttackPedOnFoot, player); });
    } else if (drivingAI.style == eDrivingStyle::Reckless ||
               (drivingAI.mission == eDrivingMission::Cruise && Random_Below(2) == 0)) {
        // A cruising driver has an even chance of this. One on another mission gets out, unless he
        // is already driving recklessly, in which case `Panic` changes nothing and he drives on.
        Panic(*this);
    } else {
        Abandon(*this, ePedObjective::LeaveVehicle, [this](CPed& ped) {
            ped.pedFlags.Set(PedFlag::FleeAfterLeaving);
            ped.SetObjectiveWithTarget(ePedObjective::LeaveVehicle, this);
            ped.RequestSpeech(SpeechPhrase::Scream);
        });
    }
}

void CVehicle::ExtinguishAndPatchUp() {
    // Raises low health but never lowers it: 120 becomes 300, while 700 stays.
    health = std::max(health, kPatchedUpHealth);
    if (fire != nullptr) {
        fire->PutOut();
    }
    if (CAutomobile* car = AsCar(); car != nullptr && car->damageState.GetEngineStatus() >= EngineStatus::Burning) {
        car->damageState.SetEngineStatus(EngineStatus::PatchedUp);
        // Without this reset a later engine fire would start with the time already burnt and blow
        // up early.
        car->engineFireTimer = 0.0f;
    }
}
