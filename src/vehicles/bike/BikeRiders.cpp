// Riders coming off the bike, the spots where they can get off, and the seat points that ignore its lean.

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "effects/TimeCycle.h"
#include "effects/particles/EffectEmitters.h"
#include "effects/water/WaterSurface.h"
#include "peds/Ped.h"
#include "peds/PedState.h"
#include "peds/PedStats.h"
#include "script/ScriptEngine.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/bike/Bike.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Takes a rider off a bike and finds out where one can get off. ThrowOffRider runs a fixed
// sequence: pick what the ped does next, end its riding poses and its seat, turn it along the
// bike, give it a speed and a fall, then look for room. The order matters, since the objective
// depends on the ped still being the driver, and the search for room uses the speed the throw has
// just set. The ped's vehicle pointer is cleared last because earlier steps read it.
// CanExitThroughDoor changes nothing on ped or bike and can be asked on its own.
constexpr int32_t kKnockDownMs = 1000;
constexpr float kFastThrowSquared = 0.09f; ///< Above this squared speed a rider keeps only 30 % of it.
constexpr float kCrashPush = -0.6f;        ///< Along the collision normal, per unit of mass ratio and impulse.
constexpr float kRoomRadius = 0.6f;
constexpr float kSplashSize = 200.0f;
constexpr int32_t kWanderChoices = 16; ///< Wandering takes them round to its eight directions.

// Runs before the ped is detached, while IsDriver and `ped.vehicle` still describe the ride.
// Players are left alone.
void ChooseNextObjective(const CBike& bike, CPed& ped, bool reevaluate) {
    if (ped.IsPlayer()) {
        return;
    }
    const bool wasDriver = bike.IsDriver(&ped);
    if (!reevaluate) {
        // Without a re-evaluation the ped keeps an objective that already has a target; one
        // without gets the aim of mounting this bike again in its former role.
        if (!ped.objective.vehicle && !ped.objective.ped) {
            ped.SetObjectiveWithTarget(wasDriver ? ePedObjective::EnterAsDriver : ePedObjective::EnterAsPassenger,
                                       const_cast<CBike*>(&bike));
        }
        return;
    }
    const CVehicle* own = ped.vehicle;
    // Mission peds, peds of mission vehicles, everyone during a mission and peds without stats
    // keep the objective they have.
    if (!ped.IsNotMissionPed() || (own != nullptr && own->creationType == eVehicleCreationType::Mission) ||
        CScriptEngine::IsOnMission() || ped.pedStats == nullptr) {
        return;
    }
    // The bolder ped goes for the driver's place, even if it was a passenger. With fear 40 and
    // aggression 60 it returns; at 50 and 50 the test fails and it wanders off.
    if (ped.pedStats->fear < ped.pedStats->aggression) {
        ped.SetObjectiveWithTarget(ePedObjective::EnterAsDriver, ped.vehicle);
    } else {
        ped.SetObjective(ePedObjective::WanderOff);
        // A draw of 13 ends up as the same direction as 5, so each direction has two of the
        // sixteen draws.
        ped.wander.direction = static_cast<uint8_t>(Random_Below(kWanderChoices));
    }
}

void FaceAlongBike(const CBike& bike, CPed& ped) {
    const CVector ahead = bike.GetForward();
    // Heading 0 looks along +y and grows to the left: a bike facing -x gives atan2(1, 0), a
    // quarter turn.
    float heading = std::atan2(-ahead.x, ahead.y);
    // On an overturned bike the rider is turned half round, and the sum is wrapped back into the
    // range of headings.
    if (bike.GetUp().z < 0.0f) {
        heading = WrapRadiansClamped(heading + kPi);
    }
    // The target is set along with the heading, otherwise the ped would start turning back to its
    // old one.
    ped.heading = ped.targetHeading = heading;
    ped.SetHeading(heading);
}

// A hit from the left tumbles the rider to the right and the other way round. `fromBack` is true
// for a plain fall and false for a collision, and matters only for a hit from behind.
AnimId CrashFallOf(HitQuadrant quadrant, bool fromBack) {
    switch (quadrant) {
    case HitQuadrant::Front:
        return AnimId::KoSkidBack;
    case HitQuadrant::Left:
        return AnimId::KoTumbleRight;
    case HitQuadrant::Back:
        return fromBack ? AnimId::BikeFallBack : AnimId::KoSkidFront;
    case HitQuadrant::Right:
        return AnimId::KoTumbleLeft;
    default:
        return AnimId::KoShotFront;
    }
}

