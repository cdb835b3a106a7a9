/*
 * Tests a ped that is told to wait at a spot: an officer's run to a distant scene, a cash machine
 * visit that ends by itself, and a mission ped that ignores the order. SetWaitAtSpot starts the
 * waiting state, and frames are then stepped until an animation or a change of state shows.
 */
#include "base/FrameTimer.h"
#include "streaming/anim/AnimAssoc.h"
#include "support/PedFixture.h"

namespace {

class PedWaitAtSpot : public test::PedFixture {
protected:
    CPed* AddIdler(const CVector& feet, ePedType type = ePedType::CivMale) {
        CPed* ped = AddPed(feet, 0.0f, type);
        ped->state = ePedState::Idle;
        return ped;
    }
};

TEST_F(PedWaitAtSpot, AnOfficerRunsToAFarSceneAndLooksOn) {
    CPed* cop = AddIdler({}, ePedType::Cop);
    cop->SetWaitAtSpot(PedSpotKind::DeadBody, 20000, {10.0f, 0.0f}, 1.0f);
    ASSERT_EQ(cop->state, ePedState::WaitAtSpot);
    EXPECT_NE(cop->FindAnim(AnimId::HandsCower), nullptr);
    Step();
    EXPECT_EQ(cop->gait, ePedGait::Run) << "more than 6 units away";
    ASSERT_TRUE(StepUntil([&] { return Distance2D(cop->GetPosition(), {10.0f, 0.0f, 0.0f}) <= 1.0f; }, 400));
    EXPECT_TRUE(StepUntil([&] { return cop->FindAnim(AnimId::RoadCross) != nullptr; }, 100));
    EXPECT_EQ(cop->state, ePedState::WaitAtSpot);
}

TEST_F(PedWaitAtSpot, ACashMachineVisitEndsOnceItsAnimationsHavePlayed) {
    CPed* ped = AddIdler({});
    ped->SetWaitAtSpot(PedSpotKind::CashMachine, 15000, {0.0f, 0.05f}, 0.1f, 1.0f);
    ASSERT_EQ(ped->state, ePedState::WaitAtSpot);
    bool usedMachine = false;
    // 15 s are 750 frames; the visit takes at most 2.5 s + 5 s.
    ASSERT_TRUE(StepUntil(
        [&] {
            // Sampled on each frame, because the animation may be gone by the time the state
            // changes; the flag stays set once it has been seen.
            usedMachine |= ped->FindAnim(AnimId::CashMachine) != nullptr;
            return ped->state != ePedState::WaitAtSpot;
        },
        400));
    EXPECT_TRUE(usedMachine);
    EXPECT_EQ(ped->state, ePedState::Idle);
    // At 20 ms a frame, 400 frames are 8 s, so the 15 s limit cannot have ended the visit.
    EXPECT_GT(ped->spot.endTime, CFrameTimer::gameTime) << "no new spot for a while";
}

TEST_F(PedWaitAtSpot, AMissionPedIsNeverSentToASpot) {
    CPed* ped = AddIdler({});
    ped->createdBy = ePedCreationType::Mission;
    ped->SetWaitAtSpot(PedSpotKind::Sight, 8000, {3.0f, 0.0f}, 1.0f);
    EXPECT_EQ(ped->state, ePedState::Idle);
}

} // namespace
