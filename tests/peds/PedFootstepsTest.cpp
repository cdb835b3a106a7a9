/*
 * Finds out when a single call of ProcessFootsteps makes a foot strike. Each case sets the weight,
 * time and mark of one gait cycle by hand and makes the call with no frame in between, so nothing
 * can shift those values before they are read.
 */
#include <gtest/gtest.h>

#include "peds/Ped.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "support/PedFixture.h"

namespace {

class PedFootsteps : public test::PedFixture {};

// A print in blood costs the shoes 20 of their blood, so the blood that is left tells whether the foot struck.
TEST_F(PedFootsteps, OnlyAGaitThatCarriesMoreThanHalfTheWeightStrikesTheGround) {
    struct Case {
        ePedGait gait;
        AnimId cycle;
        float blend;
        bool markedAsGait; ///< The cycle's footsteps flag.
        bool strikes;
    };
    // The walk rows sit on both sides of the limit: 0.5 is not enough, 0.51 is. The mark matters
    // for the sprint, but an unmarked run still strikes.
    constexpr Case kCases[] = {
        {ePedGait::Walk, AnimId::Walk, 0.5f, true, false},      {ePedGait::Walk, AnimId::Walk, 0.51f, true, true},
        {ePedGait::Run, AnimId::Run, 1.0f, false, true},        {ePedGait::Sprint, AnimId::Sprint, 1.0f, true, true},
        {ePedGait::Sprint, AnimId::Sprint, 1.0f, false, false},
    };
    float x = 0.0f;
    for (const Case& test : kCases) {
        SCOPED_TRACE(static_cast<int>(test.cycle) * 100 + static_cast<int>(test.blend * 100.0f));
        CPed* ped = AddPed({x += 5.0f, 0.0f, 0.0f});
        Step(5);
        ASSERT_TRUE(ped->pedFlags.Test(PedFlag::OnGround));
        // Whatever the ped was already playing loses its weight, leaving the tested cycle's blend
        // as the only one that counts.
        for (CAnimAssoc* assoc = GetFirstAssoc(ped->GetElementGroup()); assoc != nullptr; assoc = assoc->GetNext()) {
            assoc->blendAmount = 0.0f;
        }
        ped->SetGait(test.gait);
        CAnimAssoc* cycle = ped->AddAnim(test.cycle);
        ASSERT_NE(cycle, nullptr);
        cycle->blendAmount = test.blend;
        cycle->flags.Set(AssocFlag::Footsteps, test.markedAsGait);
        // With a step of 0.01, the cycle has just moved from 0.06 to 0.07, and a foot has to come
        // down within that stretch.
        cycle->SetCurrentTime(0.07f);
        cycle->timeStep = 0.01f;
        ped->injuries.bloodyFootprints = 400;
        ped->pedFlags.Set(PedFlag::BloodyFootprints);

        ped->ProcessFootsteps();
        EXPECT_EQ(ped->injuries.bloodyFootprints, test.strikes ? 380u : 400u);
    }
}

} // namespace
