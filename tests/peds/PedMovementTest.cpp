/*
 * Puts peds into a small simulated world and checks where their movement code takes them: on foot,
 * in the air, in water and against cars. A test places a ped, sets its gait, heading or flags, and
 * then either runs frames with Step and StepUntil or calls one routine directly when only that
 * decision matters. The ground lies at height 0, and a standing ped's position is 1.04 above
 * whatever it stands on, which explains most of the expected heights.
 */
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "effects/water/WaterSurface.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "support/PedFixture.h"
#include "support/PhysicsWorld.h"

namespace {

class PedMovement : public test::PedFixture {
protected:
    /// Two units wide and four long, at rest and facing north.
    test::BareCar* AddParkedCar(const CVector& position) {
        // The box is centred on the origin with a half height of 0.7, so a car placed at height
        // 0.7 just touches the ground and has its roof at 1.4.
        const int model = world.AddModel(sample::CollisionShape().AddBox({-1.0f, -2.0f, -0.7f}, {1.0f, 2.0f, 0.7f}));
        auto* car = test::TestWorld::Place(new test::BareCar, model, position);
        // The great mass keeps a ped from pushing the car away, and without gravity the car stays
        // at whatever height it is given.
        car->mass = car->turnMass = 1.0e5f;
        car->physicsFlags.Clear(PhysicsFlag::Gravity);
        return car;
    }
};

TEST_F(PedMovement, WalksByItsAnimationAlongItsHeadingAndStops) {
    CPed* ped = AddPed({0.0f, 0.0f, 0.3f});
    Step(50);
    EXPECT_TRUE(ped->pedFlags.Test(PedFlag::OnGround));
    EXPECT_TRUE(test::IsNear(ped->GetPosition(), {0.0f, 0.0f, 1.04f}, 0.01f));

    // Headings are in radians, 0 facing north along +y and growing anticlockwise, so minus a
    // quarter turn faces east along +x.
    ped->targetHeading = -kHalfPi;
    Step(2);
    EXPECT_NEAR(ped->heading, DegToRad(-2.0f * ped->headingRate), 1e-4f);
    Step(20);
    ped->SetGait(ePedGait::Walk);
    for (int frame = 0; frame < 250; ++frame) {
        Step();
        ASSERT_NEAR(ped->GetPosition().z, 1.04f, 0.01f);
    }
    EXPECT_GT(ped->GetPosition().x, 4.0f);
    EXPECT_NEAR(ped->GetPosition().y, 0.0f, 0.05f);

    ped->SetGait(ePedGait::Still);
    Step(30);
    const CVector stop = ped->GetPosition();
    Step(30);
    EXPECT_TRUE(test::IsNear(ped->GetPosition(), stop));
    EXPECT_EQ(ped->health, 100.0f);
}

TEST_F(PedMovement, TurnsTheShortWayAcrossSouth) {
    CPed* ped = AddPed({}, 3.0f);
    ped->targetHeading = -3.0f;
    // 3.0 and -3.0 lie on either side of south, 0.28 apart that way and 6.0 the other. The cosine
    // of 3.0 is about -0.99, so a forward y below -0.98 after each frame rules out a turn through
    // north.
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        EXPECT_LT(ped->GetForward().y, -0.98f);
    }
    EXPECT_NEAR(ped->GetHeading(), -3.0f, 1e-4f);
}

TEST_F(PedMovement, TakesAKerbButNotAWall) {
    // The kerb is 0.15 high, which lifts the ped's position to 1.19. The wall's face at y = 6 then
    // stops it about 0.35 short.
    world.AddBlock({-10.0f, 2.0f, -1.0f}, {10.0f, 20.0f, 0.15f});
    world.AddBlock({-50.0f, 6.0f, 0.0f}, {50.0f, 14.0f, 5.0f});
    CPed* ped = AddPed();
    ped->SetGait(ePedGait::Walk);
    ASSERT_TRUE(StepUntil([&] { return ped->pedFlags.Test(PedFlag::WallContact); }));
    EXPECT_NEAR(ped->GetPosition().z, 1.19f, 0.01f);
    EXPECT_NEAR(ped->GetPosition().y, 5.65f, 0.1f);
    for (int frame = 0; frame < 100; ++frame) {
        Step();
        ASSERT_LT(ped->GetPosition().y, 5.7f);
    }
}

TEST_F(PedMovement, RidesOnWhatItStandsOn) {
    test::BareCar* car = AddParkedCar({0.0f, 0.0f, 0.7f});
    CPed* ped = AddPed({0.0f, 0.0f, 1.4f});
    Step(5);
    ASSERT_EQ(ped->ground.entity, car);
    // The ped has been given no gait, so it keeps its place only by being carried. The offset of
    // 1.74 is the car's half height of 0.7 plus 1.04.
    car->moveSpeed = {0.0f, 0.04f, 0.0f};
    Step(100);
    EXPECT_GT(car->GetPosition().y, 3.0f);
    EXPECT_TRUE(test::IsNear(ped->GetPosition() - car->GetPosition(), {0.0f, 0.0f, 1.74f}, 0.1f));
}

