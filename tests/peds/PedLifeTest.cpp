/*
 * Follows peds through their lives: creation and deletion, falling and getting up, death, blood,
 * drawing, and what remains of a behaviour once its target is gone. Some tests call one method and
 * read its effect, while others let the world run with Step and StepUntil, where each step moves
 * the clock on by 20. Timings are checked with a small margin, because a change only shows at the
 * end of a step.
 */
#include "base/FrameTimer.h"
#include "gameplay/GameEventList.h"
#include "peds/PedStats.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "support/ModelFixture.h"
#include "support/PedFixture.h"
#include "support/PhysicsWorld.h"
#include "support/VectorMatchers.h"

#include <cmath>

namespace {

using PedLife = test::PedFixture;

TEST_F(PedLife, ThePoolRefusesASeventiethAndForgetsTheDeleted) {
    CPed* last = nullptr;
    // All 69 made here succeed and the next is refused. Deleting one frees its place, which the
    // last line uses.
    for (int i = 0; i < 69; ++i) {
        last = AddPed({static_cast<float>(i), 0.0f, 0.0f});
        ASSERT_NE(last, nullptr);
    }
    EXPECT_EQ(AddPed(), nullptr);
    EXPECT_TRUE(CPed::IsLivePedPointer(last));
    delete last;
    // The pointer is dangling by now: it may be looked up but not read through.
    EXPECT_FALSE(CPed::IsLivePedPointer(last));
    EXPECT_FALSE(CPed::IsPresentInWorld(last));
    EXPECT_NE(AddPed(), nullptr);
}

TEST_F(PedLife, TakesOnlyStatisticsThatExist) {
    CPed* ped = AddPed();
    ped->AssignStats(static_cast<int>(PedStatIndex::Skater));
    const CPedStatRecord* skater = ped->pedStats;
    EXPECT_EQ(skater, &CPedStatTable::Get(PedStatIndex::Skater));
    // One below the range, the first past its end, and one far outside. Each must leave the record
    // set before in place.
    for (const int index : {-1, kNumPedStats, 1000}) {
        ped->AssignStats(index);
        EXPECT_EQ(ped->pedStats, skater) << index;
    }
}

TEST_F(PedLife, LeavesOnlyItsOwnSeatAndDoorBehind) {
    auto* car =
        test::TestWorld::Place(new test::BareCar, world.AddModel(sample::CollisionShape().AddSphere({}, 1.0f)), {});
    CPed* driver = AddPed();
    CPed* passenger = AddPed();
    // Seat and ped refer to each other, so both sides are filled in by hand.
    car->driver = driver;
    car->passengers[1] = passenger;
    car->doorsGettingOut = DoorUse::FrontLeft | DoorUse::RearLeft;
    for (CPed* ped : {driver, passenger}) {
        ped->vehicle = car;
        ped->inVehicle = true;
    }
    // Only the passenger is getting out, by the rear left door. Deleting it must clear that door's
    // bit and leave FrontLeft, which is still marked.
    passenger->state = ePedState::GetOut;
    passenger->doorId = eVehicleDoorId::RearLeft;
    delete passenger;
    EXPECT_EQ(car->driver, driver);
    EXPECT_EQ(car->doorsGettingOut, DoorUse::FrontLeft);

    driver->createdBy = ePedCreationType::Mission;
    // The mission ped is not deleted by this call: it loses its seat and is marked dead, so it can
    // still be read below.
    driver->ScheduleRemoval();
    EXPECT_EQ(car->driver, nullptr);
    EXPECT_EQ(driver->state, ePedState::Dead);
}

TEST_F(PedLife, GetsUpAfterItsTimeAndTakesUpItsOldState) {
    CPed* ped = AddPed();
    CPed* staysDown = AddPed({5.0f, 0.0f, 0.0f});
    Step(5);
    // The state that the fall stores and that getting up has to bring back.
    ped->state = ePedState::StandInGroup;
    ped->SetKnockedDown(1000, AnimId::KoSkidBack);
    // A time of -1 sets no moment for getting up, so this ped is still down at the end.
    staysDown->SetKnockedDown(-1, AnimId::KoSkidFront);
    // 50 steps of 20 make exactly the 1000 given, and the ped is still down at that point.
    Step(50);
    EXPECT_EQ(ped->state, ePedState::KnockedDown);
    ASSERT_TRUE(StepUntil([&] { return ped->state == ePedState::GettingUp; }));
    ASSERT_TRUE(StepUntil([&] { return ped->IsAliveAndActive(); }));
    EXPECT_EQ(ped->state, ePedState::StandInGroup);
    Step(20);
    EXPECT_TRUE(ped->IsHeadAbove(0.3f));
    EXPECT_FALSE(ped->pedFlags.TestAny({PedFlag::KnockedDown, PedFlag::GetUpStarted}));
    EXPECT_EQ(staysDown->state, ePedState::KnockedDown);
}

TEST_F(PedLife, DiesAtHealthOneAndItsPoolReachesBystandersAsItGrows) {
    CPed* ped = AddPed();
    Step(5);
    // A health of 1 already counts as dead; it need not fall to 0.
    ped->health = 1.0f;
    Step();
    EXPECT_EQ(ped->state, ePedState::Dying);
    ASSERT_TRUE(StepUntil([&] { return ped->state == ePedState::Dead; }));
    EXPECT_FALSE(ped->IsCollidable());
    int event = 0;
    EXPECT_TRUE(CGameEventList::ClosestOfKind(GameEventKind::PedDead, {}, event));

    // The pool lies on the ground, so the body's own height is dropped.
    const CVector feet(ped->GetPosition().XY(), 0.0f);
    const CPed* near = AddPed(feet + CVector(0.5f, 0.0f, 0.0f));
    const CPed* beyond = AddPed(feet - CVector(0.76f, 0.0f, 0.0f));
    ASSERT_TRUE(StepUntil([&] { return near->pedFlags.Test(PedFlag::BloodyFootprints); }));
    // The times fit a pool that starts 2000 after death and spreads to 0.75 over the next 5000. It
    // reaches 0.5 at 2000 + 5000 * 0.5 / 0.75, about 5333, is complete at 7000, and never touches
    // the ped at 0.76. The margin of 40 is two steps.
    EXPECT_NEAR(CFrameTimer::gameTime - ped->injuries.deathTime, 5333, 40);
    ASSERT_TRUE(StepUntil([&] { return ped->injuries.bloodPoolPlaced; }));
    EXPECT_NEAR(CFrameTimer::gameTime - ped->injuries.deathTime, 7000, 40);
    EXPECT_FALSE(beyond->pedFlags.Test(PedFlag::BloodyFootprints));
}

TEST_F(PedLife, FindsNoGroundInTheAirUnlessSomeoneIsUnderfoot) {
    constexpr float kHigh = 10.0f;
    CPed* jumper = AddPed({0.0f, 0.0f, kHigh});
    EXPECT_TRUE(jumper->IsGroundMissing());
    // This ped's centre is at the height of the jumper's feet, so the jumper has someone to stand
    // on.
    const CPed* below = AddPed({0.0f, 0.0f, kHigh - kPedFeetOffset});
    EXPECT_FALSE(jumper->IsGroundMissing());
    // The jumper is passed as the entity to ignore, since the sphere at its own feet could
    // otherwise find it.
    EXPECT_TRUE(CWorldGrid::FindEntityTouchingSphere(jumper->GetPosition() - CVector(0.0f, 0.0f, kPedFeetOffset), 0.15f,
                                                     jumper, {.peds = true}) == below);
}

TEST_F(PedLife, BloodWearsOffWithEachStep) {
    CPed* walker = AddPed();
    CPed* stander = AddPed({5.0f, 0.0f, 0.0f});
    walker->SetGait(ePedGait::Walk);
    // Gives the walker time to get into its stride before the blood is counted.
    Step(60);
    for (CPed* ped : {walker, stander}) {
        ped->injuries.bloodyFootprints = 200;
        ped->pedFlags.Set(PedFlag::BloodyFootprints);
    }
    Step(50);
    EXPECT_EQ(stander->injuries.bloodyFootprints, 150u);
    // Each step costs both peds 1, which takes the stander from 200 to 150. The walker pays 20
    // more per print, so a single print brings it to 130 or less.
    EXPECT_LE(walker->injuries.bloodyFootprints, 130u);
    Step(150);
    EXPECT_FALSE(stander->pedFlags.Test(PedFlag::BloodyFootprints));
}

TEST_F(PedLife, IsDrawnInACarOnlyFromNearByAndWithoutALostHead) {
    // Static because the draw callback has to be a lambda without captures; isDrawnAt resets it
    // before each use.
    static int draws = 0;
    CPed* ped = AddPed();
    ped->GetElementGroup()->GetFirstElement()->SetRenderCallback([](SceneElement*) { ++draws; });
    const auto isDrawnAt = [&](float x) {
        draws = 0;
        ped->SetPosition({x, 0.0f, 1.0f});
        ped->BeforeDraw();
        ped->Draw();
        return draws == 1;
    };
    EXPECT_TRUE(isDrawnAt(500.0f));
    ped->vehicle = new test::BareCar;
    ped->inVehicle = true;
    // The same distance at which the ped was drawn on foot; sitting in a car shortens the range.
    EXPECT_FALSE(isDrawnAt(500.0f));

    ped->pedFlags.Set(PedFlag::HeadRemoved);
    ped->injuries.removedPart = PedBodyPart::Head;
    EXPECT_TRUE(isDrawnAt(5.0f));
    // A lost head is hidden by shrinking its bone to nothing. The neck must keep its size.
    EXPECT_TRUE(ped->GetBoneMatrix(PedBodyPart::Head)->right.IsZero());
    EXPECT_FALSE(ped->GetBoneMatrix(PedBodyPart::Neck)->right.IsZero());
}

TEST_F(PedLife, TheMinigunBarrelsSitTiltedUpAlongTheHandAndSpinAboutTheirOwnAxis) {
    CPlayerPed* player = Place(new CPlayerPed, {0.0f, 0.0f, 0.0f});
    PlayerBarrel& barrel = player->barrel;
    barrel.instance = test::NewElement();
    barrel.instance->SetRenderCallback([](SceneElement*) {});
    // The spin advances by speed times time step, so a step of 1 makes the speed the angle added
    // per draw.
    CFrameTimer::timeStep = 1.0f;
    player->Draw();

    // The barrel axis, and where the barrels sit, in the hand's own axes (right, forward, up).
    const SceneMatrix hand = *player->GetBoneMatrix(PedBodyPart::RightHand);
    const auto inHand = [&hand](const CVector& v) {
        return CVector{DotProduct(v, hand.right), DotProduct(v, hand.up), DotProduct(v, hand.at)};
    };
    const SceneMatrix& placed = barrel.instance->GetFrame()->localMatrix;
    // The turn of about -0.519 rad about the hand's forward axis lifts the barrels: sin 0.519 is about 0.496, and the
    // two small turns change that by less than 0.002 whatever their order.
    const CVector axis = inHand(placed.right);
    EXPECT_NEAR(axis.z, 0.495f, 0.003f);
    EXPECT_GT(axis.x, 0.86f);
    EXPECT_THAT(inHand(placed.position - hand.position), test::IsNear({0.829f, -0.001f, 0.226f}, 1e-3f));
    const CVector sideBefore = inHand(placed.up);

    // 6.2 + 0.2 is past a whole turn.
    barrel.spinAngle = 6.2f;
    barrel.spinSpeed = 0.2f;
    player->Draw();
    // 6.4 less a whole turn is about 0.117. The barrels' long axis stays put while their side axis
    // has turned by that angle from where the first draw left it.
    EXPECT_NEAR(barrel.spinAngle, 6.4f - 2.0f * 3.14159265f, 1e-4f);
    EXPECT_THAT(inHand(placed.right), test::IsNear(axis, 1e-4f));
    EXPECT_NEAR(DotProduct(inHand(placed.up), sideBefore), std::cos(6.4f - 2.0f * 3.14159265f), 1e-4f);
}

TEST_F(PedLife, StopsScreamingAndSteeringOnceWhatItFledIsGone) {
    CPed* ped = AddPed();
    CPed* menace = AddPed({5.0f, 0.0f, 0.0f});
    ped->createdBy = ePedCreationType::Mission;
    ped->state = ePedState::FleeFromEntity;
    ped->flee.entity = menace;
    ped->pedFlags.Set(PedFlag::ScreamDue);
    ped->waitEnd = 0;
    // The ped is still in its fleeing state, so the step has to cope with a target that no longer
    // exists.
    delete menace;
    const float heading = ped->targetHeading;
    const uint32_t before = CFrameTimer::gameTime;
    Step();
    EXPECT_EQ(ped->state, ePedState::FleeFromEntity);
    EXPECT_FALSE(ped->pedFlags.Test(PedFlag::ScreamDue));
    EXPECT_GE(ped->waitEnd, before + 2000) << "a fresh idle timer";
    // 20 for the step itself, plus at most 3999 for the timer.
    EXPECT_LE(ped->waitEnd, before + 20 + 3999);
    EXPECT_EQ(ped->targetHeading, heading);
}

TEST_F(PedLife, AWanderRequestWaitsUntilItIsOnItsFeet) {
    CPed* ped = AddPed();
    // With this flag the wander request, once it is carried out, ends in standing idle.
    ped->pedFlags.Set(PedFlag::StaysPut);
    Step(5);
    ped->SetKnockedDown(0, AnimId::KoSkidBack);
    // Refused while the ped is down, but remembered: WanderPending stays set until the ped is up
    // and the request has been dealt with.
    EXPECT_FALSE(ped->StartWandering(13));
    EXPECT_EQ(ped->wander.direction, 13) << "kept as asked for; the search reads it round the compass";
    ASSERT_TRUE(StepUntil([&] { return !ped->pedFlags.Test(PedFlag::WanderPending); }));
    EXPECT_EQ(ped->state, ePedState::Idle);
}

} // namespace
