// What collisions do to a car's health and to the people in it, and its end in an explosion.

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/particles/ParticlePool.h"
#include "frontend/Stats.h"
#include "frontend/menus/Options.h"
#include "gameplay/Fires.h"
#include "gameplay/Rampage.h"
#include "gameplay/weapons/ExplosionList.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/automobile/CarFrames.h"

#include <algorithm>
#include <cmath>

namespace {

// Acts as a gate and as an allowance: an impulse of exactly 25 does nothing, and above it only the
// excess costs health.
constexpr float kHarmlessImpulse = 25.0f;
constexpr float kHarmlessImpulseForToys = 1.0f;
constexpr float kBlowEffect = 0.333f; ///< Of a fist or a weapon, against a collision with the same impulse.
constexpr float kRoofDamage = 4.0f;   ///< For each time step upside down.

/// One collision, or one blow.
struct Impact {
    int piece = VehiclePiece::Body;
    float impulse = 0.0f;
    float effect = 1.0f; ///< Share of the impulse that counts for sparks and health.
};

/// The part of the body that a collision piece stands for.
struct PieceTarget {
    int piece;
    int part;
    int component;
};

// Pieces without a row, such as Body and the wheels, are not matched to any part, so DamagePiece
// leaves at once and such a hit costs health only.
constexpr PieceTarget kPieceTargets[] = {
    {VehiclePiece::Bonnet, CarPart::Bonnet, DamageComponent::Bonnet},
    {VehiclePiece::Boot, CarPart::Boot, DamageComponent::Boot},
    {VehiclePiece::FrontBumper, CarPart::FrontBumper, DamageComponent::FrontBumper},
    {VehiclePiece::RearBumper, CarPart::RearBumper, DamageComponent::RearBumper},
    {VehiclePiece::DoorFrontLeft, CarPart::DoorFrontLeft, DamageComponent::DoorFrontLeft},
    {VehiclePiece::DoorFrontRight, CarPart::DoorFrontRight, DamageComponent::DoorFrontRight},
    {VehiclePiece::DoorRearLeft, CarPart::DoorRearLeft, DamageComponent::DoorRearLeft},
    {VehiclePiece::DoorRearRight, CarPart::DoorRearRight, DamageComponent::DoorRearRight},
    {VehiclePiece::WingFrontLeft, CarPart::WingFrontLeft, DamageComponent::WingFrontLeft},
    {VehiclePiece::WingFrontRight, CarPart::WingFrontRight, DamageComponent::WingFrontRight},
    {VehiclePiece::WingRearLeft, CarPart::WingRearLeft, DamageComponent::WingRearLeft},
    {VehiclePiece::WingRearRight, CarPart::WingRearRight, DamageComponent::WingRearRight},
    {VehiclePiece::Windscreen, CarPart::Windscreen, DamageComponent::Windscreen},
};

// The null test keeps a missing entity from matching a missing vehicle when the player is on foot.
bool IsPlayerOrHisVehicle(const CEntity* entity) {
    return entity != nullptr && (entity == GetCurrentPlayerPed() || entity == GetCurrentPlayerVehicle());
}

// A true result also proves that the player has a vehicle, which ReactToImpact relies on when it
// reads that vehicle's speed.
bool WasHitByPlayersVehicle(const CAutomobile& car) {
    return car.damageEntity && car.damageEntity == GetCurrentPlayerVehicle();
}

void ShowComponentDamage(CAutomobile& car, const PieceTarget& target) {
    // Relies on the order of the component numbers: the bonnet, boot and doors come before
    // WingFrontLeft and give a negative result, the panels start at it. The same subtraction
    // yields the CarPanel index.
    const int panel = target.component - DamageComponent::WingFrontLeft;
    if (panel < 0) {
        car.SetDoorState(target.part, target.component - DamageComponent::Bonnet);
    } else if (panel == CarPanel::Windscreen) {
        car.SetPanelState(target.part, panel);
    } else if (car.ShowPanelStatus(target.part, panel,
                                   panel >= CarPanel::FrontBumper ? eFlyingPartKind::Bumper : eFlyingPartKind::Panel)) {
        car.vehicleFlags.Set(VehicleFlag::LooksDamaged);
    }
}

// Calls itself at most once more, from a bumper to the bonnet or boot behind it; neither of those
// leads any further.
void DamagePiece(CAutomobile& car, int piece, const Impact& impact) {
    const auto* target = std::ranges::find(kPieceTargets, piece, &PieceTarget::piece);
    if (target == std::end(kPieceTargets)) {
        return;
    }
    if (piece != VehiclePiece::Windscreen) {
        CVector point = car.GetPosition();
        car.GetComponentWorldPosition(target->part, point);
        car.AddCollisionEffects(point, impact.impulse * impact.effect);
    }
    // The test stands before ApplyComponentDamage, so the winged car's bonnet still throws sparks
    // but takes no damage.
    const bool spared = piece == VehiclePiece::Bonnet && car.modelIndex == FixedModel::WingedCar;
    // An impulse of 40 counts as 160 on an ordinary body and as 20 on a tough one.
    const float force = impact.impulse * (car.autoFlags.Test(AutoFlag::ToughBody) ? 0.5f : 4.0f);
    if (!spared && car.damageState.ApplyComponentDamage(target->component, force)) {
        ShowComponentDamage(car, *target);
    }

    // Once a bumper is gone, the blow goes on into what is behind it.
    const auto isGone = [&car](int panel) { return car.damageState.GetPanelStatus(panel) == ePanelStatus::Missing; };
    // Looked up after the damage above was applied, so a blow that itself leaves the bumper
    // missing already reaches the bonnet.
    if (piece == VehiclePiece::FrontBumper && isGone(CarPanel::FrontBumper) && car.HasComponent(CarPart::Bonnet)) {
        DamagePiece(car, VehiclePiece::Bonnet, impact);
    } else if (piece == VehiclePiece::RearBumper && isGone(CarPanel::RearBumper) && car.HasComponent(CarPart::Boot)) {
        DamagePiece(car, VehiclePiece::Boot, impact);
    }
}

/// What is left of the impulse once a pedestrian's own walking into the car is taken out.
float WithoutPedsPush(const CAutomobile& car, float impulse) {
    // Anything but a pedestrian with his feet on the ground leaves the impulse as it is.
    const CPed* ped = car.damageEntity ? car.damageEntity->AsPed() : nullptr;
    if (ped == nullptr || !ped->pedFlags.Test(PedFlag::OnGround)) {
        return impulse;
    }
    const float push = DotProduct(car.damageNormal, ped->GetForward()) * ped->rootMotion.y * ped->mass;
    // Only a negative push is taken off. With an impulse of 40, a facing product of -0.5, a root
    // motion of 0.2 and a mass of 70, the push is -7 and 33 remains. The outer limit keeps the
    // result from falling below zero.
    return std::max(impulse + std::min(push, 0.0f), 0.0f);
}

void ReactToImpact(const CAutomobile& car, float impulse) {
    if (car.vehicleFlags.Test(VehicleFlag::Pursuer) && car.status != EntityStatus::Abandoned &&
        WasHitByPlayersVehicle(car)) {
        const float playerSpeed = GetCurrentPlayerVehicle()->moveSpeed.Length();
        // The player is blamed only if he was at least as fast as the pursuer and really moving; a
        // pursuer that runs into a slower player does not raise the wanted level.
        if (car.moveSpeed.Length() <= playerSpeed && playerSpeed > 0.1f) {
            GetCurrentPlayerPed()->RaiseWantedLevel(1);
        }
    }
    if (car.status == EntityStatus::Player && impulse > 50.0f) {
        // Harder hits shake more strongly but for a shorter time. An impulse of 100 on a mass of
        // 1600 gives a strength of 150 and a length of 266; at the cap of 250 the length is 160.
        const auto strength = SaturatingCast<uint8_t>(std::min(impulse * 800.0f / car.mass + 100.0f, 250.0f));
        CPad::StartVibration(0, static_cast<int16_t>(strength != 0 ? 40000 / strength : 0), strength);
    }
}

/// Notes who rammed the car; false when this collision cannot hurt it.
bool AcceptImpact(CAutomobile& car) {
    CEntity* other = car.damageEntity;
    // Stands before the notes below, so a car that only the player may hurt does not even remember
    // other attackers.
    if (car.status != EntityStatus::Player && car.flags.Test(EntityFlag::OnlyDamagedByPlayer) &&
        !IsPlayerOrHisVehicle(other)) {
        return false;
    }
    // Noted before the collision-proof and landing tests, so a car that takes no harm still knows
    // who rammed it.
    if (other != nullptr && other->IsVehicle()) {
        car.lastDamageWeapon = WeaponType::HitByVehicle;
        car.lastDamager = other;
    }
    // Counts as a landing when the surface normal lies within about 53 degrees of the car's own up
    // direction, so coming down on the wheels costs nothing while hitting a wall does.
    const bool landing = other != nullptr && other->IsBuilding() && DotProduct(car.GetUp(), car.damageNormal) > 0.6f;
    return !car.flags.Test(EntityFlag::CollisionProof) && !landing;
}

// The driver of the damaged car speaks, and only if the other vehicle has a driver too. He says
// nothing when the player's car hits a vehicle made for a mission.
void CurseOtherDriver(const CAutomobile& car) {
    const CVehicle* other = car.damageEntity ? car.damageEntity->AsVehicle() : nullptr;
    if (!car.driver || other == nullptr || !other->driver ||
        (car.status == EntityStatus::Player && other->creationType == eVehicleCreationType::Mission)) {
        return;
    }
    const bool isCar = car.GetHandlingClass() == eHandlingClass::Car;
    car.driver->RequestSpeech(isCar ? SpeechPhrase::CrashCar : SpeechPhrase::CrashOtherVehicle);
}

// Armour comes first: it halves the player's share, and gives other cars a third of their usual
// 0.25 even when the player rams them. An unarmoured car rammed by the player's vehicle loses the
// most, two thirds.
float HealthShareOf(const CAutomobile& car) {
    const bool armoured = car.vehicleFlags.Test(VehicleFlag::Armoured);
    if (car.status == EntityStatus::Player) {
        return armoured ? 0.11428572f : 0.22857144f;
    }
    return armoured ? 0.083333336f : (WasHitByPlayersVehicle(car) ? 0.6666667f : 0.25f);
}

void LoseHealth(CAutomobile& car, float excessImpulse) {
    // With an excess of 75 and a multiplier of 1 the damage is 45. The player's unarmoured car
    // then loses about 10.3 health, and an unarmoured traffic car that he rams loses 30.
    float damage = 0.6f * excessImpulse * car.handling->collisionDamageMultiplier;
    if (car.modelIndex == FixedModel::CashVan && car.damageEntity && car.damageEntity->status == EntityStatus::Player) {
        damage *= 7.0f;
    } else if (IsToyHeliModel(car.modelIndex)) {
        damage *= 30.0f;
    }
    // A handling multiplier of zero ends here, before any speech or loss of health.
    if (damage <= 0.0f) {
        return;
    }
    if (damage > 5.0f) {
        CurseOtherDriver(car);
    }
    // A collision never finishes a car off; the fire does that.
    const bool wasAlive = car.health >= 1.0f;
    car.health -= damage * HealthShareOf(car);
    if (wasAlive && car.health <= 0.0f) {
        car.health = 1.0f;
    }
}

void DamageBody(CAutomobile& car, const Impact& impact, float threshold) {
    // A copy taken before the damage, so that the loop below can tell lights broken by this impact
    // from those already broken.
    const CVehicleDamageState before = car.damageState;
    // A car that lies on its roof and barely moves keeps its parts as they are. The limit is on
    // the squared speed, so it stands for a speed of about 0.32.
    if (car.GetUp().z > 0.0f || car.moveSpeed.LengthSquared() > 0.1f) {
        DamagePiece(car, impact.piece, impact);
    }
    LoseHealth(car, impact.effect * (impact.impulse - threshold));
    for (int light = 0; light < CarLight::Count; ++light) {
        if (car.damageState.GetLightStatus(light) == eLightStatus::Broken &&
            before.GetLightStatus(light) != eLightStatus::Broken) {
            CSoundFrontEnd::AddEntityEvent(car.audioHandle, eSoundEvent::LightBroken, static_cast<float>(light));
            // One sound is enough for an impact, even if it broke several lights.
            break;
        }
    }
}

void UpdateEngineStatus(CAutomobile& car) {
    if (car.health >= CVehicle::kBurningHealth) {
        // Only this model shows trouble before it burns: at 550 it steams, at 350 it smokes, as
        // long as the health is not below kBurningHealth.
        if (car.modelIndex == FixedModel::RearEngineCar && car.health < 600.0f) {
            car.damageState.SetEngineStatus(car.health < 400.0f ? EngineStatus::Smoking : EngineStatus::Steaming);
        }
    } else if (car.damageState.GetEngineStatus() < EngineStatus::Burning) {
        car.damageState.SetEngineStatus(EngineStatus::Burning);
        car.engineFireTimer = 0.0f;
        car.fireCulprit = car.damageEntity;
    }
}

// The driver is taken out before BlowUp, which kills whoever is still inside. EjectPed returns
// null for an empty seat, and then only the car is dealt with.
void GetFlattenedBy(CAutomobile& car, CVehicle& culprit) {
    if (CPed* victim = car.EjectPed(WeaponType::HitByVehicle, eVehicleDoorId::FrontLeft, car.driver)) {
        if (culprit.modelIndex == FixedModel::Train) {
            victim->RescueFromBelowMap();
        }
        victim->StartDying(AnimId::KoShotFront, 4.0f);
    }
    car.BlowUp(&culprit);
}

CVehicle* FindTouchedVehicle(const CAutomobile& car, int model, bool mustMove) {
    for (CEntity* entity : car.Touched()) {
        CVehicle* vehicle = entity != nullptr ? entity->AsVehicle() : nullptr;
        // The friction speed is added because it moves the vehicle too. The limit equals a speed
        // of about 0.003, so a standing train crushes nobody.
        if (vehicle != nullptr && vehicle->modelIndex == model &&
            (!mustMove || (vehicle->moveSpeed + vehicle->moveFriction).LengthSquared() > 1e-5f)) {
            return vehicle;
        }
    }
    return nullptr;
}

// A train flattens any car that it touches while moving. The airliner does so only to a car that
// the player drives, and it need not be moving.
void CheckTrainsAndAirliners(CAutomobile& car) {
    if (car.physicsFlags.Test(PhysicsFlag::NearTrain)) {
        if (CVehicle* train = FindTouchedVehicle(car, FixedModel::Train, true)) {
            GetFlattenedBy(car, *train);
        }
    }
    if (car.driver && car.driver->IsPlayer()) {
        if (CVehicle* airliner = FindTouchedVehicle(car, FixedModel::Airliner, false)) {
            GetFlattenedBy(car, *airliner);
        }
    }
}

void AddPaintFlake(const CVector& position, RgbaColour paint) {
    const CVector velocity{Random_Between(-0.25f, 0.25f), Random_Between(-0.25f, 0.25f), Random_Between(0.1f, 0.25f)};
    CParticlePool::AddParticleFull(eParticleType::Debris, position, velocity, paint,
                                   {.size = Random_Between(0.02f, 0.08f),
                                    .rotationSpeed = static_cast<int16_t>(Random_Scaled(80) - 40),
                                    .startFrame = static_cast<uint8_t>(Random_Scaled(4))});
}

// None of these calls is given a damage state, and BlowUp marks the whole damageState as wrecked
// before it comes here. Keep that order.
void ThrowOffParts(CAutomobile& car) {
    car.SetBumperState(CarPart::FrontBumper, CarPanel::FrontBumper);
    car.SetBumperState(CarPart::RearBumper, CarPanel::RearBumper);
    for (int door = 0; door < CarDoor::Count; ++door) {
        car.SetDoorState(kDoorParts[door], door);
    }
    // The flying wheel is made first and the one on the car hidden afterwards, so that one wheel
    // seems to come off instead of two being seen.
    car.SpawnFlyingPart(CarPart::WheelFrontLeft, eFlyingPartKind::Wheel);
    HideFirstElement(car.partFrames[CarPart::WheelFrontLeft]);
}

// Lets BurstTyre take either a wheel index or a collision piece. Other values pass through
// unchanged, and the range test in BurstTyre turns away those that are not wheels.
int WheelOfPiece(int wheelOrPiece) {
    switch (wheelOrPiece) {
    case VehiclePiece::WheelFrontLeft:
        return CarWheel::FrontLeft;
    case VehiclePiece::WheelFrontRight:
        return CarWheel::FrontRight;
    case VehiclePiece::WheelRearLeft:
        return CarWheel::RearLeft;
    case VehiclePiece::WheelRearRight:
        return CarWheel::RearRight;
    default:
        return wheelOrPiece;
    }
}

} // namespace