RgbaColour SplashColour() {
    // Ambient light counts in full and directional by half. With 0.5 and 1.0 the sum is 1.0,
    // giving about 127; strong light can pass 255, which the saturating cast catches. Without a
    // time cycle the splash is black, and its alpha is drawn from 48 to 95.
    const CVector light =
        gTimeCycle != nullptr ? (gTimeCycle->ambient + gTimeCycle->directional * 0.5f) * 127.5f : CVector();
    return {SaturatingCast<uint8_t>(light.x), SaturatingCast<uint8_t>(light.y), SaturatingCast<uint8_t>(light.z),
            static_cast<uint8_t>(48 + Random_Below(48))};
}

void FallIntoWater(const CBike& bike, CPed& ped) {
    // A fifth of the bike's flat speed is kept and the vertical part dropped.
    ped.moveSpeed = {bike.moveSpeed.x * 0.2f, bike.moveSpeed.y * 0.2f, 0.0f};
    ped.lastCollider = const_cast<CBike*>(&bike);
    CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::PedSplash);
    // The splash is put 2.2 steps of movement ahead of the ped. If no water level is found there,
    // it stays at the ped's own height.
    CVector point = ped.GetPosition() + ped.moveSpeed * 2.2f;
    float level = 0.0f;
    if (CWaterSurface::GetWaterLevel(level, false, point)) {
        point.z = level;
    }
    CEffectEmitters::Create(EmitterType::PedSplash, point, {0.0f, 0.0f, 0.1f}, 0, SplashColour(), true, kSplashSize);
    ped.physicsFlags.Set(PhysicsFlag::InWater);
    ped.flags.Set(EntityFlag::Floating);
    ped.pedFlags.Set(PedFlag::Falling);
    ped.pedFlags.Clear(PedFlag::KeepAttacking);
    ped.BlendAnim(AnimId::FallFall, 4.0f);
}

/// Returns the animation to fall with, or `AnimId::None` for none.
AnimId ThrowByReason(const CBike& bike, CPed& ped, WeaponType reason, HitQuadrant quadrant) {
    // The lighter the rider is against the bike, the weaker the push. A ped of 70 on a bike of 500
    // has ratio 0.14, and an impulse of 10 then gives -0.6 * 0.14 * 10 = -0.84 along the normal.
    const float massRatio = ped.mass / bike.mass;
    CBike& own = const_cast<CBike&>(bike);
    switch (reason) {
    case WeaponType::HitByVehicle:
    case WeaponType::Fall: {
        const bool crash = reason == WeaponType::HitByVehicle;
        const CVehicle* from = ped.vehicle;
        // The inherited speed is assigned before the force is added; the other way round it would
        // wipe out the push.
        ped.moveSpeed = from != nullptr ? from->moveSpeed : bike.moveSpeed;
        const float push = kCrashPush * massRatio * bike.damageImpulse;
        // The normal's own z is not used. The lift comes from here alone, starting at 8 for a
        // crash and at 3 for a fall.
        const float rise = crash ? 7.0f * Random_Float() + 8.0f : 4.0f * Random_Float() + 3.0f;
        ped.AddMoveForceClamped({push * bike.damageNormal.x, push * bike.damageNormal.y, rise});
        ped.lastCollider = &own;
        // A plain fall counts as being knocked off only when no wheel touches the ground.
        if (crash || bike.wheelsOnGround == 0) {
            ped.pedFlags.Set(PedFlag::KnockedOffBike);
        }
        if (crash && ped.IsPlayer()) {
            ped.RequestSpeech(SpeechPhrase::SeverePain);
        }
        return CrashFallOf(quadrant, !crash);
    }
    case WeaponType::Drowning:
        FallIntoWater(bike, ped);
        return AnimId::None;
    case WeaponType::None:
    case WeaponType::Unarmed:
        // Both reasons just carry the bike's speed over. They part in ThrowOffRider, which knocks
        // the ped down for `None` but not for `Unarmed`.
        ped.moveSpeed = bike.moveSpeed;
        ped.lastCollider = &own;
        return AnimId::None;
    default:
        break;
    }
    // The remaining reasons throw the rider by the side that was hit. At speed 0.5 the square is
    // 0.25, so the bike counts as fast and the rider keeps 0.15.
    const bool fast = bike.moveSpeed.LengthSquared() > kFastThrowSquared;
    switch (quadrant) {
    // A hit from the left or from behind throws to the right; one from the right mirrors it. A
    // fast bike gives less sideways push and more lift than a slow one.
    case HitQuadrant::Left:
    case HitQuadrant::Back:
        ped.moveSpeed = bike.moveSpeed * (fast ? 0.3f : 1.0f);
        ped.AddMoveForceClamped(fast ? bike.GetRight() * 6.0f + bike.GetUp() * 5.0f
                                     : bike.GetRight() * 8.0f + bike.GetUp() * 4.0f);
        return fast ? AnimId::KoSpinRight : AnimId::KoTumbleLeft;
    case HitQuadrant::Right:
        ped.moveSpeed = bike.moveSpeed * (fast ? 0.3f : 1.0f);
        ped.AddMoveForceClamped(fast ? bike.GetRight() * -6.0f + bike.GetUp() * 5.0f
                                     : bike.GetRight() * -8.0f + bike.GetUp() * 4.0f);
        return fast ? AnimId::KoSpinLeft : AnimId::KoTumbleRight;
    case HitQuadrant::Front:
        // A hit from the front takes away all forward speed. On a slow bike the rider is also
        // pushed up and backwards.
        ped.moveSpeed = {0.0f, 0.0f, 0.1f};
        if (bike.moveSpeed.LengthSquared() < kFastThrowSquared) {
            ped.AddMoveForceClamped(bike.GetUp() * 5.0f - bike.GetForward() * 6.0f);
        }
        ped.lastCollider = &own;
        return AnimId::BikeFallBack;
    default:
        return AnimId::KoShotFront;
    }
}