TEST_F(PedMovement, FallsOffALedgeLandsAndGoesOn) {
    world.AddBlock({-5.0f, -5.0f, 0.0f}, {5.0f, 1.0f, 2.5f});
    CPed* ped = AddPed({0.0f, 0.0f, 2.5f});
    ped->SetGait(ePedGait::Run);
    // IsAliveAndActive is false while either flag is set, so waiting for it last means that the
    // landing is over.
    ASSERT_TRUE(StepUntil([&] { return ped->pedFlags.Test(PedFlag::Falling); }));
    ASSERT_TRUE(StepUntil([&] { return ped->pedFlags.Test(PedFlag::Landing); }));
    EXPECT_NE(ped->FindAnim(AnimId::FallLand), nullptr);
    ASSERT_TRUE(StepUntil([&] { return ped->IsAliveAndActive(); }));
    EXPECT_NEAR(ped->GetPosition().z, 1.04f, 0.01f);
    const float landedAt = ped->GetPosition().y;
    Step(50);
    EXPECT_GT(ped->GetPosition().y, landedAt + 1.0f);
}

TEST_F(PedMovement, ALongFallEndsInAHeavyLanding) {
    for (const auto& [distance, landing] : {std::pair(10.9f, AnimId::FallLand), std::pair(11.0f, AnimId::FallFall)}) {
        // x comes to -2 for the first ped and 0 for the second, so that they do not stand in each
        // other.
        CPed* ped = AddPed({distance * 20.0f - 220.0f, 0.0f, 0.0f});
        ped->airborne.fallDistance = distance;
        ped->StartLanding();
        EXPECT_NE(ped->FindAnim(landing), nullptr);
        EXPECT_TRUE(StepUntil([&] { return ped->IsAliveAndActive(); }));
    }
}

TEST_F(PedMovement, AFallerCaughtOnAnEdgeIsPutOnTheLedgeAndThrownOffItsSide) {
    // It slid one unit east without sinking: the side vector is (0, 1, 1) normalised, so the probes start 0.71 north
    // and up and 0.71 south and down, and the throw moves it by a quarter of that vector towards the higher side.
    constexpr float kTilt = 0.70710677f;
    struct Case {
        float x;
        float north; // 1 with the ledge to the north, -1 to the south
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{20.0f, -1.0f}}) {
        // The ledge reaches from 0.3 to 5.0 away from the ped. To the south these become -0.3 and
        // -5.0, so min and max are needed to keep the block's lower corner first.
        const float nearEdge = 0.3f * c.north;
        const float farEdge = 5.0f * c.north;
        CBuilding* ledge = world.AddBlock({c.x - 5.0f, std::min(nearEdge, farEdge), 0.0f},
                                          {c.x + 5.0f, std::max(nearEdge, farEdge), 0.5f});
        CPed* ped = AddPed({c.x, 0.0f, 0.26f});
        ped->pedFlags.Set(PedFlag::Falling);
        ped->reactionTime = 30;
        ped->airborne.stuckStart = ped->GetPosition() - CVector(1.0f, 0.0f, 0.0f);
        ped->touched[0] = ledge;
        ped->numTouched = 1;
        ped->ProcessStuckInAir();
        // The ledge top at 0.5 plus 1.04 gives 1.54. The throw adds 0.25 x 0.7071, about 0.18,
        // upwards and as much towards the ledge.
        const CVector placed(c.x, 0.25f * kTilt * c.north, 1.54f + 0.25f * kTilt * c.north);
        EXPECT_TRUE(test::IsNear(ped->GetPosition(), placed, 1e-3f)) << c.north;
        EXPECT_NEAR(std::abs(ped->heading), c.north > 0.0f ? 0.0f : kPi, 1e-4f) << c.north;
        EXPECT_EQ(ped->state, ePedState::KnockedDown) << c.north;
        EXPECT_NE(ped->FindAnim(AnimId::KoSkidBack), nullptr) << c.north;
        EXPECT_FALSE(ped->pedFlags.Test(PedFlag::Falling)) << c.north;
        EXPECT_TRUE(ped->pedFlags.Test(PedFlag::OnGround)) << c.north;
    }
}