// Serves two callers' needs: a zero impulse means the collision recorded on the car, any other
// value is a blow, which counts for a third as much. It has to run without an impact too, since
// the roof damage, fire and train checks depend on it.
void CAutomobile::ApplyCollisionDamage(int piece, float impulse) {
    Impact impact = impulse == 0.0f ? Impact{damagePiece, damageImpulse} : Impact{piece, impulse, kBlowEffect};
    const bool playerDrives = status == EntityStatus::Player;
    // At full progress the player's car takes half the impulse, so a recorded 60 becomes 30 and
    // clears the threshold of 25 by only 5.
    if (playerDrives && gStats.GetPercentageProgress() >= 100.0f) {
        impact.impulse *= 0.5f;
    }
    if (!vehicleFlags.Test(VehicleFlag::CanBeDamaged) || gOptions.allCarsInvincible ||
        (playerDrives && gOptions.playerCarInvincible)) {
        return;
    }
    impact.impulse = WithoutPedsPush(*this, impact.impulse);

    if (GetUp().z < 0.0f && !playerDrives) {
        // Leaves the function altogether, so a car excused here gets no impact damage and no
        // engine or train check in this call either.
        if (autoFlags.Test(AutoFlag::UpsideDownProof) || physicsFlags.Test(PhysicsFlag::InWater)) {
            return;
        }
        if (!IsWrecked()) {
            // Scaled by the time step, so the loss does not depend on the frame rate. Unlike a
            // collision, this can bring the health down to zero.
            health = std::max(health - kRoofDamage * CFrameTimer::timeStep, 0.0f);
        }
    }

    const float threshold = IsToyHeliModel(modelIndex) ? kHarmlessImpulseForToys : kHarmlessImpulse;
    if (impact.impulse > threshold && !IsWrecked()) {
        ReactToImpact(*this, impact.impulse);
        // A refused impact also skips the engine and train checks below.
        if (!AcceptImpact(*this)) {
            return;
        }
        DamageBody(*this, impact, threshold);
    }
    // Done even when nothing was hit, because the health may have dropped for another reason, such
    // as lying on the roof.
    UpdateEngineStatus(*this);
    CheckTrainsAndAirliners(*this);
}

