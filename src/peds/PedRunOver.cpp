// Being hit by a vehicle.

#include <algorithm>
#include <cmath>

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "gameplay/GameEventList.h"
#include "peds/PedBehaviour.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/automobile/Automobile.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

namespace {

constexpr float kFatalImpulse = 12.0f;
constexpr float kKnockDownImpulse = 6.0f;
constexpr float kPlayerKnockDownImpulse = 10.0f;
/// For a vehicle that comes down on it.
constexpr float kCrushImpulse = 3.0f;
constexpr float kKnockDownDamage = 30.0f;
constexpr float kPlayerTrainDamage = 150.0f;
constexpr float kFatalDamage = 1000.0f;
// What the blow costs a vehicle of full mass.
constexpr float kSlowRecoil = -60.0f;
constexpr float kFastRecoil = -100.0f;
constexpr float kFullRecoilMass = 1400.0f;

struct Injury {
    WeaponType kind = WeaponType::HitByVehicle;
    HitPart part = HitPart::Torso;
    HitQuadrant direction = HitQuadrant::Front;
};

// With the damage normal pointing steeply down, an impulse above 3 is enough. Otherwise it takes
// more than 6, or more than 10 for the player.
bool IsKnockedDownBy(const CPed& ped, float impulse) {
    return (impulse > kCrushImpulse && ped.damageNormal.z < -0.8f) ||
           impulse > (ped.IsPlayer() ? kPlayerKnockDownImpulse : kKnockDownImpulse);
}

void KnockDown(CPed& ped, CVehicle& vehicle) {
    const HitQuadrant direction = ped.GetHitQuadrant(-vehicle.moveSpeed.XY());
    const bool playerUnderTrain = ped.IsPlayer() && vehicle.modelIndex == FixedModel::Train;
    ped.pedFlags.Clear(PedFlag::OnGround);
    ped.ApplyWeaponDamage(&vehicle, WeaponType::HitByVehicle, HitPart::None, direction,
                          playerUnderTrain ? kPlayerTrainDamage : kKnockDownDamage);
    ped.SetKnockedDown(1000, KnockDownAnim(direction));
    if (ped.IsLyingDown()) {
        ped.lastCollider = &vehicle;
    }
    ped.pedFlags.Clear(PedFlag::KnockedIntoAir);
    if (!ped.physicsFlags.Test(PhysicsFlag::Immovable)) {
        ped.moveSpeed = {vehicle.moveSpeed.XY() * 0.75f, 0.0f};
    }
}

void DragUnder(CPed& ped, const CVehicle& vehicle) {
    ped.moveSpeed = {vehicle.moveSpeed.XY() * 0.9f, 0.0f};
    CSoundFrontEnd::AddEntityEvent(vehicle.audioHandle, eSoundEvent::VehicleRanOverPed);
}

// Call it once the ped's new speed is set, since the bonnet takes that speed along.
void TearOffBonnet(const CPed& ped, CVehicle& vehicle) {
    if (CObject* bonnet = vehicle.IsCar() ? vehicle.AsCar()->TryLoseBonnet() : nullptr) {
        bonnet->moveSpeed = ped.moveSpeed + vehicle.GetUp() * 0.5f;
        bonnet->AddTurnForceAtPoint(vehicle.GetUp() * 10.0f, vehicle.GetForward());
    }
}

void ThrowOntoBonnet(CPed& ped, CVehicle& vehicle, HitQuadrant direction) {
    const CBox3D& box = vehicle.GetColModel().boundingBox;
    const float frontTop = vehicle.matrix.TransformPoint({0.0f, box.max.y, box.max.z}).z;
    // A ped below the front's top is lifted halfway to it, and thrown up by what is left.
    if (ped.GetPosition().z < frontTop) {
        ped.SetPosition(ped.GetPosition() + CVector(0.0f, 0.0f, (frontTop - ped.GetPosition().z) / 2.0f));
    }
    const float rise = std::max(frontTop - ped.GetPosition().z, 0.0f);
    // Strength runs from 1.5 to 2.01. At 1.5, with a vehicle speed of 0.5, a rise of 0.3 and a box
    // 1.5 high, speed is 0.15: the ped goes up at 0.15, or at 0.225 when hit from the side, and
    // along with the vehicle at 0.03.
    const float strength = 1.5f + 0.002f * static_cast<float>(Random_Below(256));
    const float speed = strength * vehicle.moveSpeed.Length() * rise / std::max(box.Size().z, 0.1f);
    const bool sideOn = direction == HitQuadrant::Left || direction == HitQuadrant::Right;
    ped.moveSpeed =
        vehicle.moveSpeed.Normalised() * (0.2f * speed) + CVector(0.0f, 0.0f, sideOn ? 1.5f * speed : speed);
    ped.pedFlags.Set(PedFlag::KnockedIntoAir);
    TearOffBonnet(ped, vehicle);
}

// Moves the ped and returns what Kill passes on with the damage. A train drags the ped under, a
// reversing vehicle leaves its speed alone, and one moving forwards clips it with the side, runs
// it over or throws it up.
Injury Strike(CPed& ped, CVehicle& vehicle) {
    Injury injury = {.direction = ped.GetHitQuadrant(-vehicle.moveSpeed.XY())};
    if (vehicle.modelIndex == FixedModel::Train) {
        DragUnder(ped, vehicle);
        return injury;
    }
    if (DotProduct(vehicle.moveSpeed, vehicle.GetForward()) < 0.0f) {
        return injury;
    }
    const CBox3D& box = vehicle.GetColModel().boundingBox;
    const CVector local = vehicle.matrix.InverseTransformPoint(ped.GetPosition());
    bool runOver = false;
    // Beyond 99% of the half width, the side has caught an arm. With box.max.y at 2.5 the ped also
    // goes under if it is less than 2.125 from the middle lengthwise; nearer the ends it is just
    // clipped.
    if (std::abs(local.x) > 0.99f * box.max.x) {
        injury.part = local.x > 0.0f ? HitPart::RightArm : HitPart::LeftArm;
        runOver = std::abs(local.y) < 0.85f * box.max.y;
    } else if (Random_Below(4) != 0 && local.z <= box.max.z) {
        // Caught by the front: the body takes the blow, as it does on the bonnet.
        runOver = true;
    } else {
        // Reached one time in four, and whenever the ped is above the top of the box.
        ThrowOntoBonnet(ped, vehicle, injury.direction);
        // Turned to the opposite quadrant, as 0 to 2 or 3 to 1, after ThrowOntoBonnet has used the
        // original.
        injury.direction = static_cast<HitQuadrant>((static_cast<int>(injury.direction) + 2) % 4);
    }
    if (runOver) {
        DragUnder(ped, vehicle);
        injury.kind = WeaponType::RunOver;
    }
    return injury;
}

void Kill(CPed& ped, CVehicle& vehicle) {
    if (&vehicle == GetCurrentPlayerVehicle()) {
        // Strength lies between 80 and 250 and so fits a byte. A mass of 1400 at speed 0.5 gives
        // about 151, and 40000 / 151 is about 264: the stronger the shake, the smaller that other
        // value.
        const float strength = std::min(vehicle.moveSpeed.Length() * 200000.0f / vehicle.mass + 80.0f, 250.0f);
        CPad::StartVibration(0, SaturatingCast<int16_t>(40000.0f / strength), SaturatingCast<uint8_t>(strength));
    }
    ped.pedFlags.Clear(PedFlag::OnGround);
    const Injury injury = Strike(ped, vehicle);
    if (vehicle.driver != nullptr) {
        CGameEventList::AddEntityEvent(ped.IsCop() ? GameEventKind::CopRunOver : GameEventKind::PedRunOver,
                                       EventEntityKind::Ped, &ped, vehicle.driver, 1000);
    }
    ped.ApplyWeaponDamage(&vehicle, injury.kind, injury.part, injury.direction, kFatalDamage);
}

} // namespace

