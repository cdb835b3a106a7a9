// The geometric questions of the garages: what is inside, outside or touching a garage's box.

#include "gameplay/garages/GarageSystem.h"

#include "base/FrameTimer.h"
#include "peds/Ped.h"
#include "peds/PedState.h"
#include "peds/objectives/PedObjective.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

#include <cmath>

namespace {

// Answers how an entity stands to a garage's box, and uses those answers to push, centre or delete
// vehicles. The entity tests carry the model's collision spheres into world space and hand them to
// IsPointInside, where the growth sets the question: minus the radius demands the whole sphere
// inside, plus the radius accepts an overlap. CrusherRectangle swaps in a plain rectangle test in
// IsEntityInside and IsEntityOutside. The vehicle jobs run through ForEachTouchingVehicle, whose
// visitor decides whether the walk goes on.
constexpr float kParkedSpeedLimit = 0.01f;
// The square of 0.01, so the whole speed is held to the same limit as a single axis.
constexpr float kParkedSpeedSquaredLimit = 0.0001f;
constexpr float kPushStrength = 0.02f;
constexpr float kCentringStep = 0.4f;
constexpr float kCentredTolerance = 0.3f;
// The z part of a unit up vector: 0.5 is a lean of 60 degrees.
constexpr float kUprightLimit = 0.5f;

bool IsCarOrBike(const CVehicle& vehicle) {
    return vehicle.IsCar() || vehicle.IsBike();
}

// Sphere centres are stored in model space, so the matrix makes them turn and move with the
// entity.
CVector SphereCentre(const CEntity& entity, const CCollisionSphere& sphere) {
    return entity.matrix.TransformPoint(sphere.centre);
}

/// Every bound of the rectangle widened by `growth`, and the height range likewise.
bool IsPositionNearRectangle(const CGarage& garage, const CVector& position, float growth) {
    const CRect2D area = garage.rectangle.Grown(growth);
    return area.Contains(position.x, position.y) && position.z >= garage.baseCorner.z - growth &&
           position.z <= garage.topHeight + growth;
}

/// The rectangle test that kind 12 uses for its spheres in place of the box.
bool SphereOverlapsRectangle(const CGarage& garage, const CVector& centre, float radius, float growth) {
    const CRect2D& r = garage.rectangle;
    // Takes the sphere as its bounding square and ignores height. With left at 10, growth 0 and
    // radius 1, a centre at x 9.5 reaches 10.5 and passes on that side.
    return centre.x + radius >= r.left - growth && centre.x - radius <= r.right + growth &&
           centre.y + radius >= r.top - growth && centre.y - radius <= r.bottom + growth;
}

// Visits the touching vehicles until `visit` returns false. A visitor may delete the vehicle it
// was given, since the reference is not used again after the call; the pool walk has to bear that
// too.
template <class Visit>
void ForEachTouchingVehicle(const CGarage& garage, Visit visit) {
    if (CPools::VehiclePool == nullptr) {
        return;
    }
    for (CVehicle* vehicle : CFixedPool<CVehicle>::DescendingWalk{*CPools::VehiclePool}) {
        if (garage.IsEntityTouching(*vehicle) && !visit(*vehicle)) {
            return;
        }
    }
}

void DeleteVehicle(CVehicle& vehicle) {
    // The grid must let go of the vehicle before it is destroyed, or it would keep a dangling
    // pointer. The caller's reference is dead after this call.
    CWorldGrid::RemoveEntity(&vehicle);
    delete &vehicle;
}

} // namespace

// Measures the point's offset from the base corner along each unit side direction. With the corner
// at (0, 0) and perpendicular sides of 10 and 6, the point (4, 7) gives 4 and 7: outside at growth
// 0, inside at growth 1. A negative growth shrinks the box on all sides, floor and ceiling
// included.
bool CGarage::IsPointInside(const CVector& point, float growth) const {
    if (point.z < baseCorner.z - growth || point.z > topHeight + growth) {
        return false;
    }
    const CVector2D offset = point.XY() - baseCorner.XY();
    const float along1 = DotProduct(offset, side1Direction);
    const float along2 = DotProduct(offset, side2Direction);
    return along1 >= -growth && along1 <= side1Length + growth && along2 >= -growth && along2 <= side2Length + growth;
}

float CGarage::SquaredDistanceToRectangle(const CVector& point) const {
    // `top` is the smaller y and `bottom` the larger. For bounds 0 to 10 in x and 0 to 6 in y, the
    // point (13, 10) gives 3 and 4, so 25; compare the result with a squared limit.
    const float dx = point.x < rectangle.left    ? rectangle.left - point.x
                     : point.x > rectangle.right ? point.x - rectangle.right
                                                 : 0.0f;
    const float dy = point.y < rectangle.top      ? rectangle.top - point.y
                     : point.y > rectangle.bottom ? point.y - rectangle.bottom
                                                  : 0.0f;
    return dx * dx + dy * dy;
}