void CAutomobile::AddCollisionEffects(const CVector& position, float impulse) {
    if (!IsOnScreen()) {
        return;
    }
    // The counts grow with the force: 100 gives 9 sparks, 7 puffs of dust and 3 paint flakes. Dust
    // stops at 15 and flakes at 10.
    const int force = SaturatingCast<int>(impulse);
    for (int i = 0; i < (force / 20 + 4) % 32; ++i) {
        const CVector velocity{Random_Between(-0.1f, 0.1f), Random_Between(-0.1f, 0.1f), 0.006f};
        CParticlePool::AddParticle(eParticleType::ScrapeSpark, position, velocity);
    }
    for (int i = 0; i < std::min(force / 20 + 2, 15); ++i) {
        const CVector scatter{Random_Between(-1.2f, 1.2f), Random_Between(-1.2f, 1.2f), 0.0f};
        CParticlePool::AddParticle(eParticleType::CollisionDust, position + scatter, {}, {.size = 0.5f});
    }
    for (int i = 0; i < std::min(force / 50 + 1, 10); ++i) {
        AddPaintFlake(position, CVehicleModelInfo::GetColourBlock().colours[primaryColour]);
    }
}

void CAutomobile::BurstTyre(int wheelOrPiece, bool push) {
    const int wheel = WheelOfPiece(wheelOrPiece);
    // Only an intact tyre can burst, so a second hit on the same wheel neither counts in the
    // statistics nor sounds again.
    if (modelIndex == FixedModel::Tank || stateFlags.Test(VehicleStateFlag::TyresProof) || wheel < 0 ||
        wheel >= CarWheel::Count || damageState.GetWheelStatus(wheel) != eWheelStatus::Intact) {
        return;
    }
    damageState.SetWheelStatus(wheel, eWheelStatus::Burst);
    CStats::AddTo(gStats.tyresPopped, 1);
    CSoundFrontEnd::AddEntityEvent(audioHandle, eSoundEvent::TyreBurst);
    // Simple cars follow their lane through RunOnRails and never reach the wheel forces, so a
    // burst tyre would not be felt until the car has physics.
    if (status == EntityStatus::Simple) {
        status = EntityStatus::Physics;
        CDrivingAI::ResetTimers(*this);
    }
    if (push) {
        // Both pushes grow with the car's own mass, so a heavy car is jolted about as much as a
        // light one. The side is random.
        AddMoveForceClamped(GetRight() * (Random_Between(-0.03f, 0.03f) * mass));
        AddTurnForceAtPoint(GetRight() * (Random_Between(-0.03f, 0.03f) * turnMass), GetForward());
    }
}

