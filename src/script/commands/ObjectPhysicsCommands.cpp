// How the script's objects move, weigh, take damage and ride on vehicles, and clearing a box of them.

#include "script/CommandTable.h"
#include "script/ScriptQueries.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/Dummy.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

namespace {

/// From the script's units per second to units per time step.
constexpr float kScriptSpeedScale = 0.02f;
/// At this mass or more an object stands fixed like a building.
constexpr float kImmovableMass = 99998.0f;

// Each axis is scaled on its own, so a script value of 50 becomes 50 * 0.02 = 1 per time step. The
// result replaces the current turn speed and is not added to it.
void SetObjectTurnSpeed(CObject& object, float x, float y, float z) {
    object.turnSpeed = {x * kScriptSpeedScale, y * kScriptSpeedScale, z * kScriptSpeedScale, 1.0f};
}

void SetObjectMass(CObject& object, float mass, float turnMass, float airResistance) {
    object.mass = mass;
    object.turnMass = turnMass;
    object.airResistance = airResistance;
    // The limit itself counts as immovable: 99998 takes this branch, 99997 the other. Both
    // branches write the same three flags, so an object can be made fixed and later loose again
    // without a flag lingering from the earlier call.
    if (mass >= kImmovableMass) {
        object.physicsFlags.Set(PhysicsFlag::Immovable);
        object.physicsFlags.Set(PhysicsFlag::FixedObstacle);
        object.physicsFlags.Clear(PhysicsFlag::Gravity);
    } else {
        object.physicsFlags.Set(PhysicsFlag::Gravity);
        object.physicsFlags.Clear(PhysicsFlag::Immovable);
        object.physicsFlags.Clear(PhysicsFlag::FixedObstacle);
    }
}

/// The two groups stand for any blow and any weapon.
bool HasObjectBeenDamagedByWeapon(CObject* object, WeaponType weapon) {
    // A missing object answers false, so the script may ask about one that is already gone.
    if (object == nullptr) {
        return false;
    }
    // A group has its own enum value, which would not equal the particular weapon stored in the
    // object. It therefore needs a membership test in place of the comparison below.
    if (weapon == WeaponType::AnyMelee || weapon == WeaponType::AnyWeapon) {
        return IsWeaponTypeInGroup(object->lastDamageWeapon, weapon);
    }
    // The object holds a single weapon, so a hit by another weapon hides the one before it.
    return object->lastDamageWeapon == weapon;
}

// The query above does not reset what it reads. Until this runs, the same old hit keeps answering
// true.
void ClearObjectLastWeaponDamage(CObject* object) {
    if (object != nullptr) {
        object->lastDamageWeapon = WeaponType::NoDamage;
    }
}

void SetProof(CObject& object, EntityFlag proof, bool on) {
    if (on) {
        object.flags.Set(proof);
    } else {
        object.flags.Clear(proof);
    }
}

// All five protections are written on each call. A false argument takes away a protection given
// earlier, so a caller that wants to change one must pass the other four as they are.
void SetObjectProofs(CObject& object, bool bullets, bool fire, bool explosions, bool collisions, bool melee) {
    SetProof(object, EntityFlag::BulletProof, bullets);
    SetProof(object, EntityFlag::FireProof, fire);
    SetProof(object, EntityFlag::ExplosionProof, explosions);
    SetProof(object, EntityFlag::CollisionProof, collisions);
    SetProof(object, EntityFlag::MeleeProof, melee);
}

/// The traffic lights leave a damaged object's heads dark.
void HideObjectTrafficLights(CObject& object) {
    object.flags.Set(EntityFlag::Damaged);
}

void RemoveFromWorld(CEntity& entity) {
    // The instance goes while the entity still exists. After the next call the reference must not
    // be used.
    entity.DestroyInstance();
    CWorldGrid::DestroyEntity(&entity);
}

/// The corners may come in any order. Objects that the script, a cutscene or their maker keeps stay.
void RemoveObjectsAndDummiesInBox(CVector corner1, CVector corner2) {
    const auto inBox = [&](const CEntity& entity) {
        return entity.InsideBox(corner1.x, corner1.y, corner1.z, corner2.x, corner2.y, corner2.z);
    };
    // The two pools are checked separately, so a missing one does not keep the other from being
    // cleared.
    if (CPools::ObjectPool != nullptr) {
        // Entities are destroyed during the walk, so the iteration must cope with the current
        // entry vanishing from the pool.
        for (CObject* object : CPools::ObjectPool->Descending()) {
            if (object->IsRemovable() && inBox(*object)) {
                RemoveFromWorld(*object);
            }
        }
    }
    if (CPools::DummyPool != nullptr) {
        for (CDummy* dummy : CPools::DummyPool->Descending()) {
            // Dummies have no test like IsRemovable: being in the box is enough.
            if (inBox(*dummy)) {
                RemoveFromWorld(*dummy);
            }
        }
    }
}

void AttachObjectToVehicle(CObject& object, CVehicle* vehicle, CVector offset) {
    // With no vehicle the object keeps whatever attachment it has.
    if (vehicle != nullptr) {
        object.AttachToEntity(vehicle, offset);
    }
}

void DetachObject(CObject* object) {
    // The null test on attachedTo must come before IsVehicle. An object attached to something
    // other than a vehicle stays attached.
    if (object != nullptr && object->attachedTo.Get() != nullptr && object->attachedTo.Get()->IsVehicle()) {
        object->Detach();
    }
}

} // namespace

void AddObjectPhysicsCommands(ScriptCommandTable& table) {
    table.Add(1516, "SetObjectTurnSpeed", SetObjectTurnSpeed);
    table.Add(1517, "SetObjectMass", SetObjectMass);
    table.Add(1543, "HasObjectBeenDamagedByWeapon", HasObjectBeenDamagedByWeapon);
    table.Add(1544, "ClearObjectLastWeaponDamage", ClearObjectLastWeaponDamage);
    table.Add(1547, "SetObjectProofs", SetObjectProofs);
    table.Add(1556, "HideObjectTrafficLights", HideObjectTrafficLights);
    table.Add(1563, "RemoveObjectsAndDummiesInBox", RemoveObjectsAndDummiesInBox);
    table.Add(1618, "AttachObjectToVehicle", AttachObjectToVehicle);
    table.Add(1619, "DetachObject", DetachObject);
}