// True when the position and every sphere pass; a model without spheres is judged by its position
// alone.
bool CGarage::IsEntityInside(const CEntity& entity, float tolerance) const {
    if (!IsPositionNearRectangle(*this, entity.GetPosition(), tolerance)) {
        return false;
    }
    for (const CCollisionSphere& sphere : entity.GetColModel().spheres) {
        const CVector centre = SphereCentre(entity, sphere);
        // A sphere of radius 1 at tolerance 0 gives growth -1, so its centre must keep 1 unit from
        // each face. Kind 12 asks only that the sphere overlap the rectangle.
        const bool inside = type == eGarageType::CrusherRectangle
                                ? SphereOverlapsRectangle(*this, centre, sphere.radius, tolerance)
                                : IsPointInside(centre, tolerance - sphere.radius);
        if (!inside) {
            return false;
        }
    }
    return true;
}

// Not the negation of IsEntityInside: a car halfway through the door gets false from both. A
// position within the widened rectangle fails at any height, before a sphere is looked at.
bool CGarage::IsEntityOutside(const CEntity& entity, float margin) const {
    const CRect2D area = rectangle.Grown(margin);
    const CVector& position = entity.GetPosition();
    if (position.x > area.left && position.x < area.right && position.y > area.top && position.y < area.bottom) {
        return false;
    }
    for (const CCollisionSphere& sphere : entity.GetColModel().spheres) {
        const CVector centre = SphereCentre(entity, sphere);
        if (type == eGarageType::CrusherRectangle) {
            const float reach = sphere.radius + margin;
            if (centre.x + reach > rectangle.left && centre.x - reach < rectangle.right &&
                centre.y + reach > rectangle.top && centre.y - reach < rectangle.bottom) {
                return false;
            }
        } else if (IsPointInside(centre, sphere.radius + margin)) {
            return false;
        }
    }
    return true;
}

bool CGarage::IsEntityTouching(const CEntity& entity) const {
    const CCollisionModel& model = entity.GetColModel();
    // A cheap rejection before the sphere loop: an entity whose position is further from the
    // bounds than its bounding radius is skipped.
    if (!IsPositionNearRectangle(*this, entity.GetPosition(), model.boundingSphere.radius)) {
        return false;
    }
    for (const CCollisionSphere& sphere : model.spheres) {
        if (IsPointInside(SphereCentre(entity, sphere), sphere.radius)) {
            return true;
        }
    }
    return false;
}

// True once a single sphere lies wholly clear of the box, widened by the margin. A sphere that
// straddles a face still counts as in.
bool CGarage::IsEntityNotInside(const CEntity& entity, float margin) const {
    for (const CCollisionSphere& sphere : entity.GetColModel().spheres) {
        if (!IsPointInside(SphereCentre(entity, sphere), sphere.radius + margin)) {
            return true;
        }
    }
    return false;
}

bool CGarage::IsPlayerCarParked() const {
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    const CPlayerPed* player = GetCurrentPlayerPed();
    // The null tests must come first, as the later ones dereference both pointers. A player who is
    // about to get out does not count, even while his state is still InVehicle.
    if (vehicle == nullptr || player == nullptr || !IsCarOrBike(*vehicle) || player->state != ePedState::InVehicle ||
        player->objective.current == ePedObjective::LeaveVehicle) {
        return false;
    }
    const CVector& position = vehicle->GetPosition();
    const CVector& speed = vehicle->moveSpeed;
    // Both limits matter: a speed of (0.008, 0.008, 0) passes on each axis, but its square,
    // 0.000128, exceeds 0.0001.
    return rectangle.Contains(position.x, position.y) && std::abs(speed.x) <= kParkedSpeedLimit &&
           std::abs(speed.y) <= kParkedSpeedLimit && std::abs(speed.z) <= kParkedSpeedLimit &&
           speed.x * speed.x + speed.y * speed.y + speed.z * speed.z <= kParkedSpeedSquaredLimit &&
           IsEntityInside(*vehicle, 0.0f);
}

bool CGarage::AnyOtherCarTouching(const CVehicle* except) const {
    bool found = false;
    ForEachTouchingVehicle(*this, [&](CVehicle& vehicle) {
        // Overwritten at each visit, so the walk has to stop at the first hit; going on would let
        // a later wreck or `except` turn it back to false.
        found = &vehicle != except && !vehicle.IsWrecked();
        return !found;
    });
    return found;
}

