/*
 * Poses a rider on a bike frame by frame and checks the sideways lean, the foot put down at a
 * standstill and the seat offset. PoseRider turns the bike's steering and speed into lean values
 * and animation blends, and Step lets those blends run on between poses. The tests set the time
 * step and the steering lock themselves, because the expected rates and targets depend on both.
 * Tests that look at animations must first load the clips and build their groups.
 */
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "render/scene/SceneStream.h"
#include "sample/people/AnimationSet.h"
#include "sample/writers/AnimationWriter.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/CarFixture.h"
#include "support/VectorMatchers.h"
#include "vehicles/bike/Bike.h"

#include <cmath>

namespace {

class BikeRiderPose : public test::CarFixture {};

TEST_F(BikeRiderPose, TheSidewaysLeanFollowsTheSteeringAtItsOwnRateAndNeverPassesFullLock) {
    CFrameTimer::timeStep = 1.0f;
    handling.steeringLock = 30.0f;
    auto* bike = new CBike(FixedModel::FirstBike, eVehicleCreationType::Mission);
    // Points at the fixture's handling, so a later change of steeringLock reaches the bike at
    // once.
    bike->handling = &handling;
    CPed* rider = AddPed({0.0f, 0.0f, 0.0f});
    bike->SetDriver(rider);
    bike->moveSpeed = {0.0f, 0.5f, 0.0f};
    struct Case {
        float steer;
        float target;
    };
    // Twice the lock still leans fully; a lock of 0 leans not at all.
    for (const Case& c : {Case{-DegToRad(30.0f), -1.0f}, Case{DegToRad(60.0f), 1.0f}, Case{DegToRad(15.0f), 0.5f}}) {
        // The target is the steering angle over the lock, held within -1 and 1: 15 of 30 degrees
        // gives 0.5, and 60 gives 1 instead of 2. Each frame closes 14% of the remaining gap, so a
        // lean that starts from 0 has covered 0.14 of the way after one frame and about 0.78 after
        // ten.
        bike->riderLeanSideways = 0.0f;
        bike->steerAngle = c.steer;
        for (int frame = 1; frame <= 10; ++frame) {
            bike->PoseRider(*rider);
            EXPECT_NEAR(bike->riderLeanSideways, c.target * (1.0f - std::pow(0.86f, static_cast<float>(frame))), 1e-4f);
        }
    }
    // The steering is still at 15 degrees from the last case, so dividing by this lock would give
    // no usable target.
    handling.steeringLock = 0.0f;
    bike->riderLeanSideways = 0.0f;
    bike->PoseRider(*rider);
    EXPECT_EQ(bike->riderLeanSideways, 0.0f);
    EXPECT_EQ(bike->riderLeanForwards, 0.0f) << "only the player leans with the throttle";
    // The rider outlives the bike in this test, so it is detached before the bike is deleted.
    bike->ClearDriver();
    delete bike;
}

TEST_F(BikeRiderPose, AStoppedBikeBringsTheRidersFootDownAndTheLeansGiveWay) {
    const sample::Bytes file = sample::WriteAnimationFile("bikes", sample::people::MakeAnimations().GetFile("bikes"));
    ASSERT_TRUE(CAnimStore::LoadFile(*SceneStream::Open(file)));
    CAnimStore::BuildGroups();
    CFrameTimer::timeStep = 1.0f;
    handling.steeringLock = 30.0f;
    auto* bike = new CBike(FixedModel::SportBike, eVehicleCreationType::Mission);
    bike->handling = &handling;
    CPed* rider = AddPed({0.0f, 0.0f, 0.0f});
    bike->SetDriver(rider);
    // Full lock asks for the strongest lean, so its absence at the end is due to the standstill
    // and not to a lack of steering.
    bike->steerAngle = DegToRad(30.0f);
    bike->moveSpeed = {};
    bike->PoseRider(*rider);
    const CAnimAssoc* still = rider->FindAnim(AnimId::BikeStill);
    ASSERT_NE(still, nullptr);
    EXPECT_GT(still->blendDelta, 0.0f);
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        bike->PoseRider(*rider);
    }
    // An animation that has faded out may be gone altogether, so null passes as well as a weight
    // near zero.
    const CAnimAssoc* left = rider->FindAnim(AnimId::BikeLeanRight);
    EXPECT_NEAR(rider->FindAnim(AnimId::BikeStill)->blendAmount, 1.0f, 1e-3f);
    EXPECT_TRUE(left == nullptr || left->blendAmount < 1e-3f) << "standing, it does not lean";
    bike->ClearDriver();
    delete bike;
}

