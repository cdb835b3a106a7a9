/*
 * Tests how a ped picks a carriage entry, boards, rides and leaves, and what happens when the door
 * is shut, the seats are full or the train vanishes. The fixture builds one stopped train beside
 * peds standing at x = -3. Boarding and leaving are begun by a direct call and finished by
 * stepping frames, and both need the door to be open at the time of the call.
 */
#include "base/MathUtil.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "support/PedFixture.h"
#include "support/VectorMatchers.h"
#include "vehicles/Train.h"

namespace {

constexpr int kCarriageModel = 197;

/// A carriage that faces +y, with its three entries along its left side at x = -1.5 in its own space.
class TrainBoarding : public test::PedFixture {
protected:
    TrainBoarding() {
        InitVehicleAnimOffsets();
        // The model gets its entries before a train is made that refers to it by number.
        CVehicleModelInfo* info = CModelInfoStore::AddVehicleModel(kCarriageModel);
        info->positions[TrainPosition::LeftEntry] = {-1.5f, 4.0f, 0.3f};
        info->positions[TrainPosition::MiddleEntry] = {-1.5f, 0.0f, 0.3f};
        info->positions[TrainPosition::RightEntry] = {-1.5f, -4.0f, 0.3f};
        train = new CTrain(kCarriageModel, eVehicleCreationType::Mission);
        train->SetPosition({0.0f, 0.0f, kPedFeetOffset});
        train->status = EntityStatus::TrainStopped;
        train->doors[0].posMax = 1.0f;
    }
    // A test may have deleted the train already and left null here, which delete accepts.
    ~TrainBoarding() override { delete train; }

    void OpenDoors() { train->doors[0].Open(1.0f); }

    CPed* AddTraveller(float y) {
        CPed* ped = AddPed({-3.0f, y, 0.0f});
        ped->state = ePedState::Idle;
        return ped;
    }

    /// The world point in front of an entry, where a ped stands to board.
    static CVector EntryPoint(float y) { return {-3.0f, y, 0.3f + kPedFeetOffset}; }

    CTrain* train = nullptr;
};

TEST_F(TrainBoarding, TheNearestEntryWithAFreeSeatIsChosen) {
    // From y = 3 the entries at 4, 0 and -4 are 1, 3 and 7 units away along the train.
    CPed* ped = AddTraveller(3.0f);
    CVector point;
    ASSERT_TRUE(ped->FindTrainEntryPoint(train, point));
    EXPECT_EQ(ped->doorId, eVehicleDoorId::TrainLeft);
    EXPECT_THAT(point, test::IsNear(EntryPoint(4.0f), 1e-4f));

    CPed* sitting[3] = {AddTraveller(20.0f), AddTraveller(24.0f), AddTraveller(28.0f)};
    // One taken seat is enough to rule out the left entry, and the middle one is next nearest.
    // With seats 3 and 4 taken as well, the right entry is given although it is the farthest.
    train->passengers[2] = sitting[0];
    ped->FindTrainEntryPoint(train, point);
    EXPECT_EQ(ped->doorId, eVehicleDoorId::TrainMiddle);
    train->passengers[3] = sitting[1];
    train->passengers[4] = sitting[2];
    ped->FindTrainEntryPoint(train, point);
    EXPECT_EQ(ped->doorId, eVehicleDoorId::TrainRight) << "all taken";
}

TEST_F(TrainBoarding, APedBoardsOnlyThroughAnOpenDoorAndLeavesFacingAwayFromIt) {
    CPed* ped = AddTraveller(0.5f);
    ped->BeginBoardTrain(train);
    EXPECT_EQ(ped->state, ePedState::Idle) << "the door is shut";

    OpenDoors();
    ped->BeginBoardTrain(train);
    ASSERT_EQ(ped->state, ePedState::BoardTrain);
    EXPECT_EQ(ped->doorId, eVehicleDoorId::TrainMiddle);
    EXPECT_FALSE(ped->IsCollidable());
    // Heading 0 looks along +y, so minus a quarter turn looks along +x, from the platform towards
    // the train.
    EXPECT_NEAR(ped->heading, -kHalfPi, 1e-4f);
    ASSERT_TRUE(StepUntil([&] { return ped->state == ePedState::InVehicle; }));
    EXPECT_TRUE(ped->inVehicle);
    Step(5);
    EXPECT_THAT(ped->GetPosition(), test::IsNear(EntryPoint(0.0f) + CVector(0.0f, 0.0f, 0.2f), 0.01f));

    train->doors[0].Open(0.0f);
    ped->BeginLeaveTrain(train);
    EXPECT_EQ(ped->state, ePedState::InVehicle) << "the door is shut";
    OpenDoors();
    ped->BeginLeaveTrain(train);
    ASSERT_EQ(ped->state, ePedState::LeaveTrain);
    ASSERT_TRUE(StepUntil([&] { return ped->state == ePedState::Idle; }));
    EXPECT_FALSE(ped->inVehicle);
    EXPECT_TRUE(ped->IsCollidable());
    EXPECT_NEAR(ped->GetPosition().z, kPedFeetOffset, 0.05f);
    ASSERT_TRUE(StepUntil([&] { return ped->FindAnim(AnimId::TrainGetOut) == nullptr; }, 100));
    // The difference is wrapped, so a heading that is a whole turn off still counts as facing -x.
    EXPECT_NEAR(WrapRadiansClamped(ped->heading - kHalfPi), 0.0f, 1e-3f) << "turned away once the animation is gone";
}

TEST_F(TrainBoarding, AFullCarriageIsNotBoarded) {
    OpenDoors();
    for (int seat = 0; seat < CTrain::kNumSeats; ++seat) {
        train->passengers[seat] = AddTraveller(20.0f + 4.0f * static_cast<float>(seat));
    }
    CPed* ped = AddTraveller(0.0f);
    ped->SetObjectiveWithTarget(ePedObjective::EnterAsPassenger, train);
    // The search for an entry still names a door when all are taken, so boarding has to refuse by
    // itself. It also drops the order to enter.
    ped->BeginBoardTrain(train);
    EXPECT_NE(ped->state, ePedState::BoardTrain);
    EXPECT_EQ(ped->objective.current, ePedObjective::None);
    EXPECT_FALSE(ped->inVehicle);
    EXPECT_TRUE(ped->IsCollidable());
}

TEST_F(TrainBoarding, APedWhoseCarriageGoesWhileBoardingStaysOnThePlatform) {
    OpenDoors();
    CPed* ped = AddTraveller(0.0f);
    ped->BeginBoardTrain(train);
    ASSERT_EQ(ped->state, ePedState::BoardTrain);
    Step(2);
    // The member is set to null as the train goes, so the fixture's destructor does not delete it
    // twice.
    delete std::exchange(train, nullptr);
    Step(2);
    EXPECT_EQ(ped->state, ePedState::Idle);
    EXPECT_FALSE(ped->inVehicle);
    EXPECT_TRUE(ped->IsCollidable());
    // Long enough for a leftover boarding animation to run out; its end must not seat the ped in a
    // train that is gone.
    Step(100);
    EXPECT_EQ(ped->state, ePedState::Idle);
}

} // namespace
