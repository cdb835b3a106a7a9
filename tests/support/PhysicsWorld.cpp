/*
 * Creates the bodies of the physics tests from two collision models, the ball and the crate.
 * Balls, cars and peds go through MakeIdeal and share the ball's shape, so that a collision
 * differs only by class, flags and mass. The crate skips MakeIdeal and gets losses of its own.
 */
#include "support/PhysicsWorld.h"

namespace test {

namespace {

template <class Body>
Body* MakeIdeal(Body* body, float mass) {
    body->mass = mass;
    body->turnMass = mass;
    body->airResistance = 1.0f;
    body->elasticity = 0.0f;
    body->physicsFlags.Clear(PhysicsFlag::Gravity);
    return body;
}

} // namespace

// Eight spheres sit at the corners of a smaller cube: each reaches 0.25 + 0.25 = 0.5 from the
// centre, which gives the crate its side of 1.
sample::CollisionShape PhysicsWorld::CrateShape() {
    sample::CollisionShape shape;
    for (const float x : {-0.25f, 0.25f}) {
        for (const float y : {-0.25f, 0.25f}) {
            for (const float z : {-0.25f, 0.25f}) {
                shape.AddSphere({x, y, z}, 0.25f, SurfaceKind::Crate);
            }
        }
    }
    return shape;
}

CObject* PhysicsWorld::AddCrate(const CVector& position, float heading) {
    auto* crate = new CObject;
    crate->mass = 30.0f;
    crate->turnMass = 30.0f;
    crate->airResistance = 0.99f;
    crate->elasticity = 0.2f;
    return Place(crate, crateModel, position, heading);
}

CObject* PhysicsWorld::AddBall(const CVector& position, float mass) {
    return Place(MakeIdeal(new CObject, mass), ballModel, position);
}

BareCar* PhysicsWorld::AddCar(const CVector& position, float mass) {
    BareCar* car = MakeIdeal(new BareCar, mass);
    car->status = EntityStatus::Physics;
    return Place(car, ballModel, position);
}

BarePed* PhysicsWorld::AddPed(const CVector& position, float mass) {
    BarePed* ped = MakeIdeal(new BarePed, mass);
    ped->flags.Set(EntityFlag::PointMass);
    return Place(ped, ballModel, position);
}

void PhysicsWorld::Rest(CPhysical& body) {
    body.flags.Set(EntityFlag::AtRest);
    // Setting the flag does not touch the moving list, so the body is taken off it here as well.
    body.UnlinkFromMovingList();
}

} // namespace test
