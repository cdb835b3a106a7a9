/*
 * Decides whether two entities that have met answer the contact, and whether the body is shifted
 * out of the other. ChoosePairResponse runs an ordered list of rules, turns the verdict into a
 * response, and notes in PairExcluded whether the other entity is to be passed through altogether.
 * IsShiftedOutOf gives a plain yes or no by rules of its own. The two share an object's
 * ignoredEntity, which one call may set and a later one reads, so asking can change the entities
 * and the order of the rules matters.
 */
#include "world/physics/PairRules.h"

#include "peds/Ped.h"
#include "streaming/ModelIndices.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

namespace {

enum class Verdict : uint8_t {
    Collides,
    // The body responds as if the other entity could not be moved.
    CollidesAsFixed,
    RidesOver,     ///< No response, but wheels and feet still find the other entity.
    PassesThrough, ///< No response, and nothing probes the other entity either.
};

bool IsVehicleOrPed(const CEntity& entity) {
    return entity.IsVehicle() || entity.IsPed();
}

/// Still resting as it was placed.
bool IsUndisturbed(const CObject& object) {
    // A static object that has been hit no longer counts, even if it has come to rest again.
    return object.IsStatic() && object.ownerKind != ObjectOwnerKind::Temporary &&
           !object.objectFlags.Test(ObjectFlag::Hit);
}

bool IsTrafficLightPiece(const CObject& object) {
    return object.objectFlags.Test(ObjectFlag::SpecialFurniture) &&
           CModelIndices::IsInRange(object.modelIndex, ModelEntry::TrafficLightPost, ModelEntry::TrafficLightBox2);
}

bool IsFencePart(const CObject* object) {
    return object != nullptr && object->specialResponse == CollisionResponseKind::FencePart;
}

// An object remembers one partner at a time, so a new one replaces the last.
Verdict Ignore(CObject& object, CEntity& partner) {
    object.ignoredEntity = &partner;
    return Verdict::PassesThrough;
}

/// When the object is the one that moves, it goes on ignoring a vehicle that it has got under.
Verdict JudgeVehicleAndObject(CVehicle& vehicle, CObject& object, bool objectMoves) {
    if (object.modelIndex == FixedModel::LooseBumper) {
        return Verdict::RidesOver;
    }
    // This precedes the ignoredEntity test, so an undisturbed object collides even with a vehicle
    // that it is marked to ignore.
    if (IsUndisturbed(object)) {
        return Verdict::Collides;
    }
    if (object.ignoredEntity == &vehicle) {
        return Verdict::RidesOver;
    }
    // The comparison relies on the order of DamageEffect: Vanish and the values after it collide
    // wherever the corner lies.
    if (object.damageEffect >= DamageEffect::Vanish || !CornerLiesBelow(object, vehicle)) {
        return Verdict::Collides;
    }
    // When the vehicle is the one that moves, nothing is remembered and the corner is tested
    // afresh next time.
    if (objectMoves) {
        object.ignoredEntity = &vehicle;
    }
    return Verdict::RidesOver;
}

bool Ignores(const CPed& ped, const CEntity& partner) {
    return ped.lastCollider == &partner || !ped.collisionResponse;
}

bool IsGrenadeAtFeet(const CEntity& grenade, const CEntity& ped) {
    return grenade.modelIndex == FixedModel::Grenade && ped.IsPed() && grenade.GetPosition().z < ped.GetPosition().z;
}

Verdict JudgeRemainingPairs(const CPhysical& body, const CEntity& other) {
    // The two cases differ on purpose of the verdicts: a moving grenade can still probe the ped,
    // but a moving ped does not probe the grenade, so its feet do not find it as ground.
    if (IsGrenadeAtFeet(body, other)) {
        return Verdict::RidesOver;
    }
    if (IsGrenadeAtFeet(other, body)) {
        return Verdict::PassesThrough;
    }
    // The moving ped's own rule is settled first, so a ped that may land gets RidesOver even if
    // the other entity is a ped that ignores it.
    if (const CPed* ped = body.AsPed(); ped != nullptr && Ignores(*ped, other)) {
        // Someone thrown into the air by a car may still land on it, unless on the way to board a bus.
        const bool mayLand = ped->pedFlags.Test(PedFlag::KnockedIntoAir) && !ped->pedFlags.Test(PedFlag::BoardingBus);
        return mayLand ? Verdict::RidesOver : Verdict::PassesThrough;
    }
    if (other.IsPed() && Ignores(*other.AsPed(), body)) {
        return Verdict::PassesThrough;
    }
    // The ped is stopped by such an object without pushing it.
    if (body.IsPed() && other.IsObject() && other.AsObject()->uprootLimit > 0.0f) {
        return Verdict::CollidesAsFixed;
    }
    return Verdict::Collides;
}

// The first rule that matches wins. Tipped furniture and traffic light pieces must come before the
// vehicle rules, which could otherwise make them collide. Tipped furniture ignores only vehicles
// and peds, while a traffic light piece ignores whatever reaches this point.
Verdict JudgePair(CPhysical& body, CEntity& other) {
    CObject* object = body.AsObject();
    CObject* otherObject = other.AsObject();
    if (object != nullptr && IsVehicleOrPed(other) && object->IsTippedFurniture()) {
        return Ignore(*object, other);
    }
    if (otherObject != nullptr && IsVehicleOrPed(body) && otherObject->IsTippedFurniture()) {
        return Ignore(*otherObject, body);
    }
    if (IsFencePart(object) && IsFencePart(otherObject)) {
        return Verdict::PassesThrough;
    }
    if (object != nullptr && IsTrafficLightPiece(*object)) {
        return Ignore(*object, other);
    }
    if (otherObject != nullptr && IsTrafficLightPiece(*otherObject)) {
        return Ignore(*otherObject, body);
    }
    if (body.IsVehicle() && otherObject != nullptr) {
        return JudgeVehicleAndObject(*body.AsVehicle(), *otherObject, false);
    }
    if (object != nullptr && other.IsVehicle()) {
        return JudgeVehicleAndObject(*other.AsVehicle(), *object, true);
    }
    return JudgeRemainingPairs(body, other);
}

bool IsTippedStreetLight(const CEntity& entity) {
    return entity.GetUp().z < CObject::kUprightLimit &&
           CModelIndices::IsAnyOf(entity.modelIndex,
                                  {ModelEntry::TrafficLight, ModelEntry::LampPost1, ModelEntry::LampPost2,
                                   ModelEntry::LampPost3, ModelEntry::DoubleStreetLight});
}

bool ShiftsVehicleAndObject(CVehicle& vehicle, CObject& object, bool objectMoves) {
    if (IsUndisturbed(object)) {
        // A mark left from earlier is dropped here; otherwise the object would go on ignoring this
        // vehicle once it was knocked loose.
        if (object.ignoredEntity == &vehicle) {
            object.ignoredEntity = nullptr;
        }
        return true;
    }
    if (object.ignoredEntity == &vehicle) {
        return false;
    }
    if (!CornerLiesBelow(object, vehicle)) {
        return true;
    }
    // From here on the mark alone answers for this pair, even if the corner later rises above the
    // vehicle's origin, until the object is undisturbed again or ignores something else.
    if (objectMoves) {
        object.ignoredEntity = &vehicle;
    }
    return false;
}

bool IsPedThatStepsThrough(const CEntity& entity, const CEntity& partner) {
    return entity.IsPed() && (IsLooseBodyPartModel(partner.modelIndex) || entity.AsPed()->lastCollider == &partner);
}

} // namespace

