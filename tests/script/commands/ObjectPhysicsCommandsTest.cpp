/*
 * Checks the script commands that clear a box of objects, change an object's mass and spin, and
 * ask which weapon damaged it last. Each run starts a new script with `thing` and `hit` declared
 * afresh, so an object's handle has to be put into `thing` again every time. The objects
 * themselves stay in the test world and carry their state from one run to the next.
 */
#include "support/PedFixture.h"
#include "support/ScriptRunner.h"
#include "support/VectorMatchers.h"
#include "world/Pools.h"
#include "world/objects/DummyObject.h"
#include "world/objects/Object.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using test::IsNear;

class ObjectPhysicsCommandsTest : public test::PedFixture {
protected:
    void Run(const std::string& source) {
        script.Start("global thing hit \n" + source);
        script.Step();
    }

    CObject* AddObject(const CVector& position, ObjectOwnerKind owner) {
        CObject* object = test::TestWorld::Place(new CObject(crate, false), crate, position);
        object->ownerKind = owner;
        return object;
    }

    const int crate = world.AddModel(sample::CollisionShape().AddBox({-1, -1, -1}, {1, 1, 1}), "crate");
    test::ScriptRunner script{bundle};
};

TEST_F(ObjectPhysicsCommandsTest, ABoxIsClearedOfDummiesAndOfTheObjectsThatNobodyKeeps) {
    // A watched pointer reads null once its entity is deleted, so the removal can be checked
    // without touching freed memory.
    const WatchedPtr<CEntity> dummyInside = test::TestWorld::Place(new CDummyObject, crate, {5.0f, 5.0f, 1.0f});
    const WatchedPtr<CEntity> dummyOutside = test::TestWorld::Place(new CDummyObject, crate, {5.0f, 5.0f, 12.0f});
    const WatchedPtr<CObject> loose = AddObject({2.0f, 8.0f, 0.0f}, ObjectOwnerKind::World);
    const WatchedPtr<CObject> debris = AddObject({9.0f, 1.0f, 3.0f}, ObjectOwnerKind::Temporary);
    // Lies well inside the box, so only its owner kind keeps it from being removed.
    const WatchedPtr<CObject> kept = AddObject({3.0f, 3.0f, 3.0f}, ObjectOwnerKind::System);
    // The centre, at x = 11, is outside the box, although the crate is 1 wide to each side and so
    // reaches its edge at 10.
    const WatchedPtr<CObject> beside = AddObject({11.0f, 3.0f, 3.0f}, ObjectOwnerKind::World);

    // The corners come in no particular order.
    Run("RemoveObjectsAndDummiesInBox 10 0 10 0 10 0");
    EXPECT_EQ(dummyInside.Get(), nullptr);
    EXPECT_EQ(loose.Get(), nullptr);
    EXPECT_EQ(debris.Get(), nullptr);
    EXPECT_NE(dummyOutside.Get(), nullptr);
    EXPECT_NE(kept.Get(), nullptr);
    EXPECT_NE(beside.Get(), nullptr);
}

TEST_F(ObjectPhysicsCommandsTest, AMassFromTheFixedLimitUpMakesAnObstacleThatDoesNotFall) {
    CObject* object = AddObject({}, ObjectOwnerKind::System);
    const std::string handle = "SetVar thing " + std::to_string(CPools::GetObjectHandle(object)) + "\n";
    // 99998 is the lowest mass that makes an obstacle; the next run takes one less, 99997, on the
    // same object and must undo all three flags.
    Run(handle + "SetObjectMass thing 99998 50 0.9");
    EXPECT_EQ(object->mass, 99998.0f);
    EXPECT_TRUE(object->physicsFlags.Test(PhysicsFlag::Immovable) &&
                object->physicsFlags.Test(PhysicsFlag::FixedObstacle));
    EXPECT_FALSE(object->physicsFlags.Test(PhysicsFlag::Gravity));

    Run(handle + "SetObjectMass thing 99997 50 0.9 \n SetObjectTurnSpeed thing 50 0 -100");
    EXPECT_TRUE(object->physicsFlags.Test(PhysicsFlag::Gravity));
    EXPECT_FALSE(object->physicsFlags.Test(PhysicsFlag::Immovable) ||
                 object->physicsFlags.Test(PhysicsFlag::FixedObstacle));
    // The script gives turn speed in fiftieths: 50 becomes 1 and -100 becomes -2.
    EXPECT_THAT(object->turnSpeed, IsNear({1.0f, 0.0f, -2.0f}));
}

TEST_F(ObjectPhysicsCommandsTest, TheWeaponGroupsStandForAnyBlowAndAnyWeapon) {
    CObject* object = AddObject({}, ObjectOwnerKind::System);
    const std::string handle = "SetVar thing " + std::to_string(CPools::GetObjectHandle(object)) + "\n";
    // Writes the last weapon straight into the object, then lets the script ask about it. The
    // answer relies on `hit` being 0 in a new script, as the jump to `no` leaves it untouched.
    const auto damagedBy = [&](WeaponType last, int asked) {
        object->lastDamageWeapon = last;
        Run(handle + "HasObjectBeenDamagedByWeapon thing " + std::to_string(asked) +
            "\n GotoIfFalse no \n SetVar hit 1 \n no:");
        return script.Int("hit") == 1;
    };
    EXPECT_TRUE(damagedBy(WeaponType::BaseballBat, static_cast<int>(WeaponType::AnyMelee)));
    EXPECT_FALSE(damagedBy(WeaponType::BaseballBat, static_cast<int>(WeaponType::Colt45)));
    EXPECT_TRUE(damagedBy(WeaponType::Colt45, static_cast<int>(WeaponType::AnyWeapon)));
    // The group for any weapon still needs a recorded blow, so an object with no damage does not
    // match it.
    EXPECT_FALSE(damagedBy(WeaponType::NoDamage, static_cast<int>(WeaponType::AnyWeapon)));
    EXPECT_TRUE(damagedBy(WeaponType::Colt45, static_cast<int>(WeaponType::Colt45)));

    Run(handle + "ClearObjectLastWeaponDamage thing");
    EXPECT_EQ(object->lastDamageWeapon, WeaponType::NoDamage);
    // No object has the handle 12345 here, and the test must come out false so that the jump skips
    // the assignment.
    Run("SetVar thing 12345 \n HasObjectBeenDamagedByWeapon thing 47 \n GotoIfFalse no \n SetVar hit 1 \n no:");
    EXPECT_EQ(script.Int("hit"), 0) << "a dead handle is no damage";
}

} // namespace