/// The riding poses go once they have faded out, whatever blends them out later.
void LetRidingPosesGo(CPed& ped) {
    constexpr AssocFlags kRiding{AssocFlag::InVehicle};
    // Setting the flag leaves `InVehicle` in place, so the walk can go on from the pose just
    // marked.
    for (CAnimAssoc* assoc = FindAssocByFlags(ped.GetElementGroup(), kRiding); assoc != nullptr;
         assoc = FindNextAssocByFlags(assoc, kRiding)) {
        assoc->flags.Set(AssocFlag::FreeWhenFaded);
    }
}

/// Looks for room near the ped, first where it is and then where it is about to be.
void PlaceClear(CBike& bike, CPed& ped) {
    const CVector here = ped.GetPosition();
    const CVector next = here + ped.moveSpeed * CFrameTimer::timeStep;
    const CWorldFilter all{.buildings = true, .vehicles = true, .peds = true, .objects = true};
    const CEntity* blocker = nullptr;
    for (const CVector& probe : {here + CVector(0.0f, 0.0f, 0.5f), here + CVector(0.0f, 0.0f, 0.8f),
                                 next + CVector(0.0f, 0.0f, 0.5f), next + CVector(0.0f, 0.0f, 0.8f)}) {
        // Only the ped itself is left out of the test, so the bike it has just come off can be the
        // blocker.
        blocker = CWorldGrid::FindEntityTouchingSphere(probe, kRoomRadius, &ped, all);
        if (blocker != nullptr) {
            break;
        }
    }
    if (blocker == nullptr) {
        // With the lower probes free, the space around the head is tested too. Only then is the
        // ped raised by half a unit; otherwise it stays put.
        if (CWorldGrid::FindEntityTouchingSphere(here + CVector(0.0f, 0.0f, 1.3f), kRoomRadius, &ped, all) == nullptr) {
            ped.SetPosition(here + CVector(0.0f, 0.0f, 0.5f));
        }
        return;
    }
    CCollisionContact ground;
    CEntity* floor = nullptr;
    if (!CWorldGrid::ProbeVertical(here, here.z - 2.0f, ground, floor, {.buildings = true})) {
        ped.SetPosition(bike.GetPosition() - CVector(0.0f, 0.0f, 2.0f));
        return;
    }
    // PlaceBesideVehicle is given no vehicle, so the ped must point to one before the call.
    if (!ped.vehicle) {
        ped.vehicle = &bike;
    }
    ped.PlaceBesideVehicle();
    if (CVehicle* from = ped.lastCollider ? ped.lastCollider->AsVehicle() : nullptr) {
        ped.vehicle = from;
    }
    ped.pedFlags.Set({PedFlag::HeadAgainstCeiling, PedFlag::KnockedOffBike});
}

} // namespace

CPed* CBike::ThrowOffRider(WeaponType reason, HitQuadrant quadrant, CPed* ped, bool reevaluate) {
    // A null ped is accepted and gives null back; otherwise the ped passed in is returned.
    if (ped == nullptr) {
        return nullptr;
    }
    ChooseNextObjective(*this, *ped, reevaluate);
    // Marked before the idle animation is blended in, since that blend is what fades the riding
    // poses out.
    LetRidingPosesGo(*ped);
    ped->LeaveRoute();
    ped->SetState(ePedState::Idle);
    ped->BlendAnim(AnimId::Idle, 100.0f, ped->animGroup);
    ped->doorId = eVehicleDoorId::FrontLeft;
    // Called directly, with no animation, to finish the dismount at once instead of waiting for
    // one to play out.
    CPed::LeaveVehicleAnimDone(nullptr, ped);
    ped->SetGait(ePedGait::Walk);
    FaceAlongBike(*this, *ped);

    const AnimId fall = ThrowByReason(*this, *ped, reason, quadrant);
    // These two reasons leave the ped as the throw made it. For the rest health decides between a
    // second on the ground and dying, with the same fall animation.
    if (reason != WeaponType::Unarmed && reason != WeaponType::Drowning) {
        if (ped->health > 0.0f) {
            ped->SetKnockedDown(kKnockDownMs, fall);
        } else {
            ped->StartDying(fall, 4.0f);
        }
        ped->pedFlags.Clear(PedFlag::OnGround);
    }
    PlaceClear(*this, *ped);
    ped->vehicle = nullptr;
    return ped;
}

