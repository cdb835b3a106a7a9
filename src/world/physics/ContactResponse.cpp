/*
 * Turns contact points into changes of speed, friction, damage records, sounds and harm. Against
 * something fixed, the changes from the contacts are averaged and applied to the one body; between
 * two moving bodies, impulses are exchanged contact by contact and the largest are returned, for
 * DealOutHarm to decide on deaths and breakage. The FrictionApplied flag, shared by both paths,
 * limits how often a body gets friction in a frame.
 */
#include "world/physics/ContactResponse.h"

#include "audio/SoundFrontEnd.h"
#include "peds/Ped.h"
#include "streaming/modelinfo/FixedModels.h"
#include "traffic/DrivingAI.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/collision/SurfaceGripTable.h"
#include "world/objects/Object.h"
#include "world/physics/PairRules.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A vehicle that rocks on its roof makes little noise.
constexpr float kOnRoofUpZ = -0.6f;
constexpr float kRockingSpeed = 0.05f;
constexpr float kRockingLoudness = 0.1f;

// The grip of a vehicle's bodywork.
constexpr float kToyCarGrip = 0.2f;
constexpr float kAgroundNormalZ = 0.6f;
constexpr float kBeachedGrip = 3.0f;
constexpr float kWreckGrip = 3.0f;
constexpr float kOnWheelsUpZ = 0.3f;
constexpr float kGripPerImpulse = 0.03f;
constexpr float kMaxImpactGrip = 5.0f;

// After a hit at speed, the player's vehicle gets part of the rebound taken back in the next step.
constexpr float kGlancingSpeed = 0.2f;
constexpr float kReboundTakenBack = -0.3f;

constexpr float kRunOverImpulse = 50.0f;
/// A slower vehicle only nudges a player who is pinned against something.
constexpr float kCrushSpeedSquared = 0.0025f;

// Keeps only the strongest hit: a weaker or equal one changes nothing, so culprit, normal and
// piece belong to the same impulse. The piece is the one struck on this body.
void RecordDamage(CPhysical& body, CEntity& culprit, float impulse, const CVector& normal, uint8_t piece) {
    if (impulse > body.damageImpulse) {
        body.damageImpulse = impulse;
        body.damageEntity = &culprit;
        body.damageNormal = normal;
        body.damagePiece = piece;
    }
}

void ReportSound(CPhysical& body, CEntity& other, const CCollisionContact& contact, float impulse,
                 const CVector& moveSpeed, const CVector& turnSpeed) {
    CSoundFrontEnd::ReportCollision(&body, &other, contact.surfaceA, contact.surfaceB, impulse,
                                    std::max(moveSpeed.LengthSquared(), turnSpeed.LengthSquared()));
}

// Divides the grip among the contacts: with four of them and a surface grip of 1.0, each gets
// 0.25, so more contact points do not mean more friction.
float GripPerContact(const CCollisionContact& contact, size_t numContacts) {
    return CSurfaceGripTable::SurfaceGrip(contact) / static_cast<float>(numContacts);
}

// The order of the tests matters, as the toy car and boats leave before the wreck and roll tests.
// A vehicle on its wheels gets 0, so its bodywork does not drag. On its side or roof, an impulse
// of 50 gives 1 + 1.5 = 2.5, and from about 133 up the factor stays at 5.
float BodyworkGripFactor(const CVehicle& vehicle, const CCollisionContact& contact, float impulse) {
    if (vehicle.modelIndex == FixedModel::ToyCar) {
        return kToyCarGrip;
    }
    if (vehicle.IsBoat()) {
        if (contact.normal.z <= kAgroundNormalZ) {
            return 0.0f;
        }
        const AdhesionGroup ground = CSurfaceGripTable::GripGroup(contact.surfaceB);
        return ground == AdhesionGroup::Loose || ground == AdhesionGroup::Sand ? kBeachedGrip : 1.0f;
    }
    if (vehicle.IsWrecked()) {
        return kWreckGrip;
    }
    return vehicle.GetUp().z > kOnWheelsUpZ ? 0.0f : std::min(1.0f + impulse * kGripPerImpulse, kMaxImpactGrip);
}

