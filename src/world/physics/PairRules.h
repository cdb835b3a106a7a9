#pragma once

// Which overlapping pairs collide. `body` is the entity that is moving, `other` the one that it meets. The rules set
// and clear the ignore links of both as they go.

#include <cstdint>

class CEntity;
class CObject;
class CPhysical;
class CVehicle;

enum class PairResponse : uint8_t {
    None,   ///< The contacts are looked for, but not answered.
    Fixed,  ///< The other entity does not give way.
    Moving, ///< The two exchange impulses.
};

/// For the collision pass. Also sets or clears the body's `PhysicsFlag::PairExcluded`.
PairResponse ChoosePairResponse(CPhysical& body, CEntity& other);
/// For the shift pass: whether the body is pushed out of the other entity.
bool IsShiftedOutOf(CPhysical& body, CEntity& other);

/// Whether the object lies so low that the vehicle drives over it.
bool CornerLiesBelow(const CObject& object, const CVehicle& vehicle);
