/*
 * Checks how two bodies, or a body and fixed ground, trade impulses, friction and spring forces,
 * and how a response is chosen for a pair before they do. The first fixture hands a made-up
 * contact straight to the bodies' impulse methods, so no collision search runs and the expected
 * speeds can be worked out by hand. The second fixture works from positions instead: it asks for
 * the response to a pair, or lets a car search its own sectors. In both, results are read back
 * from the bodies' speeds, flags and entity links, and several tests change one body step by step,
 * so the order of their lines matters.
 */
#include "base/FrameTimer.h"
#include "base/ScopedValue.h"
#include "frontend/Stats.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/PhysicsWorld.h"
#include "support/VectorMatchers.h"
#include "world/WorldGrid.h"
#include "world/physics/PairRules.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using test::IsNear;

// GoogleTest builds a new fixture for each test, so the two impulse outputs start at zero every
// time. Within one test they keep the values of the last exchange.
class Impulse : public testing::Test, protected test::PhysicsWorld {
protected:
    /// `mover`, at the origin, runs along +x into `struck`, which stands at x = 1.
    bool Ram(CPhysical& mover, CPhysical& struck, float speed) {
        // The whole speed of the mover is overwritten, so repeated calls on one body start afresh;
        // the speed of the struck body is left as the test set it. The normal points from the
        // struck body back to the mover, so a positive speed closes the gap and a negative one
        // opens it.
        mover.moveSpeed = {speed, 0, 0};
        CCollisionContact contact = {.point = {0.5f, 0, 0}, .normal = {-1, 0, 0}};
        return mover.ExchangeImpulse(struck, contact, onMover, onStruck);
    }

    static constexpr CVector kStruck = {1, 0, 0};
    static constexpr CCollisionContact kFloor = {.point = {0, 0, -0.5f}, .normal = {0, 0, 1}};

    float onMover = 0.0f;
    float onStruck = 0.0f;
};

TEST_F(Impulse, TwoRigidBodiesKeepTheirMomentumAndBounceByTheirMeanElasticity) {
    CObject* light = AddBall({}, 10);
    CObject* heavy = AddBall(kStruck, 30);
    light->elasticity = 1.0f;
    // Bodies that move apart exchange nothing, and the result says so.
    EXPECT_FALSE(Ram(*light, *heavy, -0.4f));
    ASSERT_TRUE(Ram(*light, *heavy, 0.4f));
    EXPECT_THAT(light->moveSpeed, IsNear({-0.05f, 0, 0}));
    EXPECT_THAT(heavy->moveSpeed, IsNear({0.15f, 0, 0}));
    EXPECT_FLOAT_EQ(onMover, 4.5f);
    EXPECT_FLOAT_EQ(onStruck, 4.5f);
}

// The step back uses the speed from before the hit: y goes from 0 to -0.2 while x stays 1,
// although the hit then adds 0.2 along x. Clearing Moved is what lets the body take its step again
// with the new speed.
TEST_F(Impulse, ABodyThatHasMovedAlreadyIsSteppedBackToMoveAgain) {
    CObject* struck = AddBall(kStruck);
    struck->moveSpeed = {0, 0.2f, 0};
    struck->flags.Set(EntityFlag::Moved);
    ASSERT_TRUE(Ram(*AddBall({}), *struck, 0.4f));
    EXPECT_THAT(struck->GetPosition(), IsNear({1, -0.2f, 0}));
    EXPECT_THAT(struck->moveSpeed, IsNear({0.2f, 0.2f, 0}));
    EXPECT_FALSE(struck->flags.Test(EntityFlag::Moved));
}