PairResponse ChoosePairResponse(CPhysical& body, CEntity& other) {
    if (other.IsBuilding()) {
        // The flag may still be set from the previous pair, and a building is never passed through
        // on its account.
        body.physicsFlags.Clear(PhysicsFlag::PairExcluded);
        return body.IsCollidable() ? PairResponse::Fixed : PairResponse::None;
    }
    Verdict verdict = JudgePair(body, other);
    // Of two objects, only the one that moves can switch the response off.
    if (CObject* object = body.IsObject() ? body.AsObject() : other.AsObject();
        object != nullptr && !object->collisionResponse) {
        // This replaces whatever JudgePair chose, including a verdict to collide.
        verdict = Ignore(*object, body.IsObject() ? other : body);
    }
    // The flag is written before the early return, so it is up to date even for a body that is not
    // collidable. RidesOver leaves it clear, which keeps the other entity open to probes.
    body.physicsFlags.Set(PhysicsFlag::PairExcluded, verdict == Verdict::PassesThrough);

    if (verdict == Verdict::RidesOver || verdict == Verdict::PassesThrough || !body.IsCollidable()) {
        return PairResponse::None;
    }
    // Anything that is not a building must be a physical by this point. A stuck one is treated as
    // fixed, so the body takes the whole response.
    const bool fixed = verdict == Verdict::CollidesAsFixed || other.flags.Test(EntityFlag::Stuck) ||
                       other.AsPhysical()->physicsFlags.Test(PhysicsFlag::FixedObstacle);
    return fixed ? PairResponse::Fixed : PairResponse::Moving;
}

bool IsShiftedOutOf(CPhysical& body, CEntity& other) {
    if (other.IsBuilding()) {
        return true;
    }
    if ((IsVehicleOrPed(other) && IsTippedStreetLight(body)) || (IsVehicleOrPed(body) && IsTippedStreetLight(other))) {
        return false;
    }
    if (body.IsVehicle() && other.IsObject()) {
        return ShiftsVehicleAndObject(*body.AsVehicle(), *other.AsObject(), false);
    }
    if (body.IsObject() && other.IsVehicle()) {
        return ShiftsVehicleAndObject(*other.AsVehicle(), *body.AsObject(), true);
    }
    // Either side can call off the shift, whichever of them moves.
    return !IsPedThatStepsThrough(body, other) && !IsPedThatStepsThrough(other, body);
}

// For an upright box that reaches from -2 to 2 in height, the size puts the corner at 4 above the
// object's origin, though its top is at 2.
bool CornerLiesBelow(const CObject& object, const CVehicle& vehicle) {
    // The box's size stands in for its top corner, which errs on the side of a collision.
    const CVector corner = object.matrix.TransformPoint(object.GetColModel().boundingBox.Size());
    // The second test covers a tilted vehicle. With one upside down at a height of 10 and a corner
    // right above it at 11, the first test fails, but in the vehicle's own space the corner is at
    // -1 and counts as below.
    return corner.z < vehicle.GetPosition().z || vehicle.matrix.InverseTransformPoint(corner).z < 0.0f;
}