void CAutomobile::BlowUp(CEntity* culprit) {
    // A car that is already wrecked stops here, so score, fire and explosion come once for each
    // car.
    if (!vehicleFlags.Test(VehicleFlag::CanBeDamaged) || IsWrecked()) {
        return;
    }
    if (IsPlayerOrHisVehicle(culprit)) {
        GetCurrentPlayerInfo().violenceCount += 20;
        GetCurrentPlayerInfo().chaseValue += 10.0f;
        // Adds at least 4000, plus a random part below 6000.
        gStats.propertyDamage += static_cast<float>(4000 + Random_Below(6000));
    }
    moveSpeed.z += 0.13f;
    // Set well before the fire and the explosion are added, so that whatever they set off finds
    // the car already wrecked.
    status = EntityStatus::Wrecked;
    flags.Set(EntityFlag::Scorched);
    timeBlownUp = CFrameTimer::gameTime;
    damageState.SetWrecked();
    const bool isToy = modelIndex == FixedModel::ToyCar;
    if (!isToy) {
        ThrowOffParts(*this);
    }

    health = 0.0f;
    // Defuses any bomb on board, so it cannot go off later in the wreck.
    bombTimer = 0;
    bombType = eBombType::None;
    gCamera.ShakeAt(0.7f, GetPosition());
    KillOccupants();

    vehicleFlags.Clear({VehicleFlag::EngineOn, VehicleFlag::LightsOn});
    sirenOn = false;
    SetRoofSignLight(false);
    EndEmergencyDuty();
    SetIsPursuer(false);

    CFires::IgniteEntity(this, culprit, 0.8f);
    CRampage::RegisterVehicleKill(*this);
    CExplosionList::Add(this, culprit, isToy ? eExplosionType::SpecialCarBlast : eExplosionType::CarBlast,
                        GetPosition());
}

