// What a pedestrian does about the thing that it collided with in the last frame.

#include "peds/PedBumping.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/attractors/PedAttractorRegistry.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

namespace {

// Speeds of a vehicle, in units per time step.
constexpr float kCreepSpeed = 0.01f;
// At or below this speed a vehicle is treated as an obstacle; above it, as a blow. The airliner
// has its own, lower limit for the player.
constexpr float kHarmfulSpeed = 0.05f;
constexpr float kKnockDownSpeed = 0.1f;

// Impulses at which the player cries out.
constexpr float kMildImpulse = 5.0f;
constexpr float kSevereImpulse = 13.0f;

constexpr float kAirlinerDamage = 75.0f;
constexpr float kTrainDamage = 5000.0f;
constexpr float kCarDamage = 20.0f;
// Applies when the player already carries the struck-by-vehicle flag as the blow lands.
constexpr float kRepeatedCarDamage = 10.0f;

// ---- The player ----

void Glance(CPed& ped, CEntity& other, uint32_t durationMs) {
    ped.SetLookAtEntity(&other, true);
    ped.HoldLook(durationMs);
}

bool IsReadyToTakeOffence(const CPed& player) {
    return player.IsAliveAndActive() && !player.pedFlags.Test(PedFlag::Looking) &&
           CFrameTimer::gameTime > player.look.holdEnd;
}

/// A club, a pistol or a small gun leaves him a hand to make a sign with.
bool HasHandFree(const CPed& ped) {
    const int32_t slot = CWeaponData::Get(ped.CurrentWeapon().type).slot;
    return slot == kMeleeSlot || slot == kHandgunSlot || slot == kDriveBySlot;
}

void TakeOffence(CPed& player, CEntity& offender) {
    player.IncreaseAggression(false);
    Glance(player, offender, 1300);
    if (HasHandFree(player)) {
        player.pedFlags.Set(PedFlag::GestureDue);
    }
}

/// Returns the side from which the vehicle came, which the damage takes.
HitQuadrant KnockPlayerDown(CPed& player, const CVehicle& vehicle) {
    // The side is worked out from the vehicle's direction of travel, not from where it stands. It
    // also picks the animation, so fall and damage agree.
    const HitQuadrant side = player.GetHitQuadrant(vehicle.moveSpeed.XY());
    player.SetKnockedDown(1000, KnockDownAnim(side));
    return side;
}

void HitWithVehicle(CPed& player, CVehicle& vehicle, HitQuadrant side, float damage) {
    player.ApplyWeaponDamage(&vehicle, WeaponType::HitByVehicle, HitPart::Torso, side, damage);
}

/// How fast the vehicle comes at the player. One that merely brushes past behind him makes him step aside.
float MeetVehicle(CPed& player, CVehicle& vehicle) {
    const CBox3D& box = vehicle.GetColModel().boundingBox;
    // Uses the centre of the bounding box, which need not coincide with the vehicle's origin.
    // `toPlayer` below runs the other way and starts at the origin.
    const CVector toCentre = vehicle.matrix.TransformPoint((box.min + box.max) * 0.5f) - player.GetPosition();
    const CVector toPlayer = player.GetPosition() - vehicle.GetPosition();
    const BoxSide side = GetSideOfBox(box, vehicle.GetHeading(), toCentre.Heading());
    // At the front or back, what counts is the speed along the line to the player. A vehicle
    // driving away from him gives a negative value and so no knock-down.
    if (side == BoxSide::InFront || side == BoxSide::Behind) {
        return DotProduct(vehicle.moveSpeed, toPlayer.Normalised());
    }
    // At the flanks only sideways motion counts. A car that drives straight past at 0.5 has a
    // closing speed near 0, so it does not knock him down, however fast it goes.
    const float closing =
        DotProduct(vehicle.moveSpeed, side == BoxSide::Right ? vehicle.GetRight() : -vehicle.GetRight());
    // He steps aside only if the vehicle is fast, hardly closes in sideways, still moves towards
    // him and has him facing away from it.
    if (vehicle.moveSpeed.Length() > kKnockDownSpeed && closing < kKnockDownSpeed &&
        DotProduct(vehicle.moveSpeed, toPlayer) > 0.0f && DotProduct(player.GetForward(), toPlayer) > 0.0f) {
        player.StepAwayFromVehicle(&vehicle, PedStepAway::Step);
    }
    return closing;
}

void HitPlayer(CPed& player, CVehicle& vehicle, float impulse) {
    // Kept from before the blow, so that the mild cry at the end comes only if health was really
    // lost.
    const float healthBefore = player.health;
    if (impulse > kSevereImpulse) {
        player.RequestSpeech(SpeechPhrase::SeverePain);
    }
    // The meeting may itself make the player step aside, so it must be called just once per hit.
    if (MeetVehicle(player, vehicle) > kKnockDownSpeed) {
        const bool train = vehicle.modelIndex == FixedModel::Train;
        const float carDamage = player.pedFlags.Test(PedFlag::StruckByVehicle) ? kRepeatedCarDamage : kCarDamage;
        player.pedFlags.Clear(PedFlag::OnGround);
        const HitQuadrant side = KnockPlayerDown(player, vehicle);
        HitWithVehicle(player, vehicle, side, train ? kTrainDamage : carDamage);
        if (train && player.GetPosition().z < 0.0f) {
            player.RescueFromBelowMap();
        }
        player.RequestSpeech(SpeechPhrase::SeverePain);
    } else if (player.state != ePedState::Fight) {
        Glance(player, vehicle, 700);
    }
    // An impulse of exactly 13 still counts as mild, because the severe cry above needs more than
    // that.
    if (impulse > kMildImpulse && impulse <= kSevereImpulse && player.health < healthBefore) {
        player.RequestSpeech(SpeechPhrase::MildPain);
    }
}

void BumpPlayerIntoVehicle(CPlayerPed& player, CVehicle& vehicle) {
    if (player.pedFlags.Test(PedFlag::Falling)) {
        return;
    }
    // Only a player standing still, beside a vehicle with a driver, takes offence. Otherwise he
    // just looks at it for a moment.
    if (player.moveBlend == 0.0f && vehicle.driver != nullptr && IsReadyToTakeOffence(player)) {
        TakeOffence(player, vehicle);
    } else {
        Glance(player, vehicle, 500);
    }
}

/// With these objectives the player walks by himself, and finds his way round things as others do.
bool IsSteeredByObjective(const CPed& player) {
    constexpr ePedObjective kWalks[] = {
        ePedObjective::EnterAsDriver,   ePedObjective::WalkToPoint,    ePedObjective::RunToPoint,
        ePedObjective::UseSeat,         ePedObjective::UseCashMachine, ePedObjective::GoToBusStop,
        ePedObjective::BuyPizza,        ePedObjective::GoToShelter,    ePedObjective::SprintToPoint,
        ePedObjective::GoToIceCreamVan,
    };
    return std::ranges::find(kWalks, player.objective.current) != std::end(kWalks);
}

// ---- Vehicles ----

void ReactToMovingVehicle(CPed& ped, CVehicle& vehicle) {
    float impulse = ped.damageImpulse;
    if (ped.IsPlayer() && ped.pedFlags.Test(PedFlag::OnGround)) {
        // What he brought on himself by walking into it does not count.
        const float ownShare = ped.mass * DotProduct(ped.damageNormal, ped.GetForward()) * ped.rootMotion.y;
        impulse = std::max(impulse + std::min(ownShare, 0.0f), 0.0f);
    }
    // The sound's threshold grows with the ped's mass: at a mass of 70 the impulse must exceed
    // 3.5.
    if (impulse > 0.05f * ped.mass) {
        CSoundFrontEnd::AddEntityEvent(vehicle.audioHandle, eSoundEvent::VehicleHitPed, impulse);
    }
    // Compared before the reactions run, as they work on the same ped.
    const bool isNewCollider = ped.lastCollider != &vehicle;
    if (ped.IsPlayer()) {
        HitPlayer(ped, vehicle, impulse);
    } else {
        ped.KillPedWithCar(&vehicle, impulse);
    }
    // Set after the reaction, because the damage to the player depends on this flag. Set earlier,
    // it would turn the first blow of 20 into a repeated one of 10.
    if (isNewCollider) {
        ped.pedFlags.Set(PedFlag::StruckByVehicle);
    }
}

void JumpOffVehicle(CPed& ped) {
    // Jumps only once the ped has all but finished turning, within 0.01 radians of its target
    // heading, and the way ahead can be vaulted.
    if (std::abs(WrapRadiansClamped(ped.targetHeading - ped.heading)) < 0.01f && ped.CanVaultObstacle({})) {
        ped.StartJump();
    }
}

void GetPastVehicle(CPed& ped, CVehicle& vehicle) {
    const uint32_t now = CFrameTimer::gameTime;
    CPlayerInfo& playerInfo = GetCurrentPlayerInfo();
    // Flight needs three times to line up: the player's bump time must lie ahead, and the ped's
    // own reaction time must have passed.
    if (vehicle.status == EntityStatus::Player && ped.IsNotMissionPed() && playerInfo.vehicleBumpTime > now &&
        now > ped.reactionTime) {
        // A ped already fleeing from this vehicle is left alone, since starting again on each
        // contact would keep renewing the 4000 ms.
        if (ped.state != ePedState::FleeFromEntity || ped.flee.entity != &vehicle) {
            ped.SetFleeFromEntity(&vehicle, 4000);
            ped.pedFlags.Clear(PedFlag::UsesPathNodes);
            ped.SetGait(ePedGait::Run);
        }
    } else if (ped.state == ePedState::GoToVehicle) {
        ped.PlanPathAroundVehicle(&vehicle);
        playerInfo.vehicleBumpTime = ped.reactionTime;
    } else {
        ped.StartRouteTo(CVector(ped.seek.point), ped.gait, &vehicle, ped.objective.ped,
                         ped.gait == ePedGait::Walk ? 2000 : 250, 0.0f);
    }
}

void ReactToVehicle(CPed& ped, CVehicle& vehicle) {
    if (ped.vehicle == &vehicle) {
        ped.pedFlags.Set(PedFlag::TouchedOwnVehicle);
    }
    CPlayerPed* player = ped.AsPlayer();
    const float speed = vehicle.moveSpeed.Length();
    // The order of these cases matters. The airliner comes first because it harms the player from
    // a speed of 0.01, well below the 0.05 that the next case asks for.
    if (player != nullptr && vehicle.modelIndex == FixedModel::Airliner && speed > kCreepSpeed) {
        const HitQuadrant side = KnockPlayerDown(ped, vehicle);
        ped.RequestSpeech(SpeechPhrase::SeverePain);
        HitWithVehicle(ped, vehicle, side, kAirlinerDamage);
    } else if (speed > kHarmfulSpeed) {
        ReactToMovingVehicle(ped, vehicle);
    } else if (player != nullptr && !IsSteeredByObjective(ped)) {
        BumpPlayerIntoVehicle(*player, vehicle);
    } else if (ped.IsAliveAndActive() && player == nullptr && ped.ground.entity == &vehicle) {
        JumpOffVehicle(ped);
    } else if (ped.IsAliveAndActive() && !ped.pedFlags.Test(PedFlag::DoorBlocked)) {
        GetPastVehicle(ped, vehicle);
    }
}

// ---- Everything else ----

void ReactToPed(CPed& ped, CPed& other) {
    ped.CollideWithPed(&other);
    if (CPlayerPed* player = other.AsPlayer()) {
        ped.RequestSpeech(SpeechPhrase::Bumped);
        // The other ped must be walking or faster and the player nearly at rest; a player who runs
        // into somebody himself takes no offence.
        if (ped.gait >= ePedGait::Walk && player->moveBlend < 1.0f && IsReadyToTakeOffence(*player)) {
            TakeOffence(*player, ped);
        }
    }
}

void ReactToEntity(CPed& ped, CEntity& other) {
    if (other.IsVehicle()) {
        ReactToVehicle(ped, *other.AsVehicle());
    } else if (other.IsPed()) {
        ReactToPed(ped, *other.AsPed());
    } else if (other.IsObject() && !ped.IsPlayer() &&
               other.AsObject()->specialResponse != CollisionResponseKind::FencePart) {
        ped.PlanPathAroundVehicle(&other);
    } else if (other.IsObject() || other.IsBuilding()) {
        ReactToWall(ped, other);
    }
}

void PushBack(CPed& ped) {
    if (ped.damageImpulse > 0.0f && !ped.pedFlags.Test(PedFlag::Falling) && ped.state != ePedState::Jump) {
        // A ped in touch with the ground gets eight times the push of one that is not. The force
        // has no vertical part, so it cannot lift the ped.
        const float force = ped.pedFlags.Test(PedFlag::OnGround) ? 4.0f : 0.5f;
        ped.AddMoveForceClamped({ped.damageNormal.XY() * force, 0.0f});
    }
}

bool HasCollisionToAnswer(const CPed& ped) {
    const bool hit = ped.damageEntity != nullptr && ped.damageImpulse > 0.0f;
    // A stuck player is let through even with no collider, so whatever runs next must cope with a
    // null `damageEntity`. Peds queueing at their attractor are left out, so that jostling does
    // not drive them from their place.
    return ped.IsCollidable() && (hit || (ped.IsPlayer() && ped.flags.Test(EntityFlag::Stuck))) &&
           ped.state != ePedState::Dying &&
           !(ped.HasAttractor() && CPedAttractorRegistry::Instance().IsPedInQueue(&ped, ped.attractor));
}

/// A count of frames held in the air runs down while the fall goes on, and goes once it is over. A reaction time
/// (any larger value) is left alone.
void MoveFreely(CPed& ped) {
    constexpr uint32_t kLongestKeptCount = 500;
    ped.pedFlags.Clear(PedFlag::WallContact);
    uint32_t& count = ped.reactionTime;
    // Zero is kept out because subtracting 1 would wrap the unsigned count. While falling, 30
    // becomes 29; after the fall it becomes 0 at once. A count above 500 but within the limit is
    // cleared even in the air.
    if (count >= 1 && count <= kMaxAirborneStuckCount) {
        count = ped.pedFlags.Test(PedFlag::Falling) && count <= kLongestKeptCount ? count - 1 : 0;
    }
}

} // namespace