CVector CBike::GetUprightSeatPoint(const CVector& base, const CVector& offset) const {
    const CVector ahead = GetForward();
    // `s` points level to the right and `t` upward, both built from the bike's heading and pitch
    // only, so a point laid out along them does not tip with the lean.
    const CVector s = CrossProduct(ahead, CVector(0.0f, 0.0f, 1.0f));
    const CVector t = CrossProduct(s, ahead);
    const float roll = DotProduct(s, GetUp());
    const CBox3D& box = GetColModel().boundingBox;
    // The roll moves the point sideways by this arm. With a box top of 1.0 and half width 0.4 the
    // arm is 0.6, and a roll of 0.5 shifts the seat by 0.3. A box wider than high gives no shift.
    const float d = std::max(box.max.z - box.max.x, 0.0f);
    return GetPosition() + ahead * (offset.y - base.y) + s * (d * roll + offset.x + base.x) + t * (offset.z - base.z);
}

bool CBike::CanExitThroughDoor(eVehicleDoorId door, const CVector* offset) {
    const bool back = door == eVehicleDoorId::RearRight || door == eVehicleDoorId::RearLeft;
    const bool mirrored = door == eVehicleDoorId::FrontLeft || door == eVehicleDoorId::RearLeft;
    if (!IsAnyOf(door, eVehicleDoorId::FrontRight, eVehicleDoorId::RearRight, eVehicleDoorId::FrontLeft,
                 eVehicleDoorId::RearLeft)) {
        return false;
    }
    CVector seat = GetVehicleInfo().positions[back ? CarPosition::BackSeat : CarPosition::FrontSeat];
    if (mirrored) {
        // The model records one side only, so the left-hand doors use its mirror image.
        seat.x = -seat.x;
    }
    seat = matrix.TransformPoint(seat);
    CVector exit = CPed::GetVehicleDoorPosition(this, door);
    if (offset != nullptr) {
        CVector turned = *offset;
        // The offset is given for the left side, so its x changes sign for a right-hand door
        // before it is turned into world space.
        if (!mirrored) {
            turned.x = -turned.x;
        }
        exit += matrix.RotateVector(turned);
    }
    // Upside down the seat points lie close to the ground, so both ends are raised before testing.
    if (GetUp().z < 0.0f) {
        seat.z += 0.5f;
        exit.z += 0.5f;
    }
    // The line goes 0.6 past the exit to leave space for a body: 1.2 becomes 1.8. If seat and exit
    // coincide the direction is zero and the line shrinks to a point instead of dividing by zero.
    const CVector lineEnd = seat + (exit - seat).NormalisedOr({}) * ((exit - seat).Length() + 0.6f);
    // Raised only after the line is laid, so the line of sight keeps the door's height while the
    // later tests start half a unit higher.
    exit.z += 0.5f;
    if (!CWorldGrid::TestLineOfSight(seat, lineEnd, {.buildings = true})) {
        return false;
    }
    const CWorldFilter obstacles{.buildings = true, .vehicles = true, .peds = true, .objects = true, .dummies = true};
    if (CWorldGrid::FindEntityTouchingSphere(exit, kRoomRadius, this, obstacles) != nullptr) {
        return false;
    }
    CCollisionContact contact;
    CEntity* hit = nullptr;
    bool ceiling = false;
    float ceilingZ = 0.0f;
    if (CWorldGrid::ProbeVertical(exit, exit.z + 10.0f, contact, hit, {.buildings = true})) {
        ceiling = true;
        // Saved now because the downward probe reuses `contact` and overwrites it with the floor.
        ceilingZ = contact.point.z;
        if (ceilingZ - exit.z < 0.6f) {
            return false;
        }
    }
    // No building surface within 10 below means there is nothing to step onto, so the exit is
    // refused.
    if (!CWorldGrid::ProbeVertical(exit, exit.z - 10.0f, contact, hit, {.buildings = true})) {
        return false;
    }
    return !ceiling || ceilingZ >= contact.point.z;
}