bool CGarage::AnyOtherPedTouching(const CPed* except) const {
    if (CPools::PedPool == nullptr) {
        return false;
    }
    for (CPed* ped : CFixedPool<CPed>::DescendingWalk{*CPools::PedPool}) {
        if (ped != except && IsEntityTouching(*ped)) {
            return true;
        }
    }
    return false;
}

bool CGarage::AnyCarStickingOut() const {
    bool found = false;
    ForEachTouchingVehicle(*this, [&](CVehicle& vehicle) {
        for (const CCollisionSphere& sphere : vehicle.GetColModel().spheres) {
            // Needs a sphere wholly outside on a vehicle that also touches the box, that is, one
            // standing across its edge.
            if (!IsPointInside(SphereCentre(vehicle, sphere), sphere.radius)) {
                found = true;
                break;
            }
        }
        return !found;
    });
    return found;
}

void CGarage::PushOtherCarsOut(const CVehicle* except) const {
    const CVector2D centre = rectangle.Centre();
    ForEachTouchingVehicle(*this, [&](CVehicle& vehicle) {
        if (&vehicle == except) {
            return true;
        }
        for (const CCollisionSphere& sphere : vehicle.GetColModel().spheres) {
            // Tests the bare sphere centre. The break below limits a vehicle to one push per call,
            // however many of its spheres are out.
            if (!IsPointInside(SphereCentre(vehicle, sphere))) {
                const CVector2D away = (vehicle.GetPosition().XY() - centre).Normalised();
                vehicle.moveSpeed.x += away.x * kPushStrength * CFrameTimer::timeStep;
                vehicle.moveSpeed.y += away.y * kPushStrength * CFrameTimer::timeStep;
                break;
            }
        }
        return true;
    });
}

// Moves the car at most 0.4 units per call. From 1.0 away it goes to 0.6, then 0.2, then onto the
// centre. The position is set directly, so nothing is moved while another car or a ped other than
// the player touches the box.
void CGarage::CentreCarInside(CVehicle& vehicle) const {
    if (AnyOtherCarTouching(&vehicle) || AnyOtherPedTouching(GetCurrentPlayerPed())) {
        return;
    }
    const CVector old = vehicle.GetPosition();
    const CVector2D toCentre = rectangle.Centre() - old.XY();
    const float distance = toCentre.Length();
    CVector moved = old;
    // Landing exactly on the centre avoids overshooting, and keeps a distance of 0 out of the
    // division below.
    if (distance < kCentringStep) {
        moved.x += toCentre.x;
        moved.y += toCentre.y;
    } else {
        moved.x += toCentre.x / distance * kCentringStep;
        moved.y += toCentre.y / distance * kCentringStep;
    }
    vehicle.SetPosition(moved);
    // The test reads the car's own position, so the move is made first and undone if it leaves the
    // car outside.
    if (!IsEntityInside(vehicle, kCentredTolerance)) {
        vehicle.SetPosition(old);
    }
}

void CGarage::RemoveCarsStickingOut() const {
    ForEachTouchingVehicle(*this, [&](CVehicle& vehicle) {
        // Judges by the vehicle's position, not its spheres. Returning false after a deletion
        // limits this to one vehicle per call.
        if (!IsPointInside(vehicle.GetPosition()) && !vehicle.vehicleFlags.Test(VehicleFlag::KeptByScript) &&
            vehicle.IsRemovable()) {
            DeleteVehicle(vehicle);
            return false;
        }
        return true;
    });
}

void CGarage::ClearWrecksFar() const {
    ForEachTouchingVehicle(*this, [&](CVehicle& vehicle) {
        // Takes wrecks and also cars lying on their side or roof, provided their position is in
        // the box.
        if (IsCarOrBike(vehicle) && IsPointInside(vehicle.GetPosition()) &&
            (vehicle.IsWrecked() || vehicle.GetUp().z < kUprightLimit)) {
            DeleteVehicle(vehicle);
        }
        return true;
    });
}

void CGarage::ClearWrecksNear() const {
    ForEachTouchingVehicle(*this, [&](CVehicle& vehicle) {
        if (!IsCarOrBike(vehicle) || !vehicle.IsWrecked()) {
            return true;
        }
        // A closed garage loses any touching wreck. In other states a wreck is spared while each
        // of its spheres at least overlaps the box, so only one reaching out of it goes.
        if (state != eGarageState::Closed) {
            bool allInside = true;
            for (const CCollisionSphere& sphere : vehicle.GetColModel().spheres) {
                allInside = allInside && IsPointInside(SphereCentre(vehicle, sphere), sphere.radius);
            }
            if (allInside) {
                return true;
            }
        }
        DeleteVehicle(vehicle);
        return true;
    });
}