// Sorts a collision into fatal, knocked down or ignored. The player does not take the fatal path,
// however hard the blow, and goes through KnockDown instead.
void CPed::KillPedWithCar(CVehicle* striker, float impulse) {
    if (state == ePedState::KnockedDown || state == ePedState::Dying) {
        // A ped already down takes no second blow here; the first striker stays on record unless a
        // vehicle with player status comes after it.
        if (lastCollider == nullptr || striker->status == EntityStatus::Player) {
            lastCollider = striker;
        }
        return;
    }
    const CVehicle* underfoot = ground.entity != nullptr ? ground.entity->AsVehicle() : nullptr;
    // A ped standing on a vehicle is spared by boats, and the player in that position by every
    // vehicle.
    if (state == ePedState::Dead || (underfoot != nullptr && (striker->IsBoat() || IsPlayer()))) {
        return;
    }

    const bool fatal = !IsPlayer() && (impulse > kFatalImpulse || striker->modelIndex == FixedModel::Train);
    if (fatal) {
        Kill(*this, *striker);
    } else if (IsKnockedDownBy(*this, impulse)) {
        KnockDown(*this, *striker);
    } else {
        return;
    }

    // Negative along the line from the vehicle to the ped: it slows the vehicle.
    const CVector towardsPed((GetPosition() - striker->GetPosition()).XY().Normalised(), 0.0f);
    // Lighter vehicles lose less: at mass 700 a fatal blow costs 0.5 * -100 = -50, and from 1400
    // up the full -100.
    striker->AddMoveForceClamped(towardsPed * std::min(striker->mass / kFullRecoilMass, 1.0f) *
                                 (fatal ? kFastRecoil : kSlowRecoil));
    RequestSpeech(SpeechPhrase::Hit);
    if (IsGangType() && striker->driver != nullptr && striker->driver->IsPlayer()) {
        LearnThreatFrom(striker->driver);
    }
}