TEST_F(PedMovement, ACountOfFramesHeldInTheAirRunsDownInTheFallButLeavesAReactionTimeAlone) {
    CPed* walker = AddPed();
    CPed* faller = AddPed({5.0f, 0.0f, 20.0f});
    Step(5);
    faller->pedFlags.Set(PedFlag::Falling);
    const uint32_t later = CFrameTimer::gameTime + 5000;
    struct Case {
        CPed* ped;
        uint32_t before;
        uint32_t after;
    };
    // The field holds either a game time or a small count of frames. A time ahead stays as it is
    // in both peds. A count of 300 is cleared on foot but drops to 299 in the fall, while 700 is
    // too high for a count and is cleared.
    const Case cases[] = {
        {walker, later, later}, {walker, 300, 0}, {faller, later, later}, {faller, 300, 299}, {faller, 700, 0},
    };
    for (const Case& c : cases) {
        c.ped->reactionTime = c.before;
        Step();
        EXPECT_EQ(c.ped->reactionTime, c.after) << (c.ped == faller ? "falling " : "on foot ") << c.before;
    }
}

TEST_F(PedMovement, AStuckPlayerWhoLeavesTheStickAloneFacesAlongTheCamera) {
    CPlayerPed::Create(0);
    CPlayerPed* player = GetCurrentPlayerPed();
    CWorldGrid::RemoveEntity(player);
    Place(player, {0.0f, 0.0f, 5.0f});
    player->pedFlags.Set(PedFlag::Falling);
    player->reactionTime = 100;
    player->airborne.stuckStart = player->GetPosition();
    // Not the frame of the ground probe, which comes when the phase is 5 modulo 8.
    player->randomSeed = static_cast<uint16_t>(8 - CFrameTimer::frameCounter % 8);
    const float cameraHeading = gCamera.m_heading;
    gCamera.m_heading = 1.0f;
    player->ProcessStuckInAir();
    gCamera.m_heading = cameraHeading;
    // The camera's heading counts the other way round from a ped's, so 1.0 becomes -1.0. The
    // target has to match, or he would start to turn away again.
    EXPECT_NEAR(player->heading, -1.0f, 1e-5f);
    EXPECT_EQ(player->targetHeading, player->heading);
}

TEST_F(PedMovement, MakesForTheCornerOnItsOwnSideOfACar) {
    struct Case {
        CVector from;
        CVector goal;
        CVector2D corner;
    };
    // The corners are the car's half sizes of 1 and 2 widened by 0.35. From beside the car the ped
    // takes the corner on its own side at the goal's end; from in front or behind, the one at its
    // own end on the goal's side.
    const Case cases[] = {
        {{-1.5f, 0.0f, 0.0f}, {5.0f, 3.0f, 0.0f}, {-1.35f, 2.35f}},
        {{-1.5f, 0.0f, 0.0f}, {5.0f, -3.0f, 0.0f}, {-1.35f, -2.35f}},
        {{1.5f, 0.0f, 0.0f}, {-5.0f, 3.0f, 0.0f}, {1.35f, 2.35f}},
        {{1.5f, 0.0f, 0.0f}, {-5.0f, -3.0f, 0.0f}, {1.35f, -2.35f}},
        {{0.0f, 2.5f, 0.0f}, {2.0f, -6.0f, 0.0f}, {1.35f, 2.35f}},
        {{0.0f, 2.5f, 0.0f}, {-2.0f, -6.0f, 0.0f}, {-1.35f, 2.35f}},
        {{0.0f, -2.5f, 0.0f}, {2.0f, 6.0f, 0.0f}, {1.35f, -2.35f}},
        {{0.0f, -2.5f, 0.0f}, {-2.0f, 6.0f, 0.0f}, {-1.35f, -2.35f}},
    };
    test::BareCar* car = AddParkedCar({0.0f, 0.0f, 0.7f});
    const auto plan = [&](const Case& each) {
        CPed* ped = AddPed(each.from, (each.goal - each.from).Heading());
        ped->SetGait(ePedGait::Walk);
        ped->PlanPathAroundVehicle(car);
        EXPECT_GT(ped->reactionTime, CFrameTimer::gameTime);
        return CVector(ped->avoid.point, 0.0f);
    };
    for (const Case& each : cases) {
        EXPECT_TRUE(test::IsNear(plan(each), {each.corner, 0.0f}));
    }

    // With a wall across the front, it goes round the back.
    world.AddBlock({-10.0f, 2.2f, 0.0f}, {10.0f, 3.0f, 3.0f});
    // The wall covers y from 2.2 to 3.0 and with it the front corners at 2.35, so the rear ones
    // are taken although both goals lie ahead.
    EXPECT_TRUE(test::IsNear(plan(cases[0]), {-1.35f, -2.35f, 0.0f}));
    EXPECT_TRUE(test::IsNear(plan(cases[2]), {1.35f, -2.35f, 0.0f}));
}

