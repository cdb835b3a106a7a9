#include "world/physics/Movement.h"

#include "base/FrameTimer.h"
#include "base/ScopedValue.h"
#include "peds/Ped.h"
#include "vehicles/WheeledVehicle.h"
#include "world/WorldGrid.h"
#include "world/physics/ContactResponse.h"
#include "world/physics/SubSteps.h"

namespace {

/// Something that moves by its own code only looks for what it has run into, and then falls under physics.
void LookForContact(CPhysical& body) {
    body.flags.Clear(EntityFlag::GroundTested);
    CWorldGrid::AdvanceScanCode();
    for (const CSectorEntry* entry = body.sectorLinks.first; entry != nullptr; entry = entry->next) {
        if (body.CollideWithSectorSimple(*entry->sector)) {
            HandOverToPhysics(body);
            return;
        }
    }
}

void ClearPassFlags(CPhysical& body) {
    body.physicsFlags.Clear({PhysicsFlag::PairExcluded, PhysicsFlag::BeingShifted});
}

/// Makes the whole move without answering any contact. When there is one, the vehicle is put back.
bool TryWholeMove(CVehicle& vehicle, const CMatrix& start) {
    const CVector startSpeed = vehicle.moveSpeed;
    AdvancePlacement(vehicle);

    const bool wasCollidable = vehicle.IsCollidable();
    ClearPassFlags(vehicle);
    vehicle.physicsFlags.Set(PhysicsFlag::TestOnly);
    vehicle.flags.Clear(EntityFlag::Collidable);
    const bool blocked = vehicle.CheckCollisionInOwnSectors();
    vehicle.flags.Set(EntityFlag::Collidable, wasCollidable);
    vehicle.physicsFlags.Clear(PhysicsFlag::TestOnly);

    if (!blocked) {
        vehicle.stateFlags.Set(VehicleStateFlag::CollisionTested);
        return true;
    }
    RestorePlacement(vehicle, start);
    vehicle.moveSpeed = startSpeed;
    if (vehicle.vehicleFlags.Test(VehicleFlag::Pursuer)) {
        vehicle.elasticity *= 2.0f;
    }
    return false;
}

bool HasJustFoundGround(const CPhysical& body) {
    const CPed* ped = body.AsPed();
    return ped != nullptr && ped->moveSpeed.z == 0.0f && ped->pedFlags.Test(PedFlag::OnGround) &&
           !ped->pedFlags.Test(PedFlag::WasOnGround);
}

/// Tests the places short of the whole move, each reached from `start`, where the body is left. False on a collision.
bool TrySubSteps(CPhysical& body, CMatrix& start, int count) {
    const ScopedValue keepTimeStep(CFrameTimer::timeStep);
    const float length = CFrameTimer::timeStep / static_cast<float>(count);
    CWheeledVehicle* wheeled = body.IsVehicle() ? body.AsVehicle()->AsWheeled() : nullptr;
    for (int i = 1; i < count; ++i) {
        CFrameTimer::timeStep = static_cast<float>(i) * length;
        AdvancePlacement(body);
        const bool collided = body.CheckCollisionInOwnSectors();
        if (HasJustFoundGround(body)) {
            start.position.z = body.GetPosition().z;
        }
        RestorePlacement(body, start);
        if (collided) {
            return false;
        }
        // Only the ground under the place where the move ends may compress the springs.
        if (wheeled != nullptr) {
            wheeled->springRatio.fill(1.0f);
        }
    }
    return true;
}

bool NeedsCollisionPass(const CPhysical& body) {
    if (!body.moveSpeed.IsZero() || !body.turnSpeed.IsZero() || body.status == EntityStatus::Player) {
        return true;
    }
    if (const CVehicle* vehicle = body.AsVehicle()) {
        return vehicle->stateFlags.Test(VehicleStateFlag::OnMovingGround);
    }
    return body.IsPed() ? body.AsPed()->IsPlayer() : !body.IsObject();
}

bool TryFinalMove(CPhysical& body, const CMatrix& start) {
    AdvancePlacement(body);
    ClearPassFlags(body);
    if (!NeedsCollisionPass(body)) {
        return true;
    }
    if (CVehicle* vehicle = body.AsVehicle()) {
        vehicle->stateFlags.Set(VehicleStateFlag::CollisionTested);
    }
    if (body.CheckCollisionInOwnSectors()) {
        RestorePlacement(body, start);
        return false;
    }
    return true;
}

/// False when the body collided: it is then back at `start`, with new speeds.
bool TryMove(CPhysical& body, CMatrix& start) {
    const ScopedValue keepElasticity(body.elasticity);
    const SubStepPlan plan = PlanSubSteps(body);
    if (plan.doubleElasticity) {
        body.elasticity *= 2.0f;
    }
    if (plan.tryWholeMoveFirst && TryWholeMove(*body.AsVehicle(), start)) {
        return true;
    }
    return (plan.count <= 1 || TrySubSteps(body, start, plan.count)) && TryFinalMove(body, start);
}

} // namespace

void CPhysical::MoveAndCollide() {
    distanceMoved = 0.0f;
    ClearPassFlags(*this);
    if (!IsCollidable() || type == EntityType::Extra) {
        FinishMove(*this);
        return;
    }
    if (status == EntityStatus::Simple) {
        LookForContact(*this);
        FinishMove(*this);
        return;
    }
    CMatrix start = matrix;
    if (TryMove(*this, start)) {
        distanceMoved = Distance(GetPosition(), start.position);
        physicsFlags.Clear({PhysicsFlag::NearTrain, PhysicsFlag::PairExcluded});
        FinishMove(*this);
    }
}