BoxSide GetSideOfBox(const CBox3D& box, float boxHeading, float bearing) {
    const float angle = WrapRadiansClamped(boxHeading - bearing);
    // The angle from the long axis to a corner. A box 2 wide and 4 long gives about 0.46 radians,
    // so bearings within 27 degrees of its heading mean behind, and those beyond 153 degrees mean
    // in front.
    const float diagonal = std::atan2(box.Size().x, box.Size().y);
    if (std::abs(angle) < diagonal) {
        return BoxSide::Behind;
    }
    if (std::abs(angle) > kPi - diagonal) {
        return BoxSide::InFront;
    }
    return angle > 0.0f ? BoxSide::Left : BoxSide::Right;
}

void CPed::ReactToCollision() {
    if (!HasCollisionToAnswer(*this)) {
        MoveFreely(*this);
        return;
    }
    // Being stuck takes precedence: on the frame that reaches the limit the ped starts to wait and
    // does not react to the collider. The push and the airborne check below follow in either case.
    if (stuckFrames == kMaxPedStuckFrames && IsAliveAndActive()) {
        StartTimedWait(ePedTimedWait::Stuck);
    } else if (damageEntity != nullptr) {
        ReactToEntity(*this, *damageEntity);
    }
    PushBack(*this);
    ProcessStuckInAir();
}