// Returns the ped so that the caller can go on with him, or null for an empty seat. The reason
// decides how he comes out: flung with the car's speed, set down, or simply knocked over.
CPed* CAutomobile::EjectPed(WeaponType reason, eVehicleDoorId door, CPed* ped) {
    constexpr int32_t kKnockDownMs = 1000;
    if (ped == nullptr) {
        return nullptr;
    }
    ped->doorId = door;
    ped->LeaveRoute();
    ped->SetState(ePedState::Idle);
    ped->BlendAnim(AnimId::Idle, 100.0f, ped->animGroup);
    // Called by hand to finish getting out at once, without waiting for an animation to end.
    CPed::LeaveVehicleAnimDone(nullptr, ped);
    ped->SetGait(ePedGait::Walk);
    // He faces the way the car does, or the opposite way when it lies on its roof; all three
    // headings are then made equal so that he does not start by turning.
    ped->heading = WrapRadiansClamped(GetHeading() + (GetUp().z < 0.0f ? kPi : 0.0f));
    ped->targetHeading = ped->heading;
    ped->SetHeading(ped->heading);

    AnimId fall = AnimId::KoShotFront;
    if (IsAnyOf(reason, WeaponType::BaseballBat, WeaponType::HitByVehicle, WeaponType::Fall)) {
        ped->moveSpeed = moveSpeed;
        // Thrown to the car's right and half as strongly upwards, on top of the car's own speed.
        ped->AddMoveForceClamped(GetRight() * 8.0f + GetUp() * 4.0f);
        fall = AnimId::KoTumbleLeft;
    } else if (IsAnyOf(reason, WeaponType::Unarmed, WeaponType::None)) {
        ped->moveSpeed = moveSpeed;
        ped->lastCollider = this;
        if (reason == WeaponType::Unarmed) {
            // Someone dragged out by hand stays on his feet: he skips the knockdown and the
            // clearing of his vehicle below.
            return ped;
        }
        fall = AnimId::None;
    }
    ped->SetKnockedDown(kKnockDownMs, fall);
    ped->pedFlags.Clear(PedFlag::OnGround);
    ped->vehicle = nullptr;
    ped->avoid.point = {};
    return ped;
}
