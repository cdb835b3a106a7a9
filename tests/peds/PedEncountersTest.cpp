#include "peds/PedBehaviour.h"
#include "support/PedFixture.h"

namespace {

class PedEncounters : public test::PedFixture {};

TEST_F(PedEncounters, APesterTauntsItsVictimUntilItsTimeIsNearlyUpAndThenRuns) {
    CPed* pest = AddPed();
    CPed* victim = AddPed({1.0f, 0.0f, 0.0f});
    pest->state = ePedState::Harass;
    pest->seek.entity = victim;
    pest->attack.nextAttackTime = CFrameTimer::gameTime + 2500;

    pest->ProcessHarass();
    EXPECT_EQ(pest->state, ePedState::Harass);
    EXPECT_EQ(pest->speech.pendingSpeech, SpeechPhrase::Harass);
    EXPECT_EQ(victim->speech.pendingSpeech, SpeechPhrase::Harassed);

    CFrameTimer::gameTime += 600;
    pest->ProcessHarass();
    EXPECT_EQ(pest->state, ePedState::FleeFromEntity);
    EXPECT_EQ(pest->flee.entity.Get(), victim);
}

TEST_F(PedEncounters, APesterWhoseVictimIsGoneGivesUp) {
    CPed* pest = AddPed();
    pest->createdBy = ePedCreationType::Mission;
    CPed* victim = AddPed({1.0f, 0.0f, 0.0f});
    pest->state = ePedState::Harass;
    pest->seek.entity = victim;
    pest->attack.nextAttackTime = CFrameTimer::gameTime + 60'000;
    delete victim;

    pest->ProcessHarass();
    EXPECT_EQ(pest->state, ePedState::Idle) << "a mission ped with nothing to go back to stands";
}

} // namespace