/// Records and sounds a vehicle's hit on something fixed, and returns the factor on its grip there.
float RegisterVehicleHit(CVehicle& vehicle, CEntity& other, CCollisionContact& contact, float impulse) {
    // A boat against timber records no damage and gets no grip, but the hit is still heard.
    const bool boatOnJetty = vehicle.IsBoat() && contact.surfaceB == SurfaceKind::Timber;
    if (!boatOnJetty) {
        RecordDamage(vehicle, other, impulse, contact.normal, contact.pieceA);
    }
    if (CSurfaceGripTable::GripGroup(contact.surfaceB) == AdhesionGroup::Sand) {
        // Changes the caller's contact, so the sound and the friction that follow see sand against
        // sand.
        contact.surfaceA = SurfaceKind::Sand;
    }
    const bool rocking = vehicle.GetUp().z < kOnRoofUpZ && std::abs(vehicle.moveSpeed.x) < kRockingSpeed &&
                         std::abs(vehicle.moveSpeed.y) < kRockingSpeed;
    ReportSound(vehicle, other, contact, rocking ? impulse * kRockingLoudness : impulse, vehicle.moveSpeed,
                vehicle.turnSpeed);
    return boatOnJetty ? 0.0f : BodyworkGripFactor(vehicle, contact, impulse);
}

// Both world axes must exceed the limit: a speed of (0.3, 0.3) qualifies, while (1.0, 0.0) does
// not.
bool IsPlayerGlancingOff(const CPhysical& body) {
    return !CWorldGrid::repeatCollisionPass && body.IsVehicle() && body.status == EntityStatus::Player &&
           std::abs(body.moveSpeed.x) > kGlancingSpeed && std::abs(body.moveSpeed.y) > kGlancingSpeed &&
           !body.physicsFlags.Test(PhysicsFlag::InWater);
}

/// Sets aside the friction that a body has had in this frame, and puts it back unless it gets some anew.
class FrictionStash {
public:
    // Clearing the friction and the flag lets the coming exchange add friction from zero. A body
    // without the flag is left alone, and the destructor then does nothing.
    explicit FrictionStash(CPhysical& body) {
        if (body.flags.Test(EntityFlag::FrictionApplied)) {
            m_body = &body;
            m_move = std::exchange(body.moveFriction, {});
            m_turn = std::exchange(body.turnFriction, {});
            body.flags.Clear(EntityFlag::FrictionApplied);
        }
    }
    // A copy would put the same friction back a second time.
    FrictionStash(const FrictionStash&) = delete;
    FrictionStash& operator=(const FrictionStash&) = delete;

    ~FrictionStash() {
        // A set flag means that new friction was applied during the exchange; it then stands and
        // the old values are dropped.
        if (m_body != nullptr && !m_body->flags.Test(EntityFlag::FrictionApplied)) {
            m_body->moveFriction = m_move;
            m_body->turnFriction = m_turn;
            m_body->flags.Set(EntityFlag::FrictionApplied);
        }
    }

private:
    CPhysical* m_body = nullptr; ///< Null when there was nothing to set aside.
    CVector m_move;
    CVector m_turn;
};

// The two maxima are taken separately and may come from different contacts. They stay at their
// initial values if no contact leads to an exchange.
PairImpulses ExchangeAtContacts(CPhysical& body, CPhysical& other, std::span<CCollisionContact> contacts,
                                bool withFriction) {
    PairImpulses largest;
    for (CCollisionContact& contact : contacts) {
        float onBody = 0.0f;
        float onOther = 0.0f;
        if (!body.ExchangeImpulse(other, contact, onBody, onOther)) {
            continue;
        }
        largest = {std::max(largest.onBody, onBody), std::max(largest.onOther, onOther)};
        RecordDamage(body, other, onBody, contact.normal, contact.pieceA);
        RecordDamage(other, body, onOther, contact.normal, contact.pieceB);
        ReportSound(body, other, contact, onBody, other.moveSpeed - body.moveSpeed, other.turnSpeed - body.turnSpeed);
        // Whether to add friction was settled before the loop, so the flag set here does not keep
        // later contacts from adding theirs.
        if (withFriction && body.ContactFriction(other, contact, GripPerContact(contact, contacts.size()))) {
            body.flags.Set(EntityFlag::FrictionApplied);
            other.flags.Set(EntityFlag::FrictionApplied);
        }
    }
    return largest;
}

// Any other ped is always run down, but the player only when touching something static and hit at
// more than 0.05, the root of the limit.
bool IsRunDownBy(const CPed& ped, const CPhysical& vehicle) {
    return !ped.IsPlayer() ||
           (ped.flags.Test(EntityFlag::TouchingStatic) && vehicle.moveSpeed.LengthSquared() > kCrushSpeedSquared);
}

// Unlike IsRunDownBy, this asks for no minimum speed.
bool IsHurtByTrain(const CPed& ped) {
    return !ped.IsPlayer() || ped.flags.Test(EntityFlag::TouchingStatic);
}

void BreakByVehicle(CObject& object, const CVehicle& vehicle, float impulse) {
    if (object.IsHarmedBy(impulse)) {
        object.ApplyCollisionDamage(nullptr, impulse);
    } else if (object.damageEffect >= DamageEffect::Vanish && CornerLiesBelow(object, vehicle)) {
        object.ApplyCollisionDamage(nullptr, kRunOverImpulse);
    }
}

} // namespace

