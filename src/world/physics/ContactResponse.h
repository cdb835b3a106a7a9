#pragma once

// What the collision passes do with all the contacts of one pair: impulses, damage records, sound and friction.

#include "world/collision/CollisionContact.h"

#include <span>

class CEntity;
class CPhysical;

/// The largest impulse that any one contact gave each side.
struct PairImpulses {
    float onBody = 0.0f;
    float onOther = 0.0f;
};

/// False when the body is already leaving every contact.
bool RespondToFixed(CPhysical& body, CEntity& other, std::span<CCollisionContact> contacts);
PairImpulses RespondToMoving(CPhysical& body, CPhysical& other, std::span<CCollisionContact> contacts);

/// Knocks a ped down or breaks an object that has met a vehicle.
void DealOutHarm(CPhysical& body, CPhysical& other, const PairImpulses& impulses);
/// An entity that was moved by its own code falls under physics once it has collided.
void HandOverToPhysics(CPhysical& entity);