TEST_F(Impulse, EachPairingSharesTheSpeedInItsOwnWay) {
    using Make = std::function<CPhysical*(CVector)>;
    const Make car = [&](CVector at) { return AddCar(at, 70); };
    const Make ped = [&](CVector at) { return AddPed(at, 70); };
    const auto with = [](Make make, std::function<void(CPhysical&)> change) -> Make {
        // Both callables are captured by copy because they are parameters of the outer lambda and
        // are gone by the time the returned one runs.
        return [=](CVector at) {
            CPhysical* body = make(at);
            change(*body);
            return body;
        };
    };
    const Make heavy = with(car, [](CPhysical& body) { body.physicsFlags.Set(PhysicsFlag::Heavy); });
    const Make train = with(car, [](CPhysical& body) { body.physicsFlags.Set(PhysicsFlag::Immovable); });
    const Make parked = with(car, [](CPhysical& body) { body.status = EntityStatus::Abandoned; });
    const Make player = with(ped, [](CPhysical& body) { body.AsPed()->pedType = ePedType::Player1; });
    // The route follower ends at 0.22, the same share as a body of double weight, where an
    // ordinary ped would stop dead.
    const Make onRoute = with(ped, [](CPhysical& body) { body.AsPed()->state = ePedState::FollowRoute; });

    struct Case {
        const char* name;
        Make mover, struck;
        float moverSpeed, struckSpeed;
    };
    const Case cases[] = {
        {"heavy counts double", heavy, car, 0.22f, 0.22f},
        {"car counts tenfold against a ped", car, ped, 0.3f, 0.3f},
        {"also when the ped moves", ped, car, 0.03f, 0.03f},
        {"but the player can push a parked one", player, parked, 0.165f, 0.165f},
        {"a train gives nothing", ped, train, 0.0f, 0.0f},
        {"a ped just stops at another", ped, ped, 0.0f, 0.0f},
        {"unless it follows a route", onRoute, ped, 0.22f, 0.22f},
    };
    // Bodies of earlier cases stay at the same two places. That does no harm, because the exchange
    // names its two bodies and looks for no others.
    for (const Case& c : cases) {
        CPhysical& mover = *c.mover({});
        CPhysical& struck = *c.struck(kStruck);
        EXPECT_TRUE(Ram(mover, struck, 0.33f)) << c.name;
        EXPECT_NEAR(mover.moveSpeed.x, c.moverSpeed, 1e-5f) << c.name;
        EXPECT_NEAR(struck.moveSpeed.x, c.struckSpeed, 1e-5f) << c.name;
    }
}

// The share is 0.3 of the speed gained, stored as friction against the push: a gain of 0.165 gives
// about -0.0495. The immovable car gains no speed, yet it must store the same friction as the free
// one, so the share cannot be taken from its final speed.
TEST_F(Impulse, InTheRepeatPassACarTakesBackAShareOfItsPushEvenWhenItCannotMove) {
    const ScopedValue repeat(CWorldGrid::repeatCollisionPass, true);
    CPhysical* free = AddCar(kStruck, 70);
    ASSERT_TRUE(Ram(*AddCar({}, 70), *free, 0.33f));
    ASSERT_GT(free->moveSpeed.x, 0.0f);
    EXPECT_NEAR(free->moveFriction.x, -0.3f * free->moveSpeed.x, 1e-6f);

    CPhysical* held = AddCar(kStruck + CVector{0, 10, 0}, 70);
    held->physicsFlags.Set(PhysicsFlag::Immovable);
    CPhysical* mover = AddCar({0, 10, 0}, 70);
    mover->moveSpeed = {0.33f, 0, 0};
    // This pair stands at y = 10, clear of the first one, so it needs a contact of its own; the
    // one in Ram lies at y = 0.
    CCollisionContact contact = {.point = {0.5f, 10, 0}, .normal = {-1, 0, 0}};
    ASSERT_TRUE(mover->ExchangeImpulse(*held, contact, onMover, onStruck));
    EXPECT_EQ(held->moveSpeed, CVector());
    EXPECT_NEAR(held->moveFriction.x, free->moveFriction.x, 1e-6f);
}

