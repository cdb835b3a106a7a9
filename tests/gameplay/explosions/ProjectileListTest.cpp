/*
 * Launches thrown weapons and rockets and checks the speed they start with, when they end and
 * which explosion they leave. A launch fills a record and an object under the same index, counted
 * from 0, and CProjectileList::Update then speeds rockets up and ends projectiles. A projectile
 * whose time is up shows as an entry in CExplosionList. Both lists and the frame clock are static,
 * so the fixture resets the lists round each test and starts the clock at 5000 ms, from which the
 * expected end times are counted.
 */
#include "gameplay/weapons/ProjectileList.h"
#include "base/FrameTimer.h"
#include "gameplay/weapons/ExplosionList.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/PedFixture.h"
#include "support/PhysicsWorld.h"
#include "world/objects/Projectile.h"

#include <gtest/gtest.h>

namespace {

using sample::CollisionShape;

class Projectiles : public test::PedFixture {
protected:
    Projectiles() {
        for (int model : {FixedModel::Grenade, FixedModel::TearGas, FixedModel::Molotov, FixedModel::Rocket}) {
            // Launches create objects, so the projectile models get model info and a small
            // collision sphere before the first one.
            CModelInfoStore::AddSimpleModel(model)->SetName("projectile");
            test::TestWorld::SetCollision(model, CollisionShape().AddSphere({}, 0.1f));
        }
        CFrameTimer::gameTime = 5000;
        CFrameTimer::timeStep = 1.0f;
        CExplosionList::Init();
        CProjectileList::Init();
    }
    ~Projectiles() override {
        // Removes the objects still in flight while the fixture's world exists; the base class is
        // torn down after this body.
        CProjectileList::RemoveAll();
        CExplosionList::Init();
    }

    /// Runs the projectiles' update without the physics moving anything.
    static void Update(uint32_t ms) {
        CFrameTimer::gameTime += ms;
        CProjectileList::Update();
    }

    static int ExplosionsOf(eExplosionType kind) {
        int count = 0;
        for (int index = 0; index < CExplosionList::kMaxExplosions; ++index) {
            const CExplosion& explosion = CExplosionList::Get(index);
            // The kind alone is not enough: a slot that is not active may still carry one, so both
            // are tested.
            count += explosion.IsActive() && explosion.kind == kind ? 1 : 0;
        }
        return count;
    }
};

} // namespace

TEST_F(Projectiles, AGrenadeThrownAtFullPowerFliesOutAndBlowsUpAfterItsFuse) {
    ASSERT_TRUE(CProjectileList::Launch(nullptr, WeaponType::Grenade, {0, 0, 10}, false, 1.0f));
    const CProjectile* grenade = CProjectileList::GetObject(0);
    ASSERT_NE(grenade, nullptr);
    // Heading 0 without a ped: straight along +y.
    EXPECT_NEAR(grenade->moveSpeed.x, 0.0f, 1e-6f);
    EXPECT_NEAR(grenade->moveSpeed.y, 0.37f, 1e-6f);
    // The upward part is 0.8 of the forward one: 0.8 * 0.37 = 0.296.
    EXPECT_NEAR(grenade->moveSpeed.z, 0.296f, 1e-6f);
    EXPECT_EQ(grenade->turnMass, 10000.0f);
    EXPECT_EQ(grenade->elasticity, 0.5f);
    EXPECT_EQ(grenade->specialResponse, CollisionResponseKind::Thrown);
    EXPECT_TRUE(grenade->physicsFlags.Test(PhysicsFlag::Gravity));

    // Launched at 5000, the grenade is still live at 7100 and explodes at 7101. Other than with a
    // fire's end time, the last millisecond must be passed, not just reached.
    Update(2100);
    EXPECT_TRUE(CProjectileList::GetRecord(0).active);
    Update(1);
    EXPECT_FALSE(CProjectileList::GetRecord(0).active);
    EXPECT_EQ(CProjectileList::GetObject(0), nullptr);
    ASSERT_EQ(ExplosionsOf(eExplosionType::GrenadeBlast), 1);
    EXPECT_EQ(CExplosionList::Get(0).radius, 9.0f);
    EXPECT_EQ(CExplosionList::Get(0).force, 300.0f);
}

