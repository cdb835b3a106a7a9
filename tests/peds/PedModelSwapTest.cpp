/*
 * Takes a ped through BeginModelSwap and EndModelSwap, which belong together. Between them the ped
 * is out of the world and has no skeleton, so nothing may use its bones; the second call restores
 * both and resets what the ped was doing.
 */
#include "peds/PedStats.h"
#include "render/scene/SceneElementGroup.h"
#include "streaming/anim/AnimAssoc.h"
#include "support/PedFixture.h"

namespace {

class PedModelSwap : public test::PedFixture {};

TEST_F(PedModelSwap, APedLeavesTheWorldForTheSwapAndComesBackIdleWithItsModel) {
    CPed* ped = AddPed({2.0f, 0.0f, 0.0f});
    const int model = ped->modelIndex;
    // State, stored state, objective and heading rate all start away from their resting values, so
    // that each reset is visible.
    ped->state = ePedState::Wander;
    ped->storedState = ePedState::FleeFromPoint;
    ped->SetObjective(ePedObjective::WaitOnFoot);
    ped->headingRate = 1.0f;
    // Putting the phone away is finished at once: the stored weapon is taken up again.
    ped->weapons.stored = WeaponType::BaseballBat;
    CAnimAssoc* putAway = ped->AddAnim(AnimId::PhoneOut);
    ASSERT_NE(putAway, nullptr);
    putAway->SetFinishCallback(CPed::PhonePutAwayAnimDone, ped);

    ped->BeginModelSwap("figure");
    // The animation never got to play out, so its finish callback must have run before the
    // skeleton went.
    EXPECT_EQ(ped->weapons.stored, WeaponType::None);
    EXPECT_EQ(ped->GetElementGroup(), nullptr);
    EXPECT_FALSE(CPed::IsLivePedPointer(ped)) << "out of the world";
    EXPECT_EQ(ped->modelIndex, model);

    ped->EndModelSwap();
    EXPECT_NE(ped->GetElementGroup(), nullptr);
    EXPECT_NE(ped->Bone(PedBodyPart::Head), nullptr);
    EXPECT_TRUE(CPed::IsLivePedPointer(ped));
    EXPECT_EQ(ped->modelIndex, model);
    EXPECT_EQ(ped->state, ePedState::Idle);
    EXPECT_EQ(ped->storedState, ePedState::None);
    EXPECT_EQ(ped->objective.current, ePedObjective::None);
    EXPECT_EQ(ped->waitKind, ePedTimedWait::None);
    EXPECT_EQ(ped->headingRate, ped->pedStats->headingChangeRate);
    // A few ordinary steps show that the ped can be updated with its new skeleton.
    Step(5);
}

} // namespace