// Both move along -x, the one behind faster, so they close at 0.15 although the mover itself is
// drawing away. The mover is stopped and the other keeps its speed. The impulse is signed along
// the normal: taking away 0.05 from a mass of 70 gives -3.5.
TEST_F(Impulse, APedCaughtUpFromBehindByAnotherStops) {
    CPed* ahead = AddPed({});
    CPed* behind = AddPed(kStruck);
    behind->moveSpeed = {-0.2f, 0, 0};
    ASSERT_TRUE(Ram(*ahead, *behind, -0.05f));
    EXPECT_NEAR(ahead->moveSpeed.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(behind->moveSpeed.x, -0.2f);
    EXPECT_FLOAT_EQ(onMover, -3.5f);
}

// The car weighs 1000, so at 0.05 it hits with 50, below the limit of 100: the post stays static
// and the car loses all its speed. At 0.15 the hit is 150, the post joins the moving list, and the
// two share 0.15 * 1000 / 1010.
TEST_F(Impulse, APostStandsUpToItsUprootLimit) {
    CObject* post = AddBall(kStruck);
    post->uprootLimit = 100.0f;
    Rest(*post);
    test::BareCar* car = AddCar({});
    EXPECT_TRUE(Ram(*car, *post, 0.05f));
    EXPECT_FLOAT_EQ(onStruck, 50.0f);
    EXPECT_TRUE(post->IsStatic());
    EXPECT_THAT(car->moveSpeed, IsNear({}));

    EXPECT_TRUE(Ram(*car, *post, 0.15f));
    EXPECT_NE(post->movingListNode, nullptr);
    EXPECT_TRUE(post->objectFlags.Test(ObjectFlag::Hit));
    EXPECT_NEAR(post->moveSpeed.x, 0.15f / 1.01f, 1e-5f);
}

// The result is false even though the car slows from 0.5 to 0.4, so a caller cannot read false as
// "nothing happened". The box stops being collidable, and the car drives on through it.
TEST_F(Impulse, ACarThatSmashesAnObjectLosesAFifthOfItsSpeed) {
    CObject* box = AddBall(kStruck);
    box->damageEffect = DamageEffect::BrownDebris;
    box->damageMultiplier = 1.0f;
    Rest(*box);
    test::BareCar* car = AddCar({});
    EXPECT_FALSE(Ram(*car, *box, 0.5f));
    EXPECT_FALSE(box->IsCollidable());
    EXPECT_THAT(car->moveSpeed, IsNear({0.4f, 0, 0}));
}

TEST_F(Impulse, RammingAParkedCarCountsAsDamageButWalkingIntoItDoesNot) {
    test::BareCar* parked = AddCar(kStruck);
    // The violence count is compared with its value at the start, whereas the damage total is
    // zeroed. The count is read before both hits, so the difference of 2 covers the ped as well as
    // the car.
    const int violence = GetCurrentPlayerInfo().violenceCount;
    gStats.propertyDamage = 0.0f;
    Rest(*parked);
    Ram(*AddPed({}), *parked, 0.1f);
    EXPECT_NE(parked->movingListNode, nullptr);
    EXPECT_EQ(gStats.propertyDamage, 0.0f);

    // The ped's push has put the parked car on the moving list, so it must be laid to rest again
    // before the second hit can show that it wakes.
    Rest(*parked);
    Ram(*AddCar({}), *parked, 0.1f);
    EXPECT_NE(parked->movingListNode, nullptr);
    EXPECT_EQ(GetCurrentPlayerInfo().violenceCount, violence + 2);
    EXPECT_THAT(gStats.propertyDamage, testing::AllOf(testing::Ge(30.0f), testing::Le(59.0f)));
}

TEST_F(Impulse, SlowContactsWithTheGroundAreDampedAndFastOnesBounce) {
    CBuilding* ground = AddGround();
    // Gives the impulse as a multiple of the one that would just stop the body. 1 is a dead stop,
    // 1.25 a bounce with the elasticity of 0.25 set here, and anything below 1 leaves part of the
    // downward speed. The contact lies straight below the body's position, so the push has no
    // lever arm.
    const auto factor = [&](CPhysical& body, float speed, SurfaceKind surface = SurfaceKind::Road) {
        CCollisionContact contact = kFloor;
        contact.surfaceB = surface;
        body.elasticity = 0.25f;
        body.moveSpeed = {0, 0, -speed};
        CVector move;
        CVector turn;
        EXPECT_TRUE(body.ImpulseAgainstFixed(*ground, contact, onMover, move, turn));
        return onMover / (body.mass * speed);
    };
    EXPECT_FLOAT_EQ(factor(*AddBall({}), 0.015f), 0.98f);
    EXPECT_FLOAT_EQ(factor(*AddBall({}), 0.017f), 1.25f);
    EXPECT_FLOAT_EQ(factor(*AddPed({}), 0.5f), 1.0f);

    test::BareCar& vehicle = *AddCar({});
    EXPECT_FLOAT_EQ(factor(vehicle, 0.017f), 1.25f);
    // Three radians turn the car almost upside down, and the same slow contact that bounced it
    // upright is now damped. The boat cases below keep this attitude.
    vehicle.matrix.SetRotateXKeepPosition(3.0f);
    EXPECT_FLOAT_EQ(factor(vehicle, 0.017f), 0.92f);
    vehicle.vehicleType = eVehicleType::Boat;
    EXPECT_FLOAT_EQ(factor(vehicle, 0.019f), 0.8f);
    EXPECT_FLOAT_EQ(factor(vehicle, 0.5f, SurfaceKind::Timber), 1.5f);
    vehicle.vehicleType = eVehicleType::Car;
}

// With a lever arm of 1, mass 10 and turn mass 10 resist as 1 / (1/10 + 1/10) = 5. The impulse of
// 5 leaves the ball falling at 0.5 and turning at 0.5, and at the edge these two cancel.
TEST_F(Impulse, AnOffCentreHitStopsThePointThatItHits) {
    CObject* ball = AddBall({});
    ball->moveSpeed = {0, 0, -1};
    const CCollisionContact edge = {.point = {1, 0, 0}, .normal = {0, 0, 1}};
    ASSERT_TRUE(ball->SimpleImpulseAgainstFixed(edge, onMover));
    EXPECT_FLOAT_EQ(onMover, 5.0f);
    EXPECT_THAT(ball->turnSpeed, IsNear({0, -0.5f, 0}));
    EXPECT_THAT(ball->GetPointSpeed(edge.point), IsNear({}));
}

// Friction goes into moveFriction and turnFriction. Against fixed ground the ball gets 0.3 * 10 =
// 3, one and a half times the adhesion of 2, where halting the contact point would take 8. Between
// two bodies the impulse is 2 on both sides: 0.04 * 50 and 0.2 * 10.
TEST_F(Impulse, FrictionIsQueuedAndLimitedByTheAdhesion) {
    CObject* ball = AddBall({});
    // A ball at rest has no sliding speed to oppose, so nothing is queued.
    EXPECT_FALSE(ball->FrictionAgainstFixed(kFloor, 2.0f));
    ball->moveSpeed = {1, 0, 0};
    ASSERT_TRUE(ball->FrictionAgainstFixed(kFloor, 2.0f));
    EXPECT_THAT(ball->moveFriction, IsNear({-0.3f, 0, 0}));
    EXPECT_THAT(ball->turnFriction, IsNear({0, 0.15f, 0}));

    test::BarePed* ped = AddPed({}, 50);
    ped->moveSpeed = {1, 0, 0};
    // A ped gets no contact friction from a car, though the same contact with a ball does give
    // some.
    EXPECT_FALSE(ped->ContactFriction(*AddCar({0, 0, -1}), kFloor, 2.0f));
    CObject* below = AddBall({0, 0, -1});
    ASSERT_TRUE(ped->ContactFriction(*below, kFloor, 2.0f));
    EXPECT_THAT(ped->moveFriction, IsNear({-0.04f, 0, 0}));
    EXPECT_THAT(below->moveFriction, IsNear({0.2f, 0, 0}));
}

// A ratio of 1 is a spring at full length, which does not push. At 0.75 the force is 12, which
// moves the mass of 1000 by 0.012. The time step of 5 counts as 3; uncapped it would give 20.
TEST_F(Impulse, SpringsPushByTheirCompressionForAtMostThreeSteps) {
    test::BareCar* car = AddCar({});
    const CVector down = {0, 0, -1};
    float force = 0.0f;
    car->ApplySpringForce(down, {}, force, 2.0f, 1.0f, 0.5f);
    EXPECT_TRUE(car->moveSpeed.IsZero());
    CFrameTimer::timeStep = 5.0f;
    car->ApplySpringForce(down, {}, force, 2.0f, 0.75f, 0.5f);
    EXPECT_FLOAT_EQ(force, 12.0f);
    EXPECT_THAT(car->moveSpeed, IsNear({0, 0, 0.012f}, 1e-6f));

    car->moveSpeed = {};
    car->physicsFlags.Set(PhysicsFlag::Heavy);
    // The push now acts against the ground's normal instead of against the spring's direction. Its
    // size is 0.009: 0.6 * 0.009 = 0.0054 sideways and 0.8 * 0.009 = 0.0072 upwards.
    const CVector normal = {0.6f, 0, -0.8f};
    car->ApplySpringCollision(down, {}, normal, force, 2.0f, 0.75f, 0.5f);
    EXPECT_THAT(car->moveSpeed, IsNear({-0.0054f, 0, 0.0072f}, 1e-6f));
    EXPECT_THAT(normal, IsNear({0.6f, 0, -0.8f})) << "the wheel's contact keeps the ground's own normal";
}

// Speeds in the table count downwards, so the signs are flipped on the way in and out. A sinking
// of 0.01 ends at 0 rather than turning into a rise, and a car that rises while the reference
// speed sinks is left alone. In the last case a change of 0.00999 on a mass of 1000 stays just
// under the spring's 10.
TEST_F(Impulse, ADamperNeverReversesTheMotionNorOutdoesItsSpring) {
    struct Case {
        float sinking, reference, spring, after;
    };
    for (const Case& c : {Case{0.2f, 0.2f, 1000, 0.15f}, Case{0.01f, 0.2f, 1000, 0.0f}, Case{-0.1f, 0.2f, 1000, -0.1f},
                          Case{-0.2f, -0.2f, 1000, -0.15f}, Case{-0.2f, -0.2f, 10, -0.19001f}}) {
        test::BareCar* car = AddCar({});
        car->moveSpeed = {0, 0, -c.sinking};
        car->ApplySpringDampening({0, 0, -1}, {}, {0, 0, -c.reference}, 0.9f, c.spring);
        EXPECT_NEAR(-car->moveSpeed.z, c.after, 1e-6f);
    }
}

class PairRules : public testing::Test, protected test::PhysicsWorld {};

TEST_F(PairRules, ACarPassesATippedPoleWhichForgetsItOnceTheyAreApart) {
    test::BareCar* car = AddCar({20, 20, 0});
    CObject* pole = AddBall({20.5f, 20, 0});
    pole->objectFlags.Set(ObjectFlag::SpecialFurniture);
    EXPECT_EQ(ChoosePairResponse(*car, *pole), PairResponse::Moving);

    pole->matrix.SetRotateXKeepPosition(1.0f);
    EXPECT_FALSE(car->CheckCollisionInOwnSectors());
    EXPECT_EQ(pole->ignoredEntity.Get(), car);
    EXPECT_TRUE(car->physicsFlags.Test(PhysicsFlag::PairExcluded));
    // Moving the car away is followed by another search, and it is after this search that the
    // pole's link is expected to be gone. Both positions lie in the same sector, so the car still
    // comes across the pole.
    car->SetPosition({25, 20, 0});
    car->CheckCollisionInOwnSectors();
    EXPECT_EQ(pole->ignoredEntity.Get(), nullptr);
}

// Litter is skipped while it is loose, but the pair is not marked as excluded. Litter that breaks
// on contact is still hit, and so is litter at rest, which also drops its link to the car. The
// link is checked after asking with the litter first, since either body may be the one that moves.
TEST_F(PairRules, ACarDrivesOverLooseThingsThatLieBelowIt) {
    test::BareCar* car = AddCar({20, 20, 1.1f});
    CObject* litter = AddBall({20, 20, 0});
    EXPECT_EQ(ChoosePairResponse(*car, *litter), PairResponse::None);
    EXPECT_FALSE(car->physicsFlags.Test(PhysicsFlag::PairExcluded)) << "the wheels still feel it";
    EXPECT_FALSE(IsShiftedOutOf(*car, *litter));

    litter->damageEffect = DamageEffect::Vanish;
    EXPECT_EQ(ChoosePairResponse(*car, *litter), PairResponse::Moving);
    litter->damageEffect = DamageEffect::None;
    EXPECT_EQ(ChoosePairResponse(*litter, *car), PairResponse::None);
    EXPECT_EQ(litter->ignoredEntity.Get(), car);

    Rest(*litter);
    EXPECT_EQ(ChoosePairResponse(*car, *litter), PairResponse::Moving);
    EXPECT_TRUE(IsShiftedOutOf(*car, *litter));
    EXPECT_EQ(litter->ignoredEntity.Get(), nullptr);
}

// The cases build on each other: the uproot limit stays set throughout, while the ped's flags and
// last collider are cleared halfway so that they do not decide the later pairs.
TEST_F(PairRules, PedsAndObjects) {
    test::BarePed* ped = AddPed({20, 20, 1});
    CObject* object = AddBall({20, 20, 0.5f});
    EXPECT_EQ(ChoosePairResponse(*ped, *object), PairResponse::Moving);
    object->uprootLimit = 1.0f;
    EXPECT_EQ(ChoosePairResponse(*ped, *object), PairResponse::Fixed);
    ped->lastCollider = object;
    EXPECT_EQ(ChoosePairResponse(*ped, *object), PairResponse::None);
    EXPECT_EQ(ChoosePairResponse(*object, *ped), PairResponse::None);
    EXPECT_TRUE(ped->physicsFlags.Test(PhysicsFlag::PairExcluded));
    // Thrown into the air, it may land on what it ignores, unless it was on its way onto a bus.
    ped->pedFlags.Set({PedFlag::KnockedIntoAir, PedFlag::KnockedOffBike});
    EXPECT_EQ(ChoosePairResponse(*ped, *object), PairResponse::None);
    EXPECT_FALSE(ped->physicsFlags.Test(PhysicsFlag::PairExcluded));
    ped->pedFlags.Set(PedFlag::BoardingBus);
    EXPECT_EQ(ChoosePairResponse(*ped, *object), PairResponse::None);
    EXPECT_TRUE(ped->physicsFlags.Test(PhysicsFlag::PairExcluded));
    ped->pedFlags.Clear({PedFlag::KnockedIntoAir, PedFlag::KnockedOffBike, PedFlag::BoardingBus});
    ped->lastCollider = nullptr;

    CObject* other = AddBall({20, 20, 0});
    other->collisionResponse = false;
    EXPECT_EQ(ChoosePairResponse(*ped, *other), PairResponse::None);
    // Between two objects the order matters: the one without collision response ignores the other
    // when it comes first, but is hit when it comes second.
    EXPECT_EQ(ChoosePairResponse(*other, *object), PairResponse::None);
    EXPECT_EQ(ChoosePairResponse(*object, *other), PairResponse::Moving);
    object->specialResponse = other->specialResponse = CollisionResponseKind::FencePart;
    EXPECT_EQ(ChoosePairResponse(*object, *other), PairResponse::None);

    object->modelIndex = FixedModel::Grenade;
    EXPECT_EQ(ChoosePairResponse(*object, *ped), PairResponse::None);
    // Below the ped's centre at z = 1 the grenade is let through; raised to 1.5 it collides.
    object->SetPosition({20, 20, 1.5f});
    EXPECT_EQ(ChoosePairResponse(*object, *ped), PairResponse::Moving);
}

// The cars stand on either side of x = 40, where two sectors meet. The common speed is 0.1, so the
// impulse is 1000 * 0.1 = 100, recorded on both with the other as its cause. The armed alarm
// starts its countdown, while the mover's timer stays at 0.
TEST_F(PairRules, ACrashRecordsDamageOnBothCarsAndSetsOffAnAlarm) {
    test::BareCar* mover = AddCar({39.5f, 20, 0});
    test::BareCar* struck = AddCar({40.4f, 20, 0});
    struck->alarmTimer = CVehicle::kAlarmArmed;
    mover->moveSpeed = {0.2f, 0, 0};
    EXPECT_TRUE(mover->CheckCollisionInOwnSectors());
    EXPECT_NEAR(mover->damageImpulse, 100.0f, 1e-2f);
    EXPECT_NEAR(struck->damageImpulse, 100.0f, 1e-2f);
    EXPECT_EQ(mover->damageEntity.Get(), struck);
    EXPECT_EQ(struck->damageEntity.Get(), mover);
    EXPECT_EQ(struck->alarmTimer, 15000);
    EXPECT_EQ(mover->alarmTimer, 0);
}

} // namespace
