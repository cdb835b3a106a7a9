#include "base/FrameTimer.h"
#include "peds/Ped.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"
#include "world/physics/BodyMath.h"
#include "world/physics/Movement.h"
#include "world/physics/PairRules.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

/// The share of its speeds that a wedged body keeps per time step.
constexpr float kWedgedDamping = 0.707f;

/// How far a body is pushed, in contact depths.
struct PushStrength {
    float average = 0.0f; ///< Along the mean of all contacts.
    float deepest = 0.0f; ///< Along the deepest one, on top of that.
};

constexpr PushStrength kFirstPush = {1.2f, 0.2f};
constexpr PushStrength kFinalPush = {1.5f, 0.4f};
constexpr float kVehicleSeparation = 0.5f;
/// Limits how far a ped is slid along a deck that is almost level.
constexpr float kMaxDeckNormalZ = 0.9f;

CContactBuffer shiftContacts;

/// The push that the entities of one sector add up to.
struct Shift {
    CVector offset;
    bool any = false;
    CEntity* boat = nullptr; ///< The boat that a ped is pushed out of.
};

bool IsDamped(const CPhysical& body) {
    if (!body.flags.Test(EntityFlag::TouchingStatic)) {
        return false;
    }
    if (CWorldGrid::finalShiftPass) {
        return true;
    }
    if (!body.IsPed()) {
        return false;
    }
    // A ped on a train or ferry has to keep up with it.
    const CPhysical* ground = body.AsPed()->ground.entity;
    return ground == nullptr || !IsUnstoppable(*ground);
}

bool IsSolidFor(const CPhysical& body, const CEntity& other) {
    if (!other.IsObject()) {
        return other.IsBuilding() || other.type == EntityType::Extra;
    }
    const auto& object = static_cast<const CObject&>(other);
    return IsImmovable(object) || (body.IsPed() && object.IsStatic() && !object.objectFlags.Test(ObjectFlag::Hit));
}

/// A body that touches something static gives way only to what is solid, or it could be squeezed into a wall.
bool IsCandidate(const CPhysical& body, const CEntity& other) {
    return &other != &body && other.scanCode != CWorldGrid::scanCode && other.IsCollidable() &&
           (!body.flags.Test(EntityFlag::TouchingStatic) || IsSolidFor(body, other));
}

bool IsBoat(const CEntity& entity) {
    return entity.IsVehicle() && entity.AsVehicle()->IsBoat();
}

/// Away from the other vehicle, but no more steeply down than this one is tilted.
CVector SeparationDirection(const CPhysical& vehicle, const CEntity& other) {
    CVector direction = (vehicle.GetPosition() - other.GetPosition()).Normalised();
    direction.z = std::max(direction.z, std::min({vehicle.GetForward().z, vehicle.GetRight().z, 0.0f}));
    return direction;
}

/// A level push that is the longer the flatter the contact is.
CVector SlideAlongDeck(const CCollisionContact& contact) {
    const float flatness = 1.0f / (1.0f - std::min(std::abs(contact.normal.z), kMaxDeckNormalZ));
    return {contact.normal.XY().Normalised() * contact.depth * flatness, 0.0f};
}

void AddPush(CPhysical& body, CEntity& other, std::span<const CCollisionContact> contacts, Shift& shift) {
    const PushStrength& strength = CWorldGrid::finalShiftPass ? kFinalPush : kFirstPush;
    const float share = strength.average / static_cast<float>(contacts.size());
    for (const CCollisionContact& contact : contacts) {
        shift.offset += contact.normal * contact.depth * share;
    }
    const CCollisionContact& deepest = *std::ranges::max_element(contacts, {}, &CCollisionContact::depth);
    if (body.IsVehicle() && other.IsVehicle()) {
        shift.offset += SeparationDirection(body, other) * deepest.depth * kVehicleSeparation;
    } else if (body.IsPed() && IsBoat(other)) {
        shift.offset += SlideAlongDeck(deepest);
        shift.boat = &other;
    } else if (IsBoat(body) && other.IsPed()) {
        other.matrix.position -= SlideAlongDeck(deepest);
    } else {
        shift.offset += deepest.normal * deepest.depth * strength.deepest;
    }
    shift.any = true;
}

bool ShiftOutOfOwnSectors(CPhysical& body) {
    CWorldGrid::AdvanceScanCode();
    if (body.IsVehicle()) {
        body.physicsFlags.Set(PhysicsFlag::BeingShifted);
    }
    bool shifted = false;
    for (const CSectorEntry* entry = body.sectorLinks.first; entry != nullptr; entry = entry->next) {
        shifted |= body.ShiftOutOfSector(*entry->sector);
    }
    body.physicsFlags.Clear(PhysicsFlag::BeingShifted);
    return shifted;
}

bool StillCollides(CPhysical& body) {
    CWorldGrid::AdvanceScanCode();
    bool collided = false;
    for (const CSectorEntry* entry = body.sectorLinks.first; entry != nullptr; entry = entry->next) {
        collided |= body.CollideWithSectorLists(*entry->sector);
        if (collided && !CWorldGrid::finalShiftPass) {
            break;
        }
    }
    return collided;
}

} // namespace

void CPhysical::DampAndShift() {
    distanceMoved = 0.0f;
    if (status == EntityStatus::Simple) {
        FinishMove(*this);
        return;
    }
    if (IsDamped(*this)) {
        const float kept = std::pow(kWedgedDamping, CFrameTimer::timeStep);
        moveSpeed *= kept;
        turnSpeed *= kept;
    }
    const CMatrix start = matrix;
    AdvancePlacement(*this);
    if (ShiftOutOfOwnSectors(*this) && StillCollides(*this)) {
        RestorePlacement(*this, start);
        return;
    }
    distanceMoved = Distance(GetPosition(), start.position);
    FinishMove(*this);
}

bool CPhysical::ShiftOutOfSector(CSector& sector) {
    if (type == EntityType::Extra) {
        return false;
    }
    const CVector centre = GetBoundCentre();
    const float radius = GetBoundRadius();
    Shift shift;
    for (const CEntityList& list : sector.CollidingLists()) {
        for (CEntity* other : CEntityListWalk(list)) {
            if (!IsCandidate(*this, *other) || !other->BoundingSphereNearPoint(centre, radius) ||
                !IsShiftedOutOf(*this, *other)) {
                continue;
            }
            CWorldGrid::Stamp(*other);
            if (const int count = CollideWithEntity(*other, shiftContacts); count > 0) {
                AddPush(*this, *other, std::span(shiftContacts).first(count), shift);
            }
        }
    }
    if (!shift.any) {
        return false;
    }
    matrix.position += shift.offset;
    if (shift.boat != nullptr) {
        // The ped finds its footing on the deck again.
        CollideWithEntity(*shift.boat, shiftContacts);
    }
    return true;
}