TEST_F(Projectiles, ThrowsDependOnTheWeaponAndOnlyThrownWeaponsLaunch) {
    ASSERT_TRUE(CProjectileList::Launch(nullptr, WeaponType::Grenade, {0, 0, 10}, false, 0.0f));
    EXPECT_TRUE(CProjectileList::GetObject(0)->moveSpeed.IsZero()); // Power 0 drops it at the hand.
    ASSERT_TRUE(CProjectileList::Launch(nullptr, WeaponType::Molotov, {0, 0, 10}, false, 0.0f));
    const CProjectile* bottle = CProjectileList::GetObject(1);
    EXPECT_NEAR(bottle->moveSpeed.y, 0.2f, 1e-6f); // At least 0.2 across.
    EXPECT_NEAR(bottle->moveSpeed.z, 0.08f, 1e-6f);
    EXPECT_EQ(bottle->elasticity, 0.75f);
    // The bottle gets 2 s, 5000 + 2000, and the tear gas below 20 s, 5000 + 20000. The power of
    // the throw differs too, but the end time follows the weapon.
    EXPECT_EQ(CProjectileList::GetRecord(1).endTime, 7000u);
    ASSERT_TRUE(CProjectileList::Launch(nullptr, WeaponType::TearGas, {0, 0, 10}, false, 0.5f));
    EXPECT_EQ(CProjectileList::GetRecord(2).endTime, 25000u);
    EXPECT_FALSE(CProjectileList::Launch(nullptr, WeaponType::Colt45, {0, 0, 10}, false, 1.0f));
}

TEST_F(Projectiles, ARocketGathersSpeedUntilItsTimeRunsOut) {
    ASSERT_TRUE(CProjectileList::Launch(nullptr, WeaponType::Rocket, {0, 0, 10}, false, 1.0f));
    CProjectile* rocket = CProjectileList::GetObject(0);
    ASSERT_NE(rocket, nullptr);
    EXPECT_NEAR(rocket->moveSpeed.Length(), 0.35f, 1e-6f);
    EXPECT_FALSE(rocket->physicsFlags.Test(PhysicsFlag::Gravity));
    Update(20);
    // Each update multiplies the speed by 1.07: 0.35, then 0.3745, then about 0.4007. The time
    // step stays at 1 whatever number of milliseconds is passed.
    EXPECT_NEAR(rocket->moveSpeed.Length(), 0.35f * 1.07f, 1e-5f);
    Update(20);
    EXPECT_NEAR(rocket->moveSpeed.Length(), 0.35f * 1.07f * 1.07f, 1e-5f);
    Update(2000);
    EXPECT_EQ(ExplosionsOf(eExplosionType::RocketBlast), 1);
}

TEST_F(Projectiles, ARemoteGrenadeWaitsForTheDetonator) {
    ASSERT_TRUE(CProjectileList::Launch(nullptr, WeaponType::DetonateGrenade, {0, 0, 10}, true, 0.5f));
    ASSERT_TRUE(CProjectileList::Launch(nullptr, WeaponType::Grenade, {5, 0, 10}, false, 0.5f));
    // Five seconds are well past the plain grenade's 2.1, so it explodes here, while the remote
    // one stays in flight until it is detonated.
    Update(5000);
    EXPECT_TRUE(CProjectileList::GetRecord(0).active);
    EXPECT_FALSE(CProjectileList::GetRecord(1).active);

    CProjectileList::DetonateRemote(CProjectileList::kEveryDetonator);
    EXPECT_FALSE(CProjectileList::GetRecord(0).active);
    ASSERT_EQ(ExplosionsOf(eExplosionType::GrenadeBlast), 2);
    // Twice the usual 9. It is entry 1 because the plain grenade exploded first and took entry 0.
    EXPECT_EQ(CExplosionList::Get(1).radius, 18.0f); // Its big flag doubles it.
}