TEST_F(PedMovement, ASeekerArrivesBesideACarParkedOnItsPointOnlyOnTheFramesThatLookForOne) {
    // 0.4 beyond the car's front bumper: the probe round the point touches the car, 4 units long, so on a frame
    // that probes the ped arrives within 0.55 x 4 = 2.2 of the point; on any other frame only within its radius.
    AddParkedCar({0.0f, 0.0f, 0.7f});
    const CVector point(0.0f, 2.3f, 0.7f);
    struct Case {
        float distance;
        uint32_t phase; ///< Frame counter plus seed.
        bool arrives;
    };
    // 2.3 is beyond the reach of 2.2 even on a frame that probes. Phase 20 equals 4 modulo 16 and
    // still does not probe, so the probe does not come round every 16 frames. The last ped is
    // within its radius of 0.5 and needs no probe.
    for (const Case& c : {Case{2.1f, 4, true}, Case{2.3f, 4, false}, Case{2.1f, 5, false}, Case{2.1f, 20, false},
                          Case{0.4f, 5, true}}) {
        CPed* ped = AddPed({0.0f, point.y + c.distance, 0.0f}, kPi);
        ped->randomSeed = 7;
        // The subtraction may wrap below zero, as in 4 - 7, but adding the seed wraps it back to
        // the wanted phase.
        CFrameTimer::frameCounter = c.phase - ped->randomSeed;
        ped->SetSeekPosition(point, 0.5f);
        EXPECT_EQ(ped->ProcessSeek(), c.arrives) << c.distance << " units away at phase " << c.phase;
        delete ped;
    }
}

TEST_F(PedMovement, ACarKnocksThePlayerDownOnlyWhenItComesFast) {
    CPlayerPed::Create(0);
    CPlayerPed* player = GetCurrentPlayerPed();
    CWorldGrid::RemoveEntity(player);
    Place(player, {0.0f, 2.6f, 0.0f});
    test::BareCar* car = AddParkedCar({0.0f, 0.0f, 0.8f});
    Step(5);

    car->moveSpeed = {0.0f, 0.07f, 0.0f};
    Step(15);
    EXPECT_TRUE(player->IsAliveAndActive());
    EXPECT_GT(player->GetPosition().y, 3.0f);

    car->moveSpeed = {0.0f, 0.3f, 0.0f};
    EXPECT_TRUE(StepUntil([&] { return player->state == ePedState::KnockedDown; }, 30));
}

TEST_F(PedMovement, DrownsInDeepWaterUnlessItCameOffABoatNearTheQuay) {
    static const WaterMap sea;
    CWaterSurface::Init(&sea);
    world.AddBlock({200.0f, -20.0f, -5.0f}, {220.0f, 20.0f, 1.0f});
    CPed* swimmer = AddPed({197.0f, 10.0f, 0.0f});
    CPed* sailor = AddPed({197.0f, -10.0f, 0.0f});
    sailor->pedFlags.Set(PedFlag::MayClimbAshore);
    EXPECT_TRUE(StepUntil([&] { return swimmer->pedFlags.Test(PedFlag::Drowning); }, 100));
    Step(20);
    EXPECT_TRUE(test::IsNear(sailor->GetPosition(), {200.5f, -10.0f, 1.8f}, 0.01f));
    // A failed EXPECT does not leave the test, so the water is taken down in either case.
    CWaterSurface::Shutdown();
}

TEST_F(PedMovement, SnapsToTheHigherOfTwoProbes) {
    // The block starts 0.05 away from the point in x and y, so a probe straight down would find
    // the ground at 0. Only one beside it meets the top at 0.5, which gives 0.5 + 1.04.
    world.AddBlock({0.05f, 0.05f, 0.0f}, {3.0f, 3.0f, 0.5f});
    CVector point(0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(CPed::SnapToGround(point));
    EXPECT_NEAR(point.z, 1.54f, 1e-3f);

    CVector offMap(500.0f, 0.0f, 7.0f);
    EXPECT_FALSE(CPed::SnapToGround(offMap));
    EXPECT_EQ(offMap.z, 7.0f);
}

TEST(PedHitQuadrant, IsTakenRelativeToTheHeading) {
    EXPECT_EQ(GetHitQuadrantForHeading({0.1f, 1.0f}, 0.0f), HitQuadrant::Front);
    EXPECT_EQ(GetHitQuadrantForHeading({-1.0f, 0.1f}, 0.0f), HitQuadrant::Left);
    // A quarter turn faces west, which puts north on the right; -3.0 faces nearly south, which
    // puts north behind.
    EXPECT_EQ(GetHitQuadrantForHeading({0.0f, 1.0f}, kHalfPi), HitQuadrant::Right);
    EXPECT_EQ(GetHitQuadrantForHeading({0.0f, 1.0f}, -3.0f), HitQuadrant::Back);
}

} // namespace