TEST_F(BikeRiderPose, AFootThatIsComingUpIsLeftToRiseBeforeItIsPutDownAgain) {
    const sample::Bytes file = sample::WriteAnimationFile("bikes", sample::people::MakeAnimations().GetFile("bikes"));
    ASSERT_TRUE(CAnimStore::LoadFile(*SceneStream::Open(file)));
    CAnimStore::BuildGroups();
    CFrameTimer::timeStep = 1.0f;
    handling.steeringLock = 30.0f;
    auto* bike = new CBike(FixedModel::SportBike, eVehicleCreationType::Mission);
    bike->handling = &handling;
    CPed* rider = AddPed({0.0f, 0.0f, 0.0f});
    bike->SetDriver(rider);
    bike->moveSpeed = {};
    // Ten stopped frames build up some weight in the pose, so that there is something to fade when
    // the bike moves off.
    for (int frame = 0; frame < 10; ++frame) {
        bike->PoseRider(*rider);
        Step();
    }
    bike->moveSpeed = {0.0f, 0.5f, 0.0f};
    bike->PoseRider(*rider);
    // No Step runs between moving off and stopping, so the pose is still there with its blend
    // already turned downwards.
    bike->moveSpeed = {};
    ASSERT_NE(rider->FindAnim(AnimId::BikeStill), nullptr);
    ASSERT_LT(rider->FindAnim(AnimId::BikeStill)->blendDelta, 0.0f);
    // Stopped again at once: the pose still plays, so it goes on fading until it has gone, and only then comes back.
    int frames = 0;
    // FindAnim returns null once the fade is over, which ends the loop. The cap of 200 turns a
    // pose that never goes away into a failure instead of an endless loop.
    for (; rider->FindAnim(AnimId::BikeStill) != nullptr && frames < 200; ++frames) {
        bike->PoseRider(*rider);
        EXPECT_LT(rider->FindAnim(AnimId::BikeStill)->blendDelta, 0.0f) << frames;
        Step();
    }
    EXPECT_LT(frames, 200);
    // With the old pose gone, a single call on the stopped bike has to start it again, now fading
    // in.
    bike->PoseRider(*rider);
    ASSERT_NE(rider->FindAnim(AnimId::BikeStill), nullptr);
    EXPECT_GT(rider->FindAnim(AnimId::BikeStill)->blendDelta, 0.0f);
    bike->ClearDriver();
    delete bike;
}

TEST_F(BikeRiderPose, SomeRidersSitFurtherForwardOnSomeBikes) {
    struct Case {
        int bike;
        ePedType type;
        bool forwardSitter; ///< Ridden by the ped model that has an offset of its own.
        CVector extra;
    };
    // The extra depends on bike and rider together: a CivFemale is moved on the SportBike but not
    // on the CruiserBikeB, and a Special only with the model that has its own offset.
    const Case cases[] = {
        {FixedModel::SportBike, ePedType::CivFemale, false, {0.0f, 0.16f, 0.025f}},
        {FixedModel::DirtBikeB, ePedType::Prostitute, false, {0.0f, 0.11f, 0.099f}},
        {FixedModel::ScooterA, ePedType::CivFemale, false, {0.0f, 0.11f, 0.095f}},
        {FixedModel::CruiserBikeB, ePedType::CivFemale, false, {}},
        {FixedModel::SportBike, ePedType::CivMale, false, {}},
        {FixedModel::CruiserBikeB, ePedType::Special, true, {0.0f, -0.3f, 0.11f}},
        {FixedModel::SportBike, ePedType::Special, false, {}},
    };
    CPed* rider = AddPed({0.0f, 0.0f, 0.0f});
    const int16_t ownModel = rider->modelIndex;
    for (const Case& each : cases) {
        auto* bike = new CBike(each.bike, eVehicleCreationType::Mission);
        rider->pedType = each.type;
        rider->modelIndex = each.forwardSitter ? int16_t{FixedModel::ForwardSittingRider} : ownModel;
        // Assigned directly, without SetDriver, as the offset is all that is tested. It is cleared
        // again before the bike is deleted, so the rider never keeps a pointer to a dead bike.
        rider->vehicle = bike;
        // Starting from a nonzero offset shows that the extra is added and does not replace it:
        // the first row turns (0.5, -0.2, 0.4) into (0.5, -0.04, 0.425).
        CVector offset(0.5f, -0.2f, 0.4f);
        rider->BikeSeatOffset(offset);
        EXPECT_THAT(offset, test::IsNear(CVector(0.5f, -0.2f, 0.4f) + each.extra, 1e-6f)) << each.bike;
        rider->vehicle = nullptr;
        delete bike;
    }
    rider->modelIndex = ownModel;
}

} // namespace