TEST_F(Projectiles, AProjectileAtTheWorldsEdgeVanishesWithoutABang) {
    ASSERT_TRUE(CProjectileList::Launch(nullptr, WeaponType::Grenade, {0, 1989.8f, 10}, false, 1.0f));
    // Launch accepts a place this close to the edge; it is the update that drops the record, long
    // before the fuse runs out, and it adds no explosion.
    Update(20);
    EXPECT_FALSE(CProjectileList::GetRecord(0).active);
    EXPECT_EQ(ExplosionsOf(eExplosionType::GrenadeBlast), 0);
}

TEST_F(Projectiles, RemovingByObjectEndsOnlyThatProjectile) {
    ASSERT_TRUE(CProjectileList::Launch(nullptr, WeaponType::Molotov, {0, 0, 10}, false, 1.0f));
    ASSERT_TRUE(CProjectileList::Launch(nullptr, WeaponType::Molotov, {9, 0, 10}, false, 1.0f));
    CObject* second = CProjectileList::GetObject(1);
    // Null must not match a record without an object, for which GetObject returns null as well.
    EXPECT_FALSE(CProjectileList::RemoveByObject(nullptr));
    EXPECT_TRUE(CProjectileList::RemoveByObject(second));
    EXPECT_TRUE(CProjectileList::GetRecord(0).active);
    EXPECT_FALSE(CProjectileList::GetRecord(1).active);
    // The object no longer belongs to any record, so the same call now finds nothing.
    EXPECT_FALSE(CProjectileList::RemoveByObject(second));

    // An object destroyed by someone else leaves its record to be dropped at the next update.
    CWorldGrid::DestroyEntity(CProjectileList::GetObject(0));
    // Only 20 ms have passed, so the record ends because its object is gone, not because the
    // bottle's 2 s are up. Neither this nor RemoveByObject leaves an explosion.
    Update(20);
    EXPECT_FALSE(CProjectileList::GetRecord(0).active);
    EXPECT_EQ(ExplosionsOf(eExplosionType::MolotovBurst), 0);
}

TEST_F(Projectiles, AComputerShootersRocketFliesDownTowardsALowerTarget) {
    CPed* shooter = AddPed({0, 0, 20});
    CPed* target = AddPed({0, 30, 0});
    // Must be set before the launch, which works out the rocket's direction from the target.
    shooter->attack.target = target;
    ASSERT_TRUE(CProjectileList::Launch(shooter, WeaponType::Rocket, {0, 0, 21}, false, 1.0f));
    const CVector& velocity = CProjectileList::GetObject(0)->moveSpeed;
    // Faster than the 0.35 of a rocket launched without a shooter.
    EXPECT_NEAR(velocity.Length(), 0.5f, 1e-5f);
    EXPECT_GT(velocity.y, 0.0f);
    EXPECT_LT(velocity.z, 0.0f);
    // The ratio leaves the speed out and checks the direction alone. The rocket starts at height
    // 21 and aims at kPedFeetOffset, the height of a ped placed on ground 0, over 30 units along
    // y.
    EXPECT_NEAR(velocity.z / velocity.y, (kPedFeetOffset - 21.0f) / 30.0f, 1e-4f);
}

TEST_F(Projectiles, ARocketOutlivesTheVehicleThatFiredIt) {
    auto* car =
        test::TestWorld::Place(new test::BareCar, world.AddModel(CollisionShape().AddSphere({}, 1.0f)), {0, -50, 0});
    car->driver = AddPed({0, -50, 0});
    ASSERT_TRUE(CProjectileList::Launch(car, WeaponType::Rocket, {0, 0, 10}, false, 0.0f));
    EXPECT_EQ(CProjectileList::GetRecord(0).owner.Get(), car);
    // Unlinked first, so the car is destroyed without a driver in it.
    car->driver = nullptr;
    CWorldGrid::DestroyEntity(car);
    // The record's reference turns null with the car instead of dangling, so the rocket can still
    // explode later, with no creator.
    EXPECT_EQ(CProjectileList::GetRecord(0).owner.Get(), nullptr);
    Update(2001);
    ASSERT_EQ(ExplosionsOf(eExplosionType::RocketBlast), 1);
    EXPECT_EQ(CExplosionList::Get(0).creator.Get(), nullptr);
}