bool RespondToFixed(CPhysical& body, CEntity& other, std::span<CCollisionContact> contacts) {
    // Read once before the loop: the first contact with friction sets the flag, and reading it
    // anew would shut out the others.
    const bool withFriction = !body.flags.Test(EntityFlag::FrictionApplied);
    CVector moveChange;
    CVector turnChange;
    float largestImpulse = 0.0f;
    int numAnswered = 0;
    for (CCollisionContact& contact : contacts) {
        float impulse = 0.0f;
        if (!body.ImpulseAgainstFixed(other, contact, impulse, moveChange, turnChange)) {
            continue;
        }
        ++numAnswered;
        largestImpulse = std::max(largestImpulse, impulse);
        // Must come before RegisterVehicleHit, which may rewrite the contact's surface.
        float grip = GripPerContact(contact, contacts.size());
        if (CVehicle* vehicle = body.AsVehicle()) {
            grip *= RegisterVehicleHit(*vehicle, other, contact, impulse);
        } else {
            RecordDamage(body, other, impulse, contact.normal, contact.pieceA);
            ReportSound(body, other, contact, impulse, body.moveSpeed, body.turnSpeed);
        }
        if (withFriction && body.FrictionAgainstFixed(contact, grip)) {
            body.flags.Set(EntityFlag::FrictionApplied);
        }
    }
    if (numAnswered == 0) {
        return false;
    }

    // Averages over the answered contacts only. If two of four answered and the changes add up to
    // 0.4, the speed changes by 0.2.
    body.moveSpeed += moveChange / static_cast<float>(numAnswered);
    body.turnSpeed += turnChange / static_cast<float>(numAnswered);
    if (IsPlayerGlancingOff(body)) {
        // Here the divisor is the number of contacts, answered or not. With four of them the share
        // is -0.075, so a total change of 0.4 leaves -0.03 in the friction for the next step.
        const float share = kReboundTakenBack / static_cast<float>(contacts.size());
        body.moveFriction += moveChange * share;
        body.turnFriction += turnChange * share;
    }
    // Done once after the loop with the strongest single impulse, so several weak contacts do not
    // add up to a break.
    if (CObject* object = other.AsObject(); object != nullptr && object->IsHarmedBy(largestImpulse)) {
        object->ApplyCollisionDamage(nullptr, largestImpulse);
    }
    return true;
}

// If both bodies have had their friction, only impulses are exchanged. Otherwise the stashes set
// aside what either has had, so the pair can get friction together; their destructors settle it
// after the exchange, when the function returns.
PairImpulses RespondToMoving(CPhysical& body, CPhysical& other, std::span<CCollisionContact> contacts) {
    if (body.flags.Test(EntityFlag::FrictionApplied) && other.flags.Test(EntityFlag::FrictionApplied)) {
        return ExchangeAtContacts(body, other, contacts, false);
    }
    const FrictionStash bodyStash(body);
    const FrictionStash otherStash(other);
    return ExchangeAtContacts(body, other, contacts, true);
}

// At most one branch runs, the first that fits. A ped hit by a train takes double its impulse, so
// 30 counts as 60.
void DealOutHarm(CPhysical& body, CPhysical& other, const PairImpulses& impulses) {
    if (other.IsPed() && body.IsVehicle() && IsRunDownBy(*other.AsPed(), body)) {
        other.AsPed()->KillPedWithCar(body.AsVehicle(), impulses.onOther);
    } else if (other.modelIndex == FixedModel::Train && other.IsVehicle() && body.IsPed() &&
               IsHurtByTrain(*body.AsPed())) {
        body.AsPed()->KillPedWithCar(other.AsVehicle(), impulses.onBody * 2.0f);
    } else if (other.IsObject() && other.IsCollidable() && body.IsVehicle()) {
        BreakByVehicle(*other.AsObject(), *body.AsVehicle(), impulses.onOther);
    } else if (body.IsObject() && body.IsCollidable() && other.IsVehicle()) {
        BreakByVehicle(*body.AsObject(), *other.AsVehicle(), impulses.onOther);
    }
}

void HandOverToPhysics(CPhysical& entity) {
    // Only a simply driven entity changes hands; for any other status the call has no effect, so
    // callers need not check first.
    if (entity.status != EntityStatus::Simple) {
        return;
    }
    entity.status = EntityStatus::Physics;
    if (CVehicle* vehicle = entity.AsVehicle()) {
        CDrivingAI::ResetTimers(*vehicle);
    }
}
